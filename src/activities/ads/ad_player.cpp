/*
 * Begin starts one showing: it clears what the last one recorded, blackens the camera, rests the
 * listed objects and sounds, and shows the video page. A routine then prepares the video and
 * refreshes the controls frame by frame, and the still page follows when playback ends, is skipped
 * or cannot start in time. Closing restores the camera, objects and sounds and runs the stored
 * callback. isPrepared gates what reads the video's time, length and size. The functions at the
 * end build the template, an inactive object whose parts are wired into the player's public
 * fields.
 */
#include "activities/ads/ad_player.h"

#include <algorithm>
#include <cmath>

#include "activities/ads/ads_links.h"
#include "base/analytics/amoeba_analytics.h"
#include "base/shell/input/camera_manager.h"
#include "base/shell/managers/asset_folder.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/templates.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_build.h"
#include "engine/video/video_player.h"

using engine::Color;
using engine::GameObject;
using engine::Ref;
namespace ui = engine::ui;

void AdPlayer::ColorChangeItem::TurnOnColor() const {
    if (ui::Image* i = image.get()) i->setColor(onColor);
}

void AdPlayer::ColorChangeItem::RestoreColor() const {
    if (ui::Image* i = image.get()) i->setColor(originalColor);
}

std::string AdPlayer::StreamingAssetsFolder() {
    const std::string& assets = AssetFolder::Path();
    // Without an asset folder the path is relative to the working directory, as in
    // "video/own_ad.mp4".
    return assets.empty() ? std::string("video") : assets + "/video";
}

void AdPlayer::Awake() {
    // Begin also calls Awake directly, so the flag keeps the listeners from being added twice; a
    // doubled ToggleAudio would mute and unmute in one press.
    if (initialized_) return;
    initialized_ = true;
    colorItems.clear();
    // The colours the images have now become the locked look, so this must run before
    // SetSkipButton first tints them.
    for (const Ref<ui::Image>& image : skipVideoImages)
        if (ui::Image* i = image.get()) colorItems.push_back({image, i->color(), Color::white()});
    if (ui::Button* button = skipButton.get())
        button->onClick.AddListener(*this, &AdPlayer::OnSkipButtonPressed);
    if (ui::Button* button = closeButton.get())
        button->onClick.AddListener(*this, &AdPlayer::OnCloseButtonPressed);
    if (ui::Button* button = actionButton.get()) button->onClick.AddListener(*this, &AdPlayer::AdClicked);
    if (ui::Button* button = audioButton.get()) button->onClick.AddListener(*this, &AdPlayer::ToggleAudio);
}

float AdPlayer::CurrentElapsed() const {
    engine::VideoPlayer* video = videoPlayer.get();
    return isPrepared && video ? float(video->time()) : 0.0f;
}

// Seconds, from frames over frame rate: 300 frames at 30 per second give 10. A result of 0 means
// the length is not known yet.
float AdPlayer::VideoLength() const {
    engine::VideoPlayer* video = videoPlayer.get();
    if (!isPrepared || !video || video->frameRate() <= 0) return 0.0f;
    return float(double(video->frameCount()) / video->frameRate());
}

bool AdPlayer::ShowingStillPage() const {
    GameObject* still = stillAd.get();
    return still && still->activeSelf();
}

// The object is activated before ShowVideoPage starts the routine on it. The recorded click, skip
// and analytics state is reset here, since the same player can be shown again.
void AdPlayer::Begin(const std::string& id, AdCompleteCallback done) {
    Awake();
    analyticsID = id;
    callback = std::move(done);
    adClicked = false;
    sentAnalytics = false;
    adSkipped = false;
    skipTime = -1;
    gameObject().SetActive(true);
    if (GameObject* controls = videoAdUI.get()) controls->SetActive(false);
    if (engine::VideoPlayer* video = videoPlayer.get()) video->Stop();
    EnterOrLeave(true, false);
    ShowVideoPage();
}

