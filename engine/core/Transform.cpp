/*
 * Keeps a tree of local positions, rotations and scales and derives world values from it on
 * demand. No world value is stored: reads climb parent_ to the root each time, while world setters
 * convert into the parent's space and hand over to the local setters. Those end in MarkChanged,
 * which raises the version of the whole subtree. SetParent edits both ends of a link, parent_ and
 * the parent's children_, then brings the GameObject's scene and active state into line.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace sc {

// Descendants are marked too because their world pose depends on this one, so the cost of a setter
// grows with the subtree.
void Transform::MarkChanged() {
    ++version_;
    for (Transform* c : children_) c->MarkChanged();
}

void Transform::SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    MarkChanged();
}
void Transform::SetLocalRotation(Quaternion q) {
    localRotation_ = q.normalized();
    MarkChanged();
}
void Transform::SetLocalScale(Vector3 s) {
    localScale_ = s;
    MarkChanged();
}

Vector3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

Quaternion Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

// Multiplies the scales axis by axis and ignores the rotations between levels, so it is inexact
// for a rotated child under an unevenly scaled parent.
Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    return parent_ ? Vector3::Scale(parent_->lossyScale(), s) : s;
}

void Transform::SetPosition(Vector3 p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(Quaternion q) {
    SetLocalRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
    SetPosition(p);
    SetRotation(q);
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    // Scale, then rotate, then shift. With scale 2, no rotation and position (5,0,0), local
    // (1,0,0) becomes (7,0,0). InverseTransformPoint undoes the steps in reverse.
    Vector3 p = localPosition_ + localRotation_ * Vector3::Scale(localScale_, local);
    return parent_ ? parent_->TransformPoint(p) : p;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Vector3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    Vector3 d = Quaternion::Inverse(localRotation_) * (p - localPosition_);
    // A zero scale has no inverse; that axis yields 0 instead of infinity.
    auto inv = [](float s) { return s != 0 ? 1.0f / s : 0.0f; };
    return {d.x * inv(localScale_.x), d.y * inv(localScale_.y), d.z * inv(localScale_.z)};
}

Vector3 Transform::TransformVector(Vector3 local) const {
    // Subtracting the image of the origin cancels the translation and leaves rotation and scale.
    return TransformPoint(local) - TransformPoint(Vector3::zero());
}

Vector3 Transform::InverseTransformVector(Vector3 world) const {
    return InverseTransformPoint(world) - InverseTransformPoint(Vector3::zero());
}

void Transform::Translate(Vector3 delta, bool worldSpace) {
    SetPosition(position() + (worldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(Vector3 eulers, bool worldSpace) {
    Quaternion r = Quaternion::Euler(eulers);
    // Multiplying on the left turns about the world's axes, on the right about the object's own.
    if (worldSpace)
        SetRotation(r * rotation());
    else
        SetLocalRotation(localRotation_ * r);
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float degrees) {
    Quaternion q = Quaternion::AngleAxis(degrees, axis);
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::LookAt(Vector3 worldTarget, Vector3 worldUp) {
    Vector3 d = worldTarget - position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation is kept.
    if (d.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(d, worldUp));
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

void Transform::RemoveChild(Transform* c) { std::erase(children_, c); }

void Transform::SetParent(Transform* parent, bool keepWorld) {
    if (parent == parent_ || parent == this) return;
    if (parent && parent->IsChildOf(this)) return;  // would make a loop
    // Read before relinking, since these walk the old parent chain.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    if (parent_) parent_->RemoveChild(this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (keepWorld) {
        // Converts through the new parent_, so this must follow the relinking.
        SetPosition(wp);
        SetRotation(wr);
        if (parent_) {
            Vector3 ps = parent_->lossyScale();
            // World scale 6 under a parent scale of 3 gives local 2. A zero parent scale cannot be
            // divided out, so the world value is taken as it is.
            auto div = [](float a, float b) { return b != 0 ? a / b : a; };
            localScale_ = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
        } else {
            localScale_ = ws;
        }
    }
    MarkChanged();
    GameObject* go = gameObject();
    if (!go) return;
    // A new parent may live in another scene (the persistent one) and may be inactive.
    if (parent_ && parent_->gameObject()->scene() != go->scene() && go->scene() && parent_->gameObject()->scene()) {
        Scene* from = go->scene();
        Scene* to = parent_->gameObject()->scene();
        // The whole subtree changes scene, so descendants do not stay behind in the old one.
        for (GameObject* g : go->Subtree()) to->Adopt(from->Release(g));
    }
    go->RefreshActive(parent_ ? parent_->gameObject()->activeInHierarchy() : go->scene() && go->scene()->isLoaded());
}

Transform* Transform::Find(std::string_view name) const {
    size_t slash = name.find('/');
    std::string_view head = name.substr(0, slash);
    // Siblings may share a name: for "a/b", if the first "a" has no "b" below it, the next "a" is
    // tried.
    for (Transform* c : children_) {
        GameObject* g = c->gameObject();
        if (g && !g->IsDestroying() && g->name == head) {
            if (slash == std::string_view::npos) return c;
            if (Transform* t = c->Find(name.substr(slash + 1))) return t;
        }
    }
    return nullptr;
}

bool Transform::IsChildOf(const Transform* other) const {
    // Starts at this transform, so it counts as a child of itself.
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

void Transform::SetSiblingIndex(int i) {
    if (!parent_) return;
    auto& v = parent_->children_;
    // Taken out before clamping, so i is the index in the final order: among 3 siblings, 9 becomes
    // 2, the last place.
    std::erase(v, this);
    i = std::clamp(i, 0, static_cast<int>(v.size()));
    v.insert(v.begin() + i, this);
}

}  // namespace sc
