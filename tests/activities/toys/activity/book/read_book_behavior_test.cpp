// Reading the picture book: which way the amoeba turns at the ends of the book, swipes that become
// looks or repositionings, the approach's limit against the first end time, the award multipliers
// after a touch of the player, and a swipe cut short by the end of the behaviour.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "../activity_fixture.h"
#include "activities/toys/activity/book/book_item.h"
#include "activities/toys/activity/book/book_templates.h"
#include "activities/toys/activity/book/read_book_behavior.h"
#include "engine/core/date_time.h"
#include "world/amoeba/body/amoeba_sphere.h"

namespace {

using engine::Vector3;
using State = ReadBookBehavior::ReadState;

class ReadBookBehaviorTest : public activity_test::ActivityTest {
protected:
    void RegisterTemplates() override {
        ActivityToyTemplates::Register();
        BookTemplates::Register();
    }
    // A book at the origin and an amoeba reading it from `at`.
    ReadBookBehavior& ReaderAt(Vector3 at) {
        book = &MakeItem<BookItem>(BookTemplates::ItemTemplate);
        AmoebaMaker& amoeba = MakeAmoebaAt(at, 3);
        amoeba.cannotGrow = true;  // a growth spurt would end the reading
        auto& reader = Get<ReadBookBehavior>(amoeba);
        RunAlone(Manager(amoeba), reader, std::make_shared<BehaviorSessionInfo>(false, &book->gameObject()));
        return reader;
    }
    static double SecondsUntil(const engine::DateTime& end) {
        return (end - engine::DateTime::Now()).TotalSeconds();
    }
    BookItem* book = nullptr;
};

TEST_F(ReadBookBehaviorTest, AtTheFirstSpreadItTurnsForwardAndAtTheLastItTurnsBack) {
    ReadBookBehavior& reader = ReaderAt({0, -20, 0});
    ASSERT_TRUE(reader.IsRunning());
    EXPECT_EQ(reader.currentBook.get(), book);
    struct Case {
        int page;
        State from;
        bool swipingLeft;
        State next;
        bool nowSwipingLeft;
    };
    for (const Case& c : std::vector<Case>{
             {0, State::LookRight, true, State::PositionForSwipeRightPage, false},
             {0, State::LookLeft, true, State::LookRight, false},
             {6, State::LookLeft, false, State::PositionForSwipeLeftPage, true},
             {6, State::LookRight, false, State::LookLeft, true},
             {2, State::LookRight, false, State::PositionForSwipeRightPage, false},
             {2, State::LookLeft, true, State::PositionForSwipeLeftPage, true},
         }) {
        book->SelectPage(c.page);
        reader.readingState = c.from;
        reader.swipingLeftPage = c.swipingLeft;
        reader.AdvanceReadState();
        EXPECT_EQ(reader.readingState, c.next) << c.page << " " << int(c.from);
        EXPECT_EQ(reader.swipingLeftPage, c.nowSwipingLeft) << c.page << " " << int(c.from);
    }
}

TEST_F(ReadBookBehaviorTest, ASwipeTheBookRefusesIsALookAndOneFromAfarAMoveToACorner) {
    ReadBookBehavior& reader = ReaderAt({0, -20, 0});
    // At the last spread the right page does not turn, at the first the left one.
    book->SelectPage(6);
    reader.StartReadState(State::SwipeRightPage);
    EXPECT_EQ(reader.readingState, State::LookLeft);
    book->SelectPage(0);
    reader.StartReadState(State::SwipeLeftPage);
    EXPECT_EQ(reader.readingState, State::LookRight);
    // Away from the corner it would push, the amoeba first goes to one: half the time the other.
    book->SelectPage(2);
    struct Case {
        State swipe;
        float draw;
        State instead;
    };
    for (const Case& c : std::vector<Case>{{State::SwipeRightPage, 0.49f, State::PositionForSwipeLeftPage},
                                           {State::SwipeRightPage, 0.5f, State::PositionForSwipeRightPage},
                                           {State::SwipeLeftPage, 0.2f, State::PositionForSwipeRightPage},
                                           {State::SwipeLeftPage, 0.8f, State::PositionForSwipeLeftPage}}) {
        reader.randomValue = [&] { return c.draw; };
        reader.StartReadState(c.swipe);
        EXPECT_EQ(reader.readingState, c.instead) << int(c.swipe) << " " << c.draw;
        EXPECT_FALSE(book->IsTurning());
    }
}

TEST_F(ReadBookBehaviorTest, TheApproachEndsAfter15SecondsOrAtTheFirstEndTimeAndArrivalStartsTheReadingTime) {
    ReadBookBehavior& reader = ReaderAt({0, -40, 0});
    ASSERT_EQ(reader.readingState, State::Approaching);
    EXPECT_FLOAT_EQ(reader.autoEndBehaviorRemain, 15);
    EXPECT_FLOAT_EQ(reader.escapeIfMinimalMovementExceeds, 2);
    EXPECT_GE(SecondsUntil(reader.endTime), 10 - 0.1);
    EXPECT_LE(SecondsUntil(reader.endTime), 20 + 0.1);
    // On arrival: no automatic end, no escape, and 10 to 20 s of reading from now.
    reader.AdvanceReadState();
    EXPECT_EQ(reader.readingState, State::LookLeft);
    EXPECT_FLOAT_EQ(reader.autoEndBehaviorRemain, -1);
    EXPECT_FLOAT_EQ(reader.escapeIfMinimalMovementExceeds, -1);
    EXPECT_GE(SecondsUntil(reader.endTime), 10 - 0.1);
    EXPECT_LE(SecondsUntil(reader.endTime), 20 + 0.1);
    // The end time passed, the reading ends.
    reader.endTime = engine::DateTime::Now().AddSeconds(-1);
    game.Step(1);
    EXPECT_FALSE(reader.IsRunning());
}

TEST_F(ReadBookBehaviorTest, ATouchOfThePlayerRaisesTheAwardsForFiveSeconds) {
    ReadBookBehavior& reader = ReaderAt({0, -20, 0});
    game.Step(1);
    EXPECT_FLOAT_EQ(reader.awardUnitsPerSecondGoodMultiplier, 1);
    TouchHandler::TouchInfo touch(3, Screen(Vector3(0, 40, 0)), engine::TouchPhase::Began,
                                  &book->gameObject(), TouchHandler::TouchType::PlaygroundItem, nullptr);
    book->PlaygroundItem::HandleTouchDown(touch);
    game.Step(1);
    EXPECT_FLOAT_EQ(reader.awardUnitsPerSecondGoodMultiplier, 2.5f);
    EXPECT_FLOAT_EQ(reader.awardUnitsPerSecondBadMultiplier, 1);
    reader.endTime = engine::DateTime::Now().AddSeconds(60);
    game.Advance(5.2f);
    ASSERT_TRUE(reader.IsRunning());
    EXPECT_GT(book->TimeSinceLastUserInteraction(), 5.0f);
    EXPECT_FLOAT_EQ(reader.awardUnitsPerSecondGoodMultiplier, 1);
}

TEST_F(ReadBookBehaviorTest, EndingInTheMiddleOfASwipeLeavesThePageToSettleByItself) {
    ReadBookBehavior& reader = ReaderAt({0, -20, 0});
    AmoebaSphere* head = reader.amoebaController()->head.get();
    // The head at the right page's swipe place, pushing.
    head->rb.get()->setPosition(engine::Vector2(reader.RightPageSwipePosition()));
    head->transform().setPosition(reader.RightPageSwipePosition());
    reader.StartReadState(State::SwipeRightPage);
    ASSERT_EQ(reader.readingState, State::SwipeRightPage);
    ASSERT_TRUE(book->IsTurning());
    EXPECT_FLOAT_EQ(book->turnSpeed, 15);
    reader.EndBehavior();
    EXPECT_TRUE(book->isAutoAnimating);
    for (int i = 0; i < 180 && book->IsTurning(); ++i) game.Step();
    EXPECT_FALSE(book->IsTurning());
    EXPECT_EQ(book->CurrentLeftPage() % 2, 0);
}

}  // namespace
