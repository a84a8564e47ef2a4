/*
 * Gives a loose nest piece its visible unit, its touch collider, its grip points and its tie to a
 * nest. Loading ends in ProcessStateInfo, which settles the unit kind, builds the unit and has
 * UpdateUnitCollider copy its shape to the container; PickupTargetPosition later works from those
 * same collider references. The spring joint and owningNest together hold the link to a nest, and
 * placement, a return to the playground or the nest's removal from the enclosure clears both.
 */
#include "world/care/nest_material_item.h"

#include <cmath>
#include <typeinfo>

#include "base/storage/amoeba_file.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/physics/rigidbody2d.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/care/amoeba_nest_item.h"
#include "world/care/build_nest_behavior.h"
#include "world/care/sleep_playground_item.h"

using engine::Vector2;
using engine::Vector3;

void NestMaterialItem::Awake() {
    PlaygroundItem::Awake();
    toNestJoint = GetComponent<engine::SpringJoint2D>();
    SetDraggable(true, true, false, true);
}

void NestMaterialItem::Start() {
    PlaygroundItem::Start();
    if (engine::SpringJoint2D* joint = toNestJoint.get()) joint->setEnabled(false);
    // The flag keeps a second Start from registering twice and tells OnDestroy whether there is a
    // registration to take back.
    if (Enclosure* home = enclosure(); home && !listening) {
        home->AddChangeListener(*this, Enclosure::ChangeListenerType::ItemRemoved);
        listening = true;
    }
    LoadStateFromDisk();
}

void NestMaterialItem::OnDestroy() {
    if (listening)
        if (Enclosure* home = enclosure()) home->RemoveChangeListener(*this);
    listening = false;
    PlaygroundItem::OnDestroy();
}

void NestMaterialItem::OwnedInstanceInitialized() {
    PlaygroundItem::OwnedInstanceInitialized();
    LoadStateFromDisk();
}

void NestMaterialItem::SaveStateToDisk(UploadPriority uploadPriority) {
    PlaygroundItem::SaveStateToDisk(uploadPriority);
    // Without an owned instance there is no guid to file the state under, so only the base class
    // gets to save.
    if (!ownedInstance) return;
    AmoebaFile::SavePlaygroundItemState(stateInfo, ownedInstance->guid, uploadPriority);
}

void NestMaterialItem::LoadStateFromDisk() {
    PlaygroundItem::LoadStateFromDisk();
    if (ownedInstance) {
        AmoebaFile::ItemStateRecords().Register<StateInfo>();
        // The pointer form of any_cast yields null for a record of another type instead of
        // throwing, so stateInfo then keeps the value it had.
        if (std::optional<std::any> loaded = AmoebaFile::LoadPlaygroundItemState(ownedInstance->guid))
            if (const StateInfo* info = std::any_cast<StateInfo>(&*loaded)) stateInfo = *info;
    }
    ProcessStateInfo();
}

// Start and OwnedInstanceInitialized both lead here through LoadStateFromDisk. Whichever comes
// first builds the unit, and the early return keeps the other from adding a second one.
void NestMaterialItem::ProcessStateInfo() {
    if (materialUnit.get()) return;
    bool known = false;
    for (const std::string& id : materialUnits)
        if (id == stateInfo.unitID) known = true;
    // An empty unitID, or a saved one that is no longer listed in materialUnits, counts as unknown
    // and is replaced by a random draw. The draw is saved at once so that a later load finds the
    // same kind.
    if (!known) {
        if (materialUnits.empty()) {
            engine::Log::Error("NestMaterialItem has no material units to choose from");
            return;
        }
        stateInfo.unitID = materialUnits[size_t(engine::Random::Range(0, int(materialUnits.size())))];
        SaveStateToDisk(UploadPriority::Never);
    }
    NestMaterialUnit* unit = NestMaterialUnits::Create(stateInfo.unitID, &transform());
    // A listed kind can still lack a registered template. materialUnit then stays empty, so the
    // next load tries again.
    if (!unit) {
        engine::Log::Error("Could not get material unit with ID " + stateInfo.unitID);
        return;
    }
    materialUnit = engine::Ref<NestMaterialUnit>(unit);
    UpdateUnitCollider();
    RepopulateChildObjects();
}

void NestMaterialItem::SetUnitColliderForMode(bool playMode) {
    if (engine::Collider2D* collider = unitCollider.get()) collider->setEnabled(playMode);
}

