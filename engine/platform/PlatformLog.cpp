/*
 * Passes each line to a single process-wide sink, or to stderr while that sink is empty.
 */
#include "engine/platform/PlatformLog.h"

#include <cstdio>
#include <utility>

namespace sc {

namespace {

// Built on first use, so logging from another file's static initialisation still finds a
// constructed sink, empty until SetSink fills it.
PlatformLog::Sink& CurrentSink() {
    static PlatformLog::Sink sink;
    return sink;
}

void WriteToStderr(PlatformLogLevel level, const std::string& line) {
    const char* prefix = level == PlatformLogLevel::Error     ? "error: "
                         : level == PlatformLogLevel::Warning ? "warning: "
                                                              : "";
    std::fprintf(stderr, "[platform] %s%s\n", prefix, line.c_str());
}

}  // namespace

void PlatformLog::SetSink(Sink sink) { CurrentSink() = std::move(sink); }

void PlatformLog::Write(PlatformLogLevel level, const std::string& line) {
    if (const Sink& sink = CurrentSink()) {
        sink(level, line);
    } else {
        WriteToStderr(level, line);
    }
}

}  // namespace sc
