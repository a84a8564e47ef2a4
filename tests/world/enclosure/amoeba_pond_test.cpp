// The pond on a phone-sized view, driven by scripted touches: the babies, the vials' size and
// place, catching, dropping outside, swapping, the next button and its hint, two fingers, the back
// key, the names, the enclosure prices and buying, and the hand-over to the playground.

#include "world/enclosure/amoeba_pond.h"

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "../amoeba/life/screens/screens_fixture.h"
#include "base/shell/screens/dialog_box.h"
#include "base/shell/screens/wait_panel.h"
#include "base/ui/effects/animated_hand_ui.h"
#include "base/ui/popup/info_popup_templates.h"
#include "base/ui/tutorial/tutorial_manager.h"
#include "base/ui/tutorial/tutorial_popup_panel.h"
#include "engine/core/templates.h"
#include "world/amoeba/life/amoeba_genetics.h"
#include "world/amoeba/life/amoeba_traits.h"
#include "world/amoeba/life/random_name_generator.h"
#include "world/enclosure/enclosure_links.h"
#include "world/enclosure/enclosure_maker.h"
#include "world/enclosure/enclosure_manager.h"
#include "world/enclosure/pond_links.h"

namespace {

// Opens the pond screen on fake services and plays it with scripted touches. SetUp points the link
// hooks at fields of the fixture, so a test sets coins, catalogue and ownership there and reads
// back events and purchases. OpenPond has to come first, as the touch helpers go through the pond
// it stores. From there a test catches two babies, clicks on to the names and the enclosures, and
// ends a purchase by calling the stored answers itself.
class AmoebaPondTest : public screens_fixture::ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        InfoPopupTemplates::Register();
        EnclosureManager::RegisterModelTemplates();
        AmoebaPond::RegisterTemplate();
        RandomNameGenerator::Reset();
        // Very short lists make equal draws likely, which puts the rule that the two suggested
        // names differ to a real test.
        const TextAsset female{"female", "Ann\nBea"}, male{"male", "Carl\nDan"}, last{"last", "Smith"};
        RandomNameGenerator::Initialize(&female, &male, &last);
        auto& managers = engine::GameObject::Create("Managers");
        enclosureManager = &managers.AddComponent<EnclosureManager>();
        tutorials = &managers.AddComponent<TutorialManager>();
        // Each event adds its name to the list, so repeats can be counted, but only the parameters
        // of the latest event of that name are kept.
        PondLinks::customEvent = [this](std::string_view name, const std::map<std::string, std::string>& p) {
            sent.push_back(std::string(name));
            parameters[std::string(name)] = p;
        };
        // Returns a copy, or nothing for an unknown SKU. The catalogue is looked up on each call,
        // so a price changed during a test is seen by the next lookup.
        PondLinks::getInventoryItemBySKU =
            [this](const std::string& sku) -> std::optional<PondCatalogueItem> {
            auto it = catalogue.find(sku);
            if (it == catalogue.end()) return std::nullopt;
            return it->second;
        };
        PondLinks::isCataloguePopulated = [this] { return populated; };
        PondLinks::hasFreeEnclosure = [this] { return ownsFreeEnclosure; };
        PondLinks::numberOfCoins = [this] { return coins; };
        // Nothing is answered here. The callbacks are stored, so the purchase stays open until the
        // test calls cancelled, failed or succeeded.
        PondLinks::startBuyItemWorkflow = [this](const PondCatalogueItem& item,
                                                 PondLinks::BuyAnswers answers) {
            purchases.push_back(item.sku);
            pendingAnswers = std::move(answers);
        };
        EnclosureLinks::isInternetReachable = [] { return true; };
        EnclosureLinks::isAuthenticated = [] { return true; };
        managersObject = &managers;
    }
    void TearDown() override {
        // The hooks capture this fixture, so they are cleared before it is destroyed; a later call
        // would otherwise use a dead object.
        PondLinks::Clear();
        EnclosureLinks::Clear();
        RandomNameGenerator::Reset();
        // The pointer is set last in SetUp, so it is null when SetUp did not get that far.
        if (managersObject) engine::DestroyImmediate(*managersObject);
        ScreensTest::TearDown();
    }

    AmoebaPond& OpenPond() {
        ScreenManager& manager = Manager({AmoebaPond::TemplateName});
        screens = &manager;
        pond = manager.CreateActiveScreen<AmoebaPond>(ScreenManager::ScreenGroup::Normal, true);
        EXPECT_NE(pond, nullptr);
        // A few frames for the screen to start up and lay itself out before positions are read
        // from it.
        game.Step(6);
        return *pond;
    }

    // Empty slots are skipped and the pond's order is kept, so in a fresh pond index i is also the
    // place on the circle.
    std::vector<AmoebaMaker*> Babies() const {
        std::vector<AmoebaMaker*> list;
        for (const auto& a : pond->amoebas)
            if (a) list.push_back(a.get());
        return list;
    }
    engine::Vector2 ScreenOf(AmoebaMaker& amoeba, engine::Camera& view) const {
        const engine::Vector3 p = view.WorldToScreenPoint(amoeba.GetAmoebaWorldCenterPosition(true));
        return {p.x, p.y};
    }
    // Babies are projected through the pond's camera and vials through their own. Both results are
    // screen pixels, so a drag can start at one and end at the other.
    engine::Vector2 PondScreen(AmoebaMaker& amoeba) const { return ScreenOf(amoeba, *pond->pondCamera); }
    engine::Vector2 VialScreen(int index) const {
        const engine::Vector3 p =
            pond->vialsCamera->WorldToScreenPoint(pond->vials[size_t(index)]->transform().position());
        return {p.x, p.y};
    }
    void Press(int finger, engine::Vector2 at) {
        script().TouchDown(finger, at);
        // The press gets a frame of its own, so the amoeba is picked up before the finger starts
        // to move.
        game.Step();
    }
    void MoveTo(int finger, engine::Vector2 from, engine::Vector2 to, int steps = 12) {
        for (int k = 1; k <= steps; ++k) {
            // Runs from 1/steps to exactly 1: with 12 steps the third is a quarter of the way, and
            // the last puts the finger precisely on the target.
            const float t = float(k) / float(steps);
            script().TouchMove(finger, from + (to - from) * t);
            game.Step();
        }
    }
    void Lift(int finger) {
        script().TouchUp(finger);
        // 40 frames let the dropped amoeba finish easing into place. A test that needs the moments
        // just after the drop has to lift the finger itself.
        game.Step(40);
    }
    void Drag(AmoebaMaker& amoeba, engine::Vector2 to, int finger = 0) {
        // Taken before the press, since the amoeba moves along with the finger afterwards.
        const engine::Vector2 from = PondScreen(amoeba);
        Press(finger, from);
        MoveTo(finger, from, to);
        Lift(finger);
    }
    void CatchTwo() {
        // Babies 0 and 4 start on opposite sides of the circle, at 0 and 180 degrees. The first
        // goes into the left vial, the second into the right.
        auto babies = Babies();
        Drag(*babies[0], VialScreen(0));
        Drag(*babies[4], VialScreen(1));
    }
    void Click(engine::ui::Button* button) {
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_NE(button, nullptr);
        // Fires the click event itself, without a touch, so whether the button is usable has to be
        // checked separately.
        button->onClick.Invoke();
        game.Step(2);
    }
    int Sent(std::string_view name) const { return int(std::count(sent.begin(), sent.end(), name)); }
    std::string PriceText(int i) const { return pond->enclosurePrices[size_t(i)]->text(); }

    engine::GameObject* managersObject = nullptr;
    EnclosureManager* enclosureManager = nullptr;
    TutorialManager* tutorials = nullptr;
    ScreenManager* screens = nullptr;
    AmoebaPond* pond = nullptr;
    std::vector<std::string> sent;
    std::map<std::string, std::map<std::string, std::string>> parameters;
    std::map<std::string, PondCatalogueItem> catalogue;
    // Separate from the catalogue's contents: while this is false, prices read N/A even for an
    // item that is listed.
    bool populated = false;
    // When false, button 0 gives the free basic enclosure. When true there is no free one, and
    // button 0 sells the meadow from the catalogue.
    bool ownsFreeEnclosure = false;
    int64_t coins = 0;
    std::vector<std::string> purchases;
    // Filled when a purchase starts; calling a member before that would call an empty function.
    PondLinks::BuyAnswers pendingAnswers;
};

