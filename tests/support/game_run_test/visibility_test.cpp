// The harness's eyes on planted cases in the real playground: an amoeba is seen until a panel is
// put over it, a picture and its copy at one place are seen together, and a text is legible until
// it is cut off, covered or drawn in the colour under it.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/render/color.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game_run/game_run.h"
#include "game_run/visibility.h"
#include "world/amoeba/body/amoeba_maker.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::ui::RectTransform;

// A canvas over everything the game draws.
GameObject& TopCanvas() {
    auto& go = GameObject::Create("Planted canvas");
    go.AddComponent<engine::ui::Canvas>().setSortingOrder(30000);
    return go;
}

// A rectangle of `size` pixels whose lower-left corner stands at `corner` (view pixels, y up).
GameObject& Box(const char* name, GameObject& parent, Vector2 corner, Vector2 size) {
    auto& go = GameObject::Create(name, &parent.transform());
    auto& rt = RectTransform::Of(go);
    rt.setAnchorMin({0, 0});
    rt.setAnchorMax({0, 0});
    rt.setPivot({0, 0});
    rt.setSizeDelta(size);
    rt.setAnchoredPosition(corner);
    return go;
}

engine::ui::Text& Label(GameObject& parent, const char* name, const std::string& words, Vector2 corner,
                        Vector2 size, Color color) {
    auto& text = Box(name, parent, corner, size).AddComponent<engine::ui::Text>();
    text.setText(words);
    text.fontSize = 26;
    text.setColor(color);
    return text;
}

class Visibility : public ::testing::Test {
protected:
    void SetUp() override {
        run.Start();
        ASSERT_TRUE(run.PlayFirstPond());
        run.Frames(60);
        ASSERT_FALSE(game_run::LiveAmoebas().empty());
    }
    game_run::GameRun run;
};

TEST_F(Visibility, AnAmoebaIsSeenUntilAPanelIsDrawnOverIt) {
    AmoebaMaker* amoeba = game_run::LiveAmoebas().front();
    EXPECT_TRUE(game_run::Seen(amoeba->gameObject()));

    // An opaque panel over the whole view, on a canvas drawn after the playground.
    auto& canvas = TopCanvas();
    Box("Lid", canvas, {0, 0}, {1280, 720})
        .AddComponent<engine::ui::Image>()
        .setColor(Color(0.2f, 0.3f, 0.4f, 1));
    run.Frames(2);
    const game_run::Sight sight = game_run::Look(amoeba->gameObject());
    EXPECT_GT(sight.own, 100) << sight.Report();
    EXPECT_EQ(sight.seen, 0) << sight.Report();
    EXPECT_FALSE(game_run::Seen(amoeba->gameObject()));
    // The failure names what lies over it.
    EXPECT_NE(std::find(sight.over.begin(), sight.over.end(), "Lid"), sight.over.end()) << sight.Report();
}

// A picture and its copy drawn at the same place (as a second camera draws a pickup's copy): hiding
// one leaves the other, so neither is seen alone, and both are seen as one.
TEST_F(Visibility, APictureAndItsCopyAtTheSamePlaceAreSeenTogetherNotOneByOne) {
    auto& canvas = TopCanvas();
    GameObject& picture = Box("Picture", canvas, {600, 300}, {80, 80});
    picture.AddComponent<engine::ui::Image>().setColor(Color(0.9f, 0.7f, 0.1f, 1));
    GameObject& copy = Box("Copy", canvas, {600, 300}, {80, 80});
    copy.AddComponent<engine::ui::Image>().setColor(Color(0.9f, 0.7f, 0.1f, 1));
    run.Frames(2);
    EXPECT_FALSE(game_run::Seen(picture));
    EXPECT_FALSE(game_run::Seen(copy));
    EXPECT_TRUE(game_run::Seen({&picture, &copy}));
    EXPECT_EQ(game_run::Look({&picture, &copy}).name, "Picture + Copy");
}

TEST_F(Visibility, ATextIsLegibleOnlyWholeUncoveredAndInAColourOfItsOwn) {
    auto& canvas = TopCanvas();
    // A dark strip to write on.
    Box("Strip", canvas, {100, 100}, {600, 200})
        .AddComponent<engine::ui::Image>()
        .setColor(Color(0.1f, 0.1f, 0.2f, 1));
    auto& whole = Label(canvas, "Whole", "Play time left", {120, 240}, {400, 40}, Color::white());
    // 26 px letters in a box 20 px high: the line does not fit and is not laid out.
    auto& low = Label(canvas, "Low", "Play time left", {120, 200}, {400, 20}, Color::white());
    // A box too narrow for the words: the second line drops out of its height.
    auto& narrow =
        Label(canvas, "Narrow", "unhealthy and needs food!", {120, 150}, {250, 40}, Color::white());
    // White on white.
    Box("Pale", canvas, {800, 100}, {300, 100}).AddComponent<engine::ui::Image>().setColor(Color::white());
    auto& pale = Label(canvas, "OnPale", "Score: 12", {820, 130}, {260, 40}, Color::white());
    // Half of it under a clip's edge.
    auto& clip = Box("Clip", canvas, {800, 300}, {120, 40});
    clip.AddComponent<engine::ui::RectMask2D>();
    auto& clipped = Label(clip, "Clipped", "All Time", {60, 0}, {240, 40}, Color::white());
    // Covered by a panel drawn after it.
    auto& covered = Label(canvas, "Covered", "Back", {120, 400}, {200, 40}, Color::white());
    Box("Slider", canvas, {110, 395}, {300, 50})
        .AddComponent<engine::ui::Image>()
        .setColor(Color(0.5f, 0.2f, 0.2f, 1));
    run.Frames(2);

    EXPECT_TRUE(game_run::Legible(whole));
    struct Case {
        engine::ui::Text* text;
        const char* why;
    };
    for (const Case& c : {Case{&low, "clipped by its own height"}, Case{&narrow, "cut to its first line"},
                          Case{&pale, "white on white"}, Case{&clipped, "half outside its clip"},
                          Case{&covered, "under a panel"}})
        EXPECT_FALSE(game_run::Legible(*c.text)) << c.why;
    const game_run::TextSight narrowSight = game_run::Look(narrow);
    EXPECT_LT(narrowSight.laidOut, narrowSight.characters) << narrowSight.Report();
    EXPECT_GT(game_run::Look(clipped).cut, 0);
}

}  // namespace
