/*
 * Runs levelfiles::CheckFile over each named file and turns the results into an exit status: 0
 * when nothing failed, 1 for faults, 2 when no file was named.
 */
#include "app/ContentCheck.h"

#include <ostream>

#include "engine/core/SceneLoader.h"
#include "game/GameBoot.h"
#include "game/level/LevelFiles.h"

namespace sc {

int RunContentCheck(const std::vector<std::string>& files, std::ostream& out, std::ostream& err) {
    if (files.empty()) {
        err << "usage: sirencity content check FILE...\n";
        return 2;
    }
    Engine engine;
    std::vector<std::string> setupErrors;
    // Setup errors are printed but do not stop the checks; they still make the final status 1.
    GameBoot::PrepareEngine(engine, setupErrors);
    for (auto& e : setupErrors) err << e << "\n";
    int bad = 0;
    for (auto& f : files) {
        std::vector<std::string> errors;
        if (levelfiles::CheckFile(f, errors)) {
            out << f << ": ok\n";
        } else {
            ++bad;
            for (auto& e : errors) err << e << "\n";
        }
    }
    if (bad) err << bad << " of " << files.size() << " file(s) have faults\n";
    return bad || !setupErrors.empty() ? 1 : 0;
}

}  // namespace sc
