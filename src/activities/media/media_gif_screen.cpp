/*
 * Plays a finished GIF recording and offers it for sharing. Awake connects the buttons and the
 * preview texture, Start sizes the preview and begins playback, and Update polls GifService so
 * that the text follows its loading state. A press on Share passes the privacy test and, where
 * required, the parental unlock screen before the popup opens. The template builder fills in the
 * references that these methods use, so the template must be registered before a screen is made
 * from it.
 */
#include "activities/media/media_gif_screen.h"

#include "activities/media/media_screen_frame.h"
#include "activities/media/share_gif_popup_screen.h"
#include "activities/online/privacy_manager.h"
#include "activities/parental/parental_controls_manager.h"
#include "activities/parental/parental_controls_unlock_screen.h"
#include "base/shell/input/camera_manager.h"
#include "base/shell/screens/screen_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "engine/services/services.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_build.h"

namespace ui = engine::ui;

using media_screen::kInk;

void MediaGIFScreen::Awake() {
    ScreenBase::Awake();
    // A preloading instance stops after the base call, without listeners or a texture. Start and
    // Update stop at the same point, so it neither begins playback nor reacts to Back.
    if (isPreloading) return;
    if (ui::Button* share = shareButton.get())
        share->onClick.AddListener(*this, &MediaGIFScreen::OnShareButtonPressed);
    if (ui::Button* back = backButton.get())
        back->onClick.AddListener(*this, &MediaGIFScreen::OnBackButtonPressed);
    if (ui::RawImage* preview = gifPreview.get())
        preview->texture = engine::Services::Get().gifPreviewTexture();
}

void MediaGIFScreen::Start() {
    ScreenBase::Start();
    if (isPreloading) return;
    LayoutGifContainer();
    UpdateMessage();
    engine::Services::Get().gifCapture().StartPlayback();
}

void MediaGIFScreen::Update() {
    ScreenBase::Update();
    if (isPreloading) return;
    if (GifService* gif = GifService::Manager()) gif->RetrieveAnimatedGIFAwardsInfoIfRequired();
    UpdateMessage();
    // The topmost test keeps a Back press meant for the popup or the unlock screen above from
    // closing this screen as well.
    if (ScreenManager::BackPressed(this) && IsTopmostScreen()) OnBackButtonPressed();
}

// The height goes unused because the fit measures the container's area afresh.
void MediaGIFScreen::AdjustedForBannerAds(float) {
    LayoutGifContainer();
}

void MediaGIFScreen::LayoutGifContainer() {
    LayoutGifContainer(float(CameraManager::screenWidth()), float(CameraManager::screenHeight()));
}

void MediaGIFScreen::LayoutGifContainer(float W, float H) {
    ui::RectTransform* container = gifContainer.get();
    if (!container) return;
    // The size delta is relative to the stretched area, so it is zeroed before measuring;
    // otherwise rect() would return the previous fit instead of the space available. If a size
    // turns out not to be positive, the container is left filling the area.
    container->setSizeDelta({0.0f, 0.0f});
    const engine::Rect area = container->rect();
    const float w = area.width, h = area.height;
    if (W <= 0 || H <= 0 || w <= 0 || h <= 0) return;
    // A screen relatively wider than the area keeps the full width and loses height. For a 1600 x
    // 900 screen in a 600 x 800 area, the height becomes 900 * 600 / 1600 = 337.5, so the delta is
    // -462.5. The other branch keeps the height and narrows the width.
    if (W / H > w / h)
        container->setSizeDelta({0.0f, H * w / W - h});
    else
        container->setSizeDelta({W * h / H - w, 0.0f});
}

