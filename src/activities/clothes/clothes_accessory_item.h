#pragma once
// One accessory (a hat, glasses) that an amoeba wears, on an object of its own under the head
// sphere, named by the instance's full clothes id. Every frame it places, sizes and turns itself
// in the head's local space from the instance's placement formulas, which read the wearer's eyes
// and head, so it follows the face as the soft body moves. A try-on instance shows a private copy
// of its variant's composite, so the store may release the catalogue's textures meanwhile.

#include <memory>

#include "activities/clothes/amoeba_clothes.h"
#include "activities/clothes/clothes_info.h"
#include "engine/core/object.h"
#include "engine/physics/box_collider2d.h"
#include "engine/render/bounds.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "world/amoeba/body/amoeba_object.h"
#include "world/amoeba/body/clothes_accessory.h"

class ClothesAccessoryItem : public AmoebaObject, public ClothesAccessory {
public:
    ClothesAccessoryItem() = default;
    ClothesAccessoryItem(const ClothesAccessoryItem& other) : AmoebaObject(other), ClothesAccessory(other) {}

    const std::shared_ptr<const ::ClothesInstance>& clothes() const override { return _clothes; }
    // Binds the instance: without a placement that compiles the item logs and switches itself off.
    void setClothes(std::shared_ptr<const ::ClothesInstance> instance) override;
    // It has a sprite renderer that is switched on.
    bool HasBounds() const override;
    // The renderer's world bounds, else zero-size bounds at the item's position.
    engine::Bounds Bounds() const override;

    // Adds the renderer and its (disabled trigger) collider when missing and shows the picture.
    void SetupRenderer();
    // Shows the sprite; the collider keeps its size at scale 1.
    void SetupSprite(const std::shared_ptr<engine::Sprite>& sprite);
    // Replaces the private copy by a new copy of the sprite and shows it.
    void CopySprite(const std::shared_ptr<engine::Sprite>& sprite);
    void DestroySpriteCopy();
    void DestroyComponents();
    // Places, sizes and turns the item from the formulas; a value that is not a finite number
    // leaves that component as it was.
    void Reposition();

    std::unique_ptr<ClothesInfo::Positioning> positioning;
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    engine::Ref<engine::BoxCollider2D> boxCollider;
    std::shared_ptr<engine::Sprite> wearableSpriteCopy;

    void Update() override;
    void OnDestroy() override;

private:
    AmoebaClothes::ClothesInstance* Instance() const;

    std::shared_ptr<const ::ClothesInstance> _clothes;
    bool toldNotFinite_ = false;
};
