// The drawing canvas on the drawing book's page and on a desk paper: stamps along a stroke, the
// widths, restarting a stroke, the stroke numbers, touches at the paper's edges, the eraser's
// sweep until the page is blank, and which drawings are stored as paintings in the gallery.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/shell/constants/global_layers.h"
#include "drawing_fixture.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "world/amoeba/body/amoeba_maker.h"

namespace {

using drawing_test::DrawingTest;
using engine::Vector3;

// The tests drive a canvas through StartTouch, ContinueTouch and EndTouch, or through the touch
// handler's calls, and then check draw counts, pen entries, pixels or the gallery's list. A stroke
// lives as a pen entry under its touch number until it is ended. Stamping sets hasMarks, and that
// flag decides whether BeginDrawing starts the eraser and whether EndDrawing has anything to
// store. The sweep advances with game.Step() and images are written in the background, so tests
// must pump both before looking at results. Stroke positions are fractions of the page, with (0.5,
// 0.5) at its centre.
class CanvasTest : public DrawingTest {};

TEST_F(CanvasTest, ThePageIs1024WideAndASquarePaperOfTwoToOneIs128By64) {
    DrawingBookItem& book = MakeBook();
    ASSERT_TRUE(book.hasSetup);
    EXPECT_EQ(book.textureWidth, 1024);
    EXPECT_EQ(book.textureHeight, 768);
    // An ASSERT, because the lines below dereference the texture and a null one would crash the
    // whole run.
    ASSERT_NE(book.renderTexture, nullptr);
    EXPECT_EQ(book.renderTexture->width(), 1024);
    EXPECT_EQ(book.renderTexture->height(), 768);
    EXPECT_EQ(book.renderTexture->depthBits(), 24);
    // The page's renderer shows the live texture.
    ASSERT_NE(book.drawingRenderer.get()->sprite, nullptr);
    // Compares pointers, not contents: the sprite must share the very texture that strokes are
    // drawn into, or new stamps would not show on the page.
    EXPECT_EQ(book.drawingRenderer.get()->sprite->texture(), book.renderTexture);

    DrawableItem& paper = MakePaper(20, 10);
    ASSERT_TRUE(paper.hasSetup);
    EXPECT_EQ(paper.renderTexture->width(), 128);
    EXPECT_EQ(paper.renderTexture->height(), 64);
}

TEST_F(CanvasTest, AStrokeStampsOneBrushPerThirdOfItsWidth) {
    DrawingBookItem& book = MakeBook();
    struct Case {
        const char* what;
        float dx;  // how far the stroke moves in one update, in draw units
        int stamps;
    };
    // The player's pen is 0.07 of the width wide.
    const Case cases[] = {
        {"unmoved", 0.0f, 1}, {"one pen width", 0.07f, 3}, {"tiny", 0.001f, 1}, {"two pen widths", 0.14f, 6}};
    int touch = 1;
    for (const Case& c : cases) {
        // The press itself stamps once, so it is counted apart from the stamps of the move that
        // follows.
        EXPECT_EQ(DrawsOf([&] { book.StartTouch(touch, Vector3(0.3f, 0.5f, 0), false, false, nullptr); }), 1)
            << c.what;
        EXPECT_EQ(DrawsOf([&] { book.ContinueTouch(touch, Vector3(0.3f + c.dx, 0.5f, 0)); }), c.stamps)
            << c.what;
        book.EndTouch(touch, Vector3(0.0f));
        ++touch;
    }
    EXPECT_TRUE(book.hasMarks);
    // Continuing or ending a number without a stroke does nothing.
    EXPECT_EQ(DrawsOf([&] { book.ContinueTouch(99, Vector3(0.5f, 0.5f, 0)); }), 0);
    book.EndTouch(99, Vector3(0.0f));
    // Also proves that each EndTouch in the loop removed its own entry.
    EXPECT_TRUE(book.penEntries.empty());
}

TEST_F(CanvasTest, PenWidthsGrowWithTheAmoebasMassAndAreClamped) {
    DrawingBookItem& book = MakeBook();
    EXPECT_FLOAT_EQ(book.GetPenSize(nullptr), 0.07f);
    // Width rises linearly between masses 80 and 650. Mass 365 is exactly halfway, (365 - 80) /
    // 570 = 0.5, so its width is 0.04 + 0.5 * 0.16 = 0.12. Masses 50 and 900 lie outside the range
    // and get the end values.
    const std::pair<float, float> cases[] = {
        {80, 0.04f}, {365, 0.12f}, {650, 0.2f}, {50, 0.04f}, {900, 0.2f}};
    for (const auto& [mass, width] : cases) EXPECT_NEAR(book.GetPenSizeForMass(mass), width, 1e-6f) << mass;
    AmoebaMaker& amoeba = MakeAmoebaAt({0, 30, 0});
    book.StartTouch(-300, Vector3(0.5f, 0.5f, 0), false, false, &amoeba);
    ASSERT_NE(book.FindPenEntry(-300), nullptr);
    EXPECT_FLOAT_EQ(book.FindPenEntry(-300)->size, book.GetPenSizeForMass(amoeba.GetRealWorldMass()));
}

TEST_F(CanvasTest, RandomColoursAreNeverVeryLight) {
    for (int i = 0; i < 200; ++i) {
        const engine::Color c = DrawableCanvas::RandomPenColor();
        // 2.43 is 3 * 0.9 * 0.9, so a grey with all channels at 0.9 is just too light, and white,
        // with a sum of 3, is well beyond the limit.
        EXPECT_LT(c.r * c.r + c.g * c.g + c.b * c.b, 2.43f);
        EXPECT_EQ(c.a, 1.0f);
    }
}

TEST_F(CanvasTest, StartingAUsedNumberRestartsItWithoutALineFromItsOldPoint) {
    DrawingBookItem& book = MakeBook();
    book.StartTouch(5, Vector3(0.1f, 0.1f, 0), false, false, nullptr);
    book.ContinueTouch(5, Vector3(0.2f, 0.1f, 0));
    // Copied by value, because the restart below gives the stroke a new colour.
    const engine::Color first = book.FindPenEntry(5)->color;
    // One stamp at the new point, none along the way from the old one.
    EXPECT_EQ(DrawsOf([&] { book.StartTouch(5, Vector3(0.9f, 0.9f, 0), false, false, nullptr); }), 1);
    // A restart reuses the number, so there must still be one entry and not a second one beside
    // it.
    ASSERT_EQ(book.penEntries.size(), 1u);
    const auto& entry = book.penEntries[0];
    EXPECT_EQ(entry.previousPos, Vector3(0.9f, 0.9f, 0));
    EXPECT_EQ(entry.currentPos, Vector3(0.9f, 0.9f, 0));
    EXPECT_NE(entry.color, first);
}

TEST_F(CanvasTest, StrokeNumbersCountDownFromMinus100AndTheEraserTakesOne) {
    DrawingBookItem& book = MakeBook();
    EXPECT_EQ(book.GetUniqueTouchID(), -100);
    EXPECT_EQ(book.GetUniqueTouchID(), -101);
    // This mark is needed: on a blank canvas BeginDrawing starts no sweep.
    book.StartTouch(1, Vector3(0.5f, 0.5f, 0), false, false, nullptr);
    book.BeginDrawing();
    // The two calls above took -100 and -101, so the eraser gets -102 from the same counter and
    // the next caller gets -103.
    EXPECT_EQ(book.eraseTouchID, -102);
    EXPECT_EQ(book.GetUniqueTouchID(), -103);
}

TEST_F(CanvasTest, ATouchAtThePapersCornersIsTakenAndOneBesideThemIsNot) {
    // A 20 by 10 paper reaches from -10 to 10 across and from -5 to 5 up, which gives the corner
    // cases below.
    DrawableItem& paper = MakePaper(20, 10);
    struct Case {
        Vector3 world;
        bool taken;
    };
    // Right at the corners (within the screen's rounding of a world point) and just beside them.
    const Case cases[] = {
        {{-9.999f, -4.999f, 0}, true}, {{9.999f, 4.999f, 0}, true}, {{0, 0, 0}, true},
        {{-10.5f, 0, 0}, false},       {{0, 5.5f, 0}, false},       {{10.5f, -5.5f, 0}, false}};
    int pointer = 1;
    for (const Case& c : cases) {
        TouchHandler::TouchInfo info(pointer, Screen(c.world), engine::TouchPhase::Began, &paper.gameObject(),
                                     TouchHandler::TouchType::PlaygroundItem, nullptr);
        // Makes the press one that has not moved: its current position equals where it went down.
        info.touchPosition = info.touchDownPosition;
        EXPECT_EQ(paper.HandleTouchDown(info), c.taken) << c.world.x << ", " << c.world.y;
        EXPECT_EQ(paper.FindPenEntry(pointer) != nullptr, c.taken);
        // Testing entry as well keeps a failed expectation above from turning into a null
        // dereference. The pointer must not be used after HandleTouchUp, which removes the entry,
        // so the check after it looks the number up again.
        if (const auto* entry = paper.FindPenEntry(pointer); c.taken && entry) {
            EXPECT_FLOAT_EQ(entry->size, 0.07f);
            paper.HandleTouchUp(info);
            EXPECT_EQ(paper.FindPenEntry(pointer), nullptr);
        }
        ++pointer;
    }
}

TEST_F(CanvasTest, TheEraserSweepsPastTheBottomRightCornerAndLeavesTheCanvasBlank) {
    DrawingBookItem& book = MakeBook();
    // Read before BeginDrawing changes the layer, so the last line can check that EndDrawing puts
    // it back.
    const int layer = book.gameObject().layer();
    // A blank canvas is not erased.
    book.BeginDrawing();
    EXPECT_FALSE(book.IsErasing());
    book.EndDrawing(nullptr, false);

    book.StartTouch(1, Vector3(0.2f, 0.2f, 0), false, false, nullptr);
    book.ContinueTouch(1, Vector3(0.8f, 0.7f, 0));
    book.EndTouch(1, Vector3(0.0f));
    // Left open on purpose, so that BeginDrawing has a running stroke to end.
    book.StartTouch(2, Vector3(0.5f, 0.5f, 0), false, false, nullptr);
    book.BeginDrawing();
    EXPECT_TRUE(book.IsErasing());
    EXPECT_EQ(book.gameObject().layer(), engine::Layers::NameToLayer(GlobalLayers::InertNoPathFinder));
    // The strokes in progress ended; only the eraser draws, in the paper's white, 0.15 wide.
    ASSERT_EQ(book.penEntries.size(), 1u);
    EXPECT_EQ(book.penEntries[0].touchId, book.eraseTouchID);
    EXPECT_FLOAT_EQ(book.penEntries[0].size, 0.15f);
    EXPECT_EQ(book.penEntries[0].color, engine::Color::white());
    // New strokes are refused while the eraser runs; otherwise they could leave marks behind it.
    book.StartTouch(3, Vector3(0.5f, 0.5f, 0), false, false, nullptr);
    EXPECT_EQ(book.FindPenEntry(3), nullptr);

    int frames = 0;
    engine::Vector2 last = book.erasePos;
    // The frame limit keeps a sweep that never ends from hanging the test; the ASSERT after the
    // loop then reports it.
    while (book.IsErasing() && frames < 2000) {
        last = book.erasePos;
        game.Step();
        ++frames;
    }
    ASSERT_FALSE(book.IsErasing());
    // At 8 units a second the sweep takes a few seconds, not one frame.
    EXPECT_GT(frames, 60);
    // The right edge is at x = 1. Half the eraser's width is 0.075, less than the 0.1 margin, so
    // at the end its stamps lie wholly past that edge.
    EXPECT_GT(book.erasePos.x, 1.1f);
    EXPECT_LT(book.erasePos.y, -0.1f);
    // last is the position one step before the end. There at least one bound was not yet passed,
    // so the sweep stopped on the first frame that passed both.
    EXPECT_TRUE(last.x <= 1.1f || last.y >= -0.1f);
    EXPECT_FALSE(book.hasMarks);
    EXPECT_TRUE(book.penEntries.empty());
    const auto pixels = book.renderTexture->ReadToTexture(engine::TextureFormat::RGB24);
    ASSERT_NE(pixels, nullptr);
    int notWhite = 0;
    // Every seventh pixel both ways gives 147 * 110 = 16170 samples instead of 786432. The pen is
    // about 72 pixels wide, so a leftover stamp would still be hit many times.
    for (int y = 0; y < pixels->height(); y += 7)
        for (int x = 0; x < pixels->width(); x += 7)
            if (pixels->GetPixel(x, y) != engine::Color::white()) ++notWhite;
    EXPECT_EQ(notWhite, 0);
    book.EndDrawing(nullptr, false);
    EXPECT_EQ(book.gameObject().layer(), layer);
}

TEST_F(CanvasTest, NothingIsStoredWithoutMarksOrWhenSavingIsNotAsked) {
    DrawingBookItem& book = MakeBook();
    AmoebaMaker& amoeba = MakeAmoebaAt({0, 30, 0});
    // Saving is asked for but the page is blank; the second EndDrawing is the reverse, with a mark
    // but no saving.
    book.EndDrawing(&amoeba, true);
    book.StartTouch(1, Vector3(0.5f, 0.5f, 0), false, false, nullptr);
    book.EndDrawing(&amoeba, false);
    EXPECT_TRUE(media->GetAllEntries().empty());
    // A write started by mistake would run in the background, so it gets time to reach the disk
    // before the directory is checked.
    for (int i = 0; i < 3; ++i) {
        game.Step();
        AmoebaFile::UpdateBackgroundImageWrites();
    }
    AmoebaFile::FinishBackgroundImageWrites();
    EXPECT_FALSE(
        engine::Files::DirectoryExists(AmoebaFile::CurrentRoot() + "/drawings/" + amoeba.guid.ToString()));
}

TEST_F(CanvasTest, ASavedPaintingHasThePagesSizeAndIsListedForItsAmoebaWithTheEndDate) {
    DrawingBookItem& book = MakeBook();
    AmoebaMaker& amoeba = MakeAmoebaAt({0, 30, 0});
    book.StartTouch(1, Vector3(0.2f, 0.5f, 0), false, false, &amoeba);
    book.ContinueTouch(1, Vector3(0.8f, 0.5f, 0));
    book.EndDrawing(&amoeba, true);
    ASSERT_EQ(media->GetAllEntries().size(), 1u);
    const MediaManager::MediaEntry& entry = *media->GetAllEntries()[0];
    EXPECT_EQ(entry.mediaType, MediaManager::MediaType::AmoebaDrawing);
    // Listed without a title: the gallery names it after its nameless painter.
    EXPECT_EQ(entry.title, "Amoeba's Painting");
    EXPECT_EQ(entry.amoebaGUIDs, std::vector<engine::Guid>{amoeba.guid});
    EXPECT_EQ(entry.dateCreated, book.drawingDate);
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(entry.path.rfind("/drawings/" + amoeba.guid.ToString() + "/painting-", 0), 0u) << entry.path;
    EXPECT_NE(entry.path.find("-1024x768.png"), std::string::npos) << entry.path;
    // The canvas keeps its marks after saving.
    EXPECT_TRUE(book.hasMarks);

    // The entry is listed before its file is complete, so loading must wait for the write.
    PumpUntilWritten(entry.GetFullPath());
    const auto stored = AmoebaFile::LoadImage(entry.GetFullPath(), false, false);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->width(), 1024);
    EXPECT_EQ(stored->height(), 768);
    // The stroke ran across the middle of the page.
    EXPECT_NE(stored->GetPixel(512, 384), engine::Color::white());
    EXPECT_EQ(stored->GetPixel(20, 20), engine::Color::white());
}

