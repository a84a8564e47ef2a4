// The worn accessory: its placement formulas size, place and turn it in the head's frame every
// frame; a placement missing or not compiling switches it off; a value that is not a finite
// number leaves that part as it was; a try-on shows a private copy of its variant's composite.

#include <gtest/gtest.h>

#include <memory>

#include "activities/clothes/clothes_accessory_item.h"
#include "clothes_fixture.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace {

using clothes_test::ClothesPictures;
using Instance = AmoebaClothes::ClothesInstance;

// The instance is given no positioning, so setClothes logs and deactivates the object, yet it
// still stores the pointer it was handed. Without a placement the item reports no bounds, and
// Bounds falls back to a box of zero extents at the object's position.
TEST(ClothesAccessoryItem, ClothesWithoutPlacementSwitchTheItemOff) {
    engine_test::HeadlessEngine game;
    auto& object = engine::GameObject::Create("hats.cap");
    // A place away from the origin tells the fallback bounds apart from a default box centred on
    // zero.
    object.transform().setPosition(engine::Vector3(3, 4, 0));
    auto& item = object.AddComponent<ClothesAccessoryItem>();
    auto instance = std::make_shared<ClothesInstance>();
    instance->fullClothesId = "hats.cap";
    // The capture has to exist before setClothes, because the message is logged inside that call.
    engine::LogCapture log;
    item.setClothes(instance);
    EXPECT_TRUE(log.Contains("No positioning info for wearable when setting clothes"));
    EXPECT_FALSE(object.activeSelf());
    EXPECT_EQ(item.clothes(), instance);  // the very instance, not a copy
    EXPECT_FALSE(item.HasBounds());
    EXPECT_EQ(item.Bounds().center, engine::Vector3(3, 4, 0));
    EXPECT_EQ(item.Bounds().extents, engine::Vector3(0.0f));
}

class AccessoryItem : public ClothesPictures {
protected:
    // Builds an instance whose placement varies in width, height, x, y and the turn about z; the
    // rest is fixed at z 0.5, depth 1 and no other rotation. The arguments are formula texts, so a
    // test can pass a division by zero or an unknown name. It has no picture until Wear adds one.
    std::shared_ptr<Instance> Worn(const char* sizeX, const char* sizeY, const char* x, const char* y,
                                   const char* turn) {
        auto instance = std::make_shared<Instance>();
        instance->clothesId = "hat";
        instance->variantId = "red";
        instance->positioning.emplace();
        ClothesInfo::Positioning& p = *instance->positioning;
        p.equationX = x;
        p.equationY = y;
        p.equationZ = "0.5";
        p.equationSizeX = sizeX;
        p.equationSizeY = sizeY;
        p.equationSizeZ = "1";
        p.equationRotationX = "0";
        p.equationRotationY = "0";
        p.equationRotationZ = turn;
        p.UpdateHasEquations();  // as after reading clothes.dat
        return instance;
    }
    // Puts the instance on a new object with a picture of width by height pixels. The texture is
    // set before setClothes because the scale is the wanted size divided by the pixels: size 2
    // over 256 pixels gives 2/256. The starting scale of 1, 1, 3 lets a test see which axes were
    // left alone. The item belongs to its object, so the caller must not delete it.
    ClothesAccessoryItem& Wear(const std::shared_ptr<Instance>& instance, int width = 256, int height = 128) {
        auto texture = engine::Texture2D::Create(width, height);
        texture->Fill(engine::Color32(200, 30, 30, 255));
        texture->Apply();
        instance->clothesTexture = texture;
        auto& object = engine::GameObject::Create(instance->FullClothesId());
        object.transform().setLocalScale(engine::Vector3(1, 1, 3));
        auto& item = object.AddComponent<ClothesAccessoryItem>();
        item.setClothes(instance);
        return item;
    }
};

TEST_F(AccessoryItem, TheFormulasSizePlaceAndTurnTheItemInTheHeadsFrame) {
    ClothesAccessoryItem& item = Wear(Worn("2", "1", "0.25", "1", "30"));
    EXPECT_EQ(item.gameObject().name(), "hat-red");
    ASSERT_TRUE(item.spriteRenderer);
    ASSERT_NE(item.spriteRenderer->sprite, nullptr);
    EXPECT_TRUE(item.HasBounds());
    const engine::Transform& t = item.transform();
    EXPECT_FLOAT_EQ(t.localScale().x, 2.0f / 256.0f);
    EXPECT_FLOAT_EQ(t.localScale().y, 1.0f / 128.0f);
    EXPECT_FLOAT_EQ(t.localScale().z, 3.0f) << "z is left as it was";
    EXPECT_EQ(t.localPosition(), engine::Vector3(0.25f, 1.0f, 0.5f));
    EXPECT_NEAR(t.localEulerAngles().z, 30.0f, 1e-3);
    // Drawn at that scale it spans 2 by 1 head units, turned by 30 degrees: its box is
    // 2 cos 30 + sin 30 wide and 2 sin 30 + cos 30 high.
    EXPECT_NEAR(item.Bounds().size().x, 2.2320508f, 1e-3);
    EXPECT_NEAR(item.Bounds().size().y, 1.8660254f, 1e-3);
    // Another frame must give the same scale. It is worked out from the picture's size, not
    // multiplied onto the scale already there, which would shrink the item further with every
    // frame.
    game.Step(1);
    EXPECT_FLOAT_EQ(t.localScale().x, 2.0f / 256.0f);

    // Its renderer gone, it has no bounds: a point at its place.
    item.DestroyComponents();
    EXPECT_FALSE(item.HasBounds());
    EXPECT_EQ(item.Bounds().extents, engine::Vector3(0.0f));
    EXPECT_EQ(item.Bounds().center, t.position());
}

