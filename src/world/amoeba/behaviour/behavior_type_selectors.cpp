/*
 * Supplies the weight tables that choose between feeding, playing and stress relief, and runs the
 * pause between two chosen behaviours. A selector here only names itself and hands its nine-key
 * table to the base class. The pause pins the anchors, counts down a drawn or given length, and
 * then reports its own end to the manager.
 */
#include "world/amoeba/behaviour/behavior_type_selectors.h"

#include <cmath>

#include "engine/core/time.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_maker.h"

namespace {
using Entry = AmoebaStateDynamics::SelectionWeightEntry;
using Graph = AmoebaStateDynamics::GraphType;

// The nine keys in their order; rows not given have weight 0, a linear curve and multiplier 1.
BaseBehavior::SelectionWeights SelectorTable(const BaseBehavior::SelectionWeights& given) {
    // Walks the fixed key list rather than the given rows, so a row under some other key is
    // dropped silently. Feeding gives one row, "hun", and gets back nine, eight of them with
    // weight 0.
    BaseBehavior::SelectionWeights table;
    for (const char* key : {"int", "cur", "phy", "fri", "cre", "moo", "hun", "str", "bor"}) {
        auto found = given.find(key);
        table.emplace(key, found != given.end() ? found->second : Entry(0, Graph::Linear, 1));
    }
    return table;
}
}  // namespace

const BaseBehavior::SelectionWeights& BehaviorTypeSelectorFeeding::classSelectionWeights() {
    // Built once and kept for the life of the program, because the constructor passes on the
    // table's address and not a copy.
    static const SelectionWeights table = SelectorTable({{"hun", Entry(1, Graph::SlowFastSlow, 25)}});
    return table;
}
BehaviorTypeSelectorFeeding::BehaviorTypeSelectorFeeding(BehaviorManager& manager) : BaseBehavior(manager) {
    SetBehaviorName("Feeding Selector");
    SetSelectionWeights(&classSelectionWeights());
}

const BaseBehavior::SelectionWeights& BehaviorTypeSelectorPlaying::classSelectionWeights() {
    static const SelectionWeights table = SelectorTable({{"fri", Entry(0.1f, Graph::Linear, 1)},
                                                         {"moo", Entry(1, Graph::Linear, 1)},
                                                         {"hun", Entry(-0.1f, Graph::Linear, 1)}});
    return table;
}
BehaviorTypeSelectorPlaying::BehaviorTypeSelectorPlaying(BehaviorManager& manager) : BaseBehavior(manager) {
    SetBehaviorName("Playing Selector");
    SetSelectionWeights(&classSelectionWeights());
}

const BaseBehavior::SelectionWeights& BehaviorTypeSelectorStressRelief::classSelectionWeights() {
    static const SelectionWeights table =
        SelectorTable({{"moo", Entry(-0.5f, Graph::Linear, 1)}, {"str", Entry(1, Graph::SlowFast, 10)}});
    return table;
}
BehaviorTypeSelectorStressRelief::BehaviorTypeSelectorStressRelief(BehaviorManager& manager)
    : BaseBehavior(manager) {
    SetBehaviorName("Stress Relief Selector");
    SetSelectionWeights(&classSelectionWeights());
}

BlankBehavior::BlankBehavior(BehaviorManager& manager) : BaseBehavior(manager) {
    SetBehaviorName("Blank");
}

void BlankBehavior::BeginBehavior(std::shared_ptr<BehaviorSessionInfo> sessionInfo) {
    BaseBehavior::BeginBehavior(sessionInfo);
    FixAnchors(true);
    hasStraightenedAppendages = false;
    endBehaviorRemain = firstTime
                            ? behaviorManager.RandomRangeForChoice(minDurationFirstTime, maxDurationFirstTime)
                            : behaviorManager.RandomRangeForChoice(minDuration, maxDuration);
    // A number in the session overrides the draw. Only NaN means none here: 0 counts, and ends the
    // pause at its first Update.
    if (sessionInfo && !std::isnan(sessionInfo->parameters.doubleParam))
        endBehaviorRemain = float(sessionInfo->parameters.doubleParam);
    firstTime = false;
}

void BlankBehavior::Update() {
    // The flag limits this to once a run. It is set even without a maker, so a missing one is not
    // tried again.
    if (!hasStraightenedAppendages && CurrentBehaviorElapsed() >= straightenAppendagesDuration) {
        if (AmoebaMaker* maker = amoebaMaker()) maker->straightenAppendages = true;
        hasStraightenedAppendages = true;
    }
    endBehaviorRemain -= engine::Time::deltaTime();
    if (endBehaviorRemain <= 0) behaviorManager.BehaviorEnded(*this);
}
