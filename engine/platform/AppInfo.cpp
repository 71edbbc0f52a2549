/*
 * Sets the starting application facts and narrows a requested frame rate to the default or the
 * allowed range.
 */
#include "engine/platform/AppInfo.h"

#ifndef SC_VERSION
// Used when the build defines no SC_VERSION.
#define SC_VERSION "0.0.0"
#endif

namespace sc {

AppInfo::AppInfo()
    : platform_(BuildPlatformKind()), productName_(kProductName), identifier_(kIdentifier), version_(SC_VERSION) {}

void AppInfo::SetTargetFrameRate(int framesPerSecond) {
    if (framesPerSecond < 1) {
        targetFrameRate_ = kDefaultFrameRate;
    } else if (framesPerSecond > kMaxFrameRate) {
        targetFrameRate_ = kMaxFrameRate;
    } else {
        targetFrameRate_ = framesPerSecond;
    }
}

}  // namespace sc
