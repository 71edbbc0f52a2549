/*
 * Plays a parsed scenario script against an Engine running on test services, and counts the
 * expectations that passed and the commands that failed. ScenarioRunner::Run turns away a script
 * with parse errors; otherwise it builds one Execution, whose Run sets up log tap, data folder,
 * services and engine in that order and takes them down in reverse. Each command goes through
 * Execute, which acts on the engine, the input or the services and leaves the remaining kinds to
 * Expect. The outcome gathers in result_, while engine_, log_, frameRate_ and stop_ carry state
 * from one command to the next.
 */
#include "app/ScenarioRunner.h"

#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <stdexcept>

#include "app/ScenarioValues.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/platform/ActiveServices.h"
#include "engine/platform/TestServices.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "game/GameBoot.h"
#include "game/level/LevelFiles.h"

namespace sc {
namespace {

namespace fs = std::filesystem;
using Kind = ScenarioCommand::Kind;

// A data folder for one run: the one asked for, or a fresh temporary one removed afterwards.
class DataFolder {
public:
    DataFolder(const ScenarioOptions& o) {
        if (o.dataDir) {
            path_ = *o.dataDir;
            return;
        }
        // mkdtemp creates the directory and overwrites the six X's in place, so the pattern has to
        // be a mutable string and names the real folder only after the call.
        std::string pattern = (fs::temp_directory_path() / "sirencity-sim-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary data folder");
        path_ = pattern;
        // A folder given in dataDir returned earlier with temporary_ still false, so the
        // destructor cannot delete a folder the caller chose. With keepData a freshly made folder
        // stays behind in the same way.
        temporary_ = !o.keepData;
    }
    ~DataFolder() {
        if (!temporary_) return;
        // The error_code form reports file system errors instead of throwing them. An exception
        // leaving a destructor would end the program, so a folder that cannot be removed is simply
        // left.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    // Two copies would both try to remove the same folder, the first of them while the other still
    // uses it.
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
    bool temporary_ = false;
};

// Every log line of the run, kept for expectations and echoed as it comes.
class LogTap {
public:
    LogTap(std::ostream& out, bool verbose) : out_(out), verbose_(verbose) {
        // The tap prints what matters; the stderr sink would only repeat it.
        Log::SetConsole(false);
        // The line is stored before the verbosity test, so expectations can also match Info lines
        // that were not printed. The lambda keeps this object's address, which ties the sink's
        // life to the tap's.
        id_ = Log::AddSink([this](const LogLine& l) {
            lines_.push_back(l);
            if (verbose_ || l.level != LogLevel::Info)
                out_ << "  [" << Log::LevelName(l.level) << "] " << l.text << "\n";
        });
    }
    ~LogTap() {
        // The sink must be gone before the members are: a line logged later would be written into
        // a destroyed vector.
        Log::RemoveSink(id_);
        Log::SetConsole(true);
    }
    // The sink points at this very object, and a copy would remove the same sink id a second time.
    LogTap(const LogTap&) = delete;
    LogTap& operator=(const LogTap&) = delete;

    const std::vector<LogLine>& Lines() const { return lines_; }
    // Index of the first line that log expectations look at. Earlier lines stay stored: with 10
    // lines kept, clearing sets this to 10, and the next line logged is the first that counts.
    size_t from = 0;  // "log clear" moves this

private:
    std::ostream& out_;
    bool verbose_;
    int id_ = 0;
    std::vector<LogLine> lines_;
};

// Shows text as a JSON string, so quotes and line breaks in it come out escaped and a message
// stays on one line.
std::string Quote(const std::string& s) { return Json(s).dump(); }

// One playing of one script. Run does not reset result_, frameRate_ or stop_, so each script needs
// a new Execution.
class Execution {
public:
    // Script, options and stream are held by reference and must outlive this object.
    Execution(const ScenarioScript& script, const ScenarioOptions& options, std::ostream& out)
        : script_(script), options_(options), out_(out) {}

