#pragma once
// One cell of the badges grid: the badge's picture, its title and, for an owned badge, the date it
// was awarded, or for the next badge "Next: {title}" and its progress in whole percent. The whole
// cell is a button.

#include <string>

#include "base/records/user_badges.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

class BadgeEntry : public engine::Component {
public:
    static constexpr const char* TemplateName = "BadgeEntry";

    engine::Ref<engine::ui::Button> button;
    engine::Ref<engine::ui::Image> badgeImage;
    engine::Ref<engine::ui::Text> badgeTitle;
    engine::Ref<engine::ui::Text> badgeSubtitle;
    std::string dateFormat = "d MMMMM yyyy";

    const BadgeInfo& badgeInfo() const { return badgeInfo_; }
    void setBadgeInfo(const BadgeInfo& badge) {
        badgeInfo_ = badge;
        UpdateUI();
    }
    void UpdateUI();

    // "Next: {title}", or the title of an awarded badge.
    static std::string TitleOf(const BadgeInfo& badge);
    // The award date in `dateFormat`, or "{percent}%" rounded down for a badge not yet awarded.
    static std::string SubtitleOf(const BadgeInfo& badge, const std::string& dateFormat);

    static void RegisterTemplate();

private:
    BadgeInfo badgeInfo_;
};
