/*
 * Builds and runs the badge grid: Start pulls the badges from the score manager and AddEntry turns
 * them into cells, whose clicks lead to the details screen. Sizing is separate: UpdateGridSizes
 * runs at the end of Start and again when the rectangle changes, so a resize alters the layout
 * without rebuilding cells. Awake looks up the parent screen, from which ScreenGroup derives the
 * group that new screens are opened in.
 */
#include "activities/economy/badges/badge_list.h"

#include <algorithm>
#include <cmath>

#include "activities/economy/badges/badge_details_screen.h"
#include "activities/economy/badges/badge_entry.h"
#include "activities/economy/badges/badges_instructions_screen.h"
#include "activities/economy/score_manager.h"
#include "base/shell/input/camera_manager.h"
#include "base/shell/screens/screen_base.h"
#include "base/ui/store_look.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/number_format.h"
#include "engine/core/templates.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_build.h"

namespace ui = engine::ui;

// Example with the default fractions, a 667 wide screen, a 600 wide reference and 3 columns:
// spacing is about 2.5, and four gaps (one more than the columns) leave 590. A third of that
// floors to 196, less 5 gives a cell width of 191. The height is 191 * 1.015625 floored, 193, and
// the padding truncates to 2. The divisor is the column count, so callers must pass at least 1.
BadgeList::GridSizes BadgeList::ComputeGridSizes(float screenWidth, float referenceWidth, int columns,
                                                 float spacingFrac, float heightFrac) {
    GridSizes sizes;
    sizes.spacing = screenWidth * spacingFrac;
    sizes.cellWidth =
        std::floor((std::floor(referenceWidth) - sizes.spacing * float(columns + 1)) / float(columns)) - 5.0f;
    sizes.cellHeight = std::floor(sizes.cellWidth * heightFrac);
    sizes.paddingTopBottom = static_cast<int>(sizes.spacing);
    return sizes;
}

std::string BadgeList::BadgesSentence(int count) {
    // Only exactly 1 drops the plural ending, so 0 gives "You have 0 badges!".
    return engine::StringFormat("You have {0:n0} badge{1}!", count, count == 1 ? "" : "s");
}

ScreenManager::ScreenGroup BadgeList::ScreenGroup() const {
    return ScreenManager::SafeScreenGroup(parentScreen.get());
}

void BadgeList::Awake() {
    parentScreen = GetComponentInParent<ScreenBase>(true);
    if (ui::Button* help = helpButton.get())
        help->onClick.AddListener(*this, &BadgeList::ShowBadgesInstructionsScreen);
}

// The order of the AddEntry calls is the order of the grid, so the next badge has to go in before
// the owned ones. The sentence counts owned badges alone, and without a score manager it reports
// 0.
void BadgeList::Start() {
    ScoreManager* score = ScoreManager::Manager();
    if (score) {
        if (const BadgeInfo* next = score->GetNextUserBadge()) AddEntry(*next);
        std::vector<BadgeInfo> owned = score->GetUserBadges();
        // The sort works on a local copy, so the score manager's own order stays as it was. Being
        // stable, it keeps badges with the same level number in the order they came.
        std::stable_sort(owned.begin(), owned.end(), [](const BadgeInfo& a, const BadgeInfo& b) {
            return a.levelNumber > b.levelNumber;
        });
        for (const BadgeInfo& badge : owned) AddEntry(badge);
        if (ui::Text* text = badgesText.get()) text->setText(BadgesSentence(int(owned.size())));
    } else if (ui::Text* text = badgesText.get()) {
        text->setText(BadgesSentence(0));
    }
    // cells_ counts the cells that were really built, the next badge included, so this view
    // appears only when the grid stayed empty.
    if (engine::GameObject* none = noBadges.get()) none->SetActive(cells_ == 0);
    UpdateGridSizes();
}

void BadgeList::AddEntry(const BadgeInfo& badge) {
    ui::RectTransform* parent = container.get();
    if (!parent) return;
    engine::GameObject* object = engine::Templates::Instantiate(badgeEntryPrefab, &parent->transform());
    BadgeEntry* entry = object ? object->GetComponent<BadgeEntry>() : nullptr;
    if (!entry) return;
    ++cells_;
    if (ui::Button* button = entry->button.get()) {
        button->setInteractable(true);
        // The listener holds a Ref rather than a bare this, and looks the list up again on each
        // click, doing nothing if it is gone. The badge is captured by value because the parameter
        // may refer to an element of Start's local vector, which ends before any click comes.
        engine::Ref<BadgeList> self(this);
        button->onClick.AddListener([self, badge] {
            if (BadgeList* list = self.get()) list->ShowBadgeDetails(badge);
        });
    }
    entry->setBadgeInfo(badge);
}

std::vector<BadgeEntry*> BadgeList::Entries() const {
    std::vector<BadgeEntry*> entries;
    if (ui::RectTransform* parent = container.get())
        for (int i = 0; i < parent->transform().childCount(); ++i)
            if (auto* entry = parent->transform().GetChild(i)->gameObject().GetComponent<BadgeEntry>())
                if (!entry->gameObject().isDestroyQueued()) entries.push_back(entry);
    return entries;
}

