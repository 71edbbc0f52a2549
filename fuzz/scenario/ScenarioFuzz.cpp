// Any text as a scenario script: the parser gives commands or "FILE:LINE: reason" errors, one per
// bad line, and never crashes or throws. Run: build/fuzz/fuzz/fuzz_scenario fuzz/corpus/scenario
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/ScenarioScript.h"
#include "engine/core/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace sc;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const ScenarioScript s = ScenarioScript::Parse(text, "fuzz.scenario");
        for (const auto& e : s.errors)
            if (e.rfind("fuzz.scenario:", 0) != 0) std::abort();
    } catch (...) {
        std::abort();
    }
    return 0;
}
