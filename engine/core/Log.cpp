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

std::string Log::Escape(std::string_view text) {
    static const char* hex = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20 || c == 0x7f) {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else if (c == 0xc2 && next >= 0x80 && next <= 0x9f) {  // C1 controls, NEL among them
            out += "\\u00";
            out += hex[next >> 4];
            out += hex[next & 15];
            ++i;
        } else if (c == 0xe2 && next == 0x80 && i + 2 < text.size() &&
                   (static_cast<unsigned char>(text[i + 2]) == 0xa8 || static_cast<unsigned char>(text[i + 2]) == 0xa9)) {
            out += static_cast<unsigned char>(text[i + 2]) == 0xa8 ? "\\u2028" : "\\u2029";
            i += 2;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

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
    if (s.console && level >= s.consoleLevel) {
        std::fprintf(stderr, "[%s] %s\n", LevelName(level), line.text.c_str());
    }
    // Copy: a sink may remove itself while we call it.
    auto sinks = s.sinks;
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
    id_ = Log::AddSink([this](const LogLine& l) { lines_.push_back(l); });
}
LogCapture::~LogCapture() { Log::RemoveSink(id_); }
bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }
int LogCapture::Count(std::string_view text) const {
    int n = 0;
    for (auto& l : lines_)
        if (l.text.find(text) != std::string::npos) ++n;
    return n;
}

}  // namespace sc
