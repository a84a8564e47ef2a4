/*
 * Runs an amoeba's drawing session as a chain of states: go to a crayon, pick it up, carry it to a
 * book, wait there, then draw strokes until time runs out. BeginBehavior reserves one crayon and
 * one book, and EndBehavior gives both back. StartState does the one-off work on entering a state,
 * while UpdateCurrentState runs each frame and decides when to advance or end. Lists of crayons
 * and books, kept current by enclosure listeners, feed both the selection weight and the choice of
 * items. Strokes reach the book as touches that follow the crayon's tip.
 */
#include "activities/toys/activity/drawing/draw_behavior.h"

#include <limits>
#include <typeinfo>

#include "base/shell/constants/global_layers.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/time.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/care/care_behavior_helpers.h"
#include "world/playground/picked_up_items.h"

using engine::Vector2;
using engine::Vector3;
using State = DrawBehavior::DrawState;
using Movement = AmoebaSphere::LocalMovement;

// The table is static because the constructor hands its address to the base class, so it must
// outlive the call. The values follow the order of the keys named below, which puts the 5 on
// "cre".
const DrawBehavior::SelectionWeights& DrawBehavior::selectionWeightsTable() {
    // "int", "cur", "phy", "fri", "cre", "moo", "hun", "str", "bor"
    static const SelectionWeights table = CareBehavior::LinearWeights({0, 0, 0, 0, 5, 1, 0, 1, 1});
    return table;
}

// Rates per second, awarded from the Draw state on and not during the walk or the wait. Before
// multipliers, ten seconds come to +10 for "cre" and -20 for "str".
const DrawBehavior::StateUnits& DrawBehavior::awardUnitsPerSecondTable() {
    static const StateUnits table{{"int", 1.0f}, {"phy", 1.0f},  {"cre", 1.0f},
                                  {"moo", 1.0f}, {"str", -2.0f}, {"bor", -1.0f}};
    return table;
}

DrawBehavior::DrawBehavior(BehaviorManager& manager) : BaseBehavior(manager) {
    SetBehaviorName("Draw");
    SetSelectionWeights(&selectionWeightsTable());
    SetAwardUnitsPerSecond(&awardUnitsPerSecondTable());
    // The listeners report later changes, so the items already present are collected here as well.
    // Without an enclosure both lists stay empty and the selection weight is 0.
    if (Enclosure* home = enclosure()) {
        home->AddChangeListener<CrayonItem>(*this, Enclosure::ChangeListenerType::ItemAdded);
        home->AddChangeListener<CrayonItem>(*this, Enclosure::ChangeListenerType::ItemRemoved);
        home->AddChangeListener<DrawingBookItem>(*this, Enclosure::ChangeListenerType::ItemAdded);
        home->AddChangeListener<DrawingBookItem>(*this, Enclosure::ChangeListenerType::ItemRemoved);
        for (CrayonItem* crayon : home->GetItemsInEnclosure<CrayonItem>()) allCrayons.emplace_back(crayon);
        for (DrawingBookItem* book : home->GetItemsInEnclosure<DrawingBookItem>())
            allBooks.emplace_back(book);
    }
}

// Keeps the two lists in step with the enclosure. The typeid tests match the exact class, so an
// item of a derived class is ignored here.
void DrawBehavior::EnclosureChanged(Enclosure::ChangeListenerType type, PlaygroundItem* item) {
    if (!item) return;
    const bool added = type == Enclosure::ChangeListenerType::ItemAdded;
    if (typeid(*item) == typeid(CrayonItem)) {
        auto* crayon = static_cast<CrayonItem*>(item);
        // Erasing comes before adding, so an item reported twice is still listed once. The same
        // pass drops references whose crayon is gone.
        std::erase_if(allCrayons, [&](const auto& r) { return !r.get() || r.get() == crayon; });
        if (added) allCrayons.emplace_back(crayon);
    } else if (typeid(*item) == typeid(DrawingBookItem)) {
        auto* book = static_cast<DrawingBookItem*>(item);
        std::erase_if(allBooks, [&](const auto& r) { return !r.get() || r.get() == book; });
        if (added) allBooks.emplace_back(book);
    }
}

