/*
 * Filters the owned clothes down to those one amoeba wears, returning copies in owned order.
 */
#include "clothes/amoeba_clothes.h"

std::vector<AmoebaClothes::ClothesInstance> AmoebaClothes::ClothesWornByAmoeba(
    const engine::Guid& amoebaGUID, bool includeBodySkins, bool includeAccessoryClothes) const {
    std::vector<ClothesInstance> worn;
    for (const ClothesInstance& instance : owned_) {
        if (instance.amoebaGUID != amoebaGUID) continue;
        // The instance's kind picks the flag that decides: a body skin ignores
        // includeAccessoryClothes, and an accessory ignores includeBodySkins.
        if (instance.groupIsBodyTexture ? includeBodySkins : includeAccessoryClothes)
            worn.push_back(instance);
    }
    return worn;
}
