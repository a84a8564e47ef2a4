/*
 * Builds a crowd of amoebas in the engine and rebuilds the engine's Box2D world as a plain one
 * that can be stepped separately and compared body by body. The constructor of the copy walks the
 * engine's bodies, fixtures and joints and remembers, for each copied one, its twin and the values
 * last seen on the engine's side. After an engine step, Record compares the engine with those
 * values and queues the differences; ReplayStep takes the queued steps in order, applies each to
 * the twins and steps the copy. The engine's world has to outlive the copy, which keeps a pointer
 * to it and asks it which pairs may collide.
 */
#include "amoeba_crowd.h"

#include "base/shell/constants/global_layers.h"
#include "clock_seconds.h"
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

// Keeps the order of Box2D's own list, newest body first. Kinematic bodies are included too, since
// only static ones are left out; the copy fills bodies_ by the same test, so the two lists match
// index for index.
std::vector<b2Body*> DynamicBodies(b2World& world) {
    std::vector<b2Body*> out;
    for (b2Body* b = world.GetBodyList(); b; b = b->GetNext())
        if (b->GetType() != b2_staticBody) out.push_back(b);
    return out;
}

// Takes a shape by value, so that it can be compared later even after the game has rewritten the
// original. The points are in the body's local space: a body that merely moves or turns leaves its
// recorded shapes equal.
PlainCopy::Shape ShapeOf(const b2Shape& shape) {
    PlainCopy::Shape out;
    out.type = shape.GetType();
    out.radius = shape.m_radius;
    switch (shape.GetType()) {
        case b2Shape::e_circle:
            out.count = 1;
            out.points[0] = static_cast<const b2CircleShape&>(shape).m_p;
            break;
        case b2Shape::e_edge: {
            const auto& edge = static_cast<const b2EdgeShape&>(shape);
            out.count = 2;
            out.points[0] = edge.m_vertex1;
            out.points[1] = edge.m_vertex2;
            break;
        }
        case b2Shape::e_polygon: {
            const auto& polygon = static_cast<const b2PolygonShape&>(shape);
            out.count = polygon.m_count;
            for (int i = 0; i < polygon.m_count; ++i) out.points[size_t(i)] = polygon.m_vertices[i];
            break;
        }
        default:
            break;
    }
    return out;
}

// Everything needed to make the fixture again later, when the engine's own may already be gone.
// The cast is there to reach the accessor; the pointer's value is only read.
PlainCopy::FixtureMake MakeOf(const b2Fixture& f) {
    PlainCopy::FixtureMake out;
    out.shape = ShapeOf(*f.GetShape());
    out.density = f.GetDensity();
    out.friction = f.GetFriction();
    out.restitution = f.GetRestitution();
    out.restitutionThreshold = f.GetRestitutionThreshold();
    out.sensor = f.IsSensor();
    out.filter = f.GetFilterData();
    out.user = const_cast<b2Fixture&>(f).GetUserData().pointer;
    return out;
}

// A fixture as the engine made it, on the given shape; the user data is the engine's collider,
// for the pair filter.
b2FixtureDef DefOf(const PlainCopy::FixtureMake& make, const b2Shape* shape) {
    // The definition points at the shape without owning it. CreateFixture clones the shape, so it
    // has to live just until that call returns.
    b2FixtureDef fd;
    fd.shape = shape;
    fd.density = make.density;
    fd.friction = make.friction;
    fd.restitution = make.restitution;
    fd.restitutionThreshold = make.restitutionThreshold;
    fd.isSensor = make.sensor;
    fd.filter = make.filter;
    fd.userData.pointer = make.user;
    return fd;
}

