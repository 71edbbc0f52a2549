// Log lines with a level, sent to every registered sink. Tests and the scenario
// runner install a capturing sink; the default sink writes readable lines to stderr.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sc {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    using Sink = std::function<void(const LogLine&)>;

    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    // Returns an id for RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    // The stderr sink; on by default, off in quiet tools and tests.
    static void SetConsole(bool on);
    static LogLevel ConsoleLevel();
    static void SetConsoleLevel(LogLevel min);

    static const char* LevelName(LogLevel level);
};

// Keeps every line while alive; the scenario runner and tests read it.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return lines_; }
    bool Contains(std::string_view text) const;
    int Count(std::string_view text) const;
    void Clear() { lines_.clear(); }

private:
    int id_;
    std::vector<LogLine> lines_;
};

}  // namespace sc
