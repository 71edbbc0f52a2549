// Scene and prefab files (JSON) to objects, strictly: every fault is reported
// with file, JSON path and reason, and a file with faults builds nothing.
//
// Scene:  { "scene": "Name", "objects": [ object... ] }
// Prefab: { "prefab": "Name", "root": object }
// Object: { "name", "tag", "layer", "active", "position", "rotation", "scale",
//           "components": [ { "type", "enabled", "fields" } ], "children": [ object... ],
//           "parent": "/Path" (top level only),
//           "prefab": "prefabs/x.prefab.json", "overrides": { "./Child": { "Type": { fields } } } }
// On a prefab instance, "components" and "children" are added after the prefab's own.
// References: { "ref": "/Root/Child" } from the scene's roots, "./Child" from the
// prefab instance's root; "Name#k" picks the k-th of several siblings called Name.
//
// Limits, each a fault of its own: files of at most kMaxFileBytes (regular files only), JSON
// nested at most kMaxJsonDepth deep, objects (children and prefab instances) kMaxObjectDepth deep.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"

namespace sc {

// A prefab file loaded for instantiating at run time.
class Prefab {
public:
    static std::shared_ptr<Prefab> Load(const std::string& path, std::string& error);
    const std::string& Path() const { return path_; }
    const Json& Root() const { return *root_; }

private:
    std::string path_;
    std::shared_ptr<const Json> root_;  // behind a pointer: includers need not see json.hpp
};

class SceneLoader {
public:
    static constexpr std::uintmax_t kMaxFileBytes = 64 * 1024 * 1024;
    static constexpr std::size_t kMaxJsonDepth = 256;
    static constexpr std::size_t kMaxObjectDepth = 100;

    // path is relative to the content folder, or absolute.
    static std::unique_ptr<Scene> LoadFile(const std::string& path, const std::string& sceneName, int buildIndex,
                                           std::vector<std::string>& errors);
    static std::unique_ptr<Scene> LoadJson(const Json& doc, const std::string& fileForErrors,
                                           const std::string& sceneName, int buildIndex,
                                           std::vector<std::string>& errors);
    // Scene or prefab text to JSON with the limits above; false and "file: reason" if it is not.
    static bool ParseJson(std::string_view text, const std::string& fileForErrors, Json& out, std::string& error);
    // Checks a scene or prefab file without keeping anything.
    static bool CheckFile(const std::string& path, std::vector<std::string>& errors);
    // Engine scene source: content/scenes/<Name>.scene.json.
    static SceneSource FileSource();

    // One object (and its subtree) as scene-file JSON.
    static Json SaveObject(GameObject* go);

    // Resolves "/A/B#1/C" among the live scenes.
    static GameObject* FindLive(std::string_view path);

    static std::string ResolveContentPath(const std::string& path);
};

// Clones an object with its children and components; references inside the
// clone point at the clone's own objects.
GameObject* Instantiate(GameObject* original, Transform* parent = nullptr);
GameObject* Instantiate(GameObject* original, Vector3 position, Quaternion rotation, Transform* parent = nullptr);
GameObject* Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation, Transform* parent = nullptr);

}  // namespace sc
