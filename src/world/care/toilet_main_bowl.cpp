/*
 * Holds poo in the bowl, flushes it down the drain and keeps the seat for one amoeba at a time.
 * Each poo it handles has a record in a list: dragged, contained, excluded (pushed out past the
 * rim) or flushing. Touched picks up a dragged poo, Update sorts it through AddPoo once it is let
 * go, FixedUpdate applies the forces, and StartFlush hands contained poo to FlushStep. Records
 * remember the poo's scale and depth so that DropContainedRecord can restore them, and are pooled
 * for reuse. Seating an amoeba also changes the collision layer of the bowl and its poo.
 */
#include "world/care/toilet_main_bowl.h"

#include <algorithm>
#include <cmath>

#include "base/geometry/geometry_2d.h"
#include "base/shell/constants/global_layers.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/care/poo_item.h"
#include "world/care/toilet_item.h"
#include "world/playground/amoeba_playground.h"

using engine::Vector2;
using engine::Vector3;

namespace {

Vector2 Flat(const Vector3& v) {
    return Vector2(v.x, v.y);
}
// A unit vector, or zero for a zero (or broken) one.
Vector2 Unit(Vector2 v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    if (!(length > 0) || !std::isfinite(length)) return Vector2(0.0f);
    return v / length;
}
// Positive when b lies counterclockwise of a: (1,0) and (0,1) give 1, swapped they give -1.
// DoExcludePoo relies on this sign.
float Cross(Vector2 a, Vector2 b) {
    return a.x * b.y - a.y * b.x;
}
bool Finite(Vector2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}
// Drops a force that is NaN or infinite, which would otherwise spoil the body's motion for good.
void Push(engine::Rigidbody2D* body, Vector2 force) {
    if (body && Finite(force)) body->AddForce(force);
}
// Positive degrees turn counterclockwise: (0,1) turned by 90 becomes (-1,0).
Vector2 Turned(Vector2 v, float degrees) {
    const float r = glm::radians(degrees);
    return Vector2(v.x * std::cos(r) - v.y * std::sin(r), v.x * std::sin(r) + v.y * std::cos(r));
}
AmoebaSphere* TailOf(AmoebaMaker& amoeba) {
    AmoebaController* controller = amoeba.amoebaController();
    if (!controller) return nullptr;
    if (AmoebaSphere* tail = controller->tail.get()) return tail;
    return controller->head.get();
}
void SetDepth(engine::Transform& t, float z) {
    const Vector3 p = t.position();
    t.setPosition(Vector3(p.x, p.y, z));
}

}  // namespace

void ToiletMainBowl::Awake() {
    if (!circleCollider.get()) circleCollider = GetComponent<engine::CircleCollider2D>();
    if (!body.get()) body = GetComponent<engine::Rigidbody2D>();
    if (!drainCollider.get())
        if (engine::Transform* drain = flushDrain.get())
            drainCollider = drain->gameObject().GetComponent<engine::CircleCollider2D>();
    // Read before any amoeba can change the layer; dropped poo is put back on this layer.
    defaultCollisionLayer = gameObject().layer();
    // Half the keep-out sector either side of the bowl's local up direction.
    const Vector2 left = Turned(Vector2(0, 1), avoidAngle / 2),
                  right = Turned(Vector2(0, 1), -avoidAngle / 2);
    // Kept in local space, so the sector turns with the bowl; DoExcludePoo converts both edges to
    // world directions. An avoidAngle of 90 gives (-0.71, 0.71) and (0.71, 0.71).
    leftAvoidVector = Vector3(left.x, left.y, 0);
    rightAvoidVector = Vector3(right.x, right.y, 0);
}

// World radius, taking the x scale for both axes. Without a collider it is 0, and then
// PooShouldBeInside is false for every poo.
float ToiletMainBowl::BowlRadius() const {
    engine::CircleCollider2D* circle = circleCollider.get();
    return circle ? circle->radius() * transform().lossyScale().x : 0.0f;
}

float ToiletMainBowl::PooRadius(PooItem& poo) const {
    engine::CircleCollider2D* circle = poo.collider.get();
    return circle ? circle->radius() * poo.CurrentNaturalScale(true).x : 0.0f;
}

