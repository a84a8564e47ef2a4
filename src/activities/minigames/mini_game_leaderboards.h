#pragma once
// A mini game's leaderboard panels. MiniGameSelectLeaderboard lists the game's level leaderboards
// as picture buttons; picking one opens MiniGameLeaderboard, one level's leaderboard with a list
// of the player's friends and one of all players, each filled from the backend by a
// MiniGameLeaderboardPopulator with rows (MiniGameLeaderboardEntry), the player's own rank and a
// count line, and a period selector (MiniGameLeaderboardTimePeriod) that changes only the labels.
// The mini-game manager makes both panels from its templates as its own children.
//
//   manager.LaunchLeaderboards();   // the select panel, one entry per level
//   manager.LaunchLeaderboard(1);   // level 1's leaderboard at once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace MiniGame {

class MiniGameManager;

// One row of a leaderboard list.
class MiniGameLeaderboardEntry : public engine::Component {
public:
    engine::Ref<engine::ui::Text> userName;
    engine::Ref<engine::ui::Text> score;
    engine::Ref<engine::ui::Text> rank;
    engine::Ref<engine::ui::Image> background;
    float screenHeightFrac = 0.15f;
    float portraitScreenHeightFrac = 0.1f;
    float highlightAlpha = 0.12f;
    engine::Ref<engine::ui::LayoutElement> layout;

    // The row's height: a tenth of the screen's height held upright, else 0.15 of it.
    void Awake() override;
    // The player's own row shows its background, faintly.
    void SetValues(const std::string& userNameText, const std::string& userScore, const std::string& userRank,
                   bool highlighted);
};

// Fills one list from the backend: the rows, the count line and the player's rank.
class MiniGameLeaderboardPopulator : public engine::Component {
public:
    engine::Ref<engine::ui::RectTransform> container;
    std::string entryPrefab;
    engine::Ref<engine::GameObject> loader;
    engine::Ref<engine::GameObject> errorMessage;
    engine::Ref<engine::ui::Text> playersRank;
    std::string playersRankFormat = "Your Rank: {0:N0}";
    std::string playersRankNotAvailable = "Your Rank: N/A";
    engine::Ref<engine::ui::Text> statsText;
    std::string socialStatsFormat = "{0:N0} Friend{1}";
    std::string globalStatsFormat = "{0:N0} Player{1}";
    std::string socialStatsLoading = "Loading Friends";
    std::string globalStatsLoading = "Loading Players";
    std::string socialStatsFailed = "No Friends";
    std::string globalStatsFailed = "No Players";
    int numEntriesToRetrieve = 100;
    std::string leaderboardID;
    bool globalScope = true;
    bool isPopulated = false;
    bool hadError = false;
    std::vector<engine::Ref<MiniGameLeaderboardEntry>> entries;

    void PopulateWithInfo(const std::string& id, bool global);
    void Populate();
    void GetPlayerRank();
    void SetPlayerRank(int64_t rankValue);

private:
    // Replies to an earlier fill are dropped: only the newest request's reply shows.
    uint64_t rowsRequest_ = 0;
    uint64_t rankRequest_ = 0;
};

// The period dialog: one button per period, the chosen one highlighted.
class MiniGameLeaderboardTimePeriod : public engine::Component {
public:
    enum class TimePeriod { Today = 0, ThisWeek = 1, AllTime = 2 };

    std::vector<engine::Ref<engine::ui::Button>> periodButtons;
    TimePeriod _selectedPeriod = TimePeriod::AllTime;
    TimePeriod SelectedPeriod() const { return _selectedPeriod; }
    void SetSelectedPeriod(TimePeriod period);

    // Stores the period, updates the highlight and hides the dialog.
    void SelectTimePeriod(TimePeriod period);
    void UpdateSelectedPeriod();
    void Show();
    // The back key hides the dialog.
    void Update() override;

private:
    int64_t shownFrame_ = -1;
};

// One level's leaderboard.
class MiniGameLeaderboard : public engine::Component {
public:
    using TimePeriod = MiniGameLeaderboardTimePeriod::TimePeriod;
    using Closed = std::function<void(MiniGameLeaderboard*)>;