// Finds the unit's collider, inactive ones included, and sorts it by shape into the typed
// references; those that do not match become null. PickupTargetPosition branches on these
// references, so this has to run after each change of unit.
void NestMaterialItem::UpdateUnitCollider() {
    NestMaterialUnit* unit = materialUnit.get();
    if (!unit) return;
    engine::Collider2D* found = unit->gameObject().GetComponentInChildren<engine::Collider2D>(true);
    unitCollider = engine::Ref<engine::Collider2D>(found);
    unitCircleCollider =
        engine::Ref<engine::CircleCollider2D>(dynamic_cast<engine::CircleCollider2D*>(found));
    unitBoxCollider = engine::Ref<engine::BoxCollider2D>(dynamic_cast<engine::BoxCollider2D*>(found));
    unitCapsuleCollider =
        engine::Ref<engine::CapsuleCollider2D>(dynamic_cast<engine::CapsuleCollider2D*>(found));
    if (found) SetUnitColliderForMode(IsInPlaygroundMode());
    PlaygroundItemContainer* box = container.get();
    if (!box) return;
    engine::GameObject& holder = box->gameObject();
    // The old collider has to be gone before the new one is added, hence the immediate
    // destruction; otherwise the container could carry two for a while.
    if (engine::Collider2D* old = holder.GetComponent<engine::Collider2D>()) engine::DestroyImmediate(*old);
    if (engine::CircleCollider2D* circle = unitCircleCollider.get()) {
        auto& made = holder.AddComponent<engine::CircleCollider2D>();
        // Collider sizes are in local units, so the unit's world scale is multiplied in: a radius
        // of 2 under a scale of 1.5 becomes 3 on the container.
        made.setRadius(circle->radius() * circle->transform().lossyScale().x);
    } else if (engine::BoxCollider2D* unitBox = unitBoxCollider.get()) {
        const Vector3 scale = unitBox->transform().lossyScale();
        holder.AddComponent<engine::BoxCollider2D>().setSize(
            Vector2(unitBox->size().x * scale.x, unitBox->size().y * scale.y));
    } else if (engine::CapsuleCollider2D* capsule = unitCapsuleCollider.get()) {
        const Vector3 scale = capsule->transform().lossyScale();
        auto& made = holder.AddComponent<engine::CapsuleCollider2D>();
        made.setDirection(capsule->direction());
        made.setSize(Vector2(capsule->size().x * scale.x, capsule->size().y * scale.y));
    } else {
        engine::Log::Error("No collider in child material unit");
    }
}

Vector3 NestMaterialItem::PickupTargetPosition(AmoebaMaker& amoeba, bool pickupAnchorPosition) {
    AmoebaController* controller = amoeba.amoebaController();
    AmoebaSphere* head = controller ? controller->head.get() : nullptr;
    const float h = head ? head->Radius() : 0.0f;
    // The sign of s selects the result: positive puts the point one head radius outside the
    // surface, where the head should go, negative one head radius inside it. Without a head, h is
    // 0 and distances are measured from the piece itself.
    const float s = pickupAnchorPosition ? -h : h;
    const Vector3 P = transform().position();
    const Vector3 H = head ? head->transform().position() : P;
    auto dist = [&](const Vector3& point) { return CareMath::PlanarSqrDistance(point, H); };
    Vector3 answer = P;
    if (engine::BoxCollider2D* box = unitBoxCollider.get()) {
        const Vector3 U = transform().up();
        const float w = box->size().x, t = box->size().y;
        const Vector3 g = box->transform().lossyScale();
        // A and B lie beyond the two faces along the box's up axis. With a height of 2, scale 1
        // and a head radius of 1, A is 1 + 1 = 2 above the centre, or -1 + 1 = 0 for the anchor.
        const Vector3 A = P + U * (s + t * 0.5f * g.y), B = P - U * (s + t * 0.5f * g.y);
        const float dA = dist(A), dB = dist(B);
        // A clearly oblong box is gripped only at its up and down faces: 4 wide by 2 high gives
        // |0.5 - 1| = 0.5, above 0.25. A nearly square one, such as 4 by 3.5 with 0.125, may be
        // gripped at all four. Testing w for 0 first avoids the division.
        if (w == 0 || std::fabs(t / w - 1) > 0.25f) {
            answer = dA < dB ? A : B;
        } else {
            const Vector3 R = transform().right();
            const Vector3 C = P + R * (s + w * 0.5f * g.x), D = P - R * (s + w * 0.5f * g.x);
            const float dC = dist(C), dD = dist(D);
            if (dD < dB && dD < dC && dD < dA)
                answer = D;
            else if (dC < dA && dC < dB)
                answer = C;
            else
                answer = dA < dB ? A : B;
        }
        answer.z = 0;
    } else if (engine::CircleCollider2D* circle = unitCircleCollider.get()) {
        const Vector3 v = CareMath::PlanarNormalized(amoeba.transform().position() - P);
        answer = P + v * (s + circle->radius() * circle->transform().lossyScale().x);
        answer.z = 0;
    } else if (engine::CapsuleCollider2D* capsule = unitCapsuleCollider.get()) {
        engine::Transform& frame = capsule->transform();
        const Vector3 local = frame.InverseTransformPoint(H);
        const Vector2 half = capsule->size() * 0.5f;
        const Vector2 centre = capsule->offset();
        // Clamping the head's position in the collider's own frame gives the nearest point of the
        // capsule's bounding rectangle, whatever the rotation. With half sizes 1 and 3 and no
        // offset, a head at (5, 2) gives (1, 2).
        const Vector3 nearest(std::clamp(local.x, centre.x - half.x, centre.x + half.x),
                              std::clamp(local.y, centre.y - half.y, centre.y + half.y), 0.0f);
        answer = frame.TransformPoint(nearest);
        answer.z = 0;
    } else {
        engine::Collider2D* other = unitCollider.get();
        engine::Log::Error(
            std::string(
                "No recognized collider type in PickupTargetPosition for NestMaterialItem! Type is: ") +
            (other ? typeid(*other).name() : "<null>"));
        answer = P;
    }
    // The anchor is returned in local space so that it stays at the same spot of the piece while
    // the piece moves and turns.
    if (pickupAnchorPosition) answer = transform().InverseTransformPoint(answer);
    return answer;
}

