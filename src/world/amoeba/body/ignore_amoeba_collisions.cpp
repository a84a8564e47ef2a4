/*
 * Keeps one entry for each scene object whose colliders some amoebas must pass through, and turns
 * that entry's amoeba lists into a physics layer for the object. AddIgnore finds or creates the
 * entry, records the collider and the amoeba, and sets the layer. The registry's Update then
 * forgets dead references, lets go of temporary amoebas that no longer overlap, and sets the layer
 * again where the lists changed. An entry left without amoebas is emptied and parked in
 * unusedIgnore, where AddIgnore can pick it up again. A layer belongs to the whole object, so all
 * colliders of one object share one entry.
 */
#include "world/amoeba/body/ignore_amoeba_collisions.h"

#include <algorithm>

#include "base/shell/constants/global_layers.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker.h"

namespace {

using AmoebaList = std::vector<engine::Ref<AmoebaMaker>>;

bool Holds(const AmoebaList& list, const AmoebaMaker& amoeba) {
    return std::any_of(list.begin(), list.end(), [&](const auto& r) { return r.get() == &amoeba; });
}

void Drop(AmoebaList& list, const AmoebaMaker& amoeba) {
    std::erase_if(list, [&](const auto& r) { return r.get() == &amoeba; });
}

// An amoeba without a controller gives -1, the same number LayerIgnoringAmoebas uses for an empty
// slot, so it takes up a slot but names no amoeba.
int LayerNumberOf(AmoebaMaker* amoeba) {
    if (!amoeba) return -1;
    AmoebaController* controller = amoeba->amoebaController();
    return controller ? controller->amoebaLayerNumber : -1;
}

}  // namespace

// ---- One entry

void IgnoreAmoebaCollisions::IgnoreEntry::AddCollider(engine::Collider2D& collider) {
    for (const auto& r : colliders)
        if (r.get() == &collider) return;
    colliders.emplace_back(&collider);
}

void IgnoreAmoebaCollisions::IgnoreEntry::AddAmoeba(AmoebaMaker& amoeba, bool permanent) {
    AmoebaList& target = permanent ? permanentAmoebas : amoebas;
    // The amoeba leaves the other list first, so it is either temporary or permanent and the
    // latest call decides which.
    Drop(permanent ? amoebas : permanentAmoebas, amoeba);
    if (Holds(target, amoeba)) return;
    target.emplace_back(&amoeba);
    UpdateColliderLayer();
}

void IgnoreAmoebaCollisions::IgnoreEntry::TransferIgnoreToNonPermanent(AmoebaMaker& amoeba) {
    if (!Holds(permanentAmoebas, amoeba)) return;
    Drop(permanentAmoebas, amoeba);
    if (!Holds(amoebas, amoeba)) amoebas.emplace_back(&amoeba);
    UpdateColliderLayer();
}

bool IgnoreAmoebaCollisions::IgnoreEntry::HasIgnore(const AmoebaMaker& amoeba, bool permanent) const {
    return Holds(permanent ? permanentAmoebas : amoebas, amoeba);
}

bool IgnoreAmoebaCollisions::IgnoreEntry::IsIgnoring(const AmoebaMaker& amoeba) const {
    return Holds(amoebas, amoeba) || Holds(permanentAmoebas, amoeba);
}

bool IgnoreAmoebaCollisions::IgnoreEntry::Update(bool forceLayerUpdate) {
    // Amoebas and colliders destroyed since the last frame are forgotten first; an entry whose
    // object is gone has nothing left to set.
    if (!gameObject) return false;
    const size_t before = amoebas.size() + permanentAmoebas.size();
    std::erase_if(amoebas, [](const auto& r) { return !r; });
    std::erase_if(permanentAmoebas, [](const auto& r) { return !r; });
    // Losing a collider does not count as a change by itself. It matters through the overlap test
    // below: with no colliders left that test is false, so every temporary amoeba is let go.
    std::erase_if(colliders, [](const auto& r) { return !r; });
    bool changed = amoebas.size() + permanentAmoebas.size() != before;
    for (size_t i = 0; i < amoebas.size();) {
        AmoebaMaker& amoeba = *amoebas[i];
        const bool overlaps = std::any_of(colliders.begin(), colliders.end(),
                                          [&](const auto& c) { return amoeba.HasAmoebaOverlap(*c); });
        if (overlaps) {
            ++i;
            continue;
        }
        // The index stays put after an erase because the next amoeba has moved into this place.
        amoebas.erase(amoebas.begin() + std::ptrdiff_t(i));
        changed = true;
    }
    // This runs before the result is returned, so an entry losing its last amoeba here still puts
    // its object back on the plain item layer before the registry recycles it.
    if (forceLayerUpdate || changed) UpdateColliderLayer();
    return !amoebas.empty() || !permanentAmoebas.empty();
}