// Gives a made shape the recorded one, as the game's calls into Box2D would.
void SetShape(b2Shape& shape, const PlainCopy::Shape& to) {
    // The casts rely on the shape already having the recorded type. MakeFixtures picks a matching
    // object first, and ReplayStep gets here only for fixtures whose type did not change.
    switch (to.type) {
        case b2Shape::e_circle:
            static_cast<b2CircleShape&>(shape).m_p = to.points[0];
            shape.m_radius = to.radius;
            break;
        case b2Shape::e_edge:
            static_cast<b2EdgeShape&>(shape).SetTwoSided(to.points[0], to.points[1]);
            break;
        case b2Shape::e_polygon:
            // Set also works out the normals and the centroid, which writing the corners alone
            // would leave stale. The corner count may differ from before, so a four-cornered shape
            // can become a six-cornered one in place.
            static_cast<b2PolygonShape&>(shape).Set(to.points.data(), to.count);
            break;
        default:
            break;
    }
}

}  // namespace

GeneticsValues CrowdGenes() {
    // Values not set below stay as BaseGenes has them, so a change there reaches the crowd too.
    GeneticsValues genes = amoeba_scene::BaseGenes();
    genes.eyePupilRadius = 0.22f;
    genes.defaultAppendageDepth = 3;
    genes.defaultAppendageStretch = 0.4f;
    genes.defaultAppendageScaleFactor = 0.55f;
    genes.bodyColor = Float4(0.43f, 0.51f, 1.0f, 1.0f);
    genes.eyePupilColor = Float4(0, 0, 0, 1);
    return genes;
}

// All amoebas share one set of genes and stand along the x axis: a count of three puts them at 0,
// 25 and 50.
Crowd::Crowd(int count, int spheres, uint64_t seed) : AmoebaScene(seed) {
    auto& playground = engine::GameObject::Create("Playground");
    playground.AddComponent<AmoebaMaster>();
    const GeneticsValues genes = CrowdGenes();
    for (int i = 0; i < count; ++i) AddAmoeba(playground.transform(), {25.0f * float(i), 0, 0}, genes);
    GrowTo(spheres, 60);
    Frames(60);
}

// Reaches the bodies that exist at the time of the call. The copy reads whether a body may sleep
// once, when it is made, so a mode set after that does not reach the copy.
void Crowd::KeepAwake() {
    for (AmoebaMaker* maker : amoebas)
        for (auto* body : maker->gameObject().GetComponentsInChildren<engine::Rigidbody2D>(true))
            body->setSleepMode(engine::RigidbodySleepMode2D::NeverSleep);
}

// Switches components rather than game objects, and leaves the Rigidbody2D components alone.
void Crowd::GameSteps(bool on) {
    for (AmoebaMaker* maker : amoebas)
        for (auto* c : maker->gameObject().GetComponentsInChildren<AmoebaObject>(true)) c->setEnabled(on);
}

// The module's world() is the engine's wrapper, which the pair filter needs; the second world() is
// the Box2D world inside it. The reference stays the engine's, and it is mutable although this
// method is const.
b2World& Crowd::EngineWorld() const {
    return engine->RequireModule<engine::PhysicsModule>().world().world();
}

// Gives the body origins of every non-static body in the world. They can be set against
// PlainCopy::Positions index by index as long as the engine makes or destroys no body after the
// copy, since a new one goes to the head of the list and shifts the rest.
std::vector<engine::Vector2> Crowd::Positions() const {
    std::vector<engine::Vector2> out;
    for (b2Body* b : DynamicBodies(EngineWorld())) out.emplace_back(b->GetPosition().x, b->GetPosition().y);
    return out;
}

// ---- The plain copy ----------------------------------------------------------------------------

struct PlainCopy::Filter final : b2ContactFilter {
    // Holds a reference, so the engine's world state must still exist whenever the copy steps.
    explicit Filter(engine::detail::WorldState& world) : engineWorld(world) {}
    // The fixtures passed in are the copy's, not the engine's. The rule still works on them
    // because they carry the engine's colliders as user data.
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override { return engineWorld.ShouldCollide(a, b); }
    engine::detail::WorldState& engineWorld;
};