TEST_F(AmoebaPondTest, AFreshPondHasEightBabiesOnACircleAndEmptyVials) {
    AmoebaPond& p = OpenPond();
    auto babies = Babies();
    ASSERT_EQ(babies.size(), 8u);
    // The circle's radius is 15 % of the shorter inner side, so the babies keep clear of the walls
    // whatever the pond's shape.
    const float r = std::min(p.enclosureMaker->InnerWidth(), p.enclosureMaker->InnerHeight()) * 0.15f;
    for (size_t i = 0; i < babies.size(); ++i) {
        // Baby i sits at i * 45 degrees: baby 0 at (r, 0), baby 2 at (0, r), baby 4 at (-r, 0).
        const float a = float(i) * 2.0f * 3.14159265f / 8.0f;
        const engine::Vector3 local = babies[i]->transform().localPosition();
        EXPECT_NEAR(local.x, std::cos(a) * r, 0.01f) << i;
        EXPECT_NEAR(local.y, std::sin(a) * r, 0.01f) << i;
    }
    EXPECT_EQ(p.NumberOfAmoebasInVials(), 0);
    EXPECT_FALSE(p.finishedButton->interactable());
    EXPECT_EQ(Sent("PondEventEntered"), 1);
    // The hint starts at the left vial; the right hand takes over once the left one is full.
    EXPECT_TRUE(p.leftHand->IsAnimating());
    EXPECT_FALSE(p.rightHand->IsAnimating());
}

