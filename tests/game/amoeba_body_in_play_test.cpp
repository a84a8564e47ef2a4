// A grown amoeba's body in the real playground: after the first pond and ten days of game time
// the amoebas have their ten spheres, and while they crawl about the enclosure the outline keeps
// its collider, frame after frame, so that eggs, the spray bottle and sitting on items find it.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/transform.h"
#include "engine/physics/polygon_collider2d.h"
#include "game_run/game_run.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_mesh_wrapper.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/playground/amoeba_playground.h"

namespace {

using game_run::GameRun;
using game_run::InPlay;
using game_run::PlaygroundInFront;

const auto Amoebas = game_run::LiveAmoebas;

AmoebaMaker* AmoebaOfTenSpheres() {
    for (AmoebaMaker* amoeba : Amoebas())
        if (amoeba->numberOfSpheres() == 10 && amoeba->IsBuilt()) return amoeba;
    return nullptr;
}

TEST(AmoebaBodyInPlay, AnAmoebaOfTenSpheresKeepsItsOutlineColliderWhileItCrawls) {
    GameRun run;
    run.Start();
    ASSERT_TRUE(run.PlayFile(game_run::InputScriptPath("first_pond.txt")));
    ASSERT_TRUE(run.FramesUntil(InPlay, 600));
    // Ten days in the playground, an hour a frame: the babies grow to their full ten spheres.
    run.PassTime(10 * 86400.0, 3600);
    ASSERT_TRUE(run.FramesUntil([] { return AmoebaOfTenSpheres() != nullptr; }, 600));
    AmoebaMaker* amoeba = AmoebaOfTenSpheres();
    const engine::Guid guid = amoeba->guid;
    const auto sameAmoeba = [&guid] {
        for (AmoebaMaker* a : Amoebas())
            if (a->guid == guid) return a;
        return static_cast<AmoebaMaker*>(nullptr);
    };

    const engine::Vector3 start = amoeba->bodySpheres.front()->transform().position();
    float farthest = 0;
    int framesWithoutShape = 0;
    for (int frame = 0; frame < 600; ++frame) {
        run.Frames(1);
        amoeba = sameAmoeba();
        ASSERT_NE(amoeba, nullptr);
        engine::PolygonCollider2D* outline = amoeba->meshWrapper()->MainBodyCollider();
        ASSERT_NE(outline, nullptr);
        if (outline->shapeCount() == 0) ++framesWithoutShape;
        const engine::Vector3 head = amoeba->bodySpheres.front()->transform().position();
        farthest = std::max(farthest, glm::length(engine::Vector2(head.x - start.x, head.y - start.y)));
    }
    EXPECT_EQ(framesWithoutShape, 0);
    EXPECT_GT(farthest, 1.0f) << "the amoeba crawled";
}

}  // namespace
