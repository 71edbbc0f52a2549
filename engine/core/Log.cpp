/*
 * Sends each log line to stderr, if the console is on and the level is high enough, and then to
 * the registered sinks in id order. The level filter applies to the console alone, so a LogCapture
 * also gets lines the console drops. One shared state object holds the sinks and settings.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <map>

namespace sc {
namespace {
struct LogState {
    std::map<int, Log::Sink> sinks;
    int next = 1;
    bool console = true;
    LogLevel consoleLevel = LogLevel::Info;
};
LogState& State() {
    static LogState s;
    return s;
}
}  // namespace

const char* Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    LogLine line{level, std::string(text)};
    // Relies on the enum running from Info up to Error.
    if (s.console && level >= s.consoleLevel) {
        std::fprintf(stderr, "[%s] %s\n", LevelName(level), line.text.c_str());
    }
    // Copy: a sink may remove itself while we call it.
    auto sinks = s.sinks;
    // A sink removed during this loop still gets this line; one added now starts with the next.
    for (auto& [id, sink] : sinks) sink(line);
}

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

int Log::AddSink(Sink sink) {
    LogState& s = State();
    int id = s.next++;
    s.sinks[id] = std::move(sink);
    return id;
}
void Log::RemoveSink(int id) { State().sinks.erase(id); }
void Log::SetConsole(bool on) { State().console = on; }
LogLevel Log::ConsoleLevel() { return State().consoleLevel; }
void Log::SetConsoleLevel(LogLevel min) { State().consoleLevel = min; }

LogCapture::LogCapture() {
    // The sink holds this, so the capture must stay at one address until its destructor removes
    // the sink.
    id_ = Log::AddSink([this](const LogLine& l) { lines_.push_back(l); });
}
LogCapture::~LogCapture() { Log::RemoveSink(id_); }
bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }
int LogCapture::Count(std::string_view text) const {
    // Counts matching lines, not occurrences within a line.
    int n = 0;
    for (auto& l : lines_)
        if (l.text.find(text) != std::string::npos) ++n;
    return n;
}

}  // namespace sc
