// The badge screens by their own rules: the grid's sizes from the screen and the panel, the count
// sentence and the no-badges view, the cells' order and texts, and the details of a badge not yet
// awarded.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../../base/ui/ui_scene.h"
#include "activities/economy/badges/badge_details_screen.h"
#include "activities/economy/badges/badge_entry.h"
#include "activities/economy/badges/badge_list.h"
#include "activities/economy/score_manager.h"
#include "engine/core/date_time.h"
#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "engine/ui/grid_layout_group.h"

namespace {

// Checks the size calculation alone, with no scene. Two results lose their fraction: a cell 191
// wide times the ratio 1.015625 is 193.98 and gives a height of 193, and a spacing of 2.5 gives a
// padding of 2. The spacing itself keeps its fraction.
TEST(BadgeGrid, SizesFollowTheScreenAndTheReferenceWidth) {
    struct Case {
        float screenWidth, referenceWidth;
        float cellWidth, cellHeight, spacing;
        int padding;
    };
    // 1334 wide with a reference of 1000: spacing 5, cells 321 x 326.
    for (const Case& c : {Case{1334, 1000, 321, 326, 5, 5}, Case{667, 600, 191, 193, 2.5f, 2},
                          Case{1334, 1000.9f, 321, 326, 5, 5}}) {
        const BadgeList::GridSizes sizes =
            BadgeList::ComputeGridSizes(c.screenWidth, c.referenceWidth, 3, 0.0037481259f, 1.015625f);
        EXPECT_FLOAT_EQ(sizes.cellWidth, c.cellWidth) << c.screenWidth << " / " << c.referenceWidth;
        EXPECT_FLOAT_EQ(sizes.cellHeight, c.cellHeight) << c.screenWidth << " / " << c.referenceWidth;
        // Spacing is the screen width times a ratio, 1334 * 0.0037481259, which is only about 5,
        // hence the tolerance.
        EXPECT_NEAR(sizes.spacing, c.spacing, 1e-4) << c.screenWidth;
        EXPECT_EQ(sizes.paddingTopBottom, c.padding) << c.screenWidth;
    }
}

TEST(BadgeTexts, SentenceTitleAndSubtitle) {
    EXPECT_EQ(BadgeList::BadgesSentence(0), "You have 0 badges!");
    EXPECT_EQ(BadgeList::BadgesSentence(1), "You have 1 badge!");
    EXPECT_EQ(BadgeList::BadgesSentence(1234), "You have 1,234 badges!");
    BadgeInfo next;
    next.levelTitle = "Blob Keeper";
    // The percentage is cut, not rounded: 45.9 reads 45% and 99.99 reads 99%, so a badge still
    // being earned does not claim to be complete.
    next.percentComplete = 45.9f;
    EXPECT_EQ(BadgeEntry::TitleOf(next), "Next: Blob Keeper");
    EXPECT_EQ(BadgeEntry::SubtitleOf(next, "d MMMMM yyyy"), "45%");
    next.percentComplete = 99.99f;
    EXPECT_EQ(BadgeEntry::SubtitleOf(next, "d MMMMM yyyy"), "99%");
    // The copy keeps its 99.99 percent. Only the award date is added, which shows that the date
    // alone switches the title from "Next: ..." to the plain name and the subtitle from percent to
    // date.
    BadgeInfo owned = next;
    owned.dateAwarded = engine::DateTime(2019, 3, 7, 15, 30, 0);
    EXPECT_EQ(BadgeEntry::TitleOf(owned), "Blob Keeper");
    EXPECT_EQ(BadgeEntry::SubtitleOf(owned, "d MMMMM yyyy"), "7 March 2019");
}

class BadgeScreens : public ui_scene::UiScene {
protected:
    // A width of 1334 is what makes the list's spacing and padding come out as 5 in the grid
    // checks.
    engine::Vector2 ScreenSize() const override { return {1334, 750}; }

    void SetUp() override {
        UiScene::SetUp();
        BadgeList::RegisterTemplates();
        BadgeDetailsScreen::RegisterTemplate();
    }

    // Awarded badges are dated in January 2020 on the day equal to their level, capped at 28 so
    // that a level such as 1234 still makes a valid date. Levels must therefore start at 1.
    static BadgeInfo Badge(int level, const char* title, bool awarded, float percent = 100) {
        BadgeInfo badge;
        badge.levelNumber = level;
        badge.levelTitle = title;
        badge.iconName = title;
        badge.percentComplete = percent;
        if (awarded) badge.dateAwarded = engine::DateTime(2020, 1, std::min(level, 28), 12, 0, 0);
        return badge;
    }

