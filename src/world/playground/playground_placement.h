#pragma once
// The placement controller of one enclosure: the objects bar whose entries are the enclosure's
// item containers (and, in edit mode, the owned items that stand in no enclosure). In play mode it
// is switched off and every item is set up for play. In placement mode items are set up for
// placement and their masses are lowered step by step; placement mode is either the player's edit
// mode or settling, in which items that require placement are placed automatically and the physics
// runs at five times the normal speed until the bodies rest or a time limit has passed.
//
// Automatic placement tries a 30 x 30 grid over the inner area from a random start, then 500
// random points; a spot is free when the item's box overlaps no collider of placeAvoidLayerMask
// and no box placed in the same run. A removable item without a spot leaves the enclosure (its
// SKU is kept for the player's message); a non-removable one is put at a random spot.
//
// Without an enclosure or walls every operation that needs them logs and does nothing. In edit
// mode the hint "EditorDrag" is shown once above the strip (until the hint is complete); the back
// key closes it first.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/records/enclosure_meta_data.h"
#include "engine/core/guid.h"
#include "engine/core/object.h"
#include "engine/render/bounds.h"
#include "world/playground/objects_bar.h"
#include "world/playground/playground_placement_item.h"

class PlaygroundItem;
class PlaygroundItemContainer;
class PlaygroundBoundaries;
class EnclosureMaker;
class InfoPopupPanel;
class TutorialPopupPanel;

class PlaygroundPlacement : public ObjectsBar {
public:
    PlaygroundPlacement() = default;
    PlaygroundPlacement(const PlaygroundPlacement& other);

    unsigned placeAvoidLayerMask = 0;
    std::optional<engine::Vector3> lastPlacedPosition;
    std::vector<std::string> failedPlacementSKUs;
    std::vector<EnclosureItem> failedPlacements;  // copies: their containers are removed meanwhile
    engine::Ref<PlaygroundBoundaries> boundaryMarkers;
    float settlePlacementRemainingTime = 0.0f;
    bool settlingPlacement = false;
    engine::Guid enclosureGUID;
    static constexpr float settlePlacementTimeScale = 5.0f;
    bool editorTutorialWhenReady = false;
    engine::Ref<TutorialPopupPanel> tutorialPopup;
    static constexpr float tutorialPanelZOffset = -5.0f;
    static constexpr int framesToWaitToFinishSettling = 2;
    int framesRemainToFinishSettling = 0;
    bool hasStartedFinishedSettlingCountdown = false;
    static constexpr int placementGridWidth = 30;
    static constexpr int placementGridHeight = 30;
    static constexpr int placementGridTotalSize = 900;
    static constexpr int newPlacementAttempts = 500;
    static constexpr float extraPlacementPadding = 30.0f;
    int initializeCount = 0;

    bool IsSettling() const { return settlingPlacement; }
    bool playgroundMode() const { return playgroundMode_; }
    void setPlaygroundMode(bool value) { playgroundMode_ = value; }
    const engine::Guid& EnclosureGUID() const { return enclosureGUID; }
    bool HasFailedPlacements() const { return !failedPlacementSKUs.empty(); }

    // ---- Entries
    void Initialize();
    void RepopulateItems();
    std::shared_ptr<PlaygroundPlacementItem> AddPlaygroundItemContainer(PlaygroundItemContainer& container,
                                                                        bool setMode, bool onBar);
    void PopulateBar();
    void ClearBar();
    void DestroyAllItems();
    void RemovePlaygroundItem(PlaygroundItem& item);
    std::shared_ptr<PlaygroundPlacementItem> EntryOf(const PlaygroundItemContainer& container) const;
    std::vector<PlaygroundItem*> GetStartPositions() const;

    // ---- Modes and settling
    void SetupForPlacement(float maxSettleDuration);
    void SetupForPlayground();
    void BeginSettlingPlacement(bool begin, float maxSettleDuration);
    bool StateIsGoodToFinishSettling() const;
    bool HasFinishedSettlingPlacement() const;
    void EndDraggingAllObjects();
    bool HandleBack();
    void OnDismissTutorialPanel(InfoPopupPanel& panel);
    void BarVisibilityChanging(bool show) override;

    // ---- Failed placements
    void ClearFailedPlacements() { failedPlacementSKUs.clear(); }
    std::string GetFailedPlacementsString(std::string& sku) const;

    // ---- Automatic placement
    bool PlaceItemsRequiringPlacement(std::optional<engine::Vector3>& lastPlacedItemPosition,
                                      bool rememberFailedPlacements);
    engine::Vector3 PlaceItem(PlaygroundItemContainer& container, const engine::Vector3& pos);
    engine::Vector3 DoAutoPlacement(EnclosureItem& enclosureItem, PlaygroundPlacementItem& item,
                                    const engine::Vector3& pos, const engine::Bounds& containerBounds);
    engine::Vector3 GetRandomPlacementPosition(engine::Vector2 itemSize) const;
    engine::Vector3 GetFracPosition(engine::Vector2 itemSize, float fracX, float fracY) const;
    engine::Vector3 GetGridPlacementPosition(engine::Vector2 itemSize, int placeIndex) const;

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
    void OnApplicationFocus(bool focused) override;

private:
    EnclosureMaker* Walls();
    void SetWorkEnabled(bool on);
    void ShowEditorHint();
    void SetBarCameraActive(bool active);
    void ClearSettling();
    std::vector<std::shared_ptr<PlaygroundPlacementItem>> Snapshot() const;
    static bool SkipEntry(const PlaygroundPlacementItem& entry);

    bool playgroundMode_ = true;
    engine::Vector2 innerMin{0.0f};
    engine::Vector2 innerMax{0.0f};
};
