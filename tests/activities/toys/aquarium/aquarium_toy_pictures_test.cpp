// The punching bag and the rotating cube in play, drawn headless and checked by their facts: an
// amoeba striking the bag swung out from where it hangs, and an amoeba exploring the turning cube.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "../activity/activity_fixture.h"
#include "activities/toys/aquarium/punchingbag/punching_bag_behavior.h"
#include "activities/toys/aquarium/punchingbag/punching_bag_item.h"
#include "activities/toys/aquarium/punchingbag/punching_bag_templates.h"
#include "activities/toys/aquarium/rotating/rotating_cube_item.h"
#include "activities/toys/aquarium/rotating/rotating_templates.h"
#include "engine/core/files.h"
#include "engine/render/render_module.h"
#include "engine/render/texture_2d.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/playground/item_behaviors.h"

namespace {

using engine::Vector2;
using engine::Vector3;

// Each test drives a toy and an amoeba from the real templates until the wanted moment, takes one
// picture, then reads world positions and pixels without stepping again. A further step would move
// the toy away from where the picture shows it.
class AquariumToyPictures : public activity_test::ActivityTest {
protected:
    void RegisterTemplates() override {
        PunchingBagTemplates::Register();
        RotatingTemplates::Register();
    }
    // One frame is stepped first, so the picture shows the state one frame later than the caller
    // left it. The PNG is written only if the environment variable names a folder and the capture
    // gave a frame; a null frame goes back to the caller, who has to check it.
    std::shared_ptr<engine::Texture2D> Picture(const std::string& name) {
        auto& render = game.engine().RequireModule<engine::RenderModule>();
        game.Step();
        auto frame = render.CaptureFrame(engine::TextureFormat::RGBA32);
        if (const char* folder = std::getenv("ZINDELO_TEST_PICTURES"); folder && frame)
            engine::Files::WriteAllBytes(std::string(folder) + "/" + name + ".png", frame->EncodeToPNG());
        return frame;
    }
    // Projects through the camera as it stands now, so the camera must not have moved since the
    // capture.
    engine::Color At(const engine::Texture2D& frame, Vector3 world) const {
        const Vector3 p = camera->WorldToScreenPoint(world);
        return frame.GetPixel(int(p.x), int(p.y));
    }
};

TEST_F(AquariumToyPictures, AnAmoebaStrikesTheBagSwungOutFromWhereItHangs) {
    auto& bag = MakeItem<PunchingBagItem>(PunchingBagTemplates::ItemTemplate, {20, 0, 0});
    bag.SetPlaygroundPosition({20, 0, 0}, true);
    AmoebaMaker& amoeba = MakeAmoebaAt({-20, 0, 0}, 5);
    amoeba.cannotGrow = true;
    auto& behavior = Get<PunchingBagBehavior>(amoeba);
    // The player has pulled the bag 30 units out and let go; the tap called the amoeba.
    bag.rb.get()->setPosition({20, 30});
    // Body and transform are both moved, so neither still holds the old place when the behaviour
    // starts.
    bag.transform().setPosition({20, 30, 0});
    ASSERT_TRUE(bag.ActivateBehavior(amoeba, true));
    // Gives up after 600 frames; otherwise it stops in the frame that notes the first hit, while
    // the bag is still swinging.
    for (int frame = 0; frame < 60 * 10 && !behavior.hasFirstHit; ++frame) game.Step();
    ASSERT_TRUE(behavior.hasFirstHit);
    auto frame = Picture("punchingbag_struck");
    ASSERT_NE(frame, nullptr);
    const Vector3 at = bag.transform().position();
    EXPECT_GT(glm::length(Vector2(at) - Vector2(20, 0)), 1.0f) << "swung out from where it hangs";
    const engine::Color leather = At(*frame, at + Vector3(2, 2, 0));
    EXPECT_GT(leather.r, 0.5f);
    EXPECT_LT(leather.g, 0.3f);
    // The head at the bag: within reach of its surface.
    const Vector3 head = amoeba.amoebaController()->head.get()->transform().position();
    EXPECT_LT(glm::length(Vector2(head - at)), 6.0f + 8.0f);
}

TEST_F(AquariumToyPictures, AnAmoebaExploresTheTurningCube) {
    auto& cube = MakeItem<RotatingCubeItem>(RotatingTemplates::CubeTemplate, {0, 0, 0});
    cube.SetPlaygroundPosition({0, 0, 0}, true);
    AmoebaMaker& amoeba = MakeAmoebaAt({-30, -10, 0}, 3);
    amoeba.cannotGrow = true;
    TouchHandler::TouchInfo tap(1, Screen({0, 0, 0}), engine::TouchPhase::Ended, &cube.gameObject(),
                                TouchHandler::TouchType::PlaygroundItem, nullptr);
    // The tap goes to the cube alone, without naming an amoeba, so the cube's own handler has to
    // bring one over.
    cube.HandleSingleTap(tap);
    game.Step(60 * 3);
    auto* explore = Manager(amoeba).GetActiveBehavior<ExploreItemBehavior>();
    ASSERT_NE(explore, nullptr);
    EXPECT_TRUE(explore->IsRunning());
    auto frame = Picture("rotatingcube_explored");
    ASSERT_NE(frame, nullptr);
    EXPECT_NE(cube.transform().eulerAngles().z, 0.0f) << "turning";
    // The sample point is in the cube's own space and turns with it: after a quarter turn, local
    // (2, 2) lies at world (-2, 2).
    const engine::Color face = At(*frame, cube.transform().TransformPoint({2, 2, 0}));
    EXPECT_GT(face.b, 0.7f);
    // Blue alone would also pass on a white pixel; the lead over red rules that out.
    EXPECT_GT(face.b, face.r + 0.3f);
    const Vector3 head = amoeba.amoebaController()->head.get()->transform().position();
    // The amoeba was placed at (-30, -10), about 31.6 from the cube.
    EXPECT_LT(glm::length(Vector2(head)), 30.0f) << "the amoeba has come over";
}

}  // namespace
