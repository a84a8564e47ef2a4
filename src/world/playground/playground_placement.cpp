/*
 * Switches a playground between play and item placement, and finds room for items that have no
 * valid spot yet. RepopulateItems rebuilds the entries from the enclosure's containers;
 * SetupForPlacement then either opens the bar for editing or runs the automatic placement followed
 * by a timed settling of the physics. FixedUpdate drives that settling, and
 * HasFinishedSettlingPlacement tells when SetupForPlayground may follow. SetupForPlayground puts
 * back the time scale, clears the bar and disables the component. The position helpers work inside
 * innerMin and innerMax, which PlaceItemsRequiringPlacement reads from the walls first.
 */
#include "world/playground/playground_placement.h"

#include <algorithm>

#include "base/shell/constants/global_tags.h"
#include "base/ui/popup/info_popup_panel.h"
#include "base/ui/tutorial/tutorial_manager.h"
#include "base/ui/tutorial/tutorial_popup_panel.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics/physics2d.h"
#include "engine/ui/canvas.h"
#include "world/enclosure/enclosure.h"
#include "world/enclosure/enclosure_links.h"
#include "world/enclosure/enclosure_maker.h"
#include "world/playground/playground_item.h"
#include "world/playground/playground_item_container.h"

using engine::Vector2;
using engine::Vector3;

namespace {

// Serves the log lines below; std::to_string writes six decimals, so x = 1.5 reads "1.500000".
std::string PositionText(const Vector3& p) {
    return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) + ")";
}

// Boxes overlap or touch (edges inclusive) on all three axes.
bool Touches(const engine::Bounds& a, const engine::Bounds& b) {
    const Vector3 amin = a.min(), amax = a.max(), bmin = b.min(), bmax = b.max();
    // The boxes compared during automatic placement all have their centre at z 0, so flat ones
    // meet on z as 0 <= 0. With strict comparisons two flat boxes would never count as
    // overlapping.
    return amin.x <= bmax.x && bmin.x <= amax.x && amin.y <= bmax.y && bmin.y <= amax.y && amin.z <= bmax.z &&
           bmin.z <= amax.z;
}

}  // namespace

// Besides the base part, only the layer mask is carried over. Anything else this class declares
// starts from its own default in the copy, so a new setting that must survive copying has to be
// added here.
PlaygroundPlacement::PlaygroundPlacement(const PlaygroundPlacement& other)
    : ObjectsBar(other), placeAvoidLayerMask(other.placeAvoidLayerMask) {}

void PlaygroundPlacement::Awake() {
    ObjectsBar::Awake();
    // Play mode until placement is asked for: the per-frame and physics-step work is off, and so
    // is the bar camera with its strip.
    SetBarCameraActive(false);
    setEnabled(false);
}

// Switches the camera's whole game object, not just the component; without a bar camera it does
// nothing.
void PlaygroundPlacement::SetBarCameraActive(bool active) {
    if (engine::Camera* camera = objectsBarCamera.get()) camera->gameObject().SetActive(active);
}

// Looked up on each call instead of being cached. The result is null without an enclosure or while
// it has no maker, so callers test it.
EnclosureMaker* PlaygroundPlacement::Walls() {
    Enclosure* home = enclosure();
    return home ? home->enclosureMaker() : nullptr;
}

void PlaygroundPlacement::SetWorkEnabled(bool on) {
    setEnabled(on);
}

// The copy lets callers loop while entries are added or removed, and its shared pointers keep
// those entries alive meanwhile. Entries of another type are left out.
std::vector<std::shared_ptr<PlaygroundPlacementItem>> PlaygroundPlacement::Snapshot() const {
    std::vector<std::shared_ptr<PlaygroundPlacementItem>> entries;
    for (const Entry& entry : allItems)
        if (auto typed = std::dynamic_pointer_cast<PlaygroundPlacementItem>(entry)) entries.push_back(typed);
    return entries;
}

