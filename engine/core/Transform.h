// Position, rotation and scale of a GameObject within its parent.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace sc {

// A node of the object tree. Only local values are stored; the world accessors recompute theirs
// through the ancestors on every call, so keep the result in a local variable when it is needed
// repeatedly.
class Transform : public Component {
public:
    Vector3 localPosition() const { return localPosition_; }
    Quaternion localRotation() const { return localRotation_; }
    Vector3 localScale() const { return localScale_; }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalPosition(Vector3 p);
    void SetLocalRotation(Quaternion q);
    void SetLocalScale(Vector3 s);
    void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }

    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    Vector3 lossyScale() const;
    void SetPosition(Vector3 p);
    void SetRotation(Quaternion q);
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    // Either order of the two gives the same pose, since an object's own rotation does not affect
    // its position.
    void SetPositionAndRotation(Vector3 p, Quaternion q);

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    // Rotation only, so the length is kept; TransformVector applies scale as well.
    Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
    Vector3 InverseTransformDirection(Vector3 world) const { return Quaternion::Inverse(rotation()) * world; }
    Vector3 TransformVector(Vector3 local) const;
    Vector3 InverseTransformVector(Vector3 world) const;

    void Translate(Vector3 delta, bool worldSpace = false);
    void Rotate(Vector3 eulers, bool worldSpace = false);
    void RotateAround(Vector3 point, Vector3 axis, float degrees);
    void LookAt(Vector3 worldTarget, Vector3 worldUp = Vector3::up());
    void LookAt(const Transform& target, Vector3 worldUp = Vector3::up()) { LookAt(target.position(), worldUp); }

    Transform* parent() const { return parent_; }
    // keepWorld: the object stays where it is in the world.
    void SetParent(Transform* parent, bool keepWorld = true);
    Transform* root();
    int childCount() const { return static_cast<int>(children_.size()); }
    // Bounds-checked: an index out of range throws std::out_of_range, and a negative one does too
    // because the cast makes it huge.
    Transform* GetChild(int i) const { return children_.at(static_cast<size_t>(i)); }
    // A live reference: SetParent and SetSiblingIndex change this vector, so copy it before
    // reparenting children in a loop.
    const std::vector<Transform*>& children() const { return children_; }
    // Direct child by name, or a path of names separated by '/'.
    Transform* Find(std::string_view name) const;
    bool IsChildOf(const Transform* other) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int i);

    // Incremented on every change of this transform or an ancestor; physics uses it
    // to notice objects moved by hand.
    uint64_t version() const { return version_; }

private:
    // Friends can write the fields directly; doing so skips MarkChanged, and the version then
    // stays put.
    friend class GameObject;
    friend class Engine;
    void MarkChanged();
    void RemoveChild(Transform* c);

    Vector3 localPosition_;
    // Kept at unit length by SetLocalRotation, which normalizes its input.
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::one();
    // Null for a root, whose local values are then its world values.
    Transform* parent_ = nullptr;
    // Non-owning pointers in sibling order. A child listed here has this transform as its parent_,
    // and SetParent updates both sides.
    std::vector<Transform*> children_;
    uint64_t version_ = 0;
};

}  // namespace sc
