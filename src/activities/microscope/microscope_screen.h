#pragma once
// The microscope mode: the round dish of one microscope toy's microbe colony. The toy pushes the
// screen and sets `microscopeGUID` before its first frame; the screen loads the colony saved for
// that toy, lays new eggs now and then, lets the player feed with taps inside the dish, watches
// the colony's health once a second of real time (letting the weakest die while the colony is in
// danger), counts the microbes that swim out grown as the score, and saves the colony as it goes.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/records/microscope_records.h"
#include "base/shell/input/touch_handler.h"
#include "base/shell/screens/screen_base.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/date_time.h"
#include "engine/core/guid.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/physics/collider2d.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

#include "engine/core/random.h"

class Microbe;
class MicrobeEgg;
class MicrobeFood;
class MicrobeMarker;
class MicrobeSucker;
class TouchCamera;

class MicroscopeScreen : public ScreenBase, public TouchHandler::Listener {
public:
    using MicroscopeData = ::MicroscopeData;
    static constexpr const char* TemplateName = "MicroscopeScreen";

    static constexpr double eggCreationSeparation = 10;
    static constexpr double minLifeSpanForDeath = 30;
    static constexpr float minColonyHealthForAlive = 0.25f;
    static constexpr float minMicrobeHealthForAlive = 0.3f;
    static constexpr float dieWithLowColonyHealthProb = 0.25f;
    static constexpr int maxTutorialCount = 1;
    static constexpr float selectSecondClosestFoodProb = 0.4f;
    static constexpr float healthSliderSpeed = 10;
    static constexpr float endFlashSpeed = 10;
    static constexpr float flashDangerSpeed = 1;
    static constexpr const char* musicPreference = "micromusic";
    static constexpr float nextMicrobeSuckerDuration = 20;
    static constexpr int maxMicrobeSuckers = 3;
    static constexpr float colonyHealthTutorialScaleInSpeed = 12;
    static constexpr float colonyHealthTutorialScaleOutSpeed = 12;

    // Set by the opener.
    engine::Guid microscopeGUID;
    // The microscope whose colony the screen showed when it started.
    engine::Guid startedWithGUID;

    // The colony.
    std::optional<MicroscopeData> microscopeData;
    std::vector<engine::Ref<Microbe>> microbes;
    std::vector<engine::Ref<MicrobeEgg>> eggs;
    float colonyHealth = 1;
    int maxMicrobes = 16;
    float loadRemain = 0.5f;
    engine::DateTime enteredTime;
    engine::DateTime nextEggCreationTime = engine::DateTime::MinValue();
    bool hasStarted = false;

    // Template values: the field.
    engine::Vector2 worldCenter{0.0f};
    float worldRadius = 140;
    float movementTargetRadius = 120;
    std::vector<engine::Ref<engine::Collider2D>> boundaryColliders;
    unsigned findPositionLayerMask = ~0u;
    std::vector<engine::Ref<engine::AudioSource>> audioSources;

    // Template values: what the colony is made of. The microbe kinds are kept as switched-off
    // copies under the screen, made from their templates at creation.
    std::vector<std::string> microbePrefabNames;
    std::vector<engine::Ref<Microbe>> microbePrefabs;
    std::string eggPrefab, microbeFoodPrefab, popSystemPrefab, microbeMarkerPrefab;
    std::vector<engine::Vector2> microbeStartPositions;

    // Food.
    int maxFood = 10;
    std::vector<engine::Ref<MicrobeFood>> activeMicrobeFood, inactiveMicrobeFood;
    std::vector<std::shared_ptr<engine::AudioClip>> foodAudioClips, deadAudio;
    float foodAudioVolume = 0.5f;
    std::shared_ptr<engine::AudioClip> eggCreationAudio, scaleOutDeadAudio, microbeLeavingAudio;

