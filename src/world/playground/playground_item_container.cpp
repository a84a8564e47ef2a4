/*
 * Pairs one playground item with the object that holds it and carries the item between placement
 * and play. Awake finds the item among the direct children and records the starting scales, which
 * resetting, the scale multipliers and the placement setup rely on later. Play setup hands the
 * item to another parent, so position, membership and teardown go through the stored reference
 * instead of the child list. Many calls simply forward to the item and do nothing without one. The
 * boundary code at the end switches groups of marker colliders on and off.
 */
#include "world/playground/playground_item_container.h"

#include <algorithm>
#include <cctype>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/physics/physics2d.h"
#include "engine/render/renderer.h"
#include "world/care/bed_item.h"
#include "world/enclosure/enclosure.h"
#include "world/playground/playground_item.h"

using engine::Vector3;

namespace {

Vector3 Divide(const Vector3& a, const Vector3& b) {
    return {a.x / b.x, a.y / b.y, a.z / b.z};
}

}  // namespace

void PlaygroundItemContainer::Awake() {
    engine::Transform& self = transform();
    for (int i = 0; i < self.childCount(); ++i) {
        engine::GameObject& child = self.GetChild(i)->gameObject();
        // The first direct child with an item component wins, and a reference that is already set
        // is kept. The link back to this container is made only for an item found here.
        if (!playgroundItem)
            if (PlaygroundItem* item = child.GetComponent<PlaygroundItem>()) {
                playgroundItem = item;
                item->container = this;
            }
    }
    selfInitialScale = self.localScale();
    if (PlaygroundItem* item = playgroundItem.get()) {
        initialLocalItemScale = item->transform().localScale();
        initialLocalItemPosition = item->transform().localPosition();
    }
    // Needs a second pass because a decoration may come before the item in child order, when the
    // item is not yet known. Only direct children are listed.
    for (int i = 0; i < self.childCount(); ++i) {
        engine::GameObject& child = self.GetChild(i)->gameObject();
        PlaygroundItem* item = playgroundItem.get();
        if (!item || &child != &item->gameObject()) nonPlaygroundItems.emplace_back(&child);
    }
}

// Destroying the container takes its children along, but an item moved under another parent in
// play would stay behind. The queued check avoids asking for its destruction twice.
void PlaygroundItemContainer::OnDestroy() {
    // An item standing outside its container goes with it.
    if (PlaygroundItem* item = playgroundItem.get())
        if (!item->transform().IsChildOf(transform()) && !item->gameObject().isDestroyQueued())
            engine::Destroy(item->gameObject());
}

// The record is kept even when there is no item. Passing it through the item's own setter lets the
// item kind read its state from it.
void PlaygroundItemContainer::setOwnedInstance(std::shared_ptr<SingleOwnedItemInstance> instance) {
    ownedInstance_ = instance;
    if (PlaygroundItem* item = playgroundItem.get()) item->SetOwnedInstance(std::move(instance));
}

// Cuts the name at the first "(" and trims blanks at both ends, so "Ball (Clone)" gives "Ball". A
// name without "(" is only trimmed.
std::string PlaygroundItemContainer::GetSKUFromName(const std::string& name) {
    std::string sku = name.substr(0, name.find('('));
    // isspace is undefined for negative char values, which non-ASCII bytes can be, hence the cast.
    auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!sku.empty() && blank(sku.back())) sku.pop_back();
    size_t first = 0;
    while (first < sku.size() && blank(sku[first])) ++first;
    return sku.substr(first);
}

std::string PlaygroundItemContainer::sku() const {
    return GetSKUFromName(gameObject().name());
}

bool PlaygroundItemContainer::requiresRegenerate() const {
    PlaygroundItem* item = playgroundItem.get();
    return item && item->requiresRegenerate();
}

