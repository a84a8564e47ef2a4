#pragma once
// One accessory (a hat, glasses) shown on an amoeba on an object of its own under the head.
// This is the minimal form: the clothes carry no placement formulas yet, so setting clothes
// finds no positioning info, logs it, and leaves the object switched off; the clothes subsystem
// replaces it in place.

#include <memory>

#include "engine/render/bounds.h"
#include "world/amoeba/body/amoeba_object.h"
#include "world/amoeba/body/clothes_accessory.h"

class ClothesAccessoryItem : public AmoebaObject, public ClothesAccessory {
public:
    ClothesAccessoryItem() = default;
    ClothesAccessoryItem(const ClothesAccessoryItem& other) : AmoebaObject(other), ClothesAccessory(other) {}

    const std::shared_ptr<const ClothesInstance>& clothes() const override { return clothes_; }
    void setClothes(std::shared_ptr<const ClothesInstance> instance) override;
    // It has a sprite renderer that is switched on.
    bool HasBounds() const override;
    // The renderer's world bounds, else zero-size bounds at the item's position.
    engine::Bounds Bounds() const override;

private:
    std::shared_ptr<const ClothesInstance> clothes_;
};
