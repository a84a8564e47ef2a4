/*
 * Runs a reading session as a state machine that moves the amoeba's head and gives the book a
 * point on it as the handle that drags a page. Update counts down the timer of the current state
 * and calls AdvanceReadState, which picks the next one; StartReadState may replace that choice,
 * sets the new timer and sends the head on its way. The approach has no timer and ends by distance
 * instead. The list of books follows the enclosure's add and remove events, and currentBook is
 * checked for null wherever it is used.
 */
#include "activities/toys/activity/book/read_book_behavior.h"

#include <glm/glm.hpp>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/care/care_behavior_helpers.h"

using engine::Vector3;
using State = ReadBookBehavior::ReadState;
using Movement = AmoebaSphere::LocalMovement;

// A function-local static, because the constructor passes on its address, which has to stay valid
// afterwards. The nine numbers follow the order of the names below, so 5 belongs to "int" and 2 to
// "bor".
const ReadBookBehavior::SelectionWeights& ReadBookBehavior::selectionWeightsTable() {
    // "int", "cur", "phy", "fri", "cre", "moo", "hun", "str", "bor"
    static const SelectionWeights table = CareBehavior::LinearWeights({5, 0, 0, 0, 0.5f, 0.5f, 0, 0, 2});
    return table;
}

const ReadBookBehavior::StateUnits& ReadBookBehavior::awardUnitsPerSecondTable() {
    static const StateUnits table{
        {"int", 2.0f}, {"cre", 0.5f}, {"moo", 1.0f}, {"str", -1.0f}, {"bor", -1.0f}};
    return table;
}

// Listens for later changes first and then collects the books already in the enclosure, so the
// list starts complete. Without an enclosure it stays empty and the selection weight is 0.
ReadBookBehavior::ReadBookBehavior(BehaviorManager& manager) : BaseBehavior(manager) {
    SetBehaviorName("Read Book");
    SetSelectionWeights(&selectionWeightsTable());
    SetAwardUnitsPerSecond(&awardUnitsPerSecondTable());
    if (Enclosure* home = enclosure()) {
        home->AddChangeListener<BookItem>(*this, Enclosure::ChangeListenerType::ItemAdded);
        home->AddChangeListener<BookItem>(*this, Enclosure::ChangeListenerType::ItemRemoved);
        for (BookItem* book : home->GetItemsInEnclosure<BookItem>()) books.emplace_back(book);
    }
}

void ReadBookBehavior::Shutdown() {
    BaseBehavior::Shutdown();
    if (Enclosure* home = enclosure()) home->RemoveChangeListener(*this);
}

void ReadBookBehavior::EnclosureChanged(Enclosure::ChangeListenerType type, PlaygroundItem* item) {
    auto* book = dynamic_cast<BookItem*>(item);
    if (!book) return;
    // Dead references and any entry for this same book go first, whichever event came. For a
    // removal that is all, and an added book that was already listed appears once, not twice.
    std::erase_if(books, [&](const auto& r) { return !r.get() || r.get() == book; });
    if (type == Enclosure::ChangeListenerType::ItemAdded) books.emplace_back(book);
}

float ReadBookBehavior::GetSelectionWeight() {
    CareBehavior::DropDead(books);
    if (books.empty()) return 0;
    return BaseBehavior::GetSelectionWeight();
}

// Covers the chances only: the choice of a book and the durations are drawn from the engine
// directly, so a fixed randomValue does not fix a whole session.
float ReadBookBehavior::Draw() {
    return randomValue ? randomValue() : engine::Random::value();
}

// ---- Places

float ReadBookBehavior::HeadSize() const {
    AmoebaSphere* head = headSphere();
    return head ? head->naturalTargetScale() : 0.0f;
}

// Half a head size short of the bottom edge, against the reading direction: with a head size of 2
// the target lies 1 unit below the page.
Vector3 ReadBookBehavior::ReadingPosition() const {
    const BookItem* book = currentBook.get();
    if (!book) return Vector3(0.0f);
    return book->GetCenterBottom() - book->GetReadingDirection() * (HeadSize() / 2);
}

Vector3 ReadBookBehavior::RightPageSwipePosition() const {
    const BookItem* book = currentBook.get();
    if (!book) return Vector3(0.0f);
    const Vector3 up = book->GetReadingDirection();
    // The cross product gives the page's outward side at any rotation of the book: for up (0, 1,
    // 0) it is (1, 0, 0), to the right. The left page uses z = -1 and gets (-1, 0, 0).
    const Vector3 side = glm::cross(up, Vector3(0, 0, 1));
    return book->GetRightPageBottom() - up * (HeadSize() / 2) + side * swipePositionMoveOutwardFactor;
}

