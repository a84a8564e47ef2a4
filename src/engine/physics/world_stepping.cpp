#include "engine/physics/world_state.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine::detail {

namespace {

// Brings in the registry slot a handle's look-up reads.
void PrefetchHandle(ObjectId id) {
    if (id.index < registryView.count) __builtin_prefetch(&registryView.slots[id.index]);
}

}  // namespace

// ---- Stepping ---------------------------------------------------------------------------------

void WorldState::PrepareShapes() {
    if (dirtyColliders_.empty()) return;
    // The two lists trade places and keep their room; a rebuild may mark others meanwhile.
    std::vector<Ref<Collider2D>> dirty;
    dirty.swap(rebuilding_);
    dirty.swap(dirtyColliders_);
    for (auto& ref : dirty)
        if (Collider2D* c = ref.get())
            if (c->state() && c->state()->dirty) RebuildNow(*c);
    dirty.clear();
    if (rebuilding_.capacity() < dirty.capacity()) rebuilding_.swap(dirty);
}

void WorldState::PrepareShapes(const QueryFilter& filter) {
    bool rebuilt = false;
    for (size_t i = 0; i < dirtyColliders_.size(); ++i) {
        Collider2D* c = dirtyColliders_[i].get();
        if (!c || !c->state() || !c->state()->dirty) continue;
        if (!filter.triggers && c->isTrigger()) continue;
        const int layer = c->gameObject().layer();
        if (layer >= 0 && layer < 32 && !((filter.layerMask >> layer) & 1u)) continue;
        RebuildNow(*c);
        rebuilt = true;
    }
    // The rebuilt ones leave the list, which stays short while no step runs (a paused game).
    if (rebuilt)
        std::erase_if(dirtyColliders_, [](const Ref<Collider2D>& ref) {
            const Collider2D* c = ref.get();
            return !c || !c->state() || !c->state()->dirty;
        });
}

void WorldState::PrepareShapes(Collider2D& c) {
    if (c.state() && c.state()->dirty) RebuildNow(c);
}

WorldState::SyncResult WorldState::SyncBody(Rigidbody2D& rb, BodyState& s, bool putBack) {
    Transform& t = *s.transform;
    changedTransforms_.push_back(&t);
    if (!s.body) return SyncResult::Done;
    Vector2 scale = Scale2D(t);
    Pose2D pose = WorldPose(t);
    if (!IsFinite(pose.position) || !std::isfinite(pose.angle)) {
        if (!putBack) return SyncResult::PutBack;
        if (scale != s.scale) scalesChanged_ = true;
        s.scale = scale;
        Log::Error("The object '" + rb.gameObject().name() +
                   "' was moved to a place that is not finite; it goes back to its body's place");
        PutBack(rb);
        return SyncResult::PutBack;
    }
    if (scale != s.scale) scalesChanged_ = true;
    s.scale = scale;
    if (pose.position != s.syncedPosition || pose.angle != s.syncedAngle) {
        s.body->SetTransform(ToB2(pose.position), pose.angle);
        if (s.body->GetType() != b2_staticBody) s.body->SetAwake(true);
        s.syncedPosition = pose.position;
        s.syncedAngle = pose.angle;
        s.frozenPosition = pose.position;
    }
    return SyncResult::Done;
}

void WorldState::SyncCollider(Collider2D& c, ColliderState& s) {
    Transform& t = *s.transform;
    changedTransforms_.push_back(&t);
    Rigidbody2D* rb = s.bodyRef.get();
    // A collider on its body's own object moves with it.
    if (rb && rb->state() && rb->state()->transform == &t && s.relativePose.position == Vector2(0.0f) &&
        s.relativePose.angle == 0.0f && s.scale == rb->state()->scale)
        return;
    Pose2D rel = rb ? Relative(WorldPose(*rb->state()->transform), WorldPose(t)) : WorldPose(t);
    Vector2 scale = Scale2D(t);
    const float eps = 1e-5f;
    if (glm::length(rel.position - s.relativePose.position) <= eps &&
        std::fabs(rel.angle - s.relativePose.angle) <= eps && glm::length(scale - s.scale) <= eps)
        return;
    if (!rb && s.ownBody && s.body == s.ownBody && !s.dirty && glm::length(scale - s.scale) <= eps) {
        // A static collider with a body of its own moves with it, shapes unchanged.
        s.ownBody->SetTransform(ToB2(rel.position), rel.angle);
        s.relativePose = rel;
        WakeTouching(s);
        return;
    }
    RebuildNow(c);
}

