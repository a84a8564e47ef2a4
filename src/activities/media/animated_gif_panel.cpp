/*
 * Drives a record button whose own flag, uiIsRecording, says whether a recording begun here is
 * still open, while GifService does the recording. Presses flip the flag and start or stop the
 * service; the panel's enable, disable and destroy hooks act on the service only while the flag is
 * set. The button's look follows the flag, but its spin follows the service, so it stands still
 * whenever the service reports no recording.
 */
#include "activities/media/animated_gif_panel.h"

#include "activities/media/gif_service.h"
#include "activities/media/media_gif_screen.h"
#include "base/analytics/amoeba_analytics.h"
#include "base/shell/managers/asset_folder.h"
#include "base/shell/screens/screen_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/services/services.h"
#include "engine/ui/ui_build.h"

namespace ui = engine::ui;

void AnimatedGIFPanel::Awake() {
    AmoebaObject::Awake();
    if (ui::RawImage* preview = rawImagePreview.get())
        preview->texture = engine::Services::Get().gifPreviewTexture();
    if (ui::Button* button = recordButton.get())
        button->onClick.AddListener(*this, &AnimatedGIFPanel::RecordButtonPressed);
}

void AnimatedGIFPanel::Start() {
    UpdateUI();
}

// Call this after changing uiIsRecording, which selects the sprite and colour. Going back to the
// idle look also resets the angle, so the idle picture is upright and the next spin starts from
// zero.
void AnimatedGIFPanel::UpdateUI() {
    ui::Image* image = recordButtonImage.get();
    if (!image) return;
    if (uiIsRecording) {
        image->sprite = recordingSprite;
        image->setColor(recordingColor);
    } else {
        image->sprite = notRecordingSprite;
        image->setColor(notRecordingColor);
        imageRotation = 0.0f;
        SetImageRotation(0.0f);
    }
}

void AnimatedGIFPanel::SetImageRotation(float degrees) {
    if (ui::Image* image = recordButtonImage.get())
        image->transform().setLocalRotation(engine::QuaternionFromEuler(engine::Vector3(0, 0, degrees)));
}

void AnimatedGIFPanel::Update() {
    GifService* gif = GifService::Manager();
    if (!gif || !gif->IsRecording()) return;
    imageRotation += engine::Time::deltaTime() * rotationSpeed;
    // Keeps the angle within 0 to 360. The speed is negative, so from 0 a frame of 0.05 seconds
    // gives -10, which becomes 350.
    if (imageRotation > 360.0f) imageRotation -= 360.0f;
    if (imageRotation < 0.0f) imageRotation += 360.0f;
    SetImageRotation(imageRotation);
}

void AnimatedGIFPanel::RecordButtonPressed() {
    GifService* gif = GifService::Manager();
    if (!gif) return;
    gif->RetrieveAnimatedGIFAwardsInfoIfRequired();
    if (!uiIsRecording) {
        AmoebaAnalytics::CustomEvent("PlaygroundRecordGIFStarted");
        uiIsRecording = true;
        gif->StartRecording();
        UpdateUI();
        return;
    }
    AmoebaAnalytics::CustomEvent("PlaygroundRecordGIFEnded");
    gif->StopRecording();
    // Cleared before the GIF screen opens, so if that screen switches the panel off, OnDisable
    // finds no open recording to pause.
    uiIsRecording = false;
    UpdateUI();
    if (ScreenManager* screens = ScreenManager::Manager())
        screens->CreateActiveScreen<MediaGIFScreen>(ScreenManager::ScreenGroup::Normal, true);
}

// Does nothing when the panel first appears, as no recording has been started from it yet.
void AnimatedGIFPanel::OnEnable() {
    if (!uiIsRecording) return;
    if (GifService* gif = GifService::Manager()) gif->ResumeRecording();
}

void AnimatedGIFPanel::OnDisable() {
    if (!uiIsRecording) return;
    if (GifService* gif = GifService::Manager()) gif->PauseRecording();
}

// Ends the recording without opening the GIF screen, unlike a second press.
void AnimatedGIFPanel::OnDestroy() {
    if (!uiIsRecording) return;
    if (GifService* gif = GifService::Manager()) gif->StopRecording();
    uiIsRecording = false;
}

engine::GameObject& AnimatedGIFPanel::Build(engine::GameObject& canvas) {
    engine::GameObject& object = ui::Child(canvas, "AnimatedGIFPanel", {0.895f, 0.03f}, {0.985f, 0.18f});
    auto& panel = object.AddComponent<AnimatedGIFPanel>();
    engine::GameObject& buttonObject = ui::FillChild(object, "RecordButton");
    auto& image = buttonObject.AddComponent<ui::Image>();
    image.preserveAspect = true;
    panel.recordButtonImage = &image;
    panel.recordButton = &buttonObject.AddComponent<ui::Button>();
    panel.recordingSprite = AssetFolder::LoadSprite("media/gif_recording").sprite;
    panel.notRecordingSprite = AssetFolder::LoadSprite("media/gif_record").sprite;
    // Gives the button the idle look UpdateUI would choose, so it is right before Start runs.
    image.sprite = panel.notRecordingSprite;
    image.setColor(panel.notRecordingColor);
    return object;
}
