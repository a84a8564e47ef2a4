/*
 * Picks the next size for an enclosure, regrows the walls at it and keeps the store entry's text
 * and visibility in line with what can still be bought. The purchase and the store entry both pass
 * the present inner size to GetNextLargerSize, so the size described and the size built follow one
 * rule. ExpandEnclosure tears down colliders, mesh and background before it builds again, and
 * tells its listeners last.
 */
#include "world/enclosure/expand_enclosure_item.h"

#include <algorithm>
#include <limits>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/number_format.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/enclosure/enclosure.h"
#include "world/enclosure/enclosure_links.h"
#include "world/enclosure/enclosure_maker.h"

// The order of the rows matters: GetNextLargerSize takes the first that fits, not the closest.
const std::vector<ExpandEnclosureItem::EnclosureSize>& ExpandEnclosureItem::sizes() {
    static const std::vector<EnclosureSize> table = {{"Small", 280, 220},
                                                     {"Medium", 300, 300},
                                                     {"Large", 380, 320},
                                                     {"Mega", 400, 400},
                                                     {"Colossal", 500, 400}};
    return table;
}

// Both sides must be strictly larger. From 300 x 300, Medium fails because it is equal, and Large
// (380 x 320) is returned.
std::optional<ExpandEnclosureItem::EnclosureSize> ExpandEnclosureItem::GetNextLargerSize(float width,
                                                                                         float height) {
    // So small a number vanishes when added to sizes in the hundreds, which leaves a plain strict
    // comparison.
    const float epsilon = std::numeric_limits<float>::denorm_min();
    for (const EnclosureSize& size : sizes())
        if (size.width > width + epsilon && size.height > height + epsilon) return size;
    return std::nullopt;
}

// False means that nothing was changed: there is no enclosure, no walls or no larger size.
bool ExpandEnclosureItem::PerformCustomPurchase() {
    Enclosure* home = enclosure();
    EnclosureMaker* walls = home ? home->enclosureMaker() : nullptr;
    if (!walls) return false;
    const auto next = GetNextLargerSize(walls->InnerWidth(), walls->InnerHeight());
    if (!next) return false;
    walls->ExpandEnclosure(next->width, next->height);
    return true;
}

// ---- The walls' side of the expansion

void EnclosureMaker::ExpandEnclosure(float width, float height) {
    const float currentWidth = shapeInfo.innerWidth, currentHeight = shapeInfo.innerHeight;
    // Refused before anything is torn down. Equal sizes pass and rebuild the walls as they were.
    if (width < currentWidth || height < currentHeight) {
        engine::Log::Error(
            engine::StringFormat("ExpandEnclosure should only be called to increase the size of the "
                                 "enclosure: Original dimensions: {0} x {1}, Requested new: {2} x {3}",
                                 currentWidth, currentHeight, width, height));
        return;
    }
    engine::Log::Info(engine::StringFormat("Expanding enclosure from {0} x {1} to {2} x {3}", currentWidth,
                                           currentHeight, width, height));
    // Stored ahead of CreateNewEnclosure, which is handed no size.
    initialInnerWidth = width;
    initialInnerHeight = height;
    // The old colliders go at once, so they are away before the new walls are made.
    for (const auto& ref : wallColliders)
        if (engine::PolygonCollider2D* collider = ref.get()) engine::DestroyImmediate(collider->gameObject());
    wallColliders.clear();
    if (mainMesh) mainMesh->Clear();
    if (engine::GameObject* old = background.get()) engine::DestroyImmediate(*old);
    background = nullptr;
    // The same GUID is passed on, so the enclosure keeps its identity.
    CreateNewEnclosure(enclosureGUID, false);
    // The limits and the listeners come after the rebuilding, when the new shape is in place.
    UpdateScrollLimits();
    TellSizeChangedListeners();
}

void EnclosureMaker::UpdateStoreExpandEnclosureEntry() {
    EnclosureInventory* inventory = EnclosureLinks::Inventory();
    EnclosureInventory::StoreEntry* entry =
        inventory ? inventory->GetStoreEntry(expandEnclosureSKU) : nullptr;
    if (!inventory) {
        // A program without the store (an example) offers no larger enclosure.
        engine::Log::Warning(
            "No item with SKU custom_expandenclosure for expanding the enclosure: there is no store "
            "inventory, on "
            "purpose");
        return;
    }
    if (!entry) {
        engine::Log::Error("No item with SKU custom_expandenclosure for expanding the enclosure");
        return;
    }
    const auto next = ExpandEnclosureItem::GetNextLargerSize(shapeInfo.innerWidth, shapeInfo.innerHeight);
    if (!next) {
        // Nothing larger is left to sell. The description keeps its last text, as the entry is
        // hidden.
        entry->showInStore = false;
        return;
    }
    entry->showInStore = true;
    // The catalogue text is a template for the composite formatter, never a raw format string: a
    // text that does not fit the six arguments keeps the catalogue's own.
    engine::LogCapture problems;
    // Formatting starts from originalDescription, which stays unchanged, so the placeholders are
    // still there at the next update. Arguments 0 to 3 are the present width and height and the
    // next width and height, 4 is the unit and 5 the size's name.
    std::string text = engine::StringFormat(
        entry->originalDescription, AmoebaMaker::GameToRealWorldDistanceString(shapeInfo.innerWidth, false),
        AmoebaMaker::GameToRealWorldDistanceString(shapeInfo.innerHeight, false),
        AmoebaMaker::GameToRealWorldDistanceString(next->width, false),
        AmoebaMaker::GameToRealWorldDistanceString(next->height, false), std::string("\u00b5m"), next->name);
    // The formatter reports a misfit by logging an error, so the captured entries show whether it
    // failed.
    const bool failed =
        std::any_of(problems.entries().begin(), problems.entries().end(),
                    [](const engine::LogCapture::Entry& e) { return e.level == engine::LogLevel::Error; });
    if (failed) {
        engine::Log::Error(std::string("Could not create new description: ") +
                           (shapeInfo.triangles.empty() ? "False" : "True"));
        text = entry->originalDescription;
    }
    entry->description = text;
}