bool WorldState::SyncListed() {
    // The watched transforms marked since the last sync name the bodies and colliders to look
    // at; they are taken in the order of the world's lists, as a walk over all of them would.
    movedBodies_.clear();
    movedColliders_.clear();
    for (Transform* t : Transform::MarkedWatched()) {
        if (!t || !t->hasChanged) continue;
        for (auto& comp : t->gameObject().components()) {
            Component* c = comp.get();
            if (auto* rb = ComponentCast<Rigidbody2D>(c)) {
                BodyState* s = rb->state();
                if (s && s->transform == t && s->listIndex < bodies_.size() &&
                    bodies_[s->listIndex].state == s)
                    movedBodies_.push_back(s->listIndex);
            } else if (auto* col = ComponentCast<Collider2D>(c)) {
                ColliderState* s = col->state();
                if (s && s->listed && s->transform == t && s->listIndex < colliders_.size() &&
                    colliders_[s->listIndex].get() == col)
                    movedColliders_.push_back(s->listIndex);
            }
        }
    }
    std::sort(movedBodies_.begin(), movedBodies_.end());
    movedBodies_.erase(std::unique(movedBodies_.begin(), movedBodies_.end()), movedBodies_.end());
    std::sort(movedColliders_.begin(), movedColliders_.end());
    movedColliders_.erase(std::unique(movedColliders_.begin(), movedColliders_.end()), movedColliders_.end());
    for (size_t i : movedBodies_) {
        Rigidbody2D* rb = bodies_[i].ref.get();
        if (!rb) continue;
        // A body to be put back marks what lies below it: the walk over everything handles that.
        if (SyncBody(*rb, *bodies_[i].state, false) == SyncResult::PutBack) return false;
    }
    for (size_t i : movedColliders_) {
        Collider2D* c = colliders_[i].get();
        if (c && c->state() && c->state()->transform->hasChanged) SyncCollider(*c, *c->state());
    }
    return true;
}

void WorldState::SyncAll() {
    bool putBack = false;
    for (auto& e : bodies_) {
        Rigidbody2D* rb = e.ref.get();
        if (!rb) continue;
        BodyState& s = *e.state;
        if (!s.transform->hasChanged) continue;
        if (SyncBody(*rb, s, true) == SyncResult::PutBack) putBack = true;
    }
    // Layers are looked at only when one was set since the last look (or a collider came).
    const bool lookAtLayers = layersSeen_ != GameObject::layerChangeCount();
    layersSeen_ = GameObject::layerChangeCount();
    for (auto& ref : colliders_) {
        Collider2D* c = ref.get();
        if (!c || !c->state()) continue;
        ColliderState& s = *c->state();
        if (lookAtLayers) {
            const int layer = std::clamp(c->gameObject().layer(), 0, 31);
            if (s.layer != layer) {
                s.layer = layer;
                for (b2Fixture* f : s.fixtures) f->SetFilterData(FilterOf(s));
            }
        }
        if (!s.transform->hasChanged) continue;
        SyncCollider(*c, s);
    }
    if (putBack) {
        // A put-back object marks what lies below it too: every body and collider is unmarked.
        for (auto& e : bodies_)
            if (e.ref.get()) e.state->transform->hasChanged = false;
        for (auto& ref : colliders_)
            if (Collider2D* c = ref.get())
                if (c->state() && c->state()->transform) c->state()->transform->hasChanged = false;
    }
}

void WorldState::SyncTransforms() {
    PrepareShapes();
    // Only objects moved (or scaled) since the physics last wrote them: a body's own write-back
    // leaves its object unmarked. The marked ones are unmarked at the end.
    changedTransforms_.clear();
    // The walk over every body and collider is needed only when a layer was set (or a collider
    // came) or an object must be put back; otherwise the marked transforms are all there is.
    // Syncing one twice changes nothing the second time, so a walk may follow a partial list.
    if (layersSeen_ != GameObject::layerChangeCount() || !SyncListed()) SyncAll();
    for (Transform* t : changedTransforms_) t->hasChanged = false;
    Transform::ClearMarkedWatched();
}

