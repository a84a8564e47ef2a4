#pragma once
// "Punching Bag": the amoeba goes to the bag and strikes it with its head; after each strike it
// pulls its head back and strikes again a moment later, for 3 to 12 seconds. Offered as play and
// as stress relief; small amoebas do not choose it.

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/date_time.h"
#include "engine/core/object.h"
#include "world/amoeba/behaviour/base_behavior.h"
#include "world/enclosure/enclosure.h"

class PunchingBagItem;

class PunchingBagBehavior : public BaseBehavior, public Enclosure::ChangeListener {
public:
    static constexpr float applyMultiplierIfLastInteractionBelow = 5;
    static constexpr float pullbackForce = 100;
    static constexpr float minPokeWait = 0.2f, maxPokeWait = 0.7f;
    static constexpr float minDuration = 3, maxDuration = 12;
    static constexpr int minSpheresForPoking = 5;

    explicit PunchingBagBehavior(BehaviorManager& manager);

    float stopSeekingRemain = -1;
    float minStopSeekingDuration = 0.01f, maxStopSeekingDuration = 0.02f;
    engine::DateTime endTime;
    std::vector<engine::Ref<PunchingBagItem>> pokeItems;
    engine::Ref<PunchingBagItem> currentItem;
    float nextPokeTime = -1;
    bool hasFirstHit = false;
    // The uniform draw in a range (the engine's by default): the length, the delays, the bag.
    std::function<float(float, float)> randomRange;

    static const SelectionWeights& selectionWeightsTable();
    static const StateUnits& awardUnitsPerSecondTable();

    void BeginBehavior(std::shared_ptr<BehaviorSessionInfo> sessionInfo) override;
    void EndBehavior() override;
    void Update() override;
    float GetSelectionWeight() override;
    bool IsHighPriority() override;
    void HandleSphereCollision(AmoebaSphere& originatingSphere, const engine::Collision2D& collision,
                               bool onMainBody, bool collisionEnter) override;
    void Shutdown() override;
    void EnclosureChanged(Enclosure::ChangeListenerType type, PlaygroundItem* item) override;

private:
    float Draw(float from, float to);
    void MoveToBag();
};
