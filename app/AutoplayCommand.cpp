// sirencity autoplay [--level C-N | --all] [--data-dir DIR] [--seed N] [--max-seconds S] [--jobs N] [-v]
//
// Plays levels headless with the autopilot, each in a process of its own (a level's leftovers
// must not decide the next one; several side by side), and prints one line per level, in order:
//   1-5: won in 73.4 s          or          1-6: lost: time ran out
// Status 0 only when every level played was won.
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/Commands.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ProjectSettings.h"
#include "engine/input/Input.h"
#include "engine/platform/ActiveServices.h"
#include "engine/platform/TestServices.h"
#include "game/GameBoot.h"
#include "game/autopilot/Autopilot.h"
#include "game/level/LevelFiles.h"
#include "game/level/LevelManager.h"
#include "game/state/GameManager.h"
#include "kits/shooter/PlayerHealth.h"

namespace sc {
namespace {

namespace fs = std::filesystem;

constexpr const char* kScene = "GamePlay";
constexpr float kFrame = 0.02f;  // one physics step a frame: every run the same

struct AutoplayOptions {
    std::vector<std::pair<int, int>> levels;  // chapter, level
    bool all = false;
    unsigned seed = 12345;
    float maxSeconds = 0;  // 0: the level's own time plus a margin, or 10 minutes untimed
    bool verbose = false;
    int jobs = 0;  // levels played at once; 0: up to 4, as the machine has cores
    std::optional<std::string> dataDir;
};

void AutoplayUsage(std::ostream& o) {
    o << "usage: sirencity autoplay [--level C-N]... [--all] [--data-dir DIR] [--seed N] [--max-seconds S]\n"
         "                          [--jobs N] [-v]\n"
         "  Plays levels headless with the autopilot and prints CHAPTER-LEVEL: won in S s\n"
         "  or CHAPTER-LEVEL: lost: REASON for each; status 0 only when every level was won.\n"
         "  --level C-N      chapter C, level N (repeatable); --all plays every level of both chapters\n"
         "  --data-dir DIR   play with the save in DIR (levels then one at a time); default: a\n"
         "                   fresh temporary folder for each level\n"
         "  --seed N         seed of the random generator (default 12345)\n"
         "  --jobs N         levels played at once, each in a process of its own (default: up to 4)\n"
         "  --max-seconds S  give up on a level after S seconds of play\n"
         "  -v               print the autopilot's decisions and the game's log\n";
}

// The two chapters' level counts, from the chapter index the levels are listed in.
bool CountLevels(int& first, int& second, std::string& why) {
    levelfiles::Index index;
    std::vector<std::string> errors;
    if (!levelfiles::LoadIndex(levelfiles::kIndex, index, errors)) {
        why = errors.empty() ? std::string(levelfiles::kIndex) + ": does not load" : errors.front();
        return false;
    }
    first = static_cast<int>(index.chapters[0].size());
    second = static_cast<int>(index.chapters[1].size());
    return true;
}

std::string Seconds(float s) {
    std::ostringstream o;
    o << std::fixed << std::setprecision(1) << s;
    return o.str();
}

// Plays one level in this process; returns 0 when won.
int PlayLevel(int chapter, int level, const AutoplayOptions& o) {
    const std::string tag = std::to_string(chapter) + "-" + std::to_string(level);
    fs::path folder;
    bool temporary = false;
    if (o.dataDir) {
        folder = *o.dataDir;
    } else {
        std::string pattern = (fs::temp_directory_path() / "sirencity-autoplay-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            std::cout << tag << ": lost: cannot make a temporary data folder\n";
            return 1;
        }
        folder = pattern;
        temporary = true;
    }
    struct Cleanup {
        fs::path p;
        bool on;
        ~Cleanup() {
            std::error_code ec;
            if (on) fs::remove_all(p, ec);
        }
    } cleanup{folder, temporary};

    Log::SetConsole(false);  // the level's lines below say what matters; -v shows the rest
    LogCapture capture;
    auto services = TestServices::Create(folder);
    ActiveServices::Install(services.AsServices());
    int result = 1;
    {
        Engine engine;
        std::vector<std::string> errors;
        if (!GameBoot::PrepareEngine(engine, errors)) {
            for (auto& e : errors) std::cout << tag << ": " << e << "\n";
            std::cout << tag << ": lost: the game could not start\n";
            ActiveServices::Clear();
            return 1;
        }
        GameBoot::AttachSubsystems(engine);
        engine.Seed(o.seed);
        GameManager* gm = GameManager::Instance();
        gm->isSimpleMode = chapter == 1;
        gm->CurrentLevel = level;
        gm->CurrentBike = 1;
        gm->CurrentChracter = 1;
        gm->SessionStatus = 1;
        if (!engine.LoadSceneNow(kScene)) {
            std::cout << tag << ": lost: the scene " << kScene << " did not load\n";
            ActiveServices::Clear();
            return 1;
        }
        GameObject* pilotObject = GameObject::Create("Autopilot");
        // Held by handle: a scene loaded under it (the menu, a restart) takes the autopilot with it.
        Ref<Autopilot> pilot = pilotObject->AddComponent<Autopilot>();

        LevelManager* lm = LevelManager::Instance();
        const auto* levelData = lm && level <= lm->LevelCount() ? &lm->ActiveLevels()[static_cast<size_t>(level - 1)]
                                                                : nullptr;
        if (!levelData) {
            std::cout << tag << ": lost: the chapter has no level " << level << "\n";
            ActiveServices::Clear();
            return 1;
        }
        const float budget = o.maxSeconds > 0 ? o.maxSeconds
                             : levelData->isTimeBased ? levelData->LevelTime + levelData->CutSceneTime + 30
                                                      : 600;
        const bool timeBased = levelData->isTimeBased;  // the record goes if the scene does
        float played = 0, wonAt = -1;
        std::string lastStatus;
        size_t shownLog = 0;
        while (played < budget) {
            engine.Frame(kFrame);
            played += kFrame;
            if (o.verbose) {
                const auto& lines = capture.Lines();
                for (; shownLog < lines.size(); ++shownLog) std::cout << "  [" << tag << "] " << lines[shownLog].text << "\n";
            }
            // Where the officer is, now and then: a run that goes wrong shows where.
            if (!pilot) break;
            if (o.verbose && std::fmod(played + kFrame * 0.5f, 2.0f) < kFrame) {
                const Vector3 at = pilot->OfficerPosition();
                std::cout << "  [" << tag << "] " << Seconds(played) << " s: at (" << Seconds(at.x) << ", "
                          << Seconds(at.y) << ", " << Seconds(at.z) << "), " << pilot->status << "; target at ("
                          << Seconds(pilot->goal.x) << ", " << Seconds(pilot->goal.y) << ", " << Seconds(pilot->goal.z)
                          << ") moving " << Seconds(pilot->goalVelocity.magnitude()) << " m/s\n";
            }
            lm = LevelManager::Instance();
            if (lm && lm->OutcomeStarted()) {
                wonAt = played;
                break;
            }
        }
        lm = LevelManager::Instance();
        const bool lost = gm->GameStatus == GameManager::kLoose;
        const std::string doing = pilot ? pilot->status : "gone with the scene it played in";
        if (wonAt >= 0 && !lost) {
            std::cout << tag << ": won in " << Seconds(wonAt) << " s\n";
            result = 0;
        } else {
            std::string why;
            auto* health = FindObjectOfType<PlayerHealth>(true);
            if (wonAt < 0)
                why = "no outcome after " + Seconds(played) + " s (the autopilot was " + doing + ")";
            else if (health && health->dead)
                why = "the officer was killed";
            else if (timeBased && lm && lm->LevelTime <= 0)
                why = "time ran out";
            else
                why = "the level was lost (the autopilot was " + doing + ")";
            std::cout << tag << ": lost: " << why << "\n";
        }
        Input::ReleaseAll();
    }
    ActiveServices::Clear();
    return result;
}

// A level played in a child process whose output goes to `out` (a file the parent copies to its
// own output in level order). Returns the child's id, or -1 when it could not be started.
pid_t StartChild(int chapter, int level, const AutoplayOptions& o, std::FILE* out) {
    std::cout.flush();
    std::fflush(nullptr);
    pid_t pid = ::fork();
    if (pid < 0) {
        std::perror("fork");
        return -1;
    }
    if (pid == 0) {
        ::dup2(::fileno(out), STDOUT_FILENO);
        int code = PlayLevel(chapter, level, o);
        std::cout.flush();
        std::fflush(nullptr);
        ::_exit(code);
    }
    return pid;
}

// Waits for the child; its result, with a line of its own when it did not end normally.
int FinishChild(pid_t pid, int chapter, int level, std::FILE* out) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return 1;
    std::rewind(out);
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, out)) > 0;) std::cout.write(buf, static_cast<std::streamsize>(n));
    if (!WIFEXITED(status)) {
        std::cout << chapter << "-" << level << ": lost: the run ended abnormally (signal " << WTERMSIG(status) << ")\n";
        return 1;
    }
    return WEXITSTATUS(status);
}

