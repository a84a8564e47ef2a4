/*
 * Ties the toilet's parts together: it plays the flush, passes seat requests on to its bowl and
 * works out the places an amoeba steers to. Awake finds the parts and gives the bowl a pointer
 * back to this item, which the bowl uses to look up poo and to start the poo behaviour.
 * SetupForPlayground subscribes to the enclosure and fills pooInPlayground; after that
 * EnclosureChanged keeps the list current and tells the bowl when a poo is gone. Positions are
 * worked out on the z = 0 plane from the bowl's transform, so they follow its rotation.
 */
#include "world/care/toilet_item.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "base/shell/constants/global_tags.h"
#include "engine/core/game_object.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/care/poo_behavior.h"
#include "world/care/poo_item.h"

using engine::Vector2;
using engine::Vector3;

namespace {

Vector3 Flat(const Vector3& v) {
    return Vector3(v.x, v.y, 0);
}
// Works in the plane and drops z. The negated comparison also catches a NaN length, so a zero or
// broken vector gives zero instead of a division by zero.
Vector3 Unit(const Vector3& v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    if (!(length > 0) || !std::isfinite(length)) return Vector3(0.0f);
    return Vector3(v.x / length, v.y / length, 0);
}
AmoebaSphere* HeadOf(AmoebaMaker& amoeba) {
    AmoebaController* controller = amoeba.amoebaController();
    return controller ? controller->head.get() : nullptr;
}
// Falls back to the head when no tail is set, so callers still get a sphere to measure.
AmoebaSphere* TailOf(AmoebaMaker& amoeba) {
    AmoebaController* controller = amoeba.amoebaController();
    if (!controller) return nullptr;
    if (AmoebaSphere* tail = controller->tail.get()) return tail;
    return controller->head.get();
}
float RadiusOf(AmoebaSphere* sphere) {
    return sphere ? sphere->Radius() : 0.0f;
}

}  // namespace

void ToiletItem::Awake() {
    PlaygroundItem::Awake();
    SetDraggable(false, false, false, true);
    if (!audioSource.get()) audioSource = GetComponent<engine::AudioSource>();
    // The copy constructor copies the other toilet's colliders, so the list is rebuilt from this
    // object's own children.
    colliders.clear();
    for (engine::Collider2D* c : gameObject().GetComponentsInChildren<engine::Collider2D>(true))
        colliders.emplace_back(c);
    if (!mainBowl.get()) mainBowl = gameObject().GetComponentInChildren<ToiletMainBowl>(true);
    // The bowl needs this link before it can recognise a touched poo: Touched asks the toilet for
    // GetPooItem.
    if (ToiletMainBowl* bowl = mainBowl.get()) bowl->toilet = this;
}

// Unsubscribes before the base teardown, so the enclosure is not left calling a destroyed
// listener.
void ToiletItem::OnDestroy() {
    if (Enclosure* home = subscribedEnclosure.get()) home->RemoveChangeListener(*this);
    subscribedEnclosure.reset();
    PlaygroundItem::OnDestroy();
}

// The playing sound acts as the lock: a second call returns until the clip has ended. Without a
// clip or an audio source the bowl is not flushed either.
void ToiletItem::FlushToilet() {
    engine::AudioSource* source = audioSource.get();
    if (!flushAudio || !source || source->isPlaying()) return;
    source->setClip(flushAudio);
    source->Play();
    if (ToiletMainBowl* bowl = mainBowl.get()) bowl->StartFlush();
}

void ToiletItem::HandleSingleTap(TouchInfo&) {
    FlushToilet();
}

bool ToiletItem::ActivateBehavior(AmoebaMaker& amoeba, bool userInitiated) {
    BehaviorManager* manager = amoeba.behaviorManager();
    if (!manager) return false;
    return manager->ReplaceActiveBehaviors<PooBehavior>(userInitiated, static_cast<PlaygroundItem*>(this),
                                                        true);
}

bool ToiletItem::ActivateWithClosestAmoeba(bool userInitiated) {
    AmoebaMaker* closest = GetClosestAmoeba(nullptr, nullptr, false);
    return closest && ActivateBehavior(*closest, userInitiated);
}

