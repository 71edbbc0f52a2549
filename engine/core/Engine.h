// The frame loop, scenes and the scene manager.
//
// One Engine is current at a time (the game, or each test). Frame(dt) runs one
// frame of dt unscaled seconds: fixed steps of 0.02 s as the scaled time allows
// (FixedUpdate of every component, then each subsystem's step: physics and its
// trigger/collision events), Start for new components, Update, sequences and
// timed calls, LateUpdate, destruction of what was destroyed, pending scene loads.
#pragma once

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace sc {

// A part of the engine stepped by the loop (physics, input, audio...).
class EngineSubsystem {
public:
    virtual ~EngineSubsystem() = default;
    virtual void BeginFrame() {}
    // After every component's FixedUpdate in one fixed step.
    virtual void FixedStep(float dt) {}
    virtual void EndFrame() {}
    // Before the scene's objects are destroyed.
    virtual void SceneUnloading(Scene& scene) {}
};

// A scene load in the background. Progress reaches 0.9 when the scene is ready;
// with allowSceneActivation it then replaces the active scene and isDone is set.
struct AsyncOperation {
    float progress = 0;
    bool isDone = false;
    bool allowSceneActivation = true;
    bool failed = false;
};

// Builds a scene by name; errors are filled and null returned on failure.
using SceneSource = std::function<std::unique_ptr<Scene>(const std::string& name, int buildIndex,
                                                         std::vector<std::string>& errors)>;

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The running engine. Throws std::logic_error when there is none: game code runs inside an
    // engine (the game's, a tool's, a test's), never beside one.
    static Engine& Current();
    static Engine* CurrentOrNull();

    // ---- loop
    void Frame(float unscaledDt);
    void RunFrames(int frames, float dt = 1.0f / 60.0f);
    void RunSeconds(float seconds, float dt = 1.0f / 60.0f);
    TimeState time;

    // ---- scenes
    Scene& ActiveScene();
    Scene& PersistentScene() { return *persistent_; }
    std::vector<Scene*> LoadedScenes();
    void SetBuildList(std::vector<std::string> sceneNames) { buildList_ = std::move(sceneNames); }
    const std::vector<std::string>& BuildList() const { return buildList_; }
    void SetSceneSource(SceneSource src) { source_ = std::move(src); }
    const SceneSource& sceneSource() const { return source_; }
    // Completed at the end of the frame. Returns false for an unknown name or position.
    bool LoadScene(std::string_view name);
    bool LoadScene(int buildIndex);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    // Loads now, outside the frame loop (start-up, tests, tools). False on failure.
    bool LoadSceneNow(std::string_view name);
    // Puts a ready-made scene in place of the active one (tests, tools).
    void ReplaceActiveScene(std::unique_ptr<Scene> scene);
    // Called after each scene load with the new active scene.
    int OnSceneLoaded(std::function<void(Scene&)> fn);
    void RemoveSceneLoaded(int id);
    void DontDestroyOnLoad(GameObject* go);

    // ---- objects
    void Destroy(Object* obj, float delay = 0);
    void RegisterLive(GameObject* go);  // object entered a live scene
    void RegisterComponent(Component* c);
    void QueueStart(Component* c);
    // A component that now has sequences or timed calls gets ticked from here on.
    void NoteTimers(Component* c);
    const std::vector<Component*>& LiveComponents() const { return components_; }

    // ---- services owned by this engine: every piece of state the game shares beyond one object
    // (physics, input, the session records, the hooks between libraries...). Made on first use,
    // freed after the scenes in the reverse order they were made, so components can still reach
    // them while tearing down. A new engine starts with none.
    template <class T>
    T& Service() {
        const std::size_t id = ServiceId<T>();
        if (id >= services_.size()) services_.resize(id + 1);
        auto& slot = services_[id];
        if (!slot) {
            slot = std::make_shared<T>();
            serviceOrder_.push_back(id);
        }
        return *static_cast<T*>(slot.get());
    }
    template <class T>
    T* FindService() const {
        const std::size_t id = ServiceId<T>();
        return id < services_.size() ? static_cast<T*>(services_[id].get()) : nullptr;
    }

    // ---- subsystems
    void AddSubsystem(EngineSubsystem* s);
    void RemoveSubsystem(EngineSubsystem* s);

    // The one random generator of gameplay (particles, sirens, fighters' aim and damage).
    // Seeded, so runs repeat.
    std::mt19937& Random() { return rng_; }
    void Seed(uint32_t seed) { rng_.seed(seed); }

    // Runs a hook; an exception is logged with the object's path and the component's type.
    template <class F>
    static void SafeCall(Component* c, const char* hook, F&& f) {
        try {
            f();
        } catch (const std::exception& e) {
            ReportHookError(c, hook, e.what());
        } catch (...) {
            ReportHookError(c, hook, "unknown exception");
        }
    }
    static void ReportHookError(Component* c, const char* hook, const char* what);

private:
    static std::size_t NextServiceId();
    template <class T>
    static std::size_t ServiceId() {
        static const std::size_t id = NextServiceId();
        return id;
    }

    struct PendingLoad {
        std::string name;
        int buildIndex;
        std::shared_ptr<AsyncOperation> op;  // null: load at once
        std::unique_ptr<Scene> staged;
        int framesStaged = 0;
    };
    struct PendingDestroy {
        Object* obj;
        uint32_t slot, gen;
        float remaining;
    };
    void FixedStep();
    void RunStarts();
    void RunUpdates(const std::vector<Component*>& list, void (Component::*hook)(), const char* name);
    void TickTimers();
    void ProcessDestroys();
    void FreeDestroyed();
    void ProcessLoads();
    bool QueueLoad(std::string name, int index, std::shared_ptr<AsyncOperation> op);
    std::unique_ptr<Scene> BuildScene(const std::string& name, int index, bool& ok);
    void ActivateScene(std::unique_ptr<Scene> scene);
    void UnloadScene(Scene& scene);
    void DestroyNow(GameObject* go);
    void DestroyNow(Component* c);
    int IndexOf(std::string_view name) const;

    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> active_;
    std::vector<std::string> buildList_;
    SceneSource source_;
    std::vector<PendingLoad> loads_;
    std::vector<PendingDestroy> destroys_;
    std::vector<Component*> components_;
    // Per-hook lists, so components without a hook cost nothing in its pass.
    std::vector<Component*> updaters_, fixedUpdaters_, lateUpdaters_, timed_;
    std::vector<Component*> pendingStart_;
    std::vector<std::unique_ptr<GameObject>> doomedObjects_;
    std::vector<std::unique_ptr<Component>> doomedComponents_;
    std::vector<EngineSubsystem*> subsystems_;
    std::vector<std::pair<int, std::function<void(Scene&)>>> loadedHandlers_;
    int nextHandler_ = 1;
    bool componentsDirty_ = false;
    std::vector<std::shared_ptr<void>> services_;      // by ServiceId
    std::vector<std::size_t> serviceOrder_;            // ids, as made
    std::mt19937 rng_{12345};
    Engine* previous_ = nullptr;
};

