#pragma once
// DataPaths: where the game keeps its files. The application data folder is, first found wins:
//   1. the --data-dir option the program was started with,
//   2. the environment variable SIRENCITY_DATA_DIR,
//   3. $XDG_DATA_HOME/sirencity (only when XDG_DATA_HOME is an absolute path),
//   4. $HOME/.local/share/sirencity.
// The desktop has no separate persistent folder: both name the same folder, so a scenario that
// pretends to be a phone still keeps its save inside its own temporary folder.

#include <filesystem>
#include <optional>
#include <string>

#include "engine/platform/Environment.h"
#include "engine/platform/PlatformKind.h"

namespace sc {

enum class DataFolderSource { Option, EnvironmentVariable, XdgDataHome, Home };

class DataPaths {
public:
    static constexpr const char* kEnvironmentVariable = "SIRENCITY_DATA_DIR";
    static constexpr const char* kFolderName = "sirencity";

    // Works the folder out; creates nothing. Throws std::runtime_error when the option is given
    // but empty, or when nothing names a folder at all (no HOME and no user entry).
    static DataPaths Resolve(const std::optional<std::string>& dataDirOption, const Environment::Reader& env);
    static DataPaths Resolve(const std::optional<std::string>& dataDirOption);

    explicit DataPaths(std::filesystem::path dataFolder, DataFolderSource source = DataFolderSource::Option);

    const std::filesystem::path& DataPath() const { return data_; }
    const std::filesystem::path& PersistentDataPath() const { return data_; }
    DataFolderSource Source() const { return source_; }
    std::string SourceName() const;

    // The save folder: the persistent folder on phones, else the data folder + "/Data".
    std::filesystem::path SaveFolder(PlatformKind platform) const;
    // The save folder + "/GameData".
    std::filesystem::path SaveFilePath(PlatformKind platform) const;
    std::filesystem::path PrefsFilePath() const;
    std::filesystem::path ChannelSettingsPath() const;

    // Creates the data folder (and its parents) if missing.
    bool EnsureDataFolder(std::string* error = nullptr) const;
    static bool EnsureFolder(const std::filesystem::path& folder, std::string* error = nullptr);

private:
    std::filesystem::path data_;
    DataFolderSource source_;
};

}  // namespace sc
