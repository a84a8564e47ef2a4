#pragma once
// A short-lived popup over the GIF screen that runs one share of the last recording: it shows
// its sharing text while the share id is asked for, closes 2 s after a share went out, and
// slides out (its dimming fading with it) after a failure, on a share notice of the capture
// service, a focus change or the back key. While the share id is asked for nothing closes it.

#include <vector>

#include "activities/media/gif_service.h"
#include "base/shell/screens/screen_base.h"
#include "engine/core/routine.h"
#include "engine/render/color.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

class ShareGIFPopupScreen : public ScreenBase {
public:
    static constexpr const char* TemplateName = "ShareGIFPopupScreen";

    engine::Ref<engine::ui::RectTransform> contentsRT;
    engine::Ref<engine::ui::Image> backgroundImage;
    engine::Ref<engine::ui::Text> sharingText;
    engine::Ref<engine::ui::Text> cancelText;
    engine::Ref<engine::ui::Button> cancelButton;
    // Twitter, Messenger, Messages and Mail, on the contents panel.
    std::vector<engine::Ref<engine::ui::Button>> networkButtons;
    engine::Color backgroundInitialColor;
    bool isSharing = false;
    bool useNativeSharing = true;
    float exitAfterDuration = 2.0f;
    engine::RoutineHandle animateOutCoroutine;

    void OnCancel();
    void Share(GifService::ShareNetwork shareNetwork);
    void OnShareToTwitter() { Share(GifService::ShareNetwork::Twitter); }
    void OnShareToMessenger() { Share(GifService::ShareNetwork::Messenger); }
    void OnShareToMessages() { Share(GifService::ShareNetwork::Messages); }
    void OnShareToMail() { Share(GifService::ShareNetwork::Mail); }
    // Puts the contents panel at `position` and fades the background with it.
    void SetContentsPosition(engine::Vector2 position);
    engine::Vector2 OutsidePosition() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationFocus(bool focused) override;
    void OnDestroy() override;

    static void RegisterTemplate();

private:
    engine::Routine ExitAfterDelay();
    engine::Routine AnimateOut();
    std::vector<int> subscriptions_;
};
