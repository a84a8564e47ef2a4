#pragma once
// The screen a finished GIF recording opens: the recording plays in a frame of the screen's own
// shape, beside the current GIF award contest (or a loading or no-awards text), with a button to
// share it (behind the privacy choice and the parental gate).

#include <string>

#include "activities/media/gif_service.h"
#include "base/shell/screens/screen_base.h"
#include "engine/ui/button.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

class MediaGIFScreen : public ScreenBase {
public:
    static constexpr const char* TemplateName = "MediaGIFScreen";
    enum class MessageType { None = 0, Loading = 1, NoAwards = 2, Awards = 3 };

    engine::Ref<engine::ui::Text> messageText;
    engine::Ref<engine::ui::RectTransform> gifContainer;
    engine::Ref<engine::ui::RawImage> gifPreview;
    engine::Ref<engine::ui::Button> shareButton, backButton;
    std::string loadingMessage =
        "Loading animated GIF awards info, ensure you are connected to the Internet.";
    std::string noAwardsMessage = "There are currently no upcoming animated GIF awards.";
    std::string awardsStatsMessage = "Next deadline: {deadline}\nAward: {coins}\nWinners: {numWinners}";
    MessageType lastSetMessageType = MessageType::None;
    GifService::AnimatedGIFAward lastAward;

    void OnShareButtonPressed();
    void OnBackButtonPressed();
    void UpdateMessage();
    // Fits the container to the cached screen size; the second form to a given one.
    void LayoutGifContainer();
    void LayoutGifContainer(float screenWidth, float screenHeight);
    void AdjustedForBannerAds(float height) override;

    void Awake() override;
    void Start() override;
    void Update() override;

    static void RegisterTemplate();

private:
    void OpenSharePopup();
};
