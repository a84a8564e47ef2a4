#pragma once
// The game's own full-screen ad: a video advertising one app, with a bar to the moment the skip
// button unlocks and one through the whole video, the seconds left and a sound toggle, then a
// still page. The action opens the advertised app's store page; the close button ends the ad and
// calls back. While it shows, the main camera clears to black and the objects and sounds named on
// the template rest. A video that cannot be played, or is not ready within
// preparedTimeoutSeconds, gives way to the still page, so the ad can always be closed.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/render/camera.h"
#include "engine/render/color.h"

namespace engine {
class AudioSource;
class GameObject;
class Sprite;
class VideoPlayer;
namespace ui {
class Button;
class Image;
class RectTransform;
class RawImage;
class Text;
}  // namespace ui
}  // namespace engine

class AdPlayer : public engine::Component {
public:
    using AdCompleteCallback = std::function<void(AdPlayer* player, bool adClicked, bool adSkipped)>;

    struct ColorChangeItem {
        engine::Ref<engine::ui::Image> image;
        engine::Color originalColor;
        engine::Color onColor = engine::Color::white();
        void TurnOnColor() const;
        void RestoreColor() const;
    };

    static constexpr const char* TemplateName = "AdPlayer";
    static constexpr float preparedTimeoutSeconds = 10.0f;

    std::string iOSAppID;
    std::string androidAppID = "com.zindelo.amoebapond";
    std::string streamingVideoAsset = "own_ad.mp4";
    std::vector<engine::Ref<engine::GameObject>> inactivateWhenVisible;
    std::vector<engine::Ref<engine::AudioSource>> pauseAudioWhenVisible;
    engine::Ref<engine::GameObject> videoAd;
    engine::Ref<engine::GameObject> stillAd;
    engine::Ref<engine::GameObject> videoAdUI;
    engine::Ref<engine::ui::Image> skipProgress;
    engine::Ref<engine::ui::Image> fullProgress;
    engine::Ref<engine::ui::RawImage> videoImage;
    engine::Ref<engine::VideoPlayer> videoPlayer;
    float skipDuration = 5;
    engine::Ref<engine::ui::Image> audioImage;
    std::shared_ptr<engine::Sprite> audioOnSprite;
    std::shared_ptr<engine::Sprite> audioOffSprite;
    std::vector<engine::Ref<engine::ui::Image>> skipVideoImages;
    engine::Ref<engine::ui::Button> skipButton;
    engine::Ref<engine::ui::Text> remainText;
    engine::Ref<engine::ui::Button> actionButton;
    engine::Ref<engine::ui::Text> stillAdText;
    // The buttons bound to the handlers when the player first wakes.
    engine::Ref<engine::ui::Button> closeButton;
    engine::Ref<engine::ui::Button> audioButton;

    std::string analyticsID;
    engine::CameraClearFlags initialCameraClearFlags = engine::CameraClearFlags::SolidColor;
    engine::Color initialCameraBackgroundColor;
    bool adSkipped = false;
    bool adClicked = false;
    bool sentAnalytics = false;
    bool isPrepared = false;
    double skipTime = -1;
    AdCompleteCallback callback;
    std::vector<ColorChangeItem> colorItems;

    // The streaming-assets folder the video is read from.
    static std::string StreamingAssetsFolder();

    void Begin(const std::string& analyticsID, AdCompleteCallback callback);
    void OnSkipButtonPressed();
    void OnCloseButtonPressed();
    void ToggleAudio();
    void AdClicked();
    void End(bool adClicked);
    float CurrentElapsed() const;
    float VideoLength() const;
    bool SkipAllowed() const { return skipAllowed_; }
    bool ShowingStillPage() const;

    // The template: video page (picture, controls) and still page (picture, action, close).
    static void RegisterTemplate();

    void Awake() override;

private:
    void EnterOrLeave(bool enter, bool clicked);
    void ShowVideoPage();
    void ShowStillPage();
    void RefreshControls();
    void SetSkipButton(bool on);
    void RefreshAudioImage();
    void ResizeVideoAdUI();
    void SendAnalytics();
    engine::Routine PlayRoutine();
    bool initialized_ = false;
    bool skipAllowed_ = false;
    bool videoFailed_ = false;
    int errorToken_ = 0;
    engine::RoutineHandle playRoutine_;
};
