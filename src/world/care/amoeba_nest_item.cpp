/*
 * Keeps a nest's units, its saved text and the poos hanging on it in step. Saved records are
 * turned back into units, and a newly added piece is appended to both the unit list and the text,
 * so the order of the records also gives the depth order. Poos take a path of their own: a trigger
 * contact attaches a spring, FixedUpdate pushes outwards, and Update removes the joint once the
 * poo is gone or beyond the circle. Switching between placement and playground drops all joints.
 */
#include "world/care/amoeba_nest_item.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>

#include "base/shell/constants/global_tags.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/rigidbody2d.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/care/nest_material_item.h"
#include "world/care/poo_item.h"
#include "world/care/sleep_on_nest_behavior.h"
#include "world/enclosure/enclosure.h"
#include "world/playground/playground_item_container.h"

using engine::Vector2;
using engine::Vector3;

namespace {

std::string FloatText(float value) {
    char buffer[32];
    // std::to_chars ignores the locale, so the decimal mark is a point and cannot be mistaken for
    // the comma between fields.
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : std::string("0");
}

// A finite float in the whole text; "NaN", "Infinity" and partial numbers do not parse.
std::optional<float> ParseFloat(std::string_view text) {
    float value = 0;
    const char* first = text.data();
    if (!text.empty() && text.front() == '+') return std::nullopt;
    auto [end, error] = std::from_chars(first, first + text.size(), value);
    // std::from_chars accepts "inf" and "nan" and stops quietly at the x of "1.5x", so the finite
    // test and the end test are both needed.
    if (error != std::errc() || end != first + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// The whole text must be a decimal number that fits an int; "12a", an empty text and an
// overflowing number give nothing.
std::optional<int> ParseInt(std::string_view text) {
    int value = 0;
    const char* first = text.data();
    auto [end, error] = std::from_chars(first, first + text.size(), value);
    if (error != std::errc() || end != first + text.size() || text.empty()) return std::nullopt;
    return value;
}

// The parts are views into the text, which must outlive them. Empty parts are kept: "a;;b" gives
// three, and an empty text gives one empty part.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        const size_t at = text.find(separator, start);
        parts.push_back(
            text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) break;
        start = at + 1;
    }
    return parts;
}

}  // namespace

void AmoebaNestItem::Awake() {
    PlaygroundItem::Awake();
    _circleCollider = GetComponent<engine::CircleCollider2D>();
    SetDraggable(true, true, false, true);
}

void AmoebaNestItem::Start() {
    PlaygroundItem::Start();
    ProcessConfigString();
    SetMainColliderTrigger(makeMainColliderTrigger);
}

void AmoebaNestItem::OwnedInstanceInitialized() {
    ProcessConfigString();
}

// World radius of the circle, taking the x scale for both axes: radius 2 at scale 1.5 gives 3.
// Without a circle it is 0.
float AmoebaNestItem::Radius() {
    engine::CircleCollider2D* circle = circleCollider();
    return circle ? circle->radius() * circle->transform().lossyScale().x : 0.0f;
}

void AmoebaNestItem::SetMainColliderTrigger(bool trigger) {
    if (engine::CircleCollider2D* circle = circleCollider()) circle->setIsTrigger(trigger);
}

void AmoebaNestItem::SetUnitCollidersEnabled(bool enabled) {
    for (const auto& ref : ownedUnits)
        if (NestMaterialUnit* unit = ref.get())
            if (engine::Collider2D* collider = unit->collider.get()) collider->setEnabled(enabled);
}

// Placement is written relative to the unit's parent, so a unit under the nest keeps its record
// when the nest moves. A unit at (0.5, -0.25), unscaled and turned by 90 degrees, ends in
// "0.5,-0.25,1,1,90". The z is left out because loading derives it from the order.
std::string AmoebaNestItem::UnitRecord(const NestMaterialUnit& unit) {
    const engine::Transform& t = unit.transform();
    const Vector3 p = t.localPosition(), s = t.localScale();
    return "1," + unit.unitID + "," + FloatText(p.x) + "," + FloatText(p.y) + "," + FloatText(s.x) + "," +
           FloatText(s.y) + "," + FloatText(t.localEulerAngles().z);
}

