// sirencity replay [--headless] [-v] FILE: plays a level's replay back, in the window or headless.
// Headless it checks the world hash every 60 frames against the recorded ones and the outcome at
// the end; the exit status is 0 only when all of them agree. The playback keeps its save file in
// a temporary data folder of its own, so the player's save is never touched.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <system_error>

#include "app/Commands.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/ActiveServices.h"
#include "game/GameBoot.h"
#include "game/replay/Replay.h"
#include "game/replay/ReplayPlayer.h"
#include "game/settings/GameSettings.h"

#ifdef SC_HAVE_FRONTEND
#include "app/GameSession.h"
#include "frontend/PlaySession.h"
#include "frontend/RunPlay.h"
#endif

namespace sc {
namespace {

void ReplayUsage(std::ostream& o) {
    o << "usage: sirencity replay [--headless] [-v] FILE\n"
         "  --headless   play it without a window and check the recorded world hashes and outcome\n"
         "  -v           print the game's log lines, not only warnings and errors\n";
}

// A temporary data folder for one playback, removed when done.
struct ScratchFolder {
    std::filesystem::path path;
    // mkdtemp writes the finished name over the X's in t, so path is taken from t after the call.
    // If it fails, path stays empty: RunReplay tests for that and the destructor then has nothing
    // to remove.
    ScratchFolder() {
        std::string t = (std::filesystem::temp_directory_path() / "sirencity-replay-XXXXXX").string();
        if (::mkdtemp(t.data())) path = t;
    }
    // The error_code form of remove_all reports failure through ec instead of a filesystem_error,
    // which must not escape a destructor; a folder that cannot be removed is left behind silently.
    ~ScratchFolder() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
};

// Without checkHashes the outcome is printed but not compared and the result is 0. With it, the
// hashes and the outcome are judged one after the other and either can set code to 1, so one run
// can report both kinds of difference.
int Report(const ReplayPlayer& p, bool checkHashes) {
    const Replay& r = p.Recorded();
    std::cout << "replay of chapter " << (r.firstChapter ? 1 : 2) << " level " << r.level << ": " << p.FramesPlayed()
              << " frames played";
    if (!checkHashes) {
        std::cout << ", outcome " << p.Outcome() << "\n";
        return 0;
    }
    std::cout << ", " << p.HashesChecked() << " of " << r.hashes.size() << " world hashes checked\n";
    int code = 0;
    // Zero stands for no mismatch, so the frame number doubles as the test.
    if (p.FirstMismatch()) {
        std::cout << "the world differs from the recording from frame " << p.FirstMismatch() << " on\n";
        // Matching hashes are not enough: with 10 recorded and 7 reached, none differing, the
        // playback still fails because it stopped early.
        code = 1;
    } else if (p.HashesChecked() != static_cast<int>(r.hashes.size())) {
        std::cout << "the playback ended before every recorded hash was reached\n";
        code = 1;
    } else {
        std::cout << "every world hash matches the recording\n";
    }
    if (p.Outcome() != r.outcome) {
        std::cout << "outcome " << p.Outcome() << ", but the recording ended " << r.outcome << "\n";
        code = 1;
    } else {
        std::cout << "outcome " << p.Outcome() << ", as recorded\n";
    }
    return code;
}

}  // namespace

// Returns 2 for a bad command line or a windowed replay in a build without a window, and 1 when
// the file, the folder, the services or the engine fail. Otherwise the status comes from Report
// when headless and from RunPlay in a window.
int RunReplay(const std::vector<std::string>& args) {
    bool headless = false, verbose = false;
    std::string file;
    for (const std::string& a : args) {
        if (a == "--headless") {
            headless = true;
        } else if (a == "-v" || a == "--verbose") {
            verbose = true;
        } else if (a == "-h" || a == "--help") {
            ReplayUsage(std::cout);
            // rfind at position 0 is a prefix test, so unknown options land here together with a
            // second file name. A replay whose own name starts with a dash has to be given as
            // ./-name.
            return 0;
        } else if (a.rfind("-", 0) == 0 || !file.empty()) {
            std::cerr << "sirencity replay: unexpected \"" << a << "\"\n";
            ReplayUsage(std::cerr);
            return 2;
        } else {
            file = a;
        }
    }
    if (file.empty()) {
        ReplayUsage(std::cerr);
        return 2;
    }
    Replay replay;
    std::string error;
    if (!Replay::ReadFile(file, replay, error)) {
        std::cerr << "sirencity replay: " << file << " cannot be played: " << error << "\n";
        return 1;
    }
    if (!verbose) Log::SetConsoleLevel(LogLevel::Warning);

    // Declared outside the engine's block, so the folder outlives the engine and the services that
    // keep their data in it.
    ScratchFolder scratch;
    if (scratch.path.empty()) {
        std::cerr << "sirencity replay: no temporary folder could be made\n";
        return 1;
    }
    GameBoot::RoutePlatformLog();
    try {
        ActiveServices::Install(Services::Desktop({scratch.path.string(), std::nullopt}));
    } catch (const std::exception& e) {
        std::cerr << "sirencity replay: " << e.what() << "\n";
        return 1;
    }
    // Starts as failure: a headless Start that returns false prints its reason and leaves this
    // value as the exit status.
    int code = 1;
    {
        // The inner block destroys the player and then the engine before the services are cleared
        // below.
        Engine engine;
        std::vector<std::string> errors;
        if (!GameBoot::PrepareEngine(engine, errors)) {
            for (auto& e : errors) std::cerr << e << "\n";
            ActiveServices::Clear();
            return 1;
        }
        GameBoot::AttachSubsystems(engine);
        SettingsService::Attach(engine);
        // The recording moves into the player here and the local replay must not be read
        // afterwards; Report gets it back through Recorded().
        ReplayPlayer player(engine, std::move(replay));
        if (headless) {
            if (!player.Start(error)) {
                std::cerr << "sirencity replay: " << error << "\n";
            } else {
                player.RunToEnd();
                code = Report(player, true);
            }
        } else {
#ifdef SC_HAVE_FRONTEND
            // With false the session's menu, pad and rumble hooks are still set, but the settings
            // are neither applied to the window nor listened to.
            PlaySetup setup = GameSessionSetup(false);
            // Copied before setup.ready is replaced, so the new callback can run the session's own
            // preparation first and then add the replay hook.
            auto ready = setup.ready;
            setup.ready = [&player, ready](PlaySession& session, GameWindow& window) {
                ready(session, window);
                // The player supplies the value returned for each frame. Once it is done the hook
                // asks the session to quit and returns 0 instead of stepping the player further.
                // Player and session are held by reference, so both must outlive the hook.
                session.SessionHooks().replayFrame = [&player, &session](float) {
                    if (player.Done()) {
                        session.RequestQuit();
                        return 0.0f;
                    }
                    return player.NextFrame();
                };
            };
            PlayOptions options;
            UseProgramCache();
            code = RunPlay(options, engine, [&](std::string& why) { return player.Start(why); }, setup);
            // The status Report returns is dropped: hashes are not checked in the window, so the
            // exit code stays the one from RunPlay.
            if (code == 0) Report(player, false);
#else
            std::cerr << "sirencity replay: this build has no game window; use --headless\n";
            code = 2;
#endif
        }
    }
    ActiveServices::Clear();
    return code;
}

}  // namespace sc