// The whole poo must fit, not just its centre: with bowl radius 2 and poo radius 0.5 the centre
// has to be closer than 1.5.
bool ToiletMainBowl::PooShouldBeInside(PooItem& poo) const {
    const Vector2 d = Flat(poo.transform().position() - transform().position());
    return std::sqrt(d.x * d.x + d.y * d.y) < BowlRadius() - PooRadius(poo);
}

// ---- Records

ToiletMainBowl::ContainedPoo* ToiletMainBowl::Find(const ContainedList& list, const PooItem& poo) {
    for (const auto& record : list)
        if (record->poo.get() == &poo) return record.get();
    return nullptr;
}

bool ToiletMainBowl::IsDraggingPoo(const PooItem& poo) const {
    return std::any_of(draggingPoo.begin(), draggingPoo.end(),
                       [&](const std::unique_ptr<DraggingPoo>& r) { return r->poo.get() == &poo; });
}

// Moves the record out of the list and hands over ownership, or returns null when the poo is not
// listed. DropContainedRecord accepts that null, so the two can be chained without a check.
std::unique_ptr<ToiletMainBowl::ContainedPoo> ToiletMainBowl::Take(ContainedList& list, const PooItem& poo) {
    auto it = std::find_if(list.begin(), list.end(),
                           [&](const std::unique_ptr<ContainedPoo>& r) { return r->poo.get() == &poo; });
    if (it == list.end()) return nullptr;
    std::unique_ptr<ContainedPoo> record = std::move(*it);
    list.erase(it);
    return record;
}

// Saves the poo's scale and depth, then changes its layer and depth for the bowl. Any earlier
// record of the same poo must be dropped first, otherwise the altered depth would be saved as the
// original one. The caller puts the record in a list.
std::unique_ptr<ToiletMainBowl::ContainedPoo> ToiletMainBowl::NewContainedRecord(PooItem& poo,
                                                                                 bool withJoint) {
    std::unique_ptr<ContainedPoo> record;
    if (!unusedContainedPoo.empty()) {
        record = std::move(unusedContainedPoo.back());
        unusedContainedPoo.pop_back();
    } else {
        record = std::make_unique<ContainedPoo>();
    }
    *record = ContainedPoo{};
    record->bowl = this;
    record->poo = &poo;
    poo.gameObject().setLayer(CurrentLayer());
    const Vector3 scale = poo.transform().localScale();
    poo.transform().setLocalScale(Vector3(scale.x, scale.y, 1));
    record->initialScale = scale.x;
    record->initialZ = poo.transform().position().z;
    const float seatZ = seat.get() ? seat->position().z : transform().position().z;
    // Halfway between bowl and seat, so the poo lies in front of one and behind the other: depths
    // 0 and -0.2 give -0.1.
    SetDepth(poo.transform(), (transform().position().z + seatZ) / 2);
    // A random part of the room the poo has, so that several do not all settle at the same
    // distance. With bowl radius 2, poo radius 0.5 and a draw of 0.4 it is 0.6. It serves both as
    // the joint's longest reach and as the distance of the resting point.
    const float r = std::max(0.0f, BowlRadius() - PooRadius(poo)) * engine::Random::value();
    if (withJoint && body.get() && poo.rb.get()) {
        engine::DistanceJoint2DDef def;
        def.connectedBody = poo.rb.get();
        def.autoConfigureConnectedAnchor = false;
        def.autoConfigureDistance = false;
        def.maxDistanceOnly = true;
        def.distance = r;
        record->joint = &gameObject().AddComponent<engine::DistanceJoint2D>(def);
    }
    const Vector3 centre = transform().position();
    // The resting point lies on the poo's own side of the centre. A poo exactly at the centre has
    // no direction and rests there.
    const Vector2 toward = Unit(Flat(poo.transform().position() - centre));
    const Vector3 resting(centre.x + toward.x * r, centre.y + toward.y * r, poo.transform().position().z);
    // Stored in local space, so it moves and turns with the bowl.
    record->localRestingPosition = transform().InverseTransformPoint(resting);
    return record;
}

