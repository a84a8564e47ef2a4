// The amoeba's screens in the real playground, after the first pond: the side panel holds a state
// panel per amoeba; a tap on an amoeba shows its popup, which leads to its details, and from there
// to renaming it; the egg nest's help card opens the laying details, and with an egg in the nest
// the egg's details, whose bar is tinted by its progress.

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "base/records/traits_values.h"
#include "base/storage/amoeba_file.h"
#include "base/ui/input/animated_slider.h"
#include "base/ui/popup/info_button.h"
#include "base/ui/popup/info_popup_panel.h"
#include "base/ui/popup/info_vertical_progress.h"
#include "engine/core/game_object.h"
#include "engine/input/screen.h"
#include "engine/render/camera.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game_run/game_run.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/amoeba/life/amoeba_traits.h"
#include "world/amoeba/life/screens/amoeba_details_screen.h"
#include "world/amoeba/life/screens/amoeba_info_popup_panel.h"
#include "world/amoeba/life/screens/amoeba_state_panel.h"
#include "world/amoeba/life/screens/change_amoeba_name_screen.h"
#include "world/amoeba/life/screens/egg_details_screen.h"
#include "world/amoeba/life/screens/game_info_panel.h"
#include "world/care/egg_item.h"
#include "world/care/egg_nest_item.h"
#include "world/playground/amoeba_playground.h"
#include "world/playground/playground_item_container.h"

namespace {

using game_run::GameRun;
using game_run::InPlay;
using game_run::PlaygroundInFront;
using game_run::ScreenInFront;

const std::string firstPond = game_run::InputScriptPath("first_pond.txt");

// A point of the view in pixels (origin lower left) as the script's view fractions.
std::string AtPixel(float x, float y) {
    char text[64];
    std::snprintf(text, sizeof text, "%.4f %.4f", static_cast<double>(x / float(engine::Screen::width())),
                  static_cast<double>(1.0f - y / float(engine::Screen::height())));
    return text;
}

std::string At(engine::Vector3 world) {
    const engine::Vector3 screen = engine::Camera::main()->WorldToScreenPoint(world);
    return AtPixel(screen.x, screen.y);
}

std::string At(const engine::ui::RectTransform& rect) {
    const engine::Rect r = InfoPopupPanel::RectTransformScreenCoords(rect);
    return AtPixel(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
}

std::string Tap(const std::string& at) {
    return "down 0 " + at + "\nwait 3\nup 0\nwait 1\n";
}

template <class T>
T* InFront() {
    return dynamic_cast<T*>(ScreenInFront());
}

std::string NameOf(AmoebaMaker& amoeba) {
    return amoeba.traits->traitsRawValues.name;
}

// The texts of the popup's rows, top down.
std::vector<std::string> PopupTexts(AmoebaInfoPopupPanel& popup) {
    std::vector<std::string> texts;
    for (auto* text : popup.contents->GetComponentsInChildren<engine::ui::Text>())
        texts.push_back(text->text());
    return texts;
}

class AmoebaScreens : public ::testing::Test {
protected:
    void SetUp() override {
        run.Start();
        ASSERT_TRUE(run.PlayFile(firstPond));
        ASSERT_TRUE(run.FramesUntil(InPlay, 600));
        playground = PlaygroundInFront();
        ASSERT_EQ(playground->LiveAmoebas().size(), 2u);
    }

    AmoebaMaker& Amoeba(size_t i) { return *playground->LiveAmoebas().at(i); }

    // A finger on the amoeba's head, lifted at once.
    void TapAmoeba(AmoebaMaker& amoeba) {
        AmoebaSphere* head = amoeba.amoebaController()->head.get();
        ASSERT_NE(head, nullptr);
        ASSERT_TRUE(run.Play(Tap(At(head->transform().position()))));
        run.Frames(5);
    }

    void Press(const engine::ui::RectTransform& rect) {
        ASSERT_TRUE(run.Play(Tap(At(rect))));
        run.Frames(5);
    }

    template <class T>
    void Press(T* control) {
        ASSERT_NE(control, nullptr);
        Press(engine::ui::RectTransform::Of(control->gameObject()));
    }

    GameRun run;
    AmoebaPlayground* playground = nullptr;
};

TEST_F(AmoebaScreens, TheSidePanelShowsAStatePanelPerAmoeba) {
    GameInfoPanel* panel = playground->gameStateInfoPanel.get();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->amoebaStatePanels.size(), 3u);
    EXPECT_EQ(panel->CurrentVisibleAmoebas(), 2);
    EXPECT_FALSE(panel->IsFullScreen());
    for (size_t i = 0; i < 2; ++i) {
        AmoebaStatePanel* state = panel->amoebaStatePanels[i].get();
        ASSERT_NE(state, nullptr);
        EXPECT_TRUE(state->gameObject().activeInHierarchy());
        EXPECT_EQ(state->amoeba(), &Amoeba(i));
        EXPECT_EQ(state->amoebaName->text(), NameOf(Amoeba(i)));
        // The rows the "?" legend explains: mood, hunger, stress and boredom.
        std::vector<std::string> keys;
        for (const auto& slider : state->sliders) keys.push_back(slider->amoebaState);
        EXPECT_EQ(keys, (std::vector<std::string>{"moo", "hun", "str", "bor"}));
    }
    EXPECT_FALSE(panel->amoebaStatePanels[2]->gameObject().activeSelf());

    // A press on the second panel opens that amoeba's details.
    Press(panel->amoebaStatePanels[1].get());
    auto* details = InFront<AmoebaDetailsScreen>();
    ASSERT_NE(details, nullptr);
    EXPECT_EQ(details->amoebaGUID, Amoeba(1).guid);
}

TEST_F(AmoebaScreens, ATapOnAnAmoebaShowsItsPopupMeasuredTheSameEachTime) {
    AmoebaInfoPopupPanel* popup = playground->amoebaInfoPopup.get();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->gameObject().activeSelf());
    AmoebaMaker& amoeba = Amoeba(0);
    TapAmoeba(amoeba);
    ASSERT_TRUE(popup->gameObject().activeInHierarchy());
    EXPECT_EQ(popup->scriptParam.get(), &amoeba);
    const std::vector<std::string> texts = PopupTexts(*popup);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.front(), NameOf(amoeba));
    EXPECT_EQ(popup->contents->GetComponentsInChildren<InfoVerticalProgress>().size(), 4u);
    const float height = popup->rectTransform().rect().height;
    EXPECT_GT(height, 0.0f);

    // Tapped again: the popup is filled anew and keeps its size.
    TapAmoeba(amoeba);
    ASSERT_TRUE(popup->gameObject().activeInHierarchy());
    EXPECT_FLOAT_EQ(popup->rectTransform().rect().height, height);
}