// True for entries a mode change must leave alone: the container is gone or already queued for
// destruction, or its item is waiting to be regenerated. A container without an item is not
// skipped.
bool PlaygroundPlacement::SkipEntry(const PlaygroundPlacementItem& entry) {
    PlaygroundItemContainer* container = entry.ItemContainer();
    if (!container || container->gameObject().isDestroyQueued()) return true;
    PlaygroundItem* item = container->playgroundItem.get();
    return item && item->requiresRegenerate();
}

// ---- Entries

void PlaygroundPlacement::Initialize() {
    ++initializeCount;
    // Without walls the GUID keeps its earlier value.
    if (EnclosureMaker* walls = Walls()) enclosureGUID = walls->EnclosureGUID();
    boundaryMarkers = gameObject().GetComponentInChildren<PlaygroundBoundaries>(true);
    RepopulateItems();
}

void PlaygroundPlacement::RepopulateItems() {
    // The bar goes first, because ClearBar reaches the containers it has to destroy through the
    // entries in onBarItems.
    ClearBar();
    ClearAllItems();
    Enclosure* home = enclosure();
    if (!home) {
        engine::Log::Error("The placement controller has no enclosure: no items to enter.");
        return;
    }
    for (PlaygroundItem* item : home->GetAllItemsInEnclosure()) {
        PlaygroundItemContainer* container = item->container.get();
        if (!container) continue;
        // A container without children does not have its item beneath it, so it is moved to where
        // the item stands before an entry is made for it.
        if (container->transform().childCount() == 0) container->MoveContainerToItem();
        // No mode is applied here; SetupForPlacement goes over all entries itself once they are
        // complete.
        AddPlaygroundItemContainer(*container, false, false);
    }
    DragItemsChanged();
}

std::shared_ptr<PlaygroundPlacementItem> PlaygroundPlacement::AddPlaygroundItemContainer(
    PlaygroundItemContainer& container, bool setMode, bool onBar) {
    // A container has at most one entry. A known one is returned as it is, so setMode and onBar
    // have no effect on it.
    if (auto known = EntryOf(container)) return known;
    auto entry = std::make_shared<PlaygroundPlacementItem>(container, *this);
    AddItem(entry, onBar);
    if (setMode) {
        if (playgroundMode_)
            entry->SetupForPlayground();
        else
            entry->SetupForPlacement();
    }
    return entry;
}

// Matches by the container's address, not by sku, so two items of the same kind stay apart. Null
// when no entry holds the container.
std::shared_ptr<PlaygroundPlacementItem> PlaygroundPlacement::EntryOf(
    const PlaygroundItemContainer& container) const {
    for (const Entry& entry : allItems)
        if (auto typed = std::dynamic_pointer_cast<PlaygroundPlacementItem>(entry))
            if (typed->ItemContainer() == &container) return typed;
    return nullptr;
}

void PlaygroundPlacement::PopulateBar() {
    EnclosureInventory* inventory = EnclosureLinks::Inventory();
    Enclosure* home = enclosure();
    if (!inventory || !home) {
        engine::Log::Error("The objects bar cannot be filled without the inventory and the enclosure.");
        return;
    }
    for (const EnclosureInventory::Instance& instance : inventory->GetOwnedItemsNotInEnclosure()) {
        // Comparing owned instances makes a repeated call harmless: an item already waiting on the
        // bar gets no second container.
        const bool onBarAlready = std::any_of(onBarItems.begin(), onBarItems.end(), [&](const Entry& e) {
            auto typed = std::dynamic_pointer_cast<PlaygroundPlacementItem>(e);
            return typed && typed->ItemContainer() && typed->ItemContainer()->ownedInstance() == instance;
        });
        if (onBarAlready) continue;
        PlaygroundItemContainer* container =
            inventory->CreatePlaygroundItemContainerFromOwnedInstance(instance);
        // One item that cannot be built is logged and passed over, and the rest still reach the
        // bar.
        if (!container) {
            engine::Log::Error("Could not add item with sku " + instance->sku +
                               " to bar since the container could not be created");
            continue;
        }
        // Hung under the enclosure's model, which is where DestroyAllItems looks for containers.
        if (engine::GameObject* model = home->GetEnclosureObject())
            container->transform().SetParent(&model->transform(), true);
        AddPlaygroundItemContainer(*container, false, true);
    }
}

