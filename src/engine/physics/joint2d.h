#pragma once
// Base of the 2D joints. A joint sits on an object with a rigid body and ties it to a connected
// body, or to the world when it has none. It acts while it is enabled and both bodies are in the
// world; switching it off and on rebuilds it (after a change of size, say), and so does a change
// of scale of either object. After each physics step a joint whose reaction force or torque has
// reached its break force or break torque is reported to its object (OnJointBreak2D) and destroyed.
// A joint whose connected body was destroyed stays idle until it is given another one.

#include <limits>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/physics/physics_link.h"

namespace engine {

class Rigidbody2D;

// Each joint can be made from one definition value (SpringJoint2DDef and the others), with the
// defaults of a joint made without one: the connected body, the anchors, the joint's own
// settings, then collision and break limits.
//   anchor.AddComponent<SpringJoint2D>(SpringJoint2DDef{.connectedBody = body, .frequency = 4.0f});

class Joint2D : public Component {
public:
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    ~Joint2D() override;

    Rigidbody2D* attachedRigidbody() const;
    // Null: the joint holds to the world.
    Rigidbody2D* connectedBody() const { return connectedBody_.get(); }
    void setConnectedBody(Rigidbody2D* body);
    bool enableCollision() const { return enableCollision_; }
    void setEnableCollision(bool on);
    float breakForce() const { return breakForce_; }
    void setBreakForce(float force);
    float breakTorque() const { return breakTorque_; }
    void setBreakTorque(float torque);

    // Reaction of the last physics step (zero while the joint is not acting).
    Vector2 reactionForce() const;
    float reactionTorque() const;
    // True while the joint acts in the world.
    bool isActing() const;

    void OnEnable() override;
    void OnDisable() override;

    // Engine-internal: makes the physics joint; false when it cannot be made.
    virtual bool Build(detail::JointBuild& build) = 0;
    // Engine-internal: the connected body to use now, or null for the world; false while it waits
    // for a destroyed connected body to be replaced.
    bool ResolveConnectedBody(Rigidbody2D*& body) const;
    detail::JointState* state() const { return state_.get(); }

protected:
    Joint2D() = default;
    Joint2D(const Joint2D&) = default;
    // The settings every joint definition has: connected body, collision and break limits.
    template <class Def>
    void SetUpJointFrom(const Def& def) {
        setConnectedBody(def.connectedBody);
        SetUpLimitsFrom(def);
    }
    template <class Def>
    void SetUpLimitsFrom(const Def& def) {
        setEnableCollision(def.enableCollision);
        setBreakForce(def.breakForce);
        setBreakTorque(def.breakTorque);
    }
    // Settings that cannot be changed in place rebuild the joint before the next step.
    void MarkRebuild();
    // Settings that can be changed in place; the default rebuilds.
    virtual void ApplySettings() { MarkRebuild(); }

private:
    Ref<Rigidbody2D> connectedBody_;
    bool enableCollision_ = false;
    float breakForce_ = Infinity;
    float breakTorque_ = Infinity;
    detail::PhysicsLink<detail::JointState> state_;
};

// A joint with an anchor on its own object and one on the connected body, each in its object's
// local units (so an anchor follows the object's scale). With auto-configuration the connected
// anchor is put where the anchor lies when the joint is made.
class AnchoredJoint2D : public Joint2D {
public:
    Vector2 anchor() const { return anchor_; }
    void setAnchor(Vector2 anchor);
    // Local to the connected body's object; world units when the joint holds to the world.
    Vector2 connectedAnchor() const { return connectedAnchor_; }
    void setConnectedAnchor(Vector2 anchor);
    bool autoConfigureConnectedAnchor() const { return autoConfigureConnectedAnchor_; }
    void setAutoConfigureConnectedAnchor(bool on);

    // Where the two anchors lie in the world now.
    Vector2 worldAnchor() const;
    Vector2 worldConnectedAnchor() const;

protected:
    AnchoredJoint2D() = default;
    AnchoredJoint2D(const AnchoredJoint2D&) = default;
    template <class Def>
    void SetUpAnchoredFrom(const Def& def) {
        SetUpJointFrom(def);
        setAnchor(def.anchor);
        setConnectedAnchor(def.connectedAnchor);
        setAutoConfigureConnectedAnchor(def.autoConfigureConnectedAnchor);
    }
    // Fills the build's local anchors (body frames, scaled) and auto-configures the connected one.
    void ResolveAnchors(detail::JointBuild& build);

private:
    Vector2 anchor_{0.0f};
    Vector2 connectedAnchor_{0.0f};
    bool autoConfigureConnectedAnchor_ = true;
};

}  // namespace engine
