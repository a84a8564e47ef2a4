/*
 * Checks the planned records of a body against the objects and joints built from them. Tests make
 * a body of a given size, then walk the ring of sphere records and compare positions, radii,
 * springs and links with values worked out here. Others call the layout or creation pass again on
 * a living amoeba, to show what it keeps and what it recomputes. The rest cover single spheres:
 * mass, puffing, wobble, contacts, and the path finder's setup. Records and objects share the ring
 * order, with the head at the front.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "body_test_fixture.h"
#include "engine/core/layers.h"
#include "engine/physics/distance_joint2d.h"
#include "engine/physics/fixed_joint2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/spring_joint2d.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/behaviour/path_finder.h"
#include "world/amoeba/body/amoeba_anchor.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/amoeba/life/amoeba_genetics.h"

namespace body_test {
namespace {

class BodyLayout : public BodyTest, public ::testing::WithParamInterface<int> {
protected:
    // Growth jumps from one sphere to four, so a body of two cannot be grown and is loaded from a
    // saved one instead.
    AmoebaMaker& AmoebaOf(int spheres) {
        if (spheres == 1) return MakeAmoeba();
        if (spheres == 2) return Load(SaveBody(2, 1));
        AmoebaMaker& maker = MakeAmoeba();
        GrowTo(maker, spheres);
        return maker;
    }
};

TEST_P(BodyLayout, SpheresTouchAroundTheRing) {
    const int n = GetParam();
    AmoebaMaker& maker = AmoebaOf(n);
    ASSERT_EQ(maker.numberOfSpheres(), n);
    ASSERT_EQ(maker.amoebaSpheresInfo.size(), size_t(n));
    // The radius stays at 1.75 up to four spheres and gains 5 percent of that for each further
    // one: ten spheres give 1.75 * 1.3 = 2.275.
    const float r = 1.75f * (1 + 0.05f * float(std::max(0, n - 4)));
    EXPECT_NEAR(maker.SphereRadius(), r, 1e-5f);

    const AmoebaSphereInfo& head = *maker.amoebaSpheresInfo.front();
    EXPECT_TRUE(head.isHead);
    EXPECT_NEAR(head.position.y, 0.0f, 1e-5f);
    float smallestX = std::numeric_limits<float>::infinity(), smallestGap = smallestX;
    const AmoebaSphereInfo* tail = nullptr;
    for (auto it = maker.amoebaSpheresInfo.begin(); it != maker.amoebaSpheresInfo.end(); ++it) {
        auto next =
            std::next(it) == maker.amoebaSpheresInfo.end() ? maker.amoebaSpheresInfo.begin() : std::next(it);
        EXPECT_FLOAT_EQ((*it)->radius, r);
        // The strict comparison keeps the first record when several share the smallest x, which
        // matches how the layout picks the tail.
        if ((*it)->position.x < smallestX) {
            smallestX = (*it)->position.x;
            tail = it->get();
        }
        // The last record is compared with the first, so the closing gap counts too. A lone sphere
        // is its own neighbour and would give a gap of 0, hence the guard.
        if (n > 1) smallestGap = std::min(smallestGap, glm::length((*next)->position - (*it)->position));
        EXPECT_EQ((*it)->isHead, it == maker.amoebaSpheresInfo.begin());
    }
    ASSERT_NE(tail, nullptr);
    EXPECT_TRUE(tail->isTail);
    if (n == 1) {
        EXPECT_TRUE(head.isTail);
        EXPECT_EQ(head.position, engine::Vector3(0.0f));
        EXPECT_FLOAT_EQ(maker.amoebaLength(), 2 * r);
        EXPECT_FLOAT_EQ(maker.amoebaWidth(), 2 * r);
    } else {
        EXPECT_NEAR(smallestGap, 2 * r, 1e-4f);  // the spacing gene is 0: neighbours just touch
        EXPECT_TRUE(head.cannotGrow);
    }
    // The objects stand where the records say (no turn).
    for (const auto& info : maker.amoebaSpheresInfo) {
        ASSERT_NE(info->amoebaSphere.get(), nullptr);
        EXPECT_FLOAT_EQ(info->amoebaSphere->naturalTargetScale(), 2 * r);
    }
    // The ring is closed.
    AmoebaSphere* first = maker.bodySpheres.front().get();
    AmoebaSphere* s = first;
    // Following the next links n times must lead back to the start; a missing or extra sphere in
    // the chain would end elsewhere.
    for (int k = 0; k < n; ++k) s = s->nextBodySphere.get();
    EXPECT_EQ(s, first);
    EXPECT_EQ(first->previousBodySphere.get(), maker.bodySpheres.back().get());
}

// Walks the records once and checks both kinds of joint. Distance joints run from a sphere to the
// next one in the ring, while springs run from an anchor to the sphere it holds.
TEST_P(BodyLayout, JointsAsTheTableSays) {
    const int n = GetParam();
    AmoebaMaker& maker = AmoebaOf(n);
    int distanceJoints = 0, springs = 0;
    for (auto it = maker.amoebaSpheresInfo.begin(); it != maker.amoebaSpheresInfo.end(); ++it) {
        const auto& info = *it;
        const auto& next =
            std::next(it) == maker.amoebaSpheresInfo.end() ? maker.amoebaSpheresInfo.front() : *std::next(it);
        AmoebaSphere* sphere = info->amoebaSphere.get();
        ASSERT_NE(sphere, nullptr);
        // A lone sphere has no such joint, so a missing one is passed over here; the total after
        // the loop makes sure that larger bodies have one per sphere.
        if (engine::DistanceJoint2D* joint = sphere->gameObject().GetComponent<engine::DistanceJoint2D>()) {
            ++distanceJoints;
            EXPECT_FALSE(joint->enableCollision());
            EXPECT_FALSE(joint->autoConfigureDistance());
            EXPECT_FALSE(joint->autoConfigureConnectedAnchor());
            EXPECT_EQ(joint->breakForce(), std::numeric_limits<float>::infinity());
            // Between the points 0.8 radius inside each sphere towards the other.
            EXPECT_NEAR(joint->distance(),
                        glm::length(next->position - info->position) - 2 * 0.8f * info->radius, 1e-3f);
            EXPECT_EQ(joint->connectedBody(), next->rb.get());
            // The anchor point is in the sphere's own units. Its full scale is twice the radius,
            // so 0.4 of that is the 0.8 radius used in the distance above. For touching spheres of
            // radius 1.75 the joint is 3.5 - 2.8 = 0.7 long.
            EXPECT_NEAR(glm::length(joint->anchor()), 0.4f, 1e-4f);
        }
        ASSERT_TRUE(info->anchorToSphereJoint);
        engine::SpringJoint2D* spring = info->anchorToSphereJoint->springJoint.get();
        ASSERT_NE(spring, nullptr);
        ++springs;
        EXPECT_EQ(spring->connectedBody(), sphere->rb.get());
        EXPECT_FLOAT_EQ(spring->frequency(),
                        maker.genetics->AnchorToBodySphereSpringFrequencyForNumberOfSpheres(n));
        EXPECT_FLOAT_EQ(spring->dampingRatio(), 1.0f);
        EXPECT_EQ(spring->enableCollision(), n > 1);
        EXPECT_FALSE(spring->autoConfigureDistance());
        EXPECT_FALSE(spring->autoConfigureConnectedAnchor());
        EXPECT_EQ(spring->breakForce(), std::numeric_limits<float>::infinity());
        // With one sphere the spring starts at the anchor's centre and has no length; with more it
        // starts half a unit out.
        EXPECT_NEAR(glm::length(spring->anchor()), n == 1 ? 0.0f : 0.5f, 1e-4f);
        if (n == 1) {
            EXPECT_FLOAT_EQ(spring->distance(), 0.0f);
        }
        EXPECT_EQ(sphere->anchorScript.get(), info->anchorToSphereJoint->owningAnchor->amoebaAnchor.get());
    }
    EXPECT_EQ(distanceJoints, n == 1 ? 0 : n);
    EXPECT_EQ(springs, n);
    const int anchors = int(maker.amoebaAnchorsInfo.size());
    EXPECT_EQ(anchors, n >= 4 ? 2 : 1);
    const float r = maker.SphereRadius();
    for (const auto& info : maker.amoebaAnchorsInfo) {
        EXPECT_LE(info->radius, r);
        // The lower bound gives way to the sphere radius if that is below 0.5, so the two bounds
        // can never contradict each other.
        EXPECT_GE(info->radius, std::min(0.5f, r));
        EXPECT_NEAR(info->position.y, 0.0f, 1e-6f);
        engine::FixedJoint2D* fixed = info->fixedJointToNextAnchor.get();
        // Anchors form an open chain: a fixed joint exists exactly where there is a next anchor,
        // so the last one has none.
        EXPECT_EQ(fixed != nullptr, info->nextInfo != nullptr);
        if (fixed) {
            EXPECT_FLOAT_EQ(fixed->frequency(), 0.0f);
            EXPECT_FLOAT_EQ(fixed->dampingRatio(), 0.0f);
            EXPECT_FALSE(fixed->autoConfigureConnectedAnchor());
            EXPECT_EQ(fixed->connectedBody(), info->nextInfo->rb.get());
        }
    }
}

// The sizes cover a body without neighbours, a pair, the smallest body with two anchors, and a
// full one with enlarged spheres.
INSTANTIATE_TEST_SUITE_P(SphereCounts, BodyLayout, ::testing::Values(1, 2, 4, 10));

TEST_F(BodyTest, OneSphereIsAGrowerOnOneSpring) {
    AmoebaMaker& maker = MakeAmoeba();
    AmoebaSphere* only = maker.bodySpheres.front().get();
    EXPECT_TRUE(only->grower);
    EXPECT_FALSE(only->cannotGrow);
    EXPECT_TRUE(only->isHead());
    EXPECT_TRUE(only->isTail());
    EXPECT_EQ(maker.amoebaController()->head.get(), only);
    EXPECT_EQ(maker.amoebaController()->tail.get(), only);
}

// In a ring of two each sphere is the other's next, so the pair is held by two joints, one from
// each side.
TEST_F(BodyTest, TwoSpheresCarryAJointEachToTheOther) {
    AmoebaMaker& maker = Load(SaveBody(2, 1));
    auto first = maker.amoebaSpheresInfo.front(), second = maker.amoebaSpheresInfo.back();
    ASSERT_TRUE(first->distanceJointToNextSphere && second->distanceJointToNextSphere);
    EXPECT_EQ(first->distanceJointToNextSphere->connectedBody(), second->rb.get());
    EXPECT_EQ(second->distanceJointToNextSphere->connectedBody(), first->rb.get());
    EXPECT_NEAR(glm::length(first->position - second->position), 2 * maker.SphereRadius(), 1e-4f);
}

TEST_F(BodyTest, TwoAnchorsSitSymmetricallyAndTheNearerOneHoldsEachSphere) {
    AmoebaMaker& maker = MakeAmoeba();
    GrowTo(maker, 5);
    ASSERT_EQ(maker.amoebaAnchorsInfo.size(), 2u);
    float minX = 1e9f, maxX = -1e9f;
    for (const auto& info : maker.amoebaSpheresInfo) {
        minX = std::min(minX, info->position.x);
        maxX = std::max(maxX, info->position.x);
    }
    const auto& a0 = *maker.amoebaAnchorsInfo.front();
    const auto& a1 = *maker.amoebaAnchorsInfo.back();
    // The anchors lie evenly about the middle of the body's extent in x, half that extent apart.
    // An extent of 6 puts them 1.5 to either side of the middle.
    EXPECT_NEAR((a0.position.x + a1.position.x) / 2, minX + (maxX - minX) / 2, 1e-4f);
    EXPECT_NEAR(a1.position.x - a0.position.x, (maxX - minX) * 0.5f, 1e-4f);  // the spacing gene
    engine::Vector3 cur, next;
    a0.GetAnchorPositions(cur, next, -1, -1);
    EXPECT_NEAR(cur.x, -next.x, 1e-5f);
    for (const auto& info : maker.amoebaSpheresInfo) {
        const float d0 = glm::length(info->position - a0.position),
                    d1 = glm::length(info->position - a1.position);
        const auto& owner = info->anchorToSphereJoint->owningAnchor;
        // At equal distance the sphere belongs to the first anchor, because the second must be
        // strictly nearer.
        EXPECT_EQ(owner.get(),
                  d1 < d0 ? maker.amoebaAnchorsInfo.back().get() : maker.amoebaAnchorsInfo.front().get());
    }
}

TEST_F(BodyTest, AGrowthPassKeepsTheSpheresThatExist) {
    AmoebaMaker& maker = MakeAmoeba();
    GrowTo(maker, 5);
    // Thirty frames give physics time to move the spheres off their planned places, so a pass that
    // put them back would be noticed.
    game.Step(30);
    std::vector<std::pair<AmoebaSphere*, engine::Vector3>> before;
    for (const auto& ref : maker.bodySpheres)
        before.emplace_back(ref.get(), ref->transform().localPosition());
    maker.CreateAmoebaSphereObjects(true);
    for (auto& [sphere, position] : before) EXPECT_EQ(sphere->transform().localPosition(), position);
    EXPECT_EQ(maker.bodySpheres.size(), 5u);
}

TEST_F(BodyTest, ASecondAnchorAddedAliveGrowsItsJointPoints) {
    AmoebaMaker& maker = MakeAmoeba();
    GrowTo(maker, 4);
    AmoebaAnchor* first = maker.amoebaAnchorsInfo.front()->amoebaAnchor.get();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->IsScalingFixedJoint());
    game.Step(150);  // 2.5 s of the 3 s
    EXPECT_TRUE(first->IsScalingFixedJoint());
    // Together with the 150 frames before, this makes 190, about 3.17 seconds at 60 frames a
    // second and so past the end of the scaling. The joint point must then equal the desired one
    // exactly.
    game.Step(40);
    EXPECT_FALSE(first->IsScalingFixedJoint());
    EXPECT_EQ(first->fixedJointToNextAnchor->anchor(), first->desiredFixedJointSelfAnchorPosition);
}

TEST_F(BodyTest, TheTurnIsAppliedToThePlannedBody) {
    AmoebaMaker& maker = MakeAmoeba([](AmoebaMaker& m) {
        GeneticsValues genes = FixedGenes();
        m.Inherit(&genes, nullptr);
        m.initialRotationAngle = 90;
    });
    GrowTo(maker, 4);
    // The sphere is put at a known place because the pass turns the position the object has at
    // that moment: a quarter turn takes (1, 0) to (0, 1). Another pass would therefore turn it
    // again.
    maker.amoebaSpheresInfo.front()->amoebaSphere->transform().setLocalPosition(engine::Vector3(1, 0, 0));
    maker.CreateAmoebaSphereObjects(true);
    const engine::Vector3 p = maker.amoebaSpheresInfo.front()->amoebaSphere->transform().localPosition();
    EXPECT_NEAR(p.x, 0.0f, 1e-5f);
    EXPECT_NEAR(p.y, 1.0f, 1e-5f);
}

TEST_F(BodyTest, SpheresOfTheBodyWeighTenAndSideGrowthsByDepth) {
    AmoebaMaker& maker = MakeAmoeba();
    AmoebaSphere* body = maker.bodySpheres.front().get();
    EXPECT_FLOAT_EQ(body->rb->mass(), 10.0f);
    EXPECT_FLOAT_EQ(body->rb->drag(), 10.0f);
    EXPECT_FLOAT_EQ(body->rb->angularDrag(), 10.0f);
    // The anchor's sphere counts too, with the anchor template's mass of 5.
    EXPECT_FLOAT_EQ(maker.amoebaController()->totalMass, 15.0f);
    auto& growthObject = engine::GameObject::Create("Growth", &maker.transform());
    growthObject.AddComponent<engine::Rigidbody2D>();
    auto& growth = growthObject.AddComponent<AmoebaSphere>();
    struct Case {
        int depth;
        float mass;
    };
    // Mass falls evenly from 0.25 at depth 1 to 0.15 at depth 12 and stays there. Depth 7 is 6 of
    // 11 steps down: 0.25 - 0.1 * 6 / 11 = 0.19545.
    for (Case c : {Case{1, 0.25f}, Case{7, 0.19545f}, Case{12, 0.15f}, Case{20, 0.15f}}) {
        growth.SetGrowthDepth(c.depth);
        EXPECT_NEAR(growth.rb->mass(), c.mass, 1e-4f) << c.depth;
        EXPECT_FLOAT_EQ(growth.rb->drag(), 1.0f);
        EXPECT_FLOAT_EQ(growth.rb->angularDrag(), 10.0f);
        EXPECT_EQ(growth.grower, c.depth < growth.maxGrowthDepth);
    }
}

TEST_F(BodyTest, APuffedSphereGrowsHalfAgainAtEightPerSecond) {
    AmoebaMaker& maker = MakeAmoeba();
    AmoebaSphere* sphere = maker.bodySpheres.front().get();
    const float natural = sphere->naturalTargetScale();
    // The sums below assume that the sphere starts at its full natural size.
    ASSERT_NEAR(sphere->transform().localScale().x, natural, 1e-5f);
    sphere->BeginPuff(true);
    EXPECT_FLOAT_EQ(sphere->currentTargetScale, 1.5f * natural);
    // Two frames of 0.05 seconds at 8 per second add 0.8, so a natural scale of 3.5 reaches 4.3.
    // The 60 frames that follow would overshoot the target of 5.25 by far, which shows that
    // scaling stops there. Shrinking runs at the same speed.
    game.Step(2, 0.05f);
    EXPECT_NEAR(sphere->transform().localScale().x, natural + 8 * 0.1f, 1e-3f);
    game.Step(60, 0.05f);
    EXPECT_NEAR(sphere->transform().localScale().x, 1.5f * natural, 1e-5f);
    sphere->BeginPuff(false);
    game.Step(1, 0.05f);
    EXPECT_NEAR(sphere->transform().localScale().x, 1.5f * natural - 8 * 0.05f, 1e-3f);
    EXPECT_FLOAT_EQ(sphere->scaleSpeed, 8.0f);
}

TEST_F(BodyTest, ALoneSphereDoesNotWobble) {
    AmoebaMaker& lone = MakeAmoeba();
    AmoebaSphere* only = lone.bodySpheres.front().get();
    // FixedUpdate is called directly, without physics, to pass through many wobble chances
    // quickly. A lone sphere must still have no force, while the same number of calls has to
    // produce one in a ring of four.
    for (int i = 0; i < 20000; ++i) only->FixedUpdate();
    EXPECT_EQ(only->force, engine::Vector2(0.0f));
    EXPECT_EQ(AmoebaSphere::LocalForceMultiplier(true), 50.0f);
    EXPECT_EQ(AmoebaSphere::LocalForceMultiplier(false), 40.0f);

    AmoebaMaker& ring = MakeAmoeba();
    GrowTo(ring, 4);
    AmoebaSphere* sphere = ring.bodySpheres.front().get();
    bool changed = false;
    for (int i = 0; i < 20000 && !changed; ++i) {
        sphere->FixedUpdate();
        changed = sphere->force != engine::Vector2(0.0f);
    }
    ASSERT_TRUE(changed);
    // The absolute value is checked because the force may point either way along each axis; its
    // size lies between 30 and 55.
    EXPECT_GE(std::abs(sphere->force.x), 30.0f);
    EXPECT_LE(std::abs(sphere->force.x), 55.0f);
    EXPECT_GE(std::abs(sphere->force.y), 30.0f);
    EXPECT_LE(std::abs(sphere->force.y), 55.0f);
}

// Counts the sphere contacts that the manager passes on to the active behaviour and ignores their
// details.
class RecordingBehavior : public BaseBehavior {
public:
    using BaseBehavior::BaseBehavior;
    int collisions = 0;
    void HandleSphereCollision(AmoebaSphere&, const engine::Collision2D&, bool, bool) override {
        ++collisions;
    }
};

TEST_F(BodyTest, ContactsInsideOneAmoebaAreNotReported) {
    AmoebaMaker& a = MakeAmoeba();
    GrowTo(a, 4);
    AmoebaMaker& b = MakeAmoeba();
    RecordingBehavior recorder(*a.behaviorManager());
    // Active behaviours are ended first so that the recorder is the one that receives the
    // contacts.
    a.behaviorManager()->EndActiveBehaviors();
    a.behaviorManager()->StartBehavior(false, recorder);
    AmoebaSphere* sphere = a.bodySpheres.front().get();
    auto contactWith = [](AmoebaSphere& other) {
        engine::Collision2D collision;
        // Only the other collider is filled in, so whether a contact is internal has to be decided
        // from the object behind it.
        collision.otherColliderRef = other.circleCollider();
        return collision;
    };
    // Two amoebas must carry different tags, or the contact with the second could not be told from
    // one inside the first.
    ASSERT_NE(a.bodySpheres[1]->gameObject().tag(), b.bodySpheres[0]->gameObject().tag());
    sphere->OnCollisionEnter2D(contactWith(*a.bodySpheres[1]));
    sphere->OnCollisionEnter2D(contactWith(*a.anchorSpheres.front()->sphere()));
    EXPECT_EQ(recorder.collisions, 0);
    sphere->OnCollisionEnter2D(contactWith(*b.bodySpheres[0]));
    EXPECT_EQ(recorder.collisions, 1);
}

}  // namespace
}  // namespace body_test

namespace body_test {
namespace {

// With all spheres in one place the gap between neighbours is 0, and scaling the layout by it
// would give infinite or undefined positions. The x values must come through unchanged and the
// area must stay finite.
TEST_F(BodyTest, CoincidingNeighboursLeaveTheLayoutUnscaled) {
    AmoebaMaker& maker = MakeAmoeba();
    GrowTo(maker, 4);
    for (auto& info : maker.amoebaSpheresInfo) info->position = engine::Vector3(1, 2, 0);
    maker.LayoutAmoebaSphereInfo();
    for (auto& info : maker.amoebaSpheresInfo) {
        EXPECT_TRUE(std::isfinite(info->position.x));
        EXPECT_FLOAT_EQ(info->position.x, 1.0f);
        EXPECT_FLOAT_EQ(info->position.y, 0.0f);  // the head's y is still taken off
    }
    EXPECT_TRUE(std::isfinite(maker.amoebaArea()));
}

// Records in one place all have the smallest x: the first of them is the tail.
TEST_F(BodyTest, OfRecordsWithTheSameSmallestXTheFirstInRingOrderIsTheTail) {
    AmoebaMaker& maker = MakeAmoeba();
    GrowTo(maker, 4);
    ASSERT_EQ(maker.amoebaSpheresInfo.size(), 4u);
    struct Case {
        const char* name;
        std::vector<engine::Vector3> positions;
        size_t tail;
    };
    const Case cases[] = {
        {"all in one place", {{1, 2, 0}, {1, 2, 0}, {1, 2, 0}, {1, 2, 0}}, 0},
        {"one leftmost", {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}}, 2},
    };
    for (const Case& c : cases) {
        // Copies the shared pointers for access by index; the records are still the maker's own,
        // so positions written here are what the layout reads.
        const std::vector<std::shared_ptr<AmoebaSphereInfo>> ring(maker.amoebaSpheresInfo.begin(),
                                                                  maker.amoebaSpheresInfo.end());
        for (size_t i = 0; i < 4; ++i) ring[i]->position = c.positions[i];
        maker.LayoutAmoebaSphereInfo();
        for (size_t i = 0; i < 4; ++i) {
            const AmoebaSphereInfo& info = *ring[i];
            EXPECT_EQ(info.isTail, i == c.tail) << c.name << ", record " << i;
            // The distance to the tail is counted along the list and not across its closing link.
            // With the tail at 2 the records get 2, 1, 0, 1; with the tail at 0 the last one gets
            // 3, although it is the tail's neighbour in the ring.
            EXPECT_EQ(info.numberOfSpheresToTail, i < c.tail ? int(c.tail - i) : int(i - c.tail))
                << c.name << ", record " << i;
        }
    }
}

TEST_F(BodyTest, ThePathFinderKeepsItsDistanceAndStartsAtTheHead) {
    AmoebaMaker& maker = MakeAmoeba();
    GrowTo(maker, 5);
    PathFinder* finder = maker.pathFinder();
    ASSERT_NE(finder, nullptr);
    // The padding is half the body's width plus a quarter of that half: a width of 8 gives 5.
    EXPECT_FLOAT_EQ(finder->padding, maker.amoebaWidth() * 0.5f * 1.25f);
    EXPECT_EQ(finder->OriginObject(), &maker.bodySpheres.front()->gameObject());
    EXPECT_GT(maker.amoebaLength(), maker.amoebaWidth());
}

}  // namespace
}  // namespace body_test
