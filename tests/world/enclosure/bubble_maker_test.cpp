// The background bubbles: how many are made, the homeward turn and the push from a touch.

#include "world/enclosure/bubble_maker.h"
#include "enclosure_fixture.h"

using engine::Vector3;

namespace {

class Bubbles : public EnclosureTest {
protected:
    // The maker in these tests asks for its bubbles by this template name, so the name has to be
    // registered before a test calls RemakeAllBubbles.
    void SetUp() override {
        EnclosureTest::SetUp();
        engine::Templates::Register("TestBubble",
                                    [](engine::GameObject& root) { root.AddComponent<Bubble>(); });
    }
    // Returns a maker that is set up but has not been asked for bubbles yet; the caller can still
    // change a density before RemakeAllBubbles.
    BubbleMaker& Maker(float width, float height) {
        auto& object = engine::GameObject::Create("Bubbles");
        auto& maker = object.AddComponent<BubbleMaker>();
        maker.bubblePrefab = "TestBubble";
        maker.overrideWidth = width;
        maker.overrideHeight = height;
        return maker;
    }
    Bubble& Single() {
        auto& object = engine::GameObject::Create("Bubble");
        return object.AddComponent<Bubble>();
    }
};

TEST_F(Bubbles, CountsFollowTheDensitiesOverTheArea) {
    struct Case {
        float width, height;
        size_t count;
    };
    // 250 x 190: 15 normal and 7 small; 510 x 410: 69 and 34.
    for (const Case& c : {Case{240, 180, 22}, Case{500, 400, 103}}) {
        BubbleMaker& maker = Maker(c.width, c.height);
        maker.RemakeAllBubbles();
        EXPECT_EQ(maker.bubbles.size(), c.count) << c.width;
        for (const auto& ref : maker.bubbles) {
            const Vector3 p = ref.get()->transform().position();
            // The filled area reaches 5 past the given size on each side: a width of 240 is filled
            // as 250, so x stays within 125.
            EXPECT_LE(std::abs(p.x), c.width / 2 + 5);
            EXPECT_LE(std::abs(p.y), c.height / 2 + 5);
            EXPECT_EQ(p.z, -15.0f);
        }
        engine::DestroyImmediate(maker.gameObject());
    }
}

TEST_F(Bubbles, AZeroDensityMakesNone) {
    BubbleMaker& maker = Maker(240, 180);
    // Of the 22 bubbles this size gives, the 15 normal ones go and the 7 small ones stay, as the
    // two densities count separately.
    maker.normalBubbleDensity = 0.0f;
    maker.RemakeAllBubbles();
    EXPECT_EQ(maker.bubbles.size(), 7u);
}

TEST_F(Bubbles, ABubbleFarFromHomeTurnsBack) {
    Bubble& bubble = Single();
    bubble.initialPosition = Vector3(0.0f);
    // 41 is just past the limit of 40, so the outward 0.3 gives way to 0.5 toward home, held for
    // 10.
    bubble.transform().setPosition({41.0f, 0.0f, 0.0f});
    bubble.deltaDelta = Vector3(0.3f, 0.0f, 0.0f);
    bubble.deltaTime = 0.02f;
    bubble.AdjustDeltaDelta();
    EXPECT_FLOAT_EQ(bubble.deltaDelta.x, -0.5f);
    EXPECT_FLOAT_EQ(bubble.maintainAccelRemain, 10.0f);
    // Within 40 of home nothing turns it.
    Bubble& near = Single();
    near.transform().setPosition({39.0f, 0.0f, 0.0f});
    // Bounds far outside 39 leave the distance from home as the thing under test.
    near.minPoint = {-100, -100};
    near.maxPoint = {100, 100};
    near.deltaDelta = Vector3(0.3f, 0.0f, 0.0f);
    near.deltaTime = 0.02f;
    near.AdjustDeltaDelta();
    EXPECT_FLOAT_EQ(near.deltaDelta.x, 0.3f);
}

TEST_F(Bubbles, APushFallsOffWithDistanceAndBlendsIn) {
    Bubble& bubble = Single();
    bubble.transform().setPosition({2.0f, 0.0f, 0.0f});
    bubble.Disperse(Vector3(0.0f));
    // The push is the offset times 50 times the inverse square of the distance, with that last
    // factor held to 0.15. At 2 it would be 0.25, so the cap gives 15 instead of 25; at 10 it is
    // 0.01, which gives 5.
    EXPECT_FLOAT_EQ(bubble.disperseDelta.x, 2.0f * 50.0f * 0.15f);  // close: capped
    EXPECT_FLOAT_EQ(bubble.disperseRemain, 2.0f);
    Bubble& far = Single();
    far.transform().setPosition({10.0f, 0.0f, 0.0f});
    far.Disperse(Vector3(0.0f));
    EXPECT_FLOAT_EQ(far.disperseDelta.x, 50.0f / 10.0f);
    // A second push half-way through the first blends in by half.
    far.disperseRemain = 1.0f;
    // The touch is now on the other side, so the new push is -5. With 1 of the 2 seconds left,
    // half of it and half of the old +5 cancel to 0.
    far.transform().setPosition({-10.0f, 0.0f, 0.0f});
    far.Disperse(Vector3(0.0f));
    EXPECT_FLOAT_EQ(far.disperseDelta.x, -5.0f * 0.5f + 5.0f * 0.5f);
}

TEST_F(Bubbles, WithoutANewTouchThereIsNoPush) {
    Bubble& bubble = Single();
    // The steps let the bubble start and update; a remainder below zero is its state without a
    // push.
    game.Step(5);
    EXPECT_LT(bubble.disperseRemain, 0.0f);
    EXPECT_TRUE(bubble.started);
}

}  // namespace
