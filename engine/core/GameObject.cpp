/*
 * Builds scene objects, carries activation down the Transform hierarchy and finds objects and
 * components by name, type or tag. An object counts as active when it, its ancestors and a loaded
 * scene all allow it; RefreshActive works this out from the top down and runs the component hooks
 * where the answer changes. Awake comes once, before the first OnEnable, and Start is queued with
 * the engine. Destruction is only marked here, and look-ups pass over what is marked.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "engine/core/TypeRegistry.h"

namespace sc {

GameObject::GameObject(std::string n) : name(std::move(n)) {
    auto t = std::make_unique<Transform>();
    t->hookBits = 0;
    transform_ = t.get();
    t->gameObject_ = this;
    components_.push_back(std::move(t));
}

// The children's parent pointers are cleared because each child's own destructor would otherwise
// call RemoveChild on a freed Transform.
GameObject::~GameObject() {
    // Children are owned by the scene; just unhook the hierarchy.
    if (transform_) {
        if (Transform* p = transform_->parent()) p->RemoveChild(transform_);
        for (Transform* c : transform_->children_) c->parent_ = nullptr;
    }
}

GameObject* GameObject::Create(std::string name, Scene* scene) {
    Scene& s = scene ? *scene : Engine::Current().ActiveScene();
    return s.Adopt(std::make_unique<GameObject>(std::move(name)));
}

std::string GameObject::Path() const {
    std::string p = "/" + name;
    for (Transform* t = transform_->parent(); t; t = t->parent()) p = "/" + t->gameObject()->name + p;
    return p;
}

// Breadth first, each parent before its children. The list grows during the walk, hence an index,
// which survives reallocation where an iterator would not.
std::vector<GameObject*> GameObject::Subtree() {
    std::vector<GameObject*> out{this};
    for (size_t i = 0; i < out.size(); ++i)
        for (Transform* c : out[i]->transform_->children()) out.push_back(c->gameObject());
    return out;
}

// Ownership and the back pointer are settled before any hook runs, so Awake can already use its
// object. In an unloaded scene or on an inactive object the hooks wait for ActivateComponents.
void GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->gameObject_ = this;
    components_.push_back(std::move(c));
    StructureChanged();
    if (scene_ && scene_->isLoaded()) {
        Engine::Current().RegisterComponent(raw);
        if (activeInHierarchy_) {
            raw->awoken = true;
            Engine::SafeCall(raw, "Awake", [&] { raw->Awake(); });
            if (raw->enabled() && !raw->IsDestroying()) {
                Engine::SafeCall(raw, "OnEnable", [&] { raw->OnEnable(); });
                Engine::Current().QueueStart(raw);
            }
        }
    }
}

// Returns null for an unknown type. On an active object in a loaded scene Awake has already run by
// the time the caller gets the pointer, so values set on it afterwards come too late for Awake.
Component* GameObject::AddComponent(std::string_view typeName) {
    const TypeInfo* info = TypeRegistry::Instance().Find(typeName);
    if (!info) return nullptr;
    auto c = info->create();
    Component* raw = c.get();
    Attach(std::move(c));
    return raw;
}

Component* GameObject::GetComponent(std::string_view typeName) const {
    const TypeInfo* info = TypeRegistry::Instance().Find(typeName);
    if (!info) return nullptr;
    for (auto& c : components_)
        if (!c->IsDestroying() && info->isInstance(*c)) return c.get();
    return nullptr;
}

void GameObject::SetSceneRecursive(Scene* s) {
    scene_ = s;
    for (Transform* c : transform_->children()) c->gameObject()->SetSceneRecursive(s);
}

void GameObject::SetActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    Transform* p = transform_->parent();
    // A root has no parent to ask, so its loaded scene stands in for one.
    bool parentActive = p ? p->gameObject()->activeInHierarchy() : (scene_ && scene_->isLoaded());
    RefreshActive(parentActive);
}

void GameObject::RefreshActive(bool parentActive) {
    bool now = activeSelf_ && parentActive && !destroying_;
    if (now == activeInHierarchy_) {
        // Children may still differ (a newly attached subtree).
        for (Transform* c : std::vector<Transform*>(transform_->children()))
            c->gameObject()->RefreshActive(now);
        return;
    }
    // Set before the hooks, so that they read the new state and a nested SetActive compares
    // against it.
    activeInHierarchy_ = now;
    StructureChanged();
    if (now) {
        ActivateComponents();
    } else {
        DeactivateComponents();
    }
    // Parents run their hooks before their children. The copy keeps the loop valid if a hook
    // changes the hierarchy.
    for (Transform* c : std::vector<Transform*>(transform_->children())) c->gameObject()->RefreshActive(now);
}

void GameObject::ActivateComponents() {
    Engine& e = Engine::Current();
    // Copy: Awake may add components.
    std::vector<Component*> list;
    for (auto& c : components_) list.push_back(c.get());
    for (Component* c : list) {
        if (!activeInHierarchy_) return;  // a hook switched us off again
        if (c->IsDestroying()) continue;
        if (!c->awoken) {
            // Set before the call, so that switching the object off and on inside Awake can't run
            // Awake twice.
            c->awoken = true;
            Engine::SafeCall(c, "Awake", [&] { c->Awake(); });
        }
        // Asked again because Awake may have disabled the component or switched the object off.
        if (c->enabled() && activeInHierarchy_) {
            Engine::SafeCall(c, "OnEnable", [&] { c->OnEnable(); });
            if (!c->started) e.QueueStart(c);
        }
    }
}

void GameObject::DeactivateComponents() {
    for (auto& c : components_) {
        if (!c->awoken || c->IsDestroying()) continue;
        // Sequences stop even on a disabled component, which gets no OnDisable.
        c->StopAllSequences();
        if (c->enabled()) Engine::SafeCall(c.get(), "OnDisable", [&] { c->OnDisable(); });
    }
}

// Frees nothing. Once marked, components get no OnDisable from DeactivateComponents.
void GameObject::MarkDestroyRecursive() {
    destroying_ = true;
    for (auto& c : components_) c->destroying_ = true;
    StructureChanged();
    for (Transform* c : transform_->children()) c->gameObject()->MarkDestroyRecursive();
}

bool GameObject::SendMessage(std::string_view operation) { return SendMessage(operation, Arg{}); }

// True means some component has the operation, even if the call threw, since SafeCall logs the
// exception and goes on. Inactive objects receive messages too.
bool GameObject::SendMessage(std::string_view operation, const Arg& arg) {
    bool any = false;
    std::vector<Component*> list;
    for (auto& c : components_) list.push_back(c.get());
    for (Component* c : list) {
        if (c->IsDestroying()) continue;
        const TypeInfo* info = TypeRegistry::Instance().InfoOf(*c);
        if (!info) continue;
        const OperationInfo* op = info->FindOperation(operation);
        if (!op) continue;
        any = true;
        Engine::SafeCall(c, "SendMessage", [&] { op->call(*c, arg); });
    }
    return any;
}

// Only a leading slash makes a path: "/A/B" is followed from the root, while "A/B" matches just an
// object whose whole name is "A/B". Inactive objects are not found.
GameObject* GameObject::Find(std::string_view nameOrPath) {
    for (Scene* s : Engine::Current().LoadedScenes()) {
        if (nameOrPath.starts_with("/")) {
            if (GameObject* g = s->FindByPath(nameOrPath); g && g->activeInHierarchy()) return g;
            continue;
        }
        for (auto& g : s->Objects())
            if (!g->IsDestroying() && g->activeInHierarchy() && g->name == nameOrPath) return g.get();
    }
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    for (Scene* s : Engine::Current().LoadedScenes())
        for (auto& g : s->Objects())
            if (!g->IsDestroying() && g->activeInHierarchy() && g->tag == tag) return g.get();
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    for (Scene* s : Engine::Current().LoadedScenes())
        for (auto& g : s->Objects())
            if (!g->IsDestroying() && g->activeInHierarchy() && g->tag == tag) out.push_back(g.get());
    return out;
}

}  // namespace sc
