#pragma once
// The badges panel of the home screen: a grid of badge cells, the next badge to aim for first with
// its progress, then the owned badges from the highest level down, with a sentence counting them
// and a view for a player without any. The list is filled once, when it starts; badges that arrive
// while it is open show the next time it opens. A touch on a cell opens the badge's details, and
// the help button the screen that explains badges.

#include <string>
#include <vector>

#include "base/records/user_badges.h"
#include "base/shell/screens/screen_manager.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

class BadgeEntry;
class ScreenBase;

class BadgeList : public engine::Component {
public:
    static constexpr const char* TemplateName = "BadgeList";

    std::string badgeEntryPrefab = "BadgeEntry";
    engine::Ref<engine::ui::RectTransform> container;  // holds the cells in its grid layout
    engine::Ref<engine::GameObject> noBadges;          // may be absent
    engine::Ref<engine::ui::Text> badgesText;          // may be absent
    engine::Ref<engine::ui::RectTransform> sizeReference;
    int desiredColumns = 3;
    float gridSpacingFrac = 0.0037481259f;  // 2.5 / 667 of the screen width
    float heightFrac = 1.015625f;           // cell height per cell width
    engine::Ref<ScreenBase> parentScreen;
    engine::Ref<engine::ui::Button> helpButton;  // opens the instructions

    // The sizes of the grid for a screen width and the reference rectangle's width.
    struct GridSizes {
        float cellWidth = 0, cellHeight = 0, spacing = 0;
        int paddingTopBottom = 0;
    };
    static GridSizes ComputeGridSizes(float screenWidth, float referenceWidth, int columns, float spacingFrac,
                                      float heightFrac);
    // "You have {n} badge{s}!"
    static std::string BadgesSentence(int count);

    ScreenManager::ScreenGroup ScreenGroup() const;
    void ShowBadgeDetails(const BadgeInfo& badge);
    void ShowBadgesInstructionsScreen();
    // The cells, in grid order.
    std::vector<BadgeEntry*> Entries() const;
    // Sizes the grid from the screen and the reference rectangle; failures are logged and the
    // grid keeps its sizes.
    void UpdateGridSizes();

    void Awake() override;
    void Start() override;
    void OnRectTransformDimensionsChange() override;

    static void RegisterTemplates();

private:
    void AddEntry(const BadgeInfo& badge);
    int cells_ = 0;
};
