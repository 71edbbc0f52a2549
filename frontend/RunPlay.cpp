/*
 * Plays the game in a window as command-line options ask. ParsePlayOptions turns the arguments
 * into a PlayOptions, and the longer RunPlay acts on it: it opens the window, sets up signals,
 * sound and a PlaySession, starts the game through the caller's callback, then polls, steps,
 * captures and presents frame by frame until a quit, a signal, a frame limit, the last timed
 * picture or the end of a benchmark. Locals are declared in the order they depend on each other,
 * as their reverse destruction is the shutdown. RunLinkPrograms stands apart and only links
 * shaders in a hidden window. Bad options return 2, other failures 1.
 */
#include "frontend/RunPlay.h"

#include <cmath>
#include <SDL.h>
#include <epoxy/gl.h>

#include <signal.h>

#include <algorithm>
#include <csignal>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/ProjectSettings.h"
#include "engine/platform/ActiveServices.h"
#include "engine/platform/DesktopHost.h"
#include "frontend/GameWindow.h"
#include "frontend/GlyphCollector.h"
#include "frontend/PlaySession.h"
#include "frontend/Renderer3D.h"
#include "frontend/UiDrawGl.h"
#include "frontend/audio/GameAudio.h"

namespace sc {

namespace {

// Written by the handler and read by the loop: volatile sig_atomic_t is a type the language lets a
// signal handler store to, and the read is not optimised away.
volatile std::sig_atomic_t gStopSignal = 0;

// Sets the flag and nothing more, since very little may be done inside a signal handler; the loop
// does the real work when it next looks.
void OnStopSignal(int) { gStopSignal = 1; }

// Ctrl-C (SIGINT) and SIGTERM end the game as closing the window does: the loop stops at the
// next frame and everything is shut down in order. A second signal, once the loop is over,
// finds the previous handlers again.
class StopSignals {
public:
    StopSignals() {
        // Cleared before the handlers go in, so that a signal left from an earlier run does not
        // end this one, and one that arrives during the setup is not lost.
        gStopSignal = 0;
        struct sigaction sa {};
        sa.sa_handler = OnStopSignal;
        sigemptyset(&sa.sa_mask);
        sigaction(SIGINT, &sa, &oldInt_);
        sigaction(SIGTERM, &sa, &oldTerm_);
    }
    ~StopSignals() {
        sigaction(SIGINT, &oldInt_, nullptr);
        sigaction(SIGTERM, &oldTerm_, nullptr);
    }
    // A copy would put the previous handlers back twice, the first time while the game may still
    // be running.
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;
    static bool Raised() { return gStopSignal != 0; }

private:
    // What was installed before us, filled in by the constructor's sigaction calls and given back
    // by the destructor.
    struct sigaction oldInt_ {};
    struct sigaction oldTerm_ {};
};

}  // namespace

// Reads the arguments left to right into o, a later option overwriting an earlier one. On the
// first bad argument it returns false with error set; o then keeps whatever was stored before
// that, so callers should drop it.
bool ParsePlayOptions(const std::vector<std::string>& args, PlayOptions& o, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes an option's value from either form, "--frames=100" or "--frames 100"; the second
        // moves i on, so the loop does not read the value as an option. "--scene=" yields an empty
        // string and still succeeds, hence the checks for empty values below.
        auto value = [&](std::string& out) {
            if (auto eq = a.find('='); eq != std::string::npos) {
                out = a.substr(eq + 1);
                return true;
            }
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        // Matches the whole name or the name followed by '=', so "--screenshot-at" is not mistaken
        // for "--screenshot", though it begins with it.
        auto is = [&](const char* name) { return a == name || a.rfind(std::string(name) + "=", 0) == 0; };
        std::string v;
        if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--dev") {
            o.dev = true;
        } else if (is("--window")) {
            if (!value(v)) return false;
            if (!GameWindow::ParseSize(v, o.width, o.height)) {
                error = "--window wants WIDTHxHEIGHT between 64 and 16384, e.g. 1280x720, not \"" + v + "\"";
                return false;
            }
        } else if (is("--frames")) {
            if (!value(v)) return false;
            char* end = nullptr;
            long n = std::strtol(v.c_str(), &end, 10);
            // *end is not the terminator when text follows the number, as in "12x". A number too
            // large for long comes back from strtol as the largest long, which the upper limit
            // refuses.
            if (v.empty() || *end || n < 1 || n > 10000000) {
                error = "--frames wants a positive number, not \"" + v + "\"";
                return false;
            }
            o.frames = static_cast<int>(n);
        } else if (is("--frame-time")) {
            if (!value(v)) return false;
            char* end = nullptr;
            float t = std::strtof(v.c_str(), &end);
            // Written as a negated range so that NaN, which strtof accepts as text, fails it too:
            // every comparison with NaN is false.
            if (v.empty() || *end || !(t > 0 && t <= 1)) {
                error = "--frame-time wants seconds between 0 and 1, not \"" + v + "\"";
                return false;
            }
            o.frameTime = t;
        } else if (a == "--demo") {
            o.demo = true;
        } else if (is("--level")) {
            if (!value(v)) return false;
            auto dash = v.find('-');
            char* end = nullptr;
            long c = dash == std::string::npos ? 0 : std::strtol(v.substr(0, dash).c_str(), &end, 10);
            bool okChapter = dash != std::string::npos && end && *end == '\0' && (c == 1 || c == 2);
            long n = okChapter ? std::strtol(v.substr(dash + 1).c_str(), &end, 10) : 0;
            if (!okChapter || v.size() == dash + 1 || *end || n < 1 || n > 1000) {
                error = "--level wants CHAPTER-LEVEL with chapter 1 or 2, e.g. 1-5, not \"" + v + "\"";
                return false;
            }
            o.chapter = static_cast<int>(c);
            o.level = static_cast<int>(n);
        } else if (is("--bench")) {
            if (!value(v)) return false;
            char* end = nullptr;
            float t = std::strtof(v.c_str(), &end);
            if (v.empty() || *end || !(t > 0 && t <= 3600)) {
                error = "--bench wants seconds between 0 and 3600, not \"" + v + "\"";
                return false;
            }
            o.benchSeconds = t;
            // A benchmark turns the demo on by itself, whether or not --demo was given.
            o.demo = true;
        } else if (is("--scene")) {
            if (!value(v)) return false;
            if (v.empty()) {
                error = "--scene needs a scene file";
                return false;
            }
            o.scene = v;
        } else if (is("--camera")) {
            if (!value(v)) return false;
            int n = 0;
            const char* p = v.c_str();
            // Reads up to five numbers, each strtof stopping at the comma that the next one starts
            // after. It ends early at text that is no number, at an infinity or NaN, or where no
            // comma follows. "1,2,3" leaves n at 3, and a sixth number leaves p on its first
            // digit, so the check below refuses both.
            while (n < 5) {
                char* end = nullptr;
                float f = std::strtof(p, &end);
                if (end == p || !std::isfinite(f)) break;
                o.camera[n++] = f;
                p = end;
                if (*p == ',') ++p;
                else break;
            }
            if (n != 5 || *p) {
                error = "--camera wants X,Y,Z,PITCH,YAW in metres and degrees, not \"" + v + "\"";
                return false;
            }
            // Set only once all five numbers were read; a refused value may already have changed
            // part of o.camera.
            o.stillCamera = true;
        } else if (is("--graphics")) {
            if (!value(v)) return false;
            if (v == "low")
                o.graphics = QualityGovernor::kLow;
            else if (v == "medium")
                o.graphics = QualityGovernor::kMedium;
            else if (v == "high")
                o.graphics = QualityGovernor::kHigh;
            else if (v == "auto")
                o.graphics = QualityGovernor::kLevels;
            else {
                error = "--graphics wants low, medium, high or auto, not \"" + v + "\"";
                return false;
            }
        } else if (is("--screenshot")) {
            if (!value(v)) return false;
            if (v.empty()) {
                error = "--screenshot needs a file name";
                return false;
            }
            o.screenshot = v;
        } else if (a == "--screenshot-at") {
            // Two separate arguments follow here, with no '=' form, so both must exist before
            // either is read.
            if (i + 2 >= args.size()) {
                error = "--screenshot-at needs SECONDS and a file name";
                return false;
            }
            const std::string& t = args[++i];
            char* end = nullptr;
            float s = std::strtof(t.c_str(), &end);
            // Zero is allowed here, so the empty text needs its own check: strtof would turn it
            // into 0 and leave nothing behind to refuse.
            if (t.empty() || *end || !(s >= 0 && s <= 36000)) {
                error = "--screenshot-at wants seconds between 0 and 36000, not \"" + t + "\"";
                return false;
            }
            const std::string& file = args[++i];
            if (file.empty()) {
                error = "--screenshot-at needs a file name";
                return false;
            }
            o.shotsAt.push_back({s, file});
            // The option may be given several times in any order, while the play loop walks the
            // list once, forwards. The stable sort keeps pictures for the same second in the order
            // they were given.
            std::stable_sort(o.shotsAt.begin(), o.shotsAt.end(),
                             [](const auto& x, const auto& y) { return x.seconds < y.seconds; });
        } else if (is("--language")) {
            if (!value(v)) return false;
            if (v != "en" && v != "zh") {
                error = "--language wants en or zh, not \"" + v + "\"";
                return false;
            }
            o.language = v;
        } else {
            error = "play does not know \"" + a + "\"";
            return false;
        }
    }
    return true;
}