int ToiletItem::NumberOfPoos() const {
    ToiletMainBowl* bowl = mainBowl.get();
    return bowl ? bowl->NumberOfPoos() : 0;
}

bool ToiletItem::IsFlushing() const {
    ToiletMainBowl* bowl = mainBowl.get();
    return bowl && bowl->IsFlushing();
}

// Finds only poo already in pooInPlayground; another playground item, or a poo the enclosure has
// not announced, gives null.
PooItem* ToiletItem::GetPooItem(engine::GameObject* object) const {
    if (!object || !GlobalTags::IsPlaygroundItemTag(*object)) return nullptr;
    for (const auto& ref : pooInPlayground)
        if (PooItem* poo = ref.get(); poo && &poo->gameObject() == object) return poo;
    return nullptr;
}

// Returns the box around all living colliders, or the default bounds if there are none. Boxes
// (1,1)-(2,2) and (4,1)-(5,3) give (1,1)-(5,3).
engine::Bounds ToiletItem::GetBounds() const {
    bool any = false;
    engine::Bounds bounds{};
    for (const auto& ref : colliders) {
        engine::Collider2D* c = ref.get();
        if (!c) continue;
        const engine::Bounds2D b = c->bounds();
        const Vector3 lo(b.min.x, b.min.y, 0), hi(b.max.x, b.max.y, 0);
        // The first collider sets the box instead of growing it, since growing the default one
        // would take in a point that belongs to no collider.
        if (!any) {
            bounds = engine::Bounds::MinMax(lo, hi);
            any = true;
        } else {
            bounds.Encapsulate(lo);
            bounds.Encapsulate(hi);
        }
    }
    return bounds;
}

// ---- Seat

bool ToiletItem::CanSitOnBowl(AmoebaMaker& amoeba) const {
    ToiletMainBowl* bowl = mainBowl.get();
    return bowl && bowl->CanSitOnBowl(amoeba);
}
bool ToiletItem::SitAmoeba(AmoebaMaker& amoeba) {
    ToiletMainBowl* bowl = mainBowl.get();
    return bowl && bowl->SitAmoeba(amoeba);
}
bool ToiletItem::RegisterForFutureSitting(AmoebaMaker& amoeba) {
    ToiletMainBowl* bowl = mainBowl.get();
    return bowl && bowl->RegisterForFutureSitting(amoeba);
}
void ToiletItem::UnsitAmoeba(AmoebaMaker& amoeba) {
    if (ToiletMainBowl* bowl = mainBowl.get()) bowl->UnsitAmoeba(amoeba);
}
void ToiletItem::UnsitCurrentAmoebaWhenReady(AmoebaMaker& amoeba) {
    if (ToiletMainBowl* bowl = mainBowl.get()) bowl->UnsitCurrentAmoebaWhenReady(amoeba);
}
bool ToiletItem::IsSittingAmoeba(const AmoebaMaker& amoeba) const {
    ToiletMainBowl* bowl = mainBowl.get();
    return bowl && bowl->IsSittingAmoeba(amoeba);
}
// Without a bowl the answer is true, unlike the other seat queries, as there is nothing to be
// inside of.
bool ToiletItem::IsOutsideOfBowl(AmoebaMaker& amoeba) const {
    ToiletMainBowl* bowl = mainBowl.get();
    return !bowl || bowl->IsOutsideOfBowl(amoeba);
}

// ---- Positions

Vector3 ToiletItem::FlushLeverPosition() const {
    engine::Collider2D* lever = flushLever.get();
    return Flat(lever ? lever->transform().position() : transform().position());
}

// Stands one head diameter from the lever, diagonally between the toilet's right and down.
// Unrotated with a head radius of 0.5, that is 1 unit along (0.71, -0.71).
Vector3 ToiletItem::FlushAmoebaPosition(AmoebaMaker& amoeba) const {
    const Vector3 away = Unit(transform().right() - transform().up());
    return FlushLeverPosition() + away * (RadiusOf(HeadOf(amoeba)) * 2);
}

