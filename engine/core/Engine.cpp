/*
 * Owns the frame loop, the component lists it walks, the scenes and the per-engine services.
 * Destroy and LoadScene queue their work for the end of the frame, so such a request leaves the
 * raw pointers in the lists valid while hooks run. Destruction has two stages: DestroyNow runs the
 * hooks and moves ownership to a doomed list, then FreeDestroyed purges the component lists and
 * releases the memory. Scene changes go through ActivateScene, which takes the old scene through
 * both stages before the new one is registered.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>

namespace sc {
namespace {
Engine* g_current = nullptr;
}

Engine::Engine() {
    // Engines nest like a stack: the newest is current and its destructor puts the previous one
    // back, so they must be destroyed in reverse order of creation.
    previous_ = g_current;
    g_current = this;
    persistent_ = std::make_unique<Scene>("DontDestroyOnLoad");
    persistent_->live_ = true;
    active_ = std::make_unique<Scene>("Untitled");
    active_->live_ = true;
}

Engine::~Engine() {
    // Scenes go first, while subsystems and services still exist, because OnDisable and OnDestroy
    // hooks may use them through Current().
    if (active_) UnloadScene(*active_);
    if (persistent_) UnloadScene(*persistent_);
    FreeDestroyed();
    active_.reset();
    persistent_.reset();
    loads_.clear();
    subsystems_.clear();
    // Newest first; one may still reach an older one while it goes.
    while (!serviceOrder_.empty()) {
        // The order list is read afresh on each turn, so a service first created during this
        // teardown is destroyed too.
        const std::size_t id = serviceOrder_.back();
        serviceOrder_.pop_back();
        std::shared_ptr<void> doomed = std::move(services_[id]);
        doomed.reset();
    }
    services_.clear();
    g_current = previous_;
}

Engine& Engine::Current() {
    if (!g_current)
        throw std::logic_error("No engine is running: game code needs an Engine (the game, a tool or a test makes one)");
    return *g_current;
}

std::size_t Engine::NextServiceId() {
    // Shared by every engine in the process; being atomic, it gives two threads different ids.
    static std::atomic<std::size_t> next{0};
    return next++;
}
Engine* Engine::CurrentOrNull() { return g_current; }

void Engine::ReportHookError(Component* c, const char* hook, const char* what) {
    std::string where = c && c->gameObject() ? c->gameObject()->Path() : std::string("?");
    std::string type = c ? c->TypeName() : std::string("?");
    Log::Error("Exception in " + std::string(hook) + " of " + type + " on " + where + ": " + what);
}

// ---- loop -------------------------------------------------------------------------------------

void Engine::Frame(float unscaledDt) {
    if (unscaledDt < 0) unscaledDt = 0;
    time.unscaledDeltaTime = unscaledDt;
    // The cap applies before the scale: a 0.5 s frame with a maximum of 0.1 and a scale of 2 gives
    // 0.2, while the unscaled clock moves the full 0.5.
    float dt = std::min(unscaledDt, time.maximumDeltaTime) * time.timeScale;
    time.deltaTime = dt;
    time.time += dt;
    time.unscaledTime += unscaledDt;
    time.timeSinceLevelLoad += dt;
    ++time.frameCount;

    // The subsystem loops walk copies, so a subsystem may add or remove entries from inside its
    // callback.
    for (auto* s : std::vector<EngineSubsystem*>(subsystems_)) s->BeginFrame();

    // Starting here lets new components take part in this frame's fixed steps; the second call
    // below catches those made during the steps, before Update.
    RunStarts();
    time.fixedAccumulator += dt;
    int steps = 0;
    // A step of 0.02 and a frame of 0.05 give two steps and carry 0.01 over. The small tolerance
    // stops rounding from delaying a step that is due.
    while (time.fixedAccumulator + 1e-6f >= time.fixedDeltaTime && steps < 50) {
        time.fixedAccumulator -= time.fixedDeltaTime;
        FixedStep();
        ++steps;
    }
    // At the step limit the backlog is dropped, so one very slow frame does not burden the frames
    // after it.
    if (steps == 50) time.fixedAccumulator = 0;

    RunStarts();
    RunUpdates(updaters_, &Component::Update, "Update");
    TickTimers();
    RunUpdates(lateUpdaters_, &Component::LateUpdate, "LateUpdate");

    for (auto* s : std::vector<EngineSubsystem*>(subsystems_)) s->EndFrame();
    // Destroys come before loads, so objects due now get their hooks while their own scene is
    // still active.
    ProcessDestroys();
    ProcessLoads();
    FreeDestroyed();
}

void Engine::RunFrames(int frames, float dt) {
    for (int i = 0; i < frames; ++i) Frame(dt);
}

void Engine::RunSeconds(float seconds, float dt) {
    // Rounds to the nearest whole frame: 1 s at 0.3 s per frame runs 3 frames. dt must not be 0.
    int n = static_cast<int>(seconds / dt + 0.5f);
    RunFrames(n, dt);
}

void Engine::FixedStep() {
    time.inFixedStep = true;
    time.fixedTime += time.fixedDeltaTime;
    // The count is fixed up front and items are read by index, so hooks may append to the list,
    // but nothing may erase from it during the pass.
    size_t n = fixedUpdaters_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = fixedUpdaters_[i];
        if (!c->started || !c->isActiveAndEnabled()) continue;
        SafeCall(c, "FixedUpdate", [&] { c->FixedUpdate(); });
    }
    for (auto* s : std::vector<EngineSubsystem*>(subsystems_)) s->FixedStep(time.fixedDeltaTime);
    time.inFixedStep = false;
}

void Engine::QueueStart(Component* c) { pendingStart_.push_back(c); }

void Engine::RunStarts() {
    // Start may create components that also need starting.
    int guard = 0;
    while (!pendingStart_.empty() && guard++ < 100) {
        std::vector<Component*> batch;
        // Swapping leaves the queue empty for whatever these Start calls add, which the next round
        // picks up. After 100 rounds the rest waits for a later call.
        batch.swap(pendingStart_);
        for (Component* c : batch) {
            // An inactive component is dropped from the queue, not kept; SetEnabled queues it
            // again when it is switched on.
            if (c->started || c->IsDestroying() || !c->isActiveAndEnabled()) continue;
            // Set before the call, so a component queued twice is started once.
            c->started = true;
            SafeCall(c, "Start", [&] { c->Start(); });
        }
    }
}

void Engine::RunUpdates(const std::vector<Component*>& list, void (Component::*hook)(), const char* name) {
    // Components added during the pass wait for the next frame.
    size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (!c->started || !c->isActiveAndEnabled()) continue;
        SafeCall(c, name, [&] { (c->*hook)(); });
    }
}

void Engine::TickTimers() {
    size_t n = timed_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = timed_[i];
        // There is no check for enabled here: the timers of a disabled component keep running.
        if (c->IsDestroying() || !c->HasTimers()) continue;
        c->TickTimers(time.deltaTime, time.unscaledDeltaTime);
    }
    std::erase_if(timed_, [](Component* c) {
        // Destroyed components leave the list, those with timers stay, and the idle ones leave
        // with their flag cleared so NoteTimers can add them again.
        if (c->IsDestroying() || c->HasTimers()) return c->IsDestroying();
        c->inTimedList = false;
        return true;
    });
}

void Engine::NoteTimers(Component* c) {
    // A component not yet registered is skipped, because RegisterComponent looks for waiting
    // timers itself.
    if (!c->registered || c->inTimedList) return;
    c->inTimedList = true;
    timed_.push_back(c);
}

// ---- objects ----------------------------------------------------------------------------------

void Engine::RegisterComponent(Component* c) {
    if (c->registered) return;
    c->registered = true;
    components_.push_back(c);
    // hookBits starts with all bits set, so a component whose bits were not narrowed joins all
    // three lists.
    if (c->hookBits & kHookUpdate) updaters_.push_back(c);
    if (c->hookBits & kHookFixedUpdate) fixedUpdaters_.push_back(c);
    if (c->hookBits & kHookLateUpdate) lateUpdaters_.push_back(c);
    if (c->HasTimers()) NoteTimers(c);
}

void Engine::RegisterLive(GameObject* go) {
    for (auto& c : go->components()) RegisterComponent(c.get());
}

void Engine::Destroy(Object* obj, float delay) {
    if (!obj || obj->IsDestroying()) return;
    if (dynamic_cast<Transform*>(obj)) {
        Log::Warning("A Transform cannot be destroyed on its own; destroy its GameObject");
        return;
    }
    // The slot and generation let ProcessDestroys tell that the object is already gone without
    // touching the pointer.
    destroys_.push_back({obj, obj->HandleSlot(), obj->HandleGeneration(), delay});
}

void Engine::ProcessDestroys() {
    std::vector<PendingDestroy> due;
    for (auto& d : destroys_) {
        if (!Object::HandleValid(d.slot, d.gen)) {
            d.remaining = -1e9f;  // gone already: drop
            continue;
        }
        d.remaining -= time.deltaTime;
        // Due entries are copied out because OnDestroy hooks may call Destroy and grow destroys_;
        // such new requests wait for the next frame.
        if (d.remaining <= 0) due.push_back(d);
    }
    std::erase_if(destroys_, [](const PendingDestroy& d) { return d.remaining <= 0; });
    for (auto& d : due) {
        // Checked again, since an earlier entry may have taken this object along with its parent,
        // or the same object may have been queued twice.
        if (!Object::HandleValid(d.slot, d.gen) || d.obj->IsDestroying()) continue;
        if (auto* go = dynamic_cast<GameObject*>(d.obj))
            DestroyNow(go);
        else if (auto* c = dynamic_cast<Component*>(d.obj))
            DestroyNow(c);
    }
}

void Engine::DestroyNow(GameObject* go) {
    // Disable and destroy hooks run children first, while the whole tree still exists.
    std::vector<GameObject*> order = go->Subtree();
    // Walking backwards puts children first, which relies on Subtree listing parents before their
    // children.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        GameObject* g = *it;
        if (g->activeInHierarchy()) {
            // Cleared before the hooks run, so code in them already sees the object as inactive.
            g->activeInHierarchy_ = false;
            Object::StructureChanged();
            g->DeactivateComponents();
        }
        for (auto& c : g->components_)
            if (c->awoken) SafeCall(c.get(), "OnDestroy", [&] { c->OnDestroy(); });
    }
    // Marking waits until the hooks are done. The root is then unlinked from its surviving parent,
    // and ownership moves to the doomed list, which keeps the memory alive for pointers still in
    // the component lists.
    go->MarkDestroyRecursive();
    if (Transform* p = go->transform()->parent()) p->RemoveChild(go->transform());
    go->transform()->parent_ = nullptr;
    for (GameObject* g : order) {
        Scene* s = g->scene();
        if (!s) continue;
        if (auto owned = s->Release(g)) doomedObjects_.push_back(std::move(owned));
    }
    componentsDirty_ = true;
}

void Engine::DestroyNow(Component* c) {
    GameObject* go = c->gameObject();
    // OnDisable has to come before destroying_ is set, because isActiveAndEnabled is false from
    // then on.
    if (c->isActiveAndEnabled() && c->awoken) SafeCall(c, "OnDisable", [&] { c->OnDisable(); });
    if (c->awoken) SafeCall(c, "OnDestroy", [&] { c->OnDestroy(); });
    c->destroying_ = true;
    Object::StructureChanged();
    auto& list = go->components_;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == c) {
            doomedComponents_.push_back(std::move(*it));
            list.erase(it);
            break;
        }
    }
    componentsDirty_ = true;
}

void Engine::FreeDestroyed() {
    if (!componentsDirty_ && doomedObjects_.empty() && doomedComponents_.empty()) return;
    auto doomed = [](Component* c) { return c->IsDestroying(); };
    // The lists are purged first because the test reads the components themselves, which must
    // still be in memory.
    std::erase_if(components_, doomed);
    std::erase_if(updaters_, doomed);
    std::erase_if(fixedUpdaters_, doomed);
    std::erase_if(lateUpdaters_, doomed);
    std::erase_if(timed_, doomed);
    std::erase_if(pendingStart_, [](Component* c) { return c->IsDestroying(); });
    doomedComponents_.clear();
    // Free children before parents so no destructor touches a freed parent.
    while (!doomedObjects_.empty()) {
        // Swapping out a batch lets destructors doom further objects; the loop goes on until none
        // remain.
        std::vector<std::unique_ptr<GameObject>> batch;
        batch.swap(doomedObjects_);
        for (auto& g : batch) {
            // Links are cut across the whole batch before its first destructor runs, so the order
            // of freeing within it does not matter.
            g->transform()->children_.clear();
            g->transform()->parent_ = nullptr;
        }
        batch.clear();
    }
    componentsDirty_ = false;
}

// ---- subsystems -------------------------------------------------------------------------------

void Engine::AddSubsystem(EngineSubsystem* s) {
    if (std::find(subsystems_.begin(), subsystems_.end(), s) == subsystems_.end()) subsystems_.push_back(s);
}
void Engine::RemoveSubsystem(EngineSubsystem* s) { std::erase(subsystems_, s); }

// ---- scenes -----------------------------------------------------------------------------------

Scene& Engine::ActiveScene() { return *active_; }

std::vector<Scene*> Engine::LoadedScenes() { return {active_.get(), persistent_.get()}; }

int Engine::IndexOf(std::string_view name) const {
    for (size_t i = 0; i < buildList_.size(); ++i)
        if (buildList_[i] == name) return static_cast<int>(i);
    return -1;
}

bool Engine::QueueLoad(std::string name, int index, std::shared_ptr<AsyncOperation> op) {
    // IndexOf gives -1 for an unknown name, which ends up here.
    if (index < 0) {
        Log::Error("Scene '" + name + "' is not in the build list");
        if (op) op->failed = true;
        return false;
    }
    loads_.push_back({std::move(name), index, std::move(op), nullptr, 0});
    return true;
}

bool Engine::LoadScene(std::string_view name) {
    return QueueLoad(std::string(name), IndexOf(name), nullptr);
}

bool Engine::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
        Log::Error("No scene at build position " + std::to_string(buildIndex));
        return false;
    }
    return QueueLoad(buildList_[static_cast<size_t>(buildIndex)], buildIndex, nullptr);
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(std::string_view name) {
    auto op = std::make_shared<AsyncOperation>();
    QueueLoad(std::string(name), IndexOf(name), op);
    return op;
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(int buildIndex) {
    auto op = std::make_shared<AsyncOperation>();
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
        Log::Error("No scene at build position " + std::to_string(buildIndex));
        op->failed = true;
        return op;
    }
    QueueLoad(buildList_[static_cast<size_t>(buildIndex)], buildIndex, op);
    return op;
}

std::unique_ptr<Scene> Engine::BuildScene(const std::string& name, int index, bool& ok) {
    ok = false;
    if (!source_) {
        Log::Error("No scene source to load '" + name + "' from");
        return nullptr;
    }
    std::vector<std::string> errors;
    auto scene = source_(name, index, errors);
    // Reported errors reject the scene even when the source did return one.
    if (!scene || !errors.empty()) {
        Log::Error("Scene '" + name + "' failed to load:");
        for (auto& e : errors) Log::Error("  " + e);
        return nullptr;
    }
    ok = true;
    return scene;
}

// Works at once instead of at the end of the frame, and frees the old scene's components before
// returning, so it must not be called from a hook the frame loop is running. If the build fails,
// the current scene stays.
bool Engine::LoadSceneNow(std::string_view name) {
    bool ok = false;
    auto scene = BuildScene(std::string(name), IndexOf(name), ok);
    if (!ok) return false;
    ActivateScene(std::move(scene));
    FreeDestroyed();
    return true;
}

void Engine::ReplaceActiveScene(std::unique_ptr<Scene> scene) {
    ActivateScene(std::move(scene));
    FreeDestroyed();
}

void Engine::ProcessLoads() {
    // A load finishes at the end of the frame it was asked in; a background load
    // shows progress for a few frames first. Only the newest finished load wins.
    std::vector<PendingLoad> ready;
    for (auto& l : loads_) {
        if (!l.op) {
            ready.push_back(std::move(l));
            // The cleared name marks the entry for removal below; a moved-from string is not sure
            // to be empty.
            l.name.clear();
            continue;
        }
        if (!l.staged && !l.op->failed) {
            bool ok = false;
            l.staged = BuildScene(l.name, l.buildIndex, ok);
            if (!ok) {
                l.op->failed = true;
                l.op->isDone = true;
                continue;
            }
        }
        ++l.framesStaged;
        // Progress goes 0.3, 0.6, 0.9, so a background load is ready on its third frame, counting
        // the one that built it. With allowSceneActivation off it stays at 0.9.
        l.op->progress = std::min(0.9f, 0.3f * static_cast<float>(l.framesStaged));
        if (l.op->progress >= 0.9f && l.op->allowSceneActivation) {
            ready.push_back(std::move(l));
            l.name.clear();
        }
    }
    std::erase_if(loads_, [](const PendingLoad& l) { return l.name.empty() || (l.op && l.op->failed); });
    // Ready loads are activated in turn, each unloading the one before, so the last to succeed
    // stays. A failed build leaves the current scene in place.
    for (auto& l : ready) {
        std::unique_ptr<Scene> scene = std::move(l.staged);
        bool ok = true;
        if (!scene) scene = BuildScene(l.name, l.buildIndex, ok);
        if (!ok) continue;
        ActivateScene(std::move(scene));
        if (l.op) {
            l.op->progress = 1;
            l.op->isDone = true;
        }
    }
}

void Engine::UnloadScene(Scene& scene) {
    // Subsystems hear of the unload while the scene's objects still exist.
    for (auto* s : std::vector<EngineSubsystem*>(subsystems_)) s->SceneUnloading(scene);
    for (GameObject* root : scene.RootObjects()) DestroyNow(root);
    scene.live_ = false;
}

void Engine::ActivateScene(std::unique_ptr<Scene> scene) {
    if (active_) {
        UnloadScene(*active_);
        // Clears the old components out of the lists before the new scene registers its own.
        FreeDestroyed();
    }
    active_ = std::move(scene);
    Object::StructureChanged();
    time.timeSinceLevelLoad = 0;
    active_->live_ = true;
    // Registering comes before activation, so timers started by hooks during activation find their
    // component registered and are accepted by NoteTimers.
    for (auto& g : active_->Objects()) RegisterLive(g.get());
    for (GameObject* root : active_->RootObjects()) root->RefreshActive(true);
    // Walks a copy, so a handler may remove itself or add others.
    for (auto& [id, fn] : std::vector(loadedHandlers_)) fn(*active_);
}

int Engine::OnSceneLoaded(std::function<void(Scene&)> fn) {
    int id = nextHandler_++;
    loadedHandlers_.emplace_back(id, std::move(fn));
    return id;
}

void Engine::RemoveSceneLoaded(int id) {
    std::erase_if(loadedHandlers_, [id](auto& p) { return p.first == id; });
}

void Engine::DontDestroyOnLoad(GameObject* go) {
    if (!go) return;
    // The whole tree moves, even when go is a child, because a parent and its children must share
    // a scene.
    GameObject* root = go->transform()->root()->gameObject();
    Scene* from = root->scene();
    if (!from || from == persistent_.get()) return;
    // Move without re-running activation: the objects stay as they are.
    for (GameObject* g : root->Subtree()) {
        auto owned = from->Release(g);
        if (!owned) continue;
        owned->scene_ = persistent_.get();
        persistent_->objects_.push_back(std::move(owned));
    }
    Object::StructureChanged();
}

void Destroy(Object* obj, float delay) { Engine::Current().Destroy(obj, delay); }
void DontDestroyOnLoad(GameObject* go) { Engine::Current().DontDestroyOnLoad(go); }

}  // namespace sc