void WorldState::BeforeStep(float dt) {
    SyncTransforms();
    // Joints are looked at only when one waits to be made or a body changed its scale.
    const bool lookAtJoints = jointsPending_ || scalesChanged_;
    jointsPending_ = scalesChanged_ = false;
    for (size_t i = 0; lookAtJoints && i < joints_.size(); ++i) {
        Joint2D* j = joints_[i].get();
        if (!j || !j->state()) continue;
        JointState& s = *j->state();
        if (s.broken) continue;
        if (s.joint) {
            // The bodies' world scales as synced: a joint is made again when either changes.
            Rigidbody2D* own = s.builtOn.get();
            Rigidbody2D* connected = s.builtWith.get();
            auto moved = [](Vector2 a, Vector2 b) { return glm::length(a - b) > 1e-6f; };
            bool scaled = own && own->state() && moved(own->state()->scale, s.ownScale);
            if (connected && connected->state())
                scaled = scaled || moved(connected->state()->scale, s.connectedScale);
            if (scaled) s.dirty = true;
        }
        if (s.dirty || !s.joint) TryBuild(*j);
        if (!s.joint && s.listed) jointsPending_ = true;  // tried again at the next step
    }
    // Only moves asked for and frozen axes need the body: those bodies are on their own list.
    for (const Ref<Rigidbody2D>& ref : steered_) {
        Rigidbody2D* rb = ref.get();
        if (!rb || !rb->state() || !rb->state()->body) continue;
        BodyState& s = *rb->state();
        b2Body* body = s.body;
        if (body->GetType() == b2_staticBody) {
            s.movePending = s.rotatePending = false;
            continue;
        }
        if (s.movePending || s.rotatePending) {
            s.velocityBeforeMove = body->GetLinearVelocity();
            s.angularVelocityBeforeMove = body->GetAngularVelocity();
            // A move to a place is not slowed by the body's drag: the damping is lifted for the step.
            if (s.movePending) {
                body->SetLinearVelocity(ToB2((s.moveTarget - FromB2(body->GetPosition())) / dt));
                body->SetLinearDamping(0.0f);
            }
            if (s.rotatePending) {
                body->SetAngularVelocity((s.rotateTarget - body->GetAngle()) / dt);
                body->SetAngularDamping(0.0f);
            }
            body->SetAwake(true);
        }
        unsigned frozen = s.constraints;
        if (frozen & RigidbodyConstraints2D::FreezePosition) {
            b2Vec2 v = body->GetLinearVelocity();
            if (frozen & RigidbodyConstraints2D::FreezePositionX) v.x = 0;
            if (frozen & RigidbodyConstraints2D::FreezePositionY) v.y = 0;
            body->SetLinearVelocity(v);
            if (!s.movePending) s.frozenPosition = FromB2(body->GetPosition());
        }
    }
}

void WorldState::AfterStep(Rigidbody2D* rb, BodyState& s) {
    b2Body* body = s.body;
    unsigned frozen = s.constraints;
    if (s.movePending || s.rotatePending) {
        // A kinematic body lands on the target exactly; a dynamic one got there as far as
        // gravity and contacts let it.
        if (body->GetType() == b2_kinematicBody) {
            b2Vec2 p = s.movePending ? ToB2(s.moveTarget) : body->GetPosition();
            float a = s.rotatePending ? s.rotateTarget : body->GetAngle();
            body->SetTransform(p, a);
        }
        if (s.movePending) body->SetLinearDamping(rb->drag());
        if (s.rotatePending) body->SetAngularDamping(rb->angularDrag());
        body->SetLinearVelocity(s.movePending ? s.velocityBeforeMove : body->GetLinearVelocity());
        body->SetAngularVelocity(s.rotatePending ? s.angularVelocityBeforeMove : body->GetAngularVelocity());
        if (s.movePending) s.frozenPosition = FromB2(body->GetPosition());
        s.movePending = s.rotatePending = false;
    }
    if (frozen & RigidbodyConstraints2D::FreezePosition) {
        b2Vec2 p = body->GetPosition();
        b2Vec2 v = body->GetLinearVelocity();
        if (frozen & RigidbodyConstraints2D::FreezePositionX) p.x = s.frozenPosition.x, v.x = 0;
        if (frozen & RigidbodyConstraints2D::FreezePositionY) p.y = s.frozenPosition.y, v.y = 0;
        if (p != body->GetPosition()) body->SetTransform(p, body->GetAngle());
        body->SetLinearVelocity(v);
    }
}

