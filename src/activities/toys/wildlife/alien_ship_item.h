#pragma once
// Zuze's flying saucer. In a playground it is the daily alien visitor: it flies in from beyond one
// of the enclosure's walls, weaves about over the enclosure for 30 seconds while the amoebas chase
// it, gives the player one gift at the first touch of the visit (a toy, a food item or coins), and
// then flies out and fades away. Out of a playground (the mini game that steers it) it only plays
// its plumes and moves its pilot's head with the body's motion.
//
// The visit, flight, pilot and touch are in alien_ship_item.cpp; the gift is in
// alien_ship_gifts.cpp.

#include <memory>
#include <string>
#include <vector>

#include "activities/toys/wildlife/visitor_listening.h"
#include "base/geometry/float_range.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite.h"
#include "world/enclosure/enclosure_maker.h"
#include "world/playground/flying_visitors.h"

class AudioSourceProcessor;

class AlienShipItem : public VisitingAlienShip, public EnclosureMaker::EnclosureSizeChangedListener {
public:
    using FloatRange = Range::FloatRange;

    // A toy or food item the ship may give: its SKU, its weight in the draw (its price in coins)
    // and whether the player owns one (refreshed at each draw).
    struct AwardItemInfo {
        std::string sku;
        float awardWeight = 0;
        bool isOwned = false;
    };

    AlienShipItem() = default;
    AlienShipItem(const AlienShipItem&) = default;

    // ---- Template values
    engine::Ref<engine::ParticleSystem> leftEngine;
    engine::Ref<engine::ParticleSystem> rightEngine;
    engine::Ref<engine::Transform> alienHead;
    bool isInPlayground = true;

    // The gift's template values.
    std::vector<std::string> awardItems;      // toys, by SKU
    std::vector<std::string> awardFoodItems;  // food items, by SKU
    float awardItemProbability = 0.02f;
    float awardFoodProbability = 0.15f;
    int awardCoinsAverage = 250;
    float awardCoinsStdDev = 100;
    int awardCoinsMin = 100;
    int awardCoinsMax = 500;
    std::shared_ptr<engine::Sprite> coinsAwardSprite;
    std::shared_ptr<engine::AudioClip> alienAwardClip;

    // ---- Fixed values
    static constexpr float leaveDuration = 30;
    static constexpr float endDuration = 0.5f;
    static constexpr float torqueMultiplier = 200;
    static constexpr float maxThrust = 80000;
    static constexpr float torqueNormalSpeed = 1000;
    static constexpr float torqueToCenterSpeed = 3000;
    static constexpr float returnToCenterStartFrac = 0.8f;
    static constexpr float returnToCenterEndFrac = 0.5f;
    static constexpr float alienHeadMaxRotation = 55;
    static constexpr float maxHeadOffset = 4;
    static constexpr float headMovementSpeed = 6;
    static constexpr float moveVolumeThreshold = 0.1f;
    static constexpr float moveVolumeThresholdAfterAward = 0.08f;

    // ---- Properties
    engine::Rigidbody2D* rb() const { return rb_.get(); }
    bool IsRunning() const override { return isRunning; }
    bool IsLeaving() const { return leaveRemain < 0; }
    bool HasAwardedThisSession() const { return hasAwardedThisSession; }
    const std::string& GiftSKU() const { return giftSKU; }
    bool GiftWasPlaced() const { return giftWasPlaced; }
    int GiftCoins() const { return giftCoins; }
    bool GiftWasItem() const { return !giftSKU.empty(); }
    float LeaveRemain() const { return leaveRemain; }
    float TorqueForce() const { return torqueForce; }
    float TorqueTarget() const { return torqueTarget; }
    bool ReturningToCenter() const { return returningToCenter; }
    const AlienParameters& CurrentParameters() const { return currentParameters; }
    const std::vector<AwardItemInfo>& AwardItemsInfo() const { return awardItemsInfo; }
    const std::vector<AwardItemInfo>& AwardFoodItemsInfo() const { return awardFoodItemsInfo; }

    // ---- The visit
    void RestartAlien() override;
    void StartLeaving();
    void BeginEndAlien();
    void ImmediateEnd();
    void ActivateAlienElements(bool activate);
    void ReshowIfNotEnded();
    void TemporaryHide();
    void StartPlayerControlled();
    void SetPlacementMode() override;
    void SetPlaygroundMode() override;
    bool HandleTouchDown(TouchInfo& info) override;
    void EnclosureSizeChanged(EnclosureMaker& enclosureMaker) override;

    // ---- The gift
    void LoadParameters(const AlienParameters* parms) override;
    void GiveAward();
    std::string GetGiftString() const;
    std::shared_ptr<engine::Sprite> GetGiftSprite() const;
    // The candidates of the catalogue's SKUs among `awardItemSKUs`, weighted by price.
    static void PopulateAwardItemsInfo(const std::vector<std::string>& awardItemSKUs,
                                       std::vector<AwardItemInfo>& info);
    // The draw among the candidates: those not owned when there are any, else all; `r` is a draw in
    // [0, the sum of their weights]. The index of the record given, or −1 when none is.
    static int PickAwardItem(const std::vector<AwardItemInfo>& items, float r);
    static float TakingPartWeight(const std::vector<AwardItemInfo>& items);
    // A coin draw as paid: rounded, clamped to the bounds, then rounded down to tens.
    static int CoinsForDraw(float draw, int minimum, int maximum);
    // The gift popup's text for the given gift (`itemTitle` with its article; empty for coins).
    static std::string GiftString(bool awarded, int coins, const std::string& itemTitle, bool placed);

    // ---- Steps
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    void CalculateBoundaries();
    void PlaceAtRandomSide();
    void StartChasing();
    void UpdateHead(bool inPlayground);
    void UpdateSteering();
    void UpdatePlumes();
    bool InEditMode();
    float HeadVoiceThreshold() const;
    bool GiveRandomAward(std::vector<AwardItemInfo>& items);
    void AwardItem(const std::string& sku);
    void AwardCoins(int numCoins);
    void ShowGiftPopupWhenReady();

    engine::Ref<engine::Rigidbody2D> rb_;
    engine::Ref<engine::AudioSource> audioSource;
    engine::Ref<AudioSourceProcessor> audioProcessor;
    VisitorListening listening;

    bool elementsActivated = false;
    bool isRunning = false;
    bool hasAwardedThisSession = false;
    float leaveRemain = -1;
    float endRemain = -1;
    engine::Vector3 bottomLeft{0.0f};
    engine::Vector3 topRight{0.0f};
    float outsidePadding = 0;
    float returnToCenterStartSqrDist = 0;
    float returnToCenterEndSqrDist = 0;
    bool returningToCenter = false;
    bool returnJustEnded = false;
    float torqueForce = 0;
    float torqueTarget = 0;
    FloatRange torqueTargetRange{1000, 3000};
    float torqueSpeed = torqueNormalSpeed;
    float alienHeadRotateSpeed = 10;
    float minParticleSizeFrac = 0.75f;
    float initialParticleStartSpeedMultiplier = 1;
    float initialParticleStartSizeMultiplier = 1;
    engine::Vector3 headRestPosition{0.0f};
    std::shared_ptr<engine::AudioClip> defaultAudio;
    bool defaultAudioLooping = false;
    float startingVolume = 1;

    AlienParameters initialParameters;
    AlienParameters currentParameters;
    std::vector<AwardItemInfo> awardItemsInfo;
    std::vector<AwardItemInfo> awardFoodItemsInfo;
    std::string giftSKU;
    int giftCoins = -1;
    bool giftWasPlaced = false;
};