// Enter and leave must alternate: entering saves the camera's own look, and a second enter before
// a leave would save the black background in its place.
void AdPlayer::EnterOrLeave(bool enter, bool clicked) {
    if (engine::Camera* main = CameraManager::main()) {
        if (enter) {
            initialCameraClearFlags = main->clearFlags;
            initialCameraBackgroundColor = main->backgroundColor;
            main->clearFlags = engine::CameraClearFlags::SolidColor;
            main->backgroundColor = Color::black();
        } else {
            main->clearFlags = initialCameraClearFlags;
            main->backgroundColor = initialCameraBackgroundColor;
        }
    }
    for (const Ref<GameObject>& object : inactivateWhenVisible)
        if (GameObject* o = object.get()) o->SetActive(!enter);
    for (const Ref<engine::AudioSource>& source : pauseAudioWhenVisible)
        if (engine::AudioSource* s = source.get()) enter ? s->Pause() : s->UnPause();
    if (!enter && callback) {
        // The call goes through a copy, because the callback may call Begin on this player, which
        // replaces the member while the function is still running.
        AdCompleteCallback done = callback;
        done(this, clicked, adSkipped);
    }
}

void AdPlayer::ShowVideoPage() {
    if (GameObject* still = stillAd.get()) still->SetActive(false);
    if (GameObject* page = videoAd.get()) page->SetActive(true);
    RefreshAudioImage();
    SetSkipButton(false);
    // Cleared before RefreshControls, which then empties the bars and the seconds instead of
    // showing values from the previous showing.
    isPrepared = false;
    videoFailed_ = false;
    RefreshControls();
    engine::VideoPlayer* video = videoPlayer.get();
    if (video && !streamingVideoAsset.empty())
        video->setUrl(StreamingAssetsFolder() + "/" + streamingVideoAsset);
    // A routine left from an earlier showing is stopped first, or two would drive the same video
    // and pages.
    if (playRoutine_) StopRoutine(playRoutine_);
    playRoutine_ = StartRoutine(PlayRoutine());
}

void AdPlayer::ShowStillPage() {
    if (playRoutine_) {
        StopRoutine(playRoutine_);
        playRoutine_ = {};
    }
    if (engine::VideoPlayer* video = videoPlayer.get()) video->Pause();
    if (GameObject* page = videoAd.get()) page->SetActive(false);
    if (GameObject* still = stillAd.get()) still->SetActive(true);
}

engine::Routine AdPlayer::PlayRoutine() {
    engine::VideoPlayer* video = videoPlayer.get();
    if (!video) {
        ShowStillPage();
        co_return;
    }
    // The error handler stays registered with the video after this routine ends, so it holds a Ref
    // and checks it rather than keeping a bare pointer to the player.
    Ref<AdPlayer> self(*this);
    // The handler of an earlier run is removed first, so that one error is logged once however
    // often the ad is shown.
    if (errorToken_) video->errorReceived.Remove(errorToken_);
    errorToken_ = video->errorReceived.Add([self](engine::VideoPlayer&, const std::string& message) {
        engine::Log::Error("The own ad's video cannot be played: " + message);
        if (AdPlayer* player = self.get()) player->videoFailed_ = true;
    });
    // Sound is routed through the AudioSource beside the video, the same one whose volume
    // ToggleAudio changes.
    video->SetTargetAudioSource(video->gameObject().GetComponent<engine::AudioSource>());
    video->Prepare();
    // A video that cannot be played, or takes too long, leaves the still page with its close.
    const double started = engine::Time::unscaledTime();
    // The failure flag and the clock are checked each frame: with the 10 second limit, a wait
    // begun at 100 gives up at 110.
    while (!video->isPrepared()) {
        if (videoFailed_ || engine::Time::unscaledTime() - started >= double(preparedTimeoutSeconds)) {
            ShowStillPage();
            co_return;
        }
        co_await engine::NextFrame();
    }
    // Must be set before the calls below: ResizeVideoAdUI returns early without it, and
    // RefreshControls would keep the bars empty.
    isPrepared = true;
    ResizeVideoAdUI();
    if (GameObject* controls = videoAdUI.get()) controls->SetActive(true);
    video->Play();
    while (video->isPlaying()) {
        RefreshControls();
        co_await engine::NextFrame();
    }
    // The loop leaves before refreshing for the frame in which playback stopped, so the controls
    // are brought up to date once more.
    RefreshControls();
    // The routine is about to finish by itself, so its handle is cleared; a later close then has
    // nothing to stop.
    playRoutine_ = {};
    if (GameObject* page = videoAd.get()) page->SetActive(false);
    if (GameObject* still = stillAd.get()) still->SetActive(true);
}