void BadgeList::ShowBadgeDetails(const BadgeInfo& badge) {
    ScreenManager* manager = ScreenManager::Manager();
    // A second touch while a details screen is already active in this group is ignored, so details
    // do not stack up.
    if (!manager || manager->GetActiveScreen<BadgeDetailsScreen>(ScreenGroup())) return;
    if (BadgeDetailsScreen* details = manager->CreateActiveScreen<BadgeDetailsScreen>(ScreenGroup(), true))
        details->setBadgeInfo(badge);
}

void BadgeList::ShowBadgesInstructionsScreen() {
    if (ScreenManager* manager = ScreenManager::Manager())
        manager->CreateActiveScreen<BadgesInstructionsScreen>(ScreenGroup(), true);
}

void BadgeList::OnRectTransformDimensionsChange() {
    UpdateGridSizes();
}

void BadgeList::UpdateGridSizes() {
    ui::RectTransform* grid = container.get();
    if (!grid) return;
    ui::LayoutRebuilder::ForceRebuildLayoutImmediate(*grid);
    auto* layout = grid->gameObject().GetComponent<ui::GridLayoutGroup>();
    if (!layout) return;
    const ui::RectTransform* reference = sizeReference.get();
    if (!reference) {
        engine::Log::Error(
            "Error in BadgeList.OnRectTransformDimensionsChange: the list has no size reference");
        return;
    }
    // ComputeGridSizes divides by the column count, so a value below 1 must stop here.
    if (desiredColumns < 1) {
        engine::Log::Error(
            "Error in BadgeList.OnRectTransformDimensionsChange: the grid needs at least one column");
        return;
    }
    const GridSizes sizes = ComputeGridSizes(float(CameraManager::screenWidth()), reference->rect().width,
                                             desiredColumns, gridSpacingFrac, heightFrac);
    // Before layout the reference can have no width: with 0, 3 columns and a spacing of 2.5 the
    // cell width is floor(-10 / 3) - 5 = -9. Returning here keeps the previous sizes until a later
    // dimension change brings a usable width.
    if (sizes.cellWidth <= 0 || sizes.cellHeight <= 0) return;  // not laid out yet
    layout->cellSize = engine::Vector2(sizes.cellWidth, sizes.cellHeight);
    layout->spacing = engine::Vector2(sizes.spacing, sizes.spacing);
    // Only top and bottom are padded; the side margins come from the grid centring its columns in
    // the width left over.
    layout->padding = ui::RectOffset{0, 0, sizes.paddingTopBottom, sizes.paddingTopBottom};
}

void BadgeList::RegisterTemplates() {
    // The cell template is registered along with the list because AddEntry instantiates it by
    // name.
    BadgeEntry::RegisterTemplate();
    engine::Templates::Register(TemplateName, [](engine::GameObject& root) {
        ui::Fill(root);
        auto& list = root.AddComponent<BadgeList>();
        list.badgesText =
            &ui::AddLabel(ui::Child(root, "BadgesText", {0.02f, 0.88f}, {0.8f, 1.0f}), "",
                          {.size = 30, .color = store_look::ink, .alignment = ui::TextAnchor::MiddleLeft});
        auto& help = ui::Child(root, "Help", {0.86f, 0.885f}, {0.98f, 0.995f});
        list.helpButton = &store_look::AddButton(help, "ui/badge_help_button", store_look::tab, "?", 30);

        auto& area = ui::Child(root, "Grid", {0.0f, 0.0f}, {1.0f, 0.87f});
        store_look::AddImage(area, "ui/badge_panel", engine::Color(0.93f, 0.9f, 0.8f, 1.0f), 12);
        // Cells are measured against the fixed panel, not against the content, whose height
        // changes with the number of cells.
        list.sizeReference = &ui::RectTransform::Of(area);
        // The cells scroll inside the panel and are cut at its edges.
        area.AddComponent<ui::RectMask2D>();
        auto& scroll = area.AddComponent<ui::ScrollRect>();
        scroll.horizontal = false;
        auto& content = ui::Child(area, "Content", {0, 1}, {1, 1});
        auto& contentRT = ui::RectTransform::Of(content);
        // Anchored and pivoted at its top edge, the content grows downwards as rows are added, and
        // the first row stays at the top.
        contentRT.setPivot({0.5f, 1.0f});
        auto& grid = content.AddComponent<ui::GridLayoutGroup>();
        grid.constraint = ui::GridLayoutGroup::Constraint::FixedColumnCount;
        // This must equal desiredColumns: UpdateGridSizes computes the cell width from that field
        // but does not change the constraint here. With 4 there and 3 here, the cells would be too
        // narrow to fill the rows.
        grid.constraintCount = 3;
        grid.childAlignment = ui::TextAnchor::UpperCenter;
        // The fitter gives the content the height its rows need, which is what the scroll rect has
        // to scroll through.
        content.AddComponent<ui::ContentSizeFitter>().verticalFit =
            ui::ContentSizeFitter::FitMode::PreferredSize;
        scroll.content = &contentRT;
        list.container = &contentRT;

        auto& none = ui::FillChild(area, "NoBadges", 30);
        ui::AddLabel(none,
                     "No badges yet. Look after your amoebas and play with them to earn your first one!",
                     {.size = 30, .color = store_look::ink});
        // Hidden until Start knows whether any cell was added.
        none.SetActive(false);
        list.noBadges = &none;
    });
}
