/*
 * Checks the registry that makes an item's colliders ignore chosen amoebas, either for good or
 * only while they overlap. AddIgnore takes effect at once and changes the item's layer to one that
 * skips the ignored amoebas; each later frame drops temporary ignores that no longer overlap and
 * sets the layer to match. The fixture keeps one item on amoeba a, with amoeba b far off, and the
 * tests compare the registry's answers and the layer after adding, transferring, moving or
 * destroying things.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "body_test_fixture.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/physics2d.h"
#include "world/amoeba/body/ignore_amoeba_collisions.h"

namespace body_test {
namespace {

// The helpers and pointers are public because the case lambdas reach them through a reference to
// this class, which C++ would refuse for protected members.
class IgnoreCollisions : public BodyTest {
public:
    void Step(int frames = 1) { game.Step(frames); }
    void SetUp() override {
        BodyTest::SetUp();
        a = &MakeAmoeba();
        b = &MakeAmoeba();
        // Amoeba b is put far from a, so an item lying on a does not overlap b.
        b->CenterAmoebaAtWorldPosition(engine::Vector3(40, 0, 0), false, true);
        game.Step(2);
        MakeItem();
    }
    // A fresh item over amoeba a, with two box colliders and the registry.
    void MakeItem() {
        // The old item goes at once, taking its registry and layer with it, so nothing carries
        // over from one case to the next. The pointers to its parts are stale until they are set
        // again below.
        if (itemObject) engine::DestroyImmediate(*itemObject);
        auto& item = engine::GameObject::Create("Item", &enclosure->transform());
        item.transform().setPosition(a->GetAmoebaWorldCenterPosition(true));
        first = &item.AddComponent<engine::BoxCollider2D>();
        second = &item.AddComponent<engine::BoxCollider2D>();
        // The offset keeps the second box clear of amoeba a, so only the first one overlaps it.
        second->setOffset(engine::Vector2(20, 0));
        registry = &item.AddComponent<IgnoreAmoebaCollisions>();
        itemObject = &item;
        // Brings the new position into the physics at once, so overlap checks do not see the item
        // at its old place.
        engine::Physics2D::SyncTransforms();
    }
    int Layer() const { return itemObject->layer(); }
    int Plain() const { return GlobalLayers::PlaygroundItemLayer(); }
    // The expected layer is worked out from the amoeba's own layer number, so the tests do not
    // depend on which number it was given.
    int SkippingA() const {
        return GlobalLayers::PlaygroundItemNotSingleAmoeba(a->amoebaController()->amoebaLayerNumber);
    }
    int SkippingAB() const {
        return GlobalLayers::PlaygroundItemNotAmoebas(a->amoebaController()->amoebaLayerNumber,
                                                      b->amoebaController()->amoebaLayerNumber, -1);
    }
    void MoveItemAway() {
        // This place is clear of both amoebas, for the offset second box too.
        itemObject->transform().setPosition(engine::Vector3(-60, 30, 0));
        engine::Physics2D::SyncTransforms();
    }

    // Plain pointers that own nothing: the objects belong to the scene, and a test that destroys
    // one must not use its pointer again.
    AmoebaMaker* a = nullptr;
    AmoebaMaker* b = nullptr;
    engine::GameObject* itemObject = nullptr;
    engine::BoxCollider2D* first = nullptr;
    engine::BoxCollider2D* second = nullptr;
    IgnoreAmoebaCollisions* registry = nullptr;
};

TEST_F(IgnoreCollisions, TheCasesOfOneItem) {
    struct Case {
        std::string name;
        std::function<void(IgnoreCollisions&)> run;
        // Expected for amoeba a and the first collider. An ignore is either permanent or
        // temporary, not both, so ignoringA is true exactly when one of the other two is.
        bool ignoringA, permanentA, temporaryA;
        int layer;  // 0 plain, 1 skipping A, 2 skipping A and B
    };
    const Case cases[] = {
        {"a temporary ignore while overlapping",
         [](IgnoreCollisions& t) {
             t.registry->AddIgnore(*t.a, *t.first, false);
             t.Step();
         },
         true, false, true, 1},
        {"a temporary ignore made permanent keeps the layer",
         [](IgnoreCollisions& t) {
             t.registry->AddIgnore(*t.a, *t.first, false);
             // The permanent ignore replaces the temporary one instead of standing beside it.
             t.registry->AddIgnore(*t.a, *t.first, true);
         },
         true, true, false, 1},
        {"the same call twice changes nothing",
         [](IgnoreCollisions& t) {
             t.registry->AddIgnore(*t.a, *t.first, true);
             t.registry->AddIgnore(*t.a, *t.first, true);
             EXPECT_EQ(t.registry->ignore.size(), 1u);
             EXPECT_EQ(t.registry->ignore.front()->permanentAmoebas.size(), 1u);
         },
         true, true, false, 1},
        {"a transferred amoeba that still overlaps stays ignored",
         [](IgnoreCollisions& t) {
             t.registry->AddIgnore(*t.a, *t.first, true);
             // The ignore becomes temporary, and the frame that follows tests the overlap; the
             // item still lies on a, so it stays.
             t.registry->TransferIgnoreToNonPermanent(*t.a, *t.first);
             t.Step();
         },
         true, false, true, 1},
        {"a transferred amoeba clear of the colliders is let go",
         [](IgnoreCollisions& t) {
             t.registry->AddIgnore(*t.a, *t.first, true);
             t.registry->TransferIgnoreToNonPermanent(*t.a, *t.first);
             t.MoveItemAway();
             t.Step();
         },
         false, false, false, 0},
        {"a permanent ignore outlasts moving away",
         [](IgnoreCollisions& t) {
             t.registry->AddIgnore(*t.a, *t.first, true);
             t.MoveItemAway();
             t.Step(3);
         },
         true, true, false, 1},
        {"two colliders of one object share one entry",
         [](IgnoreCollisions& t) {
             t.registry->AddIgnore(*t.a, *t.first, true);
             EXPECT_TRUE(t.registry->IsIgnoring(*t.a, *t.second));
             // Entries go by game object, not by collider, so b joins the entry that a opened
             // through the first box, and the layer must skip both.
             t.registry->AddIgnore(*t.b, *t.second, true);
             EXPECT_EQ(t.registry->ignore.size(), 1u);
         },
         true, true, false, 2},
        {"a far amoeba ignored for a moment is let go at the next frame",
         [](IgnoreCollisions& t) {
             t.registry->AddIgnore(*t.b, *t.first, false);
             // The layer changes within the call, before any frame has tested the overlap.
             EXPECT_NE(t.Layer(), t.Plain());
             t.Step();
         },
         false, false, false, 0},
        {"the layers are put back after a switch-off",
         [](IgnoreCollisions& t) {
             t.registry->AddIgnore(*t.a, *t.first, true);
             t.registry->setEnabled(false);
             // Overwrites the layer while the registry is off, so the check passes only if the
             // registry sets it anew from the ignores it kept.
             t.itemObject->setLayer(t.Plain());
             t.registry->setEnabled(true);
             t.Step();
         },
         true, true, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The amoebas are shared by all the cases, but each gets its own item, so a case must
        // leave a and b as it found them.
        MakeItem();
        c.run(*this);
        EXPECT_EQ(registry->IsIgnoring(*a, *first), c.ignoringA);
        EXPECT_EQ(registry->HasIgnore(*a, *first, true), c.permanentA);
        EXPECT_EQ(registry->HasIgnore(*a, *first, false), c.temporaryA);
        const int expected = c.layer == 0 ? Plain() : c.layer == 1 ? SkippingA() : SkippingAB();
        EXPECT_EQ(Layer(), expected);
    }
}

TEST_F(IgnoreCollisions, ANoEntryColliderIsNotIgnored) {
    auto& other = engine::GameObject::Create("Other", &enclosure->transform());
    auto& collider = other.AddComponent<engine::BoxCollider2D>();
    registry->AddIgnore(*a, *first, true);
    EXPECT_FALSE(registry->IsIgnoring(*a, collider));
    EXPECT_FALSE(registry->HasIgnore(*a, collider, true));
    // A transfer for a collider without an entry neither creates one nor removes the one that
    // exists.
    registry->TransferIgnoreToNonPermanent(*a, collider);
    EXPECT_EQ(registry->ignore.size(), 1u);
}

TEST_F(IgnoreCollisions, SpentEntriesAreRecycled) {
    registry->AddIgnore(*a, *first, false);
    MoveItemAway();
    game.Step();
    EXPECT_TRUE(registry->ignore.empty());
    ASSERT_EQ(registry->unusedIgnore.size(), 1u);
    // Remembers the address of the spent entry, to show below that the next ignore uses that same
    // object and does not allocate another.
    const auto* spent = registry->unusedIgnore.front().get();
    EXPECT_FALSE(spent->gameObject);
    // A spent entry must let go of its item and colliders, or its next user would inherit them.
    EXPECT_TRUE(spent->colliders.empty());
    registry->AddIgnore(*b, *first, true);
    EXPECT_TRUE(registry->unusedIgnore.empty());
    EXPECT_EQ(registry->ignore.front().get(), spent);
}

TEST_F(IgnoreCollisions, DestroyedAmoebasAndCollidersAreDropped) {
    // The two ignores hang on different boxes, so destroying the first removes the only overlap
    // with a but leaves the permanent ignore of b.
    registry->AddIgnore(*a, *first, false);
    registry->AddIgnore(*b, *second, true);
    engine::DestroyImmediate(*first);
    game.Step();
    // a overlapped only through the destroyed collider; b stays ignored for good.
    EXPECT_FALSE(registry->IsIgnoring(*a, *second));
    // Read b's layer number here, while b still exists.
    EXPECT_EQ(Layer(), GlobalLayers::PlaygroundItemNotSingleAmoeba(b->amoebaController()->amoebaLayerNumber));
    engine::DestroyImmediate(b->gameObject());
    b = nullptr;
    game.Step();
    // Even a permanent ignore ends with its amoeba, and an entry with no amoebas left is removed
    // although the item lives on.
    EXPECT_TRUE(registry->ignore.empty());
    EXPECT_EQ(Layer(), Plain());
}

}  // namespace
}  // namespace body_test
