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
        unsigned listening = 0;
        if (Collider2D* a = touch.a.get()) listening |= Listening(*a);
        if (Collider2D* b = touch.b.get()) listening |= Listening(*b);
        touch.listening = static_cast<unsigned char>(listening);
        touch.listenEpoch = epoch;
    }
    return (touch.listening & hook) != 0;
}

void WorldState::AddPairEvents(EventKind kind, const Touch& touch, b2Contact* contact,
                               std::vector<Event>& out) {
    // Only objects that handle this notice get one.
    const unsigned hook = HookOf(int(kind));
    Collider2D* a = touch.a.get();
    Collider2D* b = touch.b.get();
    if (!a || !b) return;
    const bool toA = (Listening(*a) & hook) != 0;
    const bool toB = (Listening(*b) & hook) != 0;
    if (!toA && !toB) return;
    bool aIsFixtureA = contact && ColliderOf(contact->GetFixtureA()) == a;
    Collision2D ofA = toA ? MakeCollision(*a, *b, contact, aIsFixtureA) : Collision2D();
    Collision2D ofB = toB ? MakeCollision(*b, *a, contact, !aIsFixtureA) : Collision2D();
    if (kind == EventKind::CollisionEnter && touch.impactRound == rounds_) {
        // The velocities before the contact was solved tell how hard the two met.
        bool aIsLarger = a->id().Packed() > b->id().Packed();
        Vector2 ofAVelocity = aIsLarger ? -touch.impact : touch.impact;
        ofA.relativeVelocity = ofAVelocity;
        ofB.relativeVelocity = -ofAVelocity;
    }
    if (toA) out.push_back({kind, std::move(ofA)});
    if (toB) out.push_back({kind, std::move(ofB)});
}

// ---- The touching-pair table ------------------------------------------------------------------

WorldState::Touch* WorldState::FindTouch(b2Contact* contact, PairKey& key, Collider2D*& a, Collider2D*& b) {
    a = ColliderOf(contact->GetFixtureA());
    b = ColliderOf(contact->GetFixtureB());
    if (!a || !b || a == b) return nullptr;
    key = MakePairKey(a->id(), b->id());
    auto it = touching_.find(key);
    return it == touching_.end() ? nullptr : &it->second;
}

void WorldState::QueueTouch(Touch& touch) {
    if (touch.queued >= 0) return;
    touch.queued = int(changed_.size());
    changed_.push_back(&touch);
}

void WorldState::EraseTouch(PairKey key, Touch& touch) {
    if (touch.queued >= 0) changed_[size_t(touch.queued)] = nullptr;
    if (touch.listed >= 0) listened_[size_t(touch.listed)] = nullptr;
    for (Collider2D* c : {touch.a.get(), touch.b.get()})
        if (c && c->state() && c->state()->pairs > 0) --c->state()->pairs;
    touching_.erase(key);
}

void WorldState::BeginContact(b2Contact* contact) {
    if (anyContinuous_ && !solvingImpact_ && InImpactPass() && IsDiscretePair(contact)) {
        // The pass brought a discrete pair to its time of impact: it is given up in PreSolve, and
        // the discrete step alone tells whether the two touch.
        untold_.push_back(contact);
        return;
    }
    PairKey key;
    Collider2D *a, *b;
    Touch* found = FindTouch(contact, key, a, b);
    if (!a || !b || a == b) return;
    if (!found) {
        found = &touching_.try_emplace(key).first->second;
        found->a = Ref<Collider2D>(a);
        found->b = Ref<Collider2D>(b);
        found->order = ++pairOrder_;
        for (Collider2D* c : {a, b})
            if (c->state()) ++c->state()->pairs;
    }
    Touch& touch = *found;
    // With one touching contact it is the pair's; with more, the first in Box2D's list is
    // looked up when a notice needs it.
    touch.contact = touch.contacts == 0 ? contact : nullptr;
    if (touch.contacts++ == 0) QueueTouch(touch);
    if (touch.impactRound != rounds_) {
        // The first contact of the round keeps the velocities before it is solved.
        Vector2 va = FromB2(contact->GetFixtureA()->GetBody()->GetLinearVelocity());
        Vector2 vb = FromB2(contact->GetFixtureB()->GetBody()->GetLinearVelocity());
        touch.impact = key.b == b->id().Packed() ? vb - va : va - vb;
        touch.impactRound = rounds_;
    }
}

void WorldState::EndContact(b2Contact* contact) {
    if (!untold_.empty() && Untell(contact)) return;
    PairKey key;
    Collider2D *a, *b;
    Touch* touch = FindTouch(contact, key, a, b);
    if (!touch || touch->contacts == 0) return;
    // A known first contact stays the first when another one ends.
    if (touch->contact == contact) touch->contact = nullptr;
    if (--touch->contacts == 0) QueueTouch(*touch);
}

