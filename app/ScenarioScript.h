// A scenario script read into commands (the language is written up in
// docs/scenarios.md). Parsing checks everything that can be checked without a
// scene: command names, the number and form of arguments, JSON values, numbers,
// dates, member paths. Paths, components and fields are checked when the command
// runs, against the live scene.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/FieldAccess.h"
#include "engine/core/Reflect.h"
#include "engine/platform/DeviceLanguage.h"
#include "engine/platform/LocalDateTime.h"
#include "engine/platform/PlatformKind.h"

namespace sc {

enum class CompareOp { Eq, Ne, Lt, Le, Gt, Ge };
const char* CompareOpText(CompareOp op);

struct ScenarioCommand {
    enum class Kind {
        // scene and objects
        Load,
        Set,
        Get,
        Call,
        Send,
        Click,
        Pointer,
        Type,
        Active,
        Dump,
        // input
        Press,
        Release,
        Button,
        Axis,
        // platform
        HostAnswer,
        HostSend,
        HostFail,
        HostClear,
        Language,
        Platform,
        Clock,
        ClockAdvance,
        Prefs,
        PrefsDelete,
        PrefsDeleteAll,
        // time
        TimeScale,
        Frames,
        Seconds,
        FrameRate,
        Seed,
        LogClear,
        // expectations
        ExpectField,
        ExpectExists,
        ExpectMissing,
        ExpectActive,
        ExpectInactive,
        ExpectLog,
        ExpectNoLog,
        ExpectNoErrors,
        ExpectHost,
        ExpectHostCount,
        ExpectHostOrder,
        ExpectOpened,
        ExpectPrefs,
        ExpectPrefsMissing,
        ExpectNotification,
        ExpectNoNotification,
        ExpectCount,
        ExpectApp,
        // runs frames until a field compares as asked
        Until,
    };

    Kind kind = Kind::Load;
    int line = 0;
    std::string source;  // the line as written, without its comment

    std::string path;   // object path ("/Canvas/Title")
    MemberPath member;  // Component.field or Component.Operation
    std::string name;   // scene, key, axis, button, notice, method, prefs key, URL...
    std::string text;   // free text (typed text, host text, log text, notice parameter)
    bool hasText = false;
    std::vector<std::string> names;  // expect host order
    Json value;                      // set / expect value, call argument
    bool hasValue = false;
    CompareOp op = CompareOp::Eq;
    std::optional<double> tolerance;  // expect ... ~TOL
    double number = 0;                // axis, seconds, time scale, frame rate, clock advance, until's limit
    long long integer = 0;            // frames, seed, counts, prefs value, build position
    bool hasIndex = false;            // load by build position
    bool flag = false;                // active true/false, button or pointer down
    LocalDateTime when;               // clock
    DeviceLanguage language = DeviceLanguage::English;
    PlatformKind platform = PlatformKind::LinuxPlayer;

    bool IsExpectation() const { return kind >= Kind::ExpectField; }
};

class ScenarioScript {
public:
    std::string file;
    std::vector<ScenarioCommand> commands;
    std::vector<std::string> errors;  // "FILE:LINE: reason", one per bad line

    static ScenarioScript Parse(std::string_view text, std::string file);
    // A file that cannot be read is one error.
    static ScenarioScript ParseFile(const std::string& path);

    // One line; false with a reason. Blank and comment lines give Kind-less success
    // through `empty`.
    static bool ParseLine(std::string_view line, ScenarioCommand& out, bool& empty, std::string& error);
};

}  // namespace sc