    ScenarioResult Run() {
        LogTap log(out_, options_.verbose);
        log_ = &log;
        // Declared after the log tap, so it is destroyed before it, and lines logged during the
        // clean-up are still caught. The engine's block below has ended by then, so the folder is
        // not removed under a running engine.
        DataFolder folder(options_);
        if (options_.keepData) out_ << script_.file << ": data folder " << folder.Path().string() << "\n";
        services_ = TestServices::Create(folder.Path());
        // The engine's whole life lies between this call and Clear, so its construction, its boot
        // and its destructor all run with the test services installed.
        ActiveServices::Install(services_.AsServices());
        {
            Engine engine;  // owns everything the run shares: a new one starts clean
            engine_ = &engine;
            std::vector<std::string> errors;
            GameBoot::PrepareEngine(engine, errors);
            for (auto& e : errors) {
                // Without a project file scenes still load by name; anything else is a broken project.
                if (e.ends_with("project.json: cannot open"))
                    out_ << "  [note] " << e << ": scenes load by name only\n";
                else
                    SetupError(e);
            }
            GameBoot::AttachSubsystems(engine);
            GameBoot::RoutePlatformLog();
            // Seeding before the first command gives the same seed to each run with the same
            // options; a seed command in the script replaces it from that point on.
            engine.Seed(options_.seed);
            for (const ScenarioCommand& c : script_.commands) {
                // The try stands inside the loop, so a command that throws costs one failure and
                // the next command still runs. Only stop_ ends the script early.
                try {
                    Execute(c);
                } catch (const std::exception& e) {
                    Error(c, std::string("exception: ") + e.what());
                } catch (...) {
                    Error(c, "unknown exception");
                }
                if (stop_) {
                    // Everything after a scene that did not load would only fail for that reason.
                    out_ << Where(c) << "the scene did not load: the rest of the script is skipped\n";
                    break;
                }
            }
            // The engine dies at the closing brace; clearing the pointer first keeps it from
            // dangling.
            engine_ = nullptr;
        }
        ActiveServices::Clear();
        log_ = nullptr;
        return result_;
    }

private:
    // ---- reporting
    std::string Where(const ScenarioCommand& c) const { return script_.file + ":" + std::to_string(c.line) + ": "; }
    void Pass() { ++result_.passed; }
    // Failure of an expectation that could be checked: it reports the wanted and the actual state.
    void Expected(const ScenarioCommand& c, const std::string& what, const std::string& got) {
        ++result_.failed;
        out_ << Where(c) << "expected " << what << ", got " << got << "\n";
    }
    // Failure of a command that could not be carried out or compared, so there is no actual value
    // to show. It counts in the same total as Expected.
    void Error(const ScenarioCommand& c, const std::string& why) {
        ++result_.failed;
        out_ << Where(c) << "error: " << why << "\n";
    }
    void SetupError(const std::string& why) {
        ++result_.failed;
        out_ << script_.file << ": error: " << why << "\n";
    }
    // Changes neither count: a note explains a likely surprise without failing the run.
    void Note(const ScenarioCommand& c, const std::string& what) { out_ << Where(c) << "note: " << what << "\n"; }
    // Callers build both texts before the call, even when ok is true. A text that reads through a
    // pointer therefore needs its own null test, as in the ExpectMissing and ExpectNoLog cases.
    void Check(const ScenarioCommand& c, bool ok, const std::string& what, const std::string& got) {
        if (ok)
            Pass();
        else
            Expected(c, what, got);
    }

    // Input and the audio switches live outside the engine; a run starts and ends them clean.
    // ---- look-ups
    GameObject* Find(const std::string& path) const {
        // An object already marked for destruction counts as absent, although the scene may still
        // hold it. ExpectMissing can thus pass before the object is really gone, and commands
        // cannot act on it.
        GameObject* g = SceneLoader::FindLive(path);
        return g && !g->IsDestroying() ? g : nullptr;
    }
    // Names the object, or says what the deepest existing part of the path holds.
    GameObject* Need(const ScenarioCommand& c) {
        // Returns the object, or null after reporting the failure, so callers just return on null.
        // For /A/B/C where only /A exists, the loop tries /A/B, then /A, and adds the names of the
        // children of /A to the message.
        if (GameObject* g = Find(c.path)) return g;
        std::string why = "no object " + c.path;
        std::string prefix = c.path;
        while (true) {
            auto slash = prefix.find_last_of('/');
            if (slash == 0 || slash == std::string::npos) break;
            prefix = prefix.substr(0, slash);
            if (GameObject* p = Find(prefix)) {
                std::string kids;
                for (Transform* t : p->transform()->children())
                    kids += (kids.empty() ? "" : ", ") + t->gameObject()->name;
                why += " (" + prefix + (kids.empty() ? " has no children)" : " has " + kids + ")");
                break;
            }
        }
        // Reached with a single-segment prefix that does not exist, meaning that no part of the
        // path was found. The scene's root names are then the useful hint, for instance when the
        // wrong scene is loaded.
        if (prefix.find('/', 1) == std::string::npos && !Find(prefix)) {
            std::string roots;
            for (GameObject* r : engine_->ActiveScene().RootObjects()) roots += (roots.empty() ? "" : ", ") + r->name;
            why +=
                " (scene \"" + engine_->ActiveScene().name() + "\" has " + (roots.empty() ? "no objects" : roots) + ")";
        }
        Error(c, why);
        return nullptr;
    }
    template <class T>
    T* NeedComponent(const ScenarioCommand& c, GameObject* go, const char* type) {
        // Looks up the first component (index 0) with the given type name and casts it to T, so
        // the name and T must stand for the same class.
        std::string err;
        Component* comp = FieldAccess::FindComponent(go, type, 0, err);
        if (!comp) {
            Error(c, err);
            return nullptr;
        }
        return dynamic_cast<T*>(comp);
    }
    // The value a command names: an object's member, or a program-wide record's ("@").
    bool GetMember(const ScenarioCommand& c, Json& out) {
        // False means the failure is already reported and counted, so callers return without
        // adding another.
        std::string err;
        if (c.path == "@") {
            if (FieldAccess::GetGlobal(c.member, out, err)) return true;
            Error(c, err);
            return false;
        }
        GameObject* go = Need(c);
        if (!go) return false;
        if (FieldAccess::Get(go, c.member, out, err)) return true;
        Error(c, err);
        return false;
    }
    std::string Subject(const ScenarioCommand& c) const { return c.path + " " + c.member.ToString(); }

