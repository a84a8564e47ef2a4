#include "startup/game_program.h"

#include "base/shell/constants/scenes.h"
#include "base/storage/background_image_write_module.h"
#include "engine/audio/audio_module.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/input/input_module.h"
#include "engine/render/render_module.h"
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

void GameProgram::Start() {
    engine::Time::setTargetFrameRate(60);
    GameScenes::Register();
    engine::SceneManager::LoadScene(Scenes::OpeningSequence);
}
