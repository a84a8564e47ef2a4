#pragma once
// Points, levels, badges and the playground coin settings.
// This is the minimal form that keeps start-up and loading running, with the points record's
// pending offline data; the economy subsystem's manager replaces it in place.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "activities/economy/pending_offline_store.h"
#include "base/online_events/backend_event_response.h"
#include "base/shell/managers/singleton_behaviour.h"
#include "engine/render/sprite.h"

class ScoreManager : public Singleton<ScoreManager> {
public:
    int playgroundCoinsVersion = 0;  // sent with the general-settings request
    PendingOfflineStore pending{"pendingpoints.dat"};
    // There are no badges in this form to drop for a new device account.
    void MarkForNewDeviceAccount(bool newAccount, const std::string& guid) {
        pending.MarkForNewDeviceAccount(newAccount, guid);
    }

    // Keeps no coin settings in this form, so a reply changes nothing.
    void ProcessPlaygroundCoinValueInfo(const BackendEventResponse&) {}

    // Seconds between the mood coins of one amoeba: one period below three active amoebas,
    // another from three on.
    float playgroundCoinsPeriodFewAmoebas = 40.0f;
    float playgroundCoinsPeriodManyAmoebas = 60.0f;
    static constexpr int playgroundCoinsManyAmoebas = 3;
    float PlaygroundCoinsPeriod(int numberOfAmoebas) const;

    // The coins one playground coin pays (the backend's general settings may change it).
    int coinValue = 5;
    int PlaygroundCoinsValue() const { return coinValue; }

    // Credits a points entry; this form only keeps the totals.
    void AddScoreWithID(std::string_view scoreID, int amount);
    int ScoreWithID(std::string_view scoreID) const;

    // The badges the server has newly notified and the hint has not shown yet. Minimal form:
    // the list is kept here and filled by whoever receives the notices; the economy's manager
    // replaces it in place with its badge record and the earn-coins event.
    class BadgeInfo {
    public:
        int levelNumber = 0;
        std::string levelTitle;
        int coins = 0;
        std::string iconName;
        bool awarded = true;
        // The badge's picture, or the unknown-badge picture when it is not awarded and asked for.
        std::shared_ptr<engine::Sprite> BadgeSprite(bool unknownBadgeIfNotAwarded) const;
    };

    std::vector<BadgeInfo> newlyNotifiedBadges;
    bool hasNextLevel = false;
    std::string nextLevelTitle;

    int NewlyNotifiedBadgesCoins() const;
    int NumberOfNewlyNotifiedBadges() const { return int(newlyNotifiedBadges.size()); }
    const BadgeInfo* LastNewlyNotifiedBadge() const {
        return newlyNotifiedBadges.empty() ? nullptr : &newlyNotifiedBadges.back();
    }
    bool HasNextLevel() const { return hasNextLevel; }
    const std::string& NextLevelTitle() const { return nextLevelTitle; }
    void ClearNewlyNotifiedBadgesList() { newlyNotifiedBadges.clear(); }

    void Awake() override;

private:
    std::map<std::string, int, std::less<>> scores_;
};