TEST_F(AmoebaScreens, FromThePopupToTheDetailsToANewName) {
    AmoebaMaker& amoeba = Amoeba(0);
    const engine::Guid guid = amoeba.guid;
    const std::string oldName = NameOf(amoeba);
    TapAmoeba(amoeba);
    AmoebaInfoPopupPanel* popup = playground->amoebaInfoPopup.get();
    ASSERT_NE(popup, nullptr);
    Press(popup->contents->GetComponentInChildren<InfoButton>());
    EXPECT_FALSE(popup->gameObject().activeSelf());
    auto* details = InFront<AmoebaDetailsScreen>();
    ASSERT_NE(details, nullptr);
    EXPECT_EQ(details->amoebaGUID, guid);
    EXPECT_EQ(details->screenTitle->text(), oldName);

    Press(details->changeNameButton.get());
    auto* rename = InFront<ChangeAmoebaNameScreen>();
    ASSERT_NE(rename, nullptr);
    EXPECT_EQ(rename->nameInput->text(), oldName);
    std::string typing = "key end\nwait 2\n";
    for (size_t i = 0; i < oldName.size(); ++i) typing += "key backspace\nwait 2\n";
    typing += "text Bramble\nwait 2\n";
    ASSERT_TRUE(run.Play(Tap(At(engine::ui::RectTransform::Of(rename->nameInput->gameObject()))) + typing));
    EXPECT_EQ(rename->nameInput->text(), "Bramble");
    Press(rename->okButton.get());

    ASSERT_EQ(InFront<AmoebaDetailsScreen>(), details);
    EXPECT_EQ(details->screenTitle->text(), "Bramble");
    const std::optional<TraitsValues> saved = AmoebaFile::LoadAmoebaTraits(guid);
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->name, "Bramble");

    Press(details->backButton.get());
    ASSERT_TRUE(run.FramesUntil(InPlay, 300));
    ASSERT_EQ(PlaygroundInFront(), playground);
    EXPECT_EQ(NameOf(amoeba), "Bramble");
    EXPECT_EQ(playground->gameStateInfoPanel->amoebaStatePanels[0]->amoebaName->text(), "Bramble");
    TapAmoeba(amoeba);
    ASSERT_TRUE(popup->gameObject().activeInHierarchy());
    EXPECT_EQ(PopupTexts(*popup).front(), "Bramble");
}