// Merges the colliders on the container object itself, leaving out those of its children, into one
// box flat at z = 0. Without colliders the result is a default box.
engine::Bounds PlaygroundItemContainer::ContainerBounds() const {
    engine::Bounds box{};
    bool any = false;
    for (engine::Collider2D* collider : gameObject().GetComponents<engine::Collider2D>()) {
        engine::Bounds2D b = collider->bounds();
        engine::Bounds world = engine::Bounds::MinMax({b.min, 0.0f}, {b.max, 0.0f});
        // The first collider replaces the default box instead of growing it; otherwise the default
        // box would be part of the result.
        if (!any) {
            box = world;
            any = true;
        } else {
            box.Encapsulate(world.min());
            box.Encapsulate(world.max());
        }
    }
    return box;
}

// Resets both levels, because the size of an item under the container is the product of the two
// scales. The values come from Awake, which must have run.
void PlaygroundItemContainer::ResetScale() {
    transform().setLocalScale(selfInitialScale);
    if (PlaygroundItem* item = playgroundItem.get()) item->transform().setLocalScale(initialLocalItemScale);
}

void PlaygroundItemContainer::FinalizedForPlacement() {
    if (PlaygroundItem* item = playgroundItem.get()) item->FinalizedForPlacement();
    IgnoreCollisionsWithAmoebasInEditMode();
}

// The colliders exempted here are the container colliders of beds in the same enclosure. The pairs
// are set when placement is finalized, and nothing in these methods turns them back on.
void PlaygroundItemContainer::IgnoreCollisionsWithAmoebasInEditMode() {
    if (!noCollisionWithAmoebasInEditMode) return;
    Enclosure* home = enclosure();
    if (!home) return;
    for (BedItem* bed : home->gameObject().GetComponentsInChildren<BedItem>(true)) {
        engine::Collider2D* bedCollider = bed->containerCollider.get();
        if (!bedCollider) continue;
        for (engine::Collider2D* collider : gameObject().GetComponents<engine::Collider2D>())
            engine::Physics2D::IgnoreCollision(*collider, *bedCollider, true);
    }
}

// Per-axis ratio to the scale recorded in Awake: a start of 2 and a current 3 give 1.5, and the
// inverse gives about 0.67. No axis of either scale may be zero.
Vector3 PlaygroundItemContainer::ScaleMultiplierFromInitial() const {
    return Divide(transform().localScale(), selfInitialScale);
}

Vector3 PlaygroundItemContainer::InverseScaleMultiplierFromInitial() const {
    return Divide(Vector3(1.0f), ScaleMultiplierFromInitial());
}

// For an item standing outside the container. One still beneath it would be carried along by the
// move.
void PlaygroundItemContainer::MoveContainerToItem() {
    if (PlaygroundItem* item = playgroundItem.get()) transform().setPosition(item->transform().position());
}

void PlaygroundItemContainer::ShowNonPlaygroundItems(bool show) {
    for (const auto& decoration : nonPlaygroundItems)
        if (engine::GameObject* object = decoration.get())
            if (auto* renderer = object->GetComponent<engine::Renderer>()) renderer->setEnabled(show);
}

void PlaygroundItemContainer::Regenerate() {
    if (PlaygroundItem* item = playgroundItem.get()) item->Regenerate();
}

Vector3 PlaygroundItemContainer::GetPlaygroundItemPosition() const {
    PlaygroundItem* item = playgroundItem.get();
    return item ? item->transform().position() : transform().position();
}

// The item counts even while it is parented elsewhere; objects nested deeper inside a decoration
// do not.
bool PlaygroundItemContainer::IsAtRootOfContainer(const engine::GameObject& object) const {
    if (PlaygroundItem* item = playgroundItem.get(); item && &item->gameObject() == &object) return true;
    return std::any_of(nonPlaygroundItems.begin(), nonPlaygroundItems.end(),
                       [&](const engine::Ref<engine::GameObject>& d) { return d.get() == &object; });
}

void PlaygroundItemContainer::MovePositionOnBar(bool onBar) {
    if (PlaygroundItem* item = playgroundItem.get()) item->MovePositionOnBar(onBar);
}

