// The egg screens: the message table, the sub-message, babysitting, the egg's picture, its fitting
// into the rectangle and the spin of egg and stars; the lay-egg panels' skill bar and texts.

#include <string>

#include "engine/render/texture_2d.h"
#include "screens_fixture.h"
#include "world/amoeba/life/amoeba_traits.h"
#include "world/amoeba/life/screens/egg_details_screen.h"

namespace {

using Group = ScreenManager::ScreenGroup;

// Drives the egg screen with a fake egg whose progress, dirt, place and picture a test sets
// freely, and the lay-egg screen with a real amoeba and a stubbed skill level. The message and
// readiness rules are checked directly, without opening a screen. Other tests open a screen
// through the manager, step a few frames and then read its texts, sliders and transforms. The
// screen does not own its egg, so the egg has to live as long as frames are stepped.
class FakeEgg final : public EggDetailsSource {
public:
    // The defaults describe a plain case: half done, clean, in the nest and without a picture.
    double progressValue = 0.5;
    float dirt = 0.0f;
    bool inNest = true;
    std::shared_ptr<engine::Texture> texture;

    double progress() const override { return progressValue; }
    float dirtiness() const override { return dirt; }
    bool eggInNest() const override { return inNest; }
    std::shared_ptr<engine::Texture> RenderTexture() const override { return texture; }
};

class EggScreensTest : public screens_fixture::ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        // The links are static. They are cleared here and again in TearDown, so that a stub set by
        // one test cannot reach the next.
        EggScreenLinks::Clear();
        // Both templates are registered before the manager is given their names.
        EggDetailsScreen::RegisterTemplate();
        LayEggDetailsScreen::RegisterTemplate();
        manager = &Manager({EggDetailsScreen::TemplateName, LayEggDetailsScreen::TemplateName});
    }
    void TearDown() override {
        EggScreenLinks::Clear();
        ScreensTest::TearDown();
    }
    // A null egg stands for babysitting.
    EggDetailsScreen* OpenEgg(const EggDetailsSource* egg) {
        auto* screen = manager->CreateActiveScreen<EggDetailsScreen>(Group::Normal, true);
        EXPECT_NE(screen, nullptr);
        // Set before the first step, so that the screen's first frames already see the egg.
        screen->eggItem = egg;
        game.Step(3);
        return screen;
    }
    ScreenManager* manager = nullptr;
};

TEST_F(EggScreensTest, TheMessageTableRowByRow) {
    struct Case {
        float dirt;
        double progress;
        bool inNest;
        const char* message;
    };
    // Dirt above 0.25 is looked at together with progress. The nest changes the message only at
    // full progress, so the rows with 0.9 come in pairs with the same text.
    const Case cases[] = {
        {0.3f, 1.0, true, "Your egg is ready to hatch but needs to be cleaned first!"},
        {0.3f, 1.0, false,
         "Your egg is ready to hatch but needs to be placed in the nest and cleaned first!"},
        {0.3f, 0.9, true, "Your egg is dirty! Use the soap and spray bottle to clean it."},
        {0.3f, 0.9, false, "Your egg is dirty! Use the soap and spray bottle to clean it."},
        {0.1f, 1.0, true, "Your egg is ready! Tap it to make it hatch!"},
        {0.1f, 1.0, false, "Your egg is ready to hatch but needs to be placed in the nest first!"},
        {0.1f, 0.9, true, "Visit your egg frequently and keep it clean to help incubation."},
        {0.1f, 0.9, false, "Visit your egg frequently and keep it clean to help incubation."},
        // Exactly 0.25 counts as clean.
        {0.25f, 1.0, true, "Your egg is ready! Tap it to make it hatch!"},
    };
    for (const Case& c : cases) {
        FakeEgg egg;
        egg.dirt = c.dirt;
        egg.progressValue = c.progress;
        egg.inNest = c.inNest;
        EXPECT_EQ(EggDetailsScreen::MessageFor(&egg), c.message)
            << c.dirt << " " << c.progress << " " << c.inNest;
    }
}

