/*
 * Reads the main scene's pictures and sounds ahead of their use, as a module of the running
 * engine. Begin lists the names and starts three separate read-aheads: the sprites, the GIF
 * overlay and the sounds. End drops all three, and the destructor does the same if the engine goes
 * first. Held and SoundsHeld report on the sprites and the sounds; the overlay has no such query.
 */
#include "startup/start_pictures.h"

#include <algorithm>
#include <thread>

#include "engine/core/files.h"
#include "startup/start_sounds.h"

namespace {

// Single pictures the main scene's templates and managers load while it is built, in that order;
// their names are written where they are loaded and given again here.
constexpr const char* kSingleNames[] = {
    "ads/banner_fallback",
    "icons/unknown_badge",
    "icons/not_available_badge",
    "icons/gender_female",
    "icons/gender_male",
    "icons/babysit_receive_coins",
    "icons/babysit_receive_coins_disabled",
    "icons/babysit_give_coins",
    "icons/babysit_give_coins_disabled",
    "ui/badge_help_button",
    "ui/badge_panel",
    "ui/pond_hand",
    "enclosure_walls",
    "media/gif_recording",
    "media/gif_record",
    "ui/photo_flash",
    "ui/photo_capture_button",
    "ui/store_background",
    "ui/store_tab",
    "ui/button_cancel",
    "ui/store_frame",
    "ui/store_detail",
    "ui/store_buy",
    "ui/button",
    "screens/ready_mark",
    "screens/egg_star",
    "ui/scan_frame",
    "minigames/pachinko_floor",
    "minigames/pachinko_gutter",
    "minigames/pachinko_wall",
    "minigames/pachinko_pin",
    "minigames/pachinko_ball",
    "ui/parental_switch_off",
    "ui/parental_switch_on",
    "ui/badge_ok_button",
    "ui/parental_digit_empty",
    "ui/parental_digit_entered",
    "ui/parental_key",
    "ui/parental_lock",
    "merchandise/designer_frame",
    "merchandise/mug",
    "merchandise/poster",
    "merchandise/tshirt",
    "merchandise/row",
    "merchandise/cart_frame",
    "ui/badge_details_frame",
    "ui/badge_share_button",
    "ui/badge_help_frame",
    "ui/display_validate_button",
    "ui/display_day_row",
    "microscope/dish",
    "microscope/ring",
    "ui/dialog_frame",
    "ui/loading_bar_back",
    "ui/loading_bar_fill",
    "clothes/circle",
    "icons/follow",
};

// The folders the asset manager loads whole, in its order.
constexpr const char* kFolders[] = {"store", "health", "tutorial", "badges"};

}  // namespace

// The order matters, since it is meant to follow the order of loading: a picture listed too late
// may not be decoded yet when it is wanted.
std::vector<std::string> StartPictures::OfTheMainScene() {
    std::vector<std::string> names;
    // The managers' icons and folders come first, then the screens.
    const auto firstScreens = std::begin(kSingleNames) + 9;
    names.insert(names.end(), std::begin(kSingleNames), firstScreens);
    for (const char* folder : kFolders)
        for (std::string& name : AssetFolder::SpriteNamesIn(folder)) names.push_back(std::move(name));
    names.insert(names.end(), firstScreens, std::end(kSingleNames));
    return names;
}

size_t StartPictures::Workers() {
    // hardware_concurrency may return 0 when the number is unknown, which the lower bound turns
    // into 1; 16 cores give 4.
    return std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 4);
}

void StartPictures::Begin() {
    if (!engine::Engine::HasInstance()) return;
    auto& module = engine::Engine::Instance().RequireModule<StartPictures>();
    module.prefetch_ = AssetFolder::PrefetchSprites(OfTheMainScene(), Workers());
    // With no asset folder set there is no base for the overlay's path, so that read-ahead is not
    // started.
    if (!AssetFolder::Path().empty()) module.overlay_ = engine::ImageFile::Prefetch({OverlayFile()});
    module.sounds_ = AssetFolder::PrefetchClips(StartSounds::OfTheMainScene(), SoundWorkers());
}

std::string StartPictures::OverlayFile() {
    // The GIF service's overlayImage, under the asset folder.
    return engine::Files::Combine(AssetFolder::Path(), "sprites/media/gif_overlay.png");
}

void StartPictures::End() {
    if (!engine::Engine::HasInstance()) return;
    // GetModule and its null check, rather than RequireModule as in Begin: with no module there is
    // nothing to release.
    if (auto* module = engine::Engine::Instance().GetModule<StartPictures>()) {
        module->prefetch_.Reset();
        module->overlay_.Reset();
        module->sounds_.Reset();
    }
}

bool StartPictures::Held() {
    if (!engine::Engine::HasInstance()) return false;
    const auto* module = engine::Engine::Instance().GetModule<StartPictures>();
    // Tests the sprite prefetch alone, so this can be false while sounds are still held.
    return module && module->prefetch_;
}

bool StartPictures::SoundsHeld() {
    if (!engine::Engine::HasInstance()) return false;
    const auto* module = engine::Engine::Instance().GetModule<StartPictures>();
    return module && module->sounds_;
}
