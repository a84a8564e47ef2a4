// A canvas is laid out in the frame in which something under it changed, and not in frames in
// which nothing did.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/content_size_fitter.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/text.h"
#include "ui_test_fixture.h"

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::ui::LayoutElement;
using engine::ui::LayoutRebuilder;
using engine::ui::RectTransform;

// The members are public because the lambdas in the table of changes reach them through a
// reference to this base class, which protected access would not allow from the derived fixture.
class LayoutOnChangeTest : public ui_test::UiTest {
public:
    // Canvas A: a 300 x 100 row of two children 50 wide, 10 apart, from the left; a text 20
    // high, sized to its preferred width. Canvas B: one rectangle, never changed.
    void SetUp() override {
        UiTest::SetUp();
        canvas = &MakeCanvas("A");
        row = &MakeRect("Row", *canvas, {0, 0}, {300, 100});
        group = &row->AddComponent<engine::ui::HorizontalLayoutGroup>();
        group->spacing = 10;
        // With expansion on, the children would share out the spare width of the row and the round
        // numbers expected below would no longer hold.
        group->childForceExpandWidth = false;
        group->childControlHeight = false;
        for (int i = 0; i < 2; ++i) AddChild(50);
        auto& label = MakeRect("Label", *canvas, {0, 200}, {10, 20});
        text = &label.AddComponent<engine::ui::Text>();
        // Fixed metrics keep the widths independent of installed fonts. The expected values come
        // to half the font size per letter: "abcd" at size 20 is 40 wide.
        text->setFontMetrics(metrics);
        text->fontSize = 20;
        text->horizontalOverflow = engine::ui::HorizontalWrapMode::Overflow;
        text->setText("abcd");
        label.AddComponent<engine::ui::ContentSizeFitter>().horizontalFit =
            engine::ui::ContentSizeFitter::FitMode::PreferredSize;
        auto& other = MakeCanvas("B", 1);
        MakeRect("Still", other, {0, 0}, {80, 80});
        // Lets the first layouts settle, so that a later rise of the pass count comes from the
        // test's own change.
        game.Step(3);
    }

    // The starting size of 10 x 10 is a placeholder: the row's layout sets the width from the
    // LayoutElement.
    GameObject& AddChild(float width) {
        auto& child = MakeRect("Child", *row, {0, 0}, {10, 10});
        child.AddComponent<LayoutElement>().setPreferredWidth(width);
        return child;
    }
    // Left edge of a child of the row, from the row's left edge.
    float ChildLeft(int index) const {
        auto* child = row->transform().GetChild(index);
        auto& rect = RectTransform::Of(child->gameObject());
        // localPosition is the child's pivot and rect().x the offset from there to its left edge;
        // the row's own rect().x moves the origin to the row's left edge. For the second child:
        // -65 - 25 + 150 = 60.
        return child->localPosition().x + rect.rect().x - RectTransform::Of(*row).rect().x;
    }
    float ChildWidth(int index) const {
        return RectTransform::Of(row->transform().GetChild(index)->gameObject()).rect().width;
    }
    float TextWidth() const { return RectTransform::Of(text->gameObject()).rect().width; }

    GameObject* canvas = nullptr;
    GameObject* row = nullptr;
    engine::ui::HorizontalLayoutGroup* group = nullptr;
    engine::ui::Text* text = nullptr;
};

TEST_F(LayoutOnChangeTest, SettledCanvasesAreNotLaidOutAgain) {
    // One child of 50 and a gap of 10 put the second at 60. Checking this first shows that a
    // layout did run before its absence is tested.
    ASSERT_EQ(ChildLeft(1), 60.0f);
    ASSERT_EQ(TextWidth(), 40.0f);
    uint64_t before = LayoutRebuilder::passCount();
    game.Step(5);
    EXPECT_EQ(LayoutRebuilder::passCount(), before);
}

// One row of the table: make alters canvas A and check reads the outcome. check runs twice in a
// test, so it must not alter anything itself. The name becomes part of the test's name, so it has
// to be unique and made of letters, digits or underscores.
struct Change {
    std::string name;
    std::function<void(LayoutOnChangeTest&)> make;
    // What the next frame shows.
    std::function<void(LayoutOnChangeTest&)> check;
};

// The parameter is an index into Changes(), not the change itself, so the range given at the
// instantiation has to match the length of the table.
class LayoutChangeTest : public LayoutOnChangeTest, public testing::WithParamInterface<int> {
public:
    static const std::vector<Change>& Changes();
    using LayoutOnChangeTest::AddChild;
    using LayoutOnChangeTest::ChildLeft;
    using LayoutOnChangeTest::ChildWidth;
    using LayoutOnChangeTest::TextWidth;
    GameObject& Row() { return *row; }
    engine::ui::HorizontalLayoutGroup& Group() { return *group; }
    engine::ui::Text& Label() { return *text; }
};

