/*
 * Draws one worn piece of clothing on an amoeba and keeps it placed there. setClothes takes an
 * instance, makes a placement for this amoeba and starts SetupRenderer, which gets the picture
 * either by generating a try-on's variant or by loading a bought instance's sprite. Both ways end
 * in SetupSprite, which needs the placement and the renderer to exist already. After that Update
 * calls Reposition every frame, so size, position and rotation follow the placement's current
 * values.
 */
#include "activities/clothes/clothes_accessory_item.h"

#include <cmath>

#include "activities/clothes/clothes_manager.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "world/amoeba/body/amoeba_maker.h"

namespace {

bool Valid(const ClothesInfo::Positioning* placement) {
    return placement && !placement->IsInvalidPositioning();
}

}  // namespace

AmoebaClothes::ClothesInstance* ClothesAccessoryItem::Instance() const {
    // The record owns its instances; the body only shares them.
    return const_cast<AmoebaClothes::ClothesInstance*>(
        dynamic_cast<const AmoebaClothes::ClothesInstance*>(_clothes.get()));
}

// A try-on takes its placement from its variant, a bought instance from its own optional
// positioning. With neither, or with null clothes, the object loses its components and is switched
// off; a later call with a valid placement switches it on again.
void ClothesAccessoryItem::setClothes(std::shared_ptr<const ::ClothesInstance> instance) {
    _clothes = std::move(instance);
    AmoebaClothes::ClothesInstance* worn = Instance();
    const ClothesInfo::Positioning* source = nullptr;
    if (worn && worn->temporaryVariant()) {
        source = worn->temporaryVariant()->GetPositioning();
    } else if (worn && worn->positioning) {
        source = &*worn->positioning;
    }
    if (Valid(source)) positioning = std::make_unique<ClothesInfo::Positioning>(*source, amoebaMaker(), true);
    // The second test is needed because the placement built for this amoeba can be invalid even
    // when its source is valid.
    if (!Valid(source) || !Valid(positioning.get())) {
        engine::Log::Warning("No positioning info for wearable when setting clothes");
        positioning.reset();
        DestroyComponents();
        gameObject().SetActive(false);
        return;
    }
    gameObject().SetActive(true);
    SetupRenderer();
}

void ClothesAccessoryItem::SetupRenderer() {
    if (!spriteRenderer) {
        spriteRenderer = &gameObject().AddComponent<engine::SpriteRenderer>();
        engine::BoxCollider2DDef def;
        def.isTrigger = true;
        boxCollider = &gameObject().AddComponent<engine::BoxCollider2D>(def);
        // The collider stays disabled: here it holds the sprite's unscaled size, which Reposition
        // divides by.
        boxCollider->setEnabled(false);
    }
    AmoebaClothes::ClothesInstance* worn = Instance();
    if (!worn) return;
    if (ClothesInfo::ClothesVariant* variant = worn->temporaryVariant()) {
        // The callback may run after this call has returned, so it holds a reference and checks it
        // before touching the item.
        engine::Ref<ClothesAccessoryItem> self(this);
        variant->GenerateSprite([self](ClothesInfo::ClothesVariant* generated, bool success) {
            ClothesAccessoryItem* item = self.get();
            if (!item || !generated) return;
            if (success)
                item->CopySprite(generated->ClothesSprite);
            else
                engine::Log::Error("Error generating clothes for ClothesAccessoryItem: " +
                                   generated->FullId());
        });
        return;
    }
    if (std::shared_ptr<engine::Sprite> sprite = worn->LoadSprite()) SetupSprite(sprite);
}

void ClothesAccessoryItem::CopySprite(const std::shared_ptr<engine::Sprite>& sprite) {
    // The old copy must go first, since the assignment below would drop the pointer without
    // destroying its texture.
    DestroySpriteCopy();
    if (ClothesManager* manager = ClothesManager::Manager())
        wearableSpriteCopy = manager->CopySprite(sprite, engine::SpriteMeshType::Tight);
    SetupSprite(wearableSpriteCopy);
}

void ClothesAccessoryItem::DestroySpriteCopy() {
    if (!wearableSpriteCopy) return;
    if (wearableSpriteCopy->texture()) wearableSpriteCopy->texture()->Destroy();
    wearableSpriteCopy.reset();
}