void PlaygroundPlacement::ClearBar() {
    // Works on a copy, since RemoveItemFromArrays takes entries out of the bar's list during the
    // loop.
    const std::vector<Entry> snapshot = onBarItems;
    for (const Entry& entry : snapshot) {
        RemoveItemFromArrays(*entry);
        if (auto typed = std::dynamic_pointer_cast<PlaygroundPlacementItem>(entry))
            if (PlaygroundItemContainer* container = typed->ItemContainer()) {
                container->DestroySelf();
                // Destroyed at once instead of later in the frame, so that code running straight
                // after, such as RepopulateItems, no longer meets the container.
                engine::DestroyImmediate(container->gameObject());
            }
    }
    onBarItems.clear();
}

void PlaygroundPlacement::DestroyAllItems() {
    // The containers stand under the enclosure's model object; without one, under the controller.
    Enclosure* home = enclosure();
    engine::GameObject* model = home ? home->GetEnclosureObject() : nullptr;
    engine::GameObject& root = model ? *model : gameObject();
    // Held as references that read empty once their target is gone. Without a model both searches
    // cover the same root and list each container twice; the second time round it is found empty
    // and passed over.
    std::vector<engine::Ref<PlaygroundItemContainer>> found;
    for (PlaygroundItemContainer* container : root.GetComponentsInChildren<PlaygroundItemContainer>(true))
        found.emplace_back(container);
    for (PlaygroundItemContainer* container :
         gameObject().GetComponentsInChildren<PlaygroundItemContainer>(true))
        found.emplace_back(container);
    for (const auto& ref : found) {
        PlaygroundItemContainer* container = ref.get();
        if (!container) continue;
        // An item that stands elsewhere in the scene is first put under its container, so that
        // destroying the container takes the item with it.
        if (PlaygroundItem* item = container->playgroundItem.get())
            if (item->transform().parent() != &container->transform())
                item->transform().SetParent(&container->transform(), true);
        engine::DestroyImmediate(container->gameObject());
    }
    ClearAllItems();
}

// Drops only the entry; the item and its container stay in the scene.
void PlaygroundPlacement::RemovePlaygroundItem(PlaygroundItem& item) {
    for (const Entry& entry : allItems)
        if (auto typed = std::dynamic_pointer_cast<PlaygroundPlacementItem>(entry))
            if (PlaygroundItemContainer* c = typed->ItemContainer(); c && c->playgroundItem.get() == &item) {
                RemoveItemFromArrays(*typed);
                // Has to leave here: the removal has just changed the list this loop is walking.
                return;
            }
}

// The tag is read from the item, not from its container. The pointers are plain ones and last only
// as long as the items do.
std::vector<PlaygroundItem*> PlaygroundPlacement::GetStartPositions() const {
    std::vector<PlaygroundItem*> beds;
    for (const auto& entry : Snapshot())
        if (PlaygroundItemContainer* c = entry->ItemContainer())
            if (PlaygroundItem* item = c->playgroundItem.get();
                item && item->gameObject().tag() == GlobalTags::AmoebaStartPosition)
                beds.push_back(item);
    return beds;
}

// ---- Modes and settling

void PlaygroundPlacement::ClearSettling() {
    settlingPlacement = false;
    framesRemainToFinishSettling = 0;
    hasStartedFinishedSettlingCountdown = false;
}