TEST_F(AmoebaPondTest, VialsAreAnEighthOfTheViewWideAndReachPastTheLowerCorners) {
    AmoebaPond& p = OpenPond();
    engine::Camera& vialsCamera = *p.vialsCamera;
    // The lower corners of the view in world units, from which the vials' size and place are
    // worked out.
    const engine::Vector3 A = vialsCamera.ViewportToWorldPoint({0, 0, 0}),
                          B = vialsCamera.ViewportToWorldPoint({1, 0, 0});
    const float worldWidth = B.x - A.x;
    // This is the radius, so a vial's full width is 24.8 % of the view.
    const float r = 0.124f * worldWidth;
    for (int i = 0; i < 2; ++i) EXPECT_NEAR(p.vials[size_t(i)]->WorldRadius(), r, 0.001f) << i;
    const engine::Vector3 left = p.vials[0]->transform().position(),
                          right = p.vials[1]->transform().position();
    // 0.096 r past the side edge and 0.1 r past the bottom edge.
    EXPECT_NEAR(left.x - r, A.x - 0.096f * r, 0.001f);
    EXPECT_NEAR(left.y - r, A.y - 0.1f * r, 0.001f);
    EXPECT_NEAR(right.x + r, B.x + 0.096f * r, 0.001f);
    EXPECT_NEAR(right.y - r, A.y - 0.1f * r, 0.001f);
    // In pixels: 12.4 % of the 1080-pixel view.
    EXPECT_NEAR(vialsCamera.WorldToScreenPoint(left + engine::Vector3(r, 0, 0)).x - VialScreen(0).x, 133.92f,
                0.5f);
}

TEST_F(AmoebaPondTest, CatchingTwoMakesNextUsableAndShowsItsHintOnce) {
    AmoebaPond& p = OpenPond();
    auto babies = Babies();
    ASSERT_NE(p.dragTutorialPanel.get(), nullptr);
    Drag(*babies[0], VialScreen(0));
    EXPECT_EQ(p.vials[0]->containedAmoeba(), babies[0]);
    // One caught amoeba is not enough for next, but it already ends the drag hint and moves the
    // hand to the other vial.
    EXPECT_FALSE(p.finishedButton->interactable());
    EXPECT_EQ(p.dragTutorialPanel.get(), nullptr);
    EXPECT_FALSE(p.leftHand->IsAnimating());
    EXPECT_TRUE(p.rightHand->IsAnimating());
    Drag(*babies[4], VialScreen(1));
    EXPECT_EQ(p.vials[1]->containedAmoeba(), babies[4]);
    EXPECT_TRUE(p.finishedButton->interactable());
    ASSERT_NE(p.pressNextTutorialPanel.get(), nullptr);
    EXPECT_EQ(p.pressNextTutorialPanel->tutorialEntry, "PondPressNext");
    EXPECT_TRUE(p.pressNextTutorialPanel->gameObject().activeSelf());
    EXPECT_EQ(Sent("PondEventTwoAmoebasCaught"), 1);
    // The amoeba has eased into the middle of its vial at its normal size.
    EXPECT_NEAR(babies[0]->transform().localScale().x, 1.0f, 0.11f);
    EXPECT_TRUE(p.animatingAmoebas.empty());

    // Out of a vial: next is unusable (the touch outside the hint dismissed it); back in: next
    // is usable again, with no second hint and no second event.
    Drag(*babies[4], PondScreen(*babies[1]) + engine::Vector2(0, 200));
    EXPECT_EQ(p.vials[1]->containedAmoeba(), nullptr);
    EXPECT_FALSE(p.finishedButton->interactable());
    EXPECT_EQ(p.pressNextTutorialPanel.get(), nullptr);
    Drag(*babies[4], VialScreen(1));
    EXPECT_TRUE(p.finishedButton->interactable());
    EXPECT_EQ(p.pressNextTutorialPanel.get(), nullptr);
    EXPECT_EQ(Sent("PondEventTwoAmoebasCaught"), 1);

    // A new pond around full vials: the two caught ones and six new babies.
    p.RecreateAmoebas();
    game.Step(3);
    const auto refilled = Babies();
    ASSERT_EQ(refilled.size(), 8u);
    EXPECT_EQ(refilled[0], babies[0]);
    EXPECT_EQ(refilled[1], babies[4]);
    for (size_t i = 2; i < refilled.size(); ++i)
        EXPECT_FALSE(p.IsAmoebaPlacedInVial(refilled[i]->amoebaController()));
}

