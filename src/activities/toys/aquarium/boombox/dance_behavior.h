#pragma once
// "Dance": an amoeba called by the boombox's music dances in place with the head's dance
// movement until the music stops, then idles a moment. An amoeba that chooses to dance by itself
// while the boombox is silent crawls to the nearer of the places below and above it, waits, and
// pokes it with its head to switch the music on, which calls everybody to dance.

#include <memory>
#include <vector>

#include "activities/toys/aquarium/boombox/boombox_item.h"
#include "base/geometry/float_range.h"
#include "engine/core/object.h"
#include "world/amoeba/behaviour/base_behavior.h"
#include "world/enclosure/enclosure.h"

class DanceBehavior : public BaseBehavior, public Enclosure::ChangeListener {
public:
    using FloatRange = Range::FloatRange;
    enum class DanceState : int { Approach = 0, Wait = 1, Poke = 2, Dance = 3 };

    static constexpr float maxSqrDistanceForTarget = 16.0f;

    explicit DanceBehavior(BehaviorManager& manager);

    FloatRange musicStoppedBlankBehaviorRange{0.5f, 1.0f};
    std::vector<engine::Ref<BoomboxItem>> boomboxItems;
    FloatRange waitDurationRange{2.0f, 3.0f};
    FloatRange giveUpDurationRange{10.0f, 15.0f};
    float giveUpRemain = -1;
    float currentStateRemain = 0;
    bool mustTurnOnBoomboxFirst = false;
    engine::Ref<BoomboxItem> musicItem;
    DanceState currentState = DanceState::Approach;

    static const SelectionWeights& selectionWeightsTable();
    static const StateUnits& awardUnitsPerSecondTable();

    void BeginBehavior(std::shared_ptr<BehaviorSessionInfo> sessionInfo) override;
    void EndBehavior() override;
    void Update() override;
    float GetSelectionWeight() override;
    void Shutdown() override;
    void HandleSphereCollision(AmoebaSphere& originatingSphere, const engine::Collision2D& collision,
                               bool onMainBody, bool collisionEnter) override;
    void EnclosureChanged(Enclosure::ChangeListenerType type, PlaygroundItem* item) override;

    void StartState(DanceState state);
    void AdvanceState();
    void BeginDance(bool dance);
    // The place the head crawls to: the nearer of the places below and above the boombox.
    engine::Vector3 ApproachTarget() const;

private:
    void UpdateCurrentState();
};
