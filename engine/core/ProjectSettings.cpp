/*
 * Holds one process-wide settings object and fills it from project.json in the content directory.
 * Load reads the build list, tags, layer names and ignored layer pairs, collecting problems as
 * text and carrying on past bad entries where it can. LayerMask turns names into layer numbers and
 * bit masks by reading the shared object. A content directory override has to be set before Load
 * to affect which file is read.
 */
#include "engine/core/ProjectSettings.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include <nlohmann/json.hpp>

#ifndef SC_SOURCE_DIR
#define SC_SOURCE_DIR "."
#endif

namespace sc {
namespace {
std::string g_contentDir, g_assetsDir;

std::vector<std::string> DefaultLayers() {
    std::vector<std::string> l(32);
    l[0] = "Default";
    l[1] = "TransparentFX";
    l[2] = "Ignore Raycast";
    l[4] = "Water";
    l[5] = "UI";
    return l;
}
}  // namespace

ProjectSettings& ProjectSettings::Get() {
    // The default layer names go in here, so name lookups work before Load has run or when the
    // file cannot be opened.
    static ProjectSettings s = [] {
        ProjectSettings p;
        p.layers = DefaultLayers();
        return p;
    }();
    return s;
}

std::string ProjectSettings::ContentDir() {
    // The first non-empty source wins: the value from SetContentDir, then the environment
    // variable, then the source folder. Setting an empty string therefore drops the override.
    if (!g_contentDir.empty()) return g_contentDir;
    if (const char* e = std::getenv("SIRENCITY_CONTENT_DIR"); e && *e) return e;
    return std::string(SC_SOURCE_DIR) + "/content";
}
std::string ProjectSettings::AssetsDir() {
    if (!g_assetsDir.empty()) return g_assetsDir;
    if (const char* e = std::getenv("SIRENCITY_ASSETS_DIR"); e && *e) return e;
    return std::string(SC_SOURCE_DIR) + "/assets";
}
void ProjectSettings::SetContentDir(std::string dir) { g_contentDir = std::move(dir); }
void ProjectSettings::SetAssetsDir(std::string dir) { g_assetsDir = std::move(dir); }

bool ProjectSettings::Load(std::vector<std::string>& errors) {
    std::string file = ContentDir() + "/project.json";
    std::ifstream in(file);
    if (!in) {
        errors.push_back(file + ": cannot open");
        return false;
    }
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(in);
    } catch (const std::exception& e) {
        errors.push_back(file + ": not valid JSON: " + e.what());
        return false;
    }
    size_t before = errors.size();
    auto strings = [&](const char* key, std::vector<std::string>& out) {
        if (!j.contains(key)) return;
        if (!j[key].is_array()) {
            errors.push_back(file + ": " + key + ": expected an array of strings");
            return;
        }
        // Collected in a local list first, so one non-string entry leaves the caller's list
        // untouched rather than half filled.
        std::vector<std::string> v;
        for (auto& s : j[key]) {
            if (!s.is_string()) {
                errors.push_back(file + ": " + key + ": expected an array of strings");
                return;
            }
            v.push_back(s.get<std::string>());
        }
        out = std::move(v);
    };
    strings("build", build);
    std::vector<std::string> extraTags;
    strings("tags", extraTags);
    // Tags from the file extend the built-in ones, and HasTag keeps duplicates out, also on a
    // repeated Load.
    for (auto& t : extraTags)
        if (!HasTag(t)) tags.push_back(t);
    std::vector<std::string> l;
    strings("layers", l);
    if (l.size() > 32) errors.push_back(file + ": layers: at most 32 layers");
    if (!l.empty()) {
        // Starts again from the defaults, so an empty string keeps the built-in name at that
        // position. With ["", "FX"], layer 0 stays "Default" and layer 1 becomes "FX". Beyond 32
        // entries an error is reported, but the first 32 still apply.
        layers = DefaultLayers();
        for (size_t i = 0; i < l.size() && i < 32; ++i)
            if (!l[i].empty()) layers[i] = l[i];
    }
    if (j.contains("ignoreCollisions")) {
        // [["Player", "PlayerExtra"], ...]: layer names or numbers.
        const auto& list = j["ignoreCollisions"];
        // Gives -1 for a value that is not a known layer. Names go through NameToLayer, so the
        // layer names above have to be in place first.
        auto layerOf = [&](const nlohmann::json& v) {
            if (v.is_number_integer() && v.get<int>() >= 0 && v.get<int>() < 32) return v.get<int>();
            if (v.is_string()) return LayerMask::NameToLayer(v.get<std::string>());
            return -1;
        };
        ignoredCollisions.clear();
        if (!list.is_array()) errors.push_back(file + ": ignoreCollisions: expected an array of layer pairs");
        for (size_t i = 0; list.is_array() && i < list.size(); ++i) {
            const auto& pair = list[i];
            int a = pair.is_array() && pair.size() == 2 ? layerOf(pair[0]) : -1;
            int b = pair.is_array() && pair.size() == 2 ? layerOf(pair[1]) : -1;
            if (a < 0 || b < 0)
                errors.push_back(file + ": ignoreCollisions[" + std::to_string(i) + "]: expected two known layers");
            else
                ignoredCollisions.emplace_back(a, b);
        }
    }
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "build" && it.key() != "tags" && it.key() != "layers" && it.key() != "ignoreCollisions")
            errors.push_back(file + ": " + it.key() + ": unknown setting");
    return errors.size() == before;
}

bool ProjectSettings::HasTag(std::string_view tag) const {
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

// Unnamed layers are skipped, so an empty name gives -1 instead of the first unnamed slot.
int LayerMask::NameToLayer(std::string_view name) {
    auto& l = ProjectSettings::Get().layers;
    for (size_t i = 0; i < l.size(); ++i)
        if (!l[i].empty() && l[i] == name) return static_cast<int>(i);
    return -1;
}
std::string LayerMask::LayerToName(int layer) {
    auto& l = ProjectSettings::Get().layers;
    return layer >= 0 && layer < static_cast<int>(l.size()) ? l[static_cast<size_t>(layer)] : std::string();
}
// Unknown names are left out without an error, so a list with none known gives 0. With the default
// names, {"Water", "UI"} gives (1 << 4) | (1 << 5) = 48.
int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    int m = 0;
    for (auto n : names) {
        int i = NameToLayer(n);
        if (i >= 0) m |= 1 << i;
    }
    return m;
}

}  // namespace sc
