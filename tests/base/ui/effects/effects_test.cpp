/*
 * Exercises the small visual helpers of the UI: a spinner, a frame rate label, animated and fixed
 * corner colours, a tinter and a billboard. The tests build an object in the shared UiScene, add
 * the component and then either step the game or call the component directly. Those that step it
 * depend on the first frame to start the component, so they read values after it. Time scale is
 * shared by the whole engine, and the test that changes it puts it back.
 */
#include <gtest/gtest.h>

#include "../ui_scene.h"
#include "base/ui/effects/button_tinter.h"
#include "base/ui/effects/corner_gradient_animator.h"
#include "base/ui/effects/fps_display.h"
#include "base/ui/effects/gradient_background.h"
#include "base/ui/effects/ui_rotator.h"
#include "engine/core/time.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/image.h"

namespace {

namespace ui = engine::ui;
using EffectsTest = ui_scene::UiScene;  // 1080 x 1920

TEST_F(EffectsTest, RotatorTurnsAFixedStepPerFrame) {
    auto& rt = MakeRect("Spinner", {10, 10});
    rt.gameObject().AddComponent<UIRotator>();
    game.Step();  // starts
    float before = rt.transform().localEulerAngles().z;
    // A turn of -135 degrees over 30 frames is -4.5 degrees a frame.
    game.Step(30, 1.0f / 30.0f);  // one second at 30 frames per second
    // Angles may be read back wrapped into one turn, so a clockwise move can look positive: from 0
    // to 225 gives 225, and taking off 360 gives -135. This works because the spinner makes less
    // than a whole turn here.
    float turned = rt.transform().localEulerAngles().z - before;
    while (turned > 0) turned -= 360.0f;
    EXPECT_NEAR(turned, -135.0f, 0.05f);
}

TEST_F(EffectsTest, FpsDisplaySizeAndText) {
    auto& object = engine::GameObject::Create("Fps");
    auto& fps = object.AddComponent<FPSDisplay>();
    EXPECT_EQ(fps.FontSize(), 38);
    // Set directly and read without a game step. 0.0167 s is 16.7 ms, and 1 / 0.0167 = 59.9 is
    // shown as 60.
    fps.deltaTime = 0.0167f;
    EXPECT_EQ(fps.Label(), "16.7 ms (60 fps)");
}

TEST_F(EffectsTest, PaletteOfTwoColoursOnlyEverDrawsTheFirst) {
    auto& object = engine::GameObject::Create("Gradient");
    auto& animator = object.AddComponent<CornerGradientAnimator>();
    animator.cornerColors = {{1, 0, 0, 1}, {0, 0, 1, 1}};
    // The last colour of a longer palette is never drawn, so with red and blue the result is red
    // each time. Many draws are made because a single one could be red by chance. A palette of one
    // colour, checked below, still gives that colour.
    for (int i = 0; i < 200; ++i) {
        engine::Color c = animator.RandomColor();
        EXPECT_EQ(c.r, 1.0f);
        EXPECT_EQ(c.b, 0.0f);
    }
    animator.cornerColors = {{0, 1, 0, 1}};
    EXPECT_EQ(animator.RandomColor().g, 1.0f);
}

TEST_F(EffectsTest, EmptyPaletteLogsOnceAndLeavesTheCorners) {
    auto& object = engine::GameObject::Create("Gradient");
    // Drops whatever was logged while the scene was set up, so the count below belongs to the
    // animator alone.
    errors.clear();
    auto& animator = object.AddComponent<CornerGradientAnimator>();
    // Three frames, so an error raised again in each frame would be counted more than once.
    game.Step(3);
    EXPECT_TRUE(animator.corners.empty());
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(EffectsTest, CornersStandStillWithoutGameTime) {
    auto& object = engine::GameObject::Create("Gradient");
    auto& animator = object.AddComponent<CornerGradientAnimator>();
    animator.cornerColors = {{1, 0, 0, 1}, {0, 0, 1, 1}, {0, 1, 0, 1}};
    // The first frame creates the four corners; the values below must not be read before it.
    game.Step();
    ASSERT_EQ(animator.corners.size(), 4u);
    EXPECT_EQ(animator.corners[2].name, "_ColorTopRight");
    // With a scale of 0 frames still run but no game time passes, so neither the remaining time
    // nor the colour may move.
    engine::Time::setTimeScale(0);
    float remain = animator.corners[0].colorRemain;
    engine::Color c = animator.corners[0].currentColor;
    game.Step(10);
    EXPECT_EQ(animator.corners[0].colorRemain, remain);
    EXPECT_EQ(animator.corners[0].currentColor.r, c.r);
    // Put back to 1 both for the second half of this test and for the tests after it, as the scale
    // is global.
    engine::Time::setTimeScale(1);
    game.Step(10);
    EXPECT_LT(animator.corners[0].colorRemain, remain);
}

TEST_F(EffectsTest, GradientBackgroundColoursTheQuadsCorners) {
    auto& object = engine::GameObject::Create("Background");
    auto& filter = object.AddComponent<engine::MeshFilter>();
    auto mesh = engine::Mesh::Create();
    // The corners are lower left, upper right, lower right, upper left. Upper left is therefore
    // index 3 and lower right index 2, which the colour checks below rely on.
    std::vector<engine::Vector3> quad = {{-1, -1, 0}, {1, 1, 0}, {1, -1, 0}, {-1, 1, 0}};
    mesh->SetVertices(quad);
    filter.sharedMesh = mesh;
    auto& gradient = object.AddComponent<GradientBackground>();
    gradient.topLeftColor = {1, 0, 0, 1};
    gradient.bottomRightColor = {0, 0, 1, 1};
    game.Step();
    const auto& colors = filter.mesh().colors();
    ASSERT_EQ(colors.size(), 4u);
    // A channel of 1.0 becomes 255 in the mesh's colours.
    EXPECT_EQ(int(colors[3].r), 255);  // upper left
    EXPECT_EQ(int(colors[2].b), 255);  // lower right
}

TEST_F(EffectsTest, TinterPassesItsColourOn) {
    auto& a = MakeRect("A", {10, 10}).gameObject().AddComponent<ui::Image>();
    auto& b = MakeRect("B", {10, 10}).gameObject().AddComponent<ui::Image>();
    auto& tinter = MakeRect("Tinter", {10, 10}).gameObject().AddComponent<ButtonTinter>();
    tinter.targetGraphics = {&a, &b};
    tinter.setColor({0, 1, 0, 1});
    EXPECT_EQ(a.color().g, 1.0f);
    EXPECT_EQ(b.color().r, 0.0f);
    // The tinter keeps its own alpha at 0, so the colour shows on its targets and not on the
    // tinter.
    EXPECT_EQ(tinter.color().a, 0.0f);
    // A duration of 0 takes effect at once, so no frame is stepped before the check. The fade
    // lands in the target's tint, which is separate from the colour set above.
    tinter.CrossFadeColor({0.5f, 0.5f, 0.5f, 1}, 0, true, true);
    EXPECT_NEAR(a.tint().r, 0.5f, 1e-5f);
}

}  // namespace

#include "base/ui/effects/billboard.h"

namespace {

TEST_F(EffectsTest, BillboardFacesStraightAwayFromTheCamera) {
    auto& object = engine::GameObject::Create("Sign");
    object.transform().setPosition({3, 1, 0});
    object.AddComponent<Billboard>();
    game.Step(2);
    // Points from the camera to the sign, so the sign's forward axis runs away from the viewer and
    // not towards it. The sign stands off the middle so that a fixed forward direction would not
    // pass.
    engine::Vector3 away = glm::normalize(object.transform().position() - camera->transform().position());
    engine::Vector3 forward = object.transform().forward();
    EXPECT_NEAR(forward.x, away.x, 1e-4f);
    EXPECT_NEAR(forward.y, away.y, 1e-4f);
    EXPECT_NEAR(forward.z, away.z, 1e-4f);
    // The forward axis alone would also allow a sign standing on its head; this rules that out.
    EXPECT_GT(object.transform().up().y, 0.0f);
}

}  // namespace

#include "base/ui/effects/corner_gradient_material.h"
#include "engine/render/shader.h"

namespace {

TEST_F(EffectsTest, CornerGradientMaterialHasTheFourCornerColours) {
    auto material = CornerGradientMaterial::Create();
    ASSERT_TRUE(material);
    auto shader = engine::Shader::Find(CornerGradientMaterial::shaderName);
    ASSERT_TRUE(shader);
    // These are the names the shader's colours are set by. CornerGradientAnimator uses the same
    // naming, with "_ColorTopRight" as its third corner, so renaming one side would part the two.
    for (const char* name : {"_ColorBottomLeft", "_ColorTopLeft", "_ColorTopRight", "_ColorBottomRight"})
        EXPECT_TRUE(shader->HasProperty(name)) << name;
}

}  // namespace