// Slots past the count hold nothing meaningful and are not looked at. Exact comparison is right
// here: the numbers are plain copies, so an untouched shape compares equal without a tolerance.
bool PlainCopy::Shape::operator==(const Shape& o) const {
    if (type != o.type || count != o.count || radius != o.radius) return false;
    for (int i = 0; i < count; ++i)
        if (points[size_t(i)].x != o.points[size_t(i)].x || points[size_t(i)].y != o.points[size_t(i)].y)
            return false;
    return true;
}

// The shape's type counts here despite the name, because a fixture's shape object can take new
// points but cannot turn from a circle into a polygon. A difference here makes Record ask for the
// body's fixtures to be made again.
bool PlainCopy::FixtureMake::SameBesidesShape(const FixtureMake& o) const {
    return shape.type == o.shape.type && density == o.density && friction == o.friction &&
           restitution == o.restitution && restitutionThreshold == o.restitutionThreshold &&
           sensor == o.sensor && filter.categoryBits == o.filter.categoryBits &&
           filter.maskBits == o.filter.maskBits && filter.groupIndex == o.filter.groupIndex && user == o.user;
}

PlainCopy::PlainCopy(const Crowd& crowd)
    : filter_(std::make_unique<Filter>(crowd.engine->RequireModule<engine::PhysicsModule>().world())),
      world_(crowd.EngineWorld().GetGravity()),
      engine_(&crowd.EngineWorld()) {
    // Box2D keeps just the raw pointer. filter_ is declared before world_, so it is destroyed
    // after it.
    world_.SetContactFilter(filter_.get());
    b2World& from = crowd.EngineWorld();
    // The world's own settings as the engine's: it leaves out the time-of-impact pass while no
    // body asks for continuous detection.
    world_.SetContinuousPhysics(from.GetContinuousPhysics());
    world_.SetWarmStarting(from.GetWarmStarting());
    world_.SetSubStepping(from.GetSubStepping());
    world_.SetAllowSleeping(from.GetAllowSleeping());
    // New bodies go to the head of Box2D's list, so the copy's own list runs the other way round.
    // followed_ and bodies_ keep the engine's order, and code that pairs the two worlds should go
    // through them.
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
        Followed followed{copy, {}, {}, b->GetPosition(), b->GetAngle()};
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
            // fixtures and last are filled side by side, so one index means the same fixture in
            // both. The copy's own fixture list is in reverse order and can't be used for that.
            followed.last.push_back(MakeOf(*f));
            const b2FixtureDef fd = DefOf(followed.last.back(), f->GetShape());
            followed.fixtures.push_back(copy->CreateFixture(&fd));
        }
        // The size before the push is the index the new entry will get. Indices are stored rather
        // than pointers because followed_ moves its entries as it grows.
        followedIndex_.emplace(b, followed_.size());
        followed_.push_back(std::move(followed));
        b2MassData mass;
        b->GetMassData(&mass);
        // Has to come after the fixtures: CreateFixture recomputes the mass from the densities,
        // which would overwrite a mass set earlier. Box2D takes mass data for dynamic bodies only.
        if (def.type == b2_dynamicBody) copy->SetMassData(&mass);
        if (def.type != b2_staticBody) bodies_.push_back(copy);
    }
    // Every body of this world was entered by the loop above, so the lookup succeeds; joints
    // therefore can't be copied before that loop has finished.
    auto copyOf = [this](b2Body* b) { return followed_[followedIndex_.at(b)].copy; };
    for (b2Joint* j = from.GetJointList(); j; j = j->GetNext()) {
        b2Body* a = copyOf(j->GetBodyA());
        b2Body* b = copyOf(j->GetBodyB());
        b2Joint* made = nullptr;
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
                // When this is false Box2D makes no contacts between the two joined bodies, so
                // leaving it out would change which pairs collide.
                def.collideConnected = d->GetCollideConnected();
                made = world_.CreateJoint(&def);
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
                made = world_.CreateJoint(&def);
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
                made = world_.CreateJoint(&def);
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
                made = world_.CreateJoint(&def);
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
                made = world_.CreateJoint(&def);
                static_cast<b2MouseJoint*>(made)->SetTarget(m->GetTarget());
                break;
            }
            default:
                // Such a joint gets no entry in jointIndex_, so each later Record also counts it
                // in unfollowed.
                ++unsupportedJoints;
                break;
        }
        if (made) {
            jointIndex_.emplace(j, joints_.size());
            // The remembered values are read from the engine's joint, not from the copy, because
            // Record compares them with the engine's later.
            joints_.push_back({made, TuningOf(*j)});
        }
    }
}

