#include "world/playground/playground_pictures.h"

#include "base/shell/managers/asset_folder.h"
#include "world/amoeba/body/amoeba_drawing_templates.h"
#include "world/care/food_templates.h"
#include "world/care/poo_templates.h"
#include "world/enclosure/enclosure_scene_templates.h"
#include "world/playground/objects_bar.h"

namespace PlaygroundPictures {

std::vector<std::string> OfEveryEntry() {
    std::vector<std::string> names = {
        EnclosureSceneTemplates::BackgroundSprite,
        EnclosureSceneTemplates::BorderFillSprite,
        EnclosureSceneTemplates::BubbleSprite,
        std::string(AmoebaDrawingTemplates::ScleraSprite),
        std::string(AmoebaDrawingTemplates::PupilSprite),
        std::string(AmoebaDrawingTemplates::DirtSprite),
        std::string(ObjectsBar::StripSprite),
        std::string(ObjectsBar::CannotPlaceSprite),
        std::string(PooTemplates::PooSprite),
        std::string(FoodTemplates::FishFoodGrainSprite),
    };
    // The insects and the birds, butterflies and alien ship of the day's events: which of them
    // come, and in which colouring, is decided as the playground starts, so all of their
    // pictures are decoded.
    for (const char* folder : {"wildlife", "visitors"})
        for (std::string& name : AssetFolder::SpriteNamesIn(folder)) names.push_back(std::move(name));
    // The enclosure's own items (its bed, its balls ...) are known only once its record is read
    // in the start frame itself, so every item picture is decoded, after the rest.
    for (std::string& name : AssetFolder::SpriteNamesIn("items")) names.push_back(std::move(name));
    return names;
}

}  // namespace PlaygroundPictures