void AmoebaNestItem::ProcessConfigString() {
    // Start and OwnedInstanceInitialized both come here; the count keeps the later call from
    // building the units twice.
    if (numberOfMaterials >= 1 || !ownedInstance || ownedInstance->ConfigString().empty()) return;
    numberOfMaterials = 0;
    // The record and field views point into this copy, so it has to live until the loop ends.
    const std::string text = ownedInstance->ConfigString();
    for (std::string_view record : Split(text, ';')) {
        if (numberOfMaterials >= MaxNumberOfMaterials) break;
        const std::vector<std::string_view> fields = Split(record, ',');
        // Version, id and five numbers make seven fields. A record that fails this or a later test
        // is skipped without using up one of the places.
        if (fields.size() != 7) continue;
        const std::optional<int> version = ParseInt(fields[0]);
        if (!version || *version > 1) continue;
        const std::string unitID(fields[1]);
        bool known = false;
        for (const std::string& id : materialUnits)
            if (id == unitID) known = true;
        // The kind must be listed on this nest and also be known to NestMaterialUnits.
        if (!known || !NestMaterialUnits::Has(unitID)) continue;
        std::optional<float> numbers[5];
        bool finite = true;
        for (int i = 0; i < 5; ++i) finite = (numbers[i] = ParseFloat(fields[size_t(i) + 2])) && finite;
        // All numbers are checked before the unit is created, so a bad record leaves no
        // half-placed unit under the nest.
        if (!finite) continue;
        NestMaterialUnit* unit = NestMaterialUnits::Create(unitID, &transform());
        if (!unit) continue;
        engine::Transform& t = unit->transform();
        // The count is still that of the units before this one, so the third gets z = 3 * -0.001 =
        // -0.003. Distinct depths keep overlapping units in a fixed order.
        t.setLocalPosition(
            Vector3(*numbers[0], *numbers[1], float(numberOfMaterials + 1) * materialsZOffset));
        t.setLocalScale(Vector3(*numbers[2], *numbers[3], 1));
        t.setLocalEulerAngles(Vector3(0, 0, *numbers[4]));
        unit->gameObject().setLayer(gameObject().layer());
        if (engine::Collider2D* collider = unit->collider.get()) collider->setEnabled(IsInPlaygroundMode());
        ownedUnits.emplace_back(unit);
        ++numberOfMaterials;
    }
}

// Appends one record, with a semicolon only if there is text before it. Without an owned instance
// the piece joins the nest but is not saved.
void AmoebaNestItem::AddToConfigString(NestMaterialUnit& unit) {
    if (!ownedInstance) return;
    const std::string record = UnitRecord(unit);
    const std::string& current = ownedInstance->ConfigString();
    ownedInstance->ModifyConfigStringWithPriority(current.empty() ? record : current + ";" + record,
                                                  UploadPriority::High);
}

// Takes the unit over from the material first and only then destroys what is left of the material.
// A full nest returns before touching it, so the piece stays as it was.
void AmoebaNestItem::MakePartOfNest(NestMaterialItem& material) {
    if (numberOfMaterials > MaxNumberOfMaterials - 1) return;
    if (NestMaterialUnit* unit = material.TransferNestMaterialUnit(transform())) {
        if (engine::Collider2D* collider = unit->collider.get()) collider->setEnabled(IsInPlaygroundMode());
        Vector3 local = unit->transform().localPosition();
        // Same formula as in ProcessConfigString, so the unit lies at the same depth after a
        // reload; the count must therefore be raised only after this.
        local.z = float(numberOfMaterials + 1) * materialsZOffset;
        unit->transform().setLocalPosition(local);
        unit->gameObject().setLayer(gameObject().layer());
        AddToConfigString(*unit);
        ownedUnits.emplace_back(unit);
    }
    // The piece leaves the enclosure for good.
    if (Enclosure* home = enclosure())
        home->ConsumePlaygroundItem(material);
    else if (PlaygroundItemContainer* box = material.container.get())
        engine::Destroy(box->gameObject());
    else
        engine::Destroy(material.gameObject());
    ++numberOfMaterials;
}

bool AmoebaNestItem::IsPoo(PlaygroundItem& item) {
    return dynamic_cast<PooItem*>(&item) != nullptr;
}

// Items other than poo are ignored. A poo is attached first and then starts to shrink; its entry
// is dropped later by Update.
void AmoebaNestItem::OnTriggerEnter2D(engine::Collider2D& other) {
    engine::GameObject& object = other.gameObject();
    if (!GlobalTags::IsPlaygroundItemTag(object)) return;
    PlaygroundItem* item = object.GetComponent<PlaygroundItem>();
    if (!item || !IsPoo(*item)) return;
    AttachPoo(*item);
    item->BeginScalingOut(false);
}

void AmoebaNestItem::AttachPoo(PlaygroundItem& poo) {
    // A poo that touches the circle again keeps its one joint.
    for (const AttachedPoo& entry : attachedPoos)
        if (entry.poo.get() == &poo) return;
    engine::SpringJoint2DDef def;
    def.connectedBody = poo.rb.get();
    // At a frequency this close to zero the spring hardly pulls, so the force from FixedUpdate
    // decides where the poo goes.
    def.frequency = 0.0001f;
    def.dampingRatio = 0.0001f;
    def.autoConfigureDistance = true;
    def.autoConfigureConnectedAnchor = true;
    def.enableCollision = false;
    auto& joint = gameObject().AddComponent<engine::SpringJoint2D>(def);
    attachedPoos.push_back({engine::Ref<PlaygroundItem>(&poo), engine::Ref<engine::SpringJoint2D>(&joint)});
}

