#include "activities/clothes/clothes_accessory_item.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/sprite_renderer.h"

void ClothesAccessoryItem::setClothes(std::shared_ptr<const ClothesInstance> instance) {
    clothes_ = std::move(instance);
    // No clothes carry placement formulas in this form.
    engine::Log::Warning("No positioning info for wearable when setting clothes");
    if (auto* renderer = GetComponent<engine::SpriteRenderer>()) engine::Destroy(*renderer);
    gameObject().SetActive(false);
}

bool ClothesAccessoryItem::HasBounds() const {
    auto* renderer = GetComponent<engine::SpriteRenderer>();
    return renderer && renderer->enabled();
}

engine::Bounds ClothesAccessoryItem::Bounds() const {
    if (HasBounds()) return GetComponent<engine::SpriteRenderer>()->bounds();
    return engine::Bounds{transform().position(), engine::Vector3(0.0f)};
}
