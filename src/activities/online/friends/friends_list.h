#pragma once
// The friends who play (for a player logged in through the social login), each with online state
// and badge; and one friend's amoebas, a row per enclosure of the friend, with names, ages,
// portraits and the babysitting coin icons. Rows are copies of a switched-off row template.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "activities/online/callback_lifetime.h"
#include "activities/online/friends/other_player_amoeba_data.h"
#include "base/records/user_badges.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/event.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "world/amoeba/life/screens/amoeba_info_entry.h"

class FriendListEntry : public engine::Component {
public:
    struct Player {
        std::string id;
        std::string displayName;
        std::optional<bool> online;
    };
    Player player;
    std::optional<BadgeInfo> badgeInfo;
    engine::Ref<engine::ui::Text> friendName;
    engine::Ref<engine::ui::Text> friendOnline;
    engine::Ref<engine::ui::Button> mainButton;
    engine::Ref<engine::ui::Image> badgeImage;
    std::string playerId;

    void Start() override;
};

class FriendsList : public engine::Component {
public:
    static constexpr float entryHeightFrac = 0.166f;  // of the screen height

    engine::Ref<engine::GameObject> rowTemplate;  // holds a FriendListEntry
    engine::Ref<engine::GameObject> loadingFriendsUI;
    engine::Ref<engine::GameObject> errorLoadingPanel;
    engine::Ref<engine::GameObject> noFriendsPanel;
    engine::Ref<engine::GameObject> content;  // the scroll view's content
    engine::ui::Event<FriendListEntry*> onEntryClicked;

    bool HasFriendsInList() const { return hasFriendsInList_; }
    bool HasPopulated() const { return hasPopulated_; }
    bool PopulationFailed() const { return populationFailed_; }
    bool PopulatedWithoutFriends() const { return hasPopulated_ && !populationFailed_ && !hasFriendsInList_; }
    void RetryPopulate() { requiresFriendsPopulation_ = true; }
    std::vector<FriendListEntry*> rows() const;

    void Awake() override;
    void Start() override;
    void Update() override;

    // Reads one object of the reply's "badge"; nothing when it is not a badge.
    static std::optional<BadgeInfo> ReadBadge(const nlohmann::json* badge);

private:
    void PopulateFriendsWhenPossible();
    void FriendsArrived(const nlohmann::json* friends, bool failed);
    void DestroyRows();

    bool hasPopulated_ = false;
    bool hasFriendsInList_ = false;
    bool populationFailed_ = false;
    bool requiresFriendsPopulation_ = true;
    std::vector<engine::Ref<engine::GameObject>> rows_;
    CallbackLifetime lifetime_;
};

class FriendAmoebasListEntry : public AmoebaInfoEntry {
public:
    engine::Ref<engine::ui::Image> babysitReceiveCoins;
    engine::Ref<engine::ui::Image> babysitSendCoins;
    std::vector<OtherPlayerAmoebaData::AmoebaInfo> amoebaInfo;  // all of one group

    void Start() override;
    void PopulateData() override;
    int giverSum() const { return giverSum_; }
    int receiverSum() const { return receiverSum_; }

private:
    void LoadPortrait(size_t slot, const std::string& uploadId);
    int giverSum_ = 0;
    int receiverSum_ = 0;
    CallbackLifetime lifetime_;
};

class FriendAmoebasList : public engine::Component {
public:
    static constexpr float entryHeightFrac = 0.204f;  // of the screen height

    engine::Ref<engine::GameObject> rowTemplate;  // holds a FriendAmoebasListEntry
    engine::Ref<engine::GameObject> babysitHelpButton;
    engine::Ref<engine::ui::Text> friendAmoebasTitle;
    engine::Ref<engine::GameObject> friendAmoebasLoading;
    engine::Ref<engine::ui::Text> noAmoebasText;  // its first text holds "{0}" for the friend
    engine::Ref<engine::GameObject> errorLoadingPanel;
    engine::Ref<engine::GameObject> content;
    engine::ui::Event<FriendAmoebasListEntry*> onEntryClicked;

    const std::string& currentFriendId() const { return currentFriendId_; }
    const std::string& requestedFriendId() const { return requestedFriendId_; }
    const std::string& requestedFriendName() const { return requestedFriendName_; }
    int maxPairBabysitsPerDay() const { return maxPairBabysitsPerDay_; }
    std::vector<FriendAmoebasListEntry*> rows() const;

    void Awake() override;
    void Populate(const std::string& friendId, const std::string& friendName);
    void RetryPopulate();
    void OnBabysitInstructionsPressed();
    // Groups in reply order: each group the first amoeba left and every later one of its group.
    static std::vector<std::vector<OtherPlayerAmoebaData::AmoebaInfo>> GroupByEnclosure(
        const std::vector<OtherPlayerAmoebaData::AmoebaInfo>& amoebas);

private:
    void FriendAmoebasPopulated(OtherPlayerAmoebaData& data);
    void DestroyRows();

    std::string currentFriendId_;
    std::string requestedFriendId_;
    std::string requestedFriendName_;
    std::string noAmoebasTemplate_;
    bool hasNoAmoebasTemplate_ = false;
    int maxPairBabysitsPerDay_ = -1;
    std::vector<engine::Ref<engine::GameObject>> rows_;
    CallbackLifetime lifetime_;
};
