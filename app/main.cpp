// sirencity: the game and its tools in one program.
//
//   sirencity [play] [--window WxH] [--fullscreen] [--dev]   the game (the default)
//   sirencity sim SCRIPT...                          run scenario scripts headless
//   sirencity autoplay [--level C-N | --all]         the autopilot plays levels headless
//   sirencity save show|write [--file F]             read or write the saved game as JSON
//   sirencity content check FILE...                  check scene and prefab files
//   sirencity replay [--headless] FILE               play a level's replay (headless: check it)
//   sirencity navmesh build|check SCENE FILE         build / check a scene's navigation mesh
//
// Every subcommand takes --data-dir DIR (or SIRENCITY_DATA_DIR) for where saves live, and
// answers --help (or -h) with its own usage and status 0.
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/Commands.h"
#include "app/ContentCheck.h"
#include "app/GameSession.h"
#include "app/SaveTool.h"

namespace {

void Usage(std::ostream& o) {
    o << "usage: sirencity [--data-dir DIR] [play|sim|autoplay|save|content|navmesh|replay] ...\n"
         "  play [--window WxH] [--fullscreen] [--dev]   start the game (default)\n"
         "  sim SCRIPT...                                run scenario scripts headless\n"
         "  autoplay [--level C-N | --all]               the autopilot plays levels headless\n"
         "  save show|write [--file F]                   print / replace the saved game as JSON\n"
         "  content check FILE...                        check scene and prefab files\n"
         "  replay [--headless] FILE                     play a level's replay; headless, check it\n"
         "  navmesh build|check SCENE FILE               build / check a scene's navigation mesh\n"
         "Each command answers --help with its own words.\n";
}

bool WantsHelp(const std::vector<std::string>& words) {
    for (const auto& w : words)
        if (w == "--help" || w == "-h") return true;
    return false;
}

// The usage of one command; false for a command that does not exist.
bool CommandUsage(const std::string& cmd, std::ostream& o) {
    if (cmd == "play") {
        o << "usage: sirencity [--data-dir DIR] play [--window WxH] [--fullscreen] [--dev]\n"
             "  Starts the game in a window (the default command).\n"
             "  --window WxH      window size, e.g. 1600x900 (64 to 16384 each way)\n"
             "  --fullscreen      start full screen (F11 switches)\n"
             "  --dev             developer keys: R also deletes every preference\n"
             "  --frames N        stop after N frames (tests, screenshots)\n"
             "  --frame-time S    every frame S seconds long (repeatable runs)\n"
             "  --screenshot F    write the last frame to the PNG file F\n"
             "  --screenshot-at S F  write the frame at S seconds of play to F (again for more;\n"
             "                    the run ends after the last one unless --frames)\n"
             "  --language L      en or zh for this run, over the settings\n"
             "  --scene FILE      open this scene file instead of the first scene\n"
             "  --camera X,Y,Z,PITCH,YAW  look from a still camera there (with --scene)\n"
             "  --demo            the autopilot plays, from --level C-N on (default 1-1)\n"
             "  --bench SECONDS   the autopilot rides a level at a fixed frame length for that\n"
             "                    long; the last line is: frames N, median X ms, p99 Y ms, fps Z\n"
             "  --graphics Q      low, medium, high or auto for this run, over the settings\n"
             "  The demo and the benchmark keep their save in a temporary folder unless --data-dir.\n"
             "  Without a display it refuses with a message and status 1; sim, save and\n"
             "  content check run anywhere. Ctrl-C ends it as closing the window does.\n";
    } else if (cmd == "autoplay") {
        sc::PrintAutoplayUsage(o);
    } else if (cmd == "sim") {
        o << "usage: sirencity [--data-dir DIR] sim SCRIPT...\n"
             "  Runs scenario scripts against headless scenes (docs/scenarios.md) and prints\n"
             "  each failure as FILE:LINE; status 0 only when every script passed.\n";
    } else if (cmd == "save") {
        o << "usage: sirencity [--data-dir DIR] save show [--file F]\n"
             "       sirencity [--data-dir DIR] save write [--file F] < record.json\n"
             "  show prints the saved game as JSON; write checks the JSON on standard input\n"
             "  strictly and replaces the save with it (the file is untouched on error).\n";
    } else if (cmd == "content") {
        o << "usage: sirencity content check FILE...\n"
             "  Loads each scene or prefab file as the game would and prints every fault as\n"
             "  FILE: json.path: reason; status 0 only when every file is sound.\n";
    } else if (cmd == "navmesh") {
        o << "usage: sirencity navmesh build SCENE OUT | check SCENE FILE\n"
             "  build: the scene file's navigation mesh from its static colliders, written to OUT.\n"
             "  check: builds it again in memory and compares it byte for byte with FILE;\n"
             "  status 1 when it is out of date. Paths are content-relative unless absolute,\n"
             "  e.g. sirencity navmesh build scenes/GamePlay.scene.json nav/GamePlay.nav\n";
    } else {
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::optional<std::string> dataDir;
    // --data-dir may come anywhere; take it out before the subcommand sees its words.
    for (size_t i = 0; i < args.size();) {
        if (args[i] == "--data-dir") {
            if (i + 1 >= args.size()) {
                std::cerr << "--data-dir needs a folder\n";
                return 2;
            }
            dataDir = args[i + 1];
            args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
        } else if (args[i].rfind("--data-dir=", 0) == 0) {
            dataDir = args[i].substr(11);
            args.erase(args.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
    if (!args.empty() && (args[0] == "-h" || args[0] == "--help" || args[0] == "help")) {
        Usage(std::cout);
        return 0;
    }
    std::string cmd = args.empty() || args[0].rfind("--", 0) == 0 ? "play" : args[0];
    std::vector<std::string> rest = args.empty() || cmd != args[0] ? args : std::vector<std::string>(args.begin() + 1, args.end());

    if (WantsHelp(rest) && CommandUsage(cmd, std::cout)) return 0;

    if (cmd == "save") return sc::RunSaveTool(rest, std::cin, std::cout, std::cerr, dataDir);
    if (cmd == "content") {
        if (rest.empty() || rest[0] != "check") {
            Usage(std::cerr);
            return 2;
        }
        return sc::RunContentCheck(std::vector<std::string>(rest.begin() + 1, rest.end()), std::cout, std::cerr);
    }
    if (cmd == "navmesh") return sc::RunNavMeshTool(rest);
    if (cmd == "sim") return sc::RunSim(rest, dataDir);
    if (cmd == "autoplay") return sc::RunAutoplay(rest, dataDir);
    if (cmd == "play") return sc::RunPlayCommand(rest, dataDir);
    if (cmd == "replay") return sc::RunReplay(rest);
#ifdef SC_HAVE_FRONTEND
    // Started by play and replay themselves when their program cache lacks a program.
    if (cmd == "link-programs") return sc::RunLinkProgramsCommand(rest);
#endif
    std::cerr << "unknown command \"" << cmd << "\"\n";
    Usage(std::cerr);
    return 2;
}
