/*
 * Runs the intro as a set of countdowns stepped by Update while a coroutine loads the game scene
 * beside it. Awake and Start prepare the picture and begin the load; Update then waits, fades in,
 * changes titles and watches the camera's distance to its target, which leads to the explosion,
 * the final fade and the launch. The two sides meet in triggerLaunch_: Update stops working once
 * it is set, and LoadGame lets the scene activate. The skip button joins the same route at the
 * final fade, while a stored skip goes from Start straight to the launch.
 */
#include "startup/opening_sequence.h"

#include <algorithm>
#include <span>

#include "activities/online/account_manager.h"
#include "base/records/genetics_values.h"
#include "base/shell/constants/global_preferences.h"
#include "base/shell/constants/scenes.h"
#include "base/shell/screens/loading_screen.h"
#include "base/ui/text/progressive_text.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/preferences.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/storage/nrbf.h"
#include "engine/ui/image.h"
#include "startup/camera_path_follower.h"
#include "startup/sky_box.h"
#include "startup/startup_manager.h"
#include "world/amoeba/body/amoeba_maker.h"

namespace {

// The camera's plain background or its sky.
void ClearWithSkyBox(engine::Camera* camera, bool sky) {
    if (!camera) return;
    // The camera clears to a solid colour in both cases; the sky is drawn by the SkyBox component,
    // so hiding that leaves the plain background.
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    if (SkyBox* box = camera->GetComponent<SkyBox>()) box->SetShown(sky);
}

// An amoeba genetics record in the storage layer's record form, or none (logged).
std::optional<GeneticsValues> ReadGenetics(const TextAsset& asset) {
    GeneticsValues genes;
    const auto* bytes = reinterpret_cast<const uint8_t*>(asset.text.data());
    const engine::nrbf::DecodeResult read = engine::nrbf::Decode(std::span(bytes, asset.text.size()), genes);
    if (read.ok()) return genes;
    // A record of another class is reported by the class that was found, other failures by the
    // decoder's own text.
    const std::string why = read.status == engine::nrbf::DecodeStatus::WrongClass
                                ? "the record is a " + read.rootClass
                                : read.error;
    engine::Log::Error("Could not load genesis amoeba genetics: " + asset.name + ", Exception: " + why);
    return std::nullopt;
}

}  // namespace

LoadingScreen* OpeningSequence::loadingScreen() const {
    return loadingScreen_.get();
}

// ---- Creation and the first active frame

void OpeningSequence::Awake() {
    if (engine::GameObject* intro = contents.get()) intro->SetActive(false);
    ClearWithSkyBox(skyboxCamera.get(), false);
    skipIntro_ = engine::Preferences::GetInt(GlobalPreferences::AlwaysSkipIntro, 0) != 0;
    // Shows the overlay already here, before Start requests the launch. loadingScreen_ stays null
    // until then, since it also serves as the sign that the launch was requested.
    if (skipIntro_)
        if (LoadingScreen* overlay = loadingOverlay.get()) ShowOverlay(*overlay);
}

void OpeningSequence::Start() {
    if (engine::GameObject* intro = contents.get()) intro->SetActive(true);
    ClearWithSkyBox(skyboxCamera.get(), true);
    engine::Time::setTargetFrameRate(targetFrameRate);
    // Comes before the skip branch so that both routes load. The launch calls StartLoadGame again,
    // which then returns at its guard.
    StartLoadGame();
    SetSubscreenFade(fadeInColor, fadeInColor.a);
    if (engine::ui::Image* full = fullscreenFadeImage.get()) {
        engine::Color clear = full->color();
        clear.a = 0;
        full->setColor(clear);
    }
    if (skipIntro_) {
        ShowLoadingProgressScreenAndLaunchGame();
        // Leaving here keeps the amoebas switched off and the music silent.
        return;
    }
    if (engine::Camera* camera = engine::Camera::main())
        camTransform_ = engine::Ref<engine::Transform>(camera->transform());
    pathFollowers_.clear();
    for (CameraPathFollower* follower : engine::GameObject::FindObjectsOfType<CameraPathFollower>(true)) {
        // The flight is held until StartFadingIn enables the followers, so the camera doesn't move
        // off behind the black image.
        follower->setEnabled(false);
        pathFollowers_.emplace_back(follower);
    }
    if (ProgressiveText* title = titleText.get()) title->StartNewText("", 0);
    if (ProgressiveText* subtitle = subtitleText.get()) subtitle->StartNewText("", 0);
    ActivateIntroAmoebas();
    startMusicInUpdate_ = true;
}

