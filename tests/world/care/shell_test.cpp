/*
 * Exercises the two halves of a cracked egg: how they part when they overlap, how a tipped half is
 * turned back, how one is restored, and how they share a texture and leave by a tap. MakeHalf
 * builds a half from the template and chooses its shape, which can be done only once. Tests that
 * need a pair then link the halves in both directions through otherCrackedItem. After that either
 * the game is stepped or a single method is called directly, so the result can be traced to it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <glm/glm.hpp>

#include "care_fixture.h"
#include "engine/core/log.h"
#include "engine/physics/rigidbody2d.h"
#include "world/care/egg_cracked_item.h"
#include "world/playground/playground_item_container.h"

using engine::Vector3;

namespace {

class ShellTest : public care_test::CareTest {
protected:
    EggCrackedItem& MakeHalf(Vector3 at, bool top) {
        engine::GameObject* root =
            engine::Templates::Instantiate(CareItems::EggCrackedTemplate, &enclosure->transform());
        root->transform().setPosition(at);
        auto& half = *root->GetComponentInChildren<EggCrackedItem>(true);
        // Without gravity the halves move only through the forces under test. The shape is chosen
        // before SetupForPlayground, so the half enters play with its collider decided.
        half.rb->setGravityScale(0);
        half.UseTopItem(top);
        half.SetupForPlayground();
        return half;
    }
};

TEST_F(ShellTest, CoincidentHalvesArePartedAlongTheFallbackUntilTheyNoLongerOverlap) {
    EggCrackedItem& top = MakeHalf(Vector3(0), true);
    EggCrackedItem& bottom = MakeHalf(Vector3(0), false);
    top.otherCrackedItem = &bottom;
    bottom.otherCrackedItem = &top;
    top.isCracked = bottom.isCracked = true;
    // The first frame lets both halves start up and may move them, so they are put back on the
    // same point afterwards. Transform and body are both set, or the next physics step could work
    // from the old position.
    game.Step();
    top.transform().setPosition(Vector3(0));
    bottom.transform().setPosition(Vector3(0));
    top.rb->setPosition(engine::Vector2(0.0f));
    bottom.rb->setPosition(engine::Vector2(0.0f));
    top.constrainDistanceToOtherHalf = true;
    top.IgnoreCollisionsWithObjects(true);
    // At most 120 frames, so a constraint that never lets go fails the check below instead of
    // hanging the test.
    for (int i = 0; i < 120 && top.constrainDistanceToOtherHalf; ++i) game.Step();
    EXPECT_FALSE(top.constrainDistanceToOtherHalf);
    const Vector3 gap = bottom.transform().position() - top.transform().position();
    const float apart = std::hypot(gap.x, gap.y);
    // The halves stop overlapping when their centres are the sum of both radii apart. Each radius
    // is multiplied by its world scale, because the gap is measured in world units.
    const float radii = top.initialEggColliderRadius * top.eggCollider()->transform().lossyScale().x +
                        bottom.eggCollider()->radius() * bottom.eggCollider()->transform().lossyScale().x;
    EXPECT_GE(apart, radii - 0.05f);
    // Coincident centres have no direction between them, and normalising that zero vector would
    // give NaN.
    EXPECT_TRUE(std::isfinite(gap.x) && std::isfinite(gap.y));
}

TEST_F(ShellTest, AHalfTippedOverIsTurnedBackFiveDegreesAtSpeedTwenty) {
    auto& shape = engine::GameObject::Create("Shape");
    EggCrackedItem::TorqueActuator actuator(0, shape.transform(), 1, Vector3(0, 1, 0));
    // Tipped more than 90 degrees over about the rocking axis and still moving further over.
    shape.transform().setRotation(engine::QuaternionAngleAxis(120, Vector3(1, 0, 0)));
    const Vector3 before = shape.transform().up();
    // Over one frame these speeds would turn the half by about 3.3 and 16.7 degrees. Both must end
    // in the same turn of 5, so the correction does not depend on the incoming speed.
    for (const float speed : {200.0f, 1000.0f}) {
        shape.transform().setRotation(engine::QuaternionAngleAxis(120, Vector3(1, 0, 0)));
        actuator.rotationalVelocity = speed;
        actuator.Actuate(1.0f / 60);
        // Rounding can push the dot product slightly beyond 1, where acos returns NaN, hence the
        // clamp.
        const float turned =
            glm::degrees(std::acos(std::clamp(glm::dot(before, shape.transform().up()), -1.0f, 1.0f)));
        EXPECT_NEAR(turned, 5, 0.01f);
        EXPECT_LE(actuator.rotationalVelocity, -20);
    }
}

TEST_F(ShellTest, AHalfRestoredWithoutAnEggChoosesAShapeAndCountsAsCracked) {
    engine::GameObject* root =
        engine::Templates::Instantiate(CareItems::EggCrackedTemplate, &enclosure->transform());
    auto& half = *root->GetComponentInChildren<EggCrackedItem>(true);
    // UseTopItem has not been called, so Init has to choose the shape itself. The later call then
    // finds a shape in place and must log exactly one error.
    half.Init();
    EXPECT_TRUE(half.isCracked);
    EXPECT_NE(half.crackedTransform.get(), nullptr);
    EXPECT_EQ(half.actuators.size(), 4u);
    std::vector<std::string> errors;
    const int token = engine::Log::AddListener([&](engine::LogLevel level, std::string_view text) {
        if (level == engine::LogLevel::Error) errors.emplace_back(text);
    });
    half.UseTopItem(true);
    // The listener refers to the local list, so it is removed before that list goes out of scope.
    engine::Log::RemoveListener(token);
    EXPECT_EQ(errors, std::vector<std::string>{"Can only set crackedTransform once in UseTopItem"});
}

TEST_F(ShellTest, TheSharedTextureGoesOnlyWithTheSecondHalf) {
    EggCrackedItem& top = MakeHalf(Vector3(0), true);
    EggCrackedItem& bottom = MakeHalf(Vector3(20, 0, 0), false);
    top.otherCrackedItem = &bottom;
    bottom.otherCrackedItem = &top;
    auto texture = engine::RenderTexture::Create(8, 8);
    ASSERT_NE(texture, nullptr);
    top.AdoptTexture(texture);
    bottom.AdoptTexture(texture);
    // One half still uses the texture, so it must survive; destroying it here would leave the
    // other half drawing with a dead texture.
    engine::DestroyImmediate(top.container->gameObject());
    EXPECT_FALSE(texture->isDestroyed());
    engine::DestroyImmediate(bottom.container->gameObject());
    EXPECT_TRUE(texture->isDestroyed());
}

TEST_F(ShellTest, ATapScalesTheHalfOutAndBackIntoThePool) {
    EggCrackedItem& half = MakeHalf(Vector3(0), true);
    game.Step();
    TouchHandler::TouchInfo touch(0, engine::Vector2(0.0f), engine::TouchPhase::Began, nullptr,
                                  TouchHandler::TouchType::PlaygroundItem, nullptr);
    half.HandleSingleTap(touch);
    EXPECT_TRUE(half.ScalingOut());
    // One second is enough for the shrink to finish. The inactive container shows that the half
    // went back to the pool and was not merely made invisible.
    game.Advance(1);
    EXPECT_FALSE(half.container->gameObject().activeSelf());
}

}  // namespace
