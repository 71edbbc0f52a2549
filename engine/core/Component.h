// Base of every behaviour attached to a GameObject.
//
// Hooks run in this order within a frame: fixed steps (FixedUpdate, the physics
// step, then trigger and collision events), Start for components that have not
// started yet, Update, sequences and timed calls, LateUpdate, then destruction.
// Awake runs when the object first becomes active; Start once before the first Update.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Sequence.h"

namespace sc {

class GameObject;
class Transform;
class Collider;
struct Collision;

// Bits saying which hooks a component type overrides, so the loop skips the rest.
enum HookBits : uint32_t {
    kHookUpdate = 1u << 0,
    kHookFixedUpdate = 1u << 1,
    kHookLateUpdate = 1u << 2,
    kHookAll = 0xffffffffu,
};

class Component : public Object {
public:
    Component();
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    // The registered type name ("LevelManager"), or the C++ name if unregistered.
    std::string TypeName() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const;

    // Hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnTriggerExit(Collider& other) {}
    virtual void OnCollisionEnter(const Collision& collision) {}
    virtual void OnAnimatorIK(int layerIndex) {}

    // Sequences: run at once up to the first wait, then from the frame loop.
    // The returned id can stop it; sequences end when the component is destroyed
    // or its object is deactivated.
    int StartSequence(Sequence seq);
    void StopSequence(int id);
    void StopAllSequences();
    int RunningSequenceCount() const;

    // Timed calls in scaled time. A first delay of 0 runs the call at once.
    void Invoke(std::function<void()> fn, float delay, std::string name = {});
    void InvokeRepeating(std::function<void()> fn, float first, float period, std::string name = {});
    void CancelInvoke();
    void CancelInvoke(const std::string& name);
    bool IsInvoking() const;
    bool IsInvoking(const std::string& name) const;

    template <class T>
    T* GetComponent() const;

    // Engine bookkeeping.
    uint32_t hookBits = kHookAll;
    bool awoken = false;
    bool started = false;
    bool registered = false;
    bool inTimedList = false;

    struct RunningSequence {
        int id;
        Sequence seq;
        std::shared_ptr<SequenceState> state;
    };
    struct TimedCall {
        std::function<void()> fn;
        std::string name;
        float remaining;
        float period;  // <= 0: once
        bool cancelled = false;
    };
    // Advances sequences and timed calls by one frame (called by the engine).
    void TickTimers(float scaledDt, float unscaledDt);
    bool HasTimers() const { return !sequences_.empty() || !calls_.empty(); }

private:
    friend class GameObject;
    void ReportSequenceError(const std::exception_ptr& e);

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    std::vector<RunningSequence> sequences_;
    std::vector<TimedCall> calls_;
    int nextSequenceId_ = 1;
};

}  // namespace sc
// Component::GetComponent is defined in GameObject.h.