// The sign of the duration picks the mode. A negative value such as -1 opens the bar for the
// player to edit; zero or more, such as 3, places items automatically and gives them up to 3
// seconds to come to rest.
void PlaygroundPlacement::SetupForPlacement(float maxSettleDuration) {
    RepopulateItems();
    playgroundMode_ = false;
    const bool editMode = maxSettleDuration < 0.0f;
    if (editMode) {
        SetBarCameraActive(true);
        ShowBarWithoutAnimation(true);
        lastPlacedPosition.reset();
        EndDraggingAllObjects();
        ClearSettling();
    }
    boundaryMarkers = gameObject().GetComponentInChildren<PlaygroundBoundaries>(true);
    if (PlaygroundBoundaries* markers = boundaryMarkers.get()) {
        // The exterior colliders are on during placement; SetupForPlayground turns both sets off.
        markers->TurnOnExteriorColliders(true);
        markers->TurnOnInteriorColliders(false);
    }
    // Filled before the snapshot below, so that the bar's new entries go through both passes too.
    if (editMode) PopulateBar();
    const auto entries = Snapshot();
    for (const auto& entry : entries)
        if (!SkipEntry(*entry)) entry->SetupForPlacement();
    // A second pass, so that no entry is finalized before all of them have been set up.
    for (const auto& entry : entries)
        if (!SkipEntry(*entry)) entry->FinalizedForPlacement();
    if (EnclosureMaker* walls = Walls()) walls->UpdateScrollLimits();
    SetWorkEnabled(true);
    if (editMode) {
        if (!onBarItems.empty()) LayoutItems(true);
        TutorialManager* tutorials = TutorialManager::Manager();
        // Only a request: Update shows the hint later. It is not made while a hint is up or once
        // the tutorial is complete; without a tutorial manager it is made, and ShowEditorHint then
        // does nothing.
        if (!tutorialPopup.get() &&
            !(tutorials && tutorials->IsComplete(TutorialManager::TutorialEntry::EditorDrag)))
            editorTutorialWhenReady = true;
    } else {
        BeginSettlingPlacement(true, maxSettleDuration);
    }
}

void PlaygroundPlacement::SetupForPlayground() {
    // Undoes the time scale that BeginSettlingPlacement set.
    engine::Time::setTimeScale(1.0f);
    EndDraggingAllObjects();
    for (const auto& entry : Snapshot()) {
        PlaygroundItemContainer* container = entry->ItemContainer();
        // Must come before the second pass, which clears the flag. It also covers entries that
        // SkipEntry leaves out, so their change of enclosure is still recorded.
        if (entry->hasChangedContainingEnclosure && container && container->ownedInstance())
            container->ownedInstance()->MarkModified(true, UploadPriority::Medium);
        if (!SkipEntry(*entry)) entry->SetupForPlayground();
    }
    // Comes between the two passes: items still on the bar are destroyed here and are missing from
    // the next snapshot.
    ClearBar();
    SetBarCameraActive(false);
    playgroundMode_ = true;
    lastPlacedPosition.reset();
    EndDraggingAllObjects();
    ClearSettling();
    boundaryMarkers = gameObject().GetComponentInChildren<PlaygroundBoundaries>(true);
    if (PlaygroundBoundaries* markers = boundaryMarkers.get()) {
        markers->TurnOnExteriorColliders(false);
        markers->TurnOnInteriorColliders(false);
    }
    // Runs again over what is left, now with the mode flag set, drags ended and the boundary
    // colliders off. An entry's SetupForPlayground therefore has to bear being called twice in a
    // row.
    for (const auto& entry : Snapshot()) {
        entry->hasChangedContainingEnclosure = false;
        if (!SkipEntry(*entry)) entry->SetupForPlayground();
    }
    if (EnclosureMaker* walls = Walls()) walls->UpdateScrollLimits();
    SetWorkEnabled(false);
}

void PlaygroundPlacement::BeginSettlingPlacement(bool begin, float maxSettleDuration) {
    lastPlacedPosition.reset();
    EndDraggingAllObjects();
    settlingPlacement = begin;
    if (!begin) {
        framesRemainToFinishSettling = 0;
        hasStartedFinishedSettlingCountdown = false;
        return;
    }
    // Zero counts as time already up, so a duration of 0 ends the settling without waiting for
    // bodies to sleep.
    settlePlacementRemainingTime = maxSettleDuration < 0.0f ? 0.0f : maxSettleDuration;
    engine::Time::setTimeScale(settlePlacementTimeScale);
    // Only loaded here. The countdown starts in FixedUpdate, once the state is good, and is loaded
    // afresh there.
    framesRemainToFinishSettling = framesToWaitToFinishSettling;
    hasStartedFinishedSettlingCountdown = false;
    // Passing true keeps the skus of items that found no room, for GetFailedPlacementsString.
    PlaceItemsRequiringPlacement(lastPlacedPosition, true);
}

