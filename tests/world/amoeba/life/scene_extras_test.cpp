// The amoeba light, the viewer scene's buttons and groups, and the two frame-rate read-outs.

#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "engine/core/time.h"
#include "engine/render/light.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine_test/headless_engine.h"
#include "world/amoeba/life/scene/amoeba_fps.h"
#include "world/amoeba/life/scene/amoeba_light.h"
#include "world/amoeba/life/scene/main_amoeba_scene.h"

namespace {

using Organisms = MainAmoebaScene::Organisms;

// Builds the viewer while its object is switched off, fills in the margin, buttons and template
// names, then switches it on, so that the scene starts with everything it reads already set.
class ViewerTest : public engine_test::EngineTest {
protected:
    void SetUp() override {
        // Each template renames its root, which lets a test tell by object name which group was
        // made.
        engine::Templates::Register("AdultsGroup", [](engine::GameObject& root) { root.setName("Adults"); });
        engine::Templates::Register("BabiesGroup", [](engine::GameObject& root) { root.setName("Babies"); });
        auto& object = engine::GameObject::Create("Viewer");
        object.SetActive(false);
        scene = &object.AddComponent<MainAmoebaScene>();
        auto& marginObject = engine::GameObject::Create("Margin");
        auto& marginImage = marginObject.AddComponent<engine::ui::Image>();
        // The margin's colour is what unselected buttons take. The selected one has every channel
        // times 0.92: 0.5 becomes 0.46 and 1 becomes 0.92.
        marginImage.setColor({0.5f, 1, 1, 1});
        scene->margin = marginImage;
        // The position in this list is the organism's number: 0 dynamic, 1 adults, 2 babies, 3
        // kids. The fifth button has no group and ends up hidden.
        for (int i = 0; i < 5; ++i) {
            auto& b = engine::GameObject::Create("Button");
            b.AddComponent<engine::ui::Image>();
            scene->buttons.emplace_back(b.AddComponent<engine::ui::Button>());
            engine::GameObject::Create("Label", &b.transform()).AddComponent<engine::ui::Text>();
        }
        scene->adultAmoebasPrefab = "AdultsGroup";
        scene->babyAmoebasPrefab = "BabiesGroup";
        // Named but never registered: the button still appears as "Kids", because its text and
        // visibility depend on the name being set, not on the template existing. The dynamic group
        // gets no name at all, so its button is hidden.
        scene->childAmoebasPrefab = "KidsGroupMissing";
        scene->organismType = Organisms::AdultAmoebas;
        object.SetActive(true);
        game.Step();
    }
    // Templates are registered globally and would otherwise stay for the next test.
    void TearDown() override { engine::Templates::Clear(); }
    engine::ui::Button& Button(int i) { return *scene->buttons[static_cast<size_t>(i)].get(); }
    // Passing true includes inactive objects, which is needed to read the label of a hidden button
    // such as number 0.
    std::string Label(int i) { return Button(i).GetComponentInChildren<engine::ui::Text>(true)->text(); }
    engine::Color Colour(int i) { return Button(i).GetComponent<engine::ui::Image>()->color(); }
    MainAmoebaScene* scene = nullptr;
};

TEST_F(ViewerTest, ButtonTextsAndTheInitialGroup) {
    EXPECT_EQ(Label(0), "");
    EXPECT_FALSE(Button(0).gameObject().activeSelf());  // no dynamic template
    EXPECT_EQ(Label(1), "Adults");
    EXPECT_EQ(Label(2), "Babies");
    EXPECT_EQ(Label(3), "Kids");
    EXPECT_FALSE(Button(4).gameObject().activeSelf());
    ASSERT_TRUE(scene->currentObject.get());
    EXPECT_EQ(scene->currentObject.get()->name(), "Adults");
    EXPECT_EQ(Colour(1), engine::Color(0.46f, 0.92f, 0.92f, 0.92f));
    EXPECT_EQ(Colour(2), engine::Color(0.5f, 1, 1, 1));
}

TEST_F(ViewerTest, ChoosingAMissingGroupShowsNothingButMarksTheButtons) {
    engine::GameObject* adults = scene->currentObject.get();
    scene->HandleButton(Organisms::DynamicAmoebas);
    // Destruction takes effect with the frame, so the old group can be looked for by name only
    // after this step.
    game.Step();
    EXPECT_FALSE(scene->currentObject.get());
    EXPECT_EQ(engine::GameObject::Find("Adults"), nullptr);
    (void)adults;
    // The tint follows the choice even though this button is hidden and no group was made for it.
    EXPECT_EQ(Colour(0), engine::Color(0.46f, 0.92f, 0.92f, 0.92f));
    EXPECT_EQ(Colour(1), engine::Color(0.5f, 1, 1, 1));
    // The same choice by number; 2 is the babies group, which must be made as a child of the
    // viewer.
    scene->HandleButton(2);
    EXPECT_EQ(scene->currentObject.get()->name(), "Babies");
    EXPECT_EQ(&scene->currentObject.get()->transform().parent()->gameObject(), &scene->gameObject());
}

class AmoebaLightTest : public engine_test::EngineTest {};

// Directional intensity is multiplied by 1.17, so 2.0 gives 2.34, while point and spot lights keep
// their value.
TEST_F(AmoebaLightTest, OnlyADirectionalLightIsBrightened) {
    const struct {
        engine::LightType type;
        float intensity, expected;
    } cases[] = {{engine::LightType::Directional, 1.0f, 1.17f},
                 {engine::LightType::Directional, 2.0f, 2.34f},
                 {engine::LightType::Point, 1.0f, 1.0f},
                 {engine::LightType::Spot, 0.5f, 0.5f}};
    for (const auto& c : cases) {
        // The light's object is made switched off, as a template makes it, and switched on.
        auto& object = engine::GameObject::Create("Light");
        object.SetActive(false);
        auto& light = object.AddComponent<engine::Light>();
        light.type = c.type;
        // Type and intensity are set before the object is switched on, so the brightening starts
        // from these values.
        light.intensity = c.intensity;
        object.AddComponent<AmoebaLight>();
        object.SetActive(true);
        game.Step();
        EXPECT_NEAR(light.intensity, c.expected, 1e-6f) << int(c.type);
        engine::Destroy(object);
    }
}

TEST(FrameReadouts, TheTextKeepsItsValueWhilePaused) {
    AmoebaFPS fps;
    fps.useWeighted = false;
    // Unweighted, the frame time is taken as it is: 1/60 s is 16.67 ms, shown as 16.7.
    fps.Step(1.0f / 60, 1);
    EXPECT_EQ(AmoebaFPS::FrameText(fps.deltaTime), "16.7 ms (60 fps)");
    // The zero second argument is the paused case: the long half-second frame must leave deltaTime
    // alone.
    fps.Step(0.5f, 0);
    EXPECT_FLOAT_EQ(fps.deltaTime, 1.0f / 60);
    fps.useWeighted = true;
    // Weighted, the value moves a tenth of the way to the new frame time. The new time is 0.1 s
    // longer, so deltaTime rises by 0.01 s.
    fps.Step(0.1f + 1.0f / 60, 1);
    EXPECT_NEAR(fps.deltaTime, 1.0f / 60 + 0.01f, 1e-6);
    EXPECT_EQ(AmoebaFPS::FrameText(0.002f), "2.0 ms (500 fps)");
}

TEST(FrameReadouts, FramesPerSecondEveryHalfSecond) {
    AmoebaFPSDisplay display;
    display.timeleft = AmoebaFPSDisplay::updateInterval;
    // 29 frames of 1/60 s make about 0.483 s, just short of the half-second interval, so no text
    // is due yet.
    for (int i = 0; i < 29; ++i) display.Step(1.0f / 60, 1);
    EXPECT_EQ(display.lastFPSString, "");
    // Thirty frames add up to 0.5 s only within float rounding, so a 31st is allowed. The loop
    // stops as soon as the text appears, which is why the frame count can be checked as freshly
    // reset.
    for (int i = 0; i < 2 && display.lastFPSString.empty(); ++i) display.Step(1.0f / 60, 1);
    EXPECT_EQ(display.lastFPSString, "60 FPS");
    EXPECT_EQ(display.frames, 0);
    display.PlaceLabel(800, 610);
    EXPECT_EQ(display.fontSize, 12);
    EXPECT_FLOAT_EQ(display.rect.y, 12);
    EXPECT_FLOAT_EQ(display.rect.width, 800);
    EXPECT_FLOAT_EQ(display.rect.height, 12);
    // The rate is rounded to the nearest whole number, not cut off.
    EXPECT_EQ(AmoebaFPSDisplay::FramesText(29.5f), "30 FPS");
}

}  // namespace
