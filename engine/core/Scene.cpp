/*
 * Keeps a scene's objects in one flat list that owns them, while the parent links live in their
 * transforms. Adopt takes an object in and Release hands it back out, and both signal the change
 * of structure. Path lookup starts at objects without a parent and passes over those being
 * destroyed.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace sc {

Scene::Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() {
    // Objects are destroyed children first would need order; the handle table only
    // needs each freed once, and destructors only unhook transforms.
    objects_.clear();
    Object::StructureChanged();
}

GameObject* Scene::Adopt(std::unique_ptr<GameObject> go) {
    GameObject* raw = go.get();
    raw->scene_ = this;
    objects_.push_back(std::move(go));
    Object::StructureChanged();
    // In a scene that is not live nothing registers or wakes, so a tree can be built at rest. A
    // child is left to its root's refresh.
    if (live_) {
        Engine& e = Engine::Current();
        for (auto& c : raw->components()) e.RegisterComponent(c.get());
        if (!raw->transform()->parent()) raw->RefreshActive(true);
    }
    return raw;
}

std::unique_ptr<GameObject> Scene::Release(GameObject* go) {
    for (auto it = objects_.begin(); it != objects_.end(); ++it) {
        if (it->get() == go) {
            std::unique_ptr<GameObject> out = std::move(*it);
            objects_.erase(it);
            out->scene_ = nullptr;
            Object::StructureChanged();
            return out;
        }
    }
    return nullptr;
}

std::vector<GameObject*> Scene::RootObjects() const {
    std::vector<GameObject*> out;
    for (auto& g : objects_)
        if (!g->transform()->parent() && !g->IsDestroying()) out.push_back(g.get());
    return out;
}

GameObject* Scene::FindByPath(std::string_view path) const {
    if (path.starts_with("/")) path.remove_prefix(1);
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (auto& g : objects_) {
        if (g->transform()->parent() || g->IsDestroying() || g->name != head) continue;
        if (slash == std::string_view::npos) return g.get();
        // If this root lacks the rest of the path, the search goes on to the next root of the same
        // name.
        if (Transform* t = g->transform()->Find(path.substr(slash + 1))) return t->gameObject();
    }
    return nullptr;
}

}  // namespace sc