void NestMaterialItem::HandleSingleTap(TouchInfo&) {
    if (AmoebaMaker* closest = GetClosestAmoeba(nullptr, nullptr, false)) ActivateBehavior(*closest, true);
}

bool NestMaterialItem::ActivateBehavior(AmoebaMaker& amoeba, bool userInitiated) {
    BehaviorManager* manager = amoeba.behaviorManager();
    if (!manager) return false;
    return manager->ReplaceActiveBehaviors<BuildNestBehavior>(userInitiated,
                                                              static_cast<PlaygroundItem*>(this), true);
}

// Placement and playground setup both cut the tie to a nest; they differ in the unit's own
// collider, which is off during placement and on in play.
void NestMaterialItem::SetupForPlacement() {
    PlaygroundItem::SetupForPlacement();
    if (engine::SpringJoint2D* joint = toNestJoint.get()) joint->setEnabled(false);
    owningNest.reset();
    SetUnitColliderForMode(false);
}

void NestMaterialItem::SetupForPlayground() {
    PlaygroundItem::SetupForPlayground();
    if (engine::SpringJoint2D* joint = toNestJoint.get()) joint->setEnabled(false);
    owningNest.reset();
    SetUnitColliderForMode(true);
}

void NestMaterialItem::SetPlaygroundPosition(const Vector3& position, bool inPlaygroundMode) {
    PlaygroundItem::SetPlaygroundPosition(
        inPlaygroundMode ? Vector3(position.x, position.y, zPosition) : position, inPlaygroundMode);
}

void NestMaterialItem::IgnoreCollisionsWithNest(AmoebaNestItem& nest) {
    engine::SpringJoint2D* joint = toNestJoint.get();
    if (!joint) return;
    joint->setConnectedBody(nest.rb.get());
    joint->setEnabled(true);
}

void NestMaterialItem::CancelIgnoreCollisionsWithNest(AmoebaNestItem& nest) {
    engine::SpringJoint2D* joint = toNestJoint.get();
    // Only a joint tied to this very nest is released, so a late call for one nest cannot undo the
    // tie to another. The null test on the nest's body keeps an unconnected joint from matching a
    // nest without one.
    if (!joint || !nest.rb.get() || joint->connectedBody() != nest.rb.get()) return;
    joint->setConnectedBody(nullptr);
    joint->setEnabled(false);
}

NestMaterialUnit* NestMaterialItem::TransferNestMaterialUnit(engine::Transform& receiver) {
    NestMaterialUnit* unit = materialUnit.get();
    if (!unit) return nullptr;
    unit->transform().SetParent(&receiver, true);
    // The piece gives up its reference along with the unit, so MaterialUnit returns null from here
    // on.
    materialUnit.reset();
    return unit;
}

void NestMaterialItem::EnclosureChanged(Enclosure::ChangeListenerType type, PlaygroundItem* item) {
    // Removals of other items are ignored; only the loss of the owning nest frees the piece.
    if (type != Enclosure::ChangeListenerType::ItemRemoved || !item || item != owningNest.get()) return;
    if (engine::SpringJoint2D* joint = toNestJoint.get()) {
        joint->setConnectedBody(nullptr);
        joint->setEnabled(false);
    }
    owningNest.reset();
}
