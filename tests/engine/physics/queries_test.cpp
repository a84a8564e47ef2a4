// Ray casts and overlap queries through layer masks, triggers and depth.

#include <array>

#include "physics_fixture.h"

namespace physics_test {
namespace {

// Along the x axis: a trigger circle at x 3 (layer 9), a box at x 5 (layer 8), a box at x 8
// (layer 0). All are static; nothing moves.
class QueryTest : public PhysicsTest {
protected:
    engine::Collider2D* trigger = nullptr;
    engine::Collider2D* near = nullptr;
    engine::Collider2D* far = nullptr;

    // Along the x axis the trigger spans 2.5 to 3.5, the near box 4.5 to 5.5 and the far box 7.5
    // to 8.5. The expected distances and counts in the tests below follow from these edges and the
    // gaps between them.
    void SetUp() override {
        auto& t = Object("Trigger", {3, 0}, 9);
        trigger = &t.AddComponent<engine::CircleCollider2D>();
        trigger->setIsTrigger(true);
        near = Ground("Near", {5, 0}, {1, 1}, 8).GetComponent<engine::Collider2D>();
        far = Ground("Far", {8, 0}, {1, 1}, 0).GetComponent<engine::Collider2D>();
    }
};

struct RayCase {
    const char* name;
    unsigned mask;
    bool hitTriggers;
    float distance;
    // Used as an index into the array built in FirstHit, so the two orders must agree.
    int expected;  // 0 none, 1 trigger, 2 near, 3 far
    // Not checked when expected is 0.
    float expectedDistance;
};
// GoogleTest finds this by argument lookup and prints the case name on failure, so it has to stay
// in the same namespace as RayCase.
void PrintTo(const RayCase& c, std::ostream* os) {
    *os << c.name;
}

class RayTest : public QueryTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RayTest, FirstHit) {
    const RayCase& c = GetParam();
    engine::Physics2D::setQueriesHitTriggers(c.hitTriggers);
    // The direction has length 2 on purpose: distances are in world units, not multiples of the
    // direction. With a limit of 4.0 the near box at 4.5 is out of reach, and with 4.6 it is hit
    // and reported at 4.5.
    auto hit = engine::Physics2D::Raycast({0, 0}, {2, 0}, c.distance, c.mask);
    engine::Collider2D* expected[] = {nullptr, trigger, near, far};
    EXPECT_EQ(hit.collider(), expected[c.expected]);
    if (c.expected) {
        EXPECT_NEAR(hit.distance, c.expectedDistance, 0.02f);
        EXPECT_NEAR(hit.point.x, c.expectedDistance, 0.02f);
        EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4f);
    }
}