// Lies below the bowl, one head diameter beyond the rim: bowl radius 2 and head radius 0.5 give 3
// units from the centre.
Vector3 ToiletItem::PrepareToPooAmoebaPosition(AmoebaMaker& amoeba) const {
    ToiletMainBowl* bowl = mainBowl.get();
    if (!bowl) return Flat(transform().position());
    const Vector3 down = Unit(-bowl->transform().up());
    return Flat(bowl->transform().position()) + down * (bowl->BowlRadius() + 2 * RadiusOf(HeadOf(amoeba)));
}

Vector3 ToiletItem::PrepareToPooAxis(AmoebaMaker&) const {
    ToiletMainBowl* bowl = mainBowl.get();
    return bowl ? Unit(-bowl->transform().up()) : Vector3(0, -1, 0);
}

Vector3 ToiletItem::PooTailPosition(AmoebaMaker& amoeba) const {
    ToiletMainBowl* bowl = mainBowl.get();
    if (!bowl) return Flat(transform().position());
    // A single sphere goes one radius inside the rim, a longer amoeba's tail three. With bowl
    // radius 2 and tail radius 0.5 that is 1.5 or 0.5 units below the centre.
    const float k = amoeba.numberOfSpheres() <= 1 ? 1.0f : 3.0f;
    const Vector3 down = Unit(-bowl->transform().up());
    return Flat(bowl->transform().position()) + down * (bowl->BowlRadius() - k * RadiusOf(TailOf(amoeba)));
}

// Steps three head radii from where the head is now, not from the bowl, so repeated calls move on
// with the amoeba.
Vector3 ToiletItem::MoveOffSeatPosition(AmoebaMaker& amoeba, bool useAlternatePosition) const {
    ToiletMainBowl* bowl = mainBowl.get();
    AmoebaSphere* head = HeadOf(amoeba);
    const Vector3 from = Flat(head ? head->transform().position() : transform().position());
    if (!bowl) return from;
    const Vector3 direction =
        Unit(useAlternatePosition ? bowl->transform().right() : -bowl->transform().up());
    return from + direction * (RadiusOf(head) * 3);
}

Vector3 ToiletItem::AwayFromToiletDirection(AmoebaMaker& amoeba) const {
    ToiletMainBowl* bowl = mainBowl.get();
    AmoebaSphere* head = HeadOf(amoeba);
    if (!bowl || !head) return Vector3(0.0f);
    return Unit(head->transform().position() - bowl->transform().position());
}

// ---- Lifecycle

void ToiletItem::ResetBowl() {
    if (ToiletMainBowl* bowl = mainBowl.get()) bowl->ResetBowl();
}

void ToiletItem::SetupForPlacement() {
    PlaygroundItem::SetupForPlacement();
    ResetBowl();
}

void ToiletItem::SetupForPlayground() {
    PlaygroundItem::SetupForPlayground();
    ResetBowl();
    Enclosure* home = enclosure();
    if (!home) return;
    // Drops the earlier subscription first, so setting up again does not leave this item listening
    // to an old enclosure.
    if (Enclosure* old = subscribedEnclosure.get()) old->RemoveChangeListener(*this);
    home->AddChangeListener<PooItem>(*this, Enclosure::ChangeListenerType::ItemAdded);
    home->AddChangeListener<PooItem>(*this, Enclosure::ChangeListenerType::ItemRemoved);
    subscribedEnclosure = home;
    // Poo already lying there is read in directly, because the listener only reports later
    // changes.
    pooInPlayground.clear();
    for (PooItem* poo : home->GetItemsInEnclosure<PooItem>()) pooInPlayground.emplace_back(poo);
}

void ToiletItem::EnclosureChanged(Enclosure::ChangeListenerType type, PlaygroundItem* item) {
    // Only the exact PooItem type passes, not classes derived from it, which also makes the
    // static_cast below valid.
    if (!item || typeid(*item) != typeid(PooItem)) return;
    auto* poo = static_cast<PooItem*>(item);
    // Erasing before adding keeps a poo that is announced twice from being listed twice, and
    // clears out dead references on the way.
    std::erase_if(pooInPlayground,
                  [poo](const engine::Ref<PooItem>& r) { return !r.get() || r.get() == poo; });
    if (type == Enclosure::ChangeListenerType::ItemAdded) {
        pooInPlayground.emplace_back(poo);
    } else if (ToiletMainBowl* bowl = mainBowl.get()) {
        bowl->PooRemovedFromPlayground(*poo);
    }
}