void AdPlayer::RefreshControls() {
    ui::Image* skip = skipProgress.get();
    ui::Image* full = fullProgress.get();
    ui::Text* remain = remainText.get();
    if (!isPrepared) {
        SetSkipButton(false);
        if (skip) skip->setFillAmount(0);
        if (full) full->setFillAmount(0);
        if (remain) remain->setText("");
        return;
    }
    const float elapsed = CurrentElapsed();
    const float length = VideoLength();
    // A skip time of 0 or less unlocks skipping at once.
    if (skip) skip->setFillAmount(skipDuration > 0 ? std::clamp(elapsed / skipDuration, 0.0f, 1.0f) : 1.0f);
    if (full) full->setFillAmount(length > 0 ? std::clamp(elapsed / length, 0.0f, 1.0f) : 0.0f);
    // The shorter of the two times counts, so a 3 second video unlocks at 3 even when skipDuration
    // is 5. Once unlocked, the button is not locked again while the video stays prepared.
    if (skipDuration <= 0 || elapsed >= std::min(skipDuration, length)) SetSkipButton(true);
    // Rounded up, so 2.6 seconds left read as 3 and 0 appears only at the end; the lower bound
    // keeps a time past the length from showing a negative number.
    if (remain) remain->setText(std::to_string(int(std::max(std::ceil(length - elapsed), 0.0f))));
    if (ui::RawImage* picture = videoImage.get())
        if (engine::VideoPlayer* video = videoPlayer.get()) picture->texture = video->texture();
}

// Keeps the flag, the tint and the button's interactable state in step; SkipAllowed reports the
// flag.
void AdPlayer::SetSkipButton(bool on) {
    skipAllowed_ = on;
    for (const ColorChangeItem& item : colorItems) on ? item.TurnOnColor() : item.RestoreColor();
    if (ui::Button* button = skipButton.get()) button->setInteractable(on);
}

// The icon is derived from the source's volume rather than from a flag of its own, so a mute kept
// from an earlier showing is still drawn correctly.
void AdPlayer::RefreshAudioImage() {
    ui::Image* image = audioImage.get();
    engine::VideoPlayer* video = videoPlayer.get();
    engine::AudioSource* source = video ? video->gameObject().GetComponent<engine::AudioSource>() : nullptr;
    if (image && source) image->sprite = source->volume() > 0 ? audioOnSprite : audioOffSprite;
}

// Shrinks the controls to the height the video takes at their full width. Without a prepared video
// of known size they keep their layout.
void AdPlayer::ResizeVideoAdUI() {
    GameObject* controls = videoAdUI.get();
    engine::VideoPlayer* video = videoPlayer.get();
    if (!isPrepared || !controls || !video || video->width() <= 0 || video->height() <= 0) return;
    ui::RectTransform& rect = ui::RectTransform::Of(*controls);
    const float w = rect.rect().width;
    const float h = rect.rect().height;
    // In an 800 by 600 area a 1920 by 1080 video needs 450, so the height changes by -150. A 1080
    // by 1920 video would need about 1422, is capped at 600 and changes nothing. Repeating this
    // for the same video adds 0.
    const float fitted = std::min(w / float(video->width()) * float(video->height()), h);
    rect.setSizeDelta(rect.sizeDelta() + engine::Vector2(0.0f, fitted - h));
}

void AdPlayer::ToggleAudio() {
    engine::VideoPlayer* video = videoPlayer.get();
    engine::AudioSource* source = video ? video->gameObject().GetComponent<engine::AudioSource>() : nullptr;
    if (!isPrepared || !source) return;
    // Muting only sets the volume, so playback and the seconds left go on. Unmuting goes to full
    // volume, not to an earlier level.
    source->setVolume(source->volume() > 0 ? 0.0f : 1.0f);
    RefreshAudioImage();
}