    // Suckers, pooled. Where they come is drawn from their own stream, so that their coming does
    // not change what the colony draws.
    std::string microbeSuckerPrefab;
    std::vector<engine::Ref<MicrobeSucker>> activeMicrobeSuckers, inactiveMicrobeSuckers;
    float nextMicrobeSuckerRemain = nextMicrobeSuckerDuration;
    float microbeSuckerRadiusMin = 10, microbeSuckerRadiusMax = 20;
    std::shared_ptr<engine::AudioClip> microbeSuckerAudio;
    engine::RandomStream suckerRandom;

    // Controls.
    engine::Ref<engine::ui::Slider> healthSlider;
    engine::Ref<engine::ui::Image> healthFlashImage;
    engine::Ref<engine::ui::RectTransform> healthDangerMark;
    engine::Ref<engine::GameObject> loadingPanel;
    engine::Ref<engine::ui::Button> backButton, helpButton, musicButton;
    engine::Ref<engine::ui::Text> musicText;
    engine::Ref<engine::AudioSource> musicAudioSource;
    engine::Ref<engine::ui::Text> scoreText;
    std::string scoreFormat;
    engine::Ref<engine::GameObject> mainCanvas;
    engine::Ref<engine::ui::RectTransform> tutorialsContainer;
    engine::Ref<TouchHandler> ground;
    engine::Ref<engine::Camera> microscopeCamera;
    engine::Ref<engine::GameObject> tutorialPanel;
    bool musicPlaying = true;
    engine::Ref<TouchCamera> touchCamera;
    float initialMaxVisibleY = 0;
    engine::Ref<engine::GameObject> microscopeCanvas;

    // The colony-health hint.
    engine::Ref<engine::GameObject> colonyHealthTutorial;
    engine::Ref<engine::ui::Text> colonyHealthTutorialText;
    std::string colonyHealthTutorialParentalControlsString =
        "Feed microbes to improve colony health and happiness!";
    std::string colonyHealthTutorialNoParentalControlsString =
        "Feed microbes to improve colony health and avoid deaths!";
    float minColonyHealthTutorialDuration = 8;
    bool requestColonyHealthTutorialExit = false;

    // ---- The colony
    bool DisableDeaths() const;
    bool IsLoading() const { return loadRemain > 0; }
    engine::DateTime LastVisitTime() const;
    void StampLastVisitTime();
    bool IsColonyHealthInDangerZone() const { return colonyHealth < minColonyHealthForAlive; }
    void AddMicrobe(Microbe& microbe);
    void RemoveMicrobe(Microbe& microbe);
    int GetNumberOfMicrobes(const Microbe& kind) const;
    void RecalculateColonyHealth();
    void MicrobeHasLeft(Microbe& microbe);
    void SaveMicroscopeData();
    void PlayAudioClip(const std::shared_ptr<engine::AudioClip>& clip, float volume);
    void PlayRandomAudioClip(const std::vector<std::shared_ptr<engine::AudioClip>>& clips, float volume);
    void PlayScaleOutDeadMicrobeAudio() { PlayAudioClip(scaleOutDeadAudio, 1); }
    // The index of the source the next sound plays on, or -1 without sources.
    int PickAudioSource() const;
    void CreateNewEggIfRequired();
    // One pass of the once-a-second routine: eggs, colony health, deaths, stamp and save.
    void MonitorColonyPass();
    // The microbe the colony lets die now, or null.
    Microbe* ChooseMicrobeToDie() const;
    void ShowScore();

    // ---- Creation and placement
    Microbe* GetMicrobePrefab();
    Microbe* CreateMicrobeFromData(const MicrobeData* data, std::optional<engine::Vector2> startPosition);
    Microbe* CreateAndLoadMicrobe(Microbe& prefab, const MicrobeData* data,
                                  std::optional<engine::Vector2> startPosition);
    MicrobeEgg* CreateAndLoadEgg(const MicrobeData* data);
    void LoadMicrobeData();
    // Draws from the shared stream unless given another.
    bool GetRandomStartPosition(engine::Vector2& position, float radius, bool includeMicrobeStartPositions,
                                engine::RandomStream* stream = nullptr);
    bool CanPlaceItem(engine::Vector3 position, float radius) const;
    float GetNextMicrobeZOffset() const { return 5.0f * float(microbes.size()); }
    void AddEgg(MicrobeEgg& egg);
    void RemoveEgg(MicrobeEgg& egg);