bool PlaygroundPlacement::StateIsGoodToFinishSettling() const {
    if (!settlingPlacement) return false;
    // The time limit wins over moving bodies, so an item that never comes to rest cannot hold up
    // the start. Otherwise every body must sleep; entries without one count as at rest.
    if (settlePlacementRemainingTime <= 0.0f) return true;
    for (const auto& entry : Snapshot())
        if (engine::Rigidbody2D* body = entry->Body(); body && !body->IsSleeping()) return false;
    return true;
}

// The state is asked again after the countdown: a body that woke meanwhile delays the finish until
// it sleeps or the time runs out, but does not restart the countdown.
bool PlaygroundPlacement::HasFinishedSettlingPlacement() const {
    return settlingPlacement && hasStartedFinishedSettlingCountdown && framesRemainToFinishSettling <= 0 &&
           StateIsGoodToFinishSettling();
}

void PlaygroundPlacement::FixedUpdate() {
    if (playgroundMode_) return;
    for (const auto& entry : Snapshot()) entry->UpdateMassDuringPlacement();
    // Measured in physics steps: with a step of 0.02 s, a limit of 3 s lasts about 150 calls.
    if (settlingPlacement && settlePlacementRemainingTime > 0.0f)
        settlePlacementRemainingTime -= engine::Time::fixedDeltaTime();
    if (hasStartedFinishedSettlingCountdown) {
        // Counts physics steps, not drawn frames. The step that starts the countdown does not
        // count, and the value may run below zero, hence the <= 0 in HasFinishedSettlingPlacement.
        --framesRemainToFinishSettling;
    } else if (settlingPlacement && StateIsGoodToFinishSettling()) {
        hasStartedFinishedSettlingCountdown = true;
        framesRemainToFinishSettling = framesToWaitToFinishSettling;
    }
}

void PlaygroundPlacement::Update() {
    if (editorTutorialWhenReady && !tutorialPopup.get()) {
        // Cleared before the attempt, so a hint that cannot be shown is not tried again on every
        // frame.
        editorTutorialWhenReady = false;
        ShowEditorHint();
    }
    // Set ahead of UpdateBar, so that the bar works with the current mode.
    handleTouchEvents = !playgroundMode_;
    UpdateBar();
}

void PlaygroundPlacement::ShowEditorHint() {
    TutorialManager* tutorials = TutorialManager::Manager();
    engine::ui::RectTransform* strip = scrollView.get();
    if (!tutorials || !strip) return;
    engine::ui::Canvas* canvas = engine::ui::Canvas::Of(strip->gameObject());
    // Without a canvas around the strip, the strip itself becomes the hint's parent.
    engine::Transform& parent = canvas ? canvas->transform() : strip->transform();
    TutorialPopupPanel* panel = tutorials->ShowTutorial(
        TutorialManager::TutorialEntry::EditorDrag, parent, nullptr,
        [this](InfoPopupPanel& dismissed) { OnDismissTutorialPanel(dismissed); }, true, false);
    if (!panel) return;
    tutorialPopup = panel;
    panel->SetPositionAbove(*strip, std::nullopt, InfoPopupPanel::HorizontalAlignment::Center,
                            InfoPopupPanel::ArrowEndpointPosition::Default,
                            InfoPopupPanel::ArrowEndpointPosition::Default);
    // Keeps the x and y that SetPositionAbove has just worked out and replaces only z, tying the
    // panel's depth to that of the items on the bar. It therefore has to follow that call.
    const engine::Vector3 at = panel->transform().position();
    panel->transform().setPosition({at.x, at.y, WorldZForOnBarItem() + tutorialPanelZOffset});
}