    // Seconds per frame, computed from frameRate_ on each call, so a frame rate command affects
    // the following runs and waits. At 60 it is about 0.0167.
    float FrameLength() const { return 1.0f / static_cast<float>(frameRate_); }

    // ---- commands
    void Execute(const ScenarioCommand& c) {
        // Kinds that do something have their own case; the rest fall to Expect, whose default
        // reports an unknown command. A new kind without a case in either switch therefore fails
        // visibly instead of being skipped.
        switch (c.kind) {
            case Kind::Load:
                return Load(c);
            case Kind::Set: {
                std::string err;
                if (c.path == "@") {
                    if (!FieldAccess::SetGlobal(c.member, c.value, err)) Error(c, err);
                    return;
                }
                GameObject* go = Need(c);
                if (!go) return;
                if (!FieldAccess::Set(go, c.member, c.value, err)) Error(c, err);
                return;
            }
            case Kind::Get: {
                Json v;
                if (!GetMember(c, v)) return;
                out_ << Where(c) << Subject(c) << " = " << ScenarioValues::Format(v) << "\n";
                return;
            }
            case Kind::Call:
                return Call(c);
            case Kind::Send:
                return Send(c);
            case Kind::Click: {
                GameObject* go = Need(c);
                if (!go) return;
                auto* b = NeedComponent<Button>(c, go, "Button");
                if (!b) return;
                // A button that cannot be used gets a note, not a failure, and still receives the
                // three calls below. A script can thus test that tapping it has no effect.
                if (!b->IsUsable()) Note(c, c.path + " cannot be clicked now (not interactable, hidden or locked)");
                // A tap: press, release, click, as a finger on the screen gives them.
                b->PointerDown();
                b->PointerUp();
                b->Click();
                return;
            }
            case Kind::Pointer: {
                GameObject* go = Need(c);
                if (!go) return;
                auto* b = NeedComponent<Button>(c, go, "Button");
                if (!b) return;
                if (c.flag)
                    b->PointerDown();
                else
                    b->PointerUp();
                return;
            }
            case Kind::Type: {
                GameObject* go = Need(c);
                if (!go) return;
                auto* f = NeedComponent<InputField>(c, go, "InputField");
                if (!f) return;
                // As with buttons, the field's state leads to a note only; the text is set and the
                // edit ended all the same.
                if (!f->interactable || !f->isActiveAndEnabled())
                    Note(c, c.path + " cannot take typing now (not interactable or hidden)");
                f->SetText(c.text);
                f->EndEdit();
                return;
            }
            case Kind::Active: {
                if (GameObject* go = Need(c)) go->SetActive(c.flag);
                return;
            }
            case Kind::Dump: {
                GameObject* go = Need(c);
                if (!go) return;
                Json j;
                // With text, only the component named by c.member is dumped, through its reflected
                // save function. Without it the whole object is saved by the scene loader.
                if (c.hasText) {
                    std::string err;
                    Component* comp = FieldAccess::FindComponent(go, c.member.component, c.member.componentIndex, err);
                    if (!comp) return Error(c, err);
                    const TypeInfo* info = TypeRegistry::Instance().InfoOf(*comp);
                    if (!info) return Error(c, c.member.component + " has no reflected fields");
                    j = info->save(*comp);
                } else {
                    j = SceneLoader::SaveObject(go);
                }
                out_ << Where(c) << "dump " << c.path << (c.hasText ? " " + c.member.component : "") << "\n"
                     << ScenarioValues::Format(j, 2) << "\n";
                return;
            }
            case Kind::Press:
                return Input::PressKey(c.name);
            case Kind::Release:
                return Input::ReleaseKey(c.name);
            case Kind::Button:
                return c.flag ? Input::PressButton(c.name) : Input::ReleaseButton(c.name);
            case Kind::Axis:
                return Input::SetAxis(c.name, static_cast<float>(c.number));
            case Kind::HostAnswer:
                // at() throws when the command carries no name in the list; Run catches that and
                // counts it as a failure of this command.
                return services_.host->QueueAnswer(c.name, c.names.at(0), c.text);
            case Kind::HostSend:
                // Handed over at once, between frames, where the host's own answers arrive too.
                services_.host->PostCallback(c.name, c.text);
                services_.host->DeliverCallbacks();
                return;
            case Kind::HostFail:
                return services_.host->FailOn(c.name, c.text);
            case Kind::HostClear:
                return services_.host->ClearNotices();
            case Kind::Language:
                return services_.language->Set(c.language);
            case Kind::Platform:
                return services_.app->SetPlatform(c.platform);
            case Kind::Clock:
                return services_.clock->Set(c.when);
            case Kind::ClockAdvance:
                // The clock moves in whole seconds, rounded to the nearest: 1.5 advances it by 2
                // and 90.4 by 90.
                return services_.clock->AdvanceSeconds(static_cast<std::int64_t>(std::llround(c.number)));
            case Kind::Prefs:
                return services_.prefs->SetInt(c.name, static_cast<int>(c.integer));
            case Kind::PrefsDelete:
                return services_.prefs->DeleteKey(c.name);
            case Kind::PrefsDeleteAll:
                return services_.prefs->DeleteAll();
            case Kind::TimeScale:
                return Time::SetTimeScale(static_cast<float>(c.number));
            case Kind::Frames:
                // Frames and seconds both step the engine by the current FrameLength, so a
                // simulated second at 60 takes about 60 frames, however long that takes in real
                // time.
                return engine_->RunFrames(static_cast<int>(c.integer), FrameLength());
            case Kind::Seconds:
                return engine_->RunSeconds(static_cast<float>(c.number), FrameLength());
            case Kind::FrameRate:
                frameRate_ = c.number;
                return;
            case Kind::Seed:
                engine_->Seed(static_cast<uint32_t>(c.integer));
                return;
            case Kind::LogClear:
                // Moves the start mark to the end of the stored lines rather than erasing them, so
                // verbose output and later indices are unaffected.
                log_->from = log_->Lines().size();
                return;
            default:
                return Expect(c);
        }
    }

