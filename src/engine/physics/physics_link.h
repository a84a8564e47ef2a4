#pragma once
// Engine-internal: the tie between a physics component and its state inside the physics world.
// A copied component (Instantiate) starts without one; the world makes it when the copy is enabled.

namespace engine::detail {

template <class T>
class PhysicsLink {
public:
    PhysicsLink() = default;
    PhysicsLink(const PhysicsLink&) {}
    PhysicsLink& operator=(const PhysicsLink&) { return *this; }
    T* get() const { return state_; }
    void set(T* state) { state_ = state; }

private:
    T* state_ = nullptr;  // owned by the component; deleted in its destructor
};

struct BodyState;
struct ColliderState;
struct JointState;
struct JointBuild;
struct ShapeSink;
struct LengthTuning;

}  // namespace engine::detail