void MediaGIFScreen::UpdateMessage() {
    GifService* gif = GifService::Manager();
    if (!gif) return;
    // Loading also remains the answer when awards exist but GetNextAnimatedGIFAward returns null.
    MessageType type = MessageType::Loading;
    GifService::AnimatedGIFAward award;
    if (gif->IsLoadingAnimatedGIFAwardsInfo()) {
        type = MessageType::Loading;
    } else if (!gif->HasAnimatedGIFAwards()) {
        type = MessageType::NoAwards;
    } else if (const GifService::AnimatedGIFAward* next = gif->GetNextAnimatedGIFAward()) {
        type = MessageType::Awards;
        award = *next;
    }
    // Update calls this each frame, so the text is rebuilt only when the type or the award
    // changes. The stored type starts as None, which is never chosen above, so the first call gets
    // past this test.
    if (type == lastSetMessageType && award == lastAward) return;
    lastSetMessageType = type;
    lastAward = award;
    ui::Text* text = messageText.get();
    if (!text) return;
    switch (type) {
        case MessageType::Loading:
            text->setText(loadingMessage);
            break;
        case MessageType::NoAwards:
            text->setText(noAwardsMessage);
            break;
        case MessageType::Awards: {
            const std::string stats = award.GetString(awardsStatsMessage);
            // The blank line is added only between two non-empty parts, so a lone part has no
            // stray gap.
            text->setText(award.instructions + (!award.instructions.empty() && !stats.empty() ? "\n\n" : "") +
                          stats);
            break;
        }
        case MessageType::None:
            break;
    }
}

void MediaGIFScreen::OnShareButtonPressed() {
    GifService* gif = GifService::Manager();
    if (!gif || !gif->PrivacyAllowsSharing()) return;
    ParentalControlsManager* parental = ParentalControlsManager::Manager();
    // With sharing restricted, this press only opens the unlock screen; the popup waits for the
    // valid-passcode callback.
    if (parental && parental->ShouldDisableSocialSharing()) {
        if (auto* unlock = CreateActiveScreen<ParentalControlsUnlockScreen>(true)) {
            // The callback runs later, so it goes through a Ref and tests it instead of capturing
            // a bare this pointer.
            engine::Ref<MediaGIFScreen> self(this);
            unlock->passcodeValidCallback.push_back([self] {
                if (MediaGIFScreen* screen = self.get()) screen->OpenSharePopup();
            });
        }
        return;
    }
    OpenSharePopup();
}

void MediaGIFScreen::OpenSharePopup() {
    CreateActiveScreen<ShareGIFPopupScreen>(true);
}

void MediaGIFScreen::OnBackButtonPressed() {
    PopScreen(this, false);
}

void MediaGIFScreen::RegisterTemplate() {
    // Registered ahead of the early return, since OpenSharePopup needs that template too.
    ShareGIFPopupScreen::RegisterTemplate();
    if (engine::Templates::Has(TemplateName)) return;
    engine::Templates::Register(TemplateName, [](engine::GameObject& root) {
        MediaGIFScreen* built = nullptr;
        engine::GameObject& content = media_screen::Build(root, "Animated GIF", built).content;
        MediaGIFScreen& screen = *built;
        // The recording plays in the middle of its area, in the screen's shape.
        engine::GameObject& area = ui::Child(content, "GifArea", {0.04f, 0.06f}, {0.62f, 0.86f});
        engine::GameObject& container = ui::FillChild(area, "GifContainer");
        screen.gifContainer = &ui::RectTransform::Of(container);
        container.AddComponent<ui::Image>().setColor(engine::Color(0.1f, 0.12f, 0.14f, 1.0f));
        screen.gifPreview = &ui::FillChild(container, "GifPreview", 4).AddComponent<ui::RawImage>();
        screen.messageText = &ui::AddLabel(ui::Child(content, "Message", {0.65f, 0.3f}, {0.97f, 0.84f}), "",
                                           {.size = 28, .color = kInk});
        screen.shareButton = &media_screen::Button(content, "Share", {0.7f, 0.1f}, {0.92f, 0.22f}, "Share",
                                                   engine::Color(0.2f, 0.45f, 0.62f, 1));
    });
}