    void Load(const ScenarioCommand& c) {
        // The loader's own lines (file, JSON path, reason) are already printed from the log.
        auto failed = [&](const std::string& why) {
            Error(c, why + " (the reasons are above)");
            stop_ = true;
        };
        if (c.hasIndex) {
            const auto& list = engine_->BuildList();
            // Positions count from zero, so a position equal to the list's size is already
            // outside: with three scenes, 2 is the last that loads.
            if (c.integer >= static_cast<long long>(list.size())) {
                stop_ = true;
                return Error(c, "no scene at build position " + std::to_string(c.integer) + " (the build list has " +
                                    std::to_string(list.size()) + ")");
            }
            const std::string& name = list[static_cast<size_t>(c.integer)];
            if (!engine_->LoadSceneNow(name))
                failed("cannot load scene \"" + name + "\" (build position " + c.name + ")");
            return;
        }
        if (c.name.ends_with(".json")) {
            // A scene file of its own, next to the script or under content/.
            fs::path p = c.name;
            // Looked up relative to the script's own folder first, so a script finds its scene
            // whatever the working directory is. An absolute path is taken as it is, and a file
            // not found beside the script goes to the loader under the name given.
            fs::path beside = fs::path(script_.file).parent_path() / p;
            std::string file = p.is_absolute()      ? p.string()
                               : fs::exists(beside) ? fs::absolute(beside).string()
                                                    : c.name;
            std::vector<std::string> errors;
            std::string name = p.filename().string();
            // Cuts at the first dot, not the last, so shop.test.json becomes a scene called shop.
            name = name.substr(0, name.find('.'));
            auto scene = levelfiles::LoadFile(file, name, -1, errors);
            // Any reported error rejects the scene, even if the loader returned one. The active
            // scene is replaced only after a load without errors.
            if (!scene || !errors.empty()) {
                std::string why = "cannot load " + c.name;
                for (auto& e : errors) why += "\n    " + e;
                stop_ = true;
                return Error(c, why);
            }
            engine_->ReplaceActiveScene(std::move(scene));
            return;
        }
        if (!engine_->LoadSceneNow(c.name)) failed("cannot load scene \"" + c.name + "\"");
    }