// Defined here, where Filter is a complete type; the unique_ptr to it could not be destroyed from
// the header.
PlainCopy::~PlainCopy() = default;

void PlainCopy::Step(float dt) {
    // Eight velocity and three position iterations. Both counts affect the cost of a step as well
    // as where the bodies end up, so timings taken with other counts are not comparable.
    world_.Step(dt, 8, 3);
}

std::vector<engine::Vector2> PlainCopy::Positions() const {
    std::vector<engine::Vector2> out;
    for (b2Body* b : bodies_) out.emplace_back(b->GetPosition().x, b->GetPosition().y);
    return out;
}

// For each static body: x, y, angle, then per fixture its type, radius and points. A body with one
// edge gives 3 + 2 + 4 = 9 numbers, one with a four-cornered polygon 3 + 2 + 8 = 13. There are no
// separators, so the list is good for comparing with another made the same way.
std::vector<float> PlainCopy::StaticShapes() const {
    std::vector<float> out;
    for (const Followed& body : followed_) {
        if (body.copy->GetType() != b2_staticBody) continue;
        out.push_back(body.copy->GetPosition().x);
        out.push_back(body.copy->GetPosition().y);
        out.push_back(body.copy->GetAngle());
        for (const b2Fixture* f : body.fixtures) {
            const Shape shape = ShapeOf(*f->GetShape());
            out.push_back(float(shape.type));
            out.push_back(shape.radius);
            for (int i = 0; i < shape.count; ++i) {
                out.push_back(shape.points[size_t(i)].x);
                out.push_back(shape.points[size_t(i)].y);
            }
        }
    }
    return out;
}

// ---- Following the game's changes --------------------------------------------------------------

PlainCopy::Tuning PlainCopy::TuningOf(const b2Joint& joint) {
    // Unused slots stay zero, so comparing the whole array is right for joints with fewer values.
    // Anchors, reference angles and collideConnected are not among them: they are copied once, in
    // the constructor.
    Tuning t;
    switch (joint.GetType()) {
        case e_distanceJoint: {
            const auto& d = static_cast<const b2DistanceJoint&>(joint);
            t.values = {d.GetLength(), d.GetMinLength(), d.GetMaxLength(), d.GetStiffness(), d.GetDamping()};
            break;
        }
        case e_revoluteJoint: {
            const auto& r = static_cast<const b2RevoluteJoint&>(joint);
            // The two switches are stored as 0 or 1, and Retune turns them back with a test
            // against zero.
            t.values = {float(r.IsLimitEnabled()), r.GetLowerLimit(), r.GetUpperLimit(),
                        float(r.IsMotorEnabled()), r.GetMotorSpeed(), r.GetMaxMotorTorque()};
            break;
        }
        case e_weldJoint: {
            const auto& w = static_cast<const b2WeldJoint&>(joint);
            t.values = {w.GetStiffness(), w.GetDamping()};
            break;
        }
        case e_motorJoint: {
            const auto& m = static_cast<const b2MotorJoint&>(joint);
            t.values = {m.GetLinearOffset().x, m.GetLinearOffset().y, m.GetAngularOffset(),
                        m.GetMaxForce(),       m.GetMaxTorque(),      m.GetCorrectionFactor()};
            break;
        }
        case e_mouseJoint: {
            const auto& m = static_cast<const b2MouseJoint&>(joint);
            t.values = {m.GetTarget().x, m.GetTarget().y, m.GetMaxForce(), m.GetStiffness(), m.GetDamping()};
            break;
        }
        default:
            break;
    }
    return t;
}