TEST_F(AmoebaPondTest, AnAmoebaDroppedOutsideTheWallsComesBackInsideAtItsNormalSize) {
    AmoebaPond& p = OpenPond();
    AmoebaMaker& baby = *Babies()[2];
    // The top middle of the view lies past the pond's top wall.
    Drag(baby, {540.0f, 1900.0f});
    EXPECT_FALSE(p.IsAmoebaPlacedInVial(baby.amoebaController()));
    // In the enclosure's own space the origin is its middle, so half the inner width and height
    // are the limits on either side.
    const engine::Vector3 centre =
        p.enclosureMaker->transform().InverseTransformPoint(baby.GetAmoebaWorldCenterPosition(false));
    EXPECT_LE(std::abs(centre.y), p.enclosureMaker->InnerHeight() * 0.5f + 0.01f);
    EXPECT_LE(std::abs(centre.x), p.enclosureMaker->InnerWidth() * 0.5f + 0.01f);
    EXPECT_NEAR(baby.transform().localScale().x, 1.0f, 0.11f);
    // The amoeba must be moving by itself again once the drop is finished.
    EXPECT_FALSE(baby.amoebaController()->paused);
}

TEST_F(AmoebaPondTest, DroppingOnAFullVialSwapsTheOldAmoebaBackIntoThePond) {
    AmoebaPond& p = OpenPond();
    auto babies = Babies();
    Drag(*babies[0], VialScreen(0));
    const engine::Vector2 from = PondScreen(*babies[3]);
    Press(0, from);
    MoveTo(0, from, VialScreen(0));
    // Lifted by hand with only two frames, because the 40 frames of Lift would let the swapped-out
    // amoeba grow back before its small size is checked.
    script().TouchUp(0);
    game.Step(2);
    EXPECT_EQ(p.vials[0]->containedAmoeba(), babies[3]);
    // The old one restarts small at the pond's centre and grows back.
    EXPECT_LT(babies[0]->transform().localScale().x, 0.5f);
    const engine::Vector3 centre = babies[0]->GetAmoebaWorldCenterPosition(true);
    const engine::Vector3 origin = p.pondBabiesContainer->position();
    EXPECT_NEAR(centre.x, origin.x, 1.0f);
    EXPECT_NEAR(centre.y, origin.y, 1.0f);
    // Now long enough for the regrowth to finish.
    game.Step(60);
    EXPECT_NEAR(babies[0]->transform().localScale().x, 1.0f, 0.11f);
    EXPECT_FALSE(p.IsAmoebaPlacedInVial(babies[0]->amoebaController()));
}