TEST_F(AmoebaScreens, TheEggNestsHelpCardOpensTheLayingAndTheEggDetails) {
    // A nest placed the way the game places a new item, away from the amoebas.
    const engine::Vector3 spot(-45.0f, -25.0f, 0.0f);
    PlaygroundItemContainer* nestBox = playground->AddAndPlaceNewPlaygroundItem(EggNestItem::SKU, spot);
    ASSERT_NE(nestBox, nullptr);
    auto* nest = dynamic_cast<EggNestItem*>(nestBox->playgroundItem.get());
    ASSERT_NE(nest, nullptr);
    run.Frames(10);
    const engine::Vector3 at = nest->transform().position();

    // Empty: a tap shows the card, the card opens the laying details of both amoebas.
    ASSERT_TRUE(run.Play(Tap(At(at))));
    run.Frames(30);
    ASSERT_TRUE(nest->helpCanvas->activeInHierarchy());
    ASSERT_TRUE(run.Play(Tap(At(nest->helpCanvas->transform().position()))));
    run.Frames(5);
    auto* laying = InFront<LayEggDetailsScreen>();
    ASSERT_NE(laying, nullptr);
    EXPECT_EQ(laying->leftPanel->templateAmoeba.get(), &Amoeba(0));
    EXPECT_EQ(laying->rightPanel->templateAmoeba.get(), &Amoeba(1));
    ASSERT_TRUE(run.Play("key escape\nwait 1\n"));
    ASSERT_TRUE(run.FramesUntil(InPlay, 300));

    // An egg laid beside the nest is taken in; a tap on it shows the card, the card the egg.
    ASSERT_NE(playground->AddAndPlaceNewPlaygroundItem(EggItem::SKU, at), nullptr);
    ASSERT_TRUE(run.FramesUntil([&] { return nest->HasEggInNest(); }, 300));
    run.Frames(30);
    ASSERT_TRUE(run.Play(Tap(At(nest->eggItem()->transform().position()))));
    run.Frames(30);
    ASSERT_TRUE(nest->helpCanvas->activeInHierarchy());
    ASSERT_TRUE(run.Play(Tap(At(nest->helpCanvas->transform().position()))));
    run.Frames(5);
    auto* eggScreen = InFront<EggDetailsScreen>();
    ASSERT_NE(eggScreen, nullptr);
    ASSERT_NE(eggScreen->eggItem, nullptr);
    EXPECT_EQ(eggScreen->eggItem, &nest->eggItem()->detailsSource());

    // The bar's fill shows the progress colour, yellow for a new egg, not the plain white fill.
    run.Frames(30);
    AnimatedSlider* bar = eggScreen->progressSlider.get();
    ASSERT_NE(bar, nullptr);
    auto* fill = dynamic_cast<engine::ui::Image*>(bar->targetGraphic.get());
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(&fill->rectTransform(), bar->fillRect.get());
    const float p = bar->value();
    EXPECT_NEAR(fill->tint().r, 1.0f - p, 1e-3f);
    EXPECT_NEAR(fill->tint().g, 1.0f, 1e-3f);
    EXPECT_NEAR(fill->tint().b, 0.0f, 1e-3f);
}

}  // namespace
