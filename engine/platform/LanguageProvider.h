#pragma once
// LanguageProvider: tells the game which language the device is set to.

#include <string>

#include "engine/platform/DeviceLanguage.h"

namespace sc {

class LanguageProvider {
public:
    virtual ~LanguageProvider() = default;
    virtual DeviceLanguage Language() const = 0;
    // The locale name the answer came from (for logs), e.g. "zh_TW.UTF-8".
    virtual std::string LocaleName() const = 0;
};

}  // namespace sc
