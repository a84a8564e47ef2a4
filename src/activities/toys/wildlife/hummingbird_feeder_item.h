#pragma once
// The hummingbird feeder: a flower-shaped item that brings its own two hummingbirds to the
// enclosure (their kinds kept in its config string, so the same birds come back) and gives every
// visiting hummingbird a place around the flower to feed from: at most six at once, spread so
// that they do not crowd one side. A tap calls every hummingbird to it.

#include <string>
#include <vector>

#include "base/geometry/float_range.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/physics/circle_collider2d.h"
#include "world/playground/playground_item.h"

class HummingBirdItem;

class HummingBirdFeederItem : public PlaygroundItem {
public:
    using FloatRange = Range::FloatRange;

    static constexpr const char* SKU = "item_hummingbirdfeeder";
    static constexpr int hummingBirdsPerFeeder = 2;
    static constexpr int maxBirdsAtOnce = 6;

    // One feeding place.
    struct BirdData {
        engine::Ref<HummingBirdItem> bird;
        HummingBirdFeederItem* feeder = nullptr;
        float feedingAngle = 0;  // degrees counter-clockwise from straight above
        engine::Vector3 feedingDirection{0.0f};
        engine::Vector3 relativeBeakPosition{0.0f};
        engine::Vector3 relativePreparePosition{0.0f};

        void RecalcAllFromBird();
        void RecalcAllFromFeedingAngle();
        void RecalcPositionsFromFeedingDirection();
        static float FeedingAngleFromDirection(engine::Vector3 direction);
    };

    HummingBirdFeederItem() = default;
    HummingBirdFeederItem(const HummingBirdFeederItem&) = default;

    // ---- Template values
    std::vector<std::string> hummingBirdPrefabs;
    engine::Ref<engine::Transform> flower;
    engine::Ref<engine::CircleCollider2D> feedingCollider;
    std::string birdKey = "birdtype";
    float minAngleBetweenBirds = 60;
    FloatRange beakPositionRadiusMul{0.6f, 0.8f};
    FloatRange preparePositionRadiusMul{10, 15};

    const std::vector<int>& BirdTypes() const { return birdTypes; }
    const std::vector<engine::Ref<HummingBirdItem>>& Birds() const { return birds; }
    const std::vector<BirdData>& Places() const { return birdData; }
    float FeedingRadius() const { return feedingRadius; }

    void CreateAllBirdsIfRequired();
    void SelectBirds();
    bool RegisterBirdForFeeding(HummingBirdItem& bird);
    void UnregisterBirdForFeeding(HummingBirdItem& bird);
    void RecalcInfoForBird(HummingBirdItem& bird);
    bool ReachedPreparePosition(HummingBirdItem& bird);
    bool GetFeedingCoordinates(HummingBirdItem& bird, engine::Vector3& preparePosition,
                               engine::Vector3& beakPosition, engine::Vector3& feedDirection) const;
    bool GetFeedingAngle(HummingBirdItem& bird, float& feedingAngle) const;
    engine::Vector3 GetFeedingCenterPosition() const;
    // The feeding collider's centre, where the birds aim.
    engine::Vector3 FeedingPoint() const;

    void Awake() override;
    void Start() override;
    void SetupForPlacement() override;
    void SetupForPlayground() override;
    void MovePositionOnBar(bool onBar) override;
    void HandleSingleTap(TouchInfo& info) override;
    bool HandleTouchDown(TouchInfo& info) override;
    bool ActivateBehavior(AmoebaMaker&, bool) override { return false; }

private:
    bool StandsInEnclosure();
    void UpdateFeedingRadius();
    int PlaceOf(const HummingBirdItem& bird) const;

    std::vector<int> birdTypes;
    std::vector<engine::Ref<HummingBirdItem>> birds;
    std::vector<BirdData> birdData;
    float flowerZPosition = 0;
    float feedingRadius = 1;
};