// Undoes what NewContainedRecord and AddFlushingPoo did to the poo, then wipes the record and
// pools it. If the poo no longer exists, only the joint is cleaned up.
void ToiletMainBowl::DropContainedRecord(std::unique_ptr<ContainedPoo> record) {
    if (!record) return;
    if (engine::DistanceJoint2D* joint = record->joint.get()) engine::Destroy(*joint);
    if (PooItem* poo = record->poo.get()) {
        poo->gameObject().setLayer(defaultCollisionLayer);
        SetDepth(poo->transform(), record->initialZ);
        poo->transform().setLocalScale(Vector3(record->initialScale));
        // AddFlushingPoo switches both colliders off and makes the body kinematic; without these
        // lines a poo taken out of a flush could be neither touched nor pushed.
        if (engine::Collider2D* expand = poo->touchExpandCollider.get()) expand->setEnabled(true);
        if (engine::CircleCollider2D* own = poo->collider.get()) own->setEnabled(true);
        if (engine::Rigidbody2D* rb = poo->rb.get()) rb->setBodyType(engine::RigidbodyType2D::Dynamic);
    }
    *record = ContainedPoo{};
    unusedContainedPoo.push_back(std::move(record));
}

// Restores only the layer; the depth and scale stay as they are, since a dragging record does not
// save them.
void ToiletMainBowl::DropDraggingRecord(std::unique_ptr<DraggingPoo> record) {
    if (!record) return;
    if (PooItem* poo = record->poo.get()) poo->gameObject().setLayer(defaultCollisionLayer);
    if (engine::SpringJoint2D* joint = record->joint.get()) engine::Destroy(*joint);
    *record = DraggingPoo{};
    unusedDraggingPoo.push_back(std::move(record));
}

// ---- Poo in the bowl

void ToiletMainBowl::AddPoo(PooItem& poo) {
    if (!PooShouldBeInside(poo)) {
        AddExcludePoo(poo);
        return;
    }
    if (flushing) {
        RemoveDraggingPoo(poo);
        RemoveExcludePoo(poo);
        // A poo already going down keeps its record, and with it its progress.
        if (!Find(flushingPoo, poo)) {
            // Dropped before the new record is made, so the new one saves the poo's restored depth
            // and scale.
            DropContainedRecord(Take(containedPoo, poo));
            AddFlushingPoo(NewContainedRecord(poo, true));
        }
    } else {
        AddContainedPoo(poo);
    }
    if (dropAudio)
        if (AmoebaPlayground* playground = amoebaPlayground())
            playground->PlayGeneralAudio(dropAudio, -1, false);
}

// Does nothing for a poo already contained, so a repeated call neither starts the behaviour again
// nor draws a new resting point.
void ToiletMainBowl::AddContainedPoo(PooItem& poo) {
    if (Find(containedPoo, poo)) return;
    if (ToiletItem* item = toilet.get()) item->ActivateWithClosestAmoeba(false);
    RemoveExcludePoo(poo);
    RemoveDraggingPoo(poo);
    if (auto record = Take(flushingPoo, poo)) DropContainedRecord(std::move(record));
    poo.isIgnored = true;
    containedPoo.push_back(NewContainedRecord(poo, true));
}

// Leaves the other lists alone; Update and Touched both take the poo out of containedPoo before
// they call this.
void ToiletMainBowl::AddDraggingPoo(PooItem& poo) {
    if (IsDraggingPoo(poo)) return;
    poo.isIgnored = false;
    std::unique_ptr<DraggingPoo> record;
    if (!unusedDraggingPoo.empty()) {
        record = std::move(unusedDraggingPoo.back());
        unusedDraggingPoo.pop_back();
    } else {
        record = std::make_unique<DraggingPoo>();
    }
    record->bowl = this;
    record->poo = &poo;
    poo.gameObject().setLayer(CurrentLayer());
    const float seatZ = seat.get() ? seat->position().z : transform().position().z;
    // Just in front of the seat, as the camera is on the -z side, so a held poo is drawn over it.
    SetDepth(poo.transform(), seatZ - 0.01f);
    if (body.get() && poo.rb.get()) {
        engine::SpringJoint2DDef def;
        def.connectedBody = poo.rb.get();
        // A spring this weak hardly pulls, so the joint links the two bodies without holding the
        // poo back.
        def.frequency = 0.001f;
        def.dampingRatio = 0.001f;
        def.enableCollision = false;
        record->joint = &gameObject().AddComponent<engine::SpringJoint2D>(def);
    }
    draggingPoo.push_back(std::move(record));
}

void ToiletMainBowl::AddExcludePoo(PooItem& poo) {
    if (Find(excludePoo, poo)) return;
    DropContainedRecord(Take(containedPoo, poo));
    RemoveDraggingPoo(poo);
    DropContainedRecord(Take(flushingPoo, poo));
    poo.isIgnored = false;
    // No joint here: a leash to the bowl would work against the force that pushes this poo out.
    excludePoo.push_back(NewContainedRecord(poo, false));
}

