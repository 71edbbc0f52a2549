#pragma once
// PlatformLog: where the platform services report what went wrong (damaged prefs file, an address
// that could not be opened, a host callback nobody received). The platform layer sits below
// engine/core, so it cannot use Log directly; the engine points this sink at its Log at start-up.

#include <functional>
#include <string>

namespace sc {

enum class PlatformLogLevel { Info, Warning, Error };

class PlatformLog {
public:
    using Sink = std::function<void(PlatformLogLevel level, const std::string& line)>;

    // An empty sink restores the default, which writes to stderr.
    static void SetSink(Sink sink);

    static void Write(PlatformLogLevel level, const std::string& line);
    static void Info(const std::string& line) { Write(PlatformLogLevel::Info, line); }
    static void Warning(const std::string& line) { Write(PlatformLogLevel::Warning, line); }
    static void Error(const std::string& line) { Write(PlatformLogLevel::Error, line); }
};

}  // namespace sc
