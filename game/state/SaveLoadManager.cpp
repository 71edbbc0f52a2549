#include "game/state/SaveLoadManager.h"

#include <chrono>
#include <ctime>
#include <exception>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"
#include "engine/nrbf/FormatError.h"
#include "engine/platform/ActiveServices.h"
#include "engine/platform/AtomicFile.h"
#include "game/state/GameDataFormat.h"

namespace sc {
namespace {

namespace fs = std::filesystem;

// What this run knows beside the file, kept by the running engine.
struct SaveRun {
    std::optional<GameData> defaults;   // the start-up scene's record, given to SaveDefualtData
    std::shared_ptr<GameData> unsaved;  // the last record a save could not write: loads hand it out
                                        // until a write succeeds
    bool toldSetAside = false;          // a damaged save is told to the player once per run
};
SaveRun& Run() { return Engine::Current().Service<SaveRun>(); }
std::optional<GameData>& Defaults() { return Run().defaults; }
std::shared_ptr<GameData>& Unsaved() { return Run().unsaved; }
bool& ToldSetAside() { return Run().toldSetAside; }

// Guns 2 and 3 of the gun screen were the SMG (90 rounds) and the shotgun (60) until the guns
// took the order of the weapon-name table, which made them the shotgun (60) and the SMG (90). A
// record keeps each gun by its place, and the starting rounds are never written back, so a
// record of the old order still shows 90 then 60 there: its two entries change places and the
// player keeps the gun he bought. A record of the new order never shows that and is left alone.
bool KeepBoughtGunsInPlace(GameData& d) {
    if (d.Guns.size() < 3 || d.Guns[1].Ammo != 90 || d.Guns[2].Ammo != 60) return false;
    std::swap(d.Guns[1], d.Guns[2]);
    return true;
}

std::string Stamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

}  // namespace

fs::path SaveLoadManager::ResolveFolder() {
    fs::path folder;
    if (ActiveServices::Installed() && ActiveServices::Get().paths) {
        const Services& s = ActiveServices::Get();
        folder = s.paths->SaveFolder(s.app ? s.app->GetPlatform() : BuildPlatformKind());
    } else {
        folder = DataPaths::Resolve(std::nullopt).SaveFolder(BuildPlatformKind());
    }
    dataPath.get() = folder.string();
    return folder;
}

fs::path SaveLoadManager::SavePath() { return ResolveFolder() / fileName; }

bool SaveLoadManager::HasUnsavedRecord() { return Unsaved() != nullptr; }

void SaveLoadManager::Tell(const std::string& english, const std::string& chinese) {
    if (!TellPlayer) return;
    try {
        TellPlayer(english, chinese);
    } catch (const std::exception& e) {
        Log::Error(std::string("The player could not be told of a save problem: ") + e.what());
    }
}

bool SaveLoadManager::WriteFile(const fs::path& path, const GameData& data, std::string* why) {
    std::string error;
    try {
        const auto bytes = GameDataFormat::Encode(data);
        if (AtomicFile::Write(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), &error))
            return true;
    } catch (const std::exception& e) {
        error = e.what();
    }
    Log::Error("Could not save the game to " + path.string() + " (" + error + "); the last saved game is kept");
    if (why) *why = error;
    return false;
}

bool SaveLoadManager::SaveDate(const GameData& data) {
    const fs::path folder = ResolveFolder();
    std::string why;
    if (WriteFile(folder / fileName, data, &why)) {
        Unsaved().reset();
        return true;
    }
    const bool first = !Unsaved();
    Unsaved() = std::make_shared<GameData>(data);
    if (first)
        Tell("The game could not be saved (" + why + "). Your progress is kept while the game runs.",
             "游戏无法保存（" + why + "）。游戏运行期间您的进度会被保留。");
    return false;
}

