/*
 * Fills one badge cell from a badge record and builds the template that the grid instantiates by
 * name. UpdateUI is the path from data to view: it passes the stored badge through the two static
 * text helpers, which both branch on whether the badge is awarded. A widget reference that is
 * empty is skipped, so the rest of the cell still updates.
 */
#include "activities/economy/badges/badge_entry.h"

#include <cmath>

#include "base/ui/store_look.h"
#include "engine/core/game_object.h"
#include "engine/core/number_format.h"
#include "engine/core/templates.h"
#include "engine/ui/ui_build.h"

namespace ui = engine::ui;

std::string BadgeEntry::TitleOf(const BadgeInfo& badge) {
    return badge.IsAwarded() ? badge.levelTitle : engine::StringFormat("Next: {0}", badge.levelTitle);
}

std::string BadgeEntry::SubtitleOf(const BadgeInfo& badge, const std::string& dateFormat) {
    if (badge.IsAwarded()) return badge.dateAwarded.ToString(dateFormat);
    // Rounding down keeps an unfinished badge from reading as complete: 99.7 shows as 99%, where
    // rounding to nearest would show 100%.
    return engine::StringFormat("{0}%", static_cast<int64_t>(std::floor(badge.percentComplete)));
}

void BadgeEntry::UpdateUI() {
    if (ui::Image* image = badgeImage.get()) image->sprite = badgeInfo_.BadgeSprite(true);
    if (ui::Text* title = badgeTitle.get()) title->setText(TitleOf(badgeInfo_));
    if (ui::Text* subtitle = badgeSubtitle.get()) subtitle->setText(SubtitleOf(badgeInfo_, dateFormat));
}

void BadgeEntry::RegisterTemplate() {
    engine::Templates::Register(TemplateName, [](engine::GameObject& root) {
        ui::RectTransform::Of(root);
        store_look::AddImage(root, "ui/badge_cell", engine::Color(1.0f, 0.98f, 0.92f, 1.0f), 12);
        auto& button = root.AddComponent<ui::Button>();
        auto& entry = root.AddComponent<BadgeEntry>();
        entry.button = &button;
        auto& imageObject = ui::Child(root, "BadgeImage", {0.22f, 0.5f}, {0.78f, 0.95f});
        auto& image = imageObject.AddComponent<ui::Image>();
        image.preserveAspect = true;
        // The picture lies over the cell's button, so it takes no touches itself and leaves them
        // to the root.
        image.raycastTarget = false;
        entry.badgeImage = &image;
        entry.badgeTitle =
            &ui::AddLabel(ui::Child(root, "Title", {0.04f, 0.38f}, {0.96f, 0.49f}), "",
                          {.size = 24, .color = store_look::ink, .fontStyle = engine::FontStyle::Bold});
        entry.badgeSubtitle = &ui::AddLabel(ui::Child(root, "Subtitle", {0.04f, 0.28f}, {0.96f, 0.38f}), "",
                                            {.size = 20, .color = store_look::ink});
    });
}
