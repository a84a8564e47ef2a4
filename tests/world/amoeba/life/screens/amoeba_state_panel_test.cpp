// State panels: binding amoebas, sliders by detail level, the bad-range pulse, the icon grid, and
// the info panel that holds one panel per amoeba.

#include <memory>

#include "engine/core/time.h"
#include "engine/ui/ui_build.h"
#include "screens_fixture.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/life/amoeba_genetics.h"
#include "world/amoeba/life/amoeba_traits.h"
#include "world/amoeba/life/screens/amoeba_state_panel.h"
#include "world/amoeba/life/screens/game_info_panel.h"

namespace {

namespace ui = engine::ui;

// Builds panels by hand from small UI objects and amoebas that have records but no body, then
// checks what binding, stepping and resizing do to them. RecordsOnly supplies name, colour and
// state values, MakePanel wires the references a panel works with, and Canvas gives them a root. A
// test binds an amoeba with setAmoeba and then calls game.Step, because sliders start and run as
// frames pass. The derived fixture reuses these helpers to put three panels under one info panel
// and follow its anchors as the number of amoebas changes.
class AmoebaStatePanelTest : public screens_fixture::ScreensTest {
protected:
    // An amoeba's records on an object that is never switched on (its body is not built).
    AmoebaMaker& RecordsOnly(const std::string& name) {
        auto& object = engine::GameObject::Create("Amoeba");
        // Switched off before AddComponent, so the maker cannot start up while its records are
        // still missing.
        object.SetActive(false);
        auto& maker = object.AddComponent<AmoebaMaker>();
        maker.traits = std::make_unique<AmoebaTraits>();
        maker.traits->traitsRawValues.name = name;
        maker.genetics = std::make_unique<AmoebaGenetics>();
        maker.genetics->geneticsRawValues.bodyColor = Float4(0.2f, 0.4f, 0.6f, 1.0f);
        maker.stateDynamics = std::make_unique<AmoebaStateDynamics>();
        // 0.5 lies outside the bad range of both kinds of state, so no icon pulses unless a test
        // overrides a value.
        for (const char* key : {"moo", "hun", "str", "bor", "int", "cur", "phy", "fri", "cre", "drt"})
            maker.stateDynamics->amoebaStateValues.rawValues[key] = 0.5f;
        return maker;
    }
    AmoebaStatePanel& MakePanel(engine::GameObject& parent) {
        auto& object = ui::Child(parent, "Panel", {0, 0}, {1, 1});
        auto& panel = object.AddComponent<AmoebaStatePanel>();
        panel.sliderContainer = &ui::RectTransform::Of(ui::FillChild(object, "Sliders"));
        panel.amoebaImage = &ui::Child(object, "Swatch", {0, 0}, {0.1f, 0.1f}).AddComponent<ui::Image>();
        panel.amoebaName = &ui::AddLabel(ui::Child(object, "Name", {0, 0.9f}, {1, 1}), "");
        panel.sliderPrefab = AmoebaStatePanel::SliderTemplateName;
        return panel;
    }
    engine::GameObject& Canvas() {
        auto& object = engine::GameObject::Create("Canvas");
        object.AddComponent<ui::Canvas>();
        return object;
    }
};

TEST_F(AmoebaStatePanelTest, TheSameAmoebaKeepsItsSlidersAndNoneRemovesThem) {
    AmoebaStatePanel& panel = MakePanel(Canvas());
    AmoebaMaker& ann = RecordsOnly("Ann");
    panel.setAmoeba(&ann);
    ASSERT_EQ(panel.sliders.size(), 4u);  // Medium: the Low and Medium states
    // Kept to compare identity: binding the same amoeba again must reuse the slider objects, not
    // build equal new ones.
    AmoebaStateSlider* first = panel.sliders[0].get();
    EXPECT_EQ(panel.amoebaName->text(), "Ann");
    EXPECT_FLOAT_EQ(panel.amoebaImage->color().g, 0.4f);
    panel.setAmoeba(&ann);
    EXPECT_EQ(panel.sliders[0].get(), first);

    // The step lets the removed slider objects go before the container is searched. Unbinding
    // takes away the sliders but leaves the old name standing until RepopulateUI runs.
    panel.setAmoeba(nullptr);
    game.Step();
    EXPECT_TRUE(panel.sliders.empty());
    EXPECT_TRUE(panel.sliderContainer->gameObject().GetComponentsInChildren<AmoebaStateSlider>(true).empty());
    EXPECT_EQ(panel.amoebaName->text(), "Ann");
    panel.RepopulateUI();
    EXPECT_EQ(panel.amoebaName->text(), "");
}

TEST_F(AmoebaStatePanelTest, SlidersRunTowardsTheValueAtThreeQuartersPerSecond) {
    AmoebaStatePanel& panel = MakePanel(Canvas());
    // Set before setAmoeba, which makes the sliders for the current level: nine here, against four
    // at Medium.
    panel.detailLevel = AmoebaStatePanel::DetailLevel::High;
    AmoebaMaker& ann = RecordsOnly("Ann");
    // Above the top of the bar, so the run has to end at the limit and not at the raw value.
    ann.stateDynamics->amoebaStateValues.rawValues["moo"] = 1.4f;
    panel.setAmoeba(&ann);
    EXPECT_EQ(panel.sliders.size(), 9u);
    AmoebaStateSlider* mood = nullptr;
    for (auto& s : panel.sliders)
        if (s->amoebaState == "moo") mood = s.get();
    ASSERT_NE(mood, nullptr);
    // The slider starts in this step, so the movement is measured over the next one, a full frame
    // of running.
    game.Step();  // the slider starts
    const float before = mood->slider->value();
    game.Step();
    const float step = mood->slider->value() - before;
    EXPECT_NEAR(step, 0.75f * engine::Time::deltaTime(), 1e-4f);
    // A run over the whole bar takes at most 1 / 0.75, about 1.33 seconds, so 200 steps are enough
    // if a step lasts at least 7 ms.
    game.Step(200);
    EXPECT_FLOAT_EQ(mood->slider->value(), 1.0f);  // held to 1, never past
    EXPECT_EQ(mood->stateNameText->text(), "Mood");
    const engine::Color good = AmoebaStateDynamics::GetStateInfo("moo")->ColorForValue(1.0f);
    EXPECT_EQ(mood->fillImage->color(), good);
}

TEST_F(AmoebaStatePanelTest, TheBadRangeAndThePulse) {
    struct Case {
        bool positive;
        float value;
        bool bad;
    };
    // A positive state is bad when low, a negative one when high. 0.3 and 0.7 themselves are still
    // good.
    const Case cases[] = {
        {true, 0.25f, true}, {true, 0.3f, false}, {false, 0.7f, false}, {false, 0.75f, true}};
    for (const Case& c : cases)
        EXPECT_EQ(AmoebaStateSlider::InBadRange(c.positive, c.value), c.bad) << c.positive << " " << c.value;
    EXPECT_FLOAT_EQ(AmoebaStateSlider::PulseFactor(0.0f), 0.85f);
    // The factor climbs from 0.85 at 0.85 per second. After 0.36 / 0.85, about 0.42 seconds, it
    // has gained 0.36 and peaks at 1.21; after twice that time it is back at 0.85.
    EXPECT_NEAR(AmoebaStateSlider::PulseFactor(0.36f / 0.85f), 1.21f, 1e-5f);
    EXPECT_NEAR(AmoebaStateSlider::PulseFactor(0.72f / 0.85f), 0.85f, 1e-5f);
}

TEST_F(AmoebaStatePanelTest, ABadStateMakesItsIconPulse) {
    AmoebaStatePanel& panel = MakePanel(Canvas());
    AmoebaMaker& ann = RecordsOnly("Ann");
    ann.stateDynamics->amoebaStateValues.rawValues["moo"] = 0.25f;
    panel.setAmoeba(&ann);
    // Lets the sliders start and settle, so that the other icons rest at scale 1 when sampling
    // begins.
    game.Step(30);
    // Both start beyond any scale the pulse reaches, so the first sample replaces them.
    float smallest = 10, largest = 0;
    // One pulse lasts about 0.85 seconds; the samples have to cover it to meet both the low and
    // the high end.
    for (int i = 0; i < 120; ++i) {
        game.Step();
        for (auto& s : panel.sliders) {
            const float scale = s->stateIcon->transform().localScale().x;
            if (s->amoebaState == "moo") {
                smallest = std::min(smallest, scale);
                largest = std::max(largest, scale);
            } else {
                EXPECT_FLOAT_EQ(scale, 1.0f) << s->amoebaState;
            }
        }
    }
    EXPECT_LT(smallest, 0.95f);
    EXPECT_GT(largest, 1.1f);
    // The margin over the 1.21 peak is for float rounding.
    EXPECT_LE(largest, 1.2101f);
}

TEST_F(AmoebaStatePanelTest, IconGridOfThreeColumnsAndSevenStates) {
    // W 300: spacing 39.13, cells 73.91 wide, three rows.
    auto tall = AmoebaStateIconPanel::Cells(3, 7, 300, 400);
    // Three cells and two gaps fill the width: 3 * 73.913 + 2 * 39.130 = 300. With enough height
    // the cells are square.
    EXPECT_NEAR(tall.cellSize.x, 73.913f, 0.01f);
    EXPECT_NEAR(tall.cellSize.y, 73.913f, 0.01f);
    EXPECT_NEAR(tall.spacing.x, 39.130f, 0.01f);
    // The height left over is divided by the three rows, not by the two gaps between them: (400 -
    // 221.74) / 3 is about 59.4.
    EXPECT_NEAR(tall.spacing.y, (400 - 3 * 73.913f) / 3, 0.01f);
    auto shortOne = AmoebaStateIconPanel::Cells(3, 7, 300, 150);
    EXPECT_NEAR(shortOne.cellSize.x, 73.913f, 0.01f);
    // Three square rows would need about 221.7, more than 150. The cells keep their width, shrink
    // to 150 / 3 = 50 high, and no vertical gap remains.
    EXPECT_FLOAT_EQ(shortOne.cellSize.y, 50.0f);
    EXPECT_FLOAT_EQ(shortOne.spacing.y, 0.0f);
}

// Takes the base fixture for its helpers. The panels sit inside the states container, so moving
// its anchors moves them all.
class GameInfoPanelTest : public AmoebaStatePanelTest {
protected:
    void SetUp() override {
        AmoebaStatePanelTest::SetUp();
        engine::GameObject& canvas = Canvas();
        auto& object = ui::FillChild(canvas, "Info");
        info = &object.AddComponent<GameInfoPanel>();
        // This bottom anchor is also the distance by which the other parts shift down when a third
        // amoeba appears.
        auto& back = ui::Child(object, "Background", {0, 0.2072118f}, {1, 1});
        info->background = &ui::RectTransform::Of(back);
        auto& container = ui::Child(object, "States", {0, 0.3f}, {1, 1});
        info->statesContainer = &ui::RectTransform::Of(container);
        info->shiftForThirdAmoeba.emplace_back(
            &ui::RectTransform::Of(ui::Child(object, "Button", {0, 0.25f}, {1, 0.3f})));
        for (int i = 0; i < 3; ++i) info->amoebaStatePanels.emplace_back(&MakePanel(container));
    }
    int Visible() const { return info->CurrentVisibleAmoebas(); }
    GameInfoPanel* info = nullptr;
};

TEST_F(GameInfoPanelTest, FourAmoebasOnThreePanelsAndOneAmoeba) {
    std::vector<AmoebaMaker*> four{&RecordsOnly("A"), &RecordsOnly("B"), &RecordsOnly("C"),
                                   &RecordsOnly("D")};
    // The fourth amoeba finds no panel and is left out without an error; the first three keep
    // their order.
    info->SetAmoebas(four);
    EXPECT_EQ(Visible(), 3);
    EXPECT_TRUE(info->IsFullScreen());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(info->amoebaStatePanels[size_t(i)]->amoeba(), four[size_t(i)]);
    // D had no panel before and now takes the first one. Fewer than three amoebas end the
    // full-screen state.
    info->SetAmoebas({four[3]});
    EXPECT_EQ(Visible(), 1);
    EXPECT_FALSE(info->IsFullScreen());
    EXPECT_EQ(info->amoebaStatePanels[0]->amoeba(), four[3]);
}

TEST_F(GameInfoPanelTest, ResizeFromTwoToThreeAndBackAndTwice) {
    AmoebaMaker& a = RecordsOnly("A");
    AmoebaMaker& b = RecordsOnly("B");
    AmoebaMaker& c = RecordsOnly("C");
    info->SetAmoebas({&a, &b});
    EXPECT_NEAR(info->background->anchorMin().y, 0.2072118f, 1e-6f);
    EXPECT_NEAR(info->statesContainer->anchorMin().y, 0.3f, 1e-6f);
    // The background drops to 0, and the container and the button move down by the same 0.2072118:
    // the container's 0.3 becomes about 0.0928. Both button anchors move, so its height stays.
    info->SetAmoebas({&a, &b, &c});
    EXPECT_NEAR(info->background->anchorMin().y, 0.0f, 1e-6f);
    EXPECT_NEAR(info->statesContainer->anchorMin().y, 0.3f - 0.2072118f, 1e-6f);
    EXPECT_NEAR(info->shiftForThirdAmoeba[0]->anchorMin().y, 0.25f - 0.2072118f, 1e-6f);
    EXPECT_NEAR(info->shiftForThirdAmoeba[0]->anchorMax().y, 0.3f - 0.2072118f, 1e-6f);
    // Another resize with the same number of amoebas must not shift the parts a second time.
    info->Resize();
    EXPECT_NEAR(info->statesContainer->anchorMin().y, 0.3f - 0.2072118f, 1e-6f);
    info->SetAmoebas({&a, &b});
    EXPECT_NEAR(info->background->anchorMin().y, 0.2072118f, 1e-6f);
    // The tolerance is wider than before because the value went through a float subtraction and an
    // addition.
    EXPECT_NEAR(info->statesContainer->anchorMin().y, 0.3f, 1e-5f);
    EXPECT_NEAR(info->shiftForThirdAmoeba[0]->anchorMax().y, 0.3f, 1e-5f);
}

}  // namespace