// A class-wide value of the game (`LanguageManager::mLanguage`, `BikeSelectionHandler::vehcileNumber`,
// a hook between libraries) whose storage is the running engine's: declared as a static member,
// read and assigned like the plain value, and back to its first value in every new engine.
//
//   static inline EngineValue<std::int32_t> vehcileNumber{1};
//   vehcileNumber = 2;  int n = vehcileNumber;  vehcileNumber.get()();
template <class T>
class EngineValue {
public:
    EngineValue() = default;
    explicit EngineValue(T first) : first_(std::move(first)) {}
    EngineValue(const EngineValue&) = delete;
    EngineValue& operator=(const EngineValue&) = delete;

    T& get() const {
        auto& table = Engine::Current().Service<Table>();
        auto it = table.values.find(this);
        if (it == table.values.end()) it = table.values.emplace(this, first_).first;
        return it->second;
    }
    operator T&() const { return get(); }
    // For hooks (a std::function): set or not, and the call.
    explicit operator bool() const
        requires std::is_constructible_v<bool, T&>
    {
        return static_cast<bool>(get());
    }
    template <class... A>
    decltype(auto) operator()(A&&... a) const {
        return get()(std::forward<A>(a)...);
    }
    template <class U>
    EngineValue& operator=(U&& v) {
        get() = std::forward<U>(v);
        return *this;
    }

    friend bool operator==(const EngineValue& a, const T& b) { return a.get() == b; }

private:
    struct Table {
        std::unordered_map<const EngineValue*, T> values;
    };
    T first_{};
};

// The one object of a component type the game reaches through `T::Instance()`, held by the
// running engine; it reads empty once the object is freed.
template <class T>
Ref<T>& RecordedInstance() {
    struct Slot {
        Ref<T> ref;
    };
    return Engine::Current().Service<Slot>().ref;
}

// Shorthands used throughout gameplay code.
void Destroy(Object* obj, float delay = 0);
void DontDestroyOnLoad(GameObject* go);

// The scene-wide look-ups walk every object, and the game and the front end ask for the same few
// types every frame (the camera, the listener, the fade, the map's markers): each answer is kept
// by the running engine until the objects change (Object::StructureVersion).
template <class T>
const std::vector<T*>& FoundObjectsOfType(bool includeInactive) {
    struct Found {
        uint64_t version[2] = {~0ull, ~0ull};
        std::vector<T*> items[2];
    };
    Found& found = Engine::Current().Service<Found>();
    const int k = includeInactive ? 1 : 0;
    if (found.version[k] != Object::StructureVersion()) {
        std::vector<T*>& out = found.items[k];
        out.clear();
        for (Scene* s : Engine::Current().LoadedScenes())
            for (auto& go : s->Objects()) {
                if (go->IsDestroying() || (!includeInactive && !go->activeInHierarchy())) continue;
                for (auto& c : go->components())
                    if (!c->IsDestroying())
                        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
            }
        found.version[k] = Object::StructureVersion();
    }
    return found.items[k];
}
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    const std::vector<T*>& all = FoundObjectsOfType<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    return FoundObjectsOfType<T>(includeInactive);
}

}  // namespace sc