b2Contact* WorldState::TouchingContact(Touch& touch) {
    if (touch.contact) return touch.contact;
    Collider2D* a = touch.a.get();
    Collider2D* b = touch.b.get();
    if (!a || !b || !a->state() || !b->state()) return nullptr;
    // Box2D puts a new contact at the head of both the world's list and its bodies' lists, so the
    // first touching one in a body's list is the first in the world's. The moving body's list is
    // the short one (a static body may hold every contact of the walls).
    b2Body* body = a->state()->body;
    if (!body || body->GetType() == b2_staticBody) body = b->state()->body;
    if (!body) return nullptr;
    for (b2ContactEdge* e = body->GetContactList(); e; e = e->next) {
        b2Contact* c = e->contact;
        if (!c->IsTouching()) continue;
        Collider2D* ca = ColliderOf(c->GetFixtureA());
        Collider2D* cb = ColliderOf(c->GetFixtureB());
        if ((ca == a && cb == b) || (ca == b && cb == a)) return touch.contact = c;
    }
    return nullptr;
}

void WorldState::ListListening(uint64_t epoch) {
    listenedEpoch_ = epoch;
    listened_.clear();
    for (auto& [key, touch] : touching_) {
        touch.listed = -1;
        if (touch.reported && PairListens(touch, ~0u)) listened_.push_back(&touch);
    }
    std::sort(listened_.begin(), listened_.end(),
              [](const Touch* x, const Touch* y) { return x->order < y->order; });
    for (size_t i = 0; i < listened_.size(); ++i) listened_[i]->listed = int(i);
}

void WorldState::CollectContacts() {
    // The table is kept by Box2D's callbacks: the round looks only at the pairs that began or
    // ended touching and at those somebody listens to. Notices come as enters, then stays, then
    // exits: enters and exits in the order the pairs began or stopped touching, stays in the order
    // the pairs first began touching.
    const long long round = rounds_;
    const uint64_t epoch = GameObject::contactHookChangeCount() + bodyLinks_;
    if (epoch != listenedEpoch_) ListListening(epoch);
    if (triggersSeen_ != triggerChanges_) {
        // A pair that turned from trigger to solid (or back) ends and begins again.
        triggersSeen_ = triggerChanges_;
        for (auto& [key, touch] : touching_) {
            Collider2D* a = touch.a.get();
            Collider2D* b = touch.b.get();
            if (a && b && touch.reported && touch.contacts > 0 &&
                touch.trigger != (a->isTrigger() || b->isTrigger()))
                QueueTouch(touch);
        }
    }
    for (size_t i = 0; i < changed_.size(); ++i) {
        Touch* touch = changed_[i];
        if (!touch) continue;
        touch->queued = -1;
        Collider2D* a = touch->a.get();
        Collider2D* b = touch->b.get();
        if (touch->contacts == 0 || !a || !b) {
            if (touch->reported && PairListens(*touch, ~0u))
                AddPairEvents(touch->trigger ? EventKind::TriggerExit : EventKind::CollisionExit, *touch,
                              nullptr, exits_);
            EraseTouch(MakePairKey(touch->a.id(), touch->b.id()), *touch);
            continue;
        }
        const bool trigger = a->isTrigger() || b->isTrigger();
        if (touch->reported && touch->trigger == trigger) continue;  // ended and began again
        const bool listens = PairListens(*touch, ~0u);
        if (touch->reported && listens)
            AddPairEvents(touch->trigger ? EventKind::TriggerExit : EventKind::CollisionExit, *touch, nullptr,
                          events_);
        touch->trigger = trigger;
        touch->enteredRound = round;
        if (!touch->reported) {
            touch->reported = true;
            if (listens) {
                touch->listed = int(listened_.size());
                listened_.push_back(touch);
            }
        }
        if (listens)
            AddPairEvents(trigger ? EventKind::TriggerEnter : EventKind::CollisionEnter, *touch,
                          TouchingContact(*touch), events_);
    }
    changed_.clear();
    // Stays, for the pairs somebody listens to; holes left by ended pairs close on the way.
    size_t kept = 0;
    for (size_t i = 0; i < listened_.size(); ++i) {
        Touch* touch = listened_[i];
        if (!touch) continue;
        touch->listed = int(kept);
        listened_[kept++] = touch;
        if (touch->enteredRound == round) continue;
        const EventKind stay = touch->trigger ? EventKind::TriggerStay : EventKind::CollisionStay;
        if (!PairListens(*touch, HookOf(int(stay)))) continue;
        b2Contact* contact = TouchingContact(*touch);
        if (!contact) continue;
        if (!contact->GetFixtureA()->GetBody()->IsAwake() && !contact->GetFixtureB()->GetBody()->IsAwake())
            continue;
        AddPairEvents(stay, *touch, contact, events_);
    }
    listened_.resize(kept);
    events_.insert(events_.end(), std::make_move_iterator(exits_.begin()),
                   std::make_move_iterator(exits_.end()));
    exits_.clear();
    ++rounds_;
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
