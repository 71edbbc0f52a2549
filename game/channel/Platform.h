#pragma once
// Platform the host reports in its channel settings (kept and handed on, never decided on).

#include <array>
#include <optional>
#include <string_view>

namespace sc {

enum class Platform : int {
    Android = 0,
    Ios = 1,
    WebGL = 2,
    Rpk = 3,
    Ohter = 4,
    Pc = 5,
    Null = 6,
};

inline constexpr std::array<std::string_view, 7> kPlatformNames{"Android", "Ios", "WebGL", "Rpk", "Ohter", "Pc", "Null"};

inline std::string_view PlatformName(Platform p) {
    const auto i = static_cast<std::size_t>(p);
    return i < kPlatformNames.size() ? kPlatformNames[i] : std::string_view("?");
}

inline std::optional<Platform> ParsePlatform(std::string_view name) {
    for (std::size_t i = 0; i < kPlatformNames.size(); ++i)
        if (kPlatformNames[i] == name) return static_cast<Platform>(i);
    return std::nullopt;
}

}  // namespace sc
