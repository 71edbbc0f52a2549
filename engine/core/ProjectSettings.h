// Project-wide content settings from content/project.json: the scene build list,
// the known tags and the names of the 32 layers. Also where content and assets live.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sc {

struct ProjectSettings {
    std::vector<std::string> build;
    std::vector<std::string> tags{"Untagged", "Respawn", "Finish", "EditorOnly", "MainCamera", "Player", "GameController"};
    std::vector<std::string> layers;  // 32 entries, "" for unnamed
    // Pairs of layers whose colliders pass through each other.
    std::vector<std::pair<int, int>> ignoredCollisions;

    static ProjectSettings& Get();
    // Reads <content>/project.json; false (with errors) if it is missing or broken.
    bool Load(std::vector<std::string>& errors);
    bool HasTag(std::string_view tag) const;

    // SIRENCITY_CONTENT_DIR / SIRENCITY_ASSETS_DIR, else the folders beside the sources.
    static std::string ContentDir();
    static std::string AssetsDir();
    static void SetContentDir(std::string dir);
    static void SetAssetsDir(std::string dir);
};

class LayerMask {
public:
    static int NameToLayer(std::string_view name);  // -1 if unknown
    static std::string LayerToName(int layer);
    static int GetMask(std::initializer_list<std::string_view> names);
};

}  // namespace sc
