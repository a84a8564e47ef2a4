#include <gtest/gtest.h>

#include <vector>

#include "body_test_fixture.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/amoeba/body/mitochondrion_script.h"
#include "world/amoeba/body/nucleus_script.h"

namespace body_test {
namespace {

std::vector<engine::Collider2D*> OrganelleColliders(AmoebaMaker& maker) {
    std::vector<engine::Collider2D*> out;
    for (auto* n : maker.gameObject().GetComponentsInChildren<NucleusScript>(true))
        if (engine::Collider2D* c = n->polygonCollider.get()) out.push_back(c);
    for (auto* m : maker.gameObject().GetComponentsInChildren<MitochondrionScript>(true))
        if (engine::Collider2D* c = m->polygonCollider.get()) out.push_back(c);
    return out;
}

// An amoeba's organelles are triggers inside its ring of spheres. Nothing listens for an
// organelle meeting its own amoeba's spheres, so those pairs are kept out of the physics; the
// organelles still sense other amoebas' spheres and items, and the spheres still meet walls.
TEST_F(BodyTest, OrganellesSenseOthersButNotTheirOwnSpheres) {
    AmoebaMaker& a = MakeAmoeba();
    AmoebaMaker& b = MakeAmoeba([](AmoebaMaker& m) {
        GeneticsValues genes = FixedGenes();
        m.Inherit(&genes, nullptr);
        m.transform().setPosition({40, 0, 0});
    });
    GrowTo(a, 3);
    GrowTo(b, 3);
    game.Step(5);
    const std::vector<engine::Collider2D*> organelles = OrganelleColliders(a);
    ASSERT_EQ(organelles.size(), 4u);  // the nucleus and three mitochondria

    // Every own sphere (anchors and side growths too) is kept apart from every organelle, even
    // where they overlap; the other amoeba's are not.
    int overlapping = 0;
    for (AmoebaSphere* sphere : a.amoebaController()->LiveSpheres()) {
        engine::Collider2D* own = sphere->circleCollider();
        ASSERT_NE(own, nullptr);
        for (engine::Collider2D* organelle : organelles) {
            EXPECT_TRUE(engine::Physics2D::GetIgnoreCollision(*own, *organelle));
            EXPECT_FALSE(engine::Physics2D::IsTouching(*own, *organelle));
            if (engine::Physics2D::Distance(*own, *organelle).isOverlapped) ++overlapping;
        }
    }
    EXPECT_GT(overlapping, 0);  // the test looks at pairs that would otherwise touch
    AmoebaSphere* otherHead = b.amoebaController()->head.get();
    ASSERT_NE(otherHead, nullptr);
    for (engine::Collider2D* organelle : organelles)
        EXPECT_FALSE(engine::Physics2D::GetIgnoreCollision(*otherHead->circleCollider(), *organelle));

    // An item (a small trigger ball) on the nucleus is sensed by it.
    engine::Collider2D& nucleus = *organelles.front();
    const engine::Vector2 middle = (nucleus.bounds().min + nucleus.bounds().max) * 0.5f;
    auto& item = engine::GameObject::Create("Item");
    item.transform().setPosition({middle.x, middle.y, 0});
    auto& itemCollider = item.AddComponent<engine::CircleCollider2D>();
    itemCollider.setRadius(0.2f);
    itemCollider.setIsTrigger(true);
    item.AddComponent<engine::Rigidbody2D>().setGravityScale(0);
    // A wall across the own head's place.
    AmoebaSphere* ownHead = a.amoebaController()->head.get();
    ASSERT_NE(ownHead, nullptr);
    const engine::Vector3 headAt = ownHead->transform().position();
    auto& wall = engine::GameObject::Create("Wall");
    wall.transform().setPosition(headAt);
    wall.AddComponent<engine::BoxCollider2D>().setSize({0.5f, 0.5f});
    // The other amoeba's head brought onto the nucleus.
    otherHead->GetComponent<engine::Rigidbody2D>()->setPosition(middle);
    game.Step(2);  // frames of 1/60 s: at least one physics step
    EXPECT_TRUE(engine::Physics2D::IsTouching(nucleus, itemCollider));
    EXPECT_TRUE(engine::Physics2D::IsTouching(nucleus, *otherHead->circleCollider()));
    EXPECT_TRUE(
        engine::Physics2D::IsTouching(*wall.GetComponent<engine::Collider2D>(), *ownHead->circleCollider()));
    for (AmoebaSphere* sphere : a.amoebaController()->LiveSpheres())
        EXPECT_FALSE(engine::Physics2D::IsTouching(nucleus, *sphere->circleCollider()));
}

// A sphere that grows after the organelles were made is kept apart from them as well.
TEST_F(BodyTest, SpheresGrownLaterAreKeptApartFromTheOrganelles) {
    AmoebaMaker& a = MakeAmoeba();
    const std::vector<engine::Collider2D*> organelles = OrganelleColliders(a);
    ASSERT_FALSE(organelles.empty());
    const size_t before = a.amoebaController()->LiveSpheres().size();
    GrowTo(a, 4);
    ASSERT_GT(a.amoebaController()->LiveSpheres().size(), before);
    for (AmoebaSphere* sphere : a.amoebaController()->LiveSpheres())
        for (engine::Collider2D* organelle : organelles)
            EXPECT_TRUE(engine::Physics2D::GetIgnoreCollision(*sphere->circleCollider(), *organelle));
}

}  // namespace
}  // namespace body_test