int RunPlay(const std::vector<std::string>& args, Engine& engine, const std::function<bool(std::string&)>& startGame) {
    PlayOptions o;
    std::string error;
    if (!ParsePlayOptions(args, o, error)) {
        std::fprintf(stderr, "sirencity play: %s\n", error.c_str());
        return 2;
    }
    return RunPlay(o, engine, startGame);
}

// Creates a small hidden window just for its GL context, which both the renderer and the interface
// drawing need. They are declared after the window, so they are destroyed while the context still
// exists.
int RunLinkPrograms() {
    try {
        GameWindow::Options wo;
        wo.width = wo.height = 64;
        wo.hidden = true;
        wo.vsync = false;
        GameWindow window(wo);
        Renderer3D renderer;
        renderer.LinkEveryProgram();
        UiDrawGl interface;
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sirencity link-programs: %s\n", e.what());
        return 1;
    }
}

int RunPlay(const PlayOptions& o, Engine& engine, const std::function<bool(std::string&)>& startGame,
            const PlaySetup& setup) {
    std::unique_ptr<GameWindow> window;
    try {
        GameWindow::Options wo;
        wo.width = o.width;
        wo.height = o.height;
        wo.fullscreen = o.fullscreen;
        window = std::make_unique<GameWindow>(wo);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sirencity play: %s (the headless commands sim, save and content still work)\n", e.what());
        return 1;
    }

    // Installed after the window, so that ours replace the handlers the video subsystem sets.
    StopSignals stopSignals;

    // Sound when there is a card, silence (not failure) when there is none.
    GameAudio audio(engine);

    // The pointers are borrowed from the services. With no services installed the hooks stay as
    // they were made, and desktopHost is null when the host is of another type.
    PlaySession::Hooks hooks;
    if (ActiveServices::Installed()) {
        Services& s = ActiveServices::Get();
        hooks.app = s.app.get();
        hooks.desktopHost = dynamic_cast<DesktopHost*>(s.host.get());
    }
    int code = 0;
    {
        PlaySession session(*window, engine, hooks, GlyphCollector::FromFolder(ProjectSettings::ContentDir()));
        session.SetOverlappedPresent(true);
        // Runs before the quality is chosen and before the game starts, so a graphics option given
        // on the command line is applied after whatever the caller sets here.
        if (setup.ready) setup.ready(session, *window);
        if (o.graphics == QualityGovernor::kLevels)
            session.SetAutomaticQuality(PlaySession::SoftwareRenderer() ? QualityGovernor::kLow
                                                                        : QualityGovernor::kHigh);
        else if (o.graphics >= 0)
            session.SetQuality(o.graphics);
        // Calls the caller's closing hook on every way out from here: a failed start, an empty
        // benchmark or a normal end. Being declared after the session it is destroyed first, so
        // the hook still finds the session and the window alive.
        struct Closing {
            const PlaySetup& s;
            ~Closing() {
                if (s.closing) s.closing();
            }
        } closing{setup};
        std::string error;
        bool started = false;
        try {
            // An empty callback counts as a failed start, and an exception becomes one with its
            // text as the reason.
            started = startGame && startGame(error);
        } catch (const std::exception& e) {
            error = e.what();
        }
        if (!started) {
            std::fprintf(stderr, "sirencity play: the game could not start: %s\n", error.c_str());
            return 1;
        }

        // Any interval but 0 counts, including SDL's -1 for adaptive vsync. This is only what was
        // asked for; the loop below clears it if the frames show otherwise.
        bool vsync = SDL_GL_GetSwapInterval() != 0;
        int fastFrames = 0;  // frames far quicker than the display: vsync is asked for but not working
        SDL_DisplayMode mode{};
        int refresh =
            SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window->Handle()), &mode) == 0 && mode.refresh_rate > 0
                ? mode.refresh_rate
                : 60;
        Uint64 freq = SDL_GetPerformanceFrequency(), last = SDL_GetPerformanceCounter();
        // A benchmark steps the game by a fixed length, so every run rides the same path, and
        // measures what each frame costs on the wall clock.
        const bool bench = o.benchSeconds > 0;
        // A fixed --frame-time wins, then the benchmark's 1/60 s. Otherwise this is a guess for
        // the first step only, 1/60 s on a 60 Hz display, and each later step uses the measured
        // length of the frame before.
        float dt = o.frameTime > 0 ? o.frameTime : bench ? 1.0f / 60 : 1.0f / static_cast<float>(refresh);
        std::vector<double> frameMs;
        std::vector<PlaySession::FrameTimes> parts;
        double benchWall = 0;
        std::size_t measured = 0;  // frames after the first second, counted or not
        // Every eighth frame waits for the GPU after each part to time the parts apart; those
        // frames give the breakdown, the others the frame times.
        constexpr int kProfileEvery = 8;
        // The process's CPU time (every thread, the renderer's too): on a busy machine the wall
        // clock also counts the time others had the cores.
        auto cpuNow = [] {
            timespec t{};
            clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
            return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
        };
        double cpuStart = 0;
        long redrawsStart = 0;
        auto stop = [&] { return session.QuitRequested() || StopSignals::Raised(); };
        double played = 0;     // seconds of play stepped so far
        std::size_t shot = 0;  // the next of o.shotsAt
        for (int frame = 0; !stop() && (o.frames == 0 || frame < o.frames); ++frame) {
            session.PollEvents();
            // Asked again because the events just polled may hold the quit, which then costs no
            // further step.
            if (stop()) break;
            const bool profiled = bench && frame % kProfileEvery == 0;
            if (bench) session.SetProfiling(profiled);
            session.Step(dt);
            played += dt;
            const bool lastFrame = o.frames > 0 && frame + 1 == o.frames;
            // A picture that cannot be written does not stop play, but it makes the exit code 1.
            auto save = [&](const std::string& file) {
                if (session.Capture().SavePng(file)) return;
                std::fprintf(stderr, "sirencity play: cannot write %s\n", file.c_str());
                code = 1;
            };
            if (lastFrame && !o.screenshot.empty()) save(o.screenshot);
            bool shotNow = false;
            // One step may pass several times at once: with steps of 0.05 s, pictures asked for at
            // 1.01 and 1.02 are both saved when played reaches 1.05. The small allowance is for
            // played being a sum of rounded steps, which can fall a hair short of the second it
            // stands for.
            for (; shot < o.shotsAt.size() && played + 1e-6 >= o.shotsAt[shot].seconds; ++shot) {
                save(o.shotsAt[shot].file);
                shotNow = true;
            }
            // A run for its pictures ends with the last one.
            if (shotNow && shot == o.shotsAt.size() && o.frames == 0) break;
            session.Present();
            if (bench) {
                // A frame's picture is shown inside the next Step, after that frame's game step:
                // from one Step's end to the next is what a frame costs, once they run one after
                // another. A profiled frame finishes the one before it and waits after each part,
                // so neither it nor the frame after it is counted.
                Uint64 done = SDL_GetPerformanceCounter();
                double ms = static_cast<double>(done - last) * 1000.0 / static_cast<double>(freq);
                last = done;
                // The first second is start-up (shaders, first uploads), not play.
                if (frame == 59) {
                    cpuStart = cpuNow();
                    redrawsStart = session.StaticShadowRedraws();
                }
                if (frame >= 60 && profiled) parts.push_back(session.LastTimes());
                if (frame >= 60) {
                    ++measured;
                    // Frames 64 and 72 are profiled, so 64, 65, 72 and 73 are left out and 66 to
                    // 71 kept: six in eight. measured and benchWall take in all of them, so the
                    // fps printed at the end includes the profiled frames and the median does not.
                    if (!profiled && (frame - 1) % kProfileEvery != 0) frameMs.push_back(ms);
                    benchWall += ms / 1000.0;
                }
                if (benchWall >= o.benchSeconds) break;
                // Skips the pacing below: a benchmark adds no delay of its own, and dt keeps its
                // fixed length.
                continue;
            }

            // Pace: the swap waits for the display when vsync works; otherwise wait out the
            // rest of the frame ourselves. A frame rate the game asks for caps either.
            int target =
                hooks.app && hooks.app->TargetFrameRate() > 0 ? hooks.app->TargetFrameRate() : (vsync ? 0 : refresh);
            // With a fixed --frame-time nothing is waited for here, and game time runs apart from
            // the clock.
            if (target > 0 && o.frameTime == 0) {
                double want = 1.0 / target;
                double spent = static_cast<double>(SDL_GetPerformanceCounter() - last) / static_cast<double>(freq);
                // The cast drops the fraction: with 16.67 ms wanted and 5 ms spent, the delay is
                // 11 ms, not 12, so rounding does not make the frame late.
                if (spent < want) SDL_Delay(static_cast<Uint32>((want - spent) * 1000.0));
            }
            Uint64 now = SDL_GetPerformanceCounter();
            if (vsync && o.frameTime == 0) {
                double took = static_cast<double>(now - last) / static_cast<double>(freq);
                // At 60 Hz a frame under 8.3 ms is too quick for a working vsync. One slower frame
                // resets the count, so it takes 31 quick ones in a row to turn vsync off, and then
                // it stays off for the rest of the run.
                fastFrames = took < 0.5 / refresh ? fastFrames + 1 : 0;
                if (fastFrames > 30) vsync = false;  // e.g. a virtual display: pace ourselves from now on
            }
            // The upper limit keeps a long stall from reaching the game as one huge step: after a
            // pause of 3 s it moves on by 0.25 s.
            if (o.frameTime == 0)
                dt = std::clamp(static_cast<float>(static_cast<double>(now - last) / static_cast<double>(freq)), 0.0f,
                                0.25f);
            last = now;
        }
        if (bench) {
            // The first frame time comes from frame 60, but the first breakdown from frame 64, so
            // a very short benchmark can end with one and not the other. Past this check the
            // medians and the percentiles have at least one value to index.
            if (frameMs.empty() || parts.empty()) {
                std::fprintf(stderr, "sirencity play: the benchmark ended before it measured a frame\n");
                return 1;
            }
            // Where the time goes, the median of each part over the measured frames.
            auto median = [&](double PlaySession::FrameTimes::*part) {
                std::vector<double> v;
                v.reserve(parts.size());
                for (const auto& p : parts) v.push_back(p.*part);
                std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
                return v[v.size() / 2];
            };
            std::printf("parts (median ms): game %.2f, scene walk %.2f, shadow %.2f, 3D view %.2f, interface %.2f, "
                        "swap %.2f\n",
                        median(&PlaySession::FrameTimes::game), median(&PlaySession::FrameTimes::scene),
                        median(&PlaySession::FrameTimes::shadow), median(&PlaySession::FrameTimes::view),
                        median(&PlaySession::FrameTimes::interface), median(&PlaySession::FrameTimes::swap));
            std::printf("3D view (median ms): opaque %.2f, sky, blended and particles %.2f, stretch %.2f\n",
                        median(&PlaySession::FrameTimes::opaque), median(&PlaySession::FrameTimes::afterOpaque),
                        median(&PlaySession::FrameTimes::stretch));
            std::printf("drawn (median): %.0f draws, %.0f triangles, %.0f shadow casters, 3D at %.0f%% of the window\n",
                        median(&PlaySession::FrameTimes::draws), median(&PlaySession::FrameTimes::triangles),
                        median(&PlaySession::FrameTimes::shadowCasters),
                        median(&PlaySession::FrameTimes::resolutionScale) * 100);
            std::printf("interface (median): %.0f draws, %.0f pixels plain and opaque, %.0f plain and blended, "
                        "%.0f textured\n",
                        median(&PlaySession::FrameTimes::uiDraws), median(&PlaySession::FrameTimes::uiPlainOpaquePixels),
                        median(&PlaySession::FrameTimes::uiPlainBlendedPixels),
                        median(&PlaySession::FrameTimes::uiTexturedPixels));
            std::printf("sun shadows of what stands still drawn again %ld times\n",
                        session.StaticShadowRedraws() - redrawsStart);
            std::printf("CPU time per frame, all threads: %.2f ms\n",
                        (cpuNow() - cpuStart) / static_cast<double>(measured));
            std::vector<double> sorted = frameMs;
            std::sort(sorted.begin(), sorted.end());
            // The value a share q of the way through the sorted times: for 200 frames, p99 is
            // index 198, the second slowest. The min keeps the index within the list.
            auto at = [&](double q) { return sorted[std::min(sorted.size() - 1, static_cast<size_t>(q * sorted.size()))]; };
            std::printf("frames %zu, median %.2f ms, p99 %.2f ms, fps %.1f\n", sorted.size(), at(0.5), at(0.99),
                        static_cast<double>(measured) / benchWall);
            // Pushes the figures out before the session and window are torn down, as stdout may
            // hold them back when it goes to a file or pipe.
            std::fflush(stdout);
        }
    }
    return code;
}

}  // namespace sc
