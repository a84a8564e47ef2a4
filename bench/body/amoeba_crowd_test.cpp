// The crowd benchmark compares like with like: the plain Box2D copy of the amoebas' bodies, shapes
// and joints steps as the engine does, every body in nearly the same place after 450 steps.

#include <gtest/gtest.h>

#include <vector>

#include "amoeba_crowd.h"
#include "engine/core/engine.h"
#include "engine/physics/physics_module.h"
#include "engine/physics/polygon_decomposition.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_mesh_wrapper.h"
#include "world/amoeba/body/organelle_meshes.h"

namespace amoeba_crowd {
namespace {

TEST(AmoebaCrowd, ThePlainCopyStepsTheBodiesAsTheEngineDoes) {
    Crowd crowd(2, 6);
    crowd.GameSteps(false);
    crowd.KeepAwake();
    PlainCopy copy(crowd);
    EXPECT_EQ(copy.unsupportedJoints, 0);
    auto& physics = crowd.engine->RequireModule<engine::PhysicsModule>();
    for (int i = 0; i < 450; ++i) {
        physics.FixedStep(0.02f);
        copy.Step(0.02f);
    }
    const std::vector<engine::Vector2> a = crowd.Positions(), b = copy.Positions();
    ASSERT_EQ(a.size(), b.size());
    ASSERT_GE(a.size(), 12u);  // two amoebas of six spheres at least
    // The copy starts without the joints' and contacts' remembered impulses, so the two part by
    // less than the overlap Box2D allows between touching shapes (its linear slop, 0.005).
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_NEAR(a[i].x, b[i].x, 0.005f) << "body " << i;
        EXPECT_NEAR(a[i].y, b[i].y, 0.005f) << "body " << i;
    }
}

// The body's shapes made again only when they change by more than the physics can tell: the
// outline collider keeps its path while no point moves by more than 0.0005, its convex split is
// taken again while its pieces stay convex, and the organelles keep their backbone while their
// anchors turn by no more than 0.0001. Two amoebas whose bodies settle, breathe and bend for 450
// physics steps end where they end with every shape made again every frame. (Their behaviours
// are off: a behaviour's choices would tell apart runs that differ by a rounding step.)
TEST(AmoebaCrowd, KeptShapesLeaveTheBodiesWhereShapesMadeEveryFrameWould) {
    struct Settings {
        bool reuse = engine::detail::reuseConvexSplits;
        float path = AmoebaMeshWrapper::colliderPathTolerance;
        float anchors = organelle::anchorTolerance;
        ~Settings() {
            engine::detail::reuseConvexSplits = reuse;
            AmoebaMeshWrapper::colliderPathTolerance = path;
            organelle::anchorTolerance = anchors;
        }
    } game;
    auto shapes = [](bool keep) {
        engine::detail::reuseConvexSplits = keep;
        AmoebaMeshWrapper::colliderPathTolerance = keep ? 0.0005f : 0;
        organelle::anchorTolerance = keep ? 0.0001f : 0;
    };
    auto live = [&shapes](bool keep) {
        // Both crowds grow alike, every shape made every frame, and part only from here on.
        shapes(false);
        Crowd crowd(2, 6);
        crowd.KeepAwake();
        for (AmoebaMaker* maker : crowd.amoebas)
            for (auto* m : maker->gameObject().GetComponentsInChildren<BehaviorManager>(true))
                m->setEnabled(false);
        shapes(keep);
        crowd.Frames(540);  // 450 steps of 0.02 s
        return crowd.Positions();
    };
    const std::vector<engine::Vector2> made = live(false), kept = live(true);
    ASSERT_EQ(made.size(), kept.size());
    ASSERT_GE(made.size(), 12u);
    for (size_t i = 0; i < made.size(); ++i) {
        EXPECT_NEAR(made[i].x, kept[i].x, 0.005f) << "body " << i;
        EXPECT_NEAR(made[i].y, kept[i].y, 0.005f) << "body " << i;
    }
}

// The copy made before the engine's steps, given what the game changed in each (its outlines and
// organelles made again, its static bodies moved, its joints retuned) with Box2D's own calls, ends
// with every static body and shape as the engine has them.
TEST(AmoebaCrowd, ThePlainCopyFollowsTheShapesTheGameMakes) {
    Crowd crowd(2, 6);
    crowd.KeepAwake();
    PlainCopy followed(crowd);
    const std::vector<float> before = followed.StaticShapes();
    auto& recorder = crowd.engine->AddModule(std::make_unique<ChangeRecorder>());
    recorder.copy = &followed;
    crowd.Frames(60);
    ASSERT_GE(recorder.steps, 40);
    EXPECT_EQ(followed.recordedSteps(), size_t(recorder.steps));
    EXPECT_EQ(followed.unfollowed, 0);
    int replayed = 0;
    while (followed.ReplayStep(0.02f)) ++replayed;
    EXPECT_EQ(replayed, recorder.steps);
    const std::vector<float> engineNow = PlainCopy(crowd).StaticShapes();
    EXPECT_NE(before, engineNow);  // the game did change them
    EXPECT_EQ(followed.StaticShapes(), engineNow);
}

}  // namespace
}  // namespace amoeba_crowd
