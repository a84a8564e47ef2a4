#include "startup/game_program.h"

#include <cstdlib>

#include "base/online_events/brick_client_manager.h"
#include "base/shell/constants/scenes.h"
#include "base/storage/background_image_write_module.h"
#include "engine/audio/audio_module.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/input/input_module.h"
#include "engine/render/render_module.h"
#include "engine/services/device/desktop_device.h"
#include "engine/services/services.h"
#include "startup/game_scenes.h"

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
    engine::Time::setTargetFrameRate(60);
    GameScenes::Register();
    engine::SceneManager::LoadScene(Scenes::OpeningSequence);
}