TEST_F(AmoebaPondTest, TwoFingersHoldTwoAmoebasAndLightBothVials) {
    AmoebaPond& p = OpenPond();
    auto babies = Babies();
    // Two babies away from the drag hint over the left vial.
    const engine::Vector2 a = PondScreen(*babies[0]), b = PondScreen(*babies[2]);
    // Both touches begin in the same frame, so each finger must be matched to its own amoeba.
    script().TouchDown(0, a).TouchDown(1, b);
    game.Step();
    EXPECT_EQ(p.draggingAmoebas.size(), 2u);
    for (int k = 1; k <= 12; ++k) {
        const float t = float(k) / 12.0f;
        script().TouchMove(0, a + (VialScreen(0) - a) * t).TouchMove(1, b + (VialScreen(1) - b) * t);
        game.Step();
    }
    EXPECT_TRUE(p.vials[0]->vialSelected());
    EXPECT_TRUE(p.vials[1]->vialSelected());
    // A second finger on a held amoeba is refused.
    TouchHandler::TouchInfo again(5, a, engine::TouchPhase::Began, &babies[0]->gameObject(),
                                  TouchHandler::TouchType::Amoeba, nullptr);
    EXPECT_FALSE(p.HandleTouchDown(again));
    script().TouchUp(0).TouchUp(1);
    game.Step(40);
    EXPECT_EQ(p.NumberOfAmoebasInVials(), 2);
    // The highlight belongs to the drag and has to go out with the drop, even though the vial is
    // now full.
    EXPECT_FALSE(p.vials[0]->vialSelected());
    EXPECT_FALSE(p.vials[1]->vialSelected());
}

TEST_F(AmoebaPondTest, NamesAreSuggestedCleanedKeptAndNeededForDone) {
    AmoebaPond& p = OpenPond();
    CatchTwo();
    Click(p.finishedButton.get());
    ASSERT_EQ(p.currentCanvas, AmoebaPond::Canvases::NameCanvas);
    EXPECT_EQ(Sent("PondEventAmoebaNamesEntered"), 1);
    const std::string left = p.leftVialNameField->text(), right = p.rightVialNameField->text();
    EXPECT_FALSE(left.empty());
    EXPECT_NE(left, right);
    EXPECT_TRUE(p.nameFinishedButton->interactable());
    // The vials sit under their name fields.
    auto corners = engine::ui::RectTransform::Of(p.leftVialNameField->gameObject()).GetWorldCorners();
    // Corners come in world units unless the canvas is an overlay, where they are pixels already.
    // They are projected through the canvas's camera, or the fixture's if it has none, to be
    // comparable with the vial's screen position.
    if (const auto* canvas = engine::ui::Canvas::Of(p.leftVialNameField->gameObject());
        canvas && canvas->renderMode() != engine::ui::RenderMode::ScreenSpaceOverlay)
        for (auto& corner : corners)
            corner = (canvas->worldCamera ? canvas->worldCamera.get() : camera)->WorldToScreenPoint(corner);
    // The vials need time to move from the pond's corners to their places under the fields.
    game.Step(60);
    EXPECT_LT(VialScreen(0).y, corners[0].y);
    // Corners 0 and 3 are the lower left and lower right, so their mean is the middle of the
    // field.
    EXPECT_NEAR(VialScreen(0).x, (corners[0].x + corners[3].x) * 0.5f, 2.0f);

    // A suggestion avoids the other field, whatever the draw.
    for (int i = 0; i < 10; ++i) {
        p.RandomRightName();
        EXPECT_NE(p.rightVialNameField->text(), p.leftVialNameField->text());
    }

    // Spaces alone do not make a name, so done is refused although the field is not empty.
    p.leftVialNameField->setText("   ");
    EXPECT_FALSE(p.nameFinishedButton->interactable());
    // Line breaks and the delete character are dropped, which leaves nothing.
    p.leftVialNameField->setText("\n\r\x7F");
    EXPECT_FALSE(p.nameFinishedButton->interactable());
    EXPECT_EQ(p.leftVialNameField->text(), "");
    // The literal is split after \xFF because the letters a to f would otherwise be read as more
    // hex digits of the escape.
    p.leftVialNameField->setText(
        "Mary\nAnn\xFF"
        "abcdefghijklmnopqrstuvwxyz");
    // The line break is gone, the invalid byte has become the replacement character, and the text
    // is cut at 24 characters: 7 for MaryAnn, 1 for the replacement and 16 letters, a to p. The
    // limit counts characters, not bytes, as the replacement takes three bytes.
    EXPECT_EQ(p.leftVialNameField->text(),
              "MaryAnn\xEF\xBF\xBD"
              "abcdefghijklmnop");
    // The outer spaces stay in the field while it is edited and are trimmed only when done writes
    // the name to the amoeba.
    p.leftVialNameField->setText("  Mia ");
    EXPECT_TRUE(p.nameFinishedButton->interactable());

    // Back to the pond and forward: the edited name stays, the untouched suggestion is replaced
    // only when it is still the suggestion.
    const std::string suggestion = p.rightVialNameField->text();
    PressBack();
    EXPECT_EQ(p.currentCanvas, AmoebaPond::Canvases::PondCanvas);
    Click(p.finishedButton.get());
    EXPECT_EQ(p.leftVialNameField->text(), "  Mia ");
    EXPECT_EQ(p.rightAutoGeneratedName, p.rightVialNameField->text());
    (void)suggestion;

    Click(p.nameFinishedButton.get());
    EXPECT_EQ(p.currentCanvas, AmoebaPond::Canvases::SelectEnclosureCanvas);
    EXPECT_EQ(p.vials[0]->containedAmoeba()->traits->traitsRawValues.name, "Mia");
    EXPECT_EQ(p.vials[0]->containedAmoeba()->traits->traitsRawValues.dateOfBirth, p.dateOfBirth);
    EXPECT_EQ(Sent("PondEventSelectEnclosureEntered"), 1);
}