void AdPlayer::OnSkipButtonPressed() {
    // The playback position in seconds, reported by SendAnalytics as the moment of the skip.
    skipTime = CurrentElapsed();
    adSkipped = true;
    ShowStillPage();
}

void AdPlayer::AdClicked() {
    // Set before SendAnalytics, which reads it. The event goes out before the store page opens,
    // and closing the ad later sends no second one.
    adClicked = true;
    SendAnalytics();
    AdsLinks::LaunchAppStorePage(iOSAppID, androidAppID);
}

void AdPlayer::OnCloseButtonPressed() {
    SendAnalytics();
    if (playRoutine_) {
        StopRoutine(playRoutine_);
        playRoutine_ = {};
    }
    if (engine::VideoPlayer* video = videoPlayer.get()) video->Stop();
    gameObject().SetActive(false);
    // Comes last because it runs the callback: if that begins the ad again, stopping the video or
    // hiding the object afterwards would undo the new showing.
    EnterOrLeave(false, false);
}

void AdPlayer::End(bool clicked) {
    (void)clicked;
    for (const Ref<GameObject>& object : inactivateWhenVisible)
        if (GameObject* o = object.get()) o->SetActive(true);
}

void AdPlayer::SendAnalytics() {
    // One event per showing, whichever of the action or the close button comes first; Begin clears
    // the flag.
    if (sentAnalytics) return;
    sentAnalytics = true;
    const std::map<std::string, AmoebaAnalytics::Value> parameters{
        {"ParameterItemCategory", analyticsID},
        {"InternalAdSkippedTime", adSkipped ? skipTime : -1.0},
        {"InternalAdClicked", adClicked}};
    AmoebaAnalytics::CustomEvent("MiniGameInternalVideoAdShown", &parameters);
}

// ---- The template

