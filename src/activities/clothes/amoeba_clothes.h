#pragma once
// The clothes the player owns and the amoebas wear. This is the minimal form: the player owns no
// clothes, so no amoeba wears any; the clothes subsystem replaces it in place.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/guid.h"
#include "engine/render/sprite.h"
#include "world/amoeba/body/clothes_accessory.h"

class AmoebaClothes {
public:
    // Instances are shared: the body tells the very instance it shows from an equal copy.
    using ClothesInstance = ::ClothesInstance;

    // The worn instances of that amoeba of the selected kinds, in a stable order.
    ClothesInstanceList ClothesWornByAmoeba(const engine::Guid& amoebaGUID, bool includeBodySkins,
                                            bool includeAccessoryClothes) const;

    // A new sprite on a texture of its own holding the body skins the amoeba wears, one over the
    // other (blank when it wears none); the caller owns the texture and destroys it.
    std::shared_ptr<engine::Sprite> CreateFullBodySkinTexture(const engine::Guid& amoebaGUID) const;

private:
    std::vector<std::shared_ptr<ClothesInstance>> owned_;
};
