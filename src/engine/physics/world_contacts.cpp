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

namespace {

unsigned HookOf(int kind) {
    static constexpr unsigned char bits[] = {ContactHooks::CollisionEnter, ContactHooks::CollisionStay,
                                             ContactHooks::CollisionExit,  ContactHooks::TriggerEnter,
                                             ContactHooks::TriggerStay,    ContactHooks::TriggerExit};
    return bits[kind];
}

}  // namespace

unsigned WorldState::Listening(const Collider2D& c) {
    unsigned hooks = c.gameObject().contactHooks();
    if (const ColliderState* s = c.state())
        if (Rigidbody2D* rb = s->bodyRef.get()) hooks |= rb->gameObject().contactHooks();
    return hooks;
}

bool WorldState::PairListens(Touch& touch, unsigned hook) {
    const uint64_t epoch = GameObject::contactHookChangeCount() + bodyLinks_;
    if (touch.listenEpoch != epoch) {
        touch.listening = 0;
        if (Collider2D* a = touch.a.get()) touch.listening |= Listening(*a);
        if (Collider2D* b = touch.b.get()) touch.listening |= Listening(*b);
        touch.listenEpoch = epoch;
    }
    return (touch.listening & hook) != 0;
}

void WorldState::AddPairEvents(EventKind kind, const Touch& touch, bool withContacts) {
    // Only objects that handle this notice get one.
    const unsigned hook = HookOf(int(kind));
    Collider2D* a = touch.a.get();
    Collider2D* b = touch.b.get();
    if (!a || !b) return;
    const bool toA = (Listening(*a) & hook) != 0;
    const bool toB = (Listening(*b) & hook) != 0;
    if (!toA && !toB) return;
    b2Contact* contact = withContacts ? touch.contact : nullptr;
    bool aIsFixtureA = contact && ColliderOf(contact->GetFixtureA()) == a;
    Collision2D ofA = toA ? MakeCollision(*a, *b, contact, aIsFixtureA) : Collision2D();
    Collision2D ofB = toB ? MakeCollision(*b, *a, contact, !aIsFixtureA) : Collision2D();
    if (kind == EventKind::CollisionEnter) {
        // The velocities before the contact was solved tell how hard the two met.
        PairKey key = MakePairKey(a->id(), b->id());
        auto it = impactVelocity_.find(key);
        if (it != impactVelocity_.end()) {
            Vector2 largerMinusSmaller = it->second;
            bool aIsLarger = key.b == a->id().Packed();
            Vector2 ofAVelocity = aIsLarger ? -largerMinusSmaller : largerMinusSmaller;
            ofA.relativeVelocity = ofAVelocity;
            ofB.relativeVelocity = -ofAVelocity;
        }
    }
    if (toA) events_.push_back({kind, std::move(ofA)});
    if (toB) events_.push_back({kind, std::move(ofB)});
}