void WorldState::PutBack(Rigidbody2D& rb) {
    BodyState& s = *rb.state();
    Transform& t = rb.transform();
    float z = std::isfinite(t.position().z) ? t.position().z : 0.0f;
    b2Vec2 p = s.body->GetPosition();
    t.SetPositionAndRotation(Vector3(p.x, p.y, z),
                             QuaternionAngleAxis(s.body->GetAngle() * kRadToDeg, Vector3(0, 0, 1)));
    s.syncedPosition = FromB2(p);
    s.syncedAngle = s.body->GetAngle();
}

void WorldState::WriteTransform(Rigidbody2D& rb) {
    // Outside the write-back any parent may have moved since its pose was kept.
    ForgetParents();
    WriteTransform(*rb.state());
    ForgetParents();
}

const WorldState::ParentCache& WorldState::CacheParent(Transform& parent) {
    if (lastParent_ < parentCount_ && parents_[lastParent_].parent == &parent) return parents_[lastParent_];
    for (size_t i = 0; i < parentCount_; ++i)
        if (parents_[i].parent == &parent) {
            lastParent_ = i;
            return parents_[i];
        }
    size_t at = parentCount_;
    if (parentCount_ < kParentRoom) {
        ++parentCount_;
    } else {
        at = nextParentPlace_;
        nextParentPlace_ = (nextParentPlace_ + 1) % kParentRoom;
    }
    ParentCache& c = parents_[at];
    c.parent = &parent;
    c.localToWorld = parent.localToWorldMatrix();
    c.worldToLocal = glm::inverse(c.localToWorld);
    c.rotation = parent.rotation();
    c.inverseRotation = glm::inverse(c.rotation);
    lastParent_ = at;
    return c;
}

void WorldState::WriteTransform(BodyState& s) {
    b2Body* body = s.body;
    Transform& t = *s.transform;
    const Vector2 p = FromB2(body->GetPosition());
    const float angle = body->GetAngle();
    if (p == s.syncedPosition && angle == s.syncedAngle && !t.hasChanged) return;
    // The object's pose is known without reading it back when nothing moved it since the last
    // write: the synced one.
    Pose2D now = t.hasChanged ? WorldPose(t) : Pose2D{s.syncedPosition, s.syncedAngle};
    if (p == now.position && std::fabs(std::remainder(angle - now.angle, 2.0f * b2_pi)) < 1e-7f) {
        s.syncedPosition = now.position;
        s.syncedAngle = now.angle;
        t.hasChanged = false;
        return;
    }
    // Only the turn about z changes; a tilt about x or y that the object has is kept.
    const bool flat = t.localRotation().x == 0.0f && t.localRotation().y == 0.0f;
    if (!t.parent()) {
        // A top-level object: its local place is its world place.
        Quaternion rotation = flat ? QuaternionAngleAxis(angle * kRadToDeg, Vector3(0, 0, 1))
                                   : QuaternionAngleAxis(angle * kRadToDeg, Vector3(0, 0, 1)) *
                                         QuaternionAngleAxis(-now.angle * kRadToDeg, Vector3(0, 0, 1)) *
                                         t.localRotation();
        t.SetLocalPoseUnmarked(Vector3(p.x, p.y, t.localPosition().z), rotation);
        Vector3 right = t.localRotation() * Vector3(1, 0, 0);
        s.syncedPosition = p;
        s.syncedAngle = std::atan2(right.y, right.x);
    } else {
        // What SetPositionAndRotation does, with the parent's pose and inverse kept for its
        // siblings: the object's world pose is worked out from them, as the transform would,
        // without making the transform build its world matrix.
        const ParentCache& parentCache = CacheParent(*t.parent());
        const Matrix4x4& up = parentCache.localToWorld;
        // The parent's matrix times the object's, column 3: its world place.
        auto worldPoint = [&up](const Vector3& l) {
            return Vector3(up[0] * l.x + up[1] * l.y + up[2] * l.z + up[3]);
        };
        const Quaternion worldRotation = glm::normalize(parentCache.rotation * t.localRotation());
        Quaternion tilt = QuaternionAngleAxis(-now.angle * kRadToDeg, Vector3(0, 0, 1)) * worldRotation;
        Quaternion rotation = QuaternionAngleAxis(angle * kRadToDeg, Vector3(0, 0, 1)) * tilt;
        const float z = worldPoint(t.localPosition()).z;
        t.SetLocalPoseUnmarked(Vector3(parentCache.worldToLocal * Vector4(p.x, p.y, z, 1.0f)),
                               parentCache.inverseRotation * glm::normalize(rotation));
        const Vector3 written = worldPoint(t.localPosition());
        const Vector3 right = glm::normalize(parentCache.rotation * t.localRotation()) * Vector3(1, 0, 0);
        s.syncedPosition = Vector2(written.x, written.y);
        s.syncedAngle = std::atan2(right.y, right.x);
    }
    // The body's own write needs no sync back; what sits below it is still marked.
    t.hasChanged = false;
    if (t.childCount() > 0) ForgetParents();  // it may be a kept parent or above one
}

