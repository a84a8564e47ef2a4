#include "planted_toy.h"

#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "engine/render/sprite_renderer.h"
#include "world/amoeba/behaviour/behavior_catalogue.h"
#include "world/amoeba/life/scene/amoeba_exposure_info.h"

namespace PlantedToy {

void Register() {
    engine::Templates::Register(
        sku, [](engine::GameObject& root) { root.AddComponent<engine::SpriteRenderer>(); });
    // Between the care of an egg (250) and the move of an egg to its nest (260).
    BehaviorCatalogue::Add<PlantedToyBehavior>(255, behaviourName, {BehaviorManager::BehaviorTypes::playing});
    AmoebaExposureInfo::Register(
        sku, ItemExposureInfo::Toy(ItemExposureInfo::twoToThreeDays, Range::FloatRange(0.3f, 0.5f),
                                   Range::FloatRange(0.15f, 0.25f), {{"cur", 1}}));
}

}  // namespace PlantedToy
