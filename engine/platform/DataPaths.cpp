/*
 * Picks the data folder and derives the other paths from it. Resolve returns at the first usable
 * source and stores which one it was, so SourceName can report it. EnsureDataFolder makes only the
 * data folder itself; the Data subfolder that SaveFolder may name needs its own EnsureFolder call
 * before a save is written there.
 */
#include "engine/platform/DataPaths.h"

#include <pwd.h>
#include <stdexcept>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace sc {

namespace {

// A variable set to an empty string counts as unset, so the search moves on to the next source.
std::optional<std::string> NonEmpty(const Environment::Reader& env, const char* name) {
    std::optional<std::string> value = env(name);
    if (value && value->empty()) return std::nullopt;
    return value;
}

std::optional<std::string> HomeFromUserEntry() {
    // sysconf gives -1 when it has no limit to report; the buffer is then 16384 bytes.
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    // A user without an entry yields 0 with found left null, so both are checked. pw_dir points
    // into buffer and has to be copied out before returning.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
        found->pw_dir[0] != '\0') {
        return std::string(found->pw_dir);
    }
    return std::nullopt;
}

std::filesystem::path Absolute(const std::string& folder) {
    std::error_code ec;
    std::filesystem::path path = std::filesystem::absolute(folder, ec);
    // Making the path absolute can fail, as when the working directory is gone; the name is then
    // used as given.
    if (ec) path = folder;
    return path.lexically_normal();
}

}  // namespace

DataPaths DataPaths::Resolve(const std::optional<std::string>& dataDirOption, const Environment::Reader& env) {
    if (dataDirOption) {
        // Unlike an empty variable, an empty option stops the search instead of falling through to
        // another folder.
        if (dataDirOption->empty()) throw std::runtime_error("--data-dir needs a folder name");
        return DataPaths(Absolute(*dataDirOption), DataFolderSource::Option);
    }
    if (auto value = NonEmpty(env, kEnvironmentVariable)) {
        return DataPaths(Absolute(*value), DataFolderSource::EnvironmentVariable);
    }
    // XDG asks to ignore a relative XDG_DATA_HOME.
    if (auto xdg = NonEmpty(env, "XDG_DATA_HOME"); xdg && std::filesystem::path(*xdg).is_absolute()) {
        return DataPaths(std::filesystem::path(*xdg).lexically_normal() / kFolderName, DataFolderSource::XdgDataHome);
    }
    std::optional<std::string> home = NonEmpty(env, "HOME");
    if (!home) home = HomeFromUserEntry();
    if (!home) {
        throw std::runtime_error(std::string("cannot tell where to keep the game's files: HOME is not set; use --data-dir or ") +
                                 kEnvironmentVariable);
    }
    // The source is Home even when the folder came from the user entry, so SourceName says HOME
    // then too.
    return DataPaths(Absolute(*home) / ".local" / "share" / kFolderName, DataFolderSource::Home);
}

DataPaths DataPaths::Resolve(const std::optional<std::string>& dataDirOption) {
    return Resolve(dataDirOption, Environment::System());
}

DataPaths::DataPaths(std::filesystem::path dataFolder, DataFolderSource source)
    : data_(std::move(dataFolder)), source_(source) {}

std::string DataPaths::SourceName() const {
    switch (source_) {
        case DataFolderSource::Option: return "--data-dir";
        case DataFolderSource::EnvironmentVariable: return kEnvironmentVariable;
        case DataFolderSource::XdgDataHome: return "XDG_DATA_HOME";
        case DataFolderSource::Home: return "HOME";
    }
    return "HOME";
}

std::filesystem::path DataPaths::SaveFolder(PlatformKind platform) const {
    if (UsesPersistentSaveFolder(platform)) return PersistentDataPath();
    return DataPath() / "Data";
}

// With data folder /d this is /d/GameData on platforms using the persistent folder and
// /d/Data/GameData on the others.
std::filesystem::path DataPaths::SaveFilePath(PlatformKind platform) const { return SaveFolder(platform) / "GameData"; }

std::filesystem::path DataPaths::PrefsFilePath() const { return data_ / "prefs.json"; }

std::filesystem::path DataPaths::ChannelSettingsPath() const { return data_ / "channel.json"; }

bool DataPaths::EnsureDataFolder(std::string* error) const { return EnsureFolder(data_, error); }

bool DataPaths::EnsureFolder(const std::filesystem::path& folder, std::string* error) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // create_directories returns false for a folder that already exists, so its result is no sign
    // of failure; ec and the folder check decide.
    if (ec || !std::filesystem::is_directory(folder)) {
        if (error) {
            *error = "cannot create folder " + folder.string() + ": " + (ec ? ec.message() : "a file of that name is in the way");
        }
        return false;
    }
    return true;
}

}  // namespace sc