namespace {

// Gives null without an asset folder, and callers must cope with that: AddImage falls back to a
// plain colour.
std::shared_ptr<engine::Sprite> Look(std::string_view name) {
    if (AssetFolder::Path().empty()) return nullptr;
    return AssetFolder::LoadSprite(name).sprite;
}

ui::Image& AddImage(GameObject& object, std::string_view sprite, Color fallback) {
    auto& image = object.AddComponent<ui::Image>();
    image.sprite = Look(sprite);
    // White leaves the sprite's own colours untinted; the fallback fills the rectangle when there
    // is no sprite.
    image.setColor(image.sprite ? Color::white() : fallback);
    return image;
}

ui::Button& AddButton(GameObject& parent, const char* name, engine::Vector2 min, engine::Vector2 max,
                      std::string_view caption, Color color) {
    GameObject& object = ui::Child(parent, name, min, max);
    object.AddComponent<ui::Image>().setColor(color);
    return ui::AddButton(object, caption, {.size = 26, .color = Color::white()});
}

// Builds a dark track across 5% to 95% of the parent's width and returns the coloured fill inside
// it, which starts empty and is moved by setFillAmount.
ui::Image& AddBar(GameObject& parent, const char* name, float bottom, float top, Color color) {
    GameObject& back = ui::Child(parent, std::string(name) + "Back", {0.05f, bottom}, {0.95f, top});
    back.AddComponent<ui::Image>().setColor({0.2f, 0.2f, 0.2f, 0.8f});
    GameObject& fill = ui::FillChild(back, name);
    auto& image = fill.AddComponent<ui::Image>();
    image.setColor(color);
    image.type = ui::Image::Type::Filled;
    image.fillMethod = ui::Image::FillMethod::Horizontal;
    image.fillOrigin = 0;
    image.setFillAmount(0);
    return image;
}

void BuildAdPlayer(GameObject& root) {
    ui::Fill(root);
    auto& canvas = root.AddComponent<ui::Canvas>();
    canvas.setSortingOrder(1100);
    root.AddComponent<ui::Image>().setColor(Color::black());
    // Sits on the same object as the video player, because PlayRoutine, ToggleAudio and
    // RefreshAudioImage look for the source there.
    auto& sound = root.AddComponent<engine::AudioSource>();
    sound.setPlayOnAwake(false);
    auto& video = root.AddComponent<engine::VideoPlayer>();
    auto& player = root.AddComponent<AdPlayer>();
    player.videoPlayer = Ref<engine::VideoPlayer>(video);

    GameObject& videoPage = ui::FillChild(root, "VideoAd");
    player.videoAd = Ref<GameObject>(videoPage);
    GameObject& picture = ui::Child(videoPage, "VideoPicture", {0.1f, 0.18f}, {0.9f, 0.95f});
    player.videoImage = Ref<ui::RawImage>(picture.AddComponent<ui::RawImage>());
    GameObject& controls = ui::FillChild(videoPage, "VideoAdUI");
    player.videoAdUI = Ref<GameObject>(controls);
    player.skipProgress =
        Ref<ui::Image>(AddBar(controls, "SkipProgress", 0.1f, 0.12f, {1.0f, 0.8f, 0.2f, 1.0f}));
    player.fullProgress =
        Ref<ui::Image>(AddBar(controls, "FullProgress", 0.06f, 0.08f, {0.3f, 0.8f, 0.5f, 1.0f}));
    ui::Button& skip =
        AddButton(controls, "SkipButton", {0.8f, 0.14f}, {0.95f, 0.24f}, "Skip", {0.4f, 0.4f, 0.4f, 1.0f});
    player.skipButton = Ref<ui::Button>(skip);
    // Awake copies this list into the tint items, so the image has to be listed before Awake first
    // runs. It is the button's own background, grey while locked and white once skipping is
    // allowed.
    player.skipVideoImages.push_back(Ref<ui::Image>(*skip.gameObject().GetComponent<ui::Image>()));
    GameObject& remain = ui::Child(controls, "RemainText", {0.05f, 0.14f}, {0.2f, 0.24f});
    player.remainText = Ref<ui::Text>(ui::AddLabel(remain, "", {.size = 28, .color = Color::white()}));
    ui::Button& audio =
        AddButton(controls, "AudioButton", {0.62f, 0.14f}, {0.76f, 0.24f}, "", {0.3f, 0.5f, 0.8f, 1.0f});
    player.audioButton = Ref<ui::Button>(audio);
    // The button's background doubles as the sound icon: RefreshAudioImage swaps its sprite.
    player.audioImage = Ref<ui::Image>(*audio.gameObject().GetComponent<ui::Image>());
    player.audioOnSprite = Look("ads/sound_on");
    player.audioOffSprite = Look("ads/sound_off");
    // Hidden until PlayRoutine has a prepared video to control.
    controls.SetActive(false);

    GameObject& stillPage = ui::FillChild(root, "StillAd");
    player.stillAd = Ref<GameObject>(stillPage);
    GameObject& page = ui::Child(stillPage, "StillPicture", {0.1f, 0.25f}, {0.9f, 0.95f});
    AddImage(page, "ads/own_ad_page", {0.23f, 0.6f, 0.45f, 1.0f}).preserveAspect = true;
    GameObject& words = ui::Child(stillPage, "StillAdText", {0.1f, 0.16f}, {0.9f, 0.25f});
    player.stillAdText =
        Ref<ui::Text>(ui::AddLabel(words, "Raise your own amoebas!", {.size = 30, .color = Color::white()}));
    player.actionButton = Ref<ui::Button>(AddButton(stillPage, "ActionButton", {0.3f, 0.03f}, {0.7f, 0.14f},
                                                    "Get it", {0.36f, 0.72f, 0.36f, 1.0f}));
    player.closeButton = Ref<ui::Button>(AddButton(stillPage, "CloseButton", {0.88f, 0.86f}, {0.98f, 0.98f},
                                                   "X", {0.82f, 0.38f, 0.34f, 1.0f}));
    stillPage.SetActive(false);
    // The finished template stays inactive; Begin activates the object when an ad is shown.
    root.SetActive(false);
}

}  // namespace

void AdPlayer::RegisterTemplate() {
    // The check lets this be called repeatedly, with the first registration kept.
    if (!engine::Templates::Has(TemplateName)) engine::Templates::Register(TemplateName, BuildAdPlayer);
}