TEST_F(AmoebaPondTest, FastGrowersAreMarkedByALongPressOnTheNameCanvas) {
    AmoebaPond& p = OpenPond();
    p.allowFastGrowers = true;
    CatchTwo();
    // On the pond canvas a long press must do nothing; the same call counts only once the names
    // are shown.
    p.OnVialLongPress(p.vials[0].get());
    EXPECT_FALSE(p.leftVialFastGrower->activeSelf());
    Click(p.finishedButton.get());
    p.OnVialLongPress(p.vials[0].get());
    EXPECT_TRUE(p.leftVialFastGrower->activeSelf());
    EXPECT_FALSE(p.rightVialFastGrower->activeSelf());
    Click(p.nameFinishedButton.get());
    // The mark reaches the genes when done is pressed: a marked amoeba gets a negative natural
    // growth rate, the other keeps one of zero or more.
    EXPECT_LT(p.vials[0]->containedAmoeba()->genetics->geneticsRawValues.naturalGrowthRate, 0.0f);
    EXPECT_GE(p.vials[1]->containedAmoeba()->genetics->geneticsRawValues.naturalGrowthRate, 0.0f);
}

TEST_F(AmoebaPondTest, BackStepsThroughTheCanvasesAndWaitsWhileAPurchaseRuns) {
    // With no free enclosure on offer, button 0 leads to a purchase, which this test needs for its
    // wait panel.
    ownsFreeEnclosure = true;
    populated = true;
    coins = 5000;
    catalogue["enclosure_meadow"] = {"enclosure_meadow", "Meadow Enclosure", 1500};
    AmoebaPond& p = OpenPond();
    CatchTwo();
    Click(p.finishedButton.get());
    Click(p.nameFinishedButton.get());
    ASSERT_EQ(p.currentCanvas, AmoebaPond::Canvases::SelectEnclosureCanvas);
    p.OnEnclosureButtonPressed(0);
    game.Step(2);
    auto* dialog = screens->GetActiveScreen<DialogBox>(ScreenManager::ScreenGroup::Normal);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->messageText->text(), "Buy Meadow Enclosure for 1,500 coins?");
    dialog->buttonYes->onClick.Invoke();
    game.Step(2);
    ASSERT_EQ(purchases, std::vector<std::string>{"enclosure_meadow"});
    ASSERT_TRUE(p.WaitPanelShowing());
    EXPECT_EQ(p.waitPanel->messageText->text(), "Purchasing...");
    // The back key does nothing while the wait panel shows.
    PressBack();
    EXPECT_EQ(p.currentCanvas, AmoebaPond::Canvases::SelectEnclosureCanvas);
    // Cancelling takes the wait panel away, and from then on the back key works again, one canvas
    // at a time.
    pendingAnswers.cancelled(catalogue["enclosure_meadow"]);
    game.Step(2);
    EXPECT_FALSE(p.WaitPanelShowing());
    PressBack();
    EXPECT_EQ(p.currentCanvas, AmoebaPond::Canvases::NameCanvas);
    PressBack();
    EXPECT_EQ(p.currentCanvas, AmoebaPond::Canvases::PondCanvas);
    // Stepping back must not empty the vials.
    EXPECT_EQ(p.NumberOfAmoebasInVials(), 2);
}

