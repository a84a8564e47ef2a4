// Colliders and joint anchors follow their objects' scale.

#include <cmath>
#include <vector>

#include "engine/physics/distance_joint2d.h"
#include "engine/physics/spring_joint2d.h"
#include "physics_fixture.h"

namespace physics_test {
namespace {

TEST_F(PhysicsTest, ScaleChangeRebuildsACircle) {
    auto& go = Ball("Ball", {0, 0}, 0.5f);
    auto& collider = *go.GetComponent<engine::Collider2D>();
    EXPECT_NEAR(collider.bounds().size().x, 1.0f, 1e-4f);
    go.transform().setLocalScale({3, 2, 1});  // the larger of x and y
    engine::Physics2D::SyncTransforms();
    EXPECT_NEAR(collider.bounds().size().x, 3.0f, 1e-4f);
    EXPECT_TRUE(collider.OverlapPoint({1.4f, 0}));
}

// A ring of spheres whose local scale is their diameter, each held to the next by a distance joint
// between points 0.4 local units from the centres, as the amoeba's body is built.
class RingTest : public PhysicsTest {
protected:
    static constexpr int kCount = 8;
    static constexpr float kRingRadius = 2.0f;
    std::vector<engine::GameObject*> spheres;
    std::vector<engine::DistanceJoint2D*> joints;

    void Build(float diameter) {
        auto& root = Object("Amoeba", {0, 0});
        for (int i = 0; i < kCount; ++i) {
            float a = 2.0f * 3.14159265f * float(i) / kCount;
            auto& s = engine::GameObject::Create("Sphere" + std::to_string(i), &root.transform());
            s.transform().setLocalPosition({kRingRadius * std::cos(a), kRingRadius * std::sin(a), 0});
            s.transform().setLocalScale({diameter, diameter, 1});
            s.AddComponent<engine::CircleCollider2D>();
            // Without turning, the anchors keep pointing at the neighbours and the ring's shape is fixed.
            s.AddComponent<engine::Rigidbody2D>().setFreezeRotation(true);
            spheres.push_back(&s);
        }
        for (int i = 0; i < kCount; ++i) {
            auto& joint = spheres[size_t(i)]->AddComponent<engine::DistanceJoint2D>();
            joint.setAutoConfigureConnectedAnchor(false);
            joint.setAutoConfigureDistance(false);
            joints.push_back(&joint);
        }
        SetJoints(diameter);
    }

    Vector2 Centre(int i) const { return Vector2(spheres[size_t(i)]->transform().position()); }

    void SetJoints(float diameter) {
        for (int i = 0; i < kCount; ++i) {
            int next = (i + 1) % kCount;
            Vector2 u = glm::normalize(Centre(next) - Centre(i));
            auto& joint = *joints[size_t(i)];
            joint.setConnectedBody(spheres[size_t(next)]->GetComponent<engine::Rigidbody2D>());
            // Anchors in local units: 0.4 of the diameter towards the neighbour.
            joint.setAnchor(0.4f * u);
            joint.setConnectedAnchor(-0.4f * u);
            float chord = glm::length(Centre(next) - Centre(i));
            joint.setDistance(chord - 0.8f * diameter);
        }
    }

    float MeanGap() const {
        float sum = 0;
        for (int i = 0; i < kCount; ++i) sum += glm::length(Centre((i + 1) % kCount) - Centre(i));
        return sum / kCount;
    }
};

TEST_F(RingTest, RingKeepsItsProportionsAfterAScaleChange) {
    engine::Physics2D::setGravity({0, 0});
    const float d = 0.5f;
    Build(d);
    Steps(20);
    float gap = MeanGap();
    float chord = 2.0f * kRingRadius * std::sin(3.14159265f / kCount);
    EXPECT_NEAR(gap, chord, 0.01f);

    // Doubling the spheres' size with the same joint lengths: the anchors move out with the rims,
    // so each gap grows by twice the extra 0.4-unit reach.
    for (auto* s : spheres) s->transform().setLocalScale({2 * d, 2 * d, 1});
    Steps(100);
    EXPECT_NEAR(MeanGap(), chord + 0.8f * d, 0.02f);
    EXPECT_NEAR(spheres[0]->GetComponent<engine::Collider2D>()->bounds().size().x, 2 * d, 1e-3f);

    // Switching the joints off and on, as the body does after a growth step, keeps the new reach.
    for (auto* j : joints) {
        j->setEnabled(false);
        j->setEnabled(true);
    }
    Steps(20);
    EXPECT_NEAR(MeanGap(), chord + 0.8f * d, 0.02f);
}

TEST_F(PhysicsTest, SpringRetunesInPlace) {
    engine::Physics2D::setGravity({0, 0});
    auto& anchor = Ball("Anchor", {0, 0});
    anchor.GetComponent<engine::Rigidbody2D>()->setBodyType(engine::RigidbodyType2D::Static);
    auto& ball = Ball("Ball", {2, 0});
    auto& spring = anchor.AddComponent<engine::SpringJoint2D>();
    spring.setConnectedBody(ball.GetComponent<engine::Rigidbody2D>());
    spring.setAutoConfigureConnectedAnchor(false);  // the ball's centre
    spring.setAutoConfigureDistance(false);
    spring.setDistance(1.0f);
    spring.setFrequency(2.0f);
    spring.setDampingRatio(1.0f);
    Steps(200);
    EXPECT_NEAR(ball.transform().position().x, 1.0f, 0.02f);
    spring.setDistance(3.0f);
    Steps(200);
    EXPECT_NEAR(ball.transform().position().x, 3.0f, 0.02f);
}

}  // namespace
}  // namespace physics_test