void ToiletMainBowl::AddFlushingPoo(PooItem& poo) {
    AddFlushingPoo(NewContainedRecord(poo, true));
}

void ToiletMainBowl::AddFlushingPoo(std::unique_ptr<ContainedPoo> record) {
    if (!record) return;
    PooItem* poo = record->poo.get();
    if (!poo) {
        DropContainedRecord(std::move(record));
        return;
    }
    // From here FlushStep places the poo directly, so touch, collisions, physics forces and the
    // joint are all taken away.
    poo->isIgnored = true;
    if (engine::Collider2D* expand = poo->touchExpandCollider.get()) expand->setEnabled(false);
    if (engine::CircleCollider2D* own = poo->collider.get()) own->setEnabled(false);
    if (engine::Rigidbody2D* rb = poo->rb.get()) rb->setBodyType(engine::RigidbodyType2D::Kinematic);
    const Vector3 drain = flushDrain.get() ? flushDrain->position() : transform().position();
    const Vector2 toPoo = Flat(poo->transform().position() - drain);
    record->initialFlushDistance = std::sqrt(toPoo.x * toPoo.x + toPoo.y * toPoo.y);
    // Measures how far out the poo is as a share of the way from drain to rim in its own
    // direction. A poo 1 unit from the drain with the rim at 2 starts at 0.5. The share, not the
    // distance, is what shrinks during the flush, so it also works when the drain is off centre.
    const Vector3 rim = GetProjectedPointOnBowlCircle(poo->transform().position(), PooRadius(*poo));
    const Vector2 toRim = Flat(rim - drain);
    const float rimDistance = std::sqrt(toRim.x * toRim.x + toRim.y * toRim.y);
    record->initialFlushFrac = rimDistance > 0 ? record->initialFlushDistance / rimDistance : 0.0f;
    record->curFlushFrac = record->initialFlushFrac;
    if (engine::DistanceJoint2D* joint = record->joint.get()) engine::Destroy(*joint);
    record->joint.reset();
    // A poo that joins late gets a speed nearer to lateFlushFracSpeed. With speeds 1 and 3,
    // joining a quarter of the way through gives 1.5; poo present at the start gets 1.
    const float w = flushing ? flushElapsed / flushDuration : 0.0f;
    record->flushFracSpeed = flushFracSpeed + w * (lateFlushFracSpeed - flushFracSpeed);
    flushingPoo.push_back(std::move(record));
}

void ToiletMainBowl::RemoveContainedPoo(PooItem& poo) {
    if (auto record = Take(containedPoo, poo)) {
        poo.isIgnored = false;
        DropContainedRecord(std::move(record));
    }
}

void ToiletMainBowl::RemoveFlushingPoo(PooItem& poo) {
    if (auto record = Take(flushingPoo, poo)) {
        poo.isIgnored = false;
        DropContainedRecord(std::move(record));
    }
}

void ToiletMainBowl::RemoveDraggingPoo(PooItem& poo) {
    auto it = std::find_if(draggingPoo.begin(), draggingPoo.end(),
                           [&](const std::unique_ptr<DraggingPoo>& r) { return r->poo.get() == &poo; });
    if (it == draggingPoo.end()) return;
    std::unique_ptr<DraggingPoo> record = std::move(*it);
    draggingPoo.erase(it);
    DropDraggingRecord(std::move(record));
}

void ToiletMainBowl::RemoveExcludePoo(PooItem& poo) {
    DropContainedRecord(Take(excludePoo, poo));
}

// Reached through ToiletItem::EnclosureChanged when a poo leaves the enclosure. It may also arrive
// while this class is itself removing poo, which is why those methods take their records off the
// lists before calling RemovePoo.
void ToiletMainBowl::PooRemovedFromPlayground(PooItem& poo) {
    RemoveDraggingPoo(poo);
    DropContainedRecord(Take(containedPoo, poo));
    DropContainedRecord(Take(excludePoo, poo));
    DropContainedRecord(Take(flushingPoo, poo));
}

