// Any bytes as a scene file, with every component type of the game registered: the loader builds
// it or reports faults, each "file: path: reason"; it never crashes, hangs or throws,, and a scene
// with faults is not handed out. Run: build/fuzz/fuzz/fuzz_scene fuzz/corpus/scene
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "game/GameBoot.h"

namespace {
sc::Engine* engine = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    using namespace sc;
    Log::SetConsole(false);
    engine = new Engine();
    std::vector<std::string> errors;
    GameBoot::PrepareEngine(*engine, errors);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace sc;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Json doc;
    std::string error;
    if (!SceneLoader::ParseJson(text, "fuzz.scene.json", doc, error)) {
        if (error.rfind("fuzz.scene.json: ", 0) != 0) std::abort();
        return 0;
    }
    std::vector<std::string> errors;
    try {
        auto scene = SceneLoader::LoadJson(doc, "fuzz.scene.json", "fuzz", -1, errors);
        if (!scene != !errors.empty()) std::abort();
    } catch (...) {
        std::abort();
    }
    for (const std::string& e : errors)
        if (e.rfind("fuzz.scene.json", 0) != 0 && e.find("(placed at fuzz.scene.json") == std::string::npos) std::abort();
    return 0;
}