    // Instantiates the list from its template and runs one step before handing it over. Tests that
    // want badges fill the ScoreManager before calling this, because they check cells and texts
    // straight afterwards.
    BadgeList& MakeList() {
        engine::GameObject* object =
            engine::Templates::Instantiate(BadgeList::TemplateName, &canvasObject->transform());
        game.Step();
        return *object->GetComponent<BadgeList>();
    }
};

// No ScoreManager is created in this test, so the list has to cope without a source of badges and
// still write its sentence.
TEST_F(BadgeScreens, WithoutBadgesTheNoBadgesViewShows) {
    BadgeList& list = MakeList();
    EXPECT_TRUE(list.Entries().empty());
    EXPECT_EQ(list.badgesText->text(), "You have 0 badges!");
    EXPECT_TRUE(list.noBadges->activeSelf());
}

TEST_F(BadgeScreens, TheNextBadgeComesFirstThenTheOwnedOnesFromTheHighest) {
    auto& score = engine::GameObject::Create("ScoreManager").AddComponent<ScoreManager>();
    score.userBadges.badges = {Badge(1, "Pond Visitor", true), Badge(2, "Amoeba Sitter", true),
                               Badge(3, "Blob Keeper", true)};
    // The next badge is held apart from the owned ones. It gets a cell of its own, but the
    // sentence counts only the three owned.
    score.userBadges.nextBadge = Badge(4, "Goo Master", false, 45.9f);
    BadgeList& list = MakeList();
    const std::vector<BadgeEntry*> cells = list.Entries();
    // Stops the test on a wrong count, since the lines below index the cells directly.
    ASSERT_EQ(cells.size(), 4u);
    EXPECT_EQ(cells[0]->badgeTitle->text(), "Next: Goo Master");
    EXPECT_EQ(cells[0]->badgeSubtitle->text(), "45%");
    EXPECT_EQ(cells[1]->badgeInfo().levelNumber, 3);
    EXPECT_EQ(cells[2]->badgeInfo().levelNumber, 2);
    EXPECT_EQ(cells[3]->badgeInfo().levelNumber, 1);
    EXPECT_EQ(cells[3]->badgeSubtitle->text(), "1 January 2020");
    EXPECT_EQ(list.badgesText->text(), "You have 3 badges!");
    EXPECT_FALSE(list.noBadges->activeSelf());
    // The grid of the 1334-wide screen: spacing 5 both ways, top and bottom padding 5.
    auto* grid = list.container->gameObject().GetComponent<engine::ui::GridLayoutGroup>();
    ASSERT_NE(grid, nullptr);
    EXPECT_FLOAT_EQ(grid->spacing.x, 5.0f);
    EXPECT_EQ(grid->padding.top, 5);
    EXPECT_EQ(grid->padding.bottom, 5);
    // Only the sign is checked here; exact cell sizes are covered by the calculation test.
    EXPECT_GT(grid->cellSize.x, 0.0f);
}

TEST_F(BadgeScreens, OneOwnedBadgeIsCountedInTheSingular) {
    auto& score = engine::GameObject::Create("ScoreManager").AddComponent<ScoreManager>();
    score.userBadges.badges = {Badge(1, "Pond Visitor", true)};
    BadgeList& list = MakeList();
    // No next badge was set, and a default one must not add a cell, so the single cell is the
    // owned badge.
    EXPECT_EQ(list.Entries().size(), 1u);
    EXPECT_EQ(list.badgesText->text(), "You have 1 badge!");
}

TEST_F(BadgeScreens, ABadgeNotYetAwardedShowsItsPercentAndCannotBeShared) {
    const auto unknown = MakeSprite(4, 4), known = MakeSprite(4, 4);
    // The icon source is shared by all badges and outlives this call, while the lambda refers to
    // sprites local to the test. It has to be cleared at the end, or later tests would call into
    // dead locals.
    BadgeInfo::SetIconSource([&](bool isUnknown, const std::string&) { return isUnknown ? unknown : known; });
    engine::GameObject* object =
        engine::Templates::Instantiate(BadgeDetailsScreen::TemplateName, &canvasObject->transform());
    auto* details = object->GetComponent<BadgeDetailsScreen>();
    details->setBadgeInfo(Badge(4, "Goo Master", false, 45.9f));
    game.Step();
    EXPECT_EQ(details->badgeTitle->text(), "Goo Master");
    EXPECT_EQ(details->badgeDetails->text(), "Level 4 Owner\nEarned 45%");
    EXPECT_FALSE(details->shareButton->interactable());
    EXPECT_EQ(details->badgeImage->sprite, unknown) << "the unknown-badge picture";
    // Called directly, past the disabled button, to show that the handler itself also refuses a
    // badge without an award date.
    details->OnShareButtonPressed();
    EXPECT_FALSE(details->waitingForShare);
    // No step follows this second call, so the texts, the button and the picture must change
    // within setBadgeInfo. Level 1234 shows both the thousands separator and the capped day, 28.
    details->setBadgeInfo(Badge(1234, "Legend", true));
    EXPECT_EQ(details->badgeDetails->text(), "Level 1,234 Owner\nEarned 28 January 2020");
    EXPECT_TRUE(details->shareButton->interactable());
    EXPECT_EQ(details->badgeImage->sprite, known);
    BadgeInfo::SetIconSource({});
}

}  // namespace
