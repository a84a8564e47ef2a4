// The picture book: the spread it opens at, how far it turns, the release decision, the drawn
// corner's easing, the fold laid out for corners worked out by hand, books without pages or with
// an odd count, and the stencil blocks of two books.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../activity_fixture.h"
#include "activities/toys/activity/book/book_item.h"
#include "activities/toys/activity/book/book_templates.h"
#include "engine/core/time.h"
#include "world/playground/amoeba_playground.h"

namespace {

using engine::Vector2;
using engine::Vector3;

class BookItemTest : public activity_test::ActivityTest {
protected:
    void RegisterTemplates() override {
        ActivityToyTemplates::Register();
        BookTemplates::Register();
    }
    BookItem& MakeBook(Vector3 at = {0, 0, 0}, void (*prepare)(BookItem&) = nullptr) {
        return MakeItem<BookItem>(BookTemplates::ItemTemplate, at, prepare);
    }
    // The world point of a page fraction of the book.
    static Vector3 AtFraction(const BookItem& book, float fx, float fy) {
        const float W = book.PageWidth(), H = book.PageHeight();
        return book.transform().TransformPoint(Vector3(2 * W * fx - W, H * fy - H / 2, 0));
    }
    // A turn of the page whose drawn corner sits at spread point (X, Y), laid out at once.
    static void HoldCorner(BookItem& book, bool leftPage, bool fromTop, float X, float Y) {
        const float W = book.PageWidth(), H = book.PageHeight();
        book.StartTurning(AtFraction(book, leftPage ? 0.25f : 0.75f, fromTop ? 0.75f : 0.25f), leftPage,
                          true);
        book.dragUseFracPosition = book.dragCurrentFracPosition = Vector2(X / (2 * W), Y / H);
        book.UpdateTurn();
    }
    static float ZAngle(const BookItem::SpriteRef& sprite) {
        float angle = sprite.get()->transform().localEulerAngles().z;
        return angle > 180 ? angle - 360 : angle;
    }
    static Vector2 Local(const BookItem::SpriteRef& sprite) {
        const Vector3 p = sprite.get()->transform().localPosition();
        return {p.x, p.y};
    }
};

TEST_F(BookItemTest, EightPagesOpenAtTheMiddleSpreadAndTurnBetweenTheirEnds) {
    BookItem& book = MakeBook();
    ASSERT_EQ(book.pages.size(), 8u);
    EXPECT_FLOAT_EQ(book.PageWidth(), 12);
    EXPECT_FLOAT_EQ(book.PageHeight(), 16);
    EXPECT_EQ(book.CurrentLeftPage(), 2);
    EXPECT_EQ(book.leftPageFull.get()->sprite, book.pages[2]);
    EXPECT_EQ(book.rightPageFull.get()->sprite, book.pages[3]);
    EXPECT_EQ(book.nextPageStill.get()->sprite, book.pages[5]);
    EXPECT_EQ(book.prevPageStill.get()->sprite, book.pages[0]);
    // Each spread: which pages may turn and whether the book is at an end.
    struct Case {
        int page, left;
        bool turnLeft, turnRight, atStart, atEnd;
    };
    for (const Case& c : std::vector<Case>{{0, 0, false, true, true, false},
                                           {3, 2, true, true, false, false},
                                           {4, 4, true, true, false, false},
                                           {7, 6, true, false, false, true},
                                           {99, 6, true, false, false, true},
                                           {-5, 0, false, true, true, false}}) {
        book.SelectPage(c.page);
        EXPECT_EQ(book.CurrentLeftPage(), c.left) << c.page;
        EXPECT_EQ(book.CanTurn(true), c.turnLeft) << c.page;
        EXPECT_EQ(book.CanTurn(false), c.turnRight) << c.page;
        EXPECT_EQ(book.IsAtStartOfBook(), c.atStart) << c.page;
        EXPECT_EQ(book.IsAtEndOfBook(), c.atEnd) << c.page;
    }
}

TEST_F(BookItemTest, ARightPageLetGoPastTheSpineTurnsAndOneShortOfItFallsBack) {
    struct Case {
        bool leftPage;
        float releaseAt;
        int expected;
    };
    for (const Case& c : std::vector<Case>{{false, 0.5f, 4},
                                           {false, 0.1f, 4},
                                           {false, 0.6f, 2},
                                           {true, 0.5f, 0},
                                           {true, 0.9f, 0},
                                           {true, 0.4f, 2}}) {
        BookItem& book = MakeBook();
        book.StartTurning(AtFraction(book, c.leftPage ? 0.1f : 0.9f, 0.2f), c.leftPage, true);
        ASSERT_TRUE(book.IsTurning());
        EXPECT_FALSE(book.CanTurn(!c.leftPage));
        EXPECT_EQ(book.EndTurning(AtFraction(book, c.releaseAt, 0.2f), true), c.expected);
        for (int i = 0; i < 120 && book.IsTurning(); ++i) game.Step();
        EXPECT_FALSE(book.IsTurning());
        EXPECT_EQ(book.CurrentLeftPage(), c.expected) << c.leftPage << " " << c.releaseAt;
    }
}

TEST_F(BookItemTest, TheDrawnCornerStartsAtTheOuterCornerOfTheGrabbedEdgeAndEasesToTheFinger) {
    struct Case {
        bool leftPage;
        float fy;
        bool fromTop;
        Vector2 corner;
    };
    for (const Case& c : std::vector<Case>{{false, 0.2f, false, {1, 0}},
                                           {false, 0.5f, true, {1, 1}},
                                           {true, 0.49f, false, {0, 0}},
                                           {true, 0.8f, true, {0, 1}}}) {
        BookItem& book = MakeBook();
        book.StartTurning(AtFraction(book, c.leftPage ? 0.3f : 0.7f, c.fy), c.leftPage, true);
        EXPECT_EQ(book.isDraggingFromTop, c.fromTop) << c.fy;
        EXPECT_FLOAT_EQ(book.dragUseFracPosition.x, c.corner.x);
        EXPECT_FLOAT_EQ(book.dragUseFracPosition.y, c.corner.y);
        EXPECT_FLOAT_EQ(book.turnSpeed, 10);
        // One frame moves the corner a frame's share at 10 per second towards the finger.
        const float dt = 1.0f / 60;
        const Vector2 start = book.dragUseFracPosition, target = book.dragCurrentFracPosition;
        book.UpdateTurn();
        const float t = engine::Time::deltaTime() * 10;
        EXPECT_NEAR(book.dragUseFracPosition.x, start.x + (target.x - start.x) * t, 1e-5f) << dt;
    }
}

TEST_F(BookItemTest, AnAmoebasTurnStartsFasterAndSlowsToTheTargetRate) {
    BookItem& book = MakeBook();
    book.StartTurning(AtFraction(book, 0.9f, 0.1f), false, false);
    EXPECT_FLOAT_EQ(book.turnSpeed, 15);
    // Frames of a tenth of a second: 2 per second slower each second, down to 10 after 2.5 s.
    game.Step(10, 0.1f);
    EXPECT_NEAR(book.turnSpeed, 13, 1e-3f);
    game.Step(15, 0.1f);
    EXPECT_NEAR(book.turnSpeed, 10, 1e-3f);
    game.Step(5, 0.1f);
    EXPECT_FLOAT_EQ(book.turnSpeed, 10);
}

TEST_F(BookItemTest, TheFoldIsLaidOutAsWorkedOutByHand) {
    // Pages of 12 x 16; spread points from the left page's bottom outer corner. The curl mask is
    // 96 wide (a half width of 48) and the curl shadow 2.5 (a half width of 1.25).
    struct Case {
        const char* name;
        Vector2 corner;
        Vector2 curled;
        float curledAngle;
        Vector2 mask, shadow;
        float foldAngle;
    };
    for (const Case& c : std::vector<Case>{
             // Folded straight in by 6 along the bottom edge: the fold is the line X = 21.
             {"straight", {18, 0}, {12, 0}, 0, {33, -8}, {7.75f, -8}, 0},
             // The corner lifted to (18, 6): the fold runs at 45 degrees through (21, 3).
             {"diagonal", {18, 6}, {14, -8}, -90, {25.9706f, -21.9706f}, {8.1161f, -4.1161f}, -45},
         }) {
        BookItem& book = MakeBook();
        HoldCorner(book, false, false, c.corner.x, c.corner.y);
        ASSERT_TRUE(book.pageCurled.get()->gameObject().activeSelf()) << c.name;
        EXPECT_NEAR(Local(book.pageCurled).x, c.curled.x, 1e-3f) << c.name;
        EXPECT_NEAR(Local(book.pageCurled).y, c.curled.y, 1e-3f) << c.name;
        EXPECT_NEAR(ZAngle(book.pageCurled), c.curledAngle, 1e-2f) << c.name;
        EXPECT_NEAR(Local(book.curlMask).x, c.mask.x, 1e-3f) << c.name;
        EXPECT_NEAR(Local(book.curlMask).y, c.mask.y, 1e-3f) << c.name;
        EXPECT_NEAR(Local(book.curlShadow).x, c.shadow.x, 1e-3f) << c.name;
        EXPECT_NEAR(Local(book.curlShadow).y, c.shadow.y, 1e-3f) << c.name;
        EXPECT_NEAR(ZAngle(book.curlMask), c.foldAngle, 1e-2f) << c.name;
        EXPECT_NEAR(ZAngle(book.curlShadow), c.foldAngle, 1e-2f) << c.name;
    }
}

TEST_F(BookItemTest, ACornerOnOrBeyondTheOuterEdgeHidesTheCurl) {
    BookItem& book = MakeBook();
    // At the start of a turn the drawn corner rests on the page's outer corner: no fold yet.
    book.StartTurning(AtFraction(book, 0.9f, 0.1f), false, true);
    book.dragCurrentFracPosition = book.dragUseFracPosition;
    book.UpdateTurn();
    EXPECT_EQ(book.dragUseFracPosition, Vector2(1, 0));
    EXPECT_FALSE(book.pageCurled.get()->gameObject().activeSelf());
    EXPECT_FALSE(book.curlMask.get()->gameObject().activeSelf());
    EXPECT_FALSE(book.curlShadow.get()->gameObject().activeSelf());
    // Past the outer edge the page lies flat as well.
    book.dragUseFracPosition = book.dragCurrentFracPosition = Vector2(1.2f, 0.3f);
    book.UpdateTurn();
    EXPECT_FALSE(book.pageCurled.get()->gameObject().activeSelf());
}

TEST_F(BookItemTest, ABookWithoutPagesShowsNothingAndNeverTurns) {
    BookItem& empty = MakeBook({0, 0, 0}, [](BookItem& b) { b.pages.clear(); });
    EXPECT_EQ(empty.CurrentLeftPage(), 0);
    EXPECT_EQ(empty.leftPageFull.get()->sprite, nullptr);
    EXPECT_EQ(empty.rightPageFull.get()->sprite, nullptr);
    EXPECT_FALSE(empty.CanTurn(true));
    EXPECT_FALSE(empty.CanTurn(false));
    empty.StartTurning(empty.transform().position(), false, true);
    EXPECT_FALSE(empty.IsTurning());
    game.Step();
}

TEST_F(BookItemTest, AnOddPageCountKeepsEveryPageIndexInTheArray) {
    BookItem& odd = MakeBook({30, 0, 0}, [](BookItem& b) { b.pages.resize(5); });
    // 5 / 2 - 1 = 1: the first spread, its right page the second picture.
    EXPECT_EQ(odd.CurrentLeftPage(), 0);
    EXPECT_EQ(odd.rightPageFull.get()->sprite, odd.pages[1]);
    odd.SelectPage(4);
    EXPECT_EQ(odd.CurrentLeftPage(), 4);
    EXPECT_EQ(odd.leftPageFull.get()->sprite, odd.pages[4]);
    // The right page would be the sixth picture: the last one stands in for it.
    EXPECT_EQ(odd.rightPageFull.get()->sprite, odd.pages[4]);
    EXPECT_FALSE(odd.CanTurn(false));
    ASSERT_TRUE(odd.CanTurn(true));
    odd.StartTurning(AtFraction(odd, 0.1f, 0.2f), true, true);
    EXPECT_EQ(odd.pageCurled.get()->sprite, odd.pages[3]);
}

TEST_F(BookItemTest, TwoBooksInOnePlaygroundGetDisjointStencilBlocksOfSix) {
    auto& playground = enclosure->gameObject().AddComponent<AmoebaPlayground>();
    playground.nextUnusedStencilLayer = 3;
    BookItem& first = MakeBook({-20, 0, 0});
    BookItem& second = MakeBook({20, 0, 0});
    EXPECT_EQ(first.firstStencilLayer, 3);
    EXPECT_EQ(second.firstStencilLayer, 9);
    EXPECT_EQ(playground.nextUnusedStencilLayer, 15);
    // The curl mask writes one value of its block, which the uncovered pages test for.
    EXPECT_EQ(first.curlMask.get()->material()->stencil.reference, 4);
    EXPECT_EQ(first.nextPageStill.get()->material()->stencil.reference, 4);
    EXPECT_EQ(second.curlMask.get()->material()->stencil.reference, 10);
    EXPECT_EQ(second.pageCurled.get()->material()->stencil.reference, 10);
}

}  // namespace