void ToiletMainBowl::ClearAllPoo() {
    // The lists are taken first: removing a poo may come back here through the enclosure.
    std::vector<engine::Ref<PooItem>> removed;
    for (ContainedList* list : {&excludePoo, &containedPoo, &flushingPoo}) {
        ContainedList taken = std::move(*list);
        list->clear();
        for (auto& record : taken) {
            removed.push_back(record->poo);
            if (PooItem* poo = record->poo.get()) poo->isIgnored = false;
            DropContainedRecord(std::move(record));
        }
    }
    // Poo being dragged only loses its joint and layer; unlike the other three lists it is not
    // removed from the playground.
    DraggingList dragged = std::move(draggingPoo);
    draggingPoo.clear();
    for (auto& record : dragged) DropDraggingRecord(std::move(record));
    for (const auto& ref : removed)
        if (PooItem* poo = ref.get()) poo->RemovePoo();
}

// Ignored during a running flush, so the timer cannot be restarted. Only contained poo goes down;
// dragged and excluded poo stays on its list.
void ToiletMainBowl::StartFlush() {
    if (flushing) return;
    // Set before the records are handed over, because AddFlushingPoo derives each poo's speed from
    // the elapsed time.
    flushElapsed = 0;
    flushing = true;
    // The same records move across, so the scale and depth saved on entering the bowl remain the
    // ones to restore.
    ContainedList taken = std::move(containedPoo);
    containedPoo.clear();
    for (auto& record : taken) AddFlushingPoo(std::move(record));
}

// Has to follow each change of collisionLayer, otherwise the bowl and the poo it holds stay on the
// layer of the previous sitter.
void ToiletMainBowl::UpdateAllCollisionLayers() {
    const int layer = CurrentLayer();
    gameObject().setLayer(layer);
    for (const ContainedList* list : {&containedPoo, &flushingPoo, &excludePoo})
        for (const auto& record : *list)
            if (PooItem* poo = record->poo.get()) poo->gameObject().setLayer(layer);
    for (const auto& record : draggingPoo)
        if (PooItem* poo = record->poo.get()) poo->gameObject().setLayer(layer);
}

// Finds where the line from the drain through position meets the circle on which a body of the
// given radius just touches the rim from inside.
Vector3 ToiletMainBowl::GetProjectedPointOnBowlCircle(Vector3 position, float radius) const {
    const Vector3 centre = transform().position();
    const Vector3 drain = flushDrain.get() ? flushDrain->position() : centre;
    const float r = BowlRadius() - radius;
    Vector3 a(0.0f), b(0.0f);
    const Vector3 flatCentre(centre.x, centre.y, 0), flatDrain(drain.x, drain.y, 0),
        flatPosition(position.x, position.y, 0);
    const int count = Geometry2D::CircleLineIntersection(a, b, flatCentre, r, flatDrain, flatPosition, false);
    // With fewer than two crossings, for instance when position is the drain itself and gives no
    // direction, the point to the bowl's right is used.
    if (count < 2) {
        const Vector3 right = transform().right();
        return Vector3(centre.x + right.x * r, centre.y + right.y * r, 0);
    }
    // The line crosses the circle on both sides, so the hit further along the ray is taken. With
    // the drain at (0,0), position (1,0) and hits (2,0) and (-2,0), the products are 2 and -2, and
    // (2,0) wins.
    const Vector2 ray = Flat(flatPosition - flatDrain);
    const float alongA = glm::dot(Flat(a - flatDrain), ray), alongB = glm::dot(Flat(b - flatDrain), ray);
    return alongB >= alongA ? b : a;
}

// Returns true once the poo is wholly outside the rim. Until then it pushes the poo, or moves it
// at once if immediate, and returns false even after moving it.
bool ToiletMainBowl::DoExcludePoo(PooItem& poo, bool immediate) {
    const float R = BowlRadius() + PooRadius(poo);
    const Vector3 centre = transform().position();
    Vector2 d = Flat(poo.transform().position() - centre);
    if (d.x * d.x + d.y * d.y > R * R) return true;
    d = Unit(d);
    // After Unit the length is either 1 or 0, so this catches only a poo at the exact centre,
    // which is sent to the right.
    if (d.x * d.x + d.y * d.y < 0.1f) d = Unit(Flat(transform().right()));
    const Vector2 L = Unit(Flat(transform().TransformDirection(leftAvoidVector)));
    const Vector2 Rt = Unit(Flat(transform().TransformDirection(rightAvoidVector)));
    // Strictly inside the sector (the view looks along +z, so toward the camera is -z).
    if (Cross(L, d) < 0 && Cross(d, Rt) < 0) d = glm::dot(L, d) >= glm::dot(Rt, d) ? L : Rt;
    const Vector2 target = Flat(centre) + d * R;
    if (immediate) {
        if (engine::Rigidbody2D* rb = poo.rb.get())
            if (Finite(target)) rb->setPosition(target);
        return false;
    }
    // The push has the same strength at any distance, unlike the pull towards a resting point in
    // FixedUpdate.
    Push(poo.rb.get(), Unit(target - Flat(poo.transform().position())) * pooMoveForce);
    return false;
}

