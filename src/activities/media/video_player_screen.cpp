/*
 * Plays one video at a time on a full screen and keeps its picture fitted to a container. PlayClip
 * and PlayStreamingClip both go through Play, which sets up the player and starts PlayRoutine; the
 * routine prepares the video, shows its texture, waits until it stops and raises onVideoFinished.
 * Bad input and player errors set failed_, which makes the routine skip ahead to that same event.
 * VideoPlayerSizer works beside it, polling for size changes and sharing the player, image and
 * container references.
 */
#include "activities/media/video_player_screen.h"

#include <cmath>
#include <filesystem>
#include <memory>

#include "base/shell/managers/asset_folder.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/templates.h"
#include "engine/core/time.h"
#include "engine/render/texture_2d.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_build.h"
#include "engine/video/video_player.h"

namespace ui = engine::ui;
using engine::GameObject;
using engine::Ref;

// ---- Fitting the picture

void VideoPlayerSizer::LayoutVideo() {
    // Fits the whole picture inside the container without distortion. A 1920 x 1080 video in a
    // 1000 x 500 container would need a height of 562.5 at full width, so the height limits it and
    // it becomes about 889 x 500; in a 1000 x 800 container it becomes 1000 x 562.5.
    ui::RawImage* image = videoImage.get();
    engine::VideoPlayer* player = videoPlayer.get();
    ui::RectTransform* container = videoContainer.get();
    if (!image || !player || !container) return;
    const std::shared_ptr<engine::Texture2D> texture = player->texture();
    // A zero height would divide by zero below. Leaving before sizeWhenLayedOut is stored lets
    // Update still see a difference and try again once the texture is there.
    if (!texture || texture->width() == 0 || texture->height() == 0) return;
    const engine::Vector2 size = container->rect().size();
    sizeWhenLayedOut = size;
    const float aspect = float(texture->width()) / float(texture->height());
    const float fullWidthHeight = size.x / aspect;
    const engine::Vector2 picture = size.y < fullWidthHeight ? engine::Vector2(aspect * size.y, size.y)
                                                             : engine::Vector2(size.x, fullWidthHeight);
    ui::RectTransform& rect = ui::RectTransform::Of(image->gameObject());
    // With both anchors on the centre point the size delta is the picture's actual size, and the
    // picture stays centred in its container.
    rect.setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect.setSizeDelta(picture);
}

void VideoPlayerSizer::OnEnable() {
    LayoutVideo();
}

void VideoPlayerSizer::OnRectTransformDimensionsChange() {
    LayoutVideo();
}

void VideoPlayerSizer::Update() {
    // The container is a separate object that MakeLargeTopBorder can swap, so its size is compared
    // each frame as well. The same check brings the first layout once a prepared video has a
    // texture.
    ui::RectTransform* container = videoContainer.get();
    if (!container) return;
    const engine::Vector2 change = container->rect().size() - sizeWhenLayedOut;
    // Changes of a tenth of a unit or less are not worth a new layout.
    if (change.x * change.x + change.y * change.y > 0.01f) LayoutVideo();
}

// ---- The screen

std::string VideoPlayerScreen::StreamingAssetsFolder() {
    // With no asset folder set, the path is relative to the working directory.
    const std::string& assets = AssetFolder::Path();
    return assets.empty() ? std::string("video") : assets + "/video";
}

// Accepts only relative names that do not climb with "..". Pieces are compared whole, so
// "intro/a..b.mp4" passes while "intro/../b.mp4" is refused.
bool VideoPlayerScreen::IsSafeStreamingName(const std::string& videoFile) {
    if (videoFile.empty()) return false;
    // A NUL would cut the name short in C file calls. A backslash separates folders on some
    // platforms only; on the others the piece check below would take it for an ordinary character.
    if (videoFile.find('\0') != std::string::npos || videoFile.find('\\') != std::string::npos) return false;
    const std::filesystem::path path(videoFile);
    if (videoFile.front() == '/' || path.is_absolute() || path.has_root_path()) return false;
    for (const std::filesystem::path& piece : path)
        if (piece == "..") return false;
    return true;
}

void VideoPlayerScreen::PlayClip(const std::string& clip, bool looping) {
    if (clip.empty()) {
        engine::Log::Error("The video screen was given no clip to play");
        // An empty URL still goes through Play, so whatever played before is stopped and
        // onVideoFinished is raised for callers waiting on it.
        Play("", looping);
        return;
    }
    Play(clip, looping);
}