void WorldState::CollectContacts() {
    // Pairs that go on touching keep their entry: no allocation for them from step to step.
    const long long step = steps_;
    // The contacts, their shapes and their colliders lie apart in memory: each is fetched a few
    // contacts ahead, the contact first, then its shapes, then their colliders.
    std::array<b2Contact*, 3> ahead{};  // one to three contacts ahead
    ahead[0] = world_.GetContactList() ? world_.GetContactList()->GetNext() : nullptr;
    for (size_t k = 1; k < ahead.size(); ++k) ahead[k] = ahead[k - 1] ? ahead[k - 1]->GetNext() : nullptr;
    for (b2Contact* contact = world_.GetContactList(); contact; contact = contact->GetNext()) {
        if (ahead[2]) __builtin_prefetch(ahead[2]);
        if (ahead[1]) {
            __builtin_prefetch(ahead[1]->GetFixtureA());
            __builtin_prefetch(ahead[1]->GetFixtureB());
        }
        if (ahead[0] && ahead[0]->IsTouching()) {
            __builtin_prefetch(ColliderOf(ahead[0]->GetFixtureA()));
            __builtin_prefetch(ColliderOf(ahead[0]->GetFixtureB()));
        }
        ahead[0] = ahead[1];
        ahead[1] = ahead[2];
        ahead[2] = ahead[2] ? ahead[2]->GetNext() : nullptr;
        if (!contact->IsTouching()) continue;
        Collider2D* a = ColliderOf(contact->GetFixtureA());
        Collider2D* b = ColliderOf(contact->GetFixtureB());
        if (!a || !b || a == b) continue;
        auto [it, added] = touching_.try_emplace(MakePairKey(a->id(), b->id()));
        Touch& touch = it->second;
        if (!added && touch.seen == step) continue;  // another shape of the same two colliders
        const bool trigger = a->isTrigger() || b->isTrigger();
        touch.seen = step;
        touch.contact = contact;
        if (added) {
            touch.a = Ref<Collider2D>(a);
            touch.b = Ref<Collider2D>(b);
            touch.trigger = trigger;
            AddPairEvents(trigger ? EventKind::TriggerEnter : EventKind::CollisionEnter, touch, true);
            continue;
        }
        // A pair that turned from trigger to solid (or back) ends and begins again.
        if (touch.trigger != trigger) {
            AddPairEvents(touch.trigger ? EventKind::TriggerExit : EventKind::CollisionExit, touch, false);
            touch.trigger = trigger;
            AddPairEvents(trigger ? EventKind::TriggerEnter : EventKind::CollisionEnter, touch, true);
            continue;
        }
        b2Body* ba = contact->GetFixtureA()->GetBody();
        b2Body* bb = contact->GetFixtureB()->GetBody();
        if (!ba->IsAwake() && !bb->IsAwake()) continue;
        if (!PairListens(touch, HookOf(int(trigger ? EventKind::TriggerStay : EventKind::CollisionStay))))
            continue;
        AddPairEvents(trigger ? EventKind::TriggerStay : EventKind::CollisionStay, touch, true);
    }
    for (auto it = touching_.begin(); it != touching_.end();) {
        if (it->second.seen == step) {
            // The contacts belong to this step only.
            it->second.contact = nullptr;
            ++it;
            continue;
        }
        AddPairEvents(it->second.trigger ? EventKind::TriggerExit : EventKind::CollisionExit, it->second,
                      false);
        it = touching_.erase(it);
    }
    impactVelocity_.clear();
}

void WorldState::DeliverEvents(std::vector<Event>& events) {
    // Handlers may add, remove or destroy components and cause notices of their own (a collider
    // switched off ends its pairs at once), so each depth of delivery has its own receiver list.
    if (size_t(deliveryDepth_) >= receivers_.size()) receivers_.resize(size_t(deliveryDepth_) + 1);
    ++deliveryDepth_;
    for (Event& e : events) {
        Collider2D* own = e.collision.ownCollider();
        if (!own || !e.collision.otherCollider()) continue;
        const unsigned hook = HookOf(int(e.kind));
        std::array<Ref<GameObject>, 2> objects{Ref<GameObject>(own->gameObject()), Ref<GameObject>()};
        if (Rigidbody2D* rb = e.collision.ownRigidbody())
            if (&rb->gameObject() != &own->gameObject()) objects[1] = Ref<GameObject>(rb->gameObject());
        for (auto& object : objects) {
            GameObject* go = object.get();
            if (!go || !go->activeInHierarchy() || !(go->contactHooks() & hook)) continue;
            const size_t depth = size_t(deliveryDepth_ - 1);
            receivers_[depth].clear();
            for (auto& c : go->components())
                if (c->contactHooks() & hook) receivers_[depth].push_back(Ref<Component>(c.get()));
            for (size_t i = 0; i < receivers_[depth].size(); ++i) {
                Component* c = receivers_[depth][i].get();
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
    --deliveryDepth_;
}

}  // namespace engine::detail