// ---- Seat

bool ToiletMainBowl::CanSitOnBowl(AmoebaMaker& amoeba) const {
    AmoebaMaker* sitting = sittingAmoeba.get();
    return (!sitting || sitting == &amoeba) && !resetSittingAmoebaWhenReady;
}

bool ToiletMainBowl::SitAmoeba(AmoebaMaker& amoeba) {
    if (!CanSitOnBowl(amoeba)) return false;
    resetSittingAmoebaWhenReady = false;
    sittingAmoeba = &amoeba;
    AmoebaController* controller = amoeba.amoebaController();
    collisionLayer =
        GlobalLayers::PlaygroundItemNotSingleAmoeba(controller ? controller->amoebaLayerNumber : 0);
    UpdateAllCollisionLayers();
    return true;
}

// Reserves the seat without touching the collision layers, so the bowl stays solid as before while
// the amoeba is on its way. A later SitAmoeba by the same amoeba then succeeds.
bool ToiletMainBowl::RegisterForFutureSitting(AmoebaMaker& amoeba) {
    if (!CanSitOnBowl(amoeba)) return false;
    resetSittingAmoebaWhenReady = false;
    sittingAmoeba = &amoeba;
    return true;
}

// Calls from an amoeba that does not hold the seat are ignored, so a late one cannot evict the
// next sitter.
void ToiletMainBowl::UnsitAmoeba(AmoebaMaker& amoeba) {
    if (sittingAmoeba.get() != &amoeba) return;
    resetSittingAmoebaWhenReady = false;
    sittingAmoeba.reset();
    collisionLayer = -1;
    UpdateAllCollisionLayers();
}

// Only marks the seat; the layers stay until the tail has left the bowl, since changing them
// earlier could make the two collide while they overlap.
void ToiletMainBowl::UnsitCurrentAmoebaWhenReady(AmoebaMaker& amoeba) {
    if (sittingAmoeba.get() == &amoeba) resetSittingAmoebaWhenReady = true;
}

bool ToiletMainBowl::IsSittingAmoeba(const AmoebaMaker& amoeba) const {
    return sittingAmoeba.get() == &amoeba;
}

bool ToiletMainBowl::IsOutsideOfBowl(AmoebaMaker& amoeba) const {
    AmoebaSphere* tail = TailOf(amoeba);
    if (!tail) return true;
    const Vector2 d = Flat(tail->transform().position() - transform().position());
    // The tail's centre must be 1.5 radii past the rim, which leaves a gap of half a radius: bowl
    // radius 2 and tail radius 0.4 need 2.6.
    return std::sqrt(d.x * d.x + d.y * d.y) >= BowlRadius() + 1.5f * tail->Radius();
}

void ToiletMainBowl::CheckPendingRelease() {
    if (!resetSittingAmoebaWhenReady) return;
    AmoebaMaker* sitting = sittingAmoeba.get();
    // The sitter has been destroyed, so nothing would ever leave the bowl. The mark and layer are
    // cleared here, or CanSitOnBowl would go on refusing everyone.
    if (!sitting) {
        resetSittingAmoebaWhenReady = false;
        if (collisionLayer >= 0) {
            collisionLayer = -1;
            UpdateAllCollisionLayers();
        }
        return;
    }
    if (IsOutsideOfBowl(*sitting)) UnsitAmoeba(*sitting);
}

void ToiletMainBowl::ResetBowl() {
    ClearAllPoo();
    if (AmoebaMaker* sitting = sittingAmoeba.get()) UnsitAmoeba(*sitting);
    // Repeats part of UnsitAmoeba for the case where no living sitter is left to release but the
    // layer is still set.
    sittingAmoeba.reset();
    collisionLayer = -1;
    UpdateAllCollisionLayers();
    flushing = false;
    flushElapsed = 0;
    resetSittingAmoebaWhenReady = false;
}