TEST_F(AmoebaPondTest, PricesReadNotAvailableUntilTheCatalogueArrives) {
    ownsFreeEnclosure = true;
    // The item is listed but the catalogue is not marked as populated, so its price may not be
    // shown yet.
    catalogue["enclosure_meadow"] = {"enclosure_meadow", "Meadow Enclosure", 1500};
    AmoebaPond& p = OpenPond();
    EXPECT_EQ(p.freeEnclosureIndex, -1);
    EXPECT_EQ(PriceText(0), "N/A");
    EXPECT_EQ(PriceText(1), "N/A");  // model 2 does not exist
    CatchTwo();
    Click(p.finishedButton.get());
    Click(p.nameFinishedButton.get());
    p.OnEnclosureButtonPressed(0);
    game.Step(2);
    auto* dialog = screens->GetActiveScreen<DialogBox>(ScreenManager::ScreenGroup::Normal);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->messageText->text(),
              "Ensure you are connected to the internet to buy this item and try again.");
    EXPECT_TRUE(purchases.empty());
    // The event is numbered from 1, so button 0 reports as PondEnclosure1. It is sent for a failed
    // attempt too, with success set to false.
    EXPECT_EQ(parameters["PondEnclosure1"]["ParameterItemId"], "enclosure_meadow");
    EXPECT_EQ(parameters["PondEnclosure1"]["ParameterSuccess"], "false");
    dialog->buttonYes->onClick.Invoke();
    game.Step(2);
    ASSERT_EQ(screens->GetActiveScreen<DialogBox>(ScreenManager::ScreenGroup::Normal), nullptr);

    // The open pond notices the catalogue by itself in the next frame; it need not be opened
    // again.
    populated = true;
    game.Step();
    EXPECT_EQ(PriceText(0), "1,500 coins");
    catalogue["enclosure_meadow"].coinsCost = 2;
    game.Step();
    EXPECT_EQ(PriceText(0), "1,500 coins");  // filled once
}

TEST_F(AmoebaPondTest, ACatalogueCostOfNothingReadsFreeAndAsksWithoutAPrice) {
    ownsFreeEnclosure = true;
    populated = true;
    catalogue["enclosure_meadow"] = {"enclosure_meadow", "Meadow Enclosure", 0};
    AmoebaPond& p = OpenPond();
    EXPECT_EQ(PriceText(0), "Free!");
    catalogue["enclosure_meadow"].coinsCost = 1;
    // Passing true refills prices that are already shown; without it the first text would stay.
    p.PopulatePrices(true);
    // One coin takes the singular, and zero reads Free! instead of a number.
    EXPECT_EQ(PriceText(0), "1 coin");
    catalogue["enclosure_meadow"].coinsCost = 0;
    p.PopulatePrices(true);
    p.OnEnclosureButtonPressed(0);
    game.Step(2);
    auto* dialog = screens->GetActiveScreen<DialogBox>(ScreenManager::ScreenGroup::Normal);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->messageText->text(), "Buy Meadow Enclosure?");
}

TEST_F(AmoebaPondTest, TooFewCoinsBuyNothing) {
    ownsFreeEnclosure = true;
    populated = true;
    // One coin short of the price, the closest case that must still be refused.
    coins = 1499;
    catalogue["enclosure_meadow"] = {"enclosure_meadow", "Meadow Enclosure", 1500};
    AmoebaPond& p = OpenPond();
    p.OnEnclosureButtonPressed(0);
    game.Step(2);
    EXPECT_EQ(screens->GetActiveScreen<DialogBox>(ScreenManager::ScreenGroup::Normal), nullptr);
    EXPECT_TRUE(purchases.empty());
    EXPECT_EQ(p.openedPlayground.get(), nullptr);
}