TEST_F(EggScreensTest, AReadyEggOutsideTheNestShowsTheSubMessageBelowAnEmptyLine) {
    // No dirt, full progress and no nest pick the table's nest message. The screen then adds an
    // empty line and the sub-message, which MessageFor does not return.
    FakeEgg egg;
    egg.progressValue = 1.0;
    egg.inNest = false;
    auto* screen = OpenEgg(&egg);
    EXPECT_EQ(screen->messageText->text(),
              "Your egg is ready to hatch but needs to be placed in the nest first!\n\nWhen your egg starts "
              "shaking you can tap it to hatch your new amoeba.");
    EXPECT_TRUE(screen->readyImage->gameObject().activeSelf());
    // The target is checked because the bar's shown value may still be running towards it.
    EXPECT_FLOAT_EQ(screen->progressSlider->targetValue(), 1.0f);
}

TEST_F(EggScreensTest, BabysittingShowsOnlyItsMessageAndAnEmptyBar) {
    auto* screen = OpenEgg(nullptr);
    EXPECT_EQ(screen->messageText->text(), "Amoebas cannot lay or hatch an egg while babysitting.");
    EXPECT_FALSE(screen->readyImage->gameObject().activeSelf());
    // Gives the bar time to move if it had a target above 0.
    game.Step(30);
    EXPECT_FLOAT_EQ(screen->progressSlider->value(), 0.0f);
}

TEST_F(EggScreensTest, TheEggWearsItsOwnPictureAgainAfterEnable) {
    FakeEgg egg;
    egg.texture = engine::Texture2D::Create(8, 8, engine::TextureFormat::RGBA32, false);
    auto* screen = OpenEgg(&egg);
    engine::MaterialPropertyBlock block;
    // The picture is carried by the renderer's property block, so the material itself need not
    // change for each egg.
    screen->eggMeshRenderer->GetPropertyBlock(block);
    EXPECT_EQ(block.GetTexture("_MainTex"), egg.texture);
    // Wipes the picture first. The last check can then succeed only if switching the screen on
    // writes it again.
    screen->eggMeshRenderer->SetPropertyBlock(engine::MaterialPropertyBlock());
    screen->gameObject().SetActive(false);
    screen->gameObject().SetActive(true);
    game.Step();
    screen->eggMeshRenderer->GetPropertyBlock(block);
    EXPECT_EQ(block.GetTexture("_MainTex"), egg.texture);
}

TEST_F(EggScreensTest, TheEggFitsItsRectangleAndAnEmptyOneChangesNothing) {
    FakeEgg egg;
    auto* screen = OpenEgg(&egg);
    // The egg's circle (radius 1.4) now spans the rectangle's smaller side on screen.
    const float d = 2.0f * screen->eggCollider->radius() * screen->eggCollider->transform().lossyScale().x;
    // The egg's width in world units: twice the collider's radius, times the scale it gets from
    // itself and its parents.
    const engine::Vector2 size = screen->eggPosition->rect().size();
    // orthographicSize is half the height of the view, so the 1920 pixels cover twice that many
    // units.
    const float pixelsPerUnit = 1920.0f / (2.0f * screen->eggCamera->orthographicSize);
    EXPECT_NEAR(d * pixelsPerUnit, std::min(size.x, size.y), 0.5f);

    auto& egg3 = screen->eggCollider->transform();
    // Copies of the values, as egg3 is a reference and would show any later change.
    const engine::Vector3 scale = egg3.localScale(), position = egg3.position();
    // Anchors that meet in one point and a zero size delta leave a rectangle without area. Layout
    // is then called directly and has to keep the earlier fit.
    screen->eggPosition->setAnchorMin({0.5f, 0.5f});
    screen->eggPosition->setAnchorMax({0.5f, 0.5f});
    screen->eggPosition->setSizeDelta({0, 0});
    screen->Layout();
    EXPECT_EQ(egg3.localScale(), scale);
    EXPECT_EQ(egg3.position(), position);
}