// ---- Steps

void ToiletMainBowl::Update() {
    for (size_t i = 0; i < draggingPoo.size();) {
        PooItem* poo = draggingPoo[i]->poo.get();
        if (poo && poo->IsDragging()) {
            ++i;
            continue;
        }
        // The record is taken out and dropped before AddPoo, so the layer and depth AddPoo sets
        // are not overwritten. The index stays put, as the next record has moved into this place.
        std::unique_ptr<DraggingPoo> record = std::move(draggingPoo[i]);
        draggingPoo.erase(draggingPoo.begin() + std::ptrdiff_t(i));
        DropDraggingRecord(std::move(record));
        if (poo && poo->gameObject().activeInHierarchy()) AddPoo(*poo);
    }
    // Collected first, because moving a poo to another list changes containedPoo and would break
    // the loop over it.
    std::vector<PooItem*> dragged, outside;
    for (const auto& record : containedPoo)
        if (PooItem* poo = record->poo.get()) {
            if (poo->IsDragging())
                dragged.push_back(poo);
            else if (!PooShouldBeInside(*poo))
                outside.push_back(poo);
        }
    for (PooItem* poo : dragged) {
        RemoveContainedPoo(*poo);
        AddDraggingPoo(*poo);
    }
    for (PooItem* poo : outside) {
        RemoveContainedPoo(*poo);
        AddExcludePoo(*poo);
    }
    CheckPendingRelease();
    if (flushing) FlushStep(engine::Time::deltaTime());
}

void ToiletMainBowl::FixedUpdate() {
    // Records leave the list when their poo is clear of the rim or no longer exists; the rest are
    // pushed again on each physics step.
    for (size_t i = 0; i < excludePoo.size();) {
        PooItem* poo = excludePoo[i]->poo.get();
        if (poo && !DoExcludePoo(*poo, false)) {
            ++i;
            continue;
        }
        std::unique_ptr<ContainedPoo> record = std::move(excludePoo[i]);
        excludePoo.erase(excludePoo.begin() + std::ptrdiff_t(i));
        // Clear of the rim: the poo keeps the layer and depth it has now.
        *record = ContainedPoo{};
        unusedContainedPoo.push_back(std::move(record));
    }
    for (const auto& record : containedPoo) {
        PooItem* poo = record->poo.get();
        if (!poo) continue;
        const Vector3 resting = transform().TransformPoint(record->localRestingPosition);
        // Works like a spring: the force grows with the distance from the resting point and is
        // zero on it. At 0.5 units with a factor of 4 the force is 2.
        Push(poo->rb.get(), Flat(resting - poo->transform().position()) * retainRestingPositionForce);
    }
}