    MicrobeMarker* CreateMicrobeMarker(Microbe& microbe);
    MicrobeMarker* CreateMicrobeMarker(engine::Collider2D& target);

    // ---- Suckers
    void StepSuckerTimer(float realDeltaTime);
    MicrobeSucker* CreateMicrobeSucker();
    void MicrobeSuckerInactivated(MicrobeSucker& sucker);
    void GetMicrobesInRange(std::vector<engine::Ref<Microbe>>& list, engine::Vector2 position,
                            float radius) const;

    // ---- Hint counters: reading tells whether the hint may still show; writing false counts a
    // showing, true takes one back; each write saves the record.
    bool canShowHatchTutorial() const;
    void setCanShowHatchTutorial(bool value);
    bool canShowUnhealthyTutorial() const;
    void setCanShowUnhealthyTutorial(bool value);
    bool canShowDeadTutorial() const;
    void setCanShowDeadTutorial(bool value);
    bool canShowBabyTutorial() const;
    void setCanShowBabyTutorial(bool value);
    bool canShowMicrobeSuckerTutorial() const;
    void setCanShowMicrobeSuckerTutorial(bool value);
    bool canShowColonyHealthTutorial() const;
    void setCanShowColonyHealthTutorial(bool value);

    // ---- Food
    MicrobeFood* AddFood(engine::Vector3 worldPosition);
    void RemoveFood(MicrobeFood& food);
    MicrobeFood* GetFoodInRange(engine::Vector3 position, float distance);

    // ---- Controls
    void OnCloseButtonPressed();
    void OnBackButtonPressed() { OnCloseButtonPressed(); }
    void OnHelpButtonPressed();
    void OnMusicButtonPressed();
    void UpdateMusicPlaying();
    void ShowStartupTutorialIfRequired();
    void UpdateHealthBar();
    void LayoutDangerMark();
    void OnColonyHealthTutorialPressed() { requestColonyHealthTutorialExit = true; }
    void UpdateColonyHealthTutorialText();
    // Sets the local scale a frame's blend towards the target; true, with the target set exactly,
    // once it is there.
    static bool ScaleToTarget(engine::Transform& target, engine::Vector3 scale, float speed);
    bool colonyHealthTutorialRunning = false;

    // ---- Camera
    void ResetCamera(bool resetPosition);
    void FitCircleInCamera();
    void AdjustedForBannerAds(float height) override;
    void BrickDisplayModeChanged(bool on);
    bool HandleTouchDown(TouchHandler::TouchInfo&) override { return false; }
    bool HandleLongPress(TouchHandler::TouchInfo&) override { return false; }
    void HandleTouchMove(TouchHandler::TouchInfo&) override {}
    void HandleTouchUp(TouchHandler::TouchInfo&) override {}
    void HandleTouchCancel(TouchHandler::TouchInfo&) override {}
    void HandleSingleTap(TouchHandler::TouchInfo& touch) override;
    void HandleDoubleTap(TouchHandler::TouchInfo&) override {}
    // Food where a tap at that world point lands; nothing on or beyond the rim.
    MicrobeFood* FeedAt(engine::Vector2 worldPoint);

    void LeavingScreen(bool inactivating, bool deleting) override;
    void EnteringScreen(bool wasActive) override;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void RegisterTemplate();

private:
    engine::Routine MonitorColony();
    engine::Routine ColonyHealthTutorialRoutine();
    int displayModeListener_ = -1;
    void StepLoading();
    void MakeMicrobePrefabs();
};
