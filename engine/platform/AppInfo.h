#pragma once
// AppInfo: facts about the running application that the game reads (platform, product name,
// identifier, version), the target frame rate it may set, and the quit request the front end
// honours. Everything is settable so tests and scenarios can pretend to be another platform.

#include <string>
#include <string_view>
#include <utility>

#include "engine/platform/PlatformKind.h"

namespace sc {

class AppInfo {
public:
    static constexpr const char* kProductName = "Siren City";
    static constexpr const char* kIdentifier = "com.sirencity.game";
    // The frame rate the platform picks when the game asks for none.
    static constexpr int kDefaultFrameRate = -1;
    static constexpr int kMaxFrameRate = 1000;

    AppInfo();

    PlatformKind GetPlatform() const { return platform_; }
    void SetPlatform(PlatformKind platform) { platform_ = platform; }
    std::string_view PlatformName() const { return PlatformKindName(platform_); }

    const std::string& ProductName() const { return productName_; }
    void SetProductName(std::string name) { productName_ = std::move(name); }
    const std::string& Identifier() const { return identifier_; }
    void SetIdentifier(std::string identifier) { identifier_ = std::move(identifier); }
    const std::string& Version() const { return version_; }
    void SetVersion(std::string version) { version_ = std::move(version); }

    // -1 (or any value below 1) means the platform's default; values above 1000 are capped.
    int TargetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int framesPerSecond);

    void RequestQuit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }

private:
    PlatformKind platform_;
    std::string productName_;
    std::string identifier_;
    std::string version_;
    int targetFrameRate_ = kDefaultFrameRate;
    bool quitRequested_ = false;
};

}  // namespace sc