void DrawBehavior::Shutdown() {
    BaseBehavior::Shutdown();
    // Once the listener is removed, the enclosure no longer calls into this behaviour.
    if (Enclosure* home = enclosure()) home->RemoveChangeListener(*this);
}

// Dead references are dropped first, since otherwise a destroyed crayon or book would still count
// as available. Whether an item is free for this amoeba is tested later, in BeginBehavior.
float DrawBehavior::GetSelectionWeight() {
    std::erase_if(allCrayons, [](const auto& r) { return !r.get(); });
    std::erase_if(allBooks, [](const auto& r) { return !r.get(); });
    if (allCrayons.empty() || allBooks.empty()) return 0;
    return BaseBehavior::GetSelectionWeight();
}

// Finds the component on the head that holds carried items. Null means there is no head, or
// nothing has been added yet and create is false; only the pickup itself passes true.
PickedUpItems* DrawBehavior::HeadHolds(bool create) const {
    AmoebaSphere* head = headSphere();
    if (!head) return nullptr;
    PickedUpItems* holds = head->gameObject().GetComponent<PickedUpItems>();
    if (!holds && create) holds = &head->gameObject().AddComponent<PickedUpItems>();
    return holds;
}

// The hold is looked up by the crayon's rigid body. A missing crayon, head or holder counts as not
// holding, so callers need no tests of their own.
bool DrawBehavior::HoldsCrayon() const {
    CrayonItem* crayon = crayonItem.get();
    const PickedUpItems* holds = HeadHolds(false);
    return crayon && holds && holds->IsPickedUp(crayon->rb.get());
}

// ---- Begin and end

void DrawBehavior::BeginBehavior(std::shared_ptr<BehaviorSessionInfo> sessionInfo) {
    BaseBehavior::BeginBehavior(std::move(sessionInfo));
    crayonItem = {};
    bookItem = {};
    currentDrawState = State::None;
    AmoebaMaker* self = amoebaMaker();
    BehaviorSessionInfo* session = currentSessionInfo();
    // The session may name a crayon or a book. A usable one is taken as given, and the other half
    // of the pair is searched for below.
    PlaygroundItem* param = session ? session->parameters.playgroundItemParam.get() : nullptr;
    std::erase_if(allCrayons, [](const auto& r) { return !r.get(); });
    std::erase_if(allBooks, [](const auto& r) { return !r.get(); });

    if (self) {
        if (auto* crayon = dynamic_cast<CrayonItem*>(param); crayon && crayon->CanUse(*self)) {
            crayonItem = crayon;
        } else {
            // Takes the nearest usable crayon. This also covers a named crayon that this amoeba
            // can't use.
            float best = std::numeric_limits<float>::infinity();
            for (const auto& r : allCrayons) {
                CrayonItem* candidate = r.get();
                if (!candidate || !candidate->CanUse(*self)) continue;
                const float d = self->DistSqrToObject(candidate->gameObject());
                if (d < best) {
                    best = d;
                    crayonItem = candidate;
                }
            }
        }
    }
    if (CrayonItem* crayon = crayonItem.get(); crayon && self) {
        if (auto* book = dynamic_cast<DrawingBookItem*>(param); book && book->CanUse(*self)) {
            bookItem = book;
        } else {
            // Books are measured from the crayon, not from the amoeba, which keeps the carrying
            // distance short. Squared distances are enough for comparing: a book 3 across and 4 up
            // scores 25 and beats one 6 away, which scores 36.
            const Vector3 from = crayon->transform().position();
            float best = std::numeric_limits<float>::infinity();
            for (const auto& r : allBooks) {
                DrawingBookItem* candidate = r.get();
                if (!candidate || !candidate->CanUse(*self)) continue;
                const Vector3 at = candidate->transform().position();
                const float d = (at.x - from.x) * (at.x - from.x) + (at.y - from.y) * (at.y - from.y);
                if (d < best) {
                    best = d;
                    bookItem = candidate;
                }
            }
        }
    }
    CrayonItem* crayon = crayonItem.get();
    DrawingBookItem* book = bookItem.get();
    if (!self || !crayon || !book || !crayon->CanUse(*self) || !book->CanUse(*self)) {
        // Both references are cleared before EndBehavior, which would otherwise release items that
        // were never reserved and end a drawing that never began.
        crayonItem = {};
        bookItem = {};
        EndBehavior();
        return;
    }
    crayon->AddInUse(*self);
    book->AddInUse(*self);
    // EndBehavior passes this flag to the book, so a session that stops before its first stroke is
    // reported as not having drawn.
    hasStartedDrawing = false;
    StartState(State::MoveToCrayon);
    if (session && session->parameters.userInitiated) UseDefaultPlayerInteractionMultipliers();
}

