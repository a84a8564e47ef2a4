#pragma once
// The three behaviour type selectors, whose weights choose between feeding, playing and stress
// relief, and the blank pause that an amoeba takes between two chosen behaviours.

#include <memory>

#include "world/amoeba/behaviour/base_behavior.h"

class BehaviorTypeSelectorFeeding : public BaseBehavior {
public:
    explicit BehaviorTypeSelectorFeeding(BehaviorManager& manager);
    static const SelectionWeights& classSelectionWeights();
};

class BehaviorTypeSelectorPlaying : public BaseBehavior {
public:
    explicit BehaviorTypeSelectorPlaying(BehaviorManager& manager);
    static const SelectionWeights& classSelectionWeights();
};

class BehaviorTypeSelectorStressRelief : public BaseBehavior {
public:
    explicit BehaviorTypeSelectorStressRelief(BehaviorManager& manager);
    static const SelectionWeights& classSelectionWeights();
};

// The pause: anchors pinned, the head free. It ends by telling the manager, not through
// EndBehavior, so the anchors stay pinned until the next session begins.
class BlankBehavior : public BaseBehavior {
public:
    static constexpr float minDurationFirstTime = 2, maxDurationFirstTime = 3;
    static constexpr float minDuration = 0, maxDuration = 1;
    static constexpr float straightenAppendagesDuration = 0;

    explicit BlankBehavior(BehaviorManager& manager);

    float endBehaviorRemain = 0;
    bool firstTime = true;
    bool hasStraightenedAppendages = false;

    void BeginBehavior(std::shared_ptr<BehaviorSessionInfo> sessionInfo) override;
    void Update() override;
    float GetSelectionWeight() override { return 0; }
};