void PlaygroundPlacement::OnDismissTutorialPanel(InfoPopupPanel& panel) {
    // Forgets the hint only if it is the panel being dismissed, so a newer one stays tracked.
    if (&panel == static_cast<InfoPopupPanel*>(tutorialPopup.get())) tutorialPopup = nullptr;
    if (!panel.gameObject().isDestroyQueued()) engine::Destroy(panel.gameObject());
}

// Ends drags on gaining focus as well as on losing it, as the release of a touch may not arrive
// while the app is in the background.
void PlaygroundPlacement::OnApplicationFocus(bool) {
    EndDraggingAllObjects();
}

void PlaygroundPlacement::EndDraggingAllObjects() {
    // A copy, because ending a drag can change draggingItems during the loop.
    const std::vector<Entry> snapshot = draggingItems;
    for (const Entry& entry : snapshot) ForceEndDrag(entry);
}

// True means the back press was used up by closing the hint. A hint hidden along with the bar does
// not count, so the press is left to the caller.
bool PlaygroundPlacement::HandleBack() {
    TutorialPopupPanel* hint = tutorialPopup.get();
    engine::GameObject* panel = hint ? &hint->gameObject() : nullptr;
    if (!panel || !panel->activeSelf()) return false;
    engine::Destroy(*panel);
    tutorialPopup = nullptr;
    return true;
}

void PlaygroundPlacement::BarVisibilityChanging(bool show) {
    if (TutorialPopupPanel* panel = tutorialPopup.get()) panel->gameObject().SetActive(show);
}

// Names the item only when exactly one failed and its title is known; sku then holds it. With two
// failures, or one without a title, the text is general and sku comes back empty. An empty list
// also gives the plural text, so ask only after a failure.
std::string PlaygroundPlacement::GetFailedPlacementsString(std::string& sku) const {
    if (failedPlacementSKUs.size() == 1) {
        sku = failedPlacementSKUs.front();
        EnclosureInventory* inventory = EnclosureLinks::Inventory();
        const std::string title = inventory ? inventory->GetItemTitle(sku) : std::string();
        if (!title.empty())
            return "There wasn't enough room to place your new " + title +
                   " in the playground. Instead it has been placed in your inventory.";
        sku.clear();
        return "There wasn't enough room to place one of your new items in the playground. Instead it has "
               "been "
               "placed in your inventory.";
    }
    sku.clear();
    return "There wasn't enough room in your playground to position some of your items. They have been "
           "placed in "
           "your inventory instead.";
}

// ---- Automatic placement

Vector3 PlaygroundPlacement::GetFracPosition(Vector2 itemSize, float fracX, float fracY) const {
    fracX = std::clamp(fracX, 0.0f, 1.0f);
    fracY = std::clamp(fracY, 0.0f, 1.0f);
    // Half the item plus the padding is kept clear of each wall, so the fractions move the item's
    // centre, not its edge. With walls at x 0 and 10, a width of 2 and a padding of 0.5, hx is
    // 1.5: fractions 0, 0.5 and 1 give 1.5, 5 and 8.5.
    const float hx = itemSize.x / 2.0f + extraPlacementPadding;
    const float hy = itemSize.y / 2.0f + extraPlacementPadding;
    const float x = (innerMin.x + hx) + fracX * ((innerMax.x - hx) - (innerMin.x + hx));
    const float y = (innerMin.y + hy) + fracY * ((innerMax.y - hy) - (innerMin.y + hy));
    return {x, y, 0.0f};
}

Vector3 PlaygroundPlacement::GetGridPlacementPosition(Vector2 itemSize, int placeIndex) const {
    // Cells are numbered row by row from the lowest y. On a grid 5 wide and 4 high, index 7 is
    // column 2, row 1, giving fractions 0.5 and about 0.33. Dividing by the size less one puts the
    // last cell at 1, so both sizes must be at least 2.
    const float fx = float(placeIndex % placementGridWidth) / float(placementGridWidth - 1);
    const float fy = float(placeIndex / placementGridWidth) / float(placementGridHeight - 1);
    return GetFracPosition(itemSize, fx, fy);
}

