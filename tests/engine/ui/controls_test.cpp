/*
 * Drives UI controls with scripted touches, mouse moves, wheel turns and keys, then checks their
 * state, what they show and the events they raise. Tests build a small canvas, run a frame, queue
 * input through script() and step the game again before looking; after Tap the results are read at
 * once. Positions are screen pixels with y upwards and the canvas centre at (400, 300), so
 * expected values follow from a rect's offset and size. ScrollTest and FieldTest add builders to
 * the common fixture, and FieldTable runs one typing test over a table of cases.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"
#include "engine/ui/ui_animation.h"
#include "ui_test_fixture.h"

namespace {

using engine::GameObject;
using engine::KeyCode;
using engine::Vector2;
using engine::ui::RectTransform;

class ControlsTest : public ui_test::UiTest {};

TEST_F(ControlsTest, DragMovesTheSliderToTheValueUnderTheFinger) {
    auto& canvas = MakeCanvas();
    auto& go = MakeRect("Slider", canvas, {0, 0}, {200, 20});  // x from 300 to 500
    go.AddComponent<engine::ui::Image>();
    auto& slider = go.AddComponent<engine::ui::Slider>();
    auto& fillArea = MakeRect("Fill Area", go, {0, 0}, {0, 0});
    // Fill area and fill are both stretched to their parents, so the fill's anchorMax.x is the
    // filled fraction of the slider's width: 0.75 for the value 7.5.
    RectTransform::Of(fillArea).Stretch();
    auto& fill = MakeRect("Fill", fillArea, {0, 0}, {0, 0});
    RectTransform::Of(fill).Stretch();
    slider.fillRect = &RectTransform::Of(fill);
    slider.setMinValue(0);
    slider.setMaxValue(10);
    float changed = -1;
    int begins = 0, ends = 0;
    slider.onValueChanged.AddListener([&](float v) { changed = v; });
    slider.onBeginDrag.AddListener([&](auto&) { ++begins; });
    slider.onEndDrag.AddListener([&](auto&) { ++ends; });
    game.Step();

    // The press alone sets the value, before the finger moves: (350 - 300) / 200 of the range 0 to
    // 10 is 2.5. The later move to 700 is past the right edge, yet the drag keeps its hold and the
    // value stops at the maximum.
    script().TouchDown(0, {350, 300});
    game.Step();
    EXPECT_FLOAT_EQ(slider.value(), 2.5f);
    script().TouchMove(0, {450, 305});
    game.Step();
    EXPECT_FLOAT_EQ(slider.value(), 7.5f);
    EXPECT_FLOAT_EQ(changed, 7.5f);
    EXPECT_FLOAT_EQ(RectTransform::Of(fill).anchorMax().x, 0.75f);
    script().TouchMove(0, {700, 305});
    game.Step();
    EXPECT_FLOAT_EQ(slider.value(), 10.0f);
    script().TouchUp(0);
    game.Step();
    EXPECT_EQ(begins, 1);
    EXPECT_EQ(ends, 1);

    slider.setWholeNumbers(true);
    slider.setValue(3.4f);
    EXPECT_FLOAT_EQ(slider.value(), 3.0f);
    // A value that is not a number is refused, not stored.
    slider.setValue(std::nanf(""));
    EXPECT_FLOAT_EQ(slider.value(), 3.0f);
}

class ScrollTest : public ControlsTest {
protected:
    // A 200 x 200 view over a 200 x 600 column anchored at its top.
    engine::ui::ScrollRect& MakeScroll() {
        auto& canvas = MakeCanvas();
        auto& view = MakeRect("Scroll View", canvas, {0, 0}, {200, 200});  // y from 200 to 400
        view.AddComponent<engine::ui::Image>();
        auto& scroll = view.AddComponent<engine::ui::ScrollRect>();
        auto& content = MakeRect("Content", view, {0, 0}, {0, 600});
        auto& c = RectTransform::Of(content);
        // Both anchors lie on the view's top edge, so a size delta of 0 keeps the content as wide
        // as the view. With the pivot at its top, the position y is the scrolled distance: 0 at
        // the top, 600 - 200 = 400 at the bottom.
        c.setAnchors({0, 1}, {1, 1});
        c.setPivot({0.5f, 1});
        c.setAnchoredPosition({0, 0});
        scroll.content = &c;
        scroll.horizontal = false;
        // Clamping without inertia makes the content follow the finger pixel for pixel; the tests
        // for springing and gliding switch on what they need.
        scroll.movementType = engine::ui::ScrollRect::MovementType::Clamped;
        scroll.inertia = false;
        return scroll;
    }
    // The drag begins where the finger passes the threshold, so it goes down a little before
    // `from` and the content follows from `from` to `to`.
    void Drag(Vector2 from, Vector2 to) {
        // Steps back 12 pixels against the drag: for (400, 220) to (400, 380) the finger lands at
        // (400, 208). The two points must differ, since a zero vector cannot be normalised, and
        // the landing point must still lie inside the view for the drag to reach it.
        Vector2 before = from - glm::normalize(to - from) * 12.0f;
        script()
            .TouchDown(0, before)
            .NextFrame()
            .TouchMove(0, from)
            .NextFrame()
            .TouchMove(0, to)
            .NextFrame()
            .TouchUp(0);
        // One frame each for the press, the two moves and the release; with fewer, the finger
        // would still be down when the caller looks.
        game.Step(4);
    }
};

TEST_F(ScrollTest, ClampedViewStopsAtItsEnds) {
    auto& scroll = MakeScroll();
    game.Step();
    EXPECT_FLOAT_EQ(scroll.verticalNormalizedPosition(), 1.0f);
    // Pulling down at the top goes nowhere.
    Drag({400, 300}, {400, 250});
    EXPECT_FLOAT_EQ(scroll.content->anchoredPosition().y, 0.0f);
    // Pushing up scrolls, but never past the bottom (400 hidden pixels).
    Drag({400, 220}, {400, 380});
    EXPECT_FLOAT_EQ(scroll.content->anchoredPosition().y, 160.0f);
    // From 160, each push asks for 180 more: 340, then 520, which is cut to 400, and the third
    // push finds the view already at its end.
    Drag({400, 215}, {400, 395});
    Drag({400, 215}, {400, 395});
    Drag({400, 215}, {400, 395});
    EXPECT_FLOAT_EQ(scroll.content->anchoredPosition().y, 400.0f);
    EXPECT_FLOAT_EQ(scroll.verticalNormalizedPosition(), 0.0f);
}

TEST_F(ScrollTest, ElasticViewSpringsBackAndNormalisedPositionMoves) {
    auto& scroll = MakeScroll();
    scroll.movementType = engine::ui::ScrollRect::MovementType::Elastic;
    Vector2 last(-1);
    scroll.onValueChanged.AddListener([&](Vector2 v) { last = v; });
    game.Step();
    Drag({400, 300}, {400, 200});
    EXPECT_LT(scroll.content->anchoredPosition().y, 0.0f);  // pulled past the top
    game.Advance(2.0);
    EXPECT_NEAR(scroll.content->anchoredPosition().y, 0.0f, 0.01f);
    // The position runs from 1 at the top to 0 at the bottom, so 0.5 is half of the 400 hidden
    // pixels. The setter moves the content at once, while the event is looked for after the next
    // frame.
    scroll.setVerticalNormalizedPosition(0.5f);
    EXPECT_FLOAT_EQ(scroll.content->anchoredPosition().y, 200.0f);
    game.Step();
    EXPECT_FLOAT_EQ(last.y, 0.5f);
}

TEST_F(ScrollTest, InertiaGlidesOnAfterAFlickAndSlowsDown) {
    auto& scroll = MakeScroll();
    scroll.inertia = true;
    game.Step();
    Drag({400, 220}, {400, 300});
    float released = scroll.content->anchoredPosition().y;
    EXPECT_GT(scroll.velocity.y, 0.0f);
    game.Step(5);
    float glided = scroll.content->anchoredPosition().y;
    EXPECT_GT(glided, released);
    float speed = scroll.velocity.y;
    game.Step(5);
    EXPECT_LT(scroll.velocity.y, speed);
    // It comes to rest, never past the bottom end.
    game.Advance(5.0);
    // FLOAT_EQ against zero allows practically no remainder, so the glide has to be stopped
    // outright; a speed that merely kept shrinking could fail here.
    EXPECT_FLOAT_EQ(scroll.velocity.y, 0.0f);
    EXPECT_LE(scroll.content->anchoredPosition().y, 400.0f);
}

TEST_F(ScrollTest, WheelScrollsTheViewUnderTheMouse) {
    auto& scroll = MakeScroll();
    game.Step();
    // The mouse has to be over the view for the wheel to reach it. A negative turn moves towards
    // the bottom, by scrollSensitivity per unit; the 5 units back exceed the 2 gone down, so the
    // view stops at 0.
    script().MouseMove({400, 300}).Scroll({0, -2});
    game.Step();
    EXPECT_FLOAT_EQ(scroll.content->anchoredPosition().y, 2 * scroll.scrollSensitivity);
    script().Scroll({0, 5});
    game.Step();
    EXPECT_FLOAT_EQ(scroll.content->anchoredPosition().y, 0.0f);  // clamped at the top
}

TEST_F(ControlsTest, MouseOverHighlightsAndLeavingRestores) {
    auto& go = MakeRect("Button", MakeCanvas(), {0, 0}, {100, 100});
    go.AddComponent<engine::ui::Image>();
    auto& b = go.AddComponent<engine::ui::Button>();
    // Without a fade the tint has the highlighted colour in the very frame the state changes; with
    // one, the test could see a colour in between.
    b.colors.fadeDuration = 0;
    game.Step();
    script().MouseMove({400, 300});
    game.Step();
    EXPECT_EQ(b.currentSelectionState(), engine::ui::Selectable::SelectionState::Highlighted);
    EXPECT_EQ(b.targetGraphic->tint(), b.colors.highlightedColor);
    script().MouseMove({10, 10});
    game.Step();
    EXPECT_EQ(b.currentSelectionState(), engine::ui::Selectable::SelectionState::Normal);
}

class FieldTest : public ControlsTest {
protected:
    engine::ui::InputField& MakeField() {
        auto& canvas = MakeCanvas();
        auto& go = MakeRect("Field", canvas, {0, 0}, {300, 40});
        go.AddComponent<engine::ui::Image>();
        auto& field = go.AddComponent<engine::ui::InputField>();
        auto& label = MakeRect("Text", go, {0, 0}, {300, 40});
        auto& text = label.AddComponent<engine::ui::Text>();
        text.setFontMetrics(metrics);
        field.textComponent = &text;
        return field;
    }
};

TEST_F(FieldTest, PasswordShowsADotForEachCharacter) {
    auto& field = MakeField();
    field.contentType = engine::ui::InputField::ContentType::Password;
    std::string ended;
    field.onEndEdit.AddListener([&](const std::string& s) { ended = s; });
    game.Step();
    Tap({400, 300});
    EXPECT_TRUE(field.isFocused());
    EXPECT_TRUE(engine::Input::textInputActive());
    // ä takes two bytes in UTF-8, so these four characters are five bytes; four dots show that the
    // mask counts characters. text() keeps the real input, and onEndEdit later passes that on, not
    // the dots.
    script().Type("pä5s");
    game.Step();
    EXPECT_EQ(field.text(), "pä5s");
    EXPECT_EQ(field.textComponent->text(), "••••");
    script().KeyPress(KeyCode::Backspace);
    game.Step(2);
    EXPECT_EQ(field.textComponent->text(), "•••");
    script().KeyPress(KeyCode::Return);
    game.Step(2);
    EXPECT_FALSE(field.isFocused());
    EXPECT_EQ(ended, "pä5");
}

struct FieldCase {
    engine::ui::InputField::ContentType type;
    // 0 means no limit: cases below that use it keep up to ten characters.
    int limit;
    const char* typed;
    const char* result;
};

class FieldTable : public FieldTest, public ::testing::WithParamInterface<FieldCase> {};

TEST_P(FieldTable, ContentTypeAndLimitFilterTyping) {
    auto& field = MakeField();
    field.contentType = GetParam().type;
    field.characterLimit = GetParam().limit;
    game.Step();
    field.ActivateInputField();
    script().Type(GetParam().typed);
    game.Step();
    EXPECT_EQ(field.text(), GetParam().result);
}

using CT = engine::ui::InputField::ContentType;
// The limit counts characters, so äbcd passes with its five bytes. A minus is kept at the start
// and dropped later on, a second decimal point is dropped, and Name removes the digit, joins
// double spaces into one and capitalises each word.
INSTANTIATE_TEST_SUITE_P(Cases, FieldTable,
                         ::testing::Values(FieldCase{CT::Standard, 4, "äbcdef", "äbcd"},
                                           FieldCase{CT::IntegerNumber, 0, "-12a-3", "-123"},
                                           FieldCase{CT::DecimalNumber, 0, "1.2.5x", "1.25"},
                                           FieldCase{CT::Alphanumeric, 0, "ab c_9", "abc9"},
                                           FieldCase{CT::Name, 0, "anna  maria7", "Anna Maria"},
                                           FieldCase{CT::Pin, 0, "12ab34", "1234"}));

TEST_F(FieldTest, EscapeRestoresTheTextAndTappingElsewhereEndsTheEdit) {
    auto& field = MakeField();
    field.setText("start");
    int ends = 0;
    field.onEndEdit.AddListener([&](const std::string&) { ++ends; });
    game.Step();
    Tap({400, 300});
    script().Type("!!");
    game.Step();
    EXPECT_EQ(field.text(), "start!!");
    // Escape also ends the edit: the text returns to what it was when the field gained focus, and
    // onEndEdit still fires, which is the first of the two ends counted.
    script().KeyPress(KeyCode::Escape);
    game.Step(2);
    EXPECT_EQ(field.text(), "start");
    EXPECT_EQ(ends, 1);
    Tap({400, 300});
    EXPECT_TRUE(field.isFocused());
    Tap({10, 10});
    EXPECT_FALSE(field.isFocused());
    EXPECT_EQ(ends, 2);
}

TEST_F(ControlsTest, ToggleGroupKeepsOneOn) {
    auto& canvas = MakeCanvas();
    auto& groupObject = MakeRect("Group", canvas, {0, 0}, {300, 100});
    auto& group = groupObject.AddComponent<engine::ui::ToggleGroup>();
    std::vector<engine::ui::Toggle*> toggles;
    for (int i = 0; i < 3; ++i) {
        // Centres at x 300, 400 and 500 with a width of 80 leave gaps of 20, so a tap at 500 hits
        // the third toggle alone.
        auto& go = MakeRect("Toggle", groupObject, {-100.0f + 100.0f * float(i), 0}, {80, 80});
        go.AddComponent<engine::ui::Image>();
        auto& t = go.AddComponent<engine::ui::Toggle>();
        t.SetIsOnWithoutNotify(i == 0);
        t.setGroup(&group);
        toggles.push_back(&t);
    }
    game.Step();
    Tap({500, 300});
    EXPECT_FALSE(toggles[0]->isOn());
    EXPECT_TRUE(toggles[2]->isOn());
    Tap({500, 300});  // the one on stays on
    EXPECT_TRUE(toggles[2]->isOn());
    EXPECT_EQ(group.ActiveToggles().size(), 1u);
    group.allowSwitchOff = true;
    Tap({500, 300});
    EXPECT_FALSE(group.AnyTogglesOn());
}

TEST_F(ControlsTest, DropdownBuildsItsListAndTakesTheChosenOption) {
    auto& canvas = MakeCanvas();
    auto& go = MakeRect("Dropdown", canvas, {0, 100}, {200, 40});
    go.AddComponent<engine::ui::Image>();
    auto& dropdown = go.AddComponent<engine::ui::Dropdown>();
    auto& caption = MakeRect("Label", go, {0, 0}, {200, 40});
    dropdown.captionText = &caption.AddComponent<engine::ui::Text>();
    dropdown.captionText->setFontMetrics(metrics);

    // Its centre is 100 below the dropdown's own centre at y 400, so the template covers y 225 to
    // 375 and three rows of 40 fit inside.
    auto& tmpl = MakeRect("Template", go, {0, -100}, {200, 150});
    tmpl.AddComponent<engine::ui::Image>();
    auto& content = MakeRect("Content", tmpl, {0, 0}, {200, 40});
    auto& c = RectTransform::Of(content);
    c.setAnchors({0, 1}, {1, 1});
    c.setPivot({0.5f, 1});
    c.setAnchoredPosition({0, 0});
    c.setSizeDelta({0, 40});
    auto& item = MakeRect("Item", content, {0, -20}, {200, 40});
    RectTransform::Of(item).setAnchors({0, 1}, {1, 1});
    RectTransform::Of(item).setSizeDelta({0, 40});
    item.AddComponent<engine::ui::Image>();
    item.AddComponent<engine::ui::Toggle>();
    auto& itemLabel = MakeRect("Item Label", item, {0, 0}, {200, 40});
    dropdown.itemText = &itemLabel.AddComponent<engine::ui::Text>();
    // The template is switched off and serves as a pattern: opening builds the separate tree that
    // list() returns, and the test finds the parts there by the names given above.
    tmpl.SetActive(false);
    dropdown.templateRect = &RectTransform::Of(tmpl);
    dropdown.AddOptions({"Red", "Green", "Blue"});
    int chosen = -1;
    dropdown.onValueChanged.AddListener([&](int v) { chosen = v; });
    game.Step();
    EXPECT_EQ(dropdown.captionText->text(), "Red");

    Tap({400, 400});
    ASSERT_TRUE(dropdown.isExpanded());
    auto* list = dropdown.list();
    auto* contentCopy = list->transform().Find("Content");
    ASSERT_NE(contentCopy, nullptr);
    ASSERT_EQ(contentCopy->childCount(), 3);
    auto* third = contentCopy->GetChild(2)->Find("Item Label");
    ASSERT_NE(third, nullptr);
    auto* thirdText = third->gameObject().GetComponent<engine::ui::Text>();
    ASSERT_NE(thirdText, nullptr);
    EXPECT_EQ(thirdText->text(), "Blue");
    EXPECT_FLOAT_EQ(RectTransform::Of(contentCopy->gameObject()).rect().height, 120.0f);

    // The template's top is at y 375 on the screen and rows are 40 high: the third is 255 to 295.
    Tap({400, 275});
    EXPECT_EQ(chosen, 2);
    EXPECT_EQ(dropdown.captionText->text(), "Blue");
    EXPECT_FALSE(dropdown.isExpanded());

    // A tap beside an open list closes it without choosing.
    Tap({400, 400});
    ASSERT_TRUE(dropdown.isExpanded());
    Tap({50, 50});
    EXPECT_FALSE(dropdown.isExpanded());
    EXPECT_EQ(dropdown.value(), 2);
}

TEST_F(ControlsTest, AnimationTweensAndPlaysClipsByTrigger) {
    auto& canvas = MakeCanvas();
    auto& go = MakeRect("Popup", canvas, {0, 0}, {100, 100});
    go.AddComponent<engine::ui::Image>();
    auto& anim = go.AddComponent<engine::ui::UiAnimation>();
    using P = engine::ui::AnimationTrack::Property;
    // OutBack overshoots its target before settling, so the scale is compared with 1 after the
    // first frame and again when the 0.5 seconds are over, not in between.
    anim.Tween(P::Scale, {0, 0, 1, 0}, {1, 1, 1, 0}, 0.5f, engine::ui::Ease::OutBack);
    game.Step();
    EXPECT_LT(go.transform().localScale().x, 1.0f);
    game.Advance(0.6);
    EXPECT_FLOAT_EQ(go.transform().localScale().x, 1.0f);
    EXPECT_FALSE(anim.isPlaying());

    engine::ui::AnimationClip fade;
    fade.name = "FadeOut";
    // SetTrigger picks the clip by this parameter, while onClipFinished reports its name. The
    // alpha keys use the first of the four numbers: 1 at the start and 0 at 0.25 seconds, so an
    // advance of 0.3 runs past the end.
    fade.parameter = "hide";
    fade.tracks.push_back({P::Alpha, {{0.0f, {1, 0, 0, 0}}, {0.25f, {0, 0, 0, 0}}}});
    anim.clips.push_back(fade);
    std::string finished;
    anim.onClipFinished.AddListener([&](const std::string& name) { finished = name; });
    anim.SetTrigger("hide");
    game.Advance(0.3);
    EXPECT_FLOAT_EQ(go.GetComponent<engine::ui::Image>()->color().a, 0.0f);
    EXPECT_EQ(finished, "FadeOut");
}

}  // namespace