void ClothesAccessoryItem::DestroyComponents() {
    if (spriteRenderer) engine::Destroy(*spriteRenderer.get());
    if (boxCollider) engine::Destroy(*boxCollider.get());
    // Cleared so that SetupRenderer sees no renderer and adds new components next time.
    spriteRenderer = nullptr;
    boxCollider = nullptr;
}

void ClothesAccessoryItem::SetupSprite(const std::shared_ptr<engine::Sprite>& sprite) {
    // Switching to another sprite frees the private copy; the comparison spares the copy that
    // CopySprite has just made and passes in.
    if (wearableSpriteCopy && wearableSpriteCopy != sprite) DestroySpriteCopy();
    if (!Valid(positioning.get()) || !spriteRenderer || !sprite) return;
    spriteRenderer->sprite = sprite;
    const engine::Rect& rect = sprite->rect();
    const float ppu = sprite->pixelsPerUnit();
    // Pixels to units: a sprite 200 pixels wide at 100 pixels per unit gives a collider 2 wide.
    if (boxCollider) boxCollider->setSize(engine::Vector2(rect.width / ppu, rect.height / ppu));
    Reposition();
}

void ClothesAccessoryItem::Reposition() {
    if (!spriteRenderer || !spriteRenderer->sprite) return;
    if (!Valid(positioning.get())) {
        engine::Log::Warning("No positioning info for wearable");
        return;
    }
    // A formula may give infinity or not-a-number (a division by zero): that part stays as it was.
    auto finiteOr = [this](float value, float kept) {
        if (std::isfinite(value)) return value;
        // One warning per item, whichever value fails first, because this runs every frame.
        if (!toldNotFinite_)
            engine::Log::Warning("Placement value is not a finite number for wearable " +
                                 gameObject().name());
        toldNotFinite_ = true;
        return kept;
    };
    engine::Transform& t = transform();
    const engine::Vector2 collider = boxCollider ? boxCollider->size() : engine::Vector2(0.0f);
    const engine::Vector3 scale = t.localScale();
    // Scale is wanted size over unscaled size: a collider 2 wide and a placement 3 wide give 1.5.
    // A missing or empty collider fails this test, so the scale stays and nothing is divided by
    // zero.
    if (collider.x * scale.x > 0 && collider.y * scale.y > 0) {
        const engine::Vector3 size = positioning->Size();
        t.setLocalScale(engine::Vector3(finiteOr(size.x / collider.x, scale.x),
                                        finiteOr(size.y / collider.y, scale.y), scale.z));
    }
    const engine::Vector3 position = positioning->Pos();
    const engine::Vector3 was = t.localPosition();
    t.setLocalPosition(engine::Vector3(finiteOr(position.x, was.x), finiteOr(position.y, was.y),
                                       finiteOr(position.z, was.z)));
    const engine::Vector3 rotation = positioning->Rotation();
    const engine::Vector3 turned = t.localEulerAngles();
    t.setLocalEulerAngles(engine::Vector3(finiteOr(rotation.x, turned.x), finiteOr(rotation.y, turned.y),
                                          finiteOr(rotation.z, turned.z)));
}

void ClothesAccessoryItem::Update() {
    Reposition();
    AmoebaClothes::ClothesInstance* worn = Instance();
    // A bought instance whose sprite was not there at setup is picked up here once its record has
    // one.
    if (spriteRenderer && !spriteRenderer->sprite && worn && !worn->temporaryVariant() && worn->clothesSprite)
        SetupSprite(worn->clothesSprite);
}

void ClothesAccessoryItem::OnDestroy() {
    DestroySpriteCopy();
}

bool ClothesAccessoryItem::HasBounds() const {
    return spriteRenderer && spriteRenderer->enabled();
}

// Without an enabled renderer the result is a zero-sized box at the item's position, so callers
// that merge bounds should ask HasBounds first.
engine::Bounds ClothesAccessoryItem::Bounds() const {
    if (HasBounds()) return spriteRenderer->bounds();
    return engine::Bounds{transform().position(), engine::Vector3(0.0f)};
}