// Serves every way out, from a failed start to a finished drawing, so each item is tested before
// it is released.
void DrawBehavior::EndBehavior() {
    AmoebaMaker* self = amoebaMaker();
    CrayonItem* crayon = crayonItem.get();
    if (DrawingBookItem* book = bookItem.get()) {
        // The stroke is closed at the tip while the crayon is still held, so this must come before
        // the drop below.
        if (crayon) book->EndTouchWithWorldPos(drawTouchID, crayon->GetTipPosition());
        book->EndDrawing(self, hasStartedDrawing);
        if (self) book->RemoveInUse(*self);
    }
    bookItem = {};
    if (crayon) {
        if (self) crayon->RemoveInUse(*self);
        if (PickedUpItems* holds = HeadHolds(false)) holds->DropItem(crayon->rb.get());
    }
    crayonItem = {};
    if (AmoebaSphere* head = headSphere()) head->EndLocalMovement(Movement::WagTail);
    currentDrawState = State::None;
    BaseBehavior::EndBehavior();
}

void DrawBehavior::Update() {
    BaseBehavior::Update();
    // The test follows the base update, so nothing below runs if the behaviour has ended by then.
    if (!IsRunning()) return;
    // Either item can be destroyed during the session. UpdateCurrentState uses both pointers
    // without testing them and relies on this check.
    if (!crayonItem.get() || !bookItem.get()) {
        EndBehavior();
        return;
    }
    UpdateCurrentState();
}

// ---- States

void DrawBehavior::StartState(DrawState state) {
    currentDrawState = state;
    AmoebaSphere* head = headSphere();
    CrayonItem* crayon = crayonItem.get();
    DrawingBookItem* book = bookItem.get();
    switch (state) {
        case State::None:
            break;
        case State::MoveToCrayon:
            FixAnchors(false);
            StartAutoEndBehavior(-1);
            break;
        case State::PickUpCrayon: {
            FixAnchors(false);
            // Creates the holder if the head has none. If the pickup can't be made, the state
            // still advances, and the HoldsCrayon test in MoveToBook then ends the session.
            PickedUpItems* holds = HeadHolds(true);
            if (holds && crayon && crayon->rb.get())
                holds->PickupItemRelative(
                    crayon, crayon->rb.get(), Vector2(0.5f, 0) + crayon->PickupAnchorPosition(),
                    crayonAngularOffset, true, engine::Layers::NameToLayer(GlobalLayers::IgnoreRaycast),
                    crayonBreakForce, false, true);
            IgnoreAutoEndBehavior();
            break;
        }
        case State::MoveToBook:
            FixAnchors(false);
            break;
        case State::WaitToDraw:
            FixAnchors(true);
            if (head) {
                head->EndMoveTo(true);
                head->StartLocalMovement(Movement::WagTail);
            }
            // This is the shortest wait, not the exact one: the book must also have finished
            // erasing before drawing starts.
            currentStateRemain = waitToDrawDurationRange.RandomValueInRange();
            if (book) book->BeginDrawing();
            break;
        case State::Draw:
            StartAwardingStateUnits();
            // The touch id must be fetched before StartNewDraw, which opens the first stroke under
            // it.
            if (book) drawTouchID = book->GetUniqueTouchID();
            FixAnchors(false);
            StartNewDraw();
            currentStateRemain = drawDurationRange.RandomValueInRange();
            break;
    }
}

void DrawBehavior::AdvanceState() {
    switch (currentDrawState) {
        case State::None:
            StartState(State::MoveToCrayon);
            break;
        case State::MoveToCrayon:
            StartState(State::PickUpCrayon);
            break;
        case State::PickUpCrayon:
            StartState(State::MoveToBook);
            break;
        case State::MoveToBook:
            StartState(State::WaitToDraw);
            break;
        case State::WaitToDraw:
        case State::Draw:
            StartState(State::Draw);
            break;
    }
}

