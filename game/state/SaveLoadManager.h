#pragma once
// SaveLoadManager: the save file "GameData" in the save folder (the persistent data folder on
// phones, the data folder + "/Data" elsewhere).
//
// Writes never tear the file: the new bytes go to a temporary file beside it, are flushed, and
// replace the old file in one rename. A write that fails leaves the old file whole, is logged
// and told to the player (TellPlayer, once until a save works again); the record is kept in
// memory, every load hands it out instead of the older file and tries to write it again, so
// nothing the player earned is dropped while the game runs. A file that is there but cannot be read as a GameData is kept aside under a
// new name ("GameData.unreadable-<date>-<time>"), the reason goes to the log as an error, and the
// game goes on with the default record, which is written in its place; the player is told once
// per run, with the name it was kept under.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "game/state/GameData.h"

namespace sc {

class SaveLoadManager {
public:
    static constexpr const char* fileName = "GameData";
    // Files larger than this are not saves of ours; they are refused before being read in.
    static constexpr std::uintmax_t kMaxFileBytes = 4 * 1024 * 1024;

    // The folder resolved by the most recent operation (kept by the running engine).
    static inline EngineValue<std::string> dataPath;
    // How the player hears of a save problem (the game's alert panel); installed with the
    // game's hooks. Without one the log line is all.
    static inline EngineValue<std::function<void(const std::string& english, const std::string& chinese)>> TellPlayer;

    // Replaces the save file with `data`. False (and an error in the log) when it could not.
    static bool SaveDate(const GameData& data);
    // Creates the folder if needed, writes `data` only when there is no save file yet and logs
    // "Data Saved". `data` is also kept as the record to start from when the file is unreadable.
    static bool SaveDefualtData(const GameData& data);
    // A new record read from the file; none when there is no file ("No Data File Saved").
    // An unreadable file gives the default record (see above), or none if no default is known.
    static std::shared_ptr<GameData> LoadData();

    // The folder and platform come from the installed services (ActiveServices); without them,
    // from the desktop defaults (DataPaths::Resolve, the build's platform).
    static std::filesystem::path SavePath();
    // True while a record could not be written and is held in memory.
    static bool HasUnsavedRecord();

private:
    static std::filesystem::path ResolveFolder();
    static bool WriteFile(const std::filesystem::path& path, const GameData& data, std::string* why = nullptr);
    static void Tell(const std::string& english, const std::string& chinese);
    static std::shared_ptr<GameData> Unreadable(const std::filesystem::path& path, const std::string& why);
};

}  // namespace sc
