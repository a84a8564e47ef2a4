#pragma once
// "Draw": an amoeba fetches a crayon with its head, carries it to the drawing book, waits while
// the old page is wiped and then drags the crayon's tip over the page for 30 to 50 seconds,
// heading for one random point after another; each leg is a stroke of its own in a new colour,
// as wide as the amoeba is heavy. Once a leg was drawn, the page is stored as its painting when
// the behaviour ends, however it ends.

#include <memory>
#include <vector>

#include "activities/toys/activity/drawing/crayon_item.h"
#include "activities/toys/activity/drawing/drawing_book_item.h"
#include "base/geometry/float_range.h"
#include "engine/core/object.h"
#include "world/amoeba/behaviour/base_behavior.h"
#include "world/enclosure/enclosure.h"

class PickedUpItems;

class DrawBehavior : public BaseBehavior, public Enclosure::ChangeListener {
public:
    using FloatRange = Range::FloatRange;
    enum class DrawState : int {
        None = 0,
        MoveToCrayon = 1,
        PickUpCrayon = 2,
        MoveToBook = 3,
        WaitToDraw = 4,
        Draw = 5
    };

    static constexpr float crayonBreakForce = 40000.0f;
    static constexpr float crayonAngularOffset = 90.0f;

    explicit DrawBehavior(BehaviorManager& manager);

    int drawTouchID = 0;
    float currentStateRemain = -1;
    FloatRange waitToDrawDurationRange{0.5f, 1.0f};
    FloatRange drawDurationRange{30.0f, 50.0f};
    FloatRange drawToTargetDurationRange{9.0f, 18.0f};
    float drawToTargetRemain = 0;
    float maxSqrDistanceForTarget = 25.0f;
    engine::Vector3 drawTarget{0.0f};
    bool hasStartedDrawing = false;
    DrawState currentDrawState = DrawState::None;
    engine::Ref<CrayonItem> crayonItem;
    engine::Ref<DrawingBookItem> bookItem;
    std::vector<engine::Ref<CrayonItem>> allCrayons;
    std::vector<engine::Ref<DrawingBookItem>> allBooks;

    static const SelectionWeights& selectionWeightsTable();
    static const StateUnits& awardUnitsPerSecondTable();

    void BeginBehavior(std::shared_ptr<BehaviorSessionInfo> sessionInfo) override;
    void EndBehavior() override;
    void Update() override;
    float GetSelectionWeight() override;
    bool IsHighPriority() override { return true; }
    void Shutdown() override;
    void EnclosureChanged(Enclosure::ChangeListenerType type, PlaygroundItem* item) override;

    void StartState(DrawState state);
    void AdvanceState();
    void StartNewDraw();
    // The head holds the crayon's body.
    bool HoldsCrayon() const;

private:
    void UpdateCurrentState();
    void HeadFor(engine::Vector3 target);
    PickedUpItems* HeadHolds(bool create) const;
};