void ToiletMainBowl::FlushStep(float dt) {
    flushElapsed += dt;
    if (flushElapsed > flushDuration) {
        // Time is up: whatever is still in the bowl goes, however far it got. The flag and list
        // are cleared first, so calls coming back through the enclosure find no flush in progress.
        flushing = false;
        ContainedList taken = std::move(flushingPoo);
        flushingPoo.clear();
        std::vector<engine::Ref<PooItem>> removed;
        for (auto& record : taken) {
            removed.push_back(record->poo);
            if (PooItem* poo = record->poo.get()) poo->isIgnored = false;
            DropContainedRecord(std::move(record));
        }
        for (const auto& ref : removed)
            if (PooItem* poo = ref.get()) poo->RemovePoo();
        return;
    }
    const float p = std::clamp(flushElapsed / flushDuration, 0.0f, 1.0f);
    const Vector3 centre = transform().position();
    const Vector3 drain = flushDrain.get() ? flushDrain->position() : centre;
    const Vector3 up = transform().up();
    // Stays 0 without a drain collider; no poo then enters the drain, and the end of the flush
    // removes it.
    float drainReach = 0;
    if (engine::CircleCollider2D* circle = drainCollider.get())
        drainReach = circle->radius() * flushDrain->lossyScale().x * distFracToStartMovingThroughDrain;
    removeFlushingPoo.clear();
    for (const auto& record : flushingPoo) {
        PooItem* poo = record->poo.get();
        if (!poo) {
            removeFlushingPoo.push_back(record.get());
            continue;
        }
        engine::Transform& t = poo->transform();
        // Past the drain the poo slides along the bowl's up direction at a steady speed, at a
        // depth between drain and bowl, until its centre is outside the bowl circle.
        if (record->movingThroughDrain) {
            Vector3 at = t.position() + Vector3(up.x, up.y, 0) * (throughDrainSpeed * dt);
            at.z = (drain.z + centre.z) / 2;
            t.setPosition(at);
            const Vector2 fromCentre = Flat(at - centre);
            if (std::sqrt(fromCentre.x * fromCentre.x + fromCentre.y * fromCentre.y) > BowlRadius())
                removeFlushingPoo.push_back(record.get());
            continue;
        }
        Vector3 at = t.position();
        const Vector2 v = Flat(at - drain);
        if (v.x * v.x + v.y * v.y > 0) {
            // A quarter turn of the vector from the drain gives the swirl direction: (1,0) gives
            // (0,1), so poo circles counterclockwise. This step only changes the angle; the
            // distance is set again below from the rim and the share.
            const Vector2 around = Unit(Vector2(-v.y, v.x)) * (flushTranslationSpeed * dt);
            at += Vector3(around.x, around.y, 0);
            const Vector3 rim = GetProjectedPointOnBowlCircle(at, PooRadius(*poo));
            // Takes off a part of what is left, so the approach slows towards the drain. From 0.5
            // at speed 2 with a step of 0.1 s it becomes 0.4.
            record->curFlushFrac = glm::mix(record->curFlushFrac, 0.0f, dt * record->flushFracSpeed);
            at.x = drain.x + (rim.x - drain.x) * record->curFlushFrac;
            at.y = drain.y + (rim.y - drain.y) * record->curFlushFrac;
            t.setPosition(at);
        }
        float scale;
        if (record->initialFlushFrac > 0) {
            // Shrinks with the cube of the progress, so slowly at first. From a share of 0.5 down
            // to 0.25, g is 0.5 and the scale is 0.875 of the original; it does not drop below
            // 0.1.
            const float g = 1 - record->curFlushFrac / record->initialFlushFrac;
            scale = std::max(record->initialScale * (1 - g * g * g), 0.1f);
        } else {
            const float s = 1 - 50 * p;
            scale = std::max(s * s * record->initialScale, 0.1f);
        }
        t.setLocalScale(Vector3(scale));
        const Vector2 toDrain = Flat(t.position() - drain);
        if (record->curFlushFrac < maxFlushFracToGoThroughDrain &&
            toDrain.x * toDrain.x + toDrain.y * toDrain.y < drainReach)
            record->movingThroughDrain = true;
    }
    if (removeFlushingPoo.empty()) return;
    std::vector<engine::Ref<PooItem>> removed;
    // Erased after the loop, as erasing inside it would invalidate its iterators. The raw pointers
    // are still good here, because the list owns its records through unique_ptr and they do not
    // move in memory.
    for (ContainedPoo* gone : removeFlushingPoo) {
        auto it = std::find_if(flushingPoo.begin(), flushingPoo.end(),
                               [gone](const std::unique_ptr<ContainedPoo>& r) { return r.get() == gone; });
        if (it == flushingPoo.end()) continue;
        std::unique_ptr<ContainedPoo> record = std::move(*it);
        flushingPoo.erase(it);
        removed.push_back(record->poo);
        if (PooItem* poo = record->poo.get()) poo->isIgnored = false;
        DropContainedRecord(std::move(record));
    }
    removeFlushingPoo.clear();
    // Comes last, when the lists are consistent again, since removal can call back into
    // PooRemovedFromPlayground.
    for (const auto& ref : removed)
        if (PooItem* poo = ref.get()) poo->RemovePoo();
}

void ToiletMainBowl::OnCollisionEnter2D(const engine::Collision2D& collision) {
    Touched(collision.gameObject());
}

void ToiletMainBowl::OnTriggerEnter2D(engine::Collider2D& other) {
    Touched(&other.gameObject());
}

// Collisions and triggers both end here. Only a listed poo that is being dragged counts; one that
// rolls or falls against the bowl is ignored.
void ToiletMainBowl::Touched(engine::GameObject* other) {
    ToiletItem* item = toilet.get();
    PooItem* poo = item ? item->GetPooItem(other) : nullptr;
    if (poo && poo->IsDragging()) {
        RemoveContainedPoo(*poo);
        AddDraggingPoo(*poo);
    }
}