void VideoPlayerScreen::PlayStreamingClip(const std::string& videoFile, bool looping) {
    if (!IsSafeStreamingName(videoFile)) {
        // The name could reach outside the streaming folder: nothing is opened.
        std::string shown;
        // NUL characters are written out as \0 so that the log shows them.
        for (const char c : videoFile) shown += c == '\0' ? std::string("\\0") : std::string(1, c);
        engine::Log::Error("The video screen refuses the streaming video name \"" + shown + "\"");
        Play("", looping);
        return;
    }
    Play(StreamingAssetsFolder() + "/" + videoFile, looping);
}

void VideoPlayerScreen::Play(const std::string& url, bool looping) {
    // The earlier routine is stopped where it stands, so a video replaced by another raises no
    // onVideoFinished of its own.
    if (playRoutine_) {
        StopRoutine(playRoutine_);
        playRoutine_ = {};
    }
    StopListeningForErrors();
    // Resets the failure of an earlier video. With an empty URL it starts out true, and
    // PlayRoutine then has no wait before onVideoFinished.
    failed_ = url.empty();
    if (engine::VideoPlayer* player = videoPlayer.get()) {
        if (failed_)
            player->Stop();
        else
            player->setUrl(url);
        player->setLooping(looping);
    }
    playRoutine_ = StartRoutine(PlayRoutine());
}

engine::Routine VideoPlayerScreen::PlayRoutine() {
    initialFrameRate = engine::Time::targetFrameRate();
    Ref<engine::VideoPlayer> player = videoPlayer;
    if (!player) {
        engine::Log::Error("The video screen has no video player");
        failed_ = true;
    } else if (!failed_) {
        player->SetTargetAudioSource(player->gameObject().GetComponent<engine::AudioSource>());
        Ref<VideoPlayerScreen> self(*this);
        // Added before Prepare, so that an error raised while preparing is caught too. The handler
        // only sets the flag; the loops below notice it and end the routine.
        errorToken_ = player->errorReceived.Add([self](engine::VideoPlayer&, const std::string& message) {
            engine::Log::Error("The video cannot be played: " + message);
            if (VideoPlayerScreen* screen = self.get()) screen->failed_ = true;
        });
        player->Prepare();
    }
    // Ends on a failure, on a prepared player or when the player is destroyed. The last case is
    // turned into a failure so that the code below does not touch a missing player.
    while (!failed_ && !(player && player->isPrepared())) {
        if (!player) {
            failed_ = true;
            break;
        }
        co_await engine::NextFrame();
    }
    if (!failed_) {
        if (ui::RawImage* image = videoImage.get()) image->texture = player->texture();
        engine::Time::setTargetFrameRate(VideoFrameRate());
        co_await engine::NextFrame();
        // The player may have been destroyed during the frame just waited, so it is tested again.
        if (player) {
            player->Play();
            while (!failed_ && player && player->isPlaying()) co_await engine::NextFrame();
        }
    }
    StopListeningForErrors();
    RestoreFrameRate();
    // Cleared before the event: a listener may call Play for the next video, and Play would
    // otherwise try to stop the very routine that is raising the event.
    playRoutine_ = {};
    onVideoFinished.Invoke(this);
}

int VideoPlayerScreen::VideoFrameRate() const {
    engine::VideoPlayer* player = videoPlayer.get();
    // Rounded to the nearest whole rate, so 29.97 gives 30 and 23.976 gives 24; without a player
    // it is 0.
    return player ? int(std::lround(player->frameRate())) : 0;
}

void VideoPlayerScreen::RestoreFrameRate() const {
    if (initialFrameRate > 0) engine::Time::setTargetFrameRate(initialFrameRate);
}

void VideoPlayerScreen::StopListeningForErrors() {
    // A token of 0 means no listener is attached, so repeated calls do nothing. If the player is
    // already gone, only the token is reset.
    if (!errorToken_) return;
    if (engine::VideoPlayer* player = videoPlayer.get()) player->errorReceived.Remove(errorToken_);
    errorToken_ = 0;
}

// Moves the picture into the lower container and points the sizer at it. No layout is run here:
// the sizer's Update sees the different container size and fits the picture again. The sizer is
// looked up because the template leaves videoPlayerSizer unset.
void VideoPlayerScreen::MakeLargeTopBorder() {
    videoPlayerSizer = Ref<VideoPlayerSizer>(GetComponentInChildren<VideoPlayerSizer>(true));
    ui::RectTransform* container = largeTopVideoContainer.get();
    if (ui::RawImage* image = videoImage.get(); image && container)
        image->transform().SetParent(&container->transform(), false);
    if (VideoPlayerSizer* sizer = videoPlayerSizer.get()) sizer->videoContainer = largeTopVideoContainer;
}