// Reads the slots by position, so the order must match TuningOf for each type: a motor joint's
// correction factor is slot 5 in both. A value added in one place has to be added in the other.
// The joint object itself stays, which keeps the pointers in joints_ valid.
void PlainCopy::Retune(b2Joint& joint, const Tuning& tuning) {
    const auto& v = tuning.values;
    switch (joint.GetType()) {
        case e_distanceJoint: {
            auto& d = static_cast<b2DistanceJoint&>(joint);
            d.SetMinLength(v[1]);
            d.SetMaxLength(v[2]);
            d.SetLength(v[0]);
            d.SetStiffness(v[3]);
            d.SetDamping(v[4]);
            break;
        }
        case e_revoluteJoint: {
            auto& r = static_cast<b2RevoluteJoint&>(joint);
            r.EnableLimit(v[0] != 0);
            r.SetLimits(v[1], v[2]);
            r.EnableMotor(v[3] != 0);
            r.SetMotorSpeed(v[4]);
            r.SetMaxMotorTorque(v[5]);
            break;
        }
        case e_weldJoint: {
            auto& w = static_cast<b2WeldJoint&>(joint);
            w.SetStiffness(v[0]);
            w.SetDamping(v[1]);
            break;
        }
        case e_motorJoint: {
            auto& m = static_cast<b2MotorJoint&>(joint);
            m.SetLinearOffset(b2Vec2(v[0], v[1]));
            m.SetAngularOffset(v[2]);
            m.SetMaxForce(v[3]);
            m.SetMaxTorque(v[4]);
            m.SetCorrectionFactor(v[5]);
            break;
        }
        case e_mouseJoint: {
            auto& m = static_cast<b2MouseJoint&>(joint);
            m.SetTarget(b2Vec2(v[0], v[1]));
            m.SetMaxForce(v[2]);
            m.SetStiffness(v[3]);
            m.SetDamping(v[4]);
            break;
        }
        default:
            break;
    }
}

double ThreadSeconds() {
    // Counts the time this thread spends running, not waiting. Only the difference between two
    // readings on the same thread means something.
    return bench_support::Seconds(CLOCK_THREAD_CPUTIME_ID);
}

// Call it after each engine step, once per step: what it queues is the difference from the
// previous call, or from the making of the copy the first time.
void PlainCopy::Record() {
    StepChanges step;
    std::vector<FixtureMake> now;
    for (const b2Body* b = engine_->GetBodyList(); b; b = b->GetNext()) {
        auto at = followedIndex_.find(b);
        if (at == followedIndex_.end()) {
            // Counted anew at each call: one body added after the copy and present for ten calls
            // adds ten.
            ++unfollowed;
            continue;
        }
        Followed& body = followed_[at->second];
        now.clear();
        for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) now.push_back(MakeOf(*f));
        BodyChange change;
        change.body = at->second;
        // Fixtures are compared by their place in the list, so a different number leaves no
        // pairing to trust and the whole body is remade.
        bool remake = now.size() != body.last.size();
        for (size_t i = 0; i < now.size() && !remake; ++i) remake = !now[i].SameBesidesShape(body.last[i]);
        if (remake) {
            change.remake = true;
            change.all = now;
        } else {
            // Only the changed shapes are stored, each with its index: if the second of three
            // fixtures changed, the list holds one pair with index 1.
            for (size_t i = 0; i < now.size(); ++i)
                if (!(now[i].shape == body.last[i].shape)) change.shapes.emplace_back(i, now[i].shape);
        }
        // The solver moves the other bodies; the game moves static ones.
        if (b->GetType() == b2_staticBody &&
            (b->GetPosition().x != body.position.x || b->GetPosition().y != body.position.y ||
             b->GetAngle() != body.angle)) {
            change.moved = true;
            body.position = b->GetPosition();
            body.angle = b->GetAngle();
        }
        // For a body that did not move these are the values noted earlier; ReplayStep reads them
        // only when moved is set.
        change.position = body.position;
        change.angle = body.angle;
        if (change.remake || !change.shapes.empty() || change.moved) {
            // Copied, not moved, because now is reused for the next body. A body without changes
            // already has equal values in last.
            body.last = now;
            step.bodies.push_back(std::move(change));
        }
    }
    for (const b2Joint* j = engine_->GetJointList(); j; j = j->GetNext()) {
        auto at = jointIndex_.find(j);
        if (at == jointIndex_.end()) {
            ++unfollowed;
            continue;
        }
        FollowedJoint& joint = joints_[at->second];
        const Tuning tuning = TuningOf(*j);
        // Without this, every joint would be queued on every step and the replay would pay for
        // setters that change nothing.
        if (tuning == joint.last) continue;
        joint.last = tuning;
        step.joints.emplace_back(at->second, tuning);
    }
    // Pushed even when nothing changed, so that the nth entry belongs to the nth recorded step.
    steps_.push_back(std::move(step));
}

