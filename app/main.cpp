// sirencity: the game and its tools in one program.
//
//   sirencity [play] [--window WxH] [--fullscreen]   the game (the default)
//   sirencity sim SCRIPT...                          run scenario scripts headless
//   sirencity save show|write [--file F]             read or write the saved game as JSON
//   sirencity content check FILE...                  check scene and prefab files
//   sirencity replay [--headless] FILE               play a level's replay (headless: check it)
//
// Every subcommand takes --data-dir DIR (or SIRENCITY_DATA_DIR) for where saves live.
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/Commands.h"
#include "app/ContentCheck.h"
#include "app/SaveTool.h"

namespace {

void Usage(std::ostream& o) {
    o << "usage: sirencity [--data-dir DIR] [play|sim|save|content] ...\n"
         "  play [--window WxH] [--fullscreen]   start the game (default)\n"
         "  sim SCRIPT...                        run scenario scripts headless\n"
         "  save show|write [--file F]           print / replace the saved game as JSON\n"
         "  content check FILE...                check scene and prefab files\n"
         "  replay [--headless] FILE             play a level's replay; headless, check its world hashes\n";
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

    if (cmd == "save") return sc::RunSaveTool(rest, std::cin, std::cout, std::cerr, dataDir);
    if (cmd == "content") {
        if (rest.empty() || rest[0] != "check") {
            Usage(std::cerr);
            return 2;
        }
        return sc::RunContentCheck(std::vector<std::string>(rest.begin() + 1, rest.end()), std::cout, std::cerr);
    }
    if (cmd == "sim") return sc::RunSim(rest, dataDir);
    if (cmd == "play") return sc::RunPlayCommand(rest, dataDir);
    if (cmd == "replay") return sc::RunReplay(rest);
    std::cerr << "unknown command \"" << cmd << "\"\n";
    Usage(std::cerr);
    return 2;
}
