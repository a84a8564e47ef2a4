/*
 * Builds a physics scene two ways, from engine game objects and from direct Box2D calls, with both
 * taking their layout from the same constants and placement functions. Each copy is a box holding
 * three soft rings and thirty loose items, set beside the previous copy. Both constructors record
 * bodies ring by ring, spheres before their anchor, then the items, so an index in one Positions()
 * result can be matched with the same index in the other. A change to the order or the settings on
 * one side has to be repeated on the other.
 */
#include "bench_scene.h"

#include <array>
#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/chain_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/physics_module.h"
#include "engine/physics/rigidbody2d.h"
#include "soft_ring_scene.h"

namespace physics_bench {

using engine::Vector2;
using engine::Vector3;

namespace {

// Boxes are 20 wide (twice kHalfBox.x), so 25 leaves a gap of 5 between neighbouring copies and
// their bodies start well apart.
constexpr float kCopySpacing = 25.0f;
constexpr Vector2 kHalfBox{10, 6};
constexpr int kRings = 3;
constexpr int kSpheres = 10;
constexpr float kRingRadius = 1.2f;
constexpr float kDiameter = 0.5f;
constexpr int kItems = 30;

Vector2 CopyOffset(int copy) {
    return {kCopySpacing * float(copy), 0.0f};
}
// Ring centres lie at x = -6, 0 and 6 within a copy. A ring reaches 1.2 + 0.25 = 1.45 from its
// centre, so rings start clear of each other and of the walls.
Vector2 RingCentre(int copy, int ring) {
    return CopyOffset(copy) + Vector2(-6.0f + 6.0f * float(ring), 2.0f);
}
// Items run from x = -9 to 8.4 in steps of 0.6, with y cycling through five heights from -3 to
// -1.8. At 0.4 wide they start without overlapping, below the rings, whose lowest point is y =
// 0.55.
Vector2 ItemPosition(int copy, int i) {
    return CopyOffset(copy) + Vector2(-9.0f + 0.6f * float(i), -3.0f + 0.3f * float(i % 5));
}
// Depends on the index alone, so both scenes start with the same motion: item 8 gets (1 - 3, 2) =
// (-2, 2).
Vector2 ItemVelocity(int i) {
    return {float(i % 7) - 3.0f, float(i % 3)};
}
std::array<Vector2, 4> BoxCorners() {
    return {Vector2(-kHalfBox.x, -kHalfBox.y), Vector2(kHalfBox.x, -kHalfBox.y),
            Vector2(kHalfBox.x, kHalfBox.y), Vector2(-kHalfBox.x, kHalfBox.y)};
}

}  // namespace

// ---- Through the engine -------------------------------------------------------------------------

EngineScene::EngineScene(int copies) : engine_(std::make_unique<engine::Engine>()) {
    for (int k = 0; k < copies; ++k) {
        auto& box = engine::GameObject::Create("Box");
        box.transform().setPosition(Vector3(CopyOffset(k), 0));
        auto corners = BoxCorners();
        box.AddComponent<engine::ChainCollider2D>(
            engine::ChainCollider2DDef{.points = std::vector<Vector2>(corners.begin(), corners.end())});
        for (int r = 0; r < kRings; ++r) {
            SoftRing ring = MakeSoftRing(RingCentre(k, r), kSpheres, kRingRadius, kDiameter);
            for (auto& s : ring.spheres)
                bodies_.emplace_back(s->gameObject().GetComponent<engine::Rigidbody2D>());
            bodies_.emplace_back(ring.anchor->GetComponent<engine::Rigidbody2D>());
        }
        for (int i = 0; i < kItems; ++i) {
            auto& item = engine::GameObject::Create("Item");
            item.transform().setPosition(Vector3(ItemPosition(k, i), 0));
            if (i % 2 == 0)
                item.AddComponent<engine::BoxCollider2D>(engine::BoxCollider2DDef{.size = {0.4f, 0.4f}});
            else
                item.AddComponent<engine::CircleCollider2D>(engine::CircleCollider2DDef{.radius = 0.2f});
            // The collider is added before the body; MakeBody follows the same order on the Box2D
            // side.
            auto& body = item.AddComponent<engine::Rigidbody2D>(engine::Rigidbody2DDef{
                .velocity = ItemVelocity(i), .sleepMode = engine::RigidbodySleepMode2D::NeverSleep});
            bodies_.emplace_back(body);
        }
    }
}

EngineScene::~EngineScene() = default;

void EngineScene::Step() {
    engine::Engine::Instance().RequireModule<engine::PhysicsModule>().FixedStep(kStep);
}

std::vector<Vector2> EngineScene::Positions() const {
    std::vector<Vector2> out;
    for (auto& b : bodies_) out.push_back(b->position());
    return out;
}

// ---- Plain Box2D --------------------------------------------------------------------------------

namespace {

b2Vec2 B2(Vector2 v) {
    return {v.x, v.y};
}

// A collider is first made static, on the world's ground body, with its material; the density
// is given after the shape is made.
b2Fixture* MakeFixture(b2Body* body, const b2Shape& shape, float friction, float bounciness) {
    b2FixtureDef def;
    def.shape = &shape;
    def.friction = friction;
    def.restitution = bounciness;
    def.density = 0.0f;
    b2Fixture* f = body->CreateFixture(&def);
    // SetDensity does not update the body's mass by itself; the ResetMassData call in ApplyMass
    // brings it in.
    f->SetDensity(1.0f);
    return f;
}

// A mass of its own: the shapes' inertia scaled to it, about the same centre.
void ApplyMass(b2Body* body, float mass) {
    // Starting again from the shapes means a repeated call gives the same mass instead of scaling
    // an already scaled one.
    body->ResetMassData();
    b2MassData md;
    body->GetMassData(&md);
    // Kept above zero because Box2D replaces a dynamic body's zero mass with 1.
    float wanted = std::max(mass, 1e-4f);
    // Box2D reports inertia about the body's origin, so the centre's share is taken off before
    // scaling and put back for the new mass. A 0.4 square of density 1 has mass 0.16; for a wanted
    // mass of 1 the ratio is 6.25, and its inertia goes from about 0.00427 to 0.0267.
    float centerInertia = md.I - md.mass * b2Dot(md.center, md.center);
    float ratio = md.mass > 0 ? wanted / md.mass : 0.0f;
    b2MassData out;
    out.mass = wanted;
    out.center = md.center;
    out.I = std::max(centerInertia * ratio, 0.0f) + wanted * b2Dot(md.center, md.center);
    // SetMassData asserts that a nonzero inertia stays positive about the centre. Bodies with
    // fixed rotation, or a rounding loss, end here with 0, which means no rotation.
    if (!(out.I - out.mass * b2Dot(out.center, out.center) > 0.0f)) out.I = 0.0f;
    body->SetMassData(&out);
}

struct BodySettings {
    float mass = 1.0f;
    float drag = 0.0f;
    bool fixedRotation = false;
    Vector2 velocity{0.0f};
    bool neverSleep = false;
};

// A body comes after its collider: the collider's static shape moves onto it.
template <class MakeShape>
b2Body* MakeBody(b2World& world, b2Body* ground, Vector2 position, const BodySettings& settings,
                 MakeShape makeShape, float friction, float bounciness) {
    // The ground body sits at the origin unrotated, so the world position serves as the shape's
    // local offset here; on the new body the offset is zero.
    b2Fixture* staticShape = makeShape(ground, position, friction, bounciness);
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = B2(position);
    def.angle = 0.0f;
    def.linearDamping = settings.drag;
    def.angularDamping = 0.05f;
    def.fixedRotation = settings.fixedRotation;
    def.allowSleep = !settings.neverSleep;
    def.linearVelocity = B2(settings.velocity);
    b2Body* body = world.CreateBody(&def);
    ground->DestroyFixture(staticShape);
    makeShape(body, Vector2(0.0f), friction, bounciness);
    ApplyMass(body, settings.mass);
    body->SetAwake(true);
    ApplyMass(body, settings.mass);
    // The velocity is given again once the shape has moved the centre of mass.
    body->SetLinearVelocity(B2(settings.velocity));
    body->SetAngularVelocity(0);
    return body;
}

auto Circle(float radius) {
    return [radius](b2Body* body, Vector2 at, float friction, float bounciness) {
        b2CircleShape circle;
        circle.m_p = B2(at);
        circle.m_radius = radius;
        return MakeFixture(body, circle, friction, bounciness);
    };
}

// Like Circle, returns a maker that MakeBody calls twice, first on the ground and then on the
// body.
auto Square(float size) {
    return [size](b2Body* body, Vector2 at, float friction, float bounciness) {
        float h = size * 0.5f;
        std::array<b2Vec2, 4> pts = {B2(at + Vector2(-h, -h)), B2(at + Vector2(h, -h)),
                                     B2(at + Vector2(h, h)), B2(at + Vector2(-h, h))};
        b2PolygonShape polygon;
        polygon.Set(pts.data(), 4);
        return MakeFixture(body, polygon, friction, bounciness);
    };
}

void LengthJoint(b2World& world, b2Body* a, b2Body* b, b2Vec2 anchorA, b2Vec2 anchorB, float distance,
                 float frequency, float damping) {
    b2DistanceJointDef def;
    def.localAnchorA = anchorA;
    def.localAnchorB = anchorB;
    def.length = distance;
    def.minLength = distance;
    def.maxLength = distance;
    def.bodyA = a;
    def.bodyB = b;
    def.collideConnected = false;
    auto* joint = static_cast<b2DistanceJoint*>(world.CreateJoint(&def));
    // Box2D clamps each limit against the other, so the lower one is dropped out of the way before
    // the upper one is set.
    joint->SetMinLength(b2_linearSlop);
    if (frequency > 0) {
        joint->SetMaxLength(b2_maxFloat);
        joint->SetLength(distance);
        float stiffness = 0, damper = 0;
        // The stiffness depends on both bodies' masses, so ApplyMass must have run on them first.
        // For an anchor of 0.5 and a sphere of 0.2, the reduced mass is 0.143; 4 Hz at damping
        // ratio 0.5 gives a stiffness of about 90.2 and a damping of about 3.6.
        b2LinearStiffness(stiffness, damper, frequency, damping, a, b);
        joint->SetStiffness(stiffness);
        joint->SetDamping(damper);
    } else {
        // With no frequency the joint is a rigid rod, both limits equal to its length.
        joint->SetMaxLength(distance);
        joint->SetMinLength(distance);
        joint->SetLength(distance);
        joint->SetStiffness(0);
        joint->SetDamping(0);
    }
}

}  // namespace

RawScene::RawScene(int copies) : world_(b2Vec2(0.0f, -9.81f)) {
    // The engine runs Box2D's time-of-impact pass only while some body asks for continuous
    // detection; every body here is discrete.
    world_.SetContinuousPhysics(false);
    b2BodyDef groundDef;
    groundDef.type = b2_staticBody;
    ground_ = world_.CreateBody(&groundDef);

    struct Link {
        b2Body* a;
        b2Body* b;
        b2Vec2 anchorA, anchorB;
        float distance, frequency, damping;
    };
    std::vector<Link> links;  // made before the first step, as the engine makes its joints
    for (int k = 0; k < copies; ++k) {
        auto corners = BoxCorners();
        for (size_t i = 0; i < corners.size(); ++i) {
            b2EdgeShape edge;
            // The modulo joins the last corner to the first and closes the box. Two-sided edges
            // collide from inside and outside alike.
            edge.SetTwoSided(B2(CopyOffset(k) + corners[i]),
                             B2(CopyOffset(k) + corners[(i + 1) % corners.size()]));
            MakeFixture(ground_, edge, 0.4f, 0.0f);
        }
        for (int r = 0; r < kRings; ++r) {
            Vector2 centre = RingCentre(k, r);
            std::vector<b2Body*> spheres;
            std::vector<Vector2> places;
            for (int i = 0; i < kSpheres; ++i) {
                float a = 6.2831853f * float(i) / float(kSpheres);
                Vector2 place = centre + Vector2(kRingRadius * std::cos(a), kRingRadius * std::sin(a));
                spheres.push_back(MakeBody(world_, ground_, place,
                                           {.mass = 0.2f, .drag = 0.5f, .fixedRotation = true},
                                           Circle(0.5f * kDiameter), 0.6f, 0.1f));
                places.push_back(place);
                bodies_.push_back(spheres.back());
            }
            const float anchorScale = kDiameter * 1.5f;
            b2Body* anchor =
                MakeBody(world_, ground_, centre, {.mass = 0.5f}, Circle(0.5f * anchorScale), 0.4f, 0.0f);
            bodies_.push_back(anchor);
            for (int i = 0; i < kSpheres; ++i) {
                Vector2 p = places[size_t(i)], q = places[size_t((i + 1) % kSpheres)];
                Vector2 u = glm::normalize(q - p);
                // A rod between neighbours, anchored 0.2 inward from each centre. The centres are
                // about 0.742 apart, so its length of 0.742 - 0.4 = 0.342 matches the starting gap
                // and nothing is pulled at the start.
                links.push_back({spheres[size_t(i)], spheres[size_t((i + 1) % kSpheres)],
                                 B2(0.4f * u * kDiameter), B2(-0.4f * u * kDiameter),
                                 glm::length(q - p) - 0.8f * kDiameter, 0.0f, 0.0f});
                Vector2 out = glm::normalize(p - centre);
                // A spring from the anchor's rim to the sphere's inner side: 1.2 - 0.375 - 0.25 =
                // 0.575, again the starting distance.
                links.push_back({anchor, spheres[size_t(i)], B2(0.5f * out * anchorScale),
                                 B2(-0.5f * out * kDiameter), kRingRadius - kDiameter * 1.25f, 4.0f, 0.5f});
            }
        }
        for (int i = 0; i < kItems; ++i) {
            Vector2 place = ItemPosition(k, i);
            b2Body* item =
                i % 2 == 0 ? MakeBody(world_, ground_, place, {.neverSleep = true}, Square(0.4f), 0.4f, 0.0f)
                           : MakeBody(world_, ground_, place, {.neverSleep = true}, Circle(0.2f), 0.4f, 0.0f);
            // Set after MakeBody, which ends by applying the settings' velocity, zero for these
            // items.
            item->SetLinearVelocity(B2(ItemVelocity(i)));
            bodies_.push_back(item);
        }
    }
    for (const Link& l : links)
        LengthJoint(world_, l.a, l.b, l.anchorA, l.anchorB, l.distance, l.frequency, l.damping);
}

void RawScene::Step() {
    // Eight velocity and three position iterations per step.
    world_.Step(kStep, 8, 3);
}

std::vector<Vector2> RawScene::Positions() const {
    std::vector<Vector2> out;
    for (b2Body* b : bodies_) out.emplace_back(b->GetPosition().x, b->GetPosition().y);
    return out;
}

}  // namespace physics_bench