// Takes the item back first, so that it is destroyed as part of the container's hierarchy.
void PlaygroundItemContainer::DestroySelf() {
    if (PlaygroundItem* item = playgroundItem.get())
        if (item->transform().parent() != &transform()) item->transform().SetParent(&transform(), true);
    engine::Destroy(gameObject());
}

std::string PlaygroundItemContainer::PickVariant() const {
    if (itemVariants.empty()) return {};
    float total = 0.0f;
    for (const ItemVariant& v : itemVariants) total += v.selectionWeight;
    // The draw falls somewhere on the summed weights, and the first running sum to reach it picks
    // the variant. With weights 1 and 3, a draw of 2.5 passes the first sum, 1, and stops at the
    // second, 4.
    const float draw = engine::Random::Range(0.0f, total);
    float running = 0.0f;
    for (const ItemVariant& v : itemVariants) {
        running += v.selectionWeight;
        if (running >= draw) return v.variant;
    }
    return itemVariants.back().variant;
}

void PlaygroundItemContainer::SetupForPlacement(engine::Transform* parent, const Vector3& position,
                                                bool onBar) {
    PlaygroundItem* item = playgroundItem.get();
    // Read before the item is reparented and its rotation cleared, because the container takes
    // this rotation over below.
    const engine::Quaternion rotation =
        item ? item->transform().localRotation() : engine::Quaternion(1, 0, 0, 0);
    if (item && item->transform().parent() != parent) {
        if (!onBar) {
            const Vector3 natural = item->CurrentNaturalScale(true);
            item->transform().SetParent(parent ? parent->parent() : nullptr, true);
            // Chosen so that container scale times the item's starting local scale gives the
            // natural scale: natural 3 with a starting 1.5 makes the container 2. On the bar the
            // container keeps its scale.
            transform().setLocalScale(Divide(natural, initialLocalItemScale));
        }
        item->transform().SetParent(parent, true);
    }
    if (item) {
        item->transform().setLocalRotation(engine::Quaternion(1, 0, 0, 0));
        item->SetupForPlacement();
        item->SetPlaygroundPosition(position, false);
        transform().setLocalRotation(rotation);
    }
    setEnabled(false);
}

// Counterpart of the placement setup: the item leaves for the given parent, is set up for play and
// only then positioned. The container component is enabled here and disabled during placement.
void PlaygroundItemContainer::SetupForPlayground(engine::Transform* parent, const Vector3& position) {
    if (PlaygroundItem* item = playgroundItem.get()) {
        item->transform().SetParent(parent, true);
        item->SetupForPlayground();
        item->SetPlaygroundPosition(position, true);
    }
    setEnabled(true);
}

void PlaygroundItemContainer::SaveStateToDisk(UploadPriority uploadPriority) {
    if (PlaygroundItem* item = playgroundItem.get()) item->SaveStateToDisk(uploadPriority);
}

void PlaygroundItemContainer::LoadStateFromDisk() {
    if (PlaygroundItem* item = playgroundItem.get()) item->LoadStateFromDisk();
}

// As triggers the markers detect overlaps without physically blocking anything.
void PlaygroundBoundaries::Start() {
    for (auto* list : {&interiorMarkers, &exteriorMarkers})
        for (const auto& marker : *list)
            if (engine::Collider2D* c = marker.get()) c->setIsTrigger(true);
}

// Switches the marker's whole object, so other components and children on it go on and off with
// the collider.
void PlaygroundBoundaries::TurnOnExteriorColliders(bool turnOn) {
    for (const auto& marker : exteriorMarkers)
        if (engine::Collider2D* c = marker.get()) c->gameObject().SetActive(turnOn);
}

void PlaygroundBoundaries::TurnOnInteriorColliders(bool turnOn) {
    for (const auto& marker : interiorMarkers)
        if (engine::Collider2D* c = marker.get()) c->gameObject().SetActive(turnOn);
}
