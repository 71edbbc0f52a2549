/*
 * Translates platform kinds to names and back by searching one shared table, so both directions
 * agree, and picks the build's own kind from predefined compiler macros.
 */
#include "engine/platform/PlatformKind.h"

#include <array>
#include <utility>

namespace sc {

namespace {

// A new enumerator needs a row here and a larger array size; without a row its name falls back to
// "LinuxPlayer" and parsing cannot return it. The views point at string literals, so returned
// names stay valid.
constexpr std::array<std::pair<PlatformKind, std::string_view>, 6> kNames{{
    {PlatformKind::LinuxPlayer, "LinuxPlayer"},
    {PlatformKind::WindowsPlayer, "WindowsPlayer"},
    {PlatformKind::OSXPlayer, "OSXPlayer"},
    {PlatformKind::Android, "Android"},
    {PlatformKind::IPhonePlayer, "IPhonePlayer"},
    {PlatformKind::WebGLPlayer, "WebGLPlayer"},
}};

}  // namespace

std::string_view PlatformKindName(PlatformKind kind) {
    for (const auto& [k, name] : kNames) {
        if (k == kind) return name;
    }
    return "LinuxPlayer";
}

std::optional<PlatformKind> ParsePlatformKind(std::string_view name) {
    for (const auto& [k, n] : kNames) {
        if (n == name) return k;
    }
    return std::nullopt;
}

PlatformKind BuildPlatformKind() {
#if defined(__ANDROID__)
    return PlatformKind::Android;
#elif defined(__APPLE__)
    return PlatformKind::OSXPlayer;
#elif defined(_WIN32)
    return PlatformKind::WindowsPlayer;
#elif defined(__EMSCRIPTEN__)
    return PlatformKind::WebGLPlayer;
#else
    return PlatformKind::LinuxPlayer;
#endif
}

bool UsesPersistentSaveFolder(PlatformKind kind) {
    return kind == PlatformKind::Android || kind == PlatformKind::IPhonePlayer;
}

}  // namespace sc