void AmoebaNestItem::DetachAllPoos() {
    for (AttachedPoo& entry : attachedPoos)
        if (engine::SpringJoint2D* joint = entry.joint.get()) engine::DestroyImmediate(*joint);
    attachedPoos.clear();
}

void AmoebaNestItem::Update() {
    PlaygroundItem::Update();
    const Vector3 centre = transform().position();
    engine::CircleCollider2D* circle = circleCollider();
    const float reach = circle ? circle->radius() * transform().lossyScale().x : 0.0f;
    for (size_t i = 0; i < attachedPoos.size();) {
        PlaygroundItem* poo = attachedPoos[i].poo.get();
        // Squares are compared to save the root: with reach 3, a poo 4 away gives 16 > 9 and is
        // released. Without a circle the reach is 0, so a poo anywhere off the centre is released.
        const bool gone = !poo || !poo->gameObject().activeInHierarchy() ||
                          CareMath::PlanarSqrDistance(poo->transform().position(), centre) > reach * reach;
        if (gone) {
            if (engine::SpringJoint2D* joint = attachedPoos[i].joint.get()) engine::DestroyImmediate(*joint);
            // Erasing moves the next entry to index i, so i advances only when an entry is kept.
            attachedPoos.erase(attachedPoos.begin() + std::ptrdiff_t(i));
        } else {
            ++i;
        }
    }
}

void AmoebaNestItem::FixedUpdate() {
    PlaygroundItem::FixedUpdate();
    const Vector3 centre = transform().position();
    for (AttachedPoo& entry : attachedPoos) {
        PlaygroundItem* poo = entry.poo.get();
        engine::Rigidbody2D* body = poo ? poo->rb.get() : nullptr;
        if (!body) continue;
        // The direction is normalised before scaling, so the push does not grow or fade with the
        // distance from the centre.
        const Vector3 out =
            CareMath::PlanarNormalized(poo->transform().position() - centre) * attachedPoosForce;
        body->AddForce(Vector2(out.x, out.y));
    }
}

void AmoebaNestItem::HandleSingleTap(TouchInfo&) {
    if (AmoebaMaker* closest = GetClosestAmoeba(nullptr, nullptr, false, typeid(SleepOnNestBehavior)))
        ActivateBehavior(*closest, true);
}

bool AmoebaNestItem::ActivateBehavior(AmoebaMaker& amoeba, bool userInitiated) {
    BehaviorManager* manager = amoeba.behaviorManager();
    if (!manager) return false;
    // The cast hands the behaviour the PlaygroundItem base, as this class has more than one base.
    return manager->ReplaceActiveBehaviors<SleepOnNestBehavior>(userInitiated,
                                                                static_cast<PlaygroundItem*>(this), true);
}

void AmoebaNestItem::SetupForPlacement() {
    PlaygroundItem::SetupForPlacement();
    SetUnitCollidersEnabled(false);
    DetachAllPoos();
}

void AmoebaNestItem::SetupForPlayground() {
    PlaygroundItem::SetupForPlayground();
    SetUnitCollidersEnabled(true);
    SetMainColliderTrigger(makeMainColliderTrigger);
    DetachAllPoos();
}

// The main circle is solid for the length of the drag; HandleEndDrag gives it back the configured
// trigger state.
void AmoebaNestItem::HandleBeginDrag() {
    PlaygroundItem::HandleBeginDrag();
    SetMainColliderTrigger(false);
}

void AmoebaNestItem::HandleEndDrag() {
    PlaygroundItem::HandleEndDrag();
    SetMainColliderTrigger(makeMainColliderTrigger);
}

// In playground mode z is pinned, so (3, 4, 0) becomes (3, 4, 20); in placement the given z is
// passed on.
void AmoebaNestItem::SetPlaygroundPosition(const Vector3& position, bool inPlaygroundMode) {
    PlaygroundItem::SetPlaygroundPosition(
        inPlaygroundMode ? Vector3(position.x, position.y, zPosition) : position, inPlaygroundMode);
}

// The amoeba is also taken off the sleepers, or NumSleeping would go on counting it.
void AmoebaNestItem::RemoveInUse(AmoebaMaker& amoeba) {
    PlaygroundItem::RemoveInUse(amoeba);
    RemoveSleeping(amoeba);
}