Vector3 PlaygroundPlacement::GetRandomPlacementPosition(Vector2 itemSize) const {
    const float fx = engine::Random::Range(0.0f, 1.0f);
    const float fy = engine::Random::Range(0.0f, 1.0f);
    return GetFracPosition(itemSize, fx, fy);
}

bool PlaygroundPlacement::PlaceItemsRequiringPlacement(std::optional<Vector3>& lastPlacedItemPosition,
                                                       bool rememberFailedPlacements) {
    // Brings the physics up to date with transforms changed earlier, so the overlap tests see
    // items where they now stand.
    engine::Physics2D::SyncTransforms();
    lastPlacedItemPosition.reset();
    failedPlacements.clear();
    // Boxes given out in this run. They are tested besides the physics query, so new items keep
    // apart even where placeAvoidLayerMask does not cover their layer.
    std::vector<engine::Bounds> placed;
    Enclosure* home = enclosure();
    EnclosureMaker* walls = Walls();
    if (!home || !walls) {
        engine::Log::Error("Automatic placement needs the enclosure and its walls.");
        return false;
    }
    innerMin = walls->GetMinimumInnerBoundary();
    innerMax = walls->GetMaximumInnerBoundary();

    for (const auto& entry : Snapshot()) {
        PlaygroundItemContainer* container = entry->ItemContainer();
        EnclosureItem* placement = container ? home->FindEntry(*container) : nullptr;
        if (!placement) continue;
        const Float3& saved = placement->position;
        // A saved position outside the walls is treated like a new item's. Only the position is
        // tested, not the item's extent, and one exactly on the boundary is kept.
        if (saved.x < innerMin.x || saved.x > innerMax.x || saved.y < innerMin.y || saved.y > innerMax.y) {
            placement->requiresPlacement = true;
            engine::Log::Info("Item was out of bounds: " +
                              PlaygroundItemContainer::GetSKUFromName(container->gameObject().name()) +
                              ", position: " + PositionText(Vector3(saved.x, saved.y, saved.z)));
        }
        if (!placement->requiresPlacement) continue;
        placement->requiresPlacement = false;

        engine::GameObject& object = container->gameObject();
        const bool wasActive = object.activeSelf();
        // Turned before it is measured, so that the bounds below fit the final rotation.
        if (container->randomRotationOnInitialPlacement)
            container->transform().setLocalRotation(
                engine::QuaternionFromEuler({0.0f, 0.0f, engine::Random::Range(0.0f, 360.0f)}));
        object.SetActive(true);
        engine::Bounds bounds = container->ContainerBounds();
        // Extents are half sizes, so a container that measures nothing is given a box of 1 by 1 to
        // search with.
        if (bounds.size() == Vector3(0.0f)) bounds = engine::Bounds{Vector3(0.0f), Vector3(0.5f, 0.5f, 0.0f)};
        const Vector2 size{bounds.size().x, bounds.size().y};
        // The search starts at a random cell and wraps round, trying each cell once at most: with
        // 20 cells and a start of 18 it goes 18, 19, 0, 1 and so on.
        const int start = engine::Random::Range(0, placementGridTotalSize);
        // Switched off and synced so that the item's own colliders do not make every spot look
        // taken.
        object.SetActive(false);
        engine::Physics2D::SyncTransforms();

        auto isFree = [&](const Vector3& c) {
            if (engine::Physics2D::OverlapBox({c.x, c.y}, size, 0.0f, placeAvoidLayerMask)) return false;
            const engine::Bounds box{c, bounds.extents};
            return std::none_of(placed.begin(), placed.end(),
                                [&](const engine::Bounds& b) { return Touches(box, b); });
        };
        std::optional<Vector3> spot;
        for (int i = 0; i < placementGridTotalSize && !spot; ++i) {
            const Vector3 c = GetGridPlacementPosition(size, (start + i) % placementGridTotalSize);
            if (isFree(c)) spot = c;
        }
        // Reached with no spot only when the whole grid is taken; random points may still hit a
        // gap between cells.
        for (int i = 0; i < newPlacementAttempts && !spot; ++i) {
            const Vector3 c = GetRandomPlacementPosition(size);
            if (isFree(c)) spot = c;
        }
        if (spot) {
            lastPlacedItemPosition = DoAutoPlacement(*placement, *entry, *spot, bounds);
            // Stores the box around the chosen centre, not around the returned position, which is
            // the container's origin and may lie off centre.
            placed.push_back(engine::Bounds{*spot, bounds.extents});
        }
        object.SetActive(true);
        if (!spot) {
            if (container->removable) {
                engine::Log::Info("Failed to place item " + placement->itemSKU);
                failedPlacements.push_back(*placement);
            } else {
                // An item that may not be removed has to stay in the enclosure, so it gets a
                // random spot even if it overlaps something.
                const Vector3 c = GetRandomPlacementPosition(size);
                lastPlacedItemPosition = DoAutoPlacement(*placement, *entry, c, bounds);
                placed.push_back(engine::Bounds{c, bounds.extents});
                engine::Log::Info("Failed to place non-removable item " + placement->itemSKU +
                                  ", placing randomly at " + PositionText(c));
            }
        }
        if (PlaygroundItem* item = container->playgroundItem.get()) item->gameObject().SetActive(true);
        object.SetActive(wasActive);
        // Lets the next item's overlap test see this one in its new place.
        engine::Physics2D::SyncTransforms();
    }

    if (failedPlacements.empty()) return true;
    engine::Log::Info("Had failure while finding positions for items");
    const std::vector<EnclosureItem> failed = std::move(failedPlacements);
    failedPlacements.clear();
    // Removal waits until the loop is done, so the enclosure's records do not change while it
    // runs. The list holds copies, which stay valid after the enclosure drops its own.
    for (const EnclosureItem& placement : failed) {
        if (rememberFailedPlacements) failedPlacementSKUs.push_back(placement.itemSKU);
        if (PlaygroundItemContainer* container = Enclosure::ItemContainer(placement))
            home->RemovePlaygroundItem(*container, true, false, false);
    }
    return false;
}

