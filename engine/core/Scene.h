// A loaded scene: owns its objects. The engine holds the active scene, scenes
// loaded beside it, and the persistent scene of objects that survive loads.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"

namespace sc {

class Scene {
public:
    explicit Scene(std::string name, int buildIndex = -1);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    bool isLoaded() const { return live_; }

    // Takes ownership of an object (and expects its children to be adopted too).
    GameObject* Adopt(std::unique_ptr<GameObject> go);
    std::unique_ptr<GameObject> Release(GameObject* go);
    std::vector<GameObject*> RootObjects() const;
    const std::vector<std::unique_ptr<GameObject>>& Objects() const { return objects_; }
    // "/A/B/C" from the roots; a bare name matches the first root of that name.
    GameObject* FindByPath(std::string_view path) const;
    size_t ObjectCount() const { return objects_.size(); }

private:
    friend class Engine;
    std::string name_;
    int buildIndex_;
    bool live_ = false;
    std::vector<std::unique_ptr<GameObject>> objects_;
};

}  // namespace sc
