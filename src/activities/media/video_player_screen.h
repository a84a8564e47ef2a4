#pragma once
// A screen that plays one video with its sound, a file the game ships or one of the
// streaming-assets folder, optionally looping. While the video plays, the engine's target frame
// rate follows the video's; the rate from before comes back when it ends or the player leaves
// with back. A video that cannot be played ends as a finished one, so a screen whose back button
// is hidden is never left standing. VideoPlayerSizer fits the picture into its container,
// centred, with the video's proportions.

#include <string>

#include "base/shell/screens/screen_base.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/ui/event.h"

namespace engine {
class VideoPlayer;
namespace ui {
class Button;
class RawImage;
class RectTransform;
}  // namespace ui
}  // namespace engine

class VideoPlayerSizer : public engine::Component {
public:
    engine::Ref<engine::VideoPlayer> videoPlayer;
    engine::Ref<engine::ui::RawImage> videoImage;
    engine::Ref<engine::ui::RectTransform> videoContainer;
    engine::Vector2 sizeWhenLayedOut{0.0f, 0.0f};

    // Sizes the picture to the largest rectangle of the video's proportions inside the container;
    // nothing until the video's picture exists.
    void LayoutVideo();

    void OnEnable() override;
    void OnRectTransformDimensionsChange() override;
    void Update() override;
};

class VideoPlayerScreen : public ScreenBase {
public:
    using FinishedEvent = engine::ui::Event<VideoPlayerScreen*>;

    static constexpr const char* TemplateName = "VideoPlayerScreen";

    engine::Ref<engine::VideoPlayer> videoPlayer;
    engine::Ref<engine::ui::RawImage> videoImage;
    engine::Ref<engine::ui::RectTransform> largeTopVideoContainer;
    engine::Ref<engine::ui::Button> backButton;
    // Raised when playback has ended (or the video could not be played); not on leaving with back.
    FinishedEvent onVideoFinished;
    engine::Ref<VideoPlayerSizer> videoPlayerSizer;
    // The target frame rate when playback started; 0 or less is never restored.
    int initialFrameRate = -1;

    // The folder PlayStreamingClip reads from.
    static std::string StreamingAssetsFolder();
    // Whether a streaming file name stays inside that folder: not empty, relative, without "..",
    // backslashes or NUL characters.
    static bool IsSafeStreamingName(const std::string& videoFile);

    // Plays a video file the game ships, by its path.
    void PlayClip(const std::string& clip, bool looping);
    // Plays a file of the streaming-assets folder; a name reaching outside it is refused and
    // ends as a failed video.
    void PlayStreamingClip(const std::string& videoFile, bool looping);
    void MakeLargeTopBorder();
    void ShowBackButton(bool show);
    bool backButtonShown() const;
    void OnBackButtonPressed();

    // The video's frame rate rounded to whole frames.
    int VideoFrameRate() const;

    void Awake() override;
    void Update() override;
    void OnApplicationFocus(bool focused) override;
    void OnDestroy() override;

    static void RegisterTemplate();

private:
    void Play(const std::string& url, bool looping);
    engine::Routine PlayRoutine();
    void RestoreFrameRate() const;
    void StopListeningForErrors();

    engine::RoutineHandle playRoutine_;
    bool failed_ = false;
    int errorToken_ = 0;
};
