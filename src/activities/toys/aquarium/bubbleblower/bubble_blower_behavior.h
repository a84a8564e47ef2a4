#pragma once
// "Bubble Blower": the amoeba crawls after the bubble nearest its head; when the bubble is close
// and ahead it draws back briefly and lunges, asking the blower to pop the bubble while its head
// is inside it. It chases while the blower is on or bubbles remain, and ends 2 to 3 s after the
// last bubble is gone and the blower is off.

#include <memory>
#include <vector>

#include "activities/toys/aquarium/bubbleblower/bubble_blower_item.h"
#include "base/geometry/float_range.h"
#include "engine/core/object.h"
#include "world/amoeba/behaviour/base_behavior.h"
#include "world/enclosure/enclosure.h"

class BubbleBlowerBehavior : public BaseBehavior, public Enclosure::ChangeListener {
public:
    using FloatRange = Range::FloatRange;
    enum class BlowerState : int {
        ChaseBubble = 0,
        PullBackFromBubble = 1,
        LungeAtBubble = 2,
        StopChasingBubbles = 3
    };

    static constexpr float lungeDistance = 5;
    static constexpr float maxAngleForLunge = 75;

    explicit BubbleBlowerBehavior(BehaviorManager& manager);

    std::vector<engine::Ref<BubbleBlowerItem>> allBlowers;
    engine::Ref<BubbleBlowerItem> currentBlower;
    FloatRange lungeDuration{0.3f, 0.5f};
    FloatRange pullBackDuration{0.1f, 0.3f};
    engine::Vector3 lungeDirection{0.0f};
    FloatRange lungeForceRange{3.0f, 6.0f};
    FloatRange tadpoleLungeForceRange{2.0f, 3.0f};
    FloatRange pullBackForceRange{0.75f, 1.2f};
    float lungeForce = 0;
    // The tail-wag cycle's countdowns: they count down each frame, but nothing starts a wag.
    FloatRange wagTailDuration{20.0f, 50.0f};
    FloatRange waitForWagTailDuration{0.1f, 0.1f};
    float wagTailRemain = 0, waitForWagTailRemain = 0;
    BlowerState currentState = BlowerState::ChaseBubble;
    float currentRemain = 0;
    FloatRange stopChasingBubblesDuration{2.0f, 3.0f};

    static const SelectionWeights& selectionWeightsTable();
    static const StateUnits& awardUnitsPerSecondTable();

    void BeginBehavior(std::shared_ptr<BehaviorSessionInfo> sessionInfo) override;
    void EndBehavior() override;
    void Update() override;
    float GetSelectionWeight() override;
    bool IsHighPriority() override { return false; }
    void Shutdown() override;
    void EnclosureChanged(Enclosure::ChangeListenerType type, PlaygroundItem* item) override;

    void StartState(BlowerState state);
    void UpdateCurrentState();
    bool CalculateLungeDirection();
};
