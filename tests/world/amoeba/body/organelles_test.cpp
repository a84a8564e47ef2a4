#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine_test/headless_engine.h"
#include "world/amoeba/body/mitochondrion_script.h"
#include "world/amoeba/body/nucleus_script.h"
#include "world/amoeba/body/organelle_meshes.h"

namespace {

class Organelles : public ::testing::Test {
protected:
    template <class T>
    T& Make(const std::function<void(T&)>& prepare = {}) {
        auto& go = engine::GameObject::Create("Organelle");
        go.SetActive(false);
        T& script = go.AddComponent<T>();
        if (prepare) prepare(script);
        go.SetActive(true);
        game.Step(1, 0.0001f);
        return script;
    }
    engine::GameObject& Anchor(float x, float y) {
        auto& go = engine::GameObject::Create("Anchor");
        go.transform().setPosition(engine::Vector3(x, y, 0));
        return go;
    }
    engine_test::HeadlessEngine game;
};

TEST_F(Organelles, MitochondriaWithDefaultsLayOutTheirCristae) {
    for (int run = 0; run < 25; ++run) {
        engine::Random::InitState(uint64_t(1000 + run));
        MitochondrionScript& m = Make<MitochondrionScript>();
        int top = 0, bottom = 0;
        for (const auto& c : m.cristae) (c.fromTop ? top : bottom)++;
        EXPECT_EQ(top, 4);
        EXPECT_GE(bottom, 3);
        EXPECT_LE(bottom, 5);
        ASSERT_FALSE(m.cristae.empty());
        // The first and last positions are -0.38 and 0.38, and never pushed outwards.
        EXPECT_GE(m.cristae.front().xPosition, -0.38f - 1e-5f);
        EXPECT_LE(m.cristae.back().xPosition, 0.38f + 1e-5f);
        for (size_t i = 0; i + 1 < m.cristae.size(); ++i) {
            EXPECT_LE(m.cristae[i].xPosition, m.cristae[i + 1].xPosition);
            const auto& a = m.cristae[i];
            const auto& b = m.cristae[i + 1];
            if (a.fromTop == b.fromTop || b.xPosition - a.xPosition >= 0.09f) continue;
            const float topTip = a.fromTop ? a.MaxInnerY() : b.MaxInnerY();
            const float bottomTip = a.fromTop ? b.MaxInnerY() : a.MaxInnerY();
            EXPECT_GE(topTip, bottomTip - 1e-5f) << "run " << run << " pair " << i;
        }
        EXPECT_EQ(m.undistortedCristaMembraneVertices.size(), 22 * m.cristae.size());
        engine::Destroy(m.gameObject());
        game.Step(1, 0.0001f);
    }
}

TEST_F(Organelles, CristaeAreFlatAtAgeZeroAndGrownAtTwentySeconds) {
    MitochondrionScript& m = Make<MitochondrionScript>();
    for (const auto& c : m.cristae) {
        EXPECT_FLOAT_EQ(c.AgedInnerY(), c.yAnchor);
        // The tip (after the base point, the base curve and the curve up to it) on the anchor line.
        const engine::Vector3 tip = m.undistortedCristaMembraneVertices[size_t(c.firstBufferIndex + 11)];
        EXPECT_FLOAT_EQ(tip.x, c.xPosition);
        EXPECT_FLOAT_EQ(tip.y, c.yAnchor);
        EXPECT_GE(c.beginGrowthFraction, 0);
        EXPECT_LE(c.endGrowthFraction, 1);
    }
    EXPECT_FALSE(m.cristaeFullyGrown);
    game.Advance(20.1, 0.1f);
    EXPECT_TRUE(m.cristaeFullyGrown);
    for (const auto& c : m.cristae) {
        EXPECT_TRUE(c.IsFullyGrown());
        EXPECT_FLOAT_EQ(c.AgedInnerY(), c.MaxInnerY());
        EXPECT_FLOAT_EQ(m.undistortedCristaMembraneVertices[size_t(c.firstBufferIndex + 11)].y,
                        c.MaxInnerY());
    }
}

TEST_F(Organelles, WhenFewerThanTwoCristaeFitThereAreNone) {
    MitochondrionScript& m = Make<MitochondrionScript>([](MitochondrionScript& s) { s.endSpacing = 0.4f; });
    EXPECT_TRUE(m.cristae.empty());
    game.Step(3, 0.1f);
    for (const auto& v : m.outerMembraneMesh->vertices())
        EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
}

TEST_F(Organelles, AMitochondrionOnStraightAnchorsIsNotBent) {
    MitochondrionScript& m = Make<MitochondrionScript>([&](MitochondrionScript& s) {
        s.startAnchor = &Anchor(-2, 0);
        s.centralAnchor = &Anchor(0, 0);
        s.endAnchor = &Anchor(2, 0);
    });
    game.Step(1, 0.01f);
    const auto& bent = m.outerMembraneMesh->vertices();
    ASSERT_EQ(bent.size(), m.undistortedOuterMembraneVertices.size());
    for (size_t i = 0; i < bent.size(); ++i) {
        EXPECT_NEAR(bent[i].x, m.undistortedOuterMembraneVertices[i].x, 1e-4f);
        EXPECT_NEAR(bent[i].y, m.undistortedOuterMembraneVertices[i].y, 1e-4f);
    }
    EXPECT_EQ(m.polygonCollider->GetPath(0).size(), 12u);
}

TEST_F(Organelles, ANucleusWithoutAnchorsStaysRound) {
    NucleusScript& n = Make<NucleusScript>();
    game.Step(1, 0.01f);
    const auto& outer = n.outerMembraneMesh->vertices();
    ASSERT_EQ(outer.size(), 112u);
    EXPECT_EQ(n.innerMembraneMesh->vertexCount(), 112);
    for (const auto& v : outer) EXPECT_NEAR(glm::length(engine::Vector2(v.x, v.y)), 0.5f, 0.02f);
    EXPECT_EQ(n.polygonCollider->GetPath(0).size(), 12u);
    EXPECT_EQ(n.outerMembrane->transform().localPosition().z, -0.001f);
    EXPECT_EQ(n.innerMembrane->transform().localPosition().z, -0.002f);
}

TEST_F(Organelles, ANucleusSitsOnItsCentralAnchorAndBendsAtMostTwentyDegrees) {
    engine::GameObject* central = nullptr;
    NucleusScript& n = Make<NucleusScript>([&](NucleusScript& s) {
        central = &Anchor(3, 1);
        s.centralAnchor = central;
        s.startAnchor = &Anchor(4, 2);  // folded: both arms to the right
        s.endAnchor = &Anchor(4, 0);
        s.fixToCentralAnchor = true;
    });
    game.Step(1, 0.01f);
    EXPECT_NEAR(n.transform().position().x, 3, 1e-5f);
    EXPECT_NEAR(n.transform().position().y, 1, 1e-5f);
    // The arms open to 160 degrees: the backbone's chord is sin(80°) of its unit length.
    const auto& e = *n.outerMembraneDistorter.backboneInfo;
    EXPECT_NEAR(glm::length(e.back().origin - e.front().origin), std::sin(80 * 3.14159265f / 180), 1e-4f);
}

// A quarter of a pixel of the playground zoomed in fully (70 units high) on a window 720 pixels
// high, in world units.
constexpr float kQuarterPixel = 0.25f * 70.0f / 720.0f;

// What bending the source on the distorter's backbone as it stands now gives.
std::vector<engine::Vector3> FreshBend(const BackboneMeshDistorter& d) {
    BackboneMeshDistorter fresh = d;
    fresh.keepWithin = 0;
    fresh.ForceUpdate();
    return fresh.CreateDistortedMesh();
}

float Farthest(const std::vector<engine::Vector3>& a, const std::vector<engine::Vector3>& b) {
    EXPECT_EQ(a.size(), b.size());
    float farthest = 0;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        farthest = std::max(farthest, glm::length(a[i] - b[i]));
    return farthest;
}

// A mitochondrion three units long whose end anchor turns about the central one a little every
// frame: its drawn membranes are kept while they stay within a quarter of a pixel of a fresh bend,
// then bent again; its collider outline is bent every frame.
TEST_F(Organelles, ADrawnMembraneIsKeptWithinAQuarterPixelOfAFreshBend) {
    engine::GameObject* end = nullptr;
    MitochondrionScript& m = Make<MitochondrionScript>([&](MitochondrionScript& s) {
        s.transform().setLocalScale(engine::Vector3(3, 3, 1));
        s.startAnchor = &Anchor(-2, 0.3f);
        s.centralAnchor = &Anchor(0, 0);
        end = &Anchor(2, 0.3f);
        s.endAnchor = end;
    });
    game.Advance(20.1, 0.1f);  // the cristae grown, their mesh no longer rewritten
    ASSERT_TRUE(m.cristaeFullyGrown);
    float angle = std::atan2(0.3f, 2.0f);
    struct Case {
        const char* what;
        float turn;  // radians per frame
        int frames;
    };
    // Three degrees a frame for twenty frames leaves the arms wider apart than the mitochondrion's
    // smallest angle, 80 degrees: the backbone follows every turn.
    for (const Case& c : {Case{"turning by a twentieth of a degree", 0.0009f, 60},
                          Case{"turning by three degrees", 0.05f, 20}}) {
        SCOPED_TRACE(c.what);
        const long long keptBefore = m.outerMembraneDistorter.bendsKept;
        const long long madeBefore = m.outerMembraneDistorter.bendsMade;
        const long long colliderBefore = m.colliderMembraneDistorter.bendsMade;
        for (int frame = 0; frame < c.frames; ++frame) {
            angle += c.turn;
            end->transform().setPosition(engine::Vector3(2 * std::cos(angle), 2 * std::sin(angle), 0));
            game.Step(1, 0.01f);
            const std::pair<const std::shared_ptr<engine::Mesh>*, BackboneMeshDistorter*> drawn[] = {
                {&m.outerMembraneMesh, &m.outerMembraneDistorter},
                {&m.innerMembraneMesh, &m.innerMembraneDistorter},
                {&m.cristaMembraneMesh, &m.cristaMembraneDistorter}};
            for (const auto& [mesh, distorter] : drawn)
                ASSERT_LE(3 * Farthest((*mesh)->vertices(), FreshBend(*distorter)), kQuarterPixel) << frame;
            ASSERT_EQ(Farthest(m.colliderMembraneMesh->vertices(), FreshBend(m.colliderMembraneDistorter)),
                      0);
        }
        const long long kept = m.outerMembraneDistorter.bendsKept - keptBefore;
        const long long made = m.outerMembraneDistorter.bendsMade - madeBefore;
        EXPECT_EQ(m.colliderMembraneDistorter.bendsMade - colliderBefore, c.frames);
        EXPECT_EQ(kept + made, c.frames);
        if (c.turn < 0.001f) {
            // A twentieth of a degree moves the far end by about a thousandth of a unit: kept for
            // several frames at a time, bent again once the turns add up past the bound.
            EXPECT_GT(kept, 30);
            EXPECT_GT(made, 0);
        } else {
            EXPECT_EQ(kept, 0);
        }
    }
}

// In every frame in which a crista grows, the crista membrane is bent again, whatever the backbone
// does: it is the fresh bend of the grown outline.
TEST_F(Organelles, GrowingCristaeAreBentAgainAsTheyGrow) {
    MitochondrionScript& m = Make<MitochondrionScript>([&](MitochondrionScript& s) {
        s.startAnchor = &Anchor(-2, 0.3f);
        s.centralAnchor = &Anchor(0, 0);
        s.endAnchor = &Anchor(2, 0.3f);
    });
    const long long outerMade = m.outerMembraneDistorter.bendsMade;
    int growing = 0;
    for (int frame = 0; frame < 60; ++frame) {
        std::vector<float> tips;
        for (const auto& c : m.cristae) tips.push_back(c.AgedInnerY());
        const long long made = m.cristaMembraneDistorter.bendsMade;
        game.Step(1, 0.1f);
        bool grew = false;
        for (size_t i = 0; i < tips.size(); ++i) grew = grew || m.cristae[i].AgedInnerY() != tips[i];
        ASSERT_EQ(Farthest(m.cristaMembraneMesh->vertices(), FreshBend(m.cristaMembraneDistorter)), 0)
            << frame;
        if (grew) {
            ASSERT_EQ(m.cristaMembraneDistorter.bendsMade - made, 1) << frame;
            ++growing;
        }
    }
    EXPECT_GT(growing, 20);
    // The backbone stood still: the outer membrane was not bent again.
    EXPECT_EQ(m.outerMembraneDistorter.bendsMade, outerMade);
}

}  // namespace
