/*
 * Links a collider's settings to its Box2D fixtures. The first enable creates the state object and
 * registers the collider with the world; until then setters only store values. Later changes
 * either go straight to the existing fixtures or mark the shapes dirty, and the world rebuilds
 * dirty shapes when a getter here asks for them. The geometric queries first pass through
 * isInWorld, which triggers that rebuild, and the contact and overlap queries are forwarded to
 * Physics2D.
 */
#include "engine/physics/collider2d.h"

#include <algorithm>
#include <limits>

#include "engine/physics/physics2d.h"
#include "engine/physics/physics_module.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/physics/world_state.h"

namespace engine {
namespace {
detail::WorldState& World() {
    return PhysicsModule::Current();
}
}  // namespace

using detail::FromB2;
using detail::ToB2;

Collider2D::~Collider2D() {
    delete state_.get();
}

void Collider2D::OnEnable() {
    // Created once and kept through disabling, so enabling again reuses the same state; the
    // destructor frees it.
    if (!state_.get()) state_.set(new detail::ColliderState());
    World().AddCollider(*this);
}

void Collider2D::OnDisable() {
    if (state_.get()) World().RemoveCollider(*this);
}

void Collider2D::OnDestroy() {
    // The state can outlive the engine at shutdown, so the world is reached only while an engine
    // instance exists.
    if (state_.get() && Engine::HasInstance()) World().ForgetCollider(*this);
}

void Collider2D::OnTransformParentChanged() {
    // A new parent can mean a different nearest body, so the shapes have to be attached afresh.
    if (state_.get()) World().MarkDirty(*this);
}

void Collider2D::MarkShapeChanged() {
    // Derived constructors come through here before there is any state, and then nothing needs
    // marking.
    if (state_.get()) World().MarkDirty(*this);
}

void Collider2D::setOffset(Vector2 offset) {
    offset_ = offset;
    MarkShapeChanged();
}

void Collider2D::setIsTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    if (detail::ColliderState* s = state_.get()) {
        // The sensor flag and the material can change on live fixtures, so neither needs a
        // rebuild.
        for (b2Fixture* f : s->fixtures) f->SetSensor(trigger);
        if (s->listed) World().MarkTriggersChanged();
    }
}

void Collider2D::setSharedMaterial(const PhysicsMaterial2D& material) {
    material_ = material;
    if (detail::ColliderState* s = state_.get())
        for (b2Fixture* f : s->fixtures) {
            f->SetFriction(material.friction);
            f->SetRestitution(material.bounciness);
        }
}

void Collider2D::setDensity(float density) {
    // Negative values become 0. Unlike friction, a new density goes through a shape rebuild.
    density_ = std::max(density, 0.0f);
    MarkShapeChanged();
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    detail::ColliderState* s = state_.get();
    if (!s || !s->listed) return nullptr;
    // A pending change may move the collider to another body, so bodyRef is read only after the
    // shapes are up to date. The cast is needed because this getter may rebuild.
    if (s->dirty) World().PrepareShapes(const_cast<Collider2D&>(*this));
    return s->bodyRef.get();
}

bool Collider2D::isInWorld() const {
    return shapeCount() > 0;
}

int Collider2D::shapeCount() const {
    detail::ColliderState* s = state_.get();
    if (!s || !s->listed) return 0;
    if (s->dirty) World().PrepareShapes(const_cast<Collider2D&>(*this));
    return int(s->fixtures.size());
}

Bounds2D Collider2D::bounds() const {
    Bounds2D out;
    // Also brings dirty shapes up to date, so the fixtures read below are current.
    if (!isInWorld()) return out;
    bool first = true;
    for (b2Fixture* f : state_.get()->fixtures) {
        const b2Shape* shape = f->GetShape();
        // A chain shape has one child per edge, so its box is the union over all children.
        for (int32 child = 0; child < shape->GetChildCount(); ++child) {
            b2AABB box;
            shape->ComputeAABB(&box, f->GetBody()->GetTransform(), child);
            // The first box replaces the zero default; merging with it would stretch a collider at
            // (3, 3) to (4, 4) back to the origin.
            if (first) {
                out.min = FromB2(box.lowerBound);
                out.max = FromB2(box.upperBound);
                first = false;
            } else {
                out.min = glm::min(out.min, FromB2(box.lowerBound));
                out.max = glm::max(out.max, FromB2(box.upperBound));
            }
        }
    }
    return out;
}

bool Collider2D::OverlapPoint(Vector2 worldPoint) const {
    if (!isInWorld()) return false;
    for (b2Fixture* f : state_.get()->fixtures)
        if (f->TestPoint(ToB2(worldPoint))) return true;
    return false;
}

Vector2 Collider2D::ClosestPoint(Vector2 worldPoint) const {
    // Box2D's chain and edge shapes contain no point, so for a hollow outline a point in its
    // middle goes on to the search for the nearest wall.
    if (!isInWorld() || OverlapPoint(worldPoint)) return worldPoint;
    // The query point becomes a circle of radius 0, since b2Distance compares two shapes.
    b2CircleShape point;
    point.m_radius = 0.0f;
    b2Transform at(ToB2(worldPoint), b2Rot(0.0f));
    float best = std::numeric_limits<float>::max();
    Vector2 closest = worldPoint;
    for (b2Fixture* f : state_.get()->fixtures) {
        const b2Shape* shape = f->GetShape();
        for (int32 child = 0; child < shape->GetChildCount(); ++child) {
            b2DistanceInput input;
            input.proxyA.Set(shape, child);
            input.proxyB.Set(&point, 0);
            input.transformA = f->GetBody()->GetTransform();
            input.transformB = at;
            // Measures to the surface, not to the core of the shape: for a circle of radius 0.5 at
            // the origin and the point (2, 0), the distance is 1.5 and the result (0.5, 0).
            input.useRadii = true;
            b2SimplexCache cache;
            // b2Distance reads the cache before it starts; a count of 0 tells it there is no
            // earlier result to reuse.
            cache.count = 0;
            b2DistanceOutput output;
            b2Distance(&output, &cache, &input);
            if (output.distance < best) {
                best = output.distance;
                closest = FromB2(output.pointA);
            }
        }
    }
    return closest;
}

int Collider2D::OverlapCollider(const ContactFilter2D& filter, std::span<Collider2D*> results) const {
    return Physics2D::OverlapCollider(*this, filter, results);
}

bool Collider2D::IsTouching(const Collider2D& other) const {
    return Physics2D::IsTouching(*this, other);
}

bool Collider2D::IsTouchingLayers(unsigned layerMask) const {
    return Physics2D::IsTouchingLayers(*this, layerMask);
}

ColliderDistance2D Collider2D::Distance(const Collider2D& other) const {
    return Physics2D::Distance(*this, other);
}

}  // namespace engine