void WorldState::AfterStepAndWriteBack() {
    // The moves and freezes are settled first; a body with neither left goes off their list.
    size_t kept = 0;
    for (size_t i = 0; i < steered_.size(); ++i) {
        Rigidbody2D* rb = steered_[i].get();
        BodyState* s = rb ? rb->state() : nullptr;
        if (!s || !s->body) {
            if (s) s->steered = false;
            continue;
        }
        if (s->body->GetType() != b2_staticBody) AfterStep(rb, *s);
        if (!s->movePending && !s->rotatePending &&
            !(s->constraints & RigidbodyConstraints2D::FreezePosition)) {
            s->steered = false;
            continue;
        }
        steered_[kept++] = steered_[i];
    }
    steered_.resize(kept);
    // Then one walk writes every awake body's place.
    SortBodies();
    ForgetParents();
    const size_t n = bodies_.size();
    for (size_t i = 0; i < n; ++i) {
        // The states, bodies and objects lie apart in memory: the next ones are fetched early.
        if (i + 8 < n) {
            __builtin_prefetch(bodies_[i + 8].state);
            PrefetchHandle(bodies_[i + 8].ref.id());
        }
        if (i + 4 < n && bodies_[i + 4].ref.get()) {
            const BodyState* ahead = bodies_[i + 4].state;
            const char* body = reinterpret_cast<const char*>(ahead->body);
            const char* transform = reinterpret_cast<const char*>(ahead->transform);
            __builtin_prefetch(body);
            __builtin_prefetch(body + 64);
            __builtin_prefetch(transform);
            __builtin_prefetch(transform + 64);
            __builtin_prefetch(transform + 128);
        }
        const BodyEntry& e = bodies_[i];
        Rigidbody2D* rb = e.ref.get();
        if (!rb || !e.state->body) continue;
        BodyState& s = *e.state;
        b2Body* body = s.body;
        if (body->GetType() == b2_staticBody) continue;
        if (!body->IsEnabled() || !body->IsAwake()) continue;
        WriteTransform(s);
    }
}

void WorldState::Step(float dt) {
    if (dt <= 0) return;
    BeforeStep(dt);
    if (!detectionModesKnown_) {
        anyContinuous_ = false;
        for (b2Body* b = world_.GetBodyList(); b && !anyContinuous_; b = b->GetNext())
            anyContinuous_ = b->IsBullet();
        detectionModesKnown_ = true;
        world_.SetContinuousPhysics(anyContinuous_);
    }
    StepWorld(dt);
    lastStep_ = dt;
    ++steps_;
    AfterStepAndWriteBack();
    CheckJointBreaks(dt);
    CollectContacts();
    DeliverJointBreaks();
    // Both lists keep their room from step to step.
    delivering_.swap(events_);
    DeliverEvents(delivering_);
    delivering_.clear();
}

// ---- Continuous detection per body -------------------------------------------------------------
//
// Box2D's time-of-impact pass, once switched on, sweeps every dynamic body against every static
// one, and bullets against everything. Only the pairs in which a body asks for continuous
// detection (a Box2D bullet) are to be swept: the others are switched off for the pass from
// Box2D's own callbacks. Box2D's step runs the contact update (PreSolve), the discrete solve, one
// island after the other (PostSolve for each island's contacts), then the pass (PreSolve for
// the impact it found and for the contacts it brings in, then PostSolve for them). A contact that
// does not touch plays no part in the discrete solve, so those of discrete pairs go off at the
// step's first PostSolve; a touching one goes off when its island reports it. A discrete pair that
// the pass still brings to its time of impact (a contact made at the end of the discrete solve) is
// given up in PreSolve, and Box2D puts its bodies back where the discrete solve left them.
// Sensors are never swept: Box2D skips their contacts in the pass.

