/*
 * Prints a saved game as JSON, or builds one from JSON on standard input. RunSaveTool reads the
 * arguments, settles on one path and hands it to Show or Write, which convert through
 * GameDataFormat in opposite directions. Write finishes reading, parsing and encoding in memory
 * before it touches the disk, so a rejected record leaves the existing save alone. Exit status is
 * 0 for success or help, 1 when the work fails and 2 for a bad command line.
 */
#include "app/SaveTool.h"

#include <filesystem>
#include <iostream>
#include <iterator>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/FileRead.h"
#include "engine/nrbf/FormatError.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/DataPaths.h"
#include "engine/platform/PlatformKind.h"
#include "game/state/GameDataFormat.h"
#include "game/state/SaveLoadManager.h"

namespace sc {
namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage =
    "usage: sirencity save show [--file FILE]\n"
    "       sirencity save write [--file FILE] < record.json\n"
    "Without --file, the game's own save file is used.\n";

// The JSON of a saved game is a few kilobytes; anything near this is not one.
constexpr std::size_t kMaxJsonBytes = 16 * 1024 * 1024;

// A missing file gets a message of its own, apart from other read failures. Decoding and
// formatting finish before the result is streamed, so a file that fails to decode puts nothing on
// out.
int Show(const fs::path& path, std::ostream& out, std::ostream& err) {
    const AtomicFile::ReadResult read = AtomicFile::Read(path, SaveLoadManager::kMaxFileBytes);
    if (read.status == AtomicFile::ReadStatus::Missing) {
        err << "save show: there is no saved game at " << path.string() << "\n";
        return 1;
    }
    if (read.status != AtomicFile::ReadStatus::Ok) {
        err << "save show: " << read.error << "\n";
        return 1;
    }
    try {
        const auto* p = reinterpret_cast<const std::uint8_t*>(read.data.data());
        out << GameDataFormat::DecodeJson(std::span<const std::uint8_t>(p, read.data.size())).dump(2) << "\n";
        return 0;
    } catch (const nrbf::FormatError& e) {
        err << "save show: " << path.string() << " is not a readable saved game: " << e.what() << "\n";
    } catch (const GameDataError& e) {
        err << "save show: " << path.string() << " is not a saved game: " << e.what() << "\n";
    }
    return 1;
}

int Write(const fs::path& path, std::istream& in, std::ostream& out, std::ostream& err) {
    // Read with a limit: standard input may be a device that never ends.
    std::string text;
    char buffer[65536];
    // The last block is usually short: read then fails but gcount still tells how much arrived.
    // For 100000 bytes the passes bring 65536 and 34464, and a third brings 0 and ends the loop.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
        // Tested after each block, so text can pass the limit by at most one buffer. Input of
        // exactly 16 MiB, 256 full blocks, is still accepted.
        if (text.size() > kMaxJsonBytes) {
            err << "save write: standard input holds more than " << ByteCountText(kMaxJsonBytes)
                << ", far more than a saved game; " << path.string() << " is left as it was\n";
            return 1;
        }
    }
    GameDataFormat::Json json;
    try {
        json = GameDataFormat::Json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        // Syntax, and numbers no double can hold (1e999).
        err << "save write: standard input is not JSON: " << e.what() << "; " << path.string() << " is left as it was\n";
        return 1;
    }
    std::vector<std::uint8_t> bytes;
    try {
        bytes = GameDataFormat::EncodeJson(json);
    } catch (const GameDataError& e) {
        err << "save write: the record is not a saved game: " << e.what() << "; " << path.string()
            << " is left as it was\n";
        return 1;
    }
    std::error_code ec;
    const fs::path folder = path.parent_path();
    // A bare file name has an empty parent and needs no folder. A failure in ec is not reported
    // here; the write that follows decides the result.
    if (!folder.empty() && !fs::is_directory(folder, ec)) fs::create_directories(folder, ec);
    std::string error;
    if (!AtomicFile::Write(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), &error)) {
        err << "save write: " << error << "\n";
        return 1;
    }
    out << "Saved game written to " << path.string() << " (" << bytes.size() << " bytes)\n";
    return 0;
}

}  // namespace

int RunSaveTool(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err,
                const std::optional<std::string>& dataDir) {
    std::string command;
    std::optional<std::string> file;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "-h" || a == "--help") {
            out << kUsage;
            return 0;
        }
        if (a == "--file") {
            if (i + 1 >= args.size()) {
                err << "save: --file needs a file name\n" << kUsage;
                return 2;
            }
            // Takes the next argument whatever it looks like, so "--file --help" names a file
            // called --help. If --file is repeated, the last one counts.
            file = args[++i];
        } else if (a.rfind("--file=", 0) == 0) {
            // 7 is the length of "--file=". With nothing after the equals sign the name is empty,
            // which the check after the loop refuses.
            file = a.substr(7);
        } else if (command.empty() && (a == "show" || a == "write")) {
            command = a;
        } else {
            err << "save: unexpected argument \"" << a << "\"\n" << kUsage;
            return 2;
        }
    }
    if (command.empty() || (file && file->empty())) {
        err << kUsage;
        return 2;
    }
    fs::path path;
    if (file) {
        path = *file;
    } else {
        try {
            // Reached without --file, so dataDir has no effect when a file is named.
            path = DataPaths::Resolve(dataDir).SaveFilePath(BuildPlatformKind());
        } catch (const std::exception& e) {
            err << "save: " << e.what() << "\n";
            return 1;
        }
    }
    return command == "show" ? Show(path, out, err) : Write(path, in, out, err);
}

}  // namespace sc