Vector3 PlaygroundPlacement::DoAutoPlacement(EnclosureItem& enclosureItem, PlaygroundPlacementItem& item,
                                             const Vector3& pos, const engine::Bounds& containerBounds) {
    PlaygroundItemContainer* container = item.ItemContainer();
    if (!container) return pos;
    const Vector3 origin = container->transform().position();
    // pos is where the centre of the box should go, while the transform moves the origin. With the
    // origin at (2, 1) and the centre at (2.5, 1) the offset is (-0.5, 0), so a pos of (4, 3) puts
    // the origin at (3.5, 3). The depth stays as it was.
    const Vector3 offset = origin - containerBounds.center;
    const Vector3 target{pos.x + offset.x, pos.y + offset.y, origin.z};
    item.JumpToWorldPosition(target);
    // An item that is not under its container does not move with it and has to be brought along
    // separately.
    if (PlaygroundItem* playgroundItem = container->playgroundItem.get();
        playgroundItem && playgroundItem->transform().parent() != &container->transform()) {
        playgroundItem->transform().setRotation(container->transform().rotation());
        playgroundItem->SetPlaygroundPosition(container->transform().position(), playgroundMode_);
    }
    // Last, so that the enclosure's record is taken from the final positions.
    if (Enclosure* home = enclosure()) home->RefreshEntryFromScene(enclosureItem);
    return target;
}

// Puts the item at the given spot without testing for room or walls. It needs both the enclosure's
// record and an entry here; if either is missing, nothing moves and pos is returned unchanged.
Vector3 PlaygroundPlacement::PlaceItem(PlaygroundItemContainer& container, const Vector3& pos) {
    Enclosure* home = enclosure();
    EnclosureItem* placement = home ? home->FindEntry(container) : nullptr;
    auto entry = EntryOf(container);
    if (!placement || !entry) {
        engine::Log::Error(
            "Cannot place an item that the enclosure or the placement controller does not hold: " +
            container.sku());
        return pos;
    }
    return DoAutoPlacement(*placement, *entry, pos, container.ContainerBounds());
}
