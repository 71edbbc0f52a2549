// Base of everything the scene owns (objects and components) and the weak
// handle `Ref<T>` that reads empty once its target is gone.
//
// Each live object holds a slot in a handle table; destroying it bumps the slot's
// generation, so any Ref made earlier no longer matches and reads as null.
#pragma once

#include <cstdint>
#include <string>

namespace sc {

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint32_t HandleSlot() const { return slot_; }
    uint32_t HandleGeneration() const { return gen_; }
    // True from Destroy() until the object is actually freed at the end of the frame.
    bool IsDestroying() const { return destroying_; }

    static bool HandleValid(uint32_t slot, uint32_t gen);
    static uint32_t LiveObjectCount();

    // Counts changes to what the scene-wide look-ups (FindObjectsOfType) can see: objects
    // entering or leaving a scene, components added or removed, activity switched, objects
    // marked for destruction, the active scene replaced. Their results are kept until it moves.
    static uint64_t StructureVersion() { return structureVersion_; }
    static void StructureChanged() { ++structureVersion_; }

protected:
    friend class Engine;
    friend class GameObject;
    friend class Scene;
    bool destroying_ = false;

private:
    uint32_t slot_;
    uint32_t gen_;
    static inline uint64_t structureVersion_ = 0;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { Reset(p); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) {
        Reset(o.Get());
    }

    void Reset(T* p = nullptr) {
        ptr_ = p;
        if (p) {
            const Object* o = p;
            slot_ = o->HandleSlot();
            gen_ = o->HandleGeneration();
        } else {
            slot_ = gen_ = 0;
        }
    }
    T* Get() const { return ptr_ && Object::HandleValid(slot_, gen_) ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    operator T*() const { return Get(); }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

private:
    T* ptr_ = nullptr;
    uint32_t slot_ = 0;
    uint32_t gen_ = 0;
};

}  // namespace sc