// Destroying a fixture also ends its contacts, so this is kept for changes that can't be made in
// place. Box2D forbids it while the world is stepping.
void PlainCopy::MakeFixtures(Followed& body, const std::vector<FixtureMake>& all) {
    for (b2Fixture* f : body.fixtures) body.copy->DestroyFixture(f);
    body.fixtures.clear();
    for (const FixtureMake& make : all) {
        // One local of each kind, of which the recorded type picks one. They may go out of scope
        // after each round because CreateFixture clones the shape.
        b2CircleShape circle;
        b2EdgeShape edge;
        b2PolygonShape polygon;
        b2Shape* shape = make.shape.type == b2Shape::e_circle ? static_cast<b2Shape*>(&circle)
                         : make.shape.type == b2Shape::e_edge ? static_cast<b2Shape*>(&edge)
                                                              : static_cast<b2Shape*>(&polygon);
        SetShape(*shape, make.shape);
        const b2FixtureDef fd = DefOf(make, shape);
        body.fixtures.push_back(body.copy->CreateFixture(&fd));
    }
}

// Steps hold differences, so they must be replayed in order with none skipped. After three
// Records, three calls return true and the fourth returns false without stepping.
bool PlainCopy::ReplayStep(float dt) {
    if (replayed_ >= steps_.size()) return false;
    const StepChanges& step = steps_[replayed_++];
    for (const BodyChange& change : step.bodies) {
        Followed& body = followed_[change.body];
        // A remade body has an empty shapes list, so the loop below does nothing for it.
        if (change.remake) MakeFixtures(body, change.all);
        for (const auto& [fixture, shape] : change.shapes)
            SetShape(*body.fixtures[fixture]->GetShape(), shape);
        // Writing new points into a shape leaves the body's mass, centre and inertia as they were,
        // so they are worked out again from the densities. Static bodies have none to work out.
        if (body.copy->GetType() == b2_dynamicBody && (change.remake || !change.shapes.empty()))
            body.copy->ResetMassData();
        // Placing the body again tells the broad phase of its shapes' new boxes.
        if (change.moved || change.remake || !change.shapes.empty())
            body.copy->SetTransform(change.moved ? change.position : body.copy->GetPosition(),
                                    change.moved ? change.angle : body.copy->GetAngle());
    }
    // Done before the step, so the solver already uses the new values, as the engine's did in the
    // step they were recorded after.
    for (const auto& [joint, tuning] : step.joints) Retune(*joints_[joint].copy, tuning);
    Step(dt);
    return true;
}

}  // namespace amoeba_crowd