    engine::Ref<engine::ui::Text> title;
    engine::Ref<engine::ui::Text> subTitle;
    engine::Ref<MiniGameLeaderboardPopulator> socialPopulator;
    engine::Ref<MiniGameLeaderboardPopulator> globalPopulator;
    std::vector<Closed> onClose;
    engine::Ref<MiniGameLeaderboardTimePeriod> timePeriodDialog;
    std::vector<engine::Ref<engine::ui::Button>> timePeriodButtons;
    TimePeriod selectedPeriod = TimePeriod::AllTime;
    engine::Ref<MiniGameManager> gameManager;

    const std::string& leaderboardID() const { return leaderboardID_; }
    const std::string& leaderboardShortTitle() const { return leaderboardShortTitle_; }
    const std::string& leaderboardLongTitle() const { return leaderboardLongTitle_; }

    // "Today", "This Week", "All Time"; any other value reads "All Time".
    static std::string TimePeriodName(TimePeriod period);

    void SetLeaderboardInfo(const std::string& id, const std::string& shortTitle,
                            const std::string& longTitle);
    void SelectTimePeriod(TimePeriod period);
    void OnPeriodButtonPressed();
    void CloseLeaderboard();
    // Activates the panel (a back key in the frame it came up is not taken as its own).
    void Show();

    void Awake() override;
    void Update() override;

private:
    std::string leaderboardID_, leaderboardShortTitle_, leaderboardLongTitle_;
    int64_t shownFrame_ = -1;
};

// One picture button of the select panel.
class MiniGameSelectLeaderboardEntry : public engine::Component {
public:
    engine::Ref<engine::ui::Button> button;
    engine::Ref<engine::ui::Text> title;
    engine::Ref<engine::ui::Image> image;
    bool expandHeightToFitScrollRect = true;
    float screenHeightFrac = 0.4f;
    float screenWidthFrac = 0.37f;
    engine::Ref<engine::ui::LayoutElement> layout;

    std::string leaderboardShortTitle() const;
    void setLeaderboardShortTitle(const std::string& text);
    const std::string& leaderboardID() const { return leaderboardID_; }
    const std::string& leaderboardLongTitle() const { return leaderboardLongTitle_; }

    void SetValues(const std::string& id, const std::string& shortTitle, const std::string& longTitle,
                   std::shared_ptr<engine::Sprite> picture);
    void Awake() override;

private:
    std::string leaderboardID_, leaderboardLongTitle_;
};

// The list of the game's level leaderboards.
class MiniGameSelectLeaderboard : public engine::Component {
public:
    using Closed = std::function<void(MiniGameSelectLeaderboard*)>;
    struct LeaderboardInfo {
        std::string leaderboardID;
        std::string leaderboardTitle;
        std::shared_ptr<engine::Sprite> leaderboardImage;
    };

    engine::Ref<engine::ui::Text> title;
    engine::Ref<engine::ui::Text> subTitle;
    std::string leaderboardPrefab;
    std::string entryPrefab;
    engine::Ref<engine::ui::RectTransform> container;
    engine::Ref<engine::ui::RectTransform> containerSizeReference;
    std::vector<Closed> onClose;
    std::vector<engine::Ref<MiniGameSelectLeaderboardEntry>> entries;
    engine::Ref<MiniGameLeaderboard> leaderboard;
    float lastWidthForPadding = 0;
    bool requiresPaddingAdjustment = true;
    engine::Ref<MiniGameManager> gameManager;

    void RemoveAllEntries();
    void SetTitle(const std::string& titleText, const std::string& subTitleText);
    void AddEntry(const std::string& id, const std::string& shortTitle, const std::string& longTitle,
                  std::shared_ptr<engine::Sprite> picture);
    void Show();
    void CloseLeaderboards();
    void LaunchLeaderboard(MiniGameSelectLeaderboardEntry& entry);
    void LeaderboardClosed(MiniGameLeaderboard* closed);
    void DoLayout();

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    int64_t shownFrame_ = -1;
    engine::Vector2 lastSize_{-1, -1};
};

}  // namespace MiniGame
