/*
 * Keeps each object's place in a tree as position, rotation and scale relative to its parent, and
 * works out world values on demand by recursing up the parent links, so nothing cached can go
 * stale when an ancestor moves. World setters convert back into the parent's space before storing.
 * The parent link and the parent's child list describe the same edge, so reparenting changes both.
 */
#include "platform/transform.h"

#include <algorithm>

#include "platform/math.h"
#include "platform/object.h"

namespace eng {

Vector3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

Quaternion Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

// Multiplies scales axis by axis and ignores rotation, so it is only approximate under a rotated
// parent with uneven scale.
Vector3 Transform::lossyScale() const {
    return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

// Scales, rotates, then translates at each level: with position (1,0,0), scale 2 and no rotation,
// (3,0,0) becomes (7,0,0).
Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector3 p = localPosition_ + localRotation_ * Vector3::Scale(localScale_, local);
    return parent_ ? parent_->TransformPoint(p) : p;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Vector3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    Vector3 d = localRotation_.Inverse() * (p - localPosition_);
    // An axis scaled to zero has no inverse; it gives 0 rather than infinity or NaN.
    auto safeDiv = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    return {safeDiv(d.x, localScale_.x), safeDiv(d.y, localScale_.y), safeDiv(d.z, localScale_.z)};
}

void Transform::SetPosition(Vector3 p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
}

void Transform::SetRotation(Quaternion q) {
    localRotation_ = parent_ ? math::Normalize(parent_->rotation().Inverse() * q) : q;
}

Vector3 Transform::eulerAngles() const { return math::ToEuler(rotation()); }
Vector3 Transform::localEulerAngles() const { return math::ToEuler(localRotation_); }
void Transform::SetEulerAngles(Vector3 e) { SetRotation(math::Euler(e)); }
void Transform::SetLocalEulerAngles(Vector3 e) { localRotation_ = math::Euler(e); }

void Transform::Rotate(Vector3 eulerDegrees) {
    localRotation_ = math::Normalize(localRotation_ * math::Euler(eulerDegrees));
}

void Transform::LookAt(Vector3 worldTarget, Vector3 worldUp) {
    Vector3 dir = worldTarget - position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation stays.
    if (dir.SqrMagnitude() < 1e-12f) return;
    SetRotation(math::LookRotation(dir, worldUp));
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    parent_ = nullptr;
    GameObject::HierarchyChanged();
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    // IsChildOf also counts the transform itself, so this refuses both self-parenting and cycles,
    // which would make the upward recursion endless.
    if (parent == parent_ || (parent && parent->IsChildOf(this))) return;
    // Activity and world values must be read before detaching, while they still reflect the old
    // parent.
    bool wasActive = owner_->activeInHierarchy();
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    DetachFromParent();
    if (parent) {
        parent_ = parent;
        parent->children_.push_back(this);
        GameObject::HierarchyChanged();
    }
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
        // World scale 2 under a parent scale of 4 stores 0.5; a zero parent axis stores the world
        // scale itself.
        auto safeDiv = [](float a, float b) { return b == 0 ? a : a / b; };
        localScale_ = {safeDiv(ws.x, ps.x), safeDiv(ws.y, ps.y), safeDiv(ws.z, ps.z)};
    }
    owner_->PropagateActivation(wasActive);
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& sib = parent_->children_;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    // The index counts the siblings left after removal: moving A to 2 in A, B, C gives B, C, A.
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, this);
}
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

// Follows child names separated by slashes, taking the first match at each level without
// backtracking; an empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (c->owner_->name() == part) { next = c; break; }
        if (!next) return nullptr;
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

}  // namespace eng
