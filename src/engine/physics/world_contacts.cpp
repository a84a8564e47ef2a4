#include "engine/physics/world_state.h"

#include <algorithm>

namespace engine::detail {

// ---- Contacts ---------------------------------------------------------------------------------

Collision2D WorldState::MakeCollision(Collider2D& own, Collider2D& other, b2Contact* contact,
                                      bool ownIsA) const {
    Collision2D col;
    col.ownColliderRef = Ref<Collider2D>(own);
    col.otherColliderRef = Ref<Collider2D>(other);
    col.ownBodyRef = own.state() ? own.state()->bodyRef : Ref<Rigidbody2D>();
    col.otherBodyRef = other.state() ? other.state()->bodyRef : Ref<Rigidbody2D>();
    if (own.state() && own.state()->body && other.state() && other.state()->body)
        col.relativeVelocity =
            FromB2(other.state()->body->GetLinearVelocity()) - FromB2(own.state()->body->GetLinearVelocity());
    if (!contact) return col;
    const b2Manifold* m = contact->GetManifold();
    if (m->pointCount == 0) return col;
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    Vector2 normal = FromB2(wm.normal) * (ownIsA ? -1.0f : 1.0f);
    col.contactCount = std::min(int(m->pointCount), 2);
    for (int i = 0; i < col.contactCount; ++i) {
        ContactPoint2D& p = col.contacts[size_t(i)];
        p.point = FromB2(wm.points[i]);
        p.normal = normal;
        p.separation = wm.separations[i];
        p.normalImpulse = m->points[i].normalImpulse;
    }
    return col;
}

void WorldState::AddPairEvents(EventKind kind, const Touch& touch, bool withContacts) {
    Collider2D* a = touch.a.get();
    Collider2D* b = touch.b.get();
    if (!a || !b) return;
    b2Contact* contact = withContacts ? touch.contact : nullptr;
    bool aIsFixtureA = contact && ColliderOf(contact->GetFixtureA()) == a;
    Collision2D ofA = MakeCollision(*a, *b, contact, aIsFixtureA);
    Collision2D ofB = MakeCollision(*b, *a, contact, !aIsFixtureA);
    if (kind == EventKind::CollisionEnter) {
        // The velocities before the contact was solved tell how hard the two met.
        PairKey key = MakePairKey(a->id(), b->id());
        auto it = impactVelocity_.find(key);
        if (it != impactVelocity_.end()) {
            Vector2 largerMinusSmaller = it->second;
            bool aIsLarger = key.b == a->id().Packed();
            ofA.relativeVelocity = aIsLarger ? -largerMinusSmaller : largerMinusSmaller;
            ofB.relativeVelocity = -ofA.relativeVelocity;
        }
    }
    events_.push_back({kind, ofA});
    events_.push_back({kind, ofB});
}

void WorldState::CollectContacts() {
    current_.clear();
    for (b2Contact* contact = world_.GetContactList(); contact; contact = contact->GetNext()) {
        if (!contact->IsTouching()) continue;
        Collider2D* a = ColliderOf(contact->GetFixtureA());
        Collider2D* b = ColliderOf(contact->GetFixtureB());
        if (!a || !b || a == b) continue;
        auto [it, added] = current_.try_emplace(MakePairKey(a->id(), b->id()));
        if (!added) continue;
        it->second.a = Ref<Collider2D>(a);
        it->second.b = Ref<Collider2D>(b);
        it->second.contact = contact;
        it->second.trigger = a->isTrigger() || b->isTrigger();
    }
    for (auto& [key, touch] : current_) {
        auto before = touching_.find(key);
        if (before == touching_.end()) {
            AddPairEvents(touch.trigger ? EventKind::TriggerEnter : EventKind::CollisionEnter, touch, true);
            continue;
        }
        // A pair that turned from trigger to solid (or back) ends and begins again.
        if (before->second.trigger != touch.trigger) {
            AddPairEvents(before->second.trigger ? EventKind::TriggerExit : EventKind::CollisionExit,
                          before->second, false);
            AddPairEvents(touch.trigger ? EventKind::TriggerEnter : EventKind::CollisionEnter, touch, true);
            continue;
        }
        b2Body* ba = touch.contact->GetFixtureA()->GetBody();
        b2Body* bb = touch.contact->GetFixtureB()->GetBody();
        if (!ba->IsAwake() && !bb->IsAwake()) continue;
        AddPairEvents(touch.trigger ? EventKind::TriggerStay : EventKind::CollisionStay, touch, true);
    }
    for (auto& [key, touch] : touching_)
        if (!current_.count(key))
            AddPairEvents(touch.trigger ? EventKind::TriggerExit : EventKind::CollisionExit, touch, false);
    touching_.swap(current_);
    impactVelocity_.clear();
    // The contacts belong to this step only.
    for (auto& [key, touch] : touching_) touch.contact = nullptr;
}

void WorldState::DeliverEvents(std::vector<Event>& events) {
    std::vector<Ref<Component>> targets;
    for (Event& e : events) {
        Collider2D* own = e.collision.ownCollider();
        if (!own || !e.collision.otherCollider()) continue;
        std::array<Ref<GameObject>, 2> receivers{Ref<GameObject>(own->gameObject()), Ref<GameObject>()};
        if (Rigidbody2D* rb = e.collision.ownRigidbody())
            if (&rb->gameObject() != &own->gameObject()) receivers[1] = Ref<GameObject>(rb->gameObject());
        for (auto& receiver : receivers) {
            GameObject* go = receiver.get();
            if (!go || !go->activeInHierarchy()) continue;
            targets.clear();
            for (auto& c : go->components()) targets.push_back(Ref<Component>(c.get()));
            for (auto& t : targets) {
                Component* c = t.get();
                Collider2D* other = e.collision.otherCollider();
                if (!other || !e.collision.ownCollider()) break;
                if (!c) continue;
                switch (e.kind) {
                    case EventKind::CollisionEnter:
                        c->OnCollisionEnter2D(e.collision);
                        break;
                    case EventKind::CollisionStay:
                        c->OnCollisionStay2D(e.collision);
                        break;
                    case EventKind::CollisionExit:
                        c->OnCollisionExit2D(e.collision);
                        break;
                    case EventKind::TriggerEnter:
                        c->OnTriggerEnter2D(*other);
                        break;
                    case EventKind::TriggerStay:
                        c->OnTriggerStay2D(*other);
                        break;
                    case EventKind::TriggerExit:
                        c->OnTriggerExit2D(*other);
                        break;
                }
            }
        }
    }
}

}  // namespace engine::detail