Vector3 ReadBookBehavior::LeftPageSwipePosition() const {
    const BookItem* book = currentBook.get();
    if (!book) return Vector3(0.0f);
    const Vector3 up = book->GetReadingDirection();
    const Vector3 side = glm::cross(up, Vector3(0, 0, -1));
    return book->GetLeftPageBottom() - up * (HeadSize() / 2) + side * swipePositionMoveOutwardFactor;
}

// The point that drags the page lies a third of the head size ahead of the head's centre, in the
// reading direction.
Vector3 ReadBookBehavior::GrabPosition() const {
    AmoebaSphere* head = headSphere();
    const BookItem* book = currentBook.get();
    if (!head) return Vector3(0.0f);
    const Vector3 up = book ? book->GetReadingDirection() : Vector3(0, 1, 0);
    return head->transform().position() + up * (HeadSize() / 3);
}

// ---- Sessions

void ReadBookBehavior::BeginBehavior(std::shared_ptr<BehaviorSessionInfo> sessionInfo) {
    BaseBehavior::BeginBehavior(std::move(sessionInfo));
    endTime = CalculateEndTimeFromNow(engine::Random::Range(minDuration, maxDuration));
    currentBook = {};
    CareBehavior::DropDead(books);
    BehaviorSessionInfo* session = currentSessionInfo();
    // A book passed in through the session takes precedence. The dead references were dropped just
    // above, so each entry can be dereferenced here.
    if (session)
        if (engine::GameObject* object = session->parameters.gameObjectParam.get())
            for (const auto& book : books)
                if (&book.get()->gameObject() == object) {
                    currentBook = book;
                    break;
                }
    if (!currentBook.get() && !books.empty())
        currentBook = books[size_t(engine::Random::Range(0, int(books.size())))];
    BookItem* book = currentBook.get();
    if (!book) {
        EndBehavior();
        return;
    }
    swipingLeftPage = false;
    if (session) session->parameters.gameObjectParam = &book->gameObject();
    StartReadState(State::Approaching);
    FixAnchors(false);
    UpdateMoveTarget();
}

void ReadBookBehavior::EndBehavior() {
    // Has to be read before readingState is reset below, or a page in mid-turn would not be
    // released.
    const bool wasSwiping = IsSwiping();
    BaseBehavior::EndBehavior();
    // A page left half-turned finishes or falls back by itself.
    if (BookItem* book = currentBook.get(); book && wasSwiping) book->EndTurning(GrabPosition(), false);
    if (AmoebaSphere* head = headSphere()) head->EndLocalMovement(Movement::WagTail);
    readingState = State::Approaching;
}

void ReadBookBehavior::StartReadState(ReadState state) {
    BookItem* book = currentBook.get();
    // A swipe the book refuses becomes a look; one from the wrong place, a repositioning.
    if (book && state == State::SwipeLeftPage && !book->CanTurn(true)) state = State::LookRight;
    if (book && state == State::SwipeRightPage && !book->CanTurn(false)) state = State::LookLeft;
    // A swipe has to start at its own corner. The limit is a squared distance, so 3 means about
    // 1.73 units; a head further off goes to position itself again, at the same page or, with
    // probability 0.5, at the other.
    if (state == State::SwipeLeftPage &&
        SqrMagnitudeToPosition(LeftPageSwipePosition()) >= maxSqrDistanceForTarget)
        state = Draw() < changeSwipeDirectionIfNotReachedProb ? State::PositionForSwipeRightPage
                                                              : State::PositionForSwipeLeftPage;
    else if (state == State::SwipeRightPage &&
             SqrMagnitudeToPosition(RightPageSwipePosition()) >= maxSqrDistanceForTarget)
        state = Draw() < changeSwipeDirectionIfNotReachedProb ? State::PositionForSwipeLeftPage
                                                              : State::PositionForSwipeRightPage;
    escapeIfMinimalMovementExceeds = -1;
    readingState = state;
    IgnoreAutoEndBehavior();
    AmoebaSphere* head = headSphere();
    switch (state) {
        case State::Approaching:
            StartAutoEndBehavior(-1);
            currentStateRemain = -1;
            escapeIfMinimalMovementExceeds = 2;
            break;
        case State::LookLeft:
        case State::LookRight:
            if (head && Draw() < wagTailDuringLookProb) head->StartLocalMovement(Movement::WagTail);
            currentStateRemain = lookDurationRange.RandomValueInRange();
            break;
        case State::PositionForSwipeLeftPage:
        case State::PositionForSwipeRightPage:
            currentStateRemain = positionForSwipeDurationRange.RandomValueInRange();
            break;
        case State::SwipeLeftPage:
        case State::SwipeRightPage:
            pageBeforeSwiping = book ? book->CurrentLeftPage() : -1;
            currentStateRemain = swipeDurationRange.RandomValueInRange();
            if (book) book->StartTurning(GrabPosition(), state == State::SwipeLeftPage, false);
            break;
    }
    UpdateMoveTarget();
}