// Each amoeba is made a display copy before it is switched on, so that neither its activation
// nor its genesis saves, uploads, grows or counts as a birth.
void OpeningSequence::ActivateIntroAmoebas() {
    for (size_t i = 0; i < amoebas.size(); ++i) {
        AmoebaMaker* amoeba = amoebas[i].get();
        if (!amoeba) continue;
        engine::GameObject& object = amoeba->gameObject();
        if (object.activeSelf())
            engine::Log::Error("Amoeba in opening scene must start off as inactive: " + object.name());
        std::optional<GeneticsValues> genes;
        if (i < genetics.size()) genes = ReadGenetics(genetics[i]);
        // Without a record, or with one that could not be read, the amoeba gets a null pointer
        // here and is still switched on.
        amoeba->Inherit(genes ? &*genes : nullptr, nullptr);
        amoeba->SetAsDisplayAmoeba();
        object.SetActive(true);
    }
}

// ---- The game scene

void OpeningSequence::StartLoadGame() {
    if (hasStartedLoadGame_) return;
    hasStartedLoadGame_ = true;
    StartupManager::EnableNotifications();
    AccountManager::InitializeFacebook();
    StartRoutine(LoadGame());
}

engine::Routine OpeningSequence::LoadGame() {
    // Lets the frame that called StartLoadGame finish before the load is requested.
    co_await engine::NextFrame();
    asyncLoadOperation_ =
        engine::SceneManager::LoadSceneAsync(Scenes::MainScene, engine::LoadSceneMode::Single);
    // This copy keeps the operation alive across the waits below, whatever happens to the member.
    const std::shared_ptr<engine::AsyncOperation> load = asyncLoadOperation_;
    if (!load) co_return;
    load->allowSceneActivation = false;
    while (true) {
        if (load->isDone()) {
            load->allowSceneActivation = true;
            co_return;
        }
        // Held back, the load stops at 0.9: from there it only waits for the launch.
        if (triggerLaunch_ && load->progress() >= 0.9f) load->allowSceneActivation = true;
        co_await engine::NextFrame();
    }
}

void OpeningSequence::ShowOverlay(LoadingScreen& overlay) {
    overlay.SetProgressPercent(0);
    overlay.ShowProgressSlider(false);
    overlay.gameObject().SetActive(true);
}

void OpeningSequence::ShowLoadingProgressScreenAndLaunchGame() {
    // Makes the launch a one-time step, so the fade's end and a direct call can't both carry it
    // out.
    if (loadingScreen_ || triggerLaunch_) return;
    StartLoadGame();
    loadingScreen_ = loadingOverlay;
    if (LoadingScreen* overlay = loadingScreen_.get()) ShowOverlay(*overlay);
    if (engine::AudioSource* song = music.get()) song->Stop();
    triggerLaunch_ = true;
}

void OpeningSequence::OnSkipIntroPressed() {
    // The stored value is read by Awake, so it takes effect at the next start; this run still goes
    // through the final fade.
    engine::Preferences::SetInt(GlobalPreferences::AlwaysSkipIntro, 1);
    FadeOutAndLoadGame();
}

void OpeningSequence::FadeOutAndLoadGame() {
    // A negative value means idle, so pressing again during the fade doesn't restart it. A press
    // during the opening wait is kept, but the fade only counts down once that wait is over.
    if (fullFadeOutRemain < 0) fullFadeOutRemain = fullFadeOutDuration;
}

// ---- Each frame

