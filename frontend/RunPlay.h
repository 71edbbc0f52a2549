#pragma once
// `sirencity play`: opens the window, gives the engine its audio front end, lets the caller
// start the game, then runs the engine's loop at the display's pace (vsync, or a timed wait
// when the driver has none) until the window is closed or the game asks to quit.
//
// Words understood: --window WxH, --fullscreen, --dev (developer keys: R also empties the
// preferences), and for tests and screenshots --frames N
// (stop after N frames), --frame-time S (every frame S seconds long, repeatable runs),
// --screenshot FILE (PNG of the last frame), --screenshot-at SECONDS FILE (PNG of the frame at that
// many seconds of play; again for more pictures; the run ends after the last one unless --frames
// says otherwise), --language en|zh (the game's language for this run). --scene FILE opens a scene file (content-relative or
// absolute) instead of the first scene (with --bench: the frames of that scene, nobody playing),
// --camera X,Y,Z,PITCH,YAW looks from a still camera there. --demo lets the autopilot play the levels from
// --level C-N on; --bench SECONDS lets it play the heaviest level (or --level) at a fixed frame
// length for that long and prints the frame times as the last line:
//   frames N, median X ms, p99 Y ms, fps Z
// --data-dir is the caller's (it picks the services).

#include <functional>
#include <string>
#include <vector>

#include "frontend/QualityGovernor.h"

namespace sc {

class Engine;
class GameWindow;
class PlaySession;

// What the caller adds to the session: a call once the session exists (its hooks, following the
// settings) and one just before it closes.
struct PlaySetup {
    std::function<void(PlaySession& session, GameWindow& window)> ready;
    std::function<void()> closing;
};

struct PlayOptions {
    int width = 1280, height = 720;
    bool fullscreen = false;
    bool dev = false;        // developer keys
    int frames = 0;          // 0: until closed
    float frameTime = 0;     // 0: measured
    std::string screenshot;  // written after the last frame
    struct TimedShot {
        float seconds = 0;
        std::string file;
    };
    std::vector<TimedShot> shotsAt;  // pictures at moments of play, in the order they come
    std::string language;    // "en", "zh" or empty (the settings' choice)
    bool demo = false;       // the autopilot plays
    int chapter = 0, level = 0;  // --level C-N; 0: the caller's choice
    float benchSeconds = 0;  // > 0: measure frames for this long, then end
    std::string scene;       // a scene file to open instead of the first scene
    bool stillCamera = false;
    float camera[5] = {0, 0, 0, 0, 0};  // x, y, z, pitch, yaw of the still camera
    // --graphics: a quality level of QualityGovernor's ladder for this run, over the settings'
    // (-1: the settings decide; kLevels: automatic).
    int graphics = -1;
};

// False with a message for words it does not know or values it cannot use.
bool ParsePlayOptions(const std::vector<std::string>& args, PlayOptions& options, std::string& error);

// startGame runs once the window exists: it loads the first scene (position 0). It returns
// false with a message when the game cannot start. Returns the process exit code:
// 0 after a normal end (the window closed, the game quit, or Ctrl-C / SIGINT / SIGTERM), 1 when
// there is no display or the game failed to start, 2 for bad words.
int RunPlay(const std::vector<std::string>& args, Engine& engine,
            const std::function<bool(std::string& error)>& startGame);
int RunPlay(const PlayOptions& options, Engine& engine, const std::function<bool(std::string& error)>& startGame,
            const PlaySetup& setup = {});

// Links every program of the renderer and the interface in a hidden window of its own, so that
// they land in the program cache (ProgramCache's folder): the play command starts this in a
// process of its own when the cache lacks a program, so that the game's own process never
// compiles one. Returns the exit code: 0 when the window and every program were made.
int RunLinkPrograms();

}  // namespace sc
