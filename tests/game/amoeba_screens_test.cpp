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
#include "base/ui/popup/info_vertical_image_progress.h"
#include "base/ui/popup/info_vertical_progress.h"
#include "engine/core/game_object.h"
#include "engine/input/screen.h"
#include "engine/render/camera.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/text_generator.h"
#include "engine/ui/utf8.h"
#include "game_run/game_run.h"
#include "game_run/visibility.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/amoeba/life/amoeba_traits.h"
#include "world/amoeba/life/screens/amoeba_details_screen.h"
#include "world/amoeba/life/screens/amoeba_info_popup_panel.h"
#include "world/amoeba/life/screens/amoeba_state_panel.h"
#include "world/amoeba/life/screens/amoeba_vial.h"
#include "world/amoeba/life/screens/change_amoeba_name_screen.h"
#include "world/amoeba/life/screens/egg_details_screen.h"
#include "world/amoeba/life/screens/game_info_panel.h"
#include "world/care/egg_item.h"
#include "world/care/egg_nest_item.h"
#include "world/playground/amoeba_playground.h"
#include "world/playground/playground_item_container.h"

#include "aim_at_items.h"

namespace {

using game_run::GameRun;
using game_run::InPlay;
using game_run::PlaygroundInFront;
using game_run::ScreenInFront;

const std::string firstPond = game_run::InputScriptPath("first_pond.txt");

const auto AtPixel = game_run::ScriptPixel;

std::string At(const engine::Vector3& world) {
    return game_run::ScriptPoint(world);
}

std::string At(const engine::ui::RectTransform& rect) {
    const engine::Rect r = InfoPopupPanel::RectTransformScreenCoords(rect);
    return AtPixel(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
}

std::string Tap(const std::string& at) {
    return "down 0 " + at + "\nwait 3\nup 0\nwait 1\n";
}

// A rectangle of the interface in view pixels (origin lower left).
engine::Rect OnScreen(const engine::ui::RectTransform& rect) {
    return InfoPopupPanel::RectTransformScreenCoords(rect);
}

template <class T>
engine::Rect OnScreen(const T& component) {
    return OnScreen(engine::ui::RectTransform::Of(component.gameObject()));
}

// Whether the two rectangles share more than an edge (half a pixel of rounding allowed).
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    constexpr float slack = 0.5f;
    return a.x + a.width > b.x + slack && b.x + b.width > a.x + slack && a.y + a.height > b.y + slack &&
           b.y + b.height > a.y + slack;
}

bool Within(const engine::Rect& inner, const engine::Rect& outer) {
    constexpr float slack = 0.5f;
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack &&
           inner.x + inner.width <= outer.x + outer.width + slack &&
           inner.y + inner.height <= outer.y + outer.height + slack;
}

std::string Describe(const engine::Rect& r) {
    char text[96];
    std::snprintf(text, sizeof text, "(x %.1f y %.1f w %.1f h %.1f)", static_cast<double>(r.x),
                  static_cast<double>(r.y), static_cast<double>(r.width), static_cast<double>(r.height));
    return text;
}

// A vial's round frame on the view, as its camera draws it: centre and radius in view pixels.
struct Circle {
    engine::Vector2 centre;
    float radius = 0.0f;
};

Circle OnScreen(const AmoebaVial& vial) {
    const engine::Camera* camera = vial.cam();
    if (!camera || !vial.vialCollider) return {};
    const engine::Vector3 at = vial.vialCollider->transform().position();
    const engine::Vector3 centre = camera->WorldToScreenPoint(at);
    const engine::Vector3 edge = camera->WorldToScreenPoint(at + engine::Vector3(vial.WorldRadius(), 0, 0));
    return {{centre.x, centre.y}, edge.x - centre.x};
}

// How many pixels of the object's own picture lie outside the circle (a pixel and a half of slack
// for soft edges).
int PixelsOutside(const engine::GameObject& object, const Circle& circle) {
    int outside = 0;
    for (const engine::Vector2& p : game_run::OwnPixels(object))
        if (glm::length(p - circle.centre) > circle.radius + 1.5f) ++outside;
    return outside;
}

// The vial as the player sees it: the amoeba copy seen and the inner glass seen around it (the
// share the amoeba leaves in sight), both inside the rim, the glass in its resting white.
void ExpectHeldWithinTheRim(const AmoebaVial& vial, float glassSeen) {
    const Circle rim = OnScreen(vial);
    ASSERT_GT(rim.radius, 40.0f);
    AmoebaMaker* copy = vial.containedAmoeba();
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(game_run::Seen(copy->gameObject()));
    EXPECT_EQ(PixelsOutside(copy->gameObject(), rim), 0)
        << "the amoeba of " << copy->numberOfSpheres() << " spheres reaches past its vial";
    ASSERT_NE(vial.innerVial.get(), nullptr);
    EXPECT_TRUE(game_run::Seen(vial.innerVial->gameObject(), glassSeen));
    EXPECT_EQ(PixelsOutside(vial.innerVial->gameObject(), rim), 0) << "the glass spills past the rim";
    const engine::Color tint = vial.innerVial->color;
    EXPECT_EQ(std::vector<float>({tint.r, tint.g, tint.b, tint.a}), std::vector<float>({1, 1, 1, 1}));
}

// The whole text stands in its rectangle: every letter shown, the lines within its width and
// height.
void ExpectReadable(const engine::ui::Text& text) {
    const engine::Rect r = OnScreen(text.rectTransform());
    const engine::ui::TextGenerator& shown = text.cachedTextGenerator();
    EXPECT_FALSE(text.text().empty());
    EXPECT_EQ(shown.characterCountVisible(), int(engine::ui::Utf8::Decode(text.text()).size()))
        << "\"" << text.text() << "\" is cut";
    EXPECT_LE(shown.width(), r.width + 0.5f) << "\"" << text.text() << "\" in " << Describe(r);
    EXPECT_LE(shown.height(), r.height + 0.5f) << "\"" << text.text() << "\" in " << Describe(r);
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

    // A finger on the amoeba's head, lifted at once. A banner passing at the foot of the view may
    // lie over the amoeba (and a tap on it opens the store): the player waits for it to go first.
    void TapAmoeba(AmoebaMaker& amoeba) {
        ASSERT_TRUE(run.FramesUntil([] { return !game_run::BannerShown(); }, 1200));
        AmoebaSphere* head = amoeba.amoebaController()->head.get();
        ASSERT_NE(head, nullptr);
        ASSERT_TRUE(run.Play(Tap(At(head->transform().position()))));
        run.Frames(5);
    }

    void Press(const engine::ui::RectTransform& rect) {
        ASSERT_TRUE(run.Play(Tap(At(rect))));
        run.Frames(5);
    }

    // A press on a control once the player sees it whole: a banner may pass over it meanwhile.
    template <class T>
    void Press(T* control) {
        ASSERT_NE(control, nullptr);
        ASSERT_TRUE(WhenSeenWhole(control->gameObject()));
        Press(engine::ui::RectTransform::Of(control->gameObject()));
    }

    // The game runs until the object shows whole, looked at every few frames, at most ten seconds.
    ::testing::AssertionResult WhenSeenWhole(const engine::GameObject& object) {
        for (int frames = 0; frames < 600; frames += 10) {
            if (game_run::Seen(object, 0.95f)) return ::testing::AssertionSuccess();
            run.Frames(10);
        }
        return game_run::Seen(object, 0.95f);
    }

    // An egg nest put down the way the game puts down a new item, away from the amoebas.
    EggNestItem* PutDownNest() {
        PlaygroundItemContainer* box =
            playground->AddAndPlaceNewPlaygroundItem(EggNestItem::SKU, engine::Vector3(-45.0f, -25.0f, 0.0f));
        auto* nest = box ? dynamic_cast<EggNestItem*>(box->playgroundItem.get()) : nullptr;
        EXPECT_NE(nest, nullptr);
        run.Frames(10);
        return nest;
    }

    // A tap on the thing in the nest shows the nest's help card; a tap on the card opens what it
    // tells of, which is in front then.
    void OpenNestCard(EggNestItem& nest, const engine::Vector3& at) {
        ASSERT_TRUE(run.Play(Tap(At(at))));
        run.Frames(30);
        ASSERT_TRUE(nest.helpCanvas->activeInHierarchy());
        ASSERT_TRUE(run.Play(Tap(At(nest.helpCanvas->transform().position()))));
        run.Frames(5);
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
    ASSERT_NE(rename->titleText.get(), nullptr);
    ExpectReadable(*rename->titleText);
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
    EggNestItem* nest = PutDownNest();
    ASSERT_NE(nest, nullptr);
    const engine::Vector3 at = nest->transform().position();

    // Empty: a tap shows the card, the card opens the laying details of both amoebas.
    OpenNestCard(*nest, at);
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
    OpenNestCard(*nest, nest->eggItem()->transform().position());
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

TEST_F(AmoebaScreens, TheDetailsScreensStateBarsKeepToTheirRow) {
    TapAmoeba(Amoeba(0));
    Press(playground->amoebaInfoPopup->contents->GetComponentInChildren<InfoButton>());
    auto* details = InFront<AmoebaDetailsScreen>();
    ASSERT_NE(details, nullptr);
    run.Frames(30);

    // The bars of the states up to the medium detail level, in the table's order.
    engine::ui::HorizontalLayoutGroup* row = details->barEntriesLayout.get();
    ASSERT_NE(row, nullptr);
    const std::vector<InfoVerticalImageProgress*> bars =
        row->gameObject().GetComponentsInChildren<InfoVerticalImageProgress>();
    std::vector<std::string> titles;
    for (auto* bar : bars) titles.push_back(bar->text());
    ASSERT_EQ(titles, (std::vector<std::string>{"Mood", "Hunger", "Stress", "Boredom"}));

    // Width 0.2 of the row and spacing 0.65 of that, both shrunk (by 0.9 and 0.85) until they fit.
    const float W = engine::ui::RectTransform::Of(row->gameObject()).rect().width;
    float w = 0.2f * W, s = 0.65f * w;
    while (4.0f * w + 3.0f * s > W) {
        s *= 0.85f;
        w *= 0.9f;
    }
    EXPECT_NEAR(row->spacing, s, 0.01f);

    // What the icons must keep clear of: the vial as drawn and the lines of facts.
    const engine::Rect rowRect = OnScreen(*row);
    AmoebaVial* vial = details->vial.get();
    ASSERT_NE(vial, nullptr);
    engine::Camera* vialCamera = details->vialCamera.get();
    ASSERT_NE(vialCamera, nullptr);
    const engine::Vector3 centre = vialCamera->WorldToScreenPoint(vial->vialCollider->transform().position());
    const engine::Vector3 edge = vialCamera->WorldToScreenPoint(vial->vialCollider->transform().position() +
                                                                engine::Vector3(vial->WorldRadius(), 0, 0));
    const float radius = edge.x - centre.x;
    ASSERT_GT(radius, 10.0f);
    const engine::Rect vialRect(centre.x - radius, centre.y - radius, 2 * radius, 2 * radius);
    EXPECT_TRUE(Within(vialRect, OnScreen(*details->vialLocation)));
    EXPECT_FALSE(Overlap(vialRect, rowRect)) << Describe(vialRect) << " over the bars " << Describe(rowRect);
    ASSERT_EQ(details->textEntries.size(), 4u);
    std::vector<engine::Rect> lines;
    for (const auto& line : details->textEntries) {
        ASSERT_NE(line.get(), nullptr);
        ExpectReadable(*line);
        lines.push_back(OnScreen(*line));
        EXPECT_FALSE(Overlap(lines.back(), vialRect)) << line->text();
        EXPECT_FALSE(Overlap(lines.back(), rowRect)) << line->text();
    }
    EXPECT_EQ(details->textEntries[3]->text().rfind("Gender: ", 0), 0u);

    std::vector<engine::Rect> icons, labels;
    for (auto* bar : bars) {
        SCOPED_TRACE(bar->text());
        const engine::Rect barRect = OnScreen(*bar);
        EXPECT_NEAR(engine::ui::RectTransform::Of(bar->gameObject()).rect().width, w, 0.01f);
        EXPECT_TRUE(Within(barRect, rowRect)) << Describe(barRect) << " in " << Describe(rowRect);

        ASSERT_NE(bar->image.get(), nullptr);
        ASSERT_TRUE(bar->image->isActiveAndEnabled());
        ASSERT_NE(bar->image->sprite, nullptr);
        const engine::Rect icon = OnScreen(bar->image->rectTransform());
        EXPECT_GT(icon.width, 10.0f);
        EXPECT_NEAR(icon.width, icon.height, 0.5f);
        EXPECT_TRUE(Within(icon, barRect)) << Describe(icon) << " in " << Describe(barRect);
        const engine::Rect background = OnScreen(*bar->backgroundBar);
        EXPECT_FALSE(Overlap(icon, background)) << Describe(icon) << " over " << Describe(background);
        EXPECT_FALSE(Overlap(icon, vialRect)) << Describe(icon) << " over the vial " << Describe(vialRect);
        for (const engine::Rect& line : lines)
            EXPECT_FALSE(Overlap(icon, line)) << Describe(icon) << " over a line " << Describe(line);

        engine::ui::Text* label = bar->label();
        ASSERT_NE(label, nullptr);
        ExpectReadable(*label);
        const engine::Rect labelRect = OnScreen(label->rectTransform());
        EXPECT_GE(labelRect.y, barRect.y - 0.5f);
        EXPECT_FALSE(Overlap(labelRect, background));
        EXPECT_FALSE(Overlap(labelRect, icon));
        icons.push_back(icon);
        labels.push_back(labelRect);
    }
    for (size_t i = 1; i < bars.size(); ++i) {
        EXPECT_FALSE(Overlap(icons[i - 1], icons[i])) << i;
        EXPECT_FALSE(Overlap(labels[i - 1], labels[i])) << i;
    }
}

// What the player sees of the details and the "Laying Eggs" screens: every text whole in its
// place, and each gallery slot of the details holding its entry's picture.
TEST_F(AmoebaScreens, TheDetailsAndLayingScreensShowEveryPartWhole) {
    TapAmoeba(Amoeba(0));
    Press(playground->amoebaInfoPopup->contents->GetComponentInChildren<InfoButton>());
    auto* details = InFront<AmoebaDetailsScreen>();
    ASSERT_NE(details, nullptr);
    run.Frames(30);
    EXPECT_TRUE(game_run::Legible(*details->screenTitle));
    for (const auto& line : details->textEntries)
        if (line && !line->text().empty()) {
            EXPECT_TRUE(game_run::Legible(*line));
        }
    for (auto* bar :
         details->barEntriesLayout->gameObject().GetComponentsInChildren<InfoVerticalImageProgress>())
        EXPECT_TRUE(game_run::Seen(bar->gameObject())) << bar->text();
    int slots = 0;
    for (const auto& held : details->mediaEntries) {
        AmoebaMediaSlot* slot = held.get();
        if (!slot || !slot->gameObject().activeInHierarchy()) continue;
        ++slots;
        if (slot->HasEntry()) {
            ASSERT_TRUE(slot->picture->gameObject().activeInHierarchy()) << "a slot without its picture";
            EXPECT_TRUE(game_run::Seen(slot->picture->gameObject()));
        }
    }
    EXPECT_GT(slots, 0) << "the new amoeba's birth certificate";
    for (auto* button : {details->backButton.get(), details->changeNameButton.get()})
        EXPECT_TRUE(game_run::Legible(*button->gameObject().GetComponentInChildren<engine::ui::Text>()));
    ASSERT_TRUE(run.Play("key escape\nwait 1\n"));
    ASSERT_TRUE(run.FramesUntil(InPlay, 300));

    EggNestItem* nest = PutDownNest();
    ASSERT_NE(nest, nullptr);
    OpenNestCard(*nest, nest->transform().position());
    run.Frames(25);
    auto* laying = InFront<LayEggDetailsScreen>();
    ASSERT_NE(laying, nullptr);
    for (LayEggDetailsPanel* panel : {laying->leftPanel.get(), laying->rightPanel.get()}) {
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(game_run::Legible(*panel->messageText));
    }
}

// A baby, a child and an adult each fit their vial on the details screen and on the "Laying Eggs"
// screen, and the glass behind them shows whole inside the rim.
TEST_F(AmoebaScreens, FromBabyToAdultEachAmoebaFitsItsVialOnTheDetailsAndLayingScreens) {
    EggNestItem* nest = PutDownNest();
    ASSERT_NE(nest, nullptr);
    struct Stage {
        const char* name;
        double daysBefore;
        int fewestSpheres, mostSpheres;
        float glassSeen;
    };
    // A baby of one sphere; a child that cannot lay eggs yet (eight spheres at most); an adult of
    // all ten. A baby's size comes from its genes: a large one still leaves a fifth of the glass in
    // sight.
    for (const Stage& stage :
         {Stage{"baby", 0, 1, 1, 0.2f}, Stage{"child", 3, 2, 8, 0.05f}, Stage{"adult", 7, 10, 10, 0.05f}}) {
        SCOPED_TRACE(stage.name);
        if (stage.daysBefore > 0) run.PassTime(stage.daysBefore * 86400.0, 3600);
        run.Frames(30);
        for (size_t i = 0; i < 2; ++i) {
            EXPECT_GE(Amoeba(i).numberOfSpheres(), stage.fewestSpheres);
            EXPECT_LE(Amoeba(i).numberOfSpheres(), stage.mostSpheres);
        }

        Press(playground->gameStateInfoPanel->amoebaStatePanels[0].get());
        auto* details = InFront<AmoebaDetailsScreen>();
        ASSERT_NE(details, nullptr);
        run.Frames(30);
        ASSERT_NE(details->vial.get(), nullptr);
        ExpectHeldWithinTheRim(*details->vial, stage.glassSeen);
        ASSERT_TRUE(run.Play("key escape\nwait 1\n"));
        ASSERT_TRUE(run.FramesUntil(InPlay, 300));

        OpenNestCard(*nest, nest->transform().position());
        run.Frames(25);
        auto* laying = InFront<LayEggDetailsScreen>();
        ASSERT_NE(laying, nullptr);
        for (LayEggDetailsPanel* panel : {laying->leftPanel.get(), laying->rightPanel.get()}) {
            ASSERT_NE(panel, nullptr);
            ASSERT_NE(panel->vial.get(), nullptr);
            ExpectHeldWithinTheRim(*panel->vial, stage.glassSeen);
        }
        ASSERT_TRUE(run.Play("key escape\nwait 1\n"));
        ASSERT_TRUE(run.FramesUntil(InPlay, 300));
    }
}

}  // namespace