    // The argument as the operation wants it.
    bool MakeArg(const ScenarioCommand& c, ArgKind kind, Arg& arg, std::string& why) {
        // Fills arg and returns true, or returns false with why set, worded to follow the
        // operation's name in the caller's message. An operation that takes nothing also rejects a
        // surplus argument.
        if (kind == ArgKind::None) {
            if (c.hasText) why = "takes no argument";
            return !c.hasText;
        }
        if (!c.hasText) {
            why = std::string("needs an argument (") + ArgKindName(kind) + ")";
            return false;
        }
        const Json& v = c.value;
        switch (kind) {
            case ArgKind::Int:
                if (c.hasValue && v.is_number_integer()) {
                    arg = Arg::Int(v.get<int>());
                    return true;
                }
                break;
            case ArgKind::Float:
                // Whole numbers are accepted here too, so 2 becomes 2.0. The Int case is stricter
                // and turns away 2.0.
                if (c.hasValue && v.is_number()) {
                    arg = Arg::Float(v.get<float>());
                    return true;
                }
                break;
            case ArgKind::Bool:
                if (c.hasValue && v.is_boolean()) {
                    arg = Arg::Bool(v.get<bool>());
                    return true;
                }
                break;
            case ArgKind::String:
                // A JSON string is passed without its quotes. Anything else goes as the text in
                // c.text, so this kind accepts whatever was written, numbers included.
                arg = Arg::String(c.hasValue && v.is_string() ? v.get<std::string>() : c.text);
                return true;
            case ArgKind::Object: {
                // The argument is the path of a live object; one being destroyed is refused like a
                // missing one.
                GameObject* g = Find(c.text);
                if (g) {
                    arg = Arg::ObjectArg(g);
                    return true;
                }
                why = "no object " + c.text + " to pass";
                return false;
            }
            default:
                break;
        }
        why = std::string("takes ") + ArgKindName(kind) + ", got " + c.text;
        return false;
    }

    void Call(const ScenarioCommand& c) {
        GameObject* go = Need(c);
        if (!go) return;
        std::string err;
        Component* comp = FieldAccess::FindComponent(go, c.member.component, c.member.componentIndex, err);
        if (!comp) return Error(c, err);
        const TypeInfo* info = TypeRegistry::Instance().InfoOf(*comp);
        // A component without type info and one without the operation end in the same error, which
        // lists the operations that do exist.
        const OperationInfo* op = info ? info->FindOperation(c.member.field) : nullptr;
        if (!op) {
            std::string ops;
            if (info)
                for (auto& o : info->operations) ops += (ops.empty() ? "" : ", ") + o.name;
            return Error(c, c.member.component + " has no operation \"" + c.member.field +
                                "\" (operations: " + (ops.empty() ? "none" : ops) + ")");
        }
        Arg arg;
        std::string why;
        // The operation declares which argument it takes, so the text is converted to that kind
        // before the call. On a mismatch nothing is called.
        if (!MakeArg(c, op->arg, arg, why)) return Error(c, c.member.component + "." + op->name + " " + why);
        op->call(*comp, arg);
    }

    void Send(const ScenarioCommand& c) {
        GameObject* go = Need(c);
        if (!go) return;
        bool any = false;
        if (!c.hasText) {
            any = go->SendMessage(c.name);
        } else {
            const Json& v = c.value;
            // No operation is looked up here, so the value itself decides the kind: true goes as
            // Bool, 7 as Int, 1.5 as Float, the rest as String. Integers must be tested before
            // numbers in general, because an integer is also a number and would go as Float.
            Arg a = !c.hasValue || v.is_string() ? Arg::String(c.hasValue ? v.get<std::string>() : c.text)
                    : v.is_boolean()             ? Arg::Bool(v.get<bool>())
                    : v.is_number_integer()      ? Arg::Int(v.get<int>())
                    : v.is_number()              ? Arg::Float(v.get<float>())
                                                 : Arg::String(c.text);
            any = go->SendMessage(c.name, a);
        }
        // SendMessage tells whether any component responded. A name that nothing answers is a
        // failure, which catches misspelt operations.
        if (!any) Error(c, "no component of " + c.path + " has an operation \"" + c.name + "\"");
    }

