/*
 * Shows one badge with its title and details, and lets the player share a picture of it once it is
 * awarded. RegisterTemplate describes the screen and the separate object that renders the picture.
 * Sharing runs through callbacks: the button press fills in an image maker, its capture goes to a
 * MediaSharer, and ShareFinished ends the attempt on both success and failure. waitingForShare is
 * set for that whole time and keeps a second share from starting.
 */
#include "activities/economy/badges/badge_details_screen.h"

#include <cmath>

#include "activities/media/media_sharer.h"
#include "activities/media/simple_image_maker.h"
#include "base/shell/components/placeholder_screen_layout.h"
#include "base/ui/store_look.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/number_format.h"
#include "engine/core/templates.h"
#include "engine/render/render_texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_build.h"

namespace ui = engine::ui;

namespace {

// The share picture's size in pixels; the maker's camera sees exactly its canvas.
constexpr int kSharePixels = 512;

// Builds a small scene with its own camera, which draws into a texture instead of the display. The
// maker receives references to the image and both labels, so that OnShareButtonPressed can fill
// them in without knowing the layout.
void RegisterShareImageMaker() {
    engine::Templates::Register(
        BadgeDetailsScreen::ShareImageMakerTemplateName, [](engine::GameObject& root) {
            auto& camera = root.AddComponent<engine::Camera>();
            camera.orthographic = true;
            // The orthographic size is half the height of the view: 256 units up and 256 down
            // cover the 512 units of the canvas. The square texture makes the width fit as well.
            camera.orthographicSize = float(kSharePixels) / 2.0f;
            camera.backgroundColor = engine::Color(0.2f, 0.42f, 0.6f, 1.0f);
            camera.targetTexture = engine::RenderTexture::Create(kSharePixels, kSharePixels, 24);
            auto& maker = root.AddComponent<SimpleImageMaker>();
            // The layout lies in front of the camera, one pixel to the unit.
            auto& canvasObject = engine::GameObject::Create("Layout", &root.transform());
            auto& canvas = canvasObject.AddComponent<ui::Canvas>();
            // The canvas is placed in the world as a child of the root, so it moves together with
            // the camera when the whole object is put elsewhere.
            canvas.setRenderMode(ui::RenderMode::WorldSpace);
            canvas.worldCamera = &camera;
            ui::RectTransform::Of(canvasObject).setSizeDelta(engine::Vector2(float(kSharePixels)));
            canvasObject.transform().setLocalPosition(engine::Vector3(0, 0, 10));
            auto& frame = ui::FillChild(canvasObject, "Frame", 16);
            store_look::AddImage(frame, "ui/badge_share_frame", engine::Color(1.0f, 0.98f, 0.92f, 1.0f), 16);
            // The anchors are fractions of the frame. The badge takes heights 0.33 to 0.95, the
            // title 0.15 to 0.32 and the date 0.03 to 0.15, so the three do not overlap.
            auto& imageObject = ui::Child(frame, "Badge", {0.22f, 0.33f}, {0.78f, 0.95f});
            auto& image = imageObject.AddComponent<ui::Image>();
            image.preserveAspect = true;
            maker.mainImage = &image;
            maker.titleText =
                &ui::AddLabel(ui::Child(frame, "Title", {0.04f, 0.15f}, {0.96f, 0.32f}), "",
                              {.size = 28, .color = store_look::ink, .fontStyle = engine::FontStyle::Bold});
            maker.dateText = &ui::AddLabel(ui::Child(frame, "Date", {0.04f, 0.03f}, {0.96f, 0.15f}), "",
                                           {.size = 24, .color = store_look::ink});
        });
}

}  // namespace

void BadgeDetailsScreen::Awake() {
    ScreenBase::Awake();
    // A preloading instance gets no listeners, and Update ignores the back button for it too.
    if (isPreloading) return;
    if (ui::Button* ok = okButton.get())
        ok->onClick.AddListener(*this, &BadgeDetailsScreen::OnOKButtonPressed);
    if (ui::Button* share = shareButton.get())
        share->onClick.AddListener(*this, &BadgeDetailsScreen::OnShareButtonPressed);
}

void BadgeDetailsScreen::Update() {
    ScreenBase::Update();
    if (isPreloading) return;
    // The topmost check leaves the back press to a screen lying over this one; without it both
    // could close at once.
    if (ScreenManager::BackPressed(this) && IsTopmostScreen()) OnOKButtonPressed();
}

// Gives two lines: the level, then `subtitle` with the date or the progress put in. `subtitle` is
// itself a format string, so it needs a {0} for that value to appear.
std::string BadgeDetailsScreen::DetailsText() const {
    const std::string when =
        badgeInfo_.IsAwarded()
            ? badgeInfo_.dateAwarded.ToString(dateFormat)
            : engine::StringFormat("{0}%", static_cast<int64_t>(std::floor(badgeInfo_.percentComplete)));
    return engine::StringFormat("{0}\n{1}",
                                engine::StringFormat("Level {0:n0} Owner", badgeInfo_.levelNumber),
                                engine::StringFormat(subtitle, when));
}

// Each widget is optional and is skipped when its reference is empty. The share button follows the
// same two conditions that OnShareButtonPressed tests, so a refresh during a share does not enable
// it again.
void BadgeDetailsScreen::UpdateUI() {
    if (ui::Image* image = badgeImage.get()) image->sprite = badgeInfo_.BadgeSprite(true);
    if (ui::Text* title = badgeTitle.get()) title->setText(badgeInfo_.levelTitle);
    if (ui::Text* details = badgeDetails.get()) details->setText(DetailsText());
    if (ui::Button* share = shareButton.get())
        share->setInteractable(badgeInfo_.IsAwarded() && !waitingForShare);
}

