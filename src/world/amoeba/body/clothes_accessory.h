#pragma once
// What the body knows of clothes: one owned piece of clothing (shared, so that the body can tell
// the very instance it shows from an equal copy) and the accessory item that shows one on an
// amoeba's head. The clothes own both; the body reaches the item through BodyLinks.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/guid.h"
#include "engine/render/bounds.h"

struct ClothesInstance {
    virtual ~ClothesInstance() = default;

    engine::Guid amoebaGUID;  // the amoeba that wears it
    bool groupIsBodyTexture = false;
    std::string fullClothesId;

    // The name of the object that shows it; the clothes make it from the item and variant ids.
    virtual std::string FullClothesId() const { return fullClothesId; }
};

using ClothesInstanceList = std::vector<std::shared_ptr<const ClothesInstance>>;

// The accessory item's side the body reads (a scene component of the clothes).
class ClothesAccessory {
public:
    virtual ~ClothesAccessory() = default;
    virtual const std::shared_ptr<const ClothesInstance>& clothes() const = 0;
    virtual void setClothes(std::shared_ptr<const ClothesInstance> instance) = 0;
    virtual bool HasBounds() const = 0;
    virtual engine::Bounds Bounds() const = 0;
};