void OpeningSequence::Update() {
    if (triggerLaunch_) return;
    const float dt = engine::Time::deltaTime();
    if (startMusicInUpdate_) {
        startMusicInUpdate_ = false;
        if (engine::AudioSource* song = music.get()) song->Play();
    }
    // Both waits must run out. With frames of 0.2 seconds the time is used up on the third frame
    // (0.3, 0.1, -0.1), but the frame count reaches 0 only on the fifth, and the fade-in starts
    // there.
    if (startRemain >= 0 || startSkipFrames > 0) {
        startRemain -= dt;
        startSkipFrames -= 1;
        if (startRemain < 0 && startSkipFrames <= 0) {
            StartFadingIn();
            if (LoadingScreen* overlay = loadingOverlay.get()) overlay->gameObject().SetActive(false);
        }
        return;
    }

    ProgressiveText* title = titleText.get();
    ProgressiveText* subtitle = subtitleText.get();
    // A missing text counts as typed, so the titles still advance. The hold time runs only while
    // both are finished, and the last pair stays because the list is then empty.
    const bool typed = (!title || title->IsFinished()) && (!subtitle || subtitle->IsFinished());
    if (typed && !textInfo.empty()) {
        switchTextRemain_ -= dt;
        if (switchTextRemain_ <= 0) StartNextText();
    }

    fadeInRemain_ -= dt;
    // Goes from covered to clear: with 0.25 of the 0.5 seconds left, alpha is 0.5. It writes on
    // each frame, so the target fade below must come after it to win.
    SetSubscreenFade(fadeInColor, std::clamp(fadeInRemain_ / fadeInDuration, 0.0f, 1.0f));

    engine::Transform* camera = camTransform_.get();
    engine::Transform* target = endTarget.get();
    if (camera && target) {
        const engine::Vector3 apart = target->position() - camera->position();
        const float d2 = glm::dot(apart, apart);
        if (d2 < distSqrToStartFade) {
            // Works on squared distances. At 90000 alpha is 0, at 50000 it is 1 - 40000 / 80000 =
            // 0.5, and at 10000 or less it is 1.
            const float alpha = 1.0f - (d2 - distSqrForFullFade) / (distSqrToStartFade - distSqrForFullFade);
            SetSubscreenFade(fadeOutAtTargetColor, std::clamp(alpha, 0.0f, 1.0f));
        }
        // Once the final fade runs, by the skip button for instance, the explosion is no longer
        // started.
        if (!playedExplosion_ && d2 < distSqrForExplosion && fullFadeOutRemain < 0) {
            if (engine::AudioSource* boom = explosion.get()) boom->Play();
            playedExplosion_ = true;
            musicFadeOutRemain = musicFadeOutDuration;
        }
    }

    if (musicFadeOutRemain >= 0) {
        musicFadeOutRemain -= dt;
        if (engine::AudioSource* song = music.get())
            song->setVolume(std::clamp(musicFadeOutRemain / musicFadeOutDuration, 0.0f, 1.0f));
    }

    engine::AudioSource* boom = explosion.get();
    // The final fade waits for the explosion to end; with no explosion source it starts at once.
    if (playedExplosion_ && !(boom && boom->isPlaying()) && fullFadeOutRemain < 0)
        fullFadeOutRemain = fullFadeOutDuration;

    if (fullFadeOutRemain >= 0) {
        fullFadeOutRemain -= dt;
        if (engine::ui::Image* full = fullscreenFadeImage.get()) {
            engine::Color colour = full->color();
            colour.a = std::clamp(1.0f - fullFadeOutRemain / fullFadeOutDuration, 0.0f, 1.0f);
            full->setColor(colour);
        }
        // The counter drops below 0 on the same frame that alpha reaches 1, so the launch happens
        // behind a fully covered screen.
        if (fullFadeOutRemain < 0) ShowLoadingProgressScreenAndLaunchGame();
    }
}

void OpeningSequence::OnApplicationFocus(bool focused) {
    if (focused) engine::Time::setTargetFrameRate(targetFrameRate);
}

// ---- Steps of the intro

void OpeningSequence::StartFadingIn() {
    fadeInRemain_ = fadeInDuration;
    for (auto& ref : pathFollowers_)
        if (CameraPathFollower* follower = ref.get()) follower->setEnabled(true);
    for (auto& ref : amoebas)
        if (AmoebaMaker* amoeba = ref.get()) {
            // The amoeba holds still as it is: no outline rebuilds, no physics.
            amoeba->PauseAmoebaMeshWrapper(true);
            amoeba->PauseSpherePhysics(true);
        }
    StartNextText();
}

void OpeningSequence::StartNextText() {
    if (textInfo.empty()) return;
    // Must be a copy: erasing the front element would leave a reference to it invalid.
    const TextInfo next = textInfo.front();
    textInfo.erase(textInfo.begin());
    switchTextRemain_ = next.fullDisplayDuration;
    if (ProgressiveText* title = titleText.get()) title->StartNewText(next.title, next.startDelay);
    if (ProgressiveText* subtitle = subtitleText.get())
        subtitle->StartNewText(next.subTitle, next.startDelay + next.subTitleAdditionalDelay);
}

void OpeningSequence::SetSubscreenFade(engine::Color color, float alpha) {
    engine::ui::Image* image = subscreenFadeImage.get();
    if (!image) return;
    color.a = alpha;
    image->setColor(color);
}
