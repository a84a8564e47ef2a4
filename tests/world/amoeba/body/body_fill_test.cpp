#include <gtest/gtest.h>

#include <cmath>

#include "outline_fixture.h"
#include "world/amoeba/body/amoeba_sphere.h"

namespace outline_test {
namespace {

constexpr float kPi = 3.14159265f;

// A clockwise ring of n circles with the head (index 0) at the top.
std::vector<Circle> Ring(int n) {
    std::vector<Circle> circles;
    for (int k = 0; k < n; ++k) {
        const float a = kPi / 2 - 2 * kPi * float(k) / float(n);
        circles.push_back({10 * std::cos(a), 10 * std::sin(a), 2});
    }
    return circles;
}

int LeadingFillVertices(AmoebaMeshWrapper& w) {
    int n = 0;
    while (n < int(w.normals().size()) && w.normals()[size_t(n)] == engine::Vector3(0, 0, -1)) ++n;
    return n;
}

struct RowCase {
    int records;
    int fillVertices;
};

class TexturedFill : public OutlineTest, public ::testing::WithParamInterface<RowCase> {};

// The fill of a textured body: the head point, then one row per step from the head.
TEST_P(TexturedFill, WorkedRowCounts) {
    AmoebaMeshWrapper& w = Wrapped(Ring(GetParam().records));
    w.useTexture = true;
    w.CreateWrapping();
    ASSERT_EQ(int(w.circleInfo.size()), GetParam().records);
    EXPECT_EQ(LeadingFillVertices(w), GetParam().fillVertices);
    ASSERT_EQ(w.uvs().size(), w.vertices().size());
    for (const auto& uv : w.uvs()) EXPECT_TRUE(std::isfinite(uv.x) && std::isfinite(uv.y));
    for (const auto& v : w.vertices()) EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
}

INSTANTIATE_TEST_SUITE_P(Rings, TexturedFill,
                         ::testing::Values(RowCase{2, 2},     // the single-circle row (1, 1)
                                           RowCase{3, 3},     // one row of two points; g taken as 0
                                           RowCase{4, 12},    // (3, 1) with 10 points, then (2, 2)
                                           RowCase{5, 13},    // (4, 1) with 10, (3, 2) with 2
                                           RowCase{6, 23},    // (5, 1), (4, 2) with 10, (3, 3) with 2
                                           RowCase{10, 43}),  // four rows of 10 and the last of 2
                         [](const auto& p) { return std::to_string(p.param.records); });

TEST(HeadFold, AHeadFoldedAsDesignedPullsTwentyOverOneHundredTen) {
    EXPECT_NEAR(AmoebaMeshWrapper::HeadFoldPull(200, 200), 20.0f / 110.0f, 1e-6f);
    EXPECT_FLOAT_EQ(AmoebaMeshWrapper::HeadFoldPull(100, 190), 1);
    EXPECT_FLOAT_EQ(AmoebaMeshWrapper::HeadFoldPull(100, 250), 1);
    EXPECT_FLOAT_EQ(AmoebaMeshWrapper::HeadFoldPull(100, 80), 0);
    EXPECT_FLOAT_EQ(AmoebaMeshWrapper::HeadFoldPull(100, 10), 0);
}

TEST_F(OutlineTest, TheHeadsCentreTexturePositionMovesRight) {
    AmoebaMeshWrapper& w = Wrapped(Ring(5));
    w.useTexture = true;
    w.CreateWrapping();
    EXPECT_NEAR(w.circleInfo[0].innerUV.x, 0.001f + 0.05f, 1e-6f);
}

// Five records: the second row joins records 2 and 3, a step past the middle (g = 1), pulled
// towards records 1 and 4 by a = |pullAmount x (1 - (1/2)^2) - 0.15|, with the head folded as
// designed (pull 20/110, pullAmount -0.1 - 0.3 x 20/110). Its texture positions lie on the chord
// between the pulled rim positions, at the lengths from the pulled edges.
TEST_F(OutlineTest, TheSecondRowOfFiveRecordsIsPulledByFifteenHundredthsPastTheMiddle) {
    AmoebaMeshWrapper& w = Wrapped(Ring(5));
    w.useTexture = true;
    ASSERT_EQ(w.circleInfo.size(), 5u);
    // Rim texture positions of their own for the loose records, then the fill again.
    for (auto& info : w.circleInfo) info.outerUV = info.center / 25.0f + engine::Vector2(0.5f);
    w.vertices().clear();
    w.uvs().clear();
    w.normals().clear();
    w.triangles().clear();
    w.FillCenterWithTexture();
    const float pullAmount = -0.1f - 0.3f * (20.0f / 110.0f);
    const float a = std::fabs(-pullAmount * 0.75f + 0.15f * 1.0f);
    using Info = AmoebaMeshWrapper::CircleInfo;
    const Info& r = w.circleInfo[2];
    const Info& l = w.circleInfo[3];
    const Info& rn = w.circleInfo[1];
    const Info& ln = w.circleInfo[4];
    auto edge = [](const Info& x) { return (x.tangentPointToNext + x.tangentPointFromPrev) / 2.0f; };
    const engine::Vector2 edgeR = edge(r) * (1 - a) + edge(rn) * a;
    const engine::Vector2 edgeL = edge(l) * (1 - a) + edge(ln) * a;
    const engine::Vector2 outerR = r.outerUV * (1 - a) + rn.outerUV * a;
    const engine::Vector2 outerL = l.outerUV * (1 - a) + ln.outerUV * a;
    const float l0 = glm::length(r.center - edgeR), l1 = glm::length(l.center - r.center),
                l2 = glm::length(l.center - edgeL);
    const float total = l0 + l1 + l2;
    const engine::Vector2 atR = outerR + (outerL - outerR) * (l0 / total);
    const engine::Vector2 atL = outerR + (outerL - outerR) * ((l0 + l1) / total);
    EXPECT_NEAR(r.innerUV.x, atR.x, 1e-5f);
    EXPECT_NEAR(r.innerUV.y, atR.y, 1e-5f);
    EXPECT_NEAR(l.innerUV.x, atL.x, 1e-5f);
    EXPECT_NEAR(l.innerUV.y, atL.y, 1e-5f);
}

// A side-growth chain hanging from a body sphere, as loose spheres under a loose owner.
class GrowthChain : public OutlineTest {
protected:
    AmoebaSphere& Sphere(const char* name, engine::Transform* parent, float y) {
        auto& go = engine::GameObject::Create(name, parent);
        go.transform().setPosition(engine::Vector3(0, y, 0));
        go.AddComponent<engine::CircleCollider2D>().setRadius(0.5f);
        return go.AddComponent<AmoebaSphere>();
    }
    void SetUp() override {
        owner = &MakeWrapper({{0, 0, 1}, {10, 0, 1}, {5, 8, 1}});
        body = &Sphere("Body", &owner->transform(), 0);
        wrapper = &body->gameObject().AddComponent<AmoebaMeshWrapper>();
        game.Step();
    }
    void Grow(int depth) {
        AmoebaSphere* base = body;
        for (int k = 0; k < depth; ++k) {
            AmoebaSphere& g = Sphere("Growth", nullptr, -1.0f - float(k));
            AmoebaSphere::SideGrowth growth;
            growth.growthScript = &g;
            base->growths.push_back(growth);
            chain.push_back(&g);
            base = &g;
        }
    }
    AmoebaMeshWrapper* owner = nullptr;
    AmoebaSphere* body = nullptr;
    AmoebaMeshWrapper* wrapper = nullptr;
    std::vector<AmoebaSphere*> chain;
};

TEST_F(GrowthChain, OneGrowthGivesNoCircles) {
    Grow(1);
    wrapper->CreateWrapping();
    EXPECT_TRUE(wrapper->isSubWrapper);
    EXPECT_TRUE(wrapper->allCircles.empty());
}

TEST_F(GrowthChain, TwoGrowthsGiveBoth) {
    Grow(2);
    wrapper->CreateWrapping();
    ASSERT_EQ(wrapper->allCircles.size(), 2u);
    EXPECT_EQ(wrapper->allCircles[0].get(), chain[0]->circleCollider());
    EXPECT_EQ(wrapper->allCircles[1].get(), chain[1]->circleCollider());
}

TEST_F(GrowthChain, ThreeGrowthsGoOutAndBack) {
    Grow(3);
    wrapper->CreateWrapping();
    ASSERT_EQ(wrapper->allCircles.size(), 4u);
    const engine::CircleCollider2D* expected[] = {chain[0]->circleCollider(), chain[1]->circleCollider(),
                                                  chain[2]->circleCollider(), chain[1]->circleCollider()};
    for (size_t k = 0; k < 4; ++k) EXPECT_EQ(wrapper->allCircles[k].get(), expected[k]) << k;
    // The list object is kept when the chain shrinks.
    chain[1]->growths.clear();
    wrapper->CreateWrapping();
    EXPECT_EQ(wrapper->allCircles.size(), 2u);
}

}  // namespace
}  // namespace outline_test
