#pragma once
// "Watch TV": the amoeba lines up with the other watchers below a television, switches it on
// itself after facing a dark set for 2 to 3 s, faces the screen, wags its tail and tilts its head
// now and then, and leaves after 20 to 30 s of watching, when watching has not begun within 15 to
// 25 s, or when the set goes off.

#include <memory>
#include <vector>

#include "activities/toys/activity/television/tv_item.h"
#include "base/geometry/float_range.h"
#include "engine/core/object.h"
#include "world/amoeba/behaviour/base_behavior.h"
#include "world/enclosure/enclosure.h"

class TVBehavior : public BaseBehavior, public Enclosure::ChangeListener {
public:
    using FloatRange = Range::FloatRange;
    enum class TVState : int { None = 0, Approach = 1, FaceTV = 2, TurnOnTV = 3, Watch = 4 };

    static constexpr float maxSqrDistanceForTarget = 16.0f;
    static constexpr float maxSqrDistanceDuringWatching = 225.0f;
    static constexpr float watchDirectionForceFactor = 0.2f;
    static constexpr float torqueForceFactor = 100.0f;

    explicit TVBehavior(BehaviorManager& manager);

    engine::Ref<TVItem> tvItem;
    std::vector<engine::Ref<TVItem>> tvItems;
    TVState currentState = TVState::None;
    FloatRange waitToTurnOnDurationRange{2.0f, 3.0f};
    float waitToTurnOnRemain = -1;
    bool requiresTurnOn = false;
    FloatRange wagTailDurationRange{0.5f, 1.5f};
    FloatRange waitWagDurationRange{3.0f, 10.0f};
    float currentWagTailRemain = 0;
    bool isWaggingTail = false;
    FloatRange curiousHeadDurationRange{2.0f, 5.0f};
    FloatRange waitCuriousHeadDurationRange{4.0f, 10.0f};
    float currentCuriousHeadRemain = 0;
    bool isCuriousHead = false;
    float watchRemain = -1;
    FloatRange watchDurationRange{20.0f, 30.0f};
    FloatRange beginWatchMaxDurationRange{15.0f, 25.0f};
    float beginWatchRemain = -1;

    static const SelectionWeights& selectionWeightsTable();
    static const StateUnits& awardUnitsPerSecondTable();

    void BeginBehavior(std::shared_ptr<BehaviorSessionInfo> sessionInfo) override;
    void EndBehavior() override;
    void Update() override;
    float GetSelectionWeight() override;
    void Shutdown() override;
    void EnclosureChanged(Enclosure::ChangeListenerType type, PlaygroundItem* item) override;

    void StartState(TVState state);
    void AdvanceState();
    void UpdateCurrentState();
    void StartWagTail();
    void EndWagTail();
    void ToggleWagTail();
    void StartCuriousHead();
    void EndCuriousHead();
    void ToggleCuriousHead();
    engine::Vector3 ApproachPosition();
    engine::Vector3 WatchPosition();
    engine::Vector3 WatchDirection();

private:
    void MoveHeadTo(engine::Vector3 target);
};