bool SaveLoadManager::SaveDefualtData(const GameData& data) {
    Defaults() = data;
    const fs::path folder = ResolveFolder();
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        fs::create_directories(folder, ec);
        if (ec) {
            Log::Error("Could not create the save folder " + folder.string() + " (" + ec.message() + ")");
            return false;
        }
    }
    const fs::path path = folder / fileName;
    // A write killed last time leaves its temporary file; the save itself is whole.
    AtomicFile::RemoveStaleTemps(path);
    if (fs::exists(fs::symlink_status(path, ec))) return true;
    if (!WriteFile(path, data)) return false;
    Log::Info("Data Saved");
    return true;
}

std::shared_ptr<GameData> SaveLoadManager::LoadData() {
    const fs::path path = ResolveFolder() / fileName;
    if (const std::shared_ptr<GameData> unsaved = Unsaved()) {
        // Newer than the file: try to write it again, and hand it out either way.
        if (WriteFile(path, *unsaved)) {
            Unsaved().reset();
            Log::Info("The game held in memory is saved now");
        }
        return std::make_shared<GameData>(*unsaved);
    }
    std::error_code ec;
    const auto status = fs::status(path, ec);
    if (!fs::exists(status)) {
        Log::Error("No Data File Saved");
        return nullptr;
    }
    if (!fs::is_regular_file(status)) return Unreadable(path, "it is not a file");
    const std::uintmax_t size = fs::file_size(path, ec);
    if (!ec && size > kMaxFileBytes)
        return Unreadable(path, "it holds " + std::to_string(size) + " bytes, far more than a saved game");

    const AtomicFile::ReadResult read = AtomicFile::Read(path, kMaxFileBytes);
    if (read.status == AtomicFile::ReadStatus::Missing) {
        Log::Error("No Data File Saved");
        return nullptr;
    }
    if (read.status != AtomicFile::ReadStatus::Ok) {
        // The bytes could not be read at all (permissions, I/O): nothing to keep aside, and
        // nothing may be written over it.
        Log::Error("Could not read the saved game " + path.string() + " (" + read.error + ")");
        return Defaults() ? std::make_shared<GameData>(*Defaults()) : nullptr;
    }
    try {
        const auto* p = reinterpret_cast<const std::uint8_t*>(read.data.data());
        auto data = std::make_shared<GameData>(GameDataFormat::Decode(std::span<const std::uint8_t>(p, read.data.size())));
        if (KeepBoughtGunsInPlace(*data)) {
            Log::Info("The saved guns are put in the gun screen's order (shotgun second, SMG third)");
            WriteFile(path, *data);  // at once, so that no later reader sees the old order
        }
        return data;
    } catch (const nrbf::FormatError& e) {
        return Unreadable(path, e.what());
    } catch (const GameDataError& e) {
        return Unreadable(path, e.what());
    }
}

std::shared_ptr<GameData> SaveLoadManager::Unreadable(const fs::path& path, const std::string& why) {
    const std::string base = path.string() + ".unreadable-" + Stamp();
    fs::path aside = base;
    std::error_code ec;
    for (int n = 2; fs::exists(fs::symlink_status(aside, ec)); ++n) aside = base + "-" + std::to_string(n);
    fs::rename(path, aside, ec);
    if (ec) {
        // Cannot move it: leave it where it is and write nothing over it.
        Log::Error("The saved game " + path.string() + " cannot be read (" + why + ") and could not be kept aside (" +
                   ec.message() + "); it is left as it is and the game starts from the default record");
        return Defaults() ? std::make_shared<GameData>(*Defaults()) : nullptr;
    }
    Log::Error("The saved game " + path.string() + " cannot be read (" + why + "); it is kept as " + aside.string() +
               " and the game starts from the default record");
    if (!ToldSetAside()) {
        ToldSetAside() = true;
        Tell("Your saved game could not be read; it was kept as " + aside.string() + " and a new game begins.",
             "您的存档无法读取，已另存为 " + aside.string() + "，游戏将重新开始。");
    }
    if (!Defaults()) return nullptr;
    WriteFile(path, *Defaults());
    return std::make_shared<GameData>(*Defaults());
}

}  // namespace sc
