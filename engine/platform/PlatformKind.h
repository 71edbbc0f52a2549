#pragma once
// PlatformKind: the runtime platforms the game tells apart. The names are the ones the game shows
// or sends (the feedback mail's subject carries the platform name, e.g. "Android" on the phone).

#include <optional>
#include <string_view>

namespace sc {

enum class PlatformKind {
    LinuxPlayer,
    WindowsPlayer,
    OSXPlayer,
    Android,
    IPhonePlayer,
    WebGLPlayer,
};

std::string_view PlatformKindName(PlatformKind kind);

// Exact names only ("Android", not "android"); nothing for an unknown name.
std::optional<PlatformKind> ParsePlatformKind(std::string_view name);

// The platform this program was built for.
PlatformKind BuildPlatformKind();

// Phones keep the save in the persistent data folder, everything else under the data folder.
bool UsesPersistentSaveFolder(PlatformKind kind);

}  // namespace sc