// Plays the levels, up to `jobs` at once, and prints their lines in the order asked; the number lost.
int PlayAll(const AutoplayOptions& o) {
    struct Run {
        int chapter, level;
        pid_t pid = -1;
        std::FILE* out = nullptr;
    };
    std::vector<Run> runs;
    for (auto [c, n] : o.levels) runs.push_back({c, n});
    int lost = 0;
    size_t next = 0, done = 0;
    while (done < runs.size()) {
        while (next < runs.size() && next - done < static_cast<size_t>(o.jobs)) {
            Run& r = runs[next++];
            r.out = std::tmpfile();
            if (r.out) r.pid = StartChild(r.chapter, r.level, o, r.out);
        }
        Run& r = runs[done++];
        if (r.pid < 0) {
            std::cout << r.chapter << "-" << r.level << ": lost: could not be started\n";
            ++lost;
        } else {
            lost += FinishChild(r.pid, r.chapter, r.level, r.out) == 0 ? 0 : 1;
        }
        if (r.out) std::fclose(r.out);
        std::cout.flush();
    }
    return lost;
}

bool ParseLevel(const std::string& s, int& c, int& n) {
    auto dash = s.find('-');
    if (dash == std::string::npos) return false;
    auto a = std::from_chars(s.data(), s.data() + dash, c);
    auto b = std::from_chars(s.data() + dash + 1, s.data() + s.size(), n);
    return a.ec == std::errc() && a.ptr == s.data() + dash && b.ec == std::errc() && b.ptr == s.data() + s.size() &&
           (c == 1 || c == 2) && n >= 1;
}

}  // namespace