// Ends the current stroke and opens the next at the same tip position under the same touch id,
// then picks a new target and a new time limit for it.
void DrawBehavior::StartNewDraw() {
    CrayonItem* crayon = crayonItem.get();
    DrawingBookItem* book = bookItem.get();
    if (!crayon || !book) return;
    hasStartedDrawing = true;
    drawTarget = book->RandomPositionForDrawing();
    const Vector3 tip = crayon->GetTipPosition();
    book->EndTouchWithWorldPos(drawTouchID, tip);
    book->StartTouchWithWorldPos(drawTouchID, tip, false, false, amoebaMaker());
    drawToTargetRemain = drawToTargetDurationRange.RandomValueInRange();
}

void DrawBehavior::HeadFor(Vector3 target) {
    if (AmoebaSphere* head = headSphere())
        head->MoveToTargetPosition(target, true, -1.0f, AmoebaSphere::LocomotionStyle::InchWorm, true);
}

void DrawBehavior::UpdateCurrentState() {
    CrayonItem* crayon = crayonItem.get();
    DrawingBookItem* book = bookItem.get();
    AmoebaSphere* head = headSphere();
    const float dt = engine::Time::deltaTime();
    switch (currentDrawState) {
        case State::None:
            break;
        case State::MoveToCrayon: {
            // The target is worked out anew each frame, so the head follows a crayon that is
            // moved. The head's scale is added as offset to keep the grab point outside the
            // crayon's end. Distances are compared squared, so a limit of 4 would mean within 2
            // units.
            const Vector3 target =
                crayon->PickupPosition(head ? head->naturalTargetScale() : 0.0f,
                                       head ? head->transform().position() : crayon->transform().position());
            HeadFor(target);
            if (SqrMagnitudeToPosition(target) < maxSqrDistanceForTarget) AdvanceState();
            break;
        }
        case State::PickUpCrayon: {
            const PickedUpItems* holds = HeadHolds(false);
            if (!holds || holds->HasFinishedPickup(crayon->rb.get())) AdvanceState();
            break;
        }
        case State::MoveToBook: {
            // The hold can break on the way, so it is tested each frame here and in the two states
            // that follow. Losing the crayon ends the session.
            if (!HoldsCrayon()) {
                EndBehavior();
                return;
            }
            const Vector3 target = book->transform().position();
            HeadFor(target);
            if (SqrMagnitudeToPosition(target) < maxSqrDistanceForTarget) {
                if (head) head->EndMoveTo(false);
                AdvanceState();
            }
            break;
        }
        case State::WaitToDraw:
            if (!HoldsCrayon()) {
                EndBehavior();
                return;
            }
            // The head rests here on purpose: the stuck watchdog waits.
            timeSinceLastSuccessful = 0;
            currentStateRemain -= dt;
            if (currentStateRemain <= 0 && !book->IsErasing()) {
                if (head) head->EndLocalMovement(Movement::WagTail);
                AdvanceState();
            }
            break;
        case State::Draw:
            if (!HoldsCrayon()) {
                EndBehavior();
                return;
            }
            drawToTargetRemain -= dt;
            HeadFor(drawTarget);
            // A stroke ends on arrival or when its time is up, so a target the head can't reach
            // doesn't stall the drawing. With 0.01 seconds left, a 0.02 second frame brings the
            // timer to -0.01 and starts the next stroke.
            if (drawToTargetRemain <= 0 || SqrMagnitudeToPosition(drawTarget) < maxSqrDistanceForTarget)
                StartNewDraw();
            // Runs after a possible StartNewDraw, so the tip's position always goes to the stroke
            // that is open now.
            book->ContinueTouchWithWorldPos(drawTouchID, crayon->GetTipPosition());
            // This timer covers the whole drawing and runs across strokes, so the session can end
            // in the middle of one; EndBehavior then closes it.
            currentStateRemain -= dt;
            if (currentStateRemain <= 0) EndBehavior();
            break;
    }
}
