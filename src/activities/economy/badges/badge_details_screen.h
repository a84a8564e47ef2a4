#pragma once
// The details of one badge: its picture, title, level and when it was earned (or how far along
// the next badge is). An owned badge can be shared as a picture: an off-screen image maker frames
// the badge with its level and date, and the media sharer hands the picture to the share sheet.
// OK and the back key close the screen.

#include <memory>
#include <string>

#include "base/records/user_badges.h"
#include "base/shell/screens/screen_base.h"
#include "engine/render/texture_2d.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

class MediaSharer;
class SimpleImageMaker;

class BadgeDetailsScreen : public ScreenBase {
public:
    static constexpr const char* TemplateName = "BadgeDetailsScreen";
    static constexpr const char* ShareImageMakerTemplateName = "BadgeShareImageMaker";

    std::string shareImageMaker = ShareImageMakerTemplateName;
    engine::Ref<engine::ui::Image> badgeImage;
    engine::Ref<engine::ui::Text> badgeTitle;
    engine::Ref<engine::ui::Text> badgeDetails;
    engine::Ref<engine::ui::Button> shareButton;
    engine::Ref<engine::ui::Button> okButton;
    std::string subtitle = "Earned {0}";
    std::string dateFormat = "d MMMMM yyyy";
    bool waitingForShare = false;

    const BadgeInfo& badgeInfo() const { return badgeInfo_; }
    void setBadgeInfo(const BadgeInfo& badge) {
        badgeInfo_ = badge;
        UpdateUI();
    }
    void UpdateUI();
    // "Level {n} Owner" and, on the next line, the subtitle with the date or the percent.
    std::string DetailsText() const;

    void OnOKButtonPressed();
    void OnShareButtonPressed();

    void Awake() override;
    void Update() override;

    static void RegisterTemplate();

private:
    void OnShareImageCaptured(SimpleImageMaker* maker, std::shared_ptr<engine::Texture2D> texture,
                              bool successful);
    void ShareFinished();

    BadgeInfo badgeInfo_;
    std::shared_ptr<MediaSharer> sharer_;
};
