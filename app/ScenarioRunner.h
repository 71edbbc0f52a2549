// Runs scenario scripts headless. Each run gets a fresh Engine, a fresh test
// service set (recording host and opener, fixed clock and language, real prefs
// file) in a fresh temporary data folder, a fixed frame length and a seeded
// random generator, so the same script gives the same result every time.
//
// Output: one line per failed expectation ("FILE:LINE: expected ..., got ...")
// or bad command ("FILE:LINE: error: ..."), what get/dump print, warnings and
// errors from the log, and a closing "N passed, N failed".
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

#include "app/ScenarioScript.h"

namespace sc {

struct ScenarioOptions {
    std::optional<std::string> dataDir;  // used as it is and kept; else a temporary folder
    bool verbose = false;                // print info lines of the log too
    bool keepData = false;               // keep the temporary folder and say where it is
    uint32_t seed = 12345;
};

struct ScenarioResult {
    int passed = 0;
    int failed = 0;
    bool Ok() const { return failed == 0; }
};

class ScenarioRunner {
public:
    ScenarioRunner(ScenarioOptions options, std::ostream& out);

    ScenarioResult Run(const ScenarioScript& script);
    // Parses and runs; a script with faulty lines runs nothing and fails once per line.
    ScenarioResult RunFile(const std::string& path);
    ScenarioResult RunText(const std::string& text, const std::string& fileName);

private:
    ScenarioOptions options_;
    std::ostream& out_;
};

}  // namespace sc