int RunAutoplay(const std::vector<std::string>& args, const std::optional<std::string>& dataDir) {
    AutoplayOptions o;
    o.dataDir = dataDir;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](const char* what) -> const std::string* {
            if (i + 1 >= args.size()) {
                std::cerr << "sirencity autoplay: " << a << " needs " << what << "\n";
                return nullptr;
            }
            return &args[++i];
        };
        if (a == "--all") {
            o.all = true;
        } else if (a == "-v" || a == "--verbose") {
            o.verbose = true;
        } else if (a == "--level") {
            const std::string* v = value("CHAPTER-LEVEL, e.g. 1-5");
            int c = 0, n = 0;
            if (!v) return 2;
            if (!ParseLevel(*v, c, n)) {
                std::cerr << "sirencity autoplay: --level wants CHAPTER-LEVEL with chapter 1 or 2, e.g. 1-5, not \"" << *v
                          << "\"\n";
                return 2;
            }
            o.levels.emplace_back(c, n);
        } else if (a == "--seed") {
            const std::string* v = value("a number");
            if (!v) return 2;
            auto r = std::from_chars(v->data(), v->data() + v->size(), o.seed);
            if (r.ec != std::errc() || r.ptr != v->data() + v->size()) {
                std::cerr << "sirencity autoplay: --seed wants a whole number, not \"" << *v << "\"\n";
                return 2;
            }
        } else if (a == "--jobs" || a == "-j") {
            const std::string* v = value("a number");
            if (!v) return 2;
            auto r = std::from_chars(v->data(), v->data() + v->size(), o.jobs);
            if (r.ec != std::errc() || r.ptr != v->data() + v->size() || o.jobs < 1 || o.jobs > 64) {
                std::cerr << "sirencity autoplay: --jobs wants a number from 1 to 64, not \"" << *v << "\"\n";
                return 2;
            }
        } else if (a == "--max-seconds") {
            const std::string* v = value("seconds");
            if (!v) return 2;
            char* end = nullptr;
            o.maxSeconds = std::strtof(v->c_str(), &end);
            if (end != v->c_str() + v->size() || !(o.maxSeconds > 0) || o.maxSeconds > 36000) {
                std::cerr << "sirencity autoplay: --max-seconds wants seconds above 0, not \"" << *v << "\"\n";
                return 2;
            }
        } else {
            std::cerr << "sirencity autoplay: unknown option \"" << a << "\"\n";
            AutoplayUsage(std::cerr);
            return 2;
        }
    }
    if (o.all) {
        int first = 0, second = 0;
        std::string why;
        if (!CountLevels(first, second, why)) {
            std::cerr << "sirencity autoplay: " << why << "\n";
            return 1;
        }
        for (int n = 1; n <= first; ++n) o.levels.emplace_back(1, n);
        for (int n = 1; n <= second; ++n) o.levels.emplace_back(2, n);
    }
    if (o.levels.empty()) {
        AutoplayUsage(std::cerr);
        return 2;
    }
    if (o.jobs == 0) o.jobs = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
    // Levels share a data folder one at a time; each in a temporary folder of its own, side by side.
    if (o.dataDir) o.jobs = 1;
    const int lost = PlayAll(o);
    std::cout << o.levels.size() << " levels, " << o.levels.size() - lost << " won, " << lost << " lost\n";
    return lost ? 1 : 0;
}

void PrintAutoplayUsage(std::ostream& o) { AutoplayUsage(o); }

}  // namespace sc