constexpr unsigned kAll = engine::Physics2D::AllLayers;
INSTANTIATE_TEST_SUITE_P(Cases, RayTest,
                         ::testing::Values(RayCase{"TriggerFirst", kAll, true, 100, 1, 2.5f},
                                           RayCase{"TriggersOff", kAll, false, 100, 2, 4.5f},
                                           RayCase{"MaskSkipsTriggerLayer", ~(1u << 9), true, 100, 2, 4.5f},
                                           RayCase{"MaskOnlyDefault", 1u, true, 100, 3, 7.5f},
                                           RayCase{"TooShort", kAll, false, 4.0f, 0, 0},
                                           RayCase{"ExactlyLongEnough", kAll, false, 4.6f, 2, 4.5f},
                                           RayCase{"DefaultRaycastLayersSkipsIgnoreRaycast",
                                                   engine::Physics2D::DefaultRaycastLayers, false, 100, 2,
                                                   4.5f}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(QueryTest, RaycastAllComesInOrderOfDistance) {
    auto hits = engine::Physics2D::RaycastAll({0, 0}, {1, 0});
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider(), trigger);
    EXPECT_EQ(hits[1].collider(), near);
    EXPECT_EQ(hits[2].collider(), far);

    // Both boxes match this filter but the buffer has one slot, so the call returns 1 and keeps
    // the nearer box.
    engine::ContactFilter2D filter;  // triggers are off in a plain filter
    std::array<engine::RaycastHit2D, 1> buffer;
    EXPECT_EQ(engine::Physics2D::Raycast({0, 0}, {1, 0}, filter, buffer), 1);
    EXPECT_EQ(buffer[0].collider(), near);
}

TEST_F(QueryTest, RayStartingInsideAColliderHitsItAtOnce) {
    auto hit = engine::Physics2D::Raycast({5, 0}, {1, 0});
    EXPECT_EQ(hit.collider(), near);
    EXPECT_FLOAT_EQ(hit.distance, 0.0f);
    // With this off, the box that holds the origin is passed over and the ray goes on to the far
    // box.
    engine::Physics2D::setQueriesStartInColliders(false);
    EXPECT_EQ(engine::Physics2D::Raycast({5, 0}, {1, 0}).collider(), far);
}

TEST_F(QueryTest, ZeroDirectionHitsNothingOutside) {
    EXPECT_FALSE(engine::Physics2D::Raycast({0, 0}, {0, 0}));
}

TEST_F(QueryTest, OverlapsHonourMasksAndTriggers) {
    using engine::Physics2D;
    EXPECT_EQ(Physics2D::OverlapPoint({3, 0}), trigger);
    EXPECT_EQ(Physics2D::OverlapPoint({3, 0}, ~(1u << 9)), nullptr);
    // The circle covers x 3 to 5, which reaches into the trigger and the near box but stops well
    // short of the far one.
    EXPECT_EQ(Physics2D::OverlapCircleAll({4, 0}, 1.0f).size(), 2u);  // the trigger and the near box
    EXPECT_EQ(Physics2D::OverlapCircleAll({4, 0}, 1.0f, 1u << 8).size(), 1u);
    EXPECT_EQ(Physics2D::OverlapBox({5, 0}, {2, 0.5f}, 0, kAll), near);
    // Four wide around 6.5 covers x 4.5 to 8.5, touching both boxes. Turned by 90 degrees it
    // covers only 6.25 to 6.75, inside the gap from 5.5 to 7.5.
    EXPECT_EQ(Physics2D::OverlapBoxAll({6.5f, 0}, {4, 0.5f}, 0).size(), 2u);
    EXPECT_EQ(Physics2D::OverlapBoxAll({6.5f, 0}, {4, 0.5f}, 90).size(),
              0u);  // turned upright it fits between
    EXPECT_EQ(Physics2D::OverlapAreaAll({0, -1}, {10, 1}).size(), 3u);

    std::array<engine::Collider2D*, 4> results{};
    engine::ContactFilter2D filter;
    EXPECT_EQ(Physics2D::OverlapArea({0, -1}, {10, 1}, filter, results), 2);  // not the trigger
    filter.useTriggers = true;
    // The mask leaves only the trigger's layer, so the boxes that matched before drop out and the
    // count falls from 2 to 1.
    filter.SetLayerMask(1u << 9);
    EXPECT_EQ(Physics2D::OverlapArea({0, -1}, {10, 1}, filter, results), 1);
    EXPECT_EQ(results[0], trigger);
}

// A query brings up to date the changed colliders it can report. One that skips a collider's
// layer, or skips triggers, leaves those shapes for later, and a later query that reports them
// finds their new shapes all the same.
TEST_F(PhysicsTest, ChangedShapesAreFoundByEveryQueryThatCanReportThem) {
    auto& solid = Ground("Solid", {0, 0}, {1, 1}, 3);
    auto& sensor = Ground("Sensor", {0, 5}, {1, 1});
    sensor.GetComponent<engine::Collider2D>()->setIsTrigger(true);
    Steps(1);
    // No step follows the resizing, so the queries themselves must pick up the new sizes. The rays
    // run along x = 2.5, which misses the old boxes (x up to 0.5) and crosses the new ones.
    solid.GetComponent<engine::BoxCollider2D>()->setSize({6, 1});  // now out to x = 3
    sensor.GetComponent<engine::BoxCollider2D>()->setSize({6, 1});

    std::array<engine::RaycastHit2D, 2> hits{};
    engine::ContactFilter2D otherLayer;
    otherLayer.SetLayerMask(1u << 4);
    otherLayer.useTriggers = true;
    // This ray crosses both resized boxes, but neither is on layer 4, so it reports nothing
    // although triggers are allowed.
    EXPECT_EQ(engine::Physics2D::Raycast({2.5f, -2}, {0, 1}, otherLayer, hits, 10), 0);
    engine::ContactFilter2D noTriggers;
    // Starting at y = 3 puts the solid box behind the ray, leaving the sensor as the only thing it
    // could meet, and that is a trigger.
    EXPECT_EQ(engine::Physics2D::Raycast({2.5f, 3}, {0, 1}, noTriggers, hits, 10), 0);

    engine::ContactFilter2D solidLayer;
    solidLayer.SetLayerMask(1u << 3);
    ASSERT_EQ(engine::Physics2D::Raycast({2.5f, -2}, {0, 1}, solidLayer, hits, 10), 1);
    EXPECT_EQ(&hits[0].collider()->gameObject(), &solid);
    engine::ContactFilter2D triggers;
    triggers.useTriggers = true;
    ASSERT_EQ(engine::Physics2D::Raycast({2.5f, 3}, {0, 1}, triggers, hits, 10), 1);
    EXPECT_EQ(&hits[0].collider()->gameObject(), &sensor);
    // The sensor is centred at y = 5 and one high, so its lower face is at 4.5.
    EXPECT_NEAR(hits[0].point.y, 4.5f, 0.02f);
}

TEST_F(PhysicsTest, PointOverlapsComeNearestFirst) {
    // Created in the order back, front, middle, so a result sorted by z (-1, 2, 5) cannot come
    // from creation order.
    auto& back = Ground("Back", {0, 0}, {2, 2});
    back.transform().setPosition({0, 0, 5});
    auto& front = Ground("Front", {0, 0}, {2, 2});
    front.transform().setPosition({0, 0, -1});
    auto& middle = Ground("Middle", {0, 0}, {2, 2});
    middle.transform().setPosition({0, 0, 2});

    auto all = engine::Physics2D::OverlapPointAll({0.5f, 0.5f});
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(&all[0]->gameObject(), &front);
    EXPECT_EQ(&all[1]->gameObject(), &middle);
    EXPECT_EQ(&all[2]->gameObject(), &back);
    EXPECT_EQ(&engine::Physics2D::OverlapPoint({0.5f, 0.5f})->gameObject(), &front);
    // The depth range 0 to 10 shuts out the front box at z = -1, which makes the middle one the
    // nearest.
    EXPECT_EQ(&engine::Physics2D::OverlapPoint({0.5f, 0.5f}, ~0u, 0.0f, 10.0f)->gameObject(), &middle);

    std::array<engine::Collider2D*, 2> two{};
    // Three colliders match but only two fit; the nearest two are kept.
    EXPECT_EQ(engine::Physics2D::OverlapPoint({0.5f, 0.5f}, engine::ContactFilter2D::NoFilter(), two), 2);
    EXPECT_EQ(&two[1]->gameObject(), &middle);
}

TEST_F(PhysicsTest, ColliderAgainstColliderTests) {
    // Without gravity the balls stay where they are placed during the step further down.
    engine::Physics2D::setGravity({0, 0});
    auto& a = Ground("A", {0, 0}, {2, 2});
    // The ball's left edge is at 0.75 and the box's right face at 1, so they overlap by 0.25.
    auto& b = Ball("B", {1.25f, 0}, 0.5f);
    auto& c = Ball("C", {5, 0}, 0.5f);
    auto& ca = *a.GetComponent<engine::Collider2D>();
    auto& cb = *b.GetComponent<engine::Collider2D>();
    auto& cc = *c.GetComponent<engine::Collider2D>();

    std::array<engine::Collider2D*, 4> results{};
    EXPECT_EQ(ca.OverlapCollider(engine::ContactFilter2D(), results), 1);
    EXPECT_EQ(results[0], &cb);
    engine::ContactFilter2D onlyLayer5;
    onlyLayer5.SetLayerMask(1u << 5);
    EXPECT_EQ(ca.OverlapCollider(onlyLayer5, results), 0);

    auto d = ca.Distance(cc);
    EXPECT_TRUE(d.isValid);
    EXPECT_FALSE(d.isOverlapped);
    // From the box's face at x = 1 to the ball's edge at 5 - 0.5 = 4.5. The normal points from the
    // collider asked towards the one passed in.
    EXPECT_NEAR(d.distance, 3.5f, 0.02f);
    EXPECT_NEAR(d.normal.x, 1.0f, 1e-3f);
    EXPECT_TRUE(ca.Distance(cb).isOverlapped);

    EXPECT_NEAR(cc.ClosestPoint({0, 0}).x, 4.5f, 1e-3f);
    // A point already inside the collider comes back unchanged, not moved to the outline.
    EXPECT_EQ(cc.ClosestPoint({5.1f, 0}), Vector2(5.1f, 0));

    // The overlap and distance checks above need no step; the touching checks below are made after
    // one has run.
    Steps(1);
    EXPECT_TRUE(ca.IsTouching(cb));
    EXPECT_FALSE(ca.IsTouching(cc));
    // The box touching this ball is on layer 0, which is bit 0 of the mask.
    EXPECT_TRUE(cb.IsTouchingLayers(1u));
    EXPECT_FALSE(cb.IsTouchingLayers(1u << 3));
}

}  // namespace
}  // namespace physics_test
