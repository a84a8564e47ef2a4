#pragma once
// Clothes bought and worn in a whole-game test: a variant of the local catalogue bought for an
// amoeba as the store buys it, and the hat an amoeba shows on its head.

#include <string>

#include <gtest/gtest.h>

#include "activities/clothes/clothes_accessory_item.h"
#include "activities/clothes/clothes_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/guid.h"
#include "game_run/game_run.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_sphere.h"

namespace game_run {

inline ClothesInfo::ClothesVariant* LocalVariant(const std::string& clothesId, const std::string& variantId) {
    ClothesManager* manager = ClothesManager::Manager();
    if (!manager) return nullptr;
    for (const auto& item : manager->clothes) {
        if (item->clothesId != clothesId) continue;
        item->PopulateVariants(nullptr);
        for (const auto& variant : item->variants)
            if (variant->variantId == variantId) return variant.get();
    }
    return nullptr;
}

// Buys the variant for the amoeba as the store does: its composite made, then added and saved.
inline void Dress(GameRun& run, const engine::Guid& amoeba, const std::string& clothesId,
                  const std::string& variantId) {
    ClothesInfo::ClothesVariant* variant = LocalVariant(clothesId, variantId);
    ASSERT_NE(variant, nullptr) << clothesId << "-" << variantId;
    bool made = false;
    variant->GenerateSprite([&made](ClothesInfo::ClothesVariant*, bool success) { made = success; });
    ASSERT_TRUE(run.FramesUntil([&made] { return made; }, 120)) << clothesId;
    ClothesManager::Manager()->amoebaClothes.AddClothesVariant(variant, amoeba, 0, true);
}

inline ClothesAccessoryItem* HatOf(AmoebaMaker& amoeba) {
    AmoebaSphere* head = amoeba.amoebaController() ? amoeba.amoebaController()->head.get() : nullptr;
    if (!head) return nullptr;
    engine::Transform* hat = head->transform().Find("clothes_tophat-red");
    return hat ? hat->gameObject().GetComponent<ClothesAccessoryItem>() : nullptr;
}

}  // namespace game_run