TEST_F(CanvasTest, APaintingThatTheStorageLayerRefusesIsNotListed) {
    DrawingBookItem& book = MakeBook();
    AmoebaMaker& amoeba = MakeAmoebaAt({0, 30, 0});
    // Gives the page marks, so that a lack of them cannot be the reason for the refusal.
    book.StartTouch(1, Vector3(0.5f, 0.5f, 0), false, false, &amoeba);
    // Without its texture the page has nothing the storage layer could take.
    book.renderTexture->Destroy();
    engine::LogCapture log;
    EXPECT_EQ(book.SaveDrawing(&amoeba), "");
    EXPECT_TRUE(media->GetAllEntries().empty());
}

TEST_F(CanvasTest, WithoutBrushesAStrokeStampsNothingAndIsLoggedOnce) {
    DrawingBookItem& book = MakeBook();
    book.penAtlas.clear();
    engine::LogCapture log;
    // Both calls try to stamp without brushes, so a message logged per attempt would show up as
    // more than one line.
    EXPECT_EQ(DrawsOf([&] {
                  book.StartTouch(1, Vector3(0.5f, 0.5f, 0), false, false, nullptr);
                  book.ContinueTouch(1, Vector3(0.7f, 0.5f, 0));
              }),
              0);
    // Marks come from stamps, not from starting a stroke, so this page still counts as blank.
    EXPECT_FALSE(book.hasMarks);
    int lines = 0;
    for (const auto& entry : log.entries()) lines += entry.message.find("no brushes") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

}  // namespace