void WorldState::StepWorld(float dt) {
    discreteLeftOut_ = solvingImpact_ = false;
    // Box2D writes the discrete solve's time into the profile when that solve is over, before the
    // pass; cleared here, it tells the callbacks which part of the step they come from.
    const_cast<b2Profile&>(world_.GetProfile()).solve = -1.0f;
    world_.Step(dt, 8, 3);
    for (b2Contact* c : leftOut_) c->SetEnabled(true);
    leftOut_.clear();
}

void WorldState::KeepOutOfPass(b2Contact* contact) {
    if (!contact->IsEnabled()) return;
    contact->SetEnabled(false);
    leftOut_.push_back(contact);
}

void WorldState::KeepPairsOutOfPass(b2Body* body) {
    if (body->GetType() == b2_staticBody) return;  // its pairs are those of the bodies it meets
    for (b2ContactEdge* e = body->GetContactList(); e; e = e->next)
        if (IsDiscretePair(e->contact)) KeepOutOfPass(e->contact);
}

bool WorldState::Untell(b2Contact* contact) {
    auto it = std::find(untold_.begin(), untold_.end(), contact);
    if (it == untold_.end()) return false;
    *it = untold_.back();
    untold_.pop_back();
    return true;
}

void WorldState::PreSolve(b2Contact* contact, const b2Manifold*) {
    const bool pass = anyContinuous_ && InImpactPass();
    // A touch the pass found and gave up, found again by a contact update that counts.
    if (!untold_.empty() && (!pass || solvingImpact_) && Untell(contact)) BeginContact(contact);
    // Outside the pass, or a contact brought in to solve a continuous body's impact.
    if (!pass || solvingImpact_) return;
    // The impact the pass found: a discrete pair's is given up, a continuous body's is solved.
    if (IsDiscretePair(contact))
        KeepOutOfPass(contact);
    else
        solvingImpact_ = true;
}

void WorldState::PostSolve(b2Contact* contact, const b2ContactImpulse*) {
    if (!anyContinuous_) return;
    if (InImpactPass()) {
        // An impact was solved: the discrete pairs its bodies met again stay out of the rest of
        // the pass.
        solvingImpact_ = false;
        KeepPairsOutOfPass(contact->GetFixtureA()->GetBody());
        KeepPairsOutOfPass(contact->GetFixtureB()->GetBody());
        return;
    }
    if (!discreteLeftOut_) {
        discreteLeftOut_ = true;
        for (b2Contact* c = world_.GetContactList(); c; c = c->GetNext())
            if (!c->IsTouching() && IsDiscretePair(c)) KeepOutOfPass(c);
    }
    if (IsDiscretePair(contact)) KeepOutOfPass(contact);
}

void WorldState::CheckJointBreaks(float dt) {
    if (!breakLimitsKnown_) {
        anyBreakable_ = false;
        for (auto& ref : joints_)
            if (Joint2D* j = ref.get())
                anyBreakable_ =
                    anyBreakable_ || std::isfinite(j->breakForce()) || std::isfinite(j->breakTorque());
        breakLimitsKnown_ = true;
    }
    if (!anyBreakable_) return;
    float invDt = 1.0f / dt;
    for (auto& ref : joints_) {
        Joint2D* j = ref.get();
        if (!j || !j->state() || !j->state()->joint) continue;
        if (!std::isfinite(j->breakForce()) && !std::isfinite(j->breakTorque())) continue;
        b2Joint* joint = j->state()->joint;
        float force = joint->GetReactionForce(invDt).Length();
        float torque = std::fabs(joint->GetReactionTorque(invDt));
        if (force >= j->breakForce() || torque >= j->breakTorque()) {
            DestroyJoint(*j);
            j->state()->broken = true;
            brokenJoints_.push_back(ref);
        }
    }
}

void WorldState::DeliverJointBreaks() {
    std::vector<Ref<Joint2D>> broken;
    broken.swap(brokenJoints_);
    for (auto& ref : broken) {
        Joint2D* j = ref.get();
        if (!j) continue;
        Ref<GameObject> go(j->gameObject());
        std::vector<Ref<Component>> targets;
        for (auto& c : j->gameObject().components()) targets.push_back(Ref<Component>(c.get()));
        for (auto& t : targets) {
            Component* c = t.get();
            Joint2D* joint = ref.get();
            if (!c || !joint) break;
            c->OnJointBreak2D(*joint);
        }
        if (Joint2D* joint = ref.get()) Destroy(*joint);
    }
}

}  // namespace engine::detail
