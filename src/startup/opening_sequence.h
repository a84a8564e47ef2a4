#pragma once
// The controller of the first scene, "OpeningSequence". It starts loading "Main" in the background
// at once and holds its activation back until the launch is requested. Unless the player chose to
// skip it, the intro plays meanwhile: typed titles, the camera flight along its paths, a few
// amoebas built from stored genes and frozen as pictures of themselves, a fade towards a colour as
// the camera nears its target, an explosion with the music fading out and a full-screen fade;
// then the loading overlay shows and "Main" is activated. With "skipintro" set the overlay shows
// from the first frame and "Main" is activated as soon as it can be.

#include <memory>
#include <string>
#include <vector>

#include "base/shell/managers/asset_records.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/render/color.h"

namespace engine {
class AsyncOperation;
class AudioSource;
class Camera;
class GameObject;
class Transform;
namespace ui {
class Image;
}
}  // namespace engine

class AmoebaMaker;
class CameraPathFollower;
class LoadingScreen;
class ProgressiveText;

class OpeningSequence : public engine::Component {
public:
    // One title and its subtitle, typed one after the other and held for a while once both are.
    struct TextInfo {
        std::string title;
        std::string subTitle;
        float startDelay = 0;               // seconds before the title starts typing
        float subTitleAdditionalDelay = 0;  // seconds after that before the subtitle starts
        float fullDisplayDuration = 0;      // seconds the pair stays once both are typed
    };

    // Scene references.
    engine::Ref<engine::Camera> skyboxCamera;  // clears to a plain colour, then with its sky box
    engine::Ref<engine::GameObject> contents;  // the intro's root object
    engine::Ref<LoadingScreen> loadingOverlay;
    engine::Ref<engine::Transform> endTarget;  // the point the camera flies to
    engine::Ref<engine::ui::Image> subscreenFadeImage, fullscreenFadeImage;
    engine::Ref<engine::AudioSource> explosion, music;
    engine::Ref<ProgressiveText> titleText, subtitleText;
    std::vector<TextInfo> textInfo;
    std::vector<engine::Ref<AmoebaMaker>> amoebas;  // placed switched off
    std::vector<TextAsset> genetics;                // one genetics record per amoeba, same order

    // Colours and tuning.
    engine::Color fadeInColor = engine::Color::black();
    engine::Color fadeOutAtTargetColor = engine::Color(0.0f, 1.0f, 0.0f, 1.0f);
    float distSqrToStartFade = 90000;   // 300 units from the target
    float distSqrForFullFade = 10000;   // 100 units
    float distSqrForExplosion = 62500;  // 250 units
    float startRemain = 0.5f;           // seconds before the fade-in
    int startSkipFrames = 5;            // frames before the fade-in; both waits must pass
    static constexpr float fadeInDuration = 0.5f;
    float fullFadeOutDuration = 0.5f;
    float fullFadeOutRemain = -1;  // negative: the final fade is not running
    float musicFadeOutDuration = 1;
    float musicFadeOutRemain = -1;  // negative: the music fade is not running
    static constexpr int targetFrameRate = 60;

    // The skip button: stores "skipintro" (saved with the other preferences) and starts the
    // final fade unless it runs.
    void OnSkipIntroPressed();
    // Starts the final fade unless it runs.
    void FadeOutAndLoadGame();
    // Requests the launch: the overlay shows, the music stops and "Main" may activate from load
    // progress 0.9. A second request does nothing.
    void ShowLoadingProgressScreenAndLaunchGame();

    bool skipIntro() const { return skipIntro_; }
    bool triggerLaunch() const { return triggerLaunch_; }
    bool playedExplosion() const { return playedExplosion_; }
    bool hasStartedLoadGame() const { return hasStartedLoadGame_; }
    float fadeInRemain() const { return fadeInRemain_; }
    const std::shared_ptr<engine::AsyncOperation>& asyncLoadOperation() const { return asyncLoadOperation_; }
    LoadingScreen* loadingScreen() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationFocus(bool focused) override;

private:
    void StartLoadGame();
    engine::Routine LoadGame();
    void ShowOverlay(LoadingScreen& overlay);
    void ActivateIntroAmoebas();
    void StartFadingIn();
    void StartNextText();
    void SetSubscreenFade(engine::Color color, float alpha);

    bool skipIntro_ = false;
    std::shared_ptr<engine::AsyncOperation> asyncLoadOperation_;
    bool triggerLaunch_ = false;
    engine::Ref<engine::Transform> camTransform_;
    engine::Ref<LoadingScreen> loadingScreen_;
    std::vector<engine::Ref<CameraPathFollower>> pathFollowers_;
    bool playedExplosion_ = false;
    float switchTextRemain_ = 0;
    float fadeInRemain_ = 0;
    bool hasStartedLoadGame_ = false;
    bool startMusicInUpdate_ = false;
};
