#include "startup/game_program.h"

#include <cstdlib>

#include "activities/ads/advertising_manager.h"
#include "activities/economy/coins_sealer.h"
#include "activities/economy/shopify_manager.h"
#include "activities/media/amoeba_snapshot_maker.h"
#include "activities/online/account_manager.h"
#include "activities/toys/activity/whackamole/whack_a_mole_item.h"
#include "activities/toys/boardgames/two048_item.h"
#include "base/analytics/amoeba_analytics.h"
#include "base/online_events/brick_client_manager.h"
#include "base/online_events/in_process_backend_ahead.h"
#include "base/shell/constants/scenes.h"
#include "base/shell/input/camera_manager.h"
#include "base/shell/managers/sound_player.h"
#include "base/storage/amoeba_file.h"
#include "base/storage/background_image_write_module.h"
#include "engine/audio/audio_module.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/input/input_module.h"
#include "engine/render/render_module.h"
#include "engine/services/device/desktop_device.h"
#include "engine/services/md5.h"
#include "engine/services/services.h"
#include "startup/game_scenes.h"
#include "startup/start_pictures.h"
#include "startup/start_portraits.h"
#include "startup/startup_manager.h"
#include "world/amoeba/body/amoeba_drawing_templates.h"
#include "world/amoeba/life/random_name_generator.h"
#include "world/care/food_capsule_item.h"
#include "world/care/poo_robot_controller.h"
#include "world/care/poo_robot_item.h"
#include "world/playground/amoeba_home_screen.h"

namespace {

// What the game keeps for the whole process, back to what a new process starts with: a later start
// in the same process begins from nothing an earlier run left. The backend's address and the
// offline switch are the program's options, named before the start, and stay.
void ForgetEarlierRuns() {
    // A launch payload belongs to the start it came with.
    StartupManager::payload.reset();
    // Files and cameras of the earlier run's scenes.
    AmoebaFile::ForgetKeptFiles();
    CameraManager::Reset();
    // The saved best scores are read again from the player's own folder.
    WhackAMoleItem::record = 0;
    WhackAMoleItem::recordDate = engine::DateTime();
    Two048Item::highScores.reset();
    Two048Item::highScoresRoot.clear();
    // What the earlier run's player, backend and privacy choice set.
    AccountManager::previousUsedPlayerId.clear();
    PlayServicesManager::hasTestedGooglePlayServicesAvailability = false;
    PlayServicesManager::googlePlayServicesAvailability = 1;
    AmoebaAnalytics::disableAllAnalytics = false;
    CoinsSealer::TakeTampered();
    AdvertisingManager::RewardedVideoCoins = 0;
    AdvertisingManager::rewardBasedVideo = nullptr;
    ShopifyManager::colorCodes.clear();
    ShopifyManager::colorCodesVersion = 0;
    // Counters and name lists start again.
    FoodCapsuleItem::nextFoodID = 0;
    SoundPlayer::GeneralAudioSource::nextPlayId = 0;
    RandomNameGenerator::Reset();
    PooRobotFollow::Reset();
}

}  // namespace

void GameProgram::SetUpModules(engine::Engine& engine, bool openSoundDevice) {
    engine.RequireModule<engine::InputModule>();
    engine.RequireModule<engine::RenderModule>();
    auto& audio = engine.RequireModule<engine::AudioModule>();
    if (openSoundDevice) audio.OpenSystemDevice();
    engine::Services::Get();
    engine.RequireModule<BackgroundImageWriteModule>();
}

void GameProgram::UseBackend(const std::string& address) {
    BrickClientManager::backendAddress = address;
    engine::DesktopDevice* device = engine::Services::Get().desktopDevice();
    if (!device) return;
    if (address.empty()) {
        device->SetBackendAddress("", 0);
        return;
    }
    const size_t scheme = address.find("://");
    std::string host = address.substr(scheme == std::string::npos ? 0 : scheme + 3);
    host = host.substr(0, host.find('/'));
    const size_t colon = host.rfind(':');
    int port = address.rfind("https://", 0) == 0 ? 443 : 80;
    if (colon != std::string::npos) port = std::atoi(host.substr(colon + 1).c_str());
    device->SetBackendAddress(host.substr(0, colon), port);
}

void GameProgram::Start() {
    // The managers' first records are checked with digests in the start's first frames; the
    // crypto library starts meanwhile on a thread of its own.
    engine::Md5::StartUpInBackground();
    ForgetEarlierRuns();
    engine::Time::setTargetFrameRate(60);
    GameScenes::Register();
    // The amoebas' drawing is made ready while the first screens load.
    AmoebaDrawingTemplates::WarmUpDrawing();
    // So are the targets of the portraits an entry into a playground makes.
    AmoebaSnapshotMaker::MakeTargetsAhead();
    // And the home screen's portraits, the first drawing of a plain start's home screen.
    AmoebaHomeScreen::WarmUpDrawing(AmoebaSnapshotMaker::portraitPixels);
    // The main scene's pictures are decoded, and its sounds read, while the window opens and the
    // intro starts.
    StartPictures::Begin();
    // And the portraits of the home screen's rows, on a worker of their own.
    StartPortraits::Begin();
    // The in-process backend's store is opened meanwhile too, for the first login.
    InProcessBackendAhead::Begin();
    engine::SceneManager::LoadScene(Scenes::OpeningSequence);
}
