#include "amoeba_crowd.h"

#include "base/shell/constants/global_layers.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/physics_module.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/physics/world_state.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_object.h"
#include "world/amoeba/life/scene/amoeba_master.h"

namespace amoeba_crowd {

namespace {

std::vector<b2Body*> DynamicBodies(b2World& world) {
    std::vector<b2Body*> out;
    for (b2Body* b = world.GetBodyList(); b; b = b->GetNext())
        if (b->GetType() != b2_staticBody) out.push_back(b);
    return out;
}

}  // namespace

GeneticsValues CrowdGenes() {
    GeneticsValues genes = amoeba_scene::BaseGenes();
    genes.eyePupilRadius = 0.22f;
    genes.defaultAppendageDepth = 3;
    genes.defaultAppendageStretch = 0.4f;
    genes.defaultAppendageScaleFactor = 0.55f;
    genes.bodyColor = Float4(0.43f, 0.51f, 1.0f, 1.0f);
    genes.eyePupilColor = Float4(0, 0, 0, 1);
    return genes;
}

Crowd::Crowd(int count, int spheres, uint64_t seed) : AmoebaScene(seed) {
    auto& playground = engine::GameObject::Create("Playground");
    playground.AddComponent<AmoebaMaster>();
    const GeneticsValues genes = CrowdGenes();
    for (int i = 0; i < count; ++i) AddAmoeba(playground.transform(), {25.0f * float(i), 0, 0}, genes);
    GrowTo(spheres, 60);
    Frames(60);
}

void Crowd::KeepAwake() {
    for (AmoebaMaker* maker : amoebas)
        for (auto* body : maker->gameObject().GetComponentsInChildren<engine::Rigidbody2D>(true))
            body->setSleepMode(engine::RigidbodySleepMode2D::NeverSleep);
}

void Crowd::GameSteps(bool on) {
    for (AmoebaMaker* maker : amoebas)
        for (auto* c : maker->gameObject().GetComponentsInChildren<AmoebaObject>(true)) c->setEnabled(on);
}

b2World& Crowd::EngineWorld() const {
    return engine->RequireModule<engine::PhysicsModule>().world().world();
}

std::vector<engine::Vector2> Crowd::Positions() const {
    std::vector<engine::Vector2> out;
    for (b2Body* b : DynamicBodies(EngineWorld())) out.emplace_back(b->GetPosition().x, b->GetPosition().y);
    return out;
}

// ---- The plain copy ----------------------------------------------------------------------------

struct PlainCopy::Filter final : b2ContactFilter {
    explicit Filter(engine::detail::WorldState& world) : engineWorld(world) {}
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override { return engineWorld.ShouldCollide(a, b); }
    engine::detail::WorldState& engineWorld;
};

PlainCopy::PlainCopy(const Crowd& crowd)
    : filter_(std::make_unique<Filter>(crowd.engine->RequireModule<engine::PhysicsModule>().world())),
      world_(crowd.EngineWorld().GetGravity()) {
    world_.SetContactFilter(filter_.get());
    b2World& from = crowd.EngineWorld();
    std::vector<std::pair<b2Body*, b2Body*>> copies;
    for (b2Body* b = from.GetBodyList(); b; b = b->GetNext()) {
        b2BodyDef def;
        def.type = b->GetType();
        def.position = b->GetPosition();
        def.angle = b->GetAngle();
        def.linearVelocity = b->GetLinearVelocity();
        def.angularVelocity = b->GetAngularVelocity();
        def.linearDamping = b->GetLinearDamping();
        def.angularDamping = b->GetAngularDamping();
        def.allowSleep = b->IsSleepingAllowed();
        def.awake = b->IsAwake();
        def.fixedRotation = b->IsFixedRotation();
        def.bullet = b->IsBullet();
        def.enabled = b->IsEnabled();
        def.gravityScale = b->GetGravityScale();
        b2Body* copy = world_.CreateBody(&def);
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
            b2FixtureDef fd;
            fd.shape = f->GetShape();
            fd.density = f->GetDensity();
            fd.friction = f->GetFriction();
            fd.restitution = f->GetRestitution();
            fd.restitutionThreshold = f->GetRestitutionThreshold();
            fd.isSensor = f->IsSensor();
            fd.filter = f->GetFilterData();
            fd.userData = f->GetUserData();  // the engine's collider, for the filter
            copy->CreateFixture(&fd);
        }
        b2MassData mass;
        b->GetMassData(&mass);
        if (def.type == b2_dynamicBody) copy->SetMassData(&mass);
        copies.emplace_back(b, copy);
        if (def.type != b2_staticBody) bodies_.push_back(copy);
    }
    auto copyOf = [&copies](b2Body* b) {
        for (auto& [original, copy] : copies)
            if (original == b) return copy;
        return static_cast<b2Body*>(nullptr);
    };
    for (b2Joint* j = from.GetJointList(); j; j = j->GetNext()) {
        b2Body* a = copyOf(j->GetBodyA());
        b2Body* b = copyOf(j->GetBodyB());
        switch (j->GetType()) {
            case e_distanceJoint: {
                auto* d = static_cast<b2DistanceJoint*>(j);
                b2DistanceJointDef def;
                def.bodyA = a;
                def.bodyB = b;
                def.localAnchorA = d->GetLocalAnchorA();
                def.localAnchorB = d->GetLocalAnchorB();
                def.length = d->GetLength();
                def.minLength = d->GetMinLength();
                def.maxLength = d->GetMaxLength();
                def.stiffness = d->GetStiffness();
                def.damping = d->GetDamping();
                def.collideConnected = d->GetCollideConnected();
                world_.CreateJoint(&def);
                break;
            }
            case e_revoluteJoint: {
                auto* r = static_cast<b2RevoluteJoint*>(j);
                b2RevoluteJointDef def;
                def.bodyA = a;
                def.bodyB = b;
                def.localAnchorA = r->GetLocalAnchorA();
                def.localAnchorB = r->GetLocalAnchorB();
                def.referenceAngle = r->GetReferenceAngle();
                def.enableLimit = r->IsLimitEnabled();
                def.lowerAngle = r->GetLowerLimit();
                def.upperAngle = r->GetUpperLimit();
                def.enableMotor = r->IsMotorEnabled();
                def.motorSpeed = r->GetMotorSpeed();
                def.maxMotorTorque = r->GetMaxMotorTorque();
                def.collideConnected = r->GetCollideConnected();
                world_.CreateJoint(&def);
                break;
            }
            case e_weldJoint: {
                auto* w = static_cast<b2WeldJoint*>(j);
                b2WeldJointDef def;
                def.bodyA = a;
                def.bodyB = b;
                def.localAnchorA = w->GetLocalAnchorA();
                def.localAnchorB = w->GetLocalAnchorB();
                def.referenceAngle = w->GetReferenceAngle();
                def.stiffness = w->GetStiffness();
                def.damping = w->GetDamping();
                def.collideConnected = w->GetCollideConnected();
                world_.CreateJoint(&def);
                break;
            }
            case e_motorJoint: {
                auto* m = static_cast<b2MotorJoint*>(j);
                b2MotorJointDef def;
                def.bodyA = a;
                def.bodyB = b;
                def.linearOffset = m->GetLinearOffset();
                def.angularOffset = m->GetAngularOffset();
                def.maxForce = m->GetMaxForce();
                def.maxTorque = m->GetMaxTorque();
                def.correctionFactor = m->GetCorrectionFactor();
                def.collideConnected = m->GetCollideConnected();
                world_.CreateJoint(&def);
                break;
            }
            case e_mouseJoint: {
                auto* m = static_cast<b2MouseJoint*>(j);
                b2MouseJointDef def;
                def.bodyA = a;
                def.bodyB = b;
                def.target = m->GetTarget();
                def.maxForce = m->GetMaxForce();
                def.stiffness = m->GetStiffness();
                def.damping = m->GetDamping();
                def.collideConnected = m->GetCollideConnected();
                b2Joint* made = world_.CreateJoint(&def);
                static_cast<b2MouseJoint*>(made)->SetTarget(m->GetTarget());
                break;
            }
            default:
                ++unsupportedJoints;
                break;
        }
    }
}

PlainCopy::~PlainCopy() = default;

void PlainCopy::Step(float dt) {
    world_.Step(dt, 8, 3);
}

std::vector<engine::Vector2> PlainCopy::Positions() const {
    std::vector<engine::Vector2> out;
    for (b2Body* b : bodies_) out.emplace_back(b->GetPosition().x, b->GetPosition().y);
    return out;
}

}  // namespace amoeba_crowd