const std::vector<Change>& LayoutChangeTest::Changes() {
    // Built at the first call, so the table is ready whenever gtest asks for the test names,
    // before any fixture exists. Some entries assign a member directly and others call a setter;
    // both must lead to a layout in the next frame.
    static const std::vector<Change> changes = {
        {"TextChanged", [](LayoutOnChangeTest& t) { (*t.text).setText("abcdefgh"); },
         [](LayoutOnChangeTest& t) { EXPECT_EQ(t.TextWidth(), 80.0f); }},
        {"FontSizeField", [](LayoutOnChangeTest& t) { (*t.text).fontSize = 30; },
         [](LayoutOnChangeTest& t) { EXPECT_EQ(t.TextWidth(), 60.0f); }},
        {"ChildSize",
         [](LayoutOnChangeTest& t) {
             (*t.row).transform().GetChild(0)->gameObject().GetComponent<LayoutElement>()->setPreferredWidth(
                 70);
         },
         [](LayoutOnChangeTest& t) {
             EXPECT_EQ(t.ChildWidth(0), 70.0f);
             EXPECT_EQ(t.ChildLeft(1), 80.0f);
         }},
        {"ChildAdded", [](LayoutOnChangeTest& t) { t.AddChild(30); },
         [](LayoutOnChangeTest& t) { EXPECT_EQ(t.ChildLeft(2), 120.0f); }},
        {"ChildSwitchedOff",
         [](LayoutOnChangeTest& t) { (*t.row).transform().GetChild(0)->gameObject().SetActive(false); },
         [](LayoutOnChangeTest& t) { EXPECT_EQ(t.ChildLeft(1), 0.0f); }},
        {"ElementSwitchedOff",
         [](LayoutOnChangeTest& t) {
             (*t.row).transform().GetChild(0)->gameObject().GetComponent<LayoutElement>()->setEnabled(false);
         },
         // Without its element the child's preferred width is 0.
         [](LayoutOnChangeTest& t) { EXPECT_EQ(t.ChildLeft(1), 10.0f); }},
        {"SpacingField", [](LayoutOnChangeTest& t) { (*t.group).spacing = 20; },
         [](LayoutOnChangeTest& t) { EXPECT_EQ(t.ChildLeft(1), 70.0f); }},
        {"PaddingField", [](LayoutOnChangeTest& t) { (*t.group).padding.left = 5; },
         [](LayoutOnChangeTest& t) { EXPECT_EQ(t.ChildLeft(0), 5.0f); }},
        {"GroupResized",
         [](LayoutOnChangeTest& t) {
             (*t.group).childAlignment = engine::ui::TextAnchor::UpperRight;
             // The children follow the row's width only because they are aligned to the right.
             // They take 50 + 10 + 50 = 110 of 400, so the first starts at 290 and the second at
             // 350.
             RectTransform::Of((*t.row)).setSizeDelta({400, 100});
         },
         [](LayoutOnChangeTest& t) { EXPECT_EQ(t.ChildLeft(1), 350.0f); }},
    };
    return changes;
}

TEST_P(LayoutChangeTest, IsLaidOutInTheSameFrameAndOnlyItsCanvas) {
    const Change& change = Changes()[size_t(GetParam())];
    // Read before the change is made, so that a pass run from within the setter would be counted
    // too.
    uint64_t before = LayoutRebuilder::passCount();
    change.make(*this);
    game.Step(1);
    change.check(*this);
    // Canvas A alone.
    EXPECT_EQ(LayoutRebuilder::passCount(), before + 1);
    // The layout's own changes ask for one more look; then it rests.
    game.Step(2);
    // How many passes the two frames above took is left open; what matters is that the count
    // stands still from here on.
    uint64_t settled = LayoutRebuilder::passCount();
    game.Step(3);
    EXPECT_EQ(LayoutRebuilder::passCount(), settled);
    // Checked again because a follow-up pass could have moved things away from the right result of
    // the first frame.
    change.check(*this);
}

// The range is half open, so it yields 0 to 8, one for each of the nine changes. A new entry in
// the table is not run until the end is raised.
INSTANTIATE_TEST_SUITE_P(Changes, LayoutChangeTest, testing::Range(0, 9),
                         [](const testing::TestParamInfo<int>& param) {
                             return LayoutChangeTest::Changes()[size_t(param.param)].name;
                         });

}  // namespace

namespace {

// Layout parts made before anything started the UI module are watched once it starts.
class LayoutBeforeModuleTest : public engine_test::EngineTest {
protected:
    // Sets the screen up by itself instead of deriving from UiTest, since the test needs to begin
    // with no UI module.
    void SetUp() override {
        engine::Screen::Reset();
        // The device may still be open from an earlier test in the same run, at another size; if
        // none is open there is nothing to match.
        if (engine::RenderDevice::IsOpen()) engine::RenderDevice::Resize(800, 600);
        engine::Screen::SetResolution(800, 600);
    }
    // The screen state is shared by the whole process, so it is put back for the tests that
    // follow.
    void TearDown() override { engine::Screen::Reset(); }
};

TEST_F(LayoutBeforeModuleTest, AGroupMadeBeforeTheCanvasHasItsSpacingWatched) {
    // If the module were already there, the group would not be made ahead of it and the test would
    // prove nothing.
    ASSERT_EQ(engine::ui::UiModule::Find(), nullptr);
    auto& root = GameObject::Create("Canvas");
    auto& row = GameObject::Create("Row", &root.transform());
    RectTransform::Of(row).setSizeDelta({300, 100});
    auto& group = row.AddComponent<engine::ui::HorizontalLayoutGroup>();
    group.childForceExpandWidth = false;
    group.childControlHeight = false;
    for (int i = 0; i < 2; ++i) {
        auto& child = GameObject::Create("Child", &row.transform());
        RectTransform::Of(child).setSizeDelta({10, 10});
        child.AddComponent<LayoutElement>().setPreferredWidth(50);
    }
    // The canvas comes last on purpose: the row, its group and its children all exist by the time
    // it is added.
    root.AddComponent<engine::ui::Canvas>();
    game.Step(3);
    // Set only after the layout has settled, so nothing but this assignment can cause the new
    // placing.
    group.spacing = 20;
    game.Step(1);
    auto* second = row.transform().GetChild(1);
    float left = second->localPosition().x + RectTransform::Of(second->gameObject()).rect().x -
                 RectTransform::Of(row).rect().x;
    // The first child's 50 plus the new spacing of 20. An unnoticed change would leave the second
    // child where the earlier layout put it.
    EXPECT_EQ(left, 70.0f);
}

}  // namespace
