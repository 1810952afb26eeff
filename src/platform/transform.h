#pragma once
// Position, rotation and scale of a game object in its parent's space, and the
// parent-child hierarchy. Rotation is a quaternion; Euler angles are degrees in
// the engine's axis order (Z, then X, then Y), read back in [0, 360).
#include <string_view>
#include <vector>

#include "platform/vec.h"

namespace eng {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject* owner) : owner_(owner) {}

    GameObject* gameObject() const { return owner_; }
    Transform* parent() const { return parent_; }
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int i) const { return children_[static_cast<size_t>(i)]; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    // Finds a descendant by a "/"-separated path of names.
    Transform* Find(const std::string_view path) const;
    bool IsChildOf(const Transform* other) const;

    // Parenting keeps the world pose when worldPositionStays is true,
    // otherwise the local values stay and the world pose changes.
    void SetParent(Transform* parent, bool worldPositionStays = true);

    Vector3 localPosition() const { return localPosition_; }
    Quaternion localRotation() const { return localRotation_; }
    Vector3 localScale() const { return localScale_; }
    void SetLocalPosition(Vector3 p) { localPosition_ = p; }
    void SetLocalRotation(Quaternion q) { localRotation_ = q; }
    void SetLocalScale(Vector3 s) { localScale_ = s; }

    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 lossyScale() const;
    void SetPosition(Vector3 p);
    void SetRotation(Quaternion q);

    Vector3 eulerAngles() const;
    Vector3 localEulerAngles() const;
    void SetEulerAngles(Vector3 e);
    void SetLocalEulerAngles(Vector3 e);

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    void LookAt(Vector3 worldTarget, Vector3 worldUp = Vector3::up());

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }

    void Translate(Vector3 worldDelta) { SetPosition(position() + worldDelta); }
    void Rotate(Vector3 eulerDegrees);  // in local space, like a local Euler step

private:
    friend class GameObject;
    friend class World;
    void DetachFromParent();

    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Vector3 localScale_{1, 1, 1};
};

}  // namespace eng
