#pragma once
// A playing area of Zorev Oderudidu: a bounded stretch of the scene with coloured collectors, a
// start marker for the saucer and, for each round, a fresh scatter of loose items. Each collector
// takes a palette colour of its own (or shares its partner's); each item is meant for a collector
// and shows its colour, or is a decoy in a colour no collector holds. Some items carry a coin.
// An item that touches a collector wanting it is swallowed: it glides into the collector's centre
// while it shrinks, and the controller scores it.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/camera.h"
#include "engine/render/color.h"
#include "engine/render/sprite_renderer.h"

namespace MiniGame {
class MiniGameCoin;
}

namespace AlienOrganizerGame {

class AlienOrganizerController;
class AlienOrganizerGameManager;
class AlienOrganizerItem;

class AlienOrganizerCollector : public engine::Component {
public:
    engine::Ref<engine::SpriteRenderer> targetColorRenderer;
    int targetId = -1;
    int overrideMinItems = -1;
    int overrideMaxItems = -1;
    engine::Ref<engine::Collider2D> overrideBoundsFullCollider;
    engine::Ref<AlienOrganizerCollector> matchCollector;
    std::vector<engine::Ref<AlienOrganizerItem>> targetItems;
    std::vector<engine::Ref<AlienOrganizerItem>> capturedItems;
    float captureMoveSpeed = 8;
    float captureScaleSpeed = 5;
    float minCaptureScale = 0.1f;
    engine::Ref<AlienOrganizerController> gameController;

    engine::Color targetColor() const;
    void setTargetColor(const engine::Color& color);
    bool HasTargetItems() const { return !targetItems.empty(); }
    int NumberOfTargetItems() const { return int(targetItems.size()); }

    void SetCollector(int id, const engine::Color& color);
    void CopyCollector(const AlienOrganizerCollector& other);
    void ClearCollector();
    void AddTargetItem(AlienOrganizerItem& item);
    void CaptureItem(AlienOrganizerItem& item);
    // A collider started touching the collector: its item is captured when the collector wants it
    // and the round takes captures.
    void Touched(engine::Collider2D& other);

    void Awake() override;
    void Update() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
};

class AlienOrganizerItem : public engine::Component {
public:
    static constexpr float coinZPosition = -20;

    engine::Ref<engine::SpriteRenderer> targetColorRenderer;
    int targetId = -1;
    std::string coinPrefab;
    engine::Ref<engine::Collider2D> collider;
    engine::Ref<MiniGame::MiniGameCoin> coin;

    engine::Rigidbody2D* rb() const { return rb_.get(); }
    engine::Color targetColor() const;
    void setTargetColor(const engine::Color& color);
    bool awardCoins() const { return _awardCoins; }
    void setAwardCoins(bool award);
    bool IsCaptured() const { return captured_; }
    float Radius() const;

    void MarkCaptured();
    void UpdateCoin();

    void Awake() override;

private:
    engine::Ref<engine::Rigidbody2D> rb_;
    bool _awardCoins = false;
    bool captured_ = false;
};

class AlienOrganizerField : public engine::Component {
public:
    float gameDuration = 45;
    std::vector<std::string> itemPrefabs;
    std::vector<engine::Ref<engine::Transform>> itemFallbackPositions;
    engine::Ref<engine::Transform> alienStartPosition;
    int totalItems = 30;
    int minItemsPerCollector = 1;
    int maxItemsPerCollector = -1;
    int numberOfCoins = 0;
    engine::Ref<engine::Collider2D> boundsFullCollider;
    engine::Ref<engine::Collider2D> boundsHasCollectorCollider;
    engine::Ref<engine::Collider2D> boundsNoCollectorCollider;
    engine::Ref<engine::Collider2D> fullFieldBounds;
    unsigned avoidLayerMask = 1;
    std::vector<engine::Color> itemColors{{1, 0, 0, 1}, {0, 0.45f, 0, 1},         {1, 1, 0, 1},
                                          {0, 0, 1, 1}, {0.55f, 0.55f, 0.55f, 1}, {0.82f, 0, 1, 1}};
    std::vector<engine::Ref<AlienOrganizerCollector>> allCollectors;
    std::vector<engine::Ref<AlienOrganizerItem>> allItems;
    engine::Ref<AlienOrganizerController> gameController;
    engine::Ref<AlienOrganizerGameManager> gameManager;
    // The camera whose view keeps a field sent away shown; the game manager's when unset.
    engine::Ref<engine::Camera> viewCamera;

    // The coins the last CreateItems placed.
    int CoinsPlaced() const { return coinsPlaced_; }
    bool IsHiding() const { return hiding_; }

    void CreateItems();
    void DestroyAllItems();
    engine::Vector3 GetRandomPosition(const AlienOrganizerItem& item, const engine::Bounds2D& bounds);
    // From a random start, the first index below `count` not in `usedIndices` (appended when
    // `markAsUsed`); −1 when every index is used.
    static int GetUniqueRandomIndex(int count, std::vector<int>& usedIndices, bool markAsUsed);
    void EnableAllBoundsColliders(bool enable);
    void ShowField(bool show);
    void PositionAtAlienStart(engine::Transform& node);
    void RestartGame() { CreateItems(); }
    // The field's whole area in the world.
    engine::Bounds2D FullBounds() const;

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    // True while the camera still sees part of the field.
    bool InCameraView() const;
    void CheckHide();
    bool hiding_ = false;
    int coinsPlaced_ = 0;
};

}  // namespace AlienOrganizerGame