TEST_F(AccessoryItem, AValueThatIsNotAFiniteNumberLeavesThatPartAsItWas) {
    // x over zero is infinite and 0/0 is not a number: those parts keep their values.
    ClothesAccessoryItem& item = Wear(Worn("1 / 0", "1", "0 / 0", "2", "0 / 0"));
    // Each axis is judged on its own: width, x and the turn are unusable here, while height 1 over
    // 128 pixels and y 2 are still applied. The kept width scale of 1 is the one Wear set.
    const engine::Transform& t = item.transform();
    EXPECT_FLOAT_EQ(t.localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(t.localScale().y, 1.0f / 128.0f);
    EXPECT_FLOAT_EQ(t.localPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(t.localPosition().y, 2.0f);
    EXPECT_NEAR(t.localEulerAngles().z, 0.0f, 1e-3);
}

// Zero is a finite number, so unlike an infinite size it is written, as scale x 0. After that it
// stays: a width formula of 2 and a second setClothes with the same instance still leave 0 after a
// frame, not 2/256.
TEST_F(AccessoryItem, ASizeOfZeroStopsTheRescaling) {
    auto instance = Worn("0", "1", "0", "0", "0");
    ClothesAccessoryItem& item = Wear(instance);
    EXPECT_FLOAT_EQ(item.transform().localScale().x, 0.0f);
    instance->positioning->equationSizeX = "2";
    item.setClothes(instance);
    game.Step(1);
    EXPECT_FLOAT_EQ(item.transform().localScale().x, 0.0f);
}

// Every formula has a text, but x uses a name the formulas do not know. The outcome and the
// message are the same as for clothes with no placement at all.
TEST_F(AccessoryItem, APlacementThatDoesNotCompileSwitchesTheItemOff) {
    engine::LogCapture log;
    ClothesAccessoryItem& item = Wear(Worn("2", "1", "eyeNowhere", "1", "0"));
    EXPECT_FALSE(item.gameObject().activeSelf());
    EXPECT_FALSE(item.HasBounds());
    EXPECT_TRUE(log.Contains("No positioning info for wearable when setting clothes"));
}

TEST_F(AccessoryItem, APictureThatArrivesLaterIsShownAtTheNextFrame) {
    auto instance = Worn("2", "1", "0", "0", "0");
    auto& object = engine::GameObject::Create("hat-red");
    auto& item = object.AddComponent<ClothesAccessoryItem>();
    item.setClothes(instance);
    ASSERT_TRUE(item.spriteRenderer);
    // The renderer is made at once, even with nothing to draw, so a missing picture shows as a
    // null sprite and does not switch the item off.
    EXPECT_EQ(item.spriteRenderer->sprite, nullptr);
    auto texture = engine::Texture2D::Create(64, 32);
    texture->Apply();
    // The item shares this instance, so a sprite stored in it later is found without a second
    // setClothes. The scale follows the new picture too: 2/64.
    instance->clothesSprite = engine::Sprite::Create(texture, engine::Rect(0, 0, 64, 32), {0.5f, 0.5f}, 1.0f);
    game.Step(1);
    EXPECT_EQ(item.spriteRenderer->sprite, instance->clothesSprite);
    EXPECT_FLOAT_EQ(item.transform().localScale().x, 2.0f / 64.0f);
}

TEST_F(AccessoryItem, ATryOnShowsItsOwnCopyOfTheComposite) {
    auto item =
        Item(R"({"clothesId": "hat", "clothesName": "Hat", "groupId": "hats", "category": "accessories",
        "hasVariants": true, "variants": [{"variantId": "red",
        "positioning": {"pos": ["0", "1", "0"], "size": ["2", "2", "1"], "rotation": ["0", "0", "0"]}}]})");
    ClothesInfo::ClothesVariant& variant = *item->variants.at(0);
    variant.ClothesSprite = SolidSprite(engine::Color::red(), 256);
    auto tryOn = std::make_shared<Instance>(&variant, engine::Guid::NewGuid());
    EXPECT_EQ(tryOn->FullClothesId(), "hat-red");
    EXPECT_EQ(tryOn->groupOrder, 2);
    auto& object = engine::GameObject::Create(tryOn->FullClothesId());
    auto& accessory = object.AddComponent<ClothesAccessoryItem>();
    accessory.setClothes(tryOn);
    ASSERT_NE(accessory.wearableSpriteCopy, nullptr);
    // The copy has a texture of its own; sharing the variant's would leave the accessory without a
    // picture once the composite is released.
    EXPECT_NE(accessory.wearableSpriteCopy->texture(), variant.ClothesSprite->texture());
    EXPECT_EQ(accessory.spriteRenderer->sprite, accessory.wearableSpriteCopy);

    // The store releases the composite; the accessory keeps showing.
    variant.ClearVariantSprite();
    std::shared_ptr<engine::Texture> copy = accessory.wearableSpriteCopy->texture();
    EXPECT_FALSE(copy->isDestroyed());
    EXPECT_EQ(At(*accessory.wearableSpriteCopy, 128, 128), engine::Color32(255, 0, 0, 255));
    // The shared pointer taken above keeps the texture object reachable after the accessory is
    // gone, so the test can still ask whether it was destroyed. It shows that the accessory owns
    // the copy and frees it with itself.
    engine::Destroy(object);
    game.Step(1);
    EXPECT_TRUE(copy->isDestroyed());
}

}  // namespace
