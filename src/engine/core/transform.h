#pragma once
// Position, rotation and scale of a scene object, and its place in the hierarchy.
// Angles at the interface are degrees; Euler angles apply z, then x, then y. The world is drawn
// with y up and a more negative z in front.

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>
#include <vector>

#include "engine/core/component.h"

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4x4 = glm::mat4;

Quaternion QuaternionFromEuler(const Vector3& degrees);
Vector3 EulerFromQuaternion(const Quaternion& q);  // each angle in [0, 360)
Quaternion QuaternionAngleAxis(float degrees, const Vector3& axis);

class Transform final : public Component {
public:
    Transform() = default;
    Transform(const Transform& other);  // copies the local placement, not the hierarchy
    ~Transform() override;

    const Vector3& localPosition() const { return localPosition_; }
    const Quaternion& localRotation() const { return localRotation_; }
    const Vector3& localScale() const { return localScale_; }
    void setLocalPosition(const Vector3& p);
    void setLocalRotation(const Quaternion& q);
    void setLocalScale(const Vector3& s);
    Vector3 localEulerAngles() const { return EulerFromQuaternion(localRotation_); }
    void setLocalEulerAngles(const Vector3& degrees) { setLocalRotation(QuaternionFromEuler(degrees)); }

    Vector3 position() const;
    void setPosition(const Vector3& p);
    Quaternion rotation() const;
    void setRotation(const Quaternion& q);
    Vector3 eulerAngles() const { return EulerFromQuaternion(rotation()); }
    void setEulerAngles(const Vector3& degrees) { setRotation(QuaternionFromEuler(degrees)); }
    Vector3 lossyScale() const;
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    Vector3 right() const { return rotation() * Vector3(1, 0, 0); }
    Vector3 up() const { return rotation() * Vector3(0, 1, 0); }
    Vector3 forward() const { return rotation() * Vector3(0, 0, 1); }

    const Matrix4x4& localToWorldMatrix() const;
    // A number that changes whenever localToWorldMatrix is computed anew (after this transform or
    // one above it moved) and is never given to another transform: one who keeps what it derived
    // from the matrix under this number may use it again while the number stays the same.
    uint64_t worldStamp() const {
        if (worldDirty_) localToWorldMatrix();
        return worldStamp_;
    }
    const Matrix4x4& worldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const;  // rotation only
    Vector3 InverseTransformDirection(const Vector3& d) const;
    Vector3 TransformVector(const Vector3& v) const;  // rotation and scale
    Vector3 InverseTransformVector(const Vector3& v) const;

    void Translate(const Vector3& delta, bool inWorldSpace = false);
    void Rotate(const Vector3& eulerDegrees, bool inWorldSpace = false);

    // Hierarchy. A parent owns its children: destroying it destroys them.
    Transform* parent() const { return parent_; }
    Transform& root();
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return int(children_.size()); }
    Transform* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform& other) const;  // true for itself too
    // "A/B" below this transform, inactive children included.
    Transform* Find(std::string_view path) const;
    void DetachChildren();

    // Set whenever this transform or an ancestor moves; the physics clears it after syncing.
    bool hasChanged = true;

    // A watched transform (one the physics keeps a body or collider on) is listed when it gets
    // marked changed, so the watcher looks only at the listed ones instead of at all it knows.
    // Counted: an object may carry a body and several colliders.
    void AddWatcher();
    void RemoveWatcher();
    // The watched transforms marked since the list was last cleared; a destroyed one reads null.
    static const std::vector<Transform*>& MarkedWatched();
    static void ClearMarkedWatched();
    // Counts every change of an existing object's parent (set apart, or destroyed from under its
    // parent): what was found by walking up from an object holds while it stays the same.
    static uint64_t hierarchyChangeCount() { return hierarchyChanges_; }
    // Sets the local place without marking this transform changed (what lies below it is marked):
    // the physics writing back where it moved a body.
    void SetLocalPoseUnmarked(const Vector3& p, const Quaternion& q);

private:
    friend class SceneGraph;
    friend class GameObject;
    void MarkDirty();
    void MarkBelow();

    Vector3 localPosition_{0.0f};
    Quaternion localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 localScale_{1.0f};
    // Beside each other: reading the stamp of a clean transform touches one cache line.
    mutable bool worldDirty_ = true;
    mutable uint64_t worldStamp_ = 0;
    Transform* parent_ = nullptr;  // ownership links kept by the engine: never dangling
    std::vector<Transform*> children_;
    mutable Matrix4x4 world_{1.0f};
    // Worked out from world_'s inputs when first asked for while world_ is valid, and dropped
    // whenever world_ is worked out anew: the world rotation, scale and inverse matrix of a
    // transform that has not moved are not worked out again on every call.
    enum Cached : uint8_t { kRotation = 1, kScale = 2, kInverse = 4 };
    mutable uint8_t cached_ = 0;
    mutable Quaternion worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable Vector3 worldScale_{1.0f};
    mutable Matrix4x4 worldInverse_{1.0f};
    unsigned short watchers_ = 0;
    int markedSlot_ = -1;  // place in the marked list, or -1
    static inline uint64_t hierarchyChanges_ = 0;
};

}  // namespace engine