// Serves both the OK button and the back press in Update.
void BadgeDetailsScreen::OnOKButtonPressed() {
    PopScreen(nullptr, false);
}

void BadgeDetailsScreen::OnShareButtonPressed() {
    // Tested here as well as through the button's state, because the button is disabled only
    // further down, after the maker has been created.
    if (waitingForShare || !badgeInfo_.IsAwarded()) return;
    waitingForShare = true;
    engine::GameObject* object = engine::Templates::Instantiate(shareImageMaker);
    SimpleImageMaker* maker = object ? object->GetComponent<SimpleImageMaker>() : nullptr;
    if (!maker) {
        // An object without a maker would never report back, so it is removed at once. The button
        // has not been disabled yet at this point, and clearing the flag is enough to allow
        // another try.
        if (object) engine::Destroy(*object);
        waitingForShare = false;
        return;
    }
    // Out of every camera's view but its own.
    object->transform().setPosition(engine::Vector3(-5000, -5000, 0));
    if (ui::Image* image = maker->mainImage.get()) image->sprite = badgeInfo_.BadgeSprite(true);
    if (ui::Text* title = maker->titleText.get())
        title->setText(engine::StringFormat("Level {0:n0} Amoeba Owner: {1}", badgeInfo_.levelNumber,
                                            badgeInfo_.levelTitle));
    if (ui::Text* date = maker->dateText.get())
        date->setText(engine::StringFormat("Earned: {0}", badgeInfo_.DateAwardedString()));
    if (ui::Button* share = shareButton.get()) share->setInteractable(false);
    // The capture has to come after this point: the picture needs the sprite and texts set above,
    // and a result sent before the listener is added would be missed, leaving waitingForShare set.
    maker->onCaptured.AddListener(*this, &BadgeDetailsScreen::OnShareImageCaptured);
}

void BadgeDetailsScreen::OnShareImageCaptured(SimpleImageMaker*, std::shared_ptr<engine::Texture2D> texture,
                                              bool successful) {
    // A failed capture ends the attempt without a message, and the button becomes usable again.
    if (!successful || !texture) {
        ShareFinished();
        return;
    }
    // Held in a member so that the sharer outlives this call; ShareFinished lets go of it.
    sharer_ = std::make_shared<MediaSharer>();
    // The screen may be closed before sharing ends. The callback therefore holds a reference that
    // it tests, not a bare `this`.
    engine::Ref<BadgeDetailsScreen> self(this);
    // The sharer takes the picture at once; the screen keeps no copy of it.
    sharer_->DoShare(
        "Check out my amoeba owner badge!", "", std::move(texture), "Badge",
        [self](MediaSharer&) {
            if (BadgeDetailsScreen* screen = self.get()) screen->ShareFinished();
        },
        true);
}

// The common end of a share, reached after a failed capture or from the sharer's callback. Each
// path that gets as far as disabling the button must come through here, or sharing stays blocked
// for this screen.
void BadgeDetailsScreen::ShareFinished() {
    waitingForShare = false;
    sharer_.reset();
    if (ui::Button* share = shareButton.get()) share->setInteractable(badgeInfo_.IsAwarded());
}

// Also registers the share picture's template, so one call provides for both. The labels start out
// empty and are filled by UpdateUI; the references stored on the screen here are the ones that
// Awake and UpdateUI use.
void BadgeDetailsScreen::RegisterTemplate() {
    RegisterShareImageMaker();
    engine::Templates::Register(TemplateName, [](engine::GameObject& root) {
        engine::GameObject& content = PlaceholderScreenLayout::Build(root, "Badge");
        auto& screen = root.AddComponent<BadgeDetailsScreen>();
        PlaceholderScreenLayout::ListBannerArea(screen, content);
        auto& frame = ui::Child(content, "Frame", {0.25f, 0.1f}, {0.75f, 0.8f});
        store_look::AddImage(frame, "ui/badge_details_frame", engine::Color(1.0f, 0.98f, 0.92f, 1.0f), 16);
        auto& imageObject = ui::Child(frame, "BadgeImage", {0.25f, 0.48f}, {0.75f, 0.95f});
        auto& image = imageObject.AddComponent<ui::Image>();
        image.preserveAspect = true;
        // The picture is only decoration and should not take pointer input.
        image.raycastTarget = false;
        screen.badgeImage = &image;
        screen.badgeTitle =
            &ui::AddLabel(ui::Child(frame, "Title", {0.05f, 0.37f}, {0.95f, 0.47f}), "",
                          {.size = 34, .color = store_look::ink, .fontStyle = engine::FontStyle::Bold});
        screen.badgeDetails = &ui::AddLabel(ui::Child(frame, "Details", {0.05f, 0.2f}, {0.95f, 0.36f}), "",
                                            {.size = 26, .color = store_look::ink});
        // Share and OK are each 0.38 of the frame wide (0.08 to 0.46 and 0.54 to 0.92), with equal
        // gaps of 0.08 at the sides and between them.
        auto& share = ui::Child(frame, "Share", {0.08f, 0.04f}, {0.46f, 0.16f});
        screen.shareButton =
            &store_look::AddButton(share, "ui/badge_share_button", store_look::tab, "Share", 28);
        auto& ok = ui::Child(frame, "OK", {0.54f, 0.04f}, {0.92f, 0.16f});
        screen.okButton = &store_look::AddButton(ok, "ui/badge_ok_button", store_look::buy, "OK", 28);
    });
}
