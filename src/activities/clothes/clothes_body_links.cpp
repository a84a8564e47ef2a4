/*
 * Fills the hooks through which the amoeba body reaches the clothes system, so that body code can
 * ask for drawing, composites and accessories without naming the manager. The hooks that need the
 * manager look it up at each call instead of keeping it, so Connect may run before one exists.
 * While there is none, a blit draws nothing, a composite is null and worn clothes are left alone.
 */
#include "activities/clothes/clothes_body_links.h"

#include <memory>

#include "activities/clothes/amoeba_clothes.h"
#include "activities/clothes/clothes_accessory_item.h"
#include "activities/clothes/clothes_manager.h"
#include "engine/core/game_object.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_mesh_wrapper.h"
#include "world/amoeba/body/body_links.h"
#include "world/amoeba/body/skin_links.h"

namespace ClothesBodyLinks {

void Connect() {
    SkinLinks::blitClothesTexture = [](engine::RenderTexture& target, const SkinLinks::Blit& blit) {
        if (ClothesManager* clothes = ClothesManager::Manager())
            clothes->BlitClothesTexture(target, blit.sprite, blit.inGameSkin, blit.alpha, blit.color, nullptr,
                                        blit.outputOrigin, blit.outputScale, blit.flipX, blit.flipY);
    };
    SkinLinks::clothesManagerExists = [] { return ClothesManager::Manager() != nullptr; };
    SkinLinks::createFullBodySkinTexture = [](const engine::Guid& amoeba) -> std::shared_ptr<engine::Sprite> {
        ClothesManager* clothes = ClothesManager::Manager();
        return clothes ? clothes->amoebaClothes.CreateFullBodySkinTexture(amoeba) : nullptr;
    };
    BodyLinks::loadWornClothes = [](AmoebaMaker& amoeba) {
        ClothesManager* clothes = ClothesManager::Manager();
        // Leaving before the first change keeps the skin and accessories the amoeba already has;
        // past this point the old items are deleted before the worn list is applied.
        if (!clothes) return;
        amoeba.meshWrapper()->LoadWornBodySkinFromInventory();
        amoeba.DeleteClothesAccessoryItems();
        const AmoebaClothes::InstanceList worn =
            clothes->amoebaClothes.ClothesWornByAmoeba(amoeba.guid, false, true);
        amoeba.UpdateClothesAccessoryItems(ClothesInstanceList(worn.begin(), worn.end()));
    };
    BodyLinks::addClothesAccessory = [](engine::GameObject& object) -> ClothesAccessory* {
        return &object.AddComponent<ClothesAccessoryItem>();
    };
}

}  // namespace ClothesBodyLinks
