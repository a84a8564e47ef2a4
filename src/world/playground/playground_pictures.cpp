#include "world/playground/playground_pictures.h"

#include "base/shell/managers/asset_folder.h"
#include "engine/core/time.h"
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

void PlaygroundPicturesAhead::Begin() {
    if (!engine::Engine::HasInstance()) return;
    auto& module = engine::Engine::Instance().RequireModule<PlaygroundPicturesAhead>();
    if (module.holds() || module.beginAfter_ >= 0) return;
    // The frame that shows the home screen builds it; the naming and the workers' start wait for
    // the next one, which has time to spare.
    module.beginAfter_ = engine::Time::frameCount();
}

void PlaygroundPicturesAhead::BeginNow() {
    if (!engine::Engine::HasInstance()) return;
    auto& module = engine::Engine::Instance().RequireModule<PlaygroundPicturesAhead>();
    if (!module.holds()) module.Start();
}

void PlaygroundPicturesAhead::Entering() {
    if (!engine::Engine::HasInstance()) return;
    auto* module = engine::Engine::Instance().GetModule<PlaygroundPicturesAhead>();
    if (!module) return;
    if (module->beginAfter_ >= 0) module->Start();
    if (module->holds()) module->framesLeft_ = framesKeptAfterEntry;
}

void PlaygroundPicturesAhead::End() {
    if (!engine::Engine::HasInstance()) return;
    if (auto* module = engine::Engine::Instance().GetModule<PlaygroundPicturesAhead>()) module->Drop();
}

bool PlaygroundPicturesAhead::Held() {
    if (!engine::Engine::HasInstance()) return false;
    const auto* module = engine::Engine::Instance().GetModule<PlaygroundPicturesAhead>();
    return module && module->holds();
}

void PlaygroundPicturesAhead::AwaitDecoding() {
    if (!engine::Engine::HasInstance()) return;
    if (const auto* module = engine::Engine::Instance().GetModule<PlaygroundPicturesAhead>())
        module->prefetch_.Wait();
}

void PlaygroundPicturesAhead::AfterFrame() {
    if (beginAfter_ >= 0) {
        if (engine::Time::frameCount() > beginAfter_) Start();
        return;
    }
    if (!holds()) return;
    if (framesLeft_ >= 0 ? --framesLeft_ < 0 : engine::Time::unscaledTime() - begunAt_ > secondsKept) Drop();
}

void PlaygroundPicturesAhead::Start() {
    beginAfter_ = -1;
    std::vector<std::string> names = PlaygroundPictures::OfEveryEntry();
    for (const std::string& name : names)
        if (SpriteAsset loaded = AssetFolder::LoadedSprite(name)) loaded_.push_back(std::move(loaded));
    prefetch_ = AssetFolder::PrefetchSprites(std::move(names));
    begunAt_ = engine::Time::unscaledTime();
    framesLeft_ = -1;
}

void PlaygroundPicturesAhead::Drop() {
    prefetch_.Reset();
    loaded_.clear();
    framesLeft_ = -1;
    beginAfter_ = -1;
}