void IgnoreAmoebaCollisions::IgnoreEntry::UpdateColliderLayer() {
    engine::GameObject* object = gameObject.get();
    if (!object) return;
    // The list is built in a scratch copy because LayerIgnoringAmoebas removes elements from the
    // list it is given.
    tempList.clear();
    if (amoebas.empty()) {
        tempList = permanentAmoebas;
    } else {
        // Temporary amoebas go first, and only three amoebas reach the layer. With two temporary
        // and two permanent ones, the second permanent amoeba is left out.
        tempList = amoebas;
        for (const auto& r : permanentAmoebas)
            if (r && !Holds(tempList, *r)) tempList.push_back(r);
    }
    object->setLayer(LayerIgnoringAmoebas(tempList));
}

void IgnoreAmoebaCollisions::IgnoreEntry::Clear() {
    amoebas.clear();
    permanentAmoebas.clear();
    colliders.clear();
    gameObject.reset();
}

void IgnoreAmoebaCollisions::IgnoreEntry::RemoveAmoeba(const AmoebaMaker& amoeba, bool permanent) {
    Drop(permanent ? permanentAmoebas : amoebas, amoeba);
}

void IgnoreAmoebaCollisions::IgnoreEntry::ClearAllAmoebas() {
    amoebas.clear();
    permanentAmoebas.clear();
    UpdateColliderLayer();
}

// ---- The registry

IgnoreAmoebaCollisions::IgnoreAmoebaCollisions(const IgnoreAmoebaCollisions& other)
    : AmoebaObject(other), requiresLayerUpdate(other.requiresLayerUpdate) {}

// Entries are matched by the address of the object, so two colliders on the same object lead to
// the same entry. Returns null when the object has none.
IgnoreAmoebaCollisions::IgnoreEntry* IgnoreAmoebaCollisions::EntryFor(
    const engine::GameObject& object) const {
    for (const auto& entry : ignore)
        if (entry->gameObject.get() == &object) return entry.get();
    return nullptr;
}

void IgnoreAmoebaCollisions::AddIgnore(AmoebaMaker& amoeba, engine::Collider2D& collider, bool permanent) {
    IgnoreEntry* entry = EntryFor(collider.gameObject());
    if (!entry) {
        std::unique_ptr<IgnoreEntry> taken;
        if (!unusedIgnore.empty()) {
            // A parked entry was emptied by Clear before it was stored, so it carries over no
            // amoebas or colliders from its former object.
            taken = std::move(unusedIgnore.back());
            unusedIgnore.pop_back();
        } else {
            taken = std::make_unique<IgnoreEntry>();
        }
        taken->gameObject = &collider.gameObject();
        entry = taken.get();
        ignore.push_back(std::move(taken));
    }
    entry->AddCollider(collider);
    entry->AddAmoeba(amoeba, permanent);
}

void IgnoreAmoebaCollisions::TransferIgnoreToNonPermanent(AmoebaMaker& amoeba, engine::Collider2D& collider) {
    IgnoreEntry* entry = EntryFor(collider.gameObject());
    if (!entry) return;
    entry->TransferIgnoreToNonPermanent(amoeba);
    // The collider joins the overlap test even if the amoeba was not permanent, so from the next
    // Update on it can hold back the release of temporary amoebas.
    entry->AddCollider(collider);
}

bool IgnoreAmoebaCollisions::IsIgnoring(const AmoebaMaker& amoeba, const engine::Collider2D& collider) const {
    const IgnoreEntry* entry = EntryFor(collider.gameObject());
    return entry && entry->IsIgnoring(amoeba);
}

bool IgnoreAmoebaCollisions::HasIgnore(const AmoebaMaker& amoeba, const engine::Collider2D& collider,
                                       bool permanent) const {
    const IgnoreEntry* entry = EntryFor(collider.gameObject());
    return entry && entry->HasIgnore(amoeba, permanent);
}

void IgnoreAmoebaCollisions::Update() {
    for (size_t i = 0; i < ignore.size();) {
        if (ignore[i]->Update(requiresLayerUpdate)) {
            ++i;
            continue;
        }
        std::unique_ptr<IgnoreEntry> spent = std::move(ignore[i]);
        ignore.erase(ignore.begin() + std::ptrdiff_t(i));
        spent->Clear();
        unusedIgnore.push_back(std::move(spent));
    }
    // Reset only after the loop, so that every entry has had its layer set again after OnDisable
    // raised the flag.
    requiresLayerUpdate = false;
}

int IgnoreAmoebaCollisions::LayerIgnoringAmoebas(std::vector<engine::Ref<AmoebaMaker>>& amoebas) {
    // A destroyed amoeba is no longer ignored.
    std::erase_if(amoebas, [](const engine::Ref<AmoebaMaker>& r) { return !r; });
    if (amoebas.empty()) return GlobalLayers::PlaygroundItemLayer();
    AmoebaList unique;
    for (const auto& amoeba : amoebas)
        if (!Holds(unique, *amoeba)) unique.push_back(amoeba);
    // The caller's list is replaced by the cleaned one. For the amoebas A, A, B it becomes A, B,
    // and the numbers below are those of A and B followed by -1.
    amoebas = unique;
    int numbers[3] = {-1, -1, -1};
    for (size_t i = 0; i < 3 && i < amoebas.size(); ++i) numbers[i] = LayerNumberOf(amoebas[i].get());
    return GlobalLayers::PlaygroundItemNotAmoebas(numbers[0], numbers[1], numbers[2]);
}
