/*
 * Checks the chains of ever smaller spheres that grow from the side of a body sphere, from their
 * sizes and joints to how they swell, contract and turn. Each sphere holds the next one in
 * Growths(), together with the fixed joint between them, so tests walk a chain link by link from
 * the body outwards. A chain is either built whole within one call, when
 * growInitialGrowthsImmediately is on, or left to swell over stepped frames. Spheres that may be
 * destroyed during a test are watched through engine::Ref, which turns false once they are gone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "body_test_fixture.h"
#include "engine/core/log.h"
#include "engine/physics/fixed_joint2d.h"
#include "world/amoeba/body/amoeba_sphere.h"

namespace body_test {
namespace {

// The spheres of a chain from the one nearest the body outwards.
std::vector<AmoebaSphere*> Chain(AmoebaSphere& sphere) {
    std::vector<AmoebaSphere*> chain;
    // Follows only the first growth of each sphere and leaves the given sphere out of the result.
    // The limit of 32 ends the walk even if the links formed a loop.
    for (AmoebaSphere* s = &sphere; s->HasGrowths() && chain.size() < 32;) {
        s = s->Growths().front().growthScript.get();
        if (!s) break;
        chain.push_back(s);
    }
    return chain;
}

class SideGrowths : public BodyTest {
protected:
    // A body sphere (not the head) of an amoeba of four spheres, none of which grows on its own.
    AmoebaSphere& BodySphere() {
        AmoebaMaker& maker = MakeAmoeba();
        GrowTo(maker, 4);
        AmoebaSphere* sphere = maker.bodySpheres[2].get();
        // The growth settings are fixed here because the expected numbers in the tests are worked
        // out from them: each sphere 0.7 times the one before, and joint frequencies between 1 and
        // 4.
        sphere->grower = true;
        sphere->cannotGrow = false;
        sphere->growthScale = 0.7f;
        sphere->maxGrowthDepth = 7;
        sphere->growthDistRadiusFrac = 0.5f;
        sphere->SetGrowthMinAndMaxFrequenciesRecursive(1, 4);
        return *sphere;
    }
    void GrowChain(AmoebaSphere& sphere, int depth) {
        sphere.maxGrowthDepth = depth;
        // The flag is on only during the call, which builds the whole chain at full size. Anything
        // grown later starts at zero again.
        sphere.growInitialGrowthsImmediately = true;
        sphere.CreateGrowthIfPossible();
        sphere.growInitialGrowthsImmediately = false;
    }
};

TEST_F(SideGrowths, TheDefaultChainHasSevenEverSmallerSpheres) {
    AmoebaSphere& sphere = BodySphere();
    GrowChain(sphere, 7);
    const auto chain = Chain(sphere);
    ASSERT_EQ(chain.size(), 7u);
    const float body = sphere.naturalTargetScale();
    EXPECT_NEAR(chain.front()->naturalTargetScale() / body, 0.7f, 1e-5f);
    // Seven steps of 0.7 multiply to 0.7^7 = 0.0823543.
    EXPECT_NEAR(chain.back()->naturalTargetScale() / body, 0.0823543f, 1e-5f);
    for (size_t d = 0; d < chain.size(); ++d) {
        EXPECT_EQ(chain[d]->growthDepth, int(d) + 1);
        // Every sphere refers to the body sphere as its base, not to the sphere it hangs from. The
        // body sphere is its own base.
        EXPECT_EQ(chain[d]->growthBaseSphere.get(), &sphere);
        // An immediate chain is whole at full size at once.
        EXPECT_FLOAT_EQ(chain[d]->transform().localScale().x, chain[d]->naturalTargetScale());
    }
    EXPECT_EQ(sphere.growthBaseSphere.get(), &sphere);
    EXPECT_FALSE(chain.back()->grower);  // the deepest sphere grows nothing more
    game.Step(3);
    EXPECT_EQ(Chain(sphere).size(), 7u);
}

TEST_F(SideGrowths, TheChainFollowsTheSizeOfItsBodySphere) {
    AmoebaSphere& sphere = BodySphere();
    GrowChain(sphere, 3);
    // The new size runs down the chain within the call, with no frame stepped: 2 * 0.7 = 1.4 for
    // the first sphere and 2 * 0.343 = 0.686 for the third.
    sphere.setNaturalTargetScale(2.0f);
    const auto chain = Chain(sphere);
    ASSERT_EQ(chain.size(), 3u);
    EXPECT_NEAR(chain[0]->naturalTargetScale(), 1.4f, 1e-5f);
    EXPECT_NEAR(chain[2]->naturalTargetScale(), 0.686f, 1e-5f);
    EXPECT_NEAR(chain[2]->currentTargetScale, 0.686f, 1e-5f);
}

TEST_F(SideGrowths, JointsAreRigidAtTheBodyAndSofterDeeper) {
    AmoebaSphere& sphere = BodySphere();
    GrowChain(sphere, 4);
    std::vector<float> frequencies;
    // Starts at the body sphere itself, so entry 0 is the joint between the body and the first
    // growth, and each later entry lies one sphere deeper.
    for (AmoebaSphere* s = &sphere; s && s->HasGrowths(); s = s->Growths().front().growthScript.get())
        frequencies.push_back(s->Growths().front().connectingFixedJoint->frequency());
    ASSERT_EQ(frequencies.size(), 4u);
    EXPECT_FLOAT_EQ(frequencies[0], 0.0f);
    EXPECT_FLOAT_EQ(frequencies[1], 4.0f);
    EXPECT_LT(frequencies[2], frequencies[1]);
    EXPECT_LT(frequencies[3], frequencies[2]);
    EXPECT_FLOAT_EQ(sphere.Growths().front().connectingFixedJoint->dampingRatio(), 1.0f);

    struct Case {
        int depth;
        float minimum, maximum, expected;
    };
    // Depth 0 is the rigid joint at the body, with frequency 0. From there the frequency falls
    // evenly from the maximum at depth 1 to the minimum at depth 12 and stays there. Depth 2 in
    // the range 1 to 4 gives 4 - 3 / 11, the same as 1 + 30 / 11.
    for (const Case& c : {Case{0, 1, 4, 0}, Case{1, 1, 4, 4}, Case{2, 1, 4, 1 + 30.0f / 11},
                          Case{12, 1, 4, 1}, Case{13, 1, 4, 1}, Case{1, 2, 6, 6}})
        EXPECT_NEAR(AmoebaSphere::SideGrowth::DefaultFrequency(c.depth, c.minimum, c.maximum), c.expected,
                    1e-5f)
            << "depth " << c.depth;

    // A new range reaches the whole chain.
    sphere.SetGrowthMinAndMaxFrequenciesRecursive(2, 6);
    EXPECT_FLOAT_EQ(Chain(sphere)[0]->Growths().front().connectingFixedJoint->frequency(), 6.0f);
    EXPECT_FLOAT_EQ(Chain(sphere)[2]->toGrowthMaxFrequency, 6.0f);
}

TEST_F(SideGrowths, TheBaseAnchorStaysNearTheBodySphereCentre) {
    struct Case {
        float fraction, baseAnchor;
    };
    // The body's anchor lies at half the fraction from the centre, but no further than 0.025: 0.04
    // gives 0.02, while 0.06 would give 0.03 and is held at 0.025.
    for (const Case& c : {Case{0.5f, 0.025f}, Case{0.06f, 0.025f}, Case{0.04f, 0.02f}}) {
        AmoebaSphere& sphere = BodySphere();
        sphere.growthDistRadiusFrac = c.fraction;
        sphere.SetSideGrowthDirection(engine::Vector3(0, 1, 0));
        GrowChain(sphere, 2);
        const auto& base = sphere.Growths().front();
        EXPECT_NEAR(glm::length(base.connectingFixedJoint->anchor()), c.baseAnchor, 1e-6f) << c.fraction;
        EXPECT_NEAR(base.connectingFixedJoint->connectedAnchor().y, -0.5f, 1e-6f);
        // Deeper spheres use the whole fraction, scaled to the sphere they hang from.
        const auto& deeper = Chain(sphere)[0]->Growths().front();
        // No such limit applies deeper in the chain: a fraction of 0.5 gives 0.5 * 0.5 * 0.7 =
        // 0.175.
        EXPECT_NEAR(glm::length(deeper.connectingFixedJoint->anchor()), c.fraction * 0.5f * 0.7f, 1e-6f);
    }
}

TEST_F(SideGrowths, AGrowthStartsAtZeroAndSwells) {
    AmoebaSphere& sphere = BodySphere();
    sphere.maxGrowthDepth = 1;
    sphere.CreateGrowthIfPossible();
    AmoebaSphere* growth = Chain(sphere).at(0);
    EXPECT_FLOAT_EQ(growth->transform().localScale().x, 0.0f);
    game.Step(3);
    // The scale grows by 4 a second, so three frames of 1/60 s bring it to 0.2, or to the target
    // if that is smaller.
    EXPECT_NEAR(growth->transform().localScale().x, std::min(3 * 4.0f / 60, growth->naturalTargetScale()),
                1e-4f);
}

TEST_F(SideGrowths, NoGrowthWithoutLeave) {
    AmoebaSphere& sphere = BodySphere();
    sphere.cannotGrow = true;
    game.Step(30);
    EXPECT_FALSE(sphere.HasGrowths());
    sphere.cannotGrow = false;
    // The two flags are now swapped, to show that either one alone is enough to prevent growth.
    sphere.grower = false;
    sphere.CreateGrowthIfPossible();
    EXPECT_FALSE(sphere.HasGrowths());
    // Left alone, a grower whose date has come grows by itself, once.
    sphere.grower = true;
    sphere.appendageCreationDate = engine::DateTime::Now();
    game.Step(30);  // once the sphere is at its full size
    ASSERT_TRUE(sphere.HasGrowths());
    // Asking again while a growth exists adds no second one.
    sphere.CreateGrowthIfPossible();
    EXPECT_EQ(sphere.Growths().size(), 1u);
}

TEST_F(SideGrowths, ThreeSpheresContractTipFirst) {
    AmoebaSphere& sphere = BodySphere();
    GrowChain(sphere, 3);
    sphere.ContractAndDestroyGrowths();
    EXPECT_TRUE(sphere.IsContracting());
    // Indexed by chain length, 0 to 3; holds the first frame at which that length was seen, or -1.
    std::vector<int> frameOfLength(4, -1);
    AmoebaSphere* tip = Chain(sphere).back();
    engine::Ref<AmoebaSphere> tipRef(tip);
    // The limit of 60 frames keeps a contraction that never ends from hanging the test. The step
    // that removes the last sphere still records length 0 before the condition ends the loop.
    for (int frame = 1; frame <= 60 && sphere.HasGrowths(); ++frame) {
        game.Step();
        const size_t length = Chain(sphere).size();
        if (frameOfLength[length] < 0) frameOfLength[length] = frame;
        if (length == 2) {
            EXPECT_FALSE(tipRef) << "the tip goes first";
        }
    }
    EXPECT_FALSE(sphere.HasGrowths());
    EXPECT_FALSE(sphere.IsContracting());
    EXPECT_TRUE(sphere.finishedContractingGrowth);
    // About a tenth of a second and a frame for each sphere.
    for (int length = 2; length >= 0; --length) {
        // The frames between one length and the next shorter one, with the first counted from the
        // start. First sightings at frames 7, 14 and 21 would give 7 each time. A tenth of a
        // second is 6 frames, and the range up to 8 leaves room for the handover between spheres.
        const int took =
            frameOfLength[size_t(length)] - (length == 2 ? 0 : frameOfLength[size_t(length) + 1]);
        EXPECT_GE(took, 6) << length;
        EXPECT_LE(took, 8) << length;
    }
    // A contracted body sphere may grow again; nothing regrows by itself while it may not.
    sphere.grower = false;
    game.Step(10);
    EXPECT_FALSE(sphere.HasGrowths());
}

TEST_F(SideGrowths, ContractingNothingOnlyLogs) {
    AmoebaSphere& sphere = BodySphere();
    engine::LogCapture log;
    sphere.ContractAndDestroyGrowths();
    EXPECT_TRUE(log.Contains("No growths to contract"));
    EXPECT_FALSE(sphere.IsContracting());
    // A request that found nothing to contract must not cost the sphere its ability to grow.
    EXPECT_TRUE(sphere.grower);
}

TEST_F(SideGrowths, ImmediateDestructionTakesTheWholeChainAtOnce) {
    AmoebaSphere& sphere = BodySphere();
    GrowChain(sphere, 4);
    std::vector<engine::Ref<AmoebaSphere>> chain;
    for (AmoebaSphere* s : Chain(sphere)) chain.emplace_back(s);
    sphere.ImmediateDestroyGrowths();
    // The body lets go of its chain within the call. The spheres themselves are looked at only
    // after a frame.
    EXPECT_FALSE(sphere.HasGrowths());
    EXPECT_TRUE(sphere.finishedContractingGrowth);
    EXPECT_FALSE(sphere.cannotGrow);
    game.Step();
    for (const auto& s : chain) EXPECT_FALSE(s);
}

TEST_F(SideGrowths, ADirectionChangeTurnsTheWholeChain) {
    AmoebaSphere& sphere = BodySphere();
    GrowChain(sphere, 3);
    sphere.SetSideGrowthDirection(engine::Vector3(1, 0, 0), true);
    for (AmoebaSphere* s : Chain(sphere)) EXPECT_FLOAT_EQ(s->sideGrowthDirection.x, 1.0f);
    const auto& base = sphere.Growths().front();
    EXPECT_NEAR(base.connectingFixedJoint->anchor().x, 0.025f, 1e-6f);
    EXPECT_NEAR(base.connectingFixedJoint->connectedAnchor().x, -0.5f, 1e-6f);
    // The first growth sphere is put just outside the body sphere's centre in that direction.
    AmoebaSphere* first = Chain(sphere)[0];
    const engine::Vector3 d = first->transform().position() - sphere.transform().position();
    const engine::Vector3 worldDir = sphere.transform().rotation() * engine::Vector3(1, 0, 0);
    // The two anchors meet in one point, so the distance between centres is the body's anchor
    // offset plus the growth's radius. At a body scale of 1 and a growth of 0.7 that is 0.025 +
    // 0.35 = 0.375. The direction is local to the body sphere, hence the rotation above.
    const float reach = 0.025f * sphere.transform().localScale().x + first->transform().localScale().x * 0.5f;
    EXPECT_NEAR(d.x, worldDir.x * reach, 1e-4f);
    EXPECT_NEAR(d.y, worldDir.y * reach, 1e-4f);
}

TEST_F(SideGrowths, ALoneSpheresGrowthHangsAtItsRear) {
    AmoebaMaker& maker = MakeAmoebaWithGenes(TailGenes());
    ASSERT_EQ(maker.numberOfSpheres(), 1);
    AmoebaSphere& sphere = *maker.bodySpheres.front().get();
    // A lone sphere may grow as soon as it is at full size.
    game.Step(30);  // once the sphere is at its full size
    ASSERT_TRUE(sphere.HasGrowths());
    const auto& growth = sphere.Growths().front();
    const engine::Vector2 anchor = growth.connectingFixedJoint->anchor();
    // The rear is at negative x in the sphere's own frame. The growth is held by the opposite end
    // of its rim, at x = +0.5, so it trails behind.
    EXPECT_LT(anchor.x, 0.0f);
    EXPECT_NEAR(anchor.y, 0.0f, 1e-6f);
    EXPECT_NEAR(growth.connectingFixedJoint->connectedAnchor().x, 0.5f, 1e-6f);
    EXPECT_NEAR(growth.connectingFixedJoint->connectedAnchor().y, 0.0f, 1e-6f);
}

}  // namespace
}  // namespace body_test
