#pragma once
// "Read Book": an amoeba crawls to the bottom edge of an open picture book, looks from the left
// page to the right one, and now and then moves to a page's outer bottom corner and pushes it
// across the spine with its head, turning the page. At the first spread it turns forward only; at
// the last it turns back. A touch on the book starts it; it rewards more while the player has
// touched the book in the last few seconds.

#include <functional>
#include <memory>
#include <vector>

#include "activities/toys/activity/book/book_item.h"
#include "base/geometry/float_range.h"
#include "engine/core/date_time.h"
#include "engine/core/object.h"
#include "world/amoeba/behaviour/base_behavior.h"
#include "world/enclosure/enclosure.h"

class ReadBookBehavior : public BaseBehavior, public Enclosure::ChangeListener {
public:
    using FloatRange = Range::FloatRange;
    enum class ReadState : int {
        Approaching = 0,
        LookLeft = 1,
        LookRight = 2,
        PositionForSwipeLeftPage = 3,
        SwipeLeftPage = 4,
        PositionForSwipeRightPage = 5,
        SwipeRightPage = 6
    };

    static constexpr float applyMultiplierIfLastInteractionBelow = 5.0f;
    static constexpr float lookForceMul = 1.0f;
    static constexpr float swipeForceMul = 1.5f;
    static constexpr float positionForSwipeForceMul = 1.0f;

    explicit ReadBookBehavior(BehaviorManager& manager);

    engine::DateTime endTime;
    std::vector<engine::Ref<BookItem>> books;
    engine::Ref<BookItem> currentBook;
    float minDuration = 10, maxDuration = 20;
    float minDurationWhenReading = 10, maxDurationWhenReading = 20;
    float changeSwipeDirectionProb = 0.2f;
    float changeSwipeDirectionIfNotReachedProb = 0.5f;
    ReadState readingState = ReadState::Approaching;
    float currentStateRemain = -1;
    bool swipingLeftPage = false;
    int pageBeforeSwiping = -1;
    float swipePositionMoveOutwardFactor = 0.5f;
    float maxSqrDistanceForTarget = 3;
    FloatRange lookDurationRange{0.5f, 1.0f};
    FloatRange swipeDurationRange{0.1f, 1.0f};
    FloatRange positionForSwipeDurationRange{0.3f, 0.4f};
    float wagTailDuringLookProb = 0.3f;
    // The uniform draw in 0..1 of the chances (the engine's by default).
    std::function<float()> randomValue;

    static const SelectionWeights& selectionWeightsTable();
    static const StateUnits& awardUnitsPerSecondTable();

    void BeginBehavior(std::shared_ptr<BehaviorSessionInfo> sessionInfo) override;
    void EndBehavior() override;
    void Update() override;
    float GetSelectionWeight() override;
    void Shutdown() override;
    void EnclosureChanged(Enclosure::ChangeListenerType type, PlaygroundItem* item) override;

    void StartReadState(ReadState state);
    void AdvanceReadState();
    void UpdateMoveTarget();
    engine::Vector3 ReadingPosition() const;
    engine::Vector3 RightPageSwipePosition() const;
    engine::Vector3 LeftPageSwipePosition() const;
    engine::Vector3 RightPageLookPosition() const { return RightPageSwipePosition(); }
    engine::Vector3 LeftPageLookPosition() const { return LeftPageSwipePosition(); }
    engine::Vector3 GrabPosition() const;

private:
    float Draw();
    float HeadSize() const;
    bool IsSwiping() const {
        return readingState == ReadState::SwipeLeftPage || readingState == ReadState::SwipeRightPage;
    }
};