void ReadBookBehavior::UpdateMoveTarget() {
    AmoebaSphere* head = headSphere();
    if (!head) return;
    AmoebaController* controller = amoebaController();
    const float force = controller ? controller->movementToTargetForce() : -1.0f;
    auto direct = [&](Vector3 target, float mul) {
        head->MoveToTargetPosition(target, false, force * mul, AmoebaSphere::LocomotionStyle::Direct, true);
    };
    switch (readingState) {
        case State::Approaching:
            head->MoveToTargetPosition(ReadingPosition(), true, -1.0f,
                                       AmoebaSphere::LocomotionStyle::InchWorm, true);
            break;
        case State::LookLeft:
            direct(LeftPageLookPosition(), lookForceMul);
            break;
        case State::LookRight:
            direct(RightPageLookPosition(), lookForceMul);
            break;
        case State::PositionForSwipeLeftPage:
            direct(LeftPageSwipePosition(), positionForSwipeForceMul);
            break;
        // The head starts at the left corner and is sent to the right one, taking the page over
        // the spine with it.
        case State::SwipeLeftPage:
            direct(RightPageSwipePosition(), swipeForceMul);
            break;
        case State::PositionForSwipeRightPage:
            direct(RightPageSwipePosition(), positionForSwipeForceMul);
            break;
        case State::SwipeRightPage:
            direct(LeftPageSwipePosition(), swipeForceMul);
            break;
    }
}

void ReadBookBehavior::Update() {
    BaseBehavior::Update();
    if (!IsRunning()) return;
    BookItem* book = currentBook.get();
    if (!book) {
        EndBehavior();
        return;
    }
    if (IsSwiping()) book->ContinueTurning(GrabPosition());
    if (currentStateRemain >= 0) {
        currentStateRemain -= engine::Time::deltaTime();
        if (currentStateRemain <= 0) AdvanceReadState();
    }
    if (!IsRunning()) return;
    if (readingState == State::Approaching &&
        SqrMagnitudeToPosition(ReadingPosition()) < maxSqrDistanceForTarget)
        AdvanceReadState();
    if (engine::DateTime::Now() > endTime) {
        EndBehavior();
        return;
    }
    // Decided again each frame: a touch 4 seconds ago selects the player multipliers, one 6
    // seconds ago resets them.
    if (book->TimeSinceLastUserInteraction() < applyMultiplierIfLastInteractionBelow)
        UseDefaultPlayerInteractionMultipliers();
    else
        ResetAwardUnitsPerSecondMultipliers();
}

void ReadBookBehavior::AdvanceReadState() {
    BookItem* book = currentBook.get();
    if (!book) return;
    // The direction flips by chance only after a swipe, with probability 0.2. The two tests after
    // it override the draw at the ends of the book, where no page is left to turn that way.
    if (IsSwiping() && Draw() < changeSwipeDirectionProb) swipingLeftPage = !swipingLeftPage;
    if (swipingLeftPage && book->IsAtStartOfBook()) swipingLeftPage = false;
    if (!swipingLeftPage && book->IsAtEndOfBook()) swipingLeftPage = true;
    AmoebaSphere* head = headSphere();
    State next = readingState;
    switch (readingState) {
        case State::Approaching:
            // Arrival replaces the end time set in BeginBehavior, so a long crawl does not eat
            // into the reading time.
            endTime = CalculateEndTimeFromNow(
                engine::Random::Range(minDurationWhenReading, maxDurationWhenReading));
            if (head) head->EndMoveTo(false);
            StartAwardingStateUnits();
            next = State::LookLeft;
            break;
        case State::LookLeft:
            if (head) head->EndLocalMovement(Movement::WagTail);
            // Reading forward goes LookLeft, LookRight, PositionForSwipeRightPage, SwipeRightPage
            // and back to LookRight; turning back goes LookRight, LookLeft,
            // PositionForSwipeLeftPage, SwipeLeftPage and again LookRight.
            next = swipingLeftPage ? State::PositionForSwipeLeftPage : State::LookRight;
            break;
        case State::LookRight:
            if (head) head->EndLocalMovement(Movement::WagTail);
            next = swipingLeftPage ? State::LookLeft : State::PositionForSwipeRightPage;
            break;
        case State::PositionForSwipeLeftPage:
            next = State::SwipeLeftPage;
            break;
        case State::PositionForSwipeRightPage:
            next = State::SwipeRightPage;
            break;
        case State::SwipeLeftPage:
        case State::SwipeRightPage: {
            const int page = book->EndTurning(GrabPosition(), false);
            // An unchanged page number means that the page was not turned, and the head tries the
            // same side again, even if the direction flipped above.
            if (page != pageBeforeSwiping)
                next = State::LookRight;
            else
                next = readingState == State::SwipeLeftPage ? State::PositionForSwipeLeftPage
                                                            : State::PositionForSwipeRightPage;
            break;
        }
    }
    StartReadState(next);
}
