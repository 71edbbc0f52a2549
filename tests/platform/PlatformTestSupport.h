/*
 * Ties folder clean-up and log capture to object lifetime, so both are undone even when a test
 * stops early, and moves file contents as exact bytes.
 */
#pragma once
// Helpers shared by the platform tests: a temporary folder per test and a log catcher.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/platform/LocalDateTime.h"
#include "engine/platform/PlatformLog.h"

namespace sc {
// Readable dates in test failures.
inline void PrintTo(const LocalDateTime& t, std::ostream* out) { *out << t.ToString(); }
}  // namespace sc

namespace sc::test {

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "sc-platform-XXXXXX").string();
        // mkdtemp replaces the X characters inside the buffer itself, which is why the pattern is
        // a modifiable string.
        if (char* made = ::mkdtemp(pattern.data())) path_ = made;
    }
    ~TempFolder() {
        // The overload with an error code reports failures without throwing, and an exception
        // leaving a destructor would end the program.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    // A copy would delete the same folder a second time, possibly while the other object still
    // uses it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

inline std::string ReadText(const std::filesystem::path& file) {
    // Binary mode avoids newline conversion, so comparisons are exact.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline void WriteText(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
}

// Catches platform log lines for the lifetime of the object.
class LogCatcher {
public:
    LogCatcher() {
        PlatformLog::SetSink([this](PlatformLogLevel level, const std::string& line) { lines_.push_back({level, line}); });
    }
    // The sink points at this object and must be cleared before it goes. An earlier sink is not
    // restored, so catchers should not be nested.
    ~LogCatcher() { PlatformLog::SetSink({}); }

    bool Has(PlatformLogLevel level, const std::string& part) const {
        for (const auto& [l, line] : lines_) {
            if (l == level && line.find(part) != std::string::npos) return true;
        }
        return false;
    }
    std::size_t Count(PlatformLogLevel level) const {
        std::size_t n = 0;
        for (const auto& entry : lines_) n += entry.first == level ? 1 : 0;
        return n;
    }

private:
    std::vector<std::pair<PlatformLogLevel, std::string>> lines_;
};

}  // namespace sc::test