    // ---- expectations
    void Expect(const ScenarioCommand& c) {
        switch (c.kind) {
            case Kind::ExpectField: {
                Json actual;
                if (!GetMember(c, actual)) return;
                std::string why;
                // The result has three outcomes: empty when the two values cannot be compared,
                // which is an error with its reason in why, or else true or false for the check
                // itself.
                auto r = ScenarioValues::Compare(actual, c.op, c.value, c.tolerance, why);
                if (!r) return Error(c, Subject(c) + ": " + why);
                std::string what = Subject(c) + " " + CompareOpText(c.op) + " " + ScenarioValues::Format(c.value);
                if (c.tolerance) what += " (within " + ScenarioValues::Format(Json(*c.tolerance)) + ")";
                return Check(c, *r, what, ScenarioValues::Format(actual));
            }
            case Kind::Until:
                return Until(c);
            case Kind::ExpectApp: {
                Json actual;
                const std::string& f = c.name;
                // The names are tested in turn and whatever is left reads the clock, so a new app
                // field needs its branch before the last else.
                if (f == "quitRequested")
                    actual = services_.app->QuitRequested();
                else if (f == "targetFrameRate")
                    actual = services_.app->TargetFrameRate();
                else if (f == "platform")
                    actual = std::string(services_.app->PlatformName());
                else if (f == "productName")
                    actual = services_.app->ProductName();
                else if (f == "identifier")
                    actual = services_.app->Identifier();
                else if (f == "language")
                    actual = services_.language->LocaleName();
                else
                    actual = services_.clock->Now().ToString();
                std::string why;
                auto r = ScenarioValues::Compare(actual, c.op, c.value, std::nullopt, why);
                if (!r) return Error(c, "app " + f + ": " + why);
                return Check(c, *r, "app " + f + " " + CompareOpText(c.op) + " " + ScenarioValues::Format(c.value),
                             ScenarioValues::Format(actual));
            }
            case Kind::ExpectCount: {
                const TypeInfo* info = TypeRegistry::Instance().Find(c.name);
                if (!info) return Error(c, "unknown component type \"" + c.name + "\"");
                long long n = 0;
                // Counts across all loaded scenes, not just the active one, and includes inactive
                // objects. Objects and components being destroyed are left out, in keeping with
                // Find.
                for (Scene* scene : engine_->LoadedScenes())
                    for (auto& go : scene->Objects()) {
                        if (go->IsDestroying()) continue;
                        for (auto& comp : go->components())
                            if (!comp->IsDestroying() && info->isInstance(*comp)) ++n;
                    }
                std::string why;
                auto r = ScenarioValues::Compare(Json(n), c.op, Json(c.integer), std::nullopt, why);
                return Check(
                    c, r && *r,
                    std::string("a count of ") + c.name + " " + CompareOpText(c.op) + " " + std::to_string(c.integer),
                    std::to_string(n));
            }
            case Kind::ExpectExists: {
                GameObject* g = Find(c.path);
                return Check(c, g, c.path + " to exist", "no such object");
            }
            case Kind::ExpectMissing: {
                GameObject* g = Find(c.path);
                // The text is built even when g is null, hence the null test before asking whether
                // it is active.
                return Check(c, !g, "no object " + c.path,
                             std::string("it exists") + (g && !g->activeInHierarchy() ? " (inactive)" : ""));
            }
            case Kind::ExpectActive:
            case Kind::ExpectInactive: {
                GameObject* g = Find(c.path);
                // A missing object fails both expectations: being absent does not count as
                // inactive.
                if (!g)
                    return Expected(c, c.path + (c.kind == Kind::ExpectActive ? " active" : " inactive"),
                                    "no such object");
                bool want = c.kind == Kind::ExpectActive;
                // The check is on the state in the hierarchy, so an object switched on under an
                // inactive parent counts as inactive. The text names that case, since the object's
                // own switch would mislead.
                std::string state = g->activeInHierarchy() ? "active"
                                    : g->activeSelf()      ? "inactive (a parent is inactive)"
                                                           : "inactive";
                return Check(c, g->activeInHierarchy() == want, c.path + (want ? " active" : " inactive"), state);
            }
            case Kind::ExpectLog:
            case Kind::ExpectNoLog: {
                const LogLine* hit = nullptr;
                // Searches from the clear mark for a line containing the text and stops at the
                // first. The pointer leads into the tap's vector, which may move when another line
                // is logged, so it is used up within this case.
                for (size_t i = log_->from; i < log_->Lines().size() && !hit; ++i)
                    if (log_->Lines()[i].text.find(c.text) != std::string::npos) hit = &log_->Lines()[i];
                if (c.kind == Kind::ExpectLog)
                    return Check(
                        c, hit, "a log line with " + Quote(c.text),
                        "none in " + std::to_string(log_->Lines().size() - log_->from) + " lines" + RecentLog());
                return Check(c, !hit, "no log line with " + Quote(c.text), hit ? Quote(hit->text) : "");
            }
            case Kind::ExpectNoErrors: {
                const LogLine* first = nullptr;
                int n = 0;
                // Only lines of level Error count; warnings do not. The counter is raised only for
                // such lines, so it equals 1 exactly at the first, which is kept for the message.
                for (size_t i = log_->from; i < log_->Lines().size(); ++i)
                    if (log_->Lines()[i].level == LogLevel::Error && ++n == 1) first = &log_->Lines()[i];
                return Check(c, n == 0, "no error in the log",
                             std::to_string(n) + (first ? ", the first: " + Quote(first->text) : ""));
            }
            case Kind::ExpectHost: {
                bool hit = false;
                // Without a text, a notice of that name matches whatever its parameter; with one,
                // the parameter must be equal as a whole, not merely contain it.
                for (auto& n : services_.host->Notices())
                    if (n.name == c.name && (!c.hasText || n.parameter == c.text)) hit = true;
                std::string what = "host notice " + c.name + (c.hasText ? "(" + Quote(c.text) + ")" : "");
                return Check(c, hit, what, Notices());
            }
            case Kind::ExpectHostCount: {
                auto n = services_.host->CountOf(c.name);
                return Check(c, static_cast<long long>(n) == c.integer,
                             std::to_string(c.integer) + " host notice(s) " + c.name,
                             std::to_string(n) + ": " + Notices());
            }
            case Kind::ExpectHostOrder: {
                // k is how many of the wanted names have been met so far. Other notices may come
                // between: for A B, the notices A C B reach k = 2 and pass, while B A stop at 1
                // and fail.
                size_t k = 0;
                for (auto& n : services_.host->Notices())
                    if (k < c.names.size() && n.name == c.names[k]) ++k;
                std::string what = "host notices in the order";
                for (auto& n : c.names) what += " " + n;
                return Check(c, k == c.names.size(), what, Notices());
            }
            case Kind::ExpectOpened: {
                auto& opened = services_.opener->Opened();
                bool hit = std::find(opened.begin(), opened.end(), c.name) != opened.end();
                std::string got;
                for (auto& u : opened) got += (got.empty() ? "" : ", ") + Quote(u);
                return Check(c, hit, "the address " + Quote(c.name) + " opened", got.empty() ? "nothing opened" : got);
            }
            case Kind::ExpectPrefs:
            case Kind::ExpectPrefsMissing: {
                bool has = services_.prefs->HasKey(c.name);
                std::string got = has ? std::to_string(services_.prefs->GetInt(c.name)) : "no entry";
                if (c.kind == Kind::ExpectPrefsMissing) return Check(c, !has, "no prefs entry " + c.name, got);
                // Presence is tested as well as the value, so expecting 0 fails when there is no
                // entry.
                return Check(c, has && services_.prefs->GetInt(c.name) == c.integer,
                             "prefs " + c.name + " = " + std::to_string(c.integer), got);
            }
            case Kind::ExpectNotification:
            case Kind::ExpectNoNotification: {
                auto& pending = services_.notifications->Pending();
                // Asks only whether the id is pending; the notification's content is not compared.
                // The message lists the pending ids.
                bool has = pending.count(static_cast<int>(c.integer)) > 0;
                std::string got;
                for (auto& [id, n] : pending) got += (got.empty() ? "" : ", ") + std::to_string(id);
                got = got.empty() ? "none pending" : "pending " + got;
                bool want = c.kind == Kind::ExpectNotification;
                return Check(c, has == want,
                             std::string(want ? "" : "no ") + "notification " + std::to_string(c.integer) + " pending",
                             got);
            }
            default:
                return Error(c, "command not understood");
        }
    }

