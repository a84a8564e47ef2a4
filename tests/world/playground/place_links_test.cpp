// The links by which the amoeba reaches its place (world/amoeba/body/place_links.h) lead to the
// real objects of the place: each link is the class of the place that implements it, found by
// the amoeba's own search into the same handle as the typed property.

#include <gtest/gtest.h>

#include "../amoeba/body/body_test_fixture.h"
#include "engine/core/game_object.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/amoeba/body/place_links.h"
#include "world/playground/flying_playground_item.h"
#include "world/playground/picked_up_items.h"
#include "world/playground/playground_item.h"

namespace {

class Probe : public AmoebaObject {};

class PlaceLinksTest : public body_test::BodyTest {};

TEST_F(PlaceLinksTest, TheEnclosureAndTheTemporaryItemsAreTheAmoebasLinks) {
    AmoebaMaker& maker = MakeAmoeba();
    EXPECT_EQ(maker.enclosureLink(), static_cast<EnclosureLink*>(enclosure));
    EXPECT_EQ(maker.enclosure(), enclosure);
    EXPECT_EQ(maker.transientItemsLink(), static_cast<TransientItemsLink*>(coins));
    EXPECT_EQ(maker.transientItems(), coins);
    // The maker listens to the enclosure through its link.
    const size_t before = enclosure->ListenerCount();
    engine::DestroyImmediate(maker.gameObject());
    EXPECT_LT(enclosure->ListenerCount(), before);
}

TEST_F(PlaceLinksTest, ThePickedUpItemsAndTheFlyingItemsAreCopiedThroughTheirLinks) {
    AmoebaMaker& maker = MakeAmoeba();
    AmoebaSphere* sphere = maker.bodySpheres.front().get();
    ASSERT_NE(sphere, nullptr);
    auto& picked = sphere->gameObject().AddComponent<PickedUpItems>();
    auto& flying = enclosure->gameObject().AddComponent<FlyingPlaygroundItemManager>();
    auto& source = engine::GameObject::Create("Source", &sphere->transform()).AddComponent<Probe>();
    EXPECT_EQ(source.pickedUpItemsLink(), static_cast<PickedUpItemsLink*>(&picked));
    EXPECT_EQ(source.flyingItemsLink(), static_cast<FlyingItemsLink*>(&flying));
    auto& copy = engine::GameObject::Create("Loose").AddComponent<Probe>();
    copy.CopyAmoebaObjects(source);
    EXPECT_EQ(copy.pickedUpItems(), &picked);
    EXPECT_EQ(copy.flyingItemsManager(), &flying);
    EXPECT_EQ(copy.enclosure(), enclosure);
}

TEST_F(PlaceLinksTest, APlaygroundItemIsTheLinkOfTheBodysContacts) {
    auto& object = engine::GameObject::Create("Item", &enclosure->transform());
    auto& item = object.AddComponent<PlaygroundItem>();
    EXPECT_EQ(object.GetComponent<SphereContactLink>(), static_cast<SphereContactLink*>(&item));
}

}  // namespace