TEST_F(EggScreensTest, TheEggTurnsAndEachStarRingSlowerThanTheOneBefore) {
    FakeEgg egg;
    auto* screen = OpenEgg(&egg);
    const float before0 = screen->spiralStarColliders[0]->transform().eulerAngles().z;
    const float before1 = screen->spiralStarColliders[1]->transform().eulerAngles().z;
    // The angles are subtracted plainly, which works as long as no ring passes 360 degrees during
    // these steps.
    game.Step(30);
    const float turned0 = screen->spiralStarColliders[0]->transform().eulerAngles().z - before0;
    const float turned1 = screen->spiralStarColliders[1]->transform().eulerAngles().z - before1;
    EXPECT_GT(turned0, 0.0f);
    // The second ring turns at 0.6 of the first one's speed: 10 degrees of the first go with 6 of
    // the second.
    EXPECT_NEAR(turned1 / turned0, 0.6f, 1e-3f);
    EXPECT_EQ(manager->GetCurrentScreen(Group::Normal), screen);
    // The back button closes the egg screen and leaves the one screen beneath it.
    PressBack();
    EXPECT_EQ(manager->NumActiveScreen(Group::Normal), 1);
}

TEST_F(EggScreensTest, TheLayEggTextsBySkill) {
    // A bare panel is enough, since the readiness is worked out from the arguments: old enough,
    // skill, name and pronoun.
    LayEggDetailsPanel panel;
    const auto notReady = panel.ReadinessFor(true, 0.6f, "Ann", "her");
    EXPECT_EQ(notReady.message, "Ann is not yet ready to lay an egg");
    EXPECT_FLOAT_EQ(notReady.target, 0.6f);
    EXPECT_FALSE(notReady.ready);
    // A skill above 1 counts as ready, and the bar's target is held to 1.
    const auto ready = panel.ReadinessFor(true, 1.3f, "Ann", "her");
    EXPECT_EQ(ready.message, "Ann is ready! Pet her when straining to help her lay an egg.");
    EXPECT_FLOAT_EQ(ready.target, 1.0f);
    EXPECT_TRUE(ready.ready);
    // Age is decided before skill: even 1.3 gives an empty bar and the message about age.
    const auto young = panel.ReadinessFor(false, 1.3f, "Bob", "him");
    EXPECT_EQ(young.message, "Bob is not old enough to lay an egg");
    EXPECT_FLOAT_EQ(young.target, 0.0f);
}

TEST_F(EggScreensTest, OneAmoebaShowsOnePanelWithItsCopyInTheVial) {
    AmoebaMaker& amoeba = MakeAmoeba();
    amoeba.traits->traitsRawValues.name = "Ann";
    // An adult with this skill would get a target of 0.6, so the 0 checked below shows that age
    // has the first word. Set before the screen opens, so it is there when the panel asks.
    EggScreenLinks::layEggSkillLevel = [](AmoebaMaker&) { return std::optional<float>(0.6f); };
    auto* screen = manager->CreateActiveScreen<LayEggDetailsScreen>(Group::Normal, true);
    ASSERT_NE(screen, nullptr);
    screen->setLeftAmoeba(&amoeba);
    screen->setRightAmoeba(nullptr);
    // The panel needs a few frames to make its copy of the amoeba and place it in the vial.
    game.Step(4);
    LayEggDetailsPanel* left = screen->leftPanel.get();
    EXPECT_FALSE(screen->rightPanel->gameObject().activeSelf());
    // Young: the fixture's amoeba has few spheres.
    EXPECT_EQ(left->messageText->text(), "Ann is not old enough to lay an egg");
    EXPECT_FLOAT_EQ(left->progressSlider->targetValue(), 0.0f);
    EXPECT_FALSE(left->readyImage->gameObject().activeSelf());
    ASSERT_NE(left->displayAmoeba.get(), nullptr);
    // The vial holds a copy; the real amoeba stays where it was, under its enclosure.
    EXPECT_NE(left->displayAmoeba.get(), &amoeba);
    EXPECT_TRUE(left->amoebaPlaced);
    EXPECT_EQ(left->displayAmoeba->transform().parent(), left->vial->amoebaContainer.get());
    EXPECT_EQ(amoeba.transform().parent(), &enclosure->transform());
}

}  // namespace