TEST_F(AmoebaPondTest, TheFreeEnclosureOpensThePlaygroundWithTheTwoAmoebasAndLeavesOnlyIt) {
    AmoebaPond& p = OpenPond();
    EXPECT_EQ(p.freeEnclosureIndex, 0);
    EXPECT_EQ(PriceText(0), "Free!");
    CatchTwo();
    Click(p.finishedButton.get());
    p.leftVialNameField->setText("Mia");
    p.rightVialNameField->setText("Theo");
    Click(p.nameFinishedButton.get());
    // Everything to be compared is fetched before the button is pressed, because the pond goes
    // away after the hand-over.
    AmoebaMaker* left = p.vials[0]->containedAmoeba();
    AmoebaMaker* right = p.vials[1]->containedAmoeba();
    // A copy of the values, not a reference into the amoeba.
    const GeneticsValues leftGenes = left->genetics->geneticsRawValues;
    const Gender rightGender = right->genetics->geneticsRawValues.gender;
    p.OnEnclosureButtonPressed(0);
    AmoebaPlayground* playground = p.openedPlayground.get();
    ASSERT_NE(playground, nullptr);
    EXPECT_TRUE(purchases.empty());
    EXPECT_EQ(playground->enclosureSKU, "enclosure_basic");
    // Nothing was bought, so there is no GUID to pass on; a purchase hands over the one it was
    // given.
    EXPECT_TRUE(playground->newEnclosureGUID.IsEmpty());
    ASSERT_EQ(playground->inheritInfo.size(), 2u);
    // Entry 0 comes from the left vial and entry 1 from the right, names and genes alike.
    EXPECT_EQ(playground->inheritInfo[0].amoebaTraits.name, "Mia");
    EXPECT_EQ(playground->inheritInfo[1].amoebaTraits.name, "Theo");
    EXPECT_EQ(playground->inheritInfo[0].amoebaGenetics.bodyAspectRatio, leftGenes.bodyAspectRatio);
    EXPECT_EQ(playground->inheritInfo[1].amoebaGenetics.gender, rightGender);
    EXPECT_EQ(parameters["PondEventPondEnclosureSelected"]["ParameterItemId"], "enclosure_basic");
    // A Ref reads as null once its object is destroyed, whereas the raw pointers would dangle, so
    // these are used after the frames below.
    const engine::Ref<AmoebaPond> pondRef(pond);
    const engine::Ref<AmoebaPlayground> playgroundRef(playground);
    game.Step(2);
    EXPECT_EQ(pondRef.get(), nullptr);
    ASSERT_NE(playgroundRef.get(), nullptr);
    EXPECT_EQ(screens->GetActiveScreen<screens_fixture::BaseScreen>(ScreenManager::ScreenGroup::Normal),
              nullptr);
    const auto remaining = screens->GetAllActiveScreens(ScreenManager::ScreenGroup::Normal);
    ASSERT_EQ(remaining.size(), 1u);
    EXPECT_EQ(remaining[0], playground);
}

TEST_F(AmoebaPondTest, ABoughtEnclosureHandsItsGUIDToThePlayground) {
    ownsFreeEnclosure = true;
    populated = true;
    // Exactly the price, which must be enough.
    coins = 1500;
    catalogue["enclosure_meadow"] = {"enclosure_meadow", "Meadow Enclosure", 1500};
    AmoebaPond& p = OpenPond();
    CatchTwo();
    Click(p.finishedButton.get());
    Click(p.nameFinishedButton.get());
    p.OnEnclosureButtonPressed(0);
    game.Step(2);
    screens->GetActiveScreen<DialogBox>(ScreenManager::ScreenGroup::Normal)->buttonYes->onClick.Invoke();
    game.Step(2);
    // A failure shows the reason and keeps the selection open.
    pendingAnswers.failed(catalogue["enclosure_meadow"], "Not enough coins.");
    game.Step(2);
    EXPECT_FALSE(p.WaitPanelShowing());
    auto* dialog = screens->GetActiveScreen<DialogBox>(ScreenManager::ScreenGroup::Normal);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->messageText->text(), "Not enough coins.");
    EXPECT_EQ(p.currentCanvas, AmoebaPond::Canvases::SelectEnclosureCanvas);

    const engine::Guid bought = engine::Guid::NewGuid();
    // The same stored answers serve again after the failure, so success must work from the still
    // open selection.
    pendingAnswers.succeeded(catalogue["enclosure_meadow"], bought);
    // No frame is stepped in between: the playground has to exist as soon as the success callback
    // returns.
    AmoebaPlayground* playground = p.openedPlayground.get();
    ASSERT_NE(playground, nullptr);
    EXPECT_EQ(playground->enclosureSKU, "enclosure_meadow");
    EXPECT_EQ(playground->newEnclosureGUID, bought);
}

}  // namespace
