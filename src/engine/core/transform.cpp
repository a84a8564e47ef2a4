/*
 * Holds an object's local placement and works out its world placement on demand. A setter stores
 * the local value and marks this transform and those below it dirty; the next matrix read
 * recomputes up the parent chain and drops the cached rotation, scale and inverse. World setters
 * convert into the parent's space and go through the local ones. Alongside this runs a shared list
 * of watched transforms that were marked changed, while hierarchy changes go to SceneGraph or edit
 * the parent's child list.
 */
#include "engine/core/transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/scene_graph.h"

namespace engine {
namespace {

float WrapDegrees(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    // Adding 360 to a tiny negative angle can round to exactly 360: -0.000001 does, and becomes 0
    // here.
    if (a >= 360.0f) a -= 360.0f;
    return a;
}

}  // namespace

Quaternion QuaternionAngleAxis(float degrees, const Vector3& axis) {
    return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

Quaternion QuaternionFromEuler(const Vector3& d) {
    return QuaternionAngleAxis(d.y, {0, 1, 0}) * QuaternionAngleAxis(d.x, {1, 0, 0}) *
           QuaternionAngleAxis(d.z, {0, 0, 1});
}

Vector3 EulerFromQuaternion(const Quaternion& q) {
    // Inverse of R = Ry * Rx * Rz.
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // m[col][row]
    float sx = -m[2][1];
    // Rounding can push the sine slightly past 1, where asin would give NaN.
    sx = std::clamp(sx, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // With x near 90 or -90 degrees, y and z turn about the same axis and cannot be told
        // apart. All of the turn goes into y: angles (90, 30, 10) come back as (90, 20, 0).
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {WrapDegrees(glm::degrees(x)), WrapDegrees(glm::degrees(y)), WrapDegrees(glm::degrees(z))};
}

// The other members take their default initialisers, so a copy starts without parent, children or
// watchers, with its world matrix dirty and hasChanged set.
Transform::Transform(const Transform& other)
    : Component(other),
      localPosition_(other.localPosition_),
      localRotation_(other.localRotation_),
      localScale_(other.localScale_) {}

namespace {
std::vector<Transform*>& MarkedList() {
    static std::vector<Transform*> list;
    return list;
}
}  // namespace

Transform::~Transform() {
    // The entry is nulled, not erased, because the markedSlot_ of later transforms is their index
    // in this list.
    if (markedSlot_ >= 0) MarkedList()[size_t(markedSlot_)] = nullptr;
}

void Transform::AddWatcher() {
    ++watchers_;
    // MarkDirty lists a transform when hasChanged goes from false to true. One that is already
    // changed has passed that point, so it is listed here.
    if (hasChanged && markedSlot_ < 0) {
        markedSlot_ = int(MarkedList().size());
        MarkedList().push_back(this);
    }
}

void Transform::RemoveWatcher() {
    if (watchers_ > 0) --watchers_;
}

const std::vector<Transform*>& Transform::MarkedWatched() {
    return MarkedList();
}

// The slots are reset so that these transforms can be listed again. hasChanged is left alone, and
// until it is cleared too, a further move does not list them.
void Transform::ClearMarkedWatched() {
    auto& list = MarkedList();
    for (Transform* t : list)
        if (t) t->markedSlot_ = -1;
    list.clear();
}

void Transform::MarkDirty() {
    if (!hasChanged) {
        hasChanged = true;
        if (watchers_ > 0 && markedSlot_ < 0) {
            markedSlot_ = int(MarkedList().size());
            MarkedList().push_back(this);
        }
    }
    MarkBelow();
}

// Dirties the world matrix but leaves this hasChanged as it was, so a pose written back by the
// physics does not look like a new move. Children do get marked, since they were carried along.
void Transform::SetLocalPoseUnmarked(const Vector3& p, const Quaternion& q) {
    localPosition_ = p;
    localRotation_ = glm::normalize(q);
    MarkBelow();
}

// Stops at children that are already dirty, so moving a parent repeatedly between reads does not
// walk the whole subtree each time.
void Transform::MarkBelow() {
    if (worldDirty_) {
        // Descendants may still be clean if they were read after this became dirty.
        for (Transform* c : children_)
            if (!c->worldDirty_) c->MarkDirty();
        return;
    }
    worldDirty_ = true;
    for (Transform* c : children_) c->MarkDirty();
}

void Transform::setLocalPosition(const Vector3& p) {
    localPosition_ = p;
    MarkDirty();
}
void Transform::setLocalRotation(const Quaternion& q) {
    localRotation_ = glm::normalize(q);
    MarkDirty();
}
void Transform::setLocalScale(const Vector3& s) {
    localScale_ = s;
    MarkDirty();
}

const Matrix4x4& Transform::localToWorldMatrix() const {
    if (worldDirty_) {
        static uint64_t lastStamp = 0;
        // The counter is shared by all transforms and is raised before use, so stamps start at 1
        // and 0 means not yet computed.
        worldStamp_ = ++lastStamp;
        Matrix4x4 local = glm::translate(Matrix4x4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                          glm::scale(Matrix4x4(1.0f), localScale_);
        // Reading the parent's matrix brings dirty ancestors up to date first. The local matrix
        // applies scale, then rotation, then translation.
        world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
        worldDirty_ = false;
        cached_ = 0;
    }
    return world_;
}

const Matrix4x4& Transform::worldToLocalMatrix() const {
    const Matrix4x4& world = localToWorldMatrix();
    if (!(cached_ & kInverse)) {
        worldInverse_ = glm::inverse(world);
        cached_ |= kInverse;
    }
    return worldInverse_;
}

Vector3 Transform::position() const {
    return Vector3(localToWorldMatrix()[3]);
}

void Transform::setPosition(const Vector3& p) {
    setLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

// A moved transform is not made valid here: that would change which transforms the next move
// marks as changed. Its rotation is worked out through its parents as they stand.
Quaternion Transform::rotation() const {
    if (!parent_) return localRotation_;
    if (worldDirty_) return glm::normalize(parent_->rotation() * localRotation_);
    if (!(cached_ & kRotation)) {
        worldRotation_ = glm::normalize(parent_->rotation() * localRotation_);
        cached_ |= kRotation;
    }
    return worldRotation_;
}

void Transform::setRotation(const Quaternion& q) {
    // World rotation is parent rotation times local rotation, so the parent's inverse goes on the
    // left to solve for the local one.
    setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    setPosition(p);
    setRotation(q);
}

// Multiplies the scales axis by axis and ignores rotations in between, so below a rotated,
// unevenly scaled parent it is an approximation.
Vector3 Transform::lossyScale() const {
    if (!parent_) return localScale_;
    if (worldDirty_) return parent_->lossyScale() * localScale_;
    if (!(cached_ & kScale)) {
        worldScale_ = parent_->lossyScale() * localScale_;
        cached_ |= kScale;
    }
    return worldScale_;
}

// With w = 1 the translation takes part; the vector versions pass w = 0 to leave it out.
Vector3 Transform::TransformPoint(const Vector3& p) const {
    return Vector3(localToWorldMatrix() * Vector4(p, 1.0f));
}
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    return Vector3(worldToLocalMatrix() * Vector4(p, 1.0f));
}
Vector3 Transform::TransformDirection(const Vector3& d) const {
    return rotation() * d;
}
Vector3 Transform::InverseTransformDirection(const Vector3& d) const {
    return glm::inverse(rotation()) * d;
}
Vector3 Transform::TransformVector(const Vector3& v) const {
    return Vector3(localToWorldMatrix() * Vector4(v, 0.0f));
}
Vector3 Transform::InverseTransformVector(const Vector3& v) const {
    return Vector3(worldToLocalMatrix() * Vector4(v, 0.0f));
}

// In local space delta is turned but not scaled, so a delta of length 1 moves one world unit
// whatever the scale.
void Transform::Translate(const Vector3& delta, bool inWorldSpace) {
    if (inWorldSpace)
        setPosition(position() + delta);
    else
        setPosition(position() + TransformDirection(delta));
}

// Multiplying on the left turns about the world axes, on the right about the transform's own axes.
void Transform::Rotate(const Vector3& eulerDegrees, bool inWorldSpace) {
    Quaternion r = QuaternionFromEuler(eulerDegrees);
    if (inWorldSpace)
        setRotation(r * rotation());
    else
        setLocalRotation(localRotation_ * r);
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    SceneGraph::Reparent(*this, parent, worldPositionStays);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= int(children_.size())) return nullptr;
    return children_[size_t(index)];
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return SceneGraph::RootIndex(*this);
    auto& s = parent_->children_;
    return int(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) {
        SceneGraph::SetRootIndex(*this, index);
        return;
    }
    auto& s = parent_->children_;
    s.erase(std::find(s.begin(), s.end(), this));
    // The index counts places after removal: with children A, B, C, moving A to 1 gives B, A, C.
    // Larger values clamp to the end.
    index = std::clamp(index, 0, int(s.size()));
    s.insert(s.begin() + index, this);
    for (auto& c : parent_->gameObject().components()) c->OnTransformChildrenChanged();
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(1 << 30);
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

// Each step takes the first child with a matching name and does not go back to try a later
// namesake. An empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : current->children_)
            if (c->gameObject().name() == part && !c->gameObject().isDestroyQueued()) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current);
}

void Transform::DetachChildren() {
    // Iterates over a copy because SetParent changes the child list during the loop.
    auto copy = children_;
    for (Transform* c : copy) c->SetParent(nullptr, true);
}

}  // namespace engine