void VideoPlayerScreen::ShowBackButton(bool show) {
    if (ui::Button* button = backButton.get()) button->gameObject().SetActive(show);
}

bool VideoPlayerScreen::backButtonShown() const {
    ui::Button* button = backButton.get();
    return button && button->gameObject().activeSelf();
}

void VideoPlayerScreen::OnBackButtonPressed() {
    // The routine may not reach its own restore once the screen is leaving, so the rate is put
    // back first. onVideoFinished is not raised on this path.
    RestoreFrameRate();
    PopScreen(nullptr, false);
}

void VideoPlayerScreen::Awake() {
    ScreenBase::Awake();
    if (isPreloading) return;
    if (ui::Button* button = backButton.get())
        button->onClick.AddListener(*this, &VideoPlayerScreen::OnBackButtonPressed);
}

void VideoPlayerScreen::Update() {
    ScreenBase::Update();
    if (isPreloading) return;
    // A hidden back button also keeps the device's back key from leaving.
    if (ScreenManager::BackPressed(this) && IsTopmostScreen() && backButtonShown()) OnBackButtonPressed();
}

void VideoPlayerScreen::OnApplicationFocus(bool focused) {
    engine::VideoPlayer* player = videoPlayer.get();
    // Sets the video's rate again on return, in case it was changed while the application was
    // away.
    if (focused && player && player->isPlaying()) engine::Time::setTargetFrameRate(VideoFrameRate());
}

void VideoPlayerScreen::OnDestroy() {
    // Covers a screen destroyed in mid-video, before the routine has removed its listener.
    StopListeningForErrors();
    ScreenBase::OnDestroy();
}

// ---- The template

void VideoPlayerScreen::RegisterTemplate() {
    if (engine::Templates::Has(TemplateName)) return;
    engine::Templates::Register(TemplateName, [](GameObject& root) {
        ui::Fill(root);
        root.AddComponent<ui::Canvas>();
        root.AddComponent<ui::Image>().setColor(engine::Color::black());
        auto& sound = root.AddComponent<engine::AudioSource>();
        sound.setPlayOnAwake(false);
        auto& player = root.AddComponent<engine::VideoPlayer>();
        auto& screen = root.AddComponent<VideoPlayerScreen>();
        // The picture takes the whole screen: no banner goes over it.
        screen.allowAds = false;
        screen.videoPlayer = Ref<engine::VideoPlayer>(player);

        // The normal layout: the picture over the whole screen below the back button's strip.
        GameObject& container = ui::Child(root, "VideoContainer", {0.02f, 0.02f}, {0.98f, 0.88f});
        GameObject& picture = ui::Child(container, "VideoImage", {0.5f, 0.5f}, {0.5f, 0.5f});
        // The picture has no size until LayoutVideo knows the video's proportions.
        ui::RectTransform::Of(picture).setSizeDelta({0.0f, 0.0f});
        auto& image = picture.AddComponent<ui::RawImage>();
        screen.videoImage = Ref<ui::RawImage>(image);
        // The sizer follows the screen's own size and its container's.
        auto& sizer = root.AddComponent<VideoPlayerSizer>();
        // The references are filled in after the component is added; LayoutVideo returns early
        // while one is missing.
        sizer.videoPlayer = screen.videoPlayer;
        sizer.videoImage = screen.videoImage;
        sizer.videoContainer = Ref<ui::RectTransform>(ui::RectTransform::Of(container));

        // The large top border layout: the picture in the screen's lower part, a wide band above.
        GameObject& largeTop = ui::Child(root, "LargeTopVideoContainer", {0.0f, 0.0f}, {1.0f, 0.75f});
        // Stays empty until MakeLargeTopBorder moves the picture into it.
        screen.largeTopVideoContainer = Ref<ui::RectTransform>(ui::RectTransform::Of(largeTop));

        // Starts at 0.9 of the height, just above the normal container's top edge at 0.88, so the
        // two do not overlap.
        GameObject& back = ui::Child(root, "BackButton", {0.02f, 0.9f}, {0.16f, 0.98f});
        back.AddComponent<ui::Image>().setColor(engine::Color(0.6f, 0.6f, 0.6f, 1.0f));
        screen.backButton =
            Ref<ui::Button>(ui::AddButton(back, "Back", {.size = 28, .color = engine::Color::white()}));
    });
}
