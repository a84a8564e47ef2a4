#pragma once
// The clothes the player owns and the amoebas wear. This is the minimal form: the player owns no
// clothes, so no amoeba wears any; the clothes subsystem replaces it in place.

#include <string>
#include <vector>

#include "engine/core/guid.h"

class AmoebaClothes {
public:
    struct ClothesInstance {
        engine::Guid amoebaGUID;  // the amoeba that wears it
        bool groupIsBodyTexture = false;
        std::string fullClothesId;

        const std::string& FullClothesId() const { return fullClothesId; }
    };

    // The worn instances of that amoeba of the selected kinds, in a stable order.
    std::vector<ClothesInstance> ClothesWornByAmoeba(const engine::Guid& amoebaGUID, bool includeBodySkins,
                                                     bool includeAccessoryClothes) const;

private:
    std::vector<ClothesInstance> owned_;
};
