// A named, tagged object in a scene: a Transform plus an ordered list of components.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace sc {

class Scene;
struct Arg;

// Owns its components in the order they were attached; the look-ups below filter that list and
// climb or descend the Transform tree. The raw pointers they return are for use only, since the
// object keeps ownership.
class GameObject : public Object {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;

    // Creates an object in the active scene (or in `scene`).
    static GameObject* Create(std::string name, Scene* scene = nullptr);

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Transform* transform() const { return transform_; }
    Scene* scene() const { return scene_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool on);
    bool CompareTag(std::string_view t) const { return tag == t; }

    // "/Root/Child/Grandchild"
    std::string Path() const;
    // This object and everything below it, parents before children.
    std::vector<GameObject*> Subtree();

    template <class T>
    T* AddComponent() {
        // The hook bits are worked out here because T is known only in this template; Attach sees
        // a plain Component. The raw pointer is taken before the move, which leaves c null.
        auto c = std::make_unique<T>();
        c->hookBits = HookBitsOf<T>();
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    // By registered type name; null if the name is unknown.
    Component* AddComponent(std::string_view typeName);

    template <class T>
    T* GetComponent() const {
        // Components being destroyed can still sit in the list, so they are skipped. The cast also
        // matches base classes and interfaces, and the first match in list order wins.
        for (auto& c : components_)
            if (!c->IsDestroying())
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (!c->IsDestroying())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        // An inactive object cuts off its whole branch unless includeInactive is set, so its
        // children are not searched either.
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        // Depth first: the first child's entire subtree is searched before the second child.
        for (Transform* ch : transform_->children())
            if (T* t = ch->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        // The climb starts at this object itself. An inactive ancestor is passed over, but the
        // search goes on above it.
        for (const GameObject* g = this; g; g = g->transform_->parent() ? g->transform_->parent()->gameObject() : nullptr)
            if (g->activeInHierarchy_)
                if (T* t = g->GetComponent<T>()) return t;
        return nullptr;
    }
    Component* GetComponent(std::string_view typeName) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Calls the named operation on every component that declares it. Returns
    // whether any did; a missing receiver is not an error.
    bool SendMessage(std::string_view operation);
    bool SendMessage(std::string_view operation, const Arg& arg);

    // Scene-wide look-ups over the loaded scenes.
    static GameObject* Find(std::string_view nameOrPath);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    template <class T>
    static constexpr uint32_t HookBitsOf() {
        uint32_t bits = 0;
        // If T inherits Update unchanged, &T::Update has type void (Component::*)(); an override
        // in T or in a class between them changes the type and sets the bit. A class overriding
        // only Update and LateUpdate gets those two bits. An overloaded or inaccessible hook would
        // not compile here.
        if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) bits |= kHookUpdate;
        if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) bits |= kHookFixedUpdate;
        if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) bits |= kHookLateUpdate;
        return bits;
    }

    // Engine internals.
    void Attach(std::unique_ptr<Component> c);
    void SetSceneRecursive(Scene* s);
    void RefreshActive(bool parentActive);
    void MarkDestroyRecursive();
    bool awakeDone = false;

private:
    friend class Transform;
    friend class Scene;
    friend class Engine;
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto* t : GetComponents<T>()) out.push_back(t);
        for (Transform* ch : transform_->children()) ch->gameObject()->CollectInChildren<T>(out, includeInactive);
    }
    void ActivateComponents();
    void DeactivateComponents();

    // Null until set, and the child and parent look-ups follow it without a check.
    Transform* transform_ = nullptr;
    Scene* scene_ = nullptr;
    // Starts true while activeInHierarchy_ starts false, so GetComponentInParent and the default
    // child searches ignore a new object until it becomes active in the hierarchy.
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // true once placed in a live scene and active
    // Growing the list moves the unique_ptrs but not the components, so component pointers survive
    // an add while iterators over the list may not.
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace sc
