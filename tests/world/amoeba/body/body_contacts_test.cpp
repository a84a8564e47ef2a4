// Which parts of one amoeba touch each other: the joints of the body say it. Ring neighbours (held
// by their distance joints) and the two anchors (held by their fixed joint) pass through each
// other; an anchor and the spheres on its springs touch, and so do spheres that no joint ties,
// across the ring. A lone sphere passes through its anchor. Each pair is pushed into each other
// and the physics is asked whether they touch.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <utility>

#include "body_test_fixture.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "world/amoeba/body/amoeba_anchor.h"
#include "world/amoeba/body/amoeba_sphere.h"

namespace body_test {
namespace {

// A part of the body by its place: a ring sphere or an anchor.
using Part = std::function<AmoebaSphere*(AmoebaMaker&)>;

Part Ring(int k) {
    return [k](AmoebaMaker& m) { return m.bodySpheres[size_t(k)].get(); };
}
Part Anchor(int k) {
    return [k](AmoebaMaker& m) { return m.anchorSpheres[size_t(k)]->sphere(); };
}
// The anchor whose spring holds ring sphere k, or the other one.
Part SpringAnchorOf(int k, bool own) {
    return [k, own](AmoebaMaker& m) {
        AmoebaAnchor* spring = m.bodySpheres[size_t(k)]->anchorScript.get();
        for (const auto& anchor : m.anchorSpheres)
            if ((anchor.get() == spring) == own) return anchor->sphere();
        return static_cast<AmoebaSphere*>(nullptr);
    };
}

struct ContactCase {
    const char* pair;
    int spheres;
    Part a, b;
    bool touch;
};

void PrintTo(const ContactCase& c, std::ostream* os) {
    *os << c.pair;
}

class BodyContacts : public BodyTest, public ::testing::WithParamInterface<ContactCase> {};

float WorldRadius(const AmoebaSphere& s) {
    return s.circleCollider()->radius() * s.transform().lossyScale().x;
}

TEST_P(BodyContacts, TheJointsOfTheBodySayWhichPartsTouch) {
    const ContactCase& c = GetParam();
    // Growth goes from one sphere straight to four: a body of two is a saved one.
    AmoebaMaker& maker = c.spheres == 2 ? Load(SaveBody(2, 1)) : MakeAmoeba();
    GrowTo(maker, c.spheres);
    ASSERT_EQ(maker.numberOfSpheres(), c.spheres);
    game.Step(30);
    AmoebaSphere* a = c.a(maker);
    AmoebaSphere* b = c.b(maker);
    ASSERT_TRUE(a && b && a != b);

    // a is held still on b, a little off its centre (its joints cannot pull it back). A contact
    // is found in the physics step after, and in the next one it touches when the two still
    // overlap, or never when their joint says not.
    const engine::Vector3 at = b->transform().position();
    a->rb->setBodyType(engine::RigidbodyType2D::Kinematic);
    a->rb->Teleport(engine::Vector2(at.x, at.y) + engine::Vector2(0.25f * WorldRadius(*b), 0), 0);
    a->rb->setVelocity(engine::Vector2(0));
    const float physicsStep = 0.02f;
    game.Step(1, physicsStep);
    const engine::Vector3 pa = a->transform().position(), pb = b->transform().position();
    ASSERT_LT(glm::length(engine::Vector2(pa.x - pb.x, pa.y - pb.y)), WorldRadius(*a) + WorldRadius(*b))
        << "the two overlap";
    game.Step(1, physicsStep);
    EXPECT_EQ(a->circleCollider()->IsTouching(*b->circleCollider()), c.touch);
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, BodyContacts,
    ::testing::Values(ContactCase{"RingNeighbours", 10, Ring(2), Ring(3), false},
                      ContactCase{"LastAndFirstSphere", 10, Ring(9), Ring(0), false},
                      ContactCase{"TwoApartOnTheRing", 10, Ring(2), Ring(4), true},
                      ContactCase{"AcrossTheRing", 10, Ring(2), Ring(7), true},
                      ContactCase{"TheTwoAnchors", 10, Anchor(1), Anchor(0), false},
                      ContactCase{"ASphereAndItsSpringsAnchor", 10, SpringAnchorOf(4, true), Ring(4), true},
                      ContactCase{"ASphereAndTheOtherAnchor", 10, SpringAnchorOf(4, false), Ring(4), true},
                      ContactCase{"TwoSpheresAndTheirAnchor", 2, Ring(0), SpringAnchorOf(0, true), true},
                      ContactCase{"ALoneSphereAndItsAnchor", 1, Ring(0), Anchor(0), false}),
    [](const ::testing::TestParamInfo<ContactCase>& contact) { return std::string(contact.param.pair); });

}  // namespace
}  // namespace body_test