    // Frames one at a time until the field compares as asked, for at most the given time.
    void Until(const ScenarioCommand& c) {
        // Rounding absorbs the error of the float frame length: 2 seconds at 60 divide to just
        // under 120, which cutting off would turn into 119.
        long long limit = std::llround(c.number / FrameLength());
        // The value is compared before the first frame, so a condition that already holds passes
        // without advancing time. With a limit of 120 the last comparison comes after 120 frames,
        // and only then does the wait fail. A value that cannot be read or compared ends it at
        // once.
        for (long long frame = 0;; ++frame) {
            Json actual;
            if (!GetMember(c, actual)) return;
            std::string why;
            auto r = ScenarioValues::Compare(actual, c.op, c.value, c.tolerance, why);
            if (!r) return Error(c, Subject(c) + ": " + why);
            if (*r) return Pass();
            if (frame >= limit)
                return Expected(c,
                                Subject(c) + " " + CompareOpText(c.op) + " " + ScenarioValues::Format(c.value) +
                                    " within " + ScenarioValues::Format(Json(c.number)) + " s",
                                ScenarioValues::Format(actual) + " after " + std::to_string(frame) + " frames");
            engine_->Frame(FrameLength());
        }
    }

    std::string Notices() const {
        const auto& all = services_.host->Notices();
        if (all.empty()) return "no notices";
        std::string s;
        // Only the last 12 notices are shown, to keep a failure readable: of 15, the first three
        // are replaced by dots. The size is tested before subtracting because size_t cannot go
        // below zero.
        size_t start = all.size() > 12 ? all.size() - 12 : 0;
        if (start) s = "... ";
        for (size_t i = start; i < all.size(); ++i)
            s += (i > start ? ", " : "") + all[i].name + "(" + Quote(all[i].parameter) + ")";
        return s;
    }
    std::string RecentLog() const {
        const auto& lines = log_->Lines();
        if (lines.size() == log_->from) return "";
        std::string s = "; the last:";
        // At most five lines, and none from before the clear mark: with 20 lines and the mark at
        // 17 the larger start, 17, wins and three lines are shown; with the mark at 0 it starts at
        // 15.
        size_t start = std::max(log_->from, lines.size() > 5 ? lines.size() - 5 : size_t{0});
        for (size_t i = start; i < lines.size(); ++i) s += " " + Quote(lines[i].text);
        return s;
    }

    const ScenarioScript& script_;
    const ScenarioOptions& options_;
    std::ostream& out_;
    ScenarioResult result_;
    TestServices services_;
    // Points, like log_, at a local of Run and is set only while that local lives. The command
    // methods use both without a null test, so they may be called only from Run's loop.
    Engine* engine_ = nullptr;
    LogTap* log_ = nullptr;
    double frameRate_ = 60;
    // Set when a scene does not load; Run looks at it after each command and skips the rest.
    bool stop_ = false;
};

}  // namespace

// The options are taken over, but the stream is only referred to and must outlive the runner.
ScenarioRunner::ScenarioRunner(ScenarioOptions options, std::ostream& out) : options_(std::move(options)), out_(out) {}

// Plays one script and prints a summary line. With parse errors nothing is executed, and each
// error counts as one failure.
ScenarioResult ScenarioRunner::Run(const ScenarioScript& script) {
    ScenarioResult r;
    if (!script.errors.empty()) {
        // A script with lines we cannot read would test something other than what it says.
        for (auto& e : script.errors) out_ << e << "\n";
        r.failed = static_cast<int>(script.errors.size());
    } else {
        // Exceptions from commands are dealt with inside Execution, so what arrives here comes
        // from set-up, such as a data folder that cannot be made. The assignment has not happened
        // then, so r is still the empty result and ends with one failure.
        try {
            r = Execution(script, options_, out_).Run();
        } catch (const std::exception& e) {
            out_ << script.file << ": error: " << e.what() << "\n";
            r.failed += 1;
        }
    }
    // Printed for unreadable scripts and failed set-ups too, so these also end with a count.
    out_ << r.passed << " passed, " << r.failed << " failed\n";
    out_.flush();
    return r;
}

// Parse problems travel inside the script's errors list, and Run reports them.
ScenarioResult ScenarioRunner::RunFile(const std::string& path) { return Run(ScenarioScript::ParseFile(path)); }

ScenarioResult ScenarioRunner::RunText(const std::string& text, const std::string& fileName) {
    return Run(ScenarioScript::Parse(text, fileName));
}

}  // namespace sc
