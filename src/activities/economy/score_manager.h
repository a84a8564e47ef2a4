#pragma once
// Points, levels and badges, and the playground coin settings. Points are counted on the backend:
// the game gathers score entries (a score id with an amount) and hands them over every 15 s with
// the durable "AddScore"; the backend answers with the badges of the levels reached (each with its
// coins, which it credits itself) and the new balance. The badges the player owns and the next one
// to aim for are kept in the badge record and downloaded once per run; badges the player has not
// been shown are marked with the backend ("MarkLevelsNotified") and handed to the level-up popup.
//
// Points gathered while the backend cannot be told are kept in their own record at most every
// 15 s and at quit, so a restart before a login keeps them; they are cleared once handed to the
// durable request.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "activities/online/offline_tally.h"
#include "base/online_events/backend_event_response.h"
#include "base/records/playground_coins_info.h"
#include "base/records/score_info.h"
#include "base/records/user_badges.h"
#include "base/shell/managers/singleton_behaviour.h"
#include "engine/core/guid.h"
#include "engine/core/routine.h"
#include "engine/render/sprite.h"

// The score ids and the rates of the playground's points accrual.
struct Scores {
    struct ScoreID {
        static constexpr const char* DailyEnclosure = "dailyenclosure";
        static constexpr const char* Alien = "alien";
        static constexpr const char* BonusGame = "bonusgame";
        static constexpr const char* Amoeba = "amoeba";
        static constexpr const char* CollectCoin = "collectcoin";
        static constexpr const char* CollectPoo = "collectpoo";
        static constexpr const char* SquashInsect = "squashinsect";
    };
    struct Score {
        static constexpr float AmoebaPointsPerSecondPerAmoeba = 1.0f;
        static constexpr float AmoebaPointsMoodFrac = 0.4f;
        static constexpr float AmoebaPointsStressFrac = 0.2f;
        static constexpr float AmoebaPointsBoredomFrac = 0.2f;
        static constexpr float AmoebaPointsHungerFrac = 0.2f;
    };
};

class ScoreManager : public Singleton<ScoreManager>, public OfflineTally {
public:
    using ScoreInfo = ::ScoreInfo;
    using ScoreEntry = ::ScoreEntry;
    using BadgeInfo = ::BadgeInfo;
    using UserBadges = ::UserBadges;
    using PlaygroundCoinsInfo = ::PlaygroundCoinsInfo;

    static constexpr float uploadAccumulatedScoreDuration = 15.0f;
    static constexpr float fullBadgeRefreshDays = 3.0f;
    static constexpr const char* oldPendingPointsFile = "pendingpoints.dat";

    ScoreInfo scoreInfo;
    UserBadges userBadges;
    std::vector<ScoreEntry> accumulatedScoreEntries;
    int32_t accumulatedScore = 0;
    std::vector<BadgeInfo> newNotifiedBadges;
    bool markingLevelsNotifiedWithServer = false;
    bool hasNewBadges = false;
    bool downloadBadgesWhenReady = false;
    bool doFullBadgeRefresh = false;

    PlaygroundCoinsInfo playgroundCoinsInfo;
    int32_t playgroundCoinsVersion = 1;  // sent with the general-settings request

    // ---- Gathering points
    void AddScoreWithID(std::string_view scoreID, float multiplier);
    // Whole points; saturates at the largest 32-bit value.
    void AddScore(std::string_view reason, int32_t deltaScore);
    // The gathered amount of a score id (0 when none).
    float ScoreWithID(std::string_view scoreID) const;
    void UploadAccumulatedScoreIfPossible();

    // ---- Levels and badges
    bool HasReachedNewLevel() const { return hasNewBadges; }
    bool MarkAllLevelsNotified(std::function<void(bool)> callback);
    int NumberOfNewlyNotifiedBadges() const { return int(newNotifiedBadges.size()); }
    const BadgeInfo* LastNewlyNotifiedBadge() const {
        return newNotifiedBadges.empty() ? nullptr : &newNotifiedBadges.back();
    }
    int NewlyNotifiedBadgesCoins() const;
    void ClearNewlyNotifiedBadgesList();
    std::string CurrentLevelTitle() const;
    int CurrentLevelNumber() const;
    std::shared_ptr<engine::Sprite> CurrentLevelBadgeSprite() const;
    std::string NextLevelTitle() const;
    int NextLevelNumber() const;
    bool HasNextLevel() const { return userBadges.nextBadge.has_value(); }
    const BadgeInfo* LastOwnedBadge() const { return userBadges.LatestBadge(); }
    std::vector<BadgeInfo> GetUserBadges() const { return userBadges.badges; }
    const BadgeInfo* GetNextUserBadge() const {
        return userBadges.nextBadge ? &*userBadges.nextBadge : nullptr;
    }
    void DownloadAllBadges();
    // Merges into the ascending list (exported for the tests of the merge rules).
    void AddBadgeInfo(BadgeInfo badge);
    // The badges of `result[key]` that pass ProcessData, merged; true when any was.
    bool AddBadgesFromServer(const nlohmann::json& result, const char* key);
    void SetNextBadgeFromServer(const nlohmann::json& result, const char* key, bool clearIfNotSet);
    void SaveUserBadges();

    // ---- Playground coins
    int32_t PlaygroundCoinsValue() const { return playgroundCoinsInfo.coinValue; }
    float PlaygroundCoinsPeriod(int numAmoebas) const;
    void ProcessPlaygroundCoinValueInfo(const BackendEventResponse& reply);
    // The record in use when `loaded` is trusted for this user id, else the defaults.
    static PlaygroundCoinsInfo TrustedPlaygroundCoinsInfo(const std::optional<PlaygroundCoinsInfo>& loaded,
                                                          const std::string& userId);

    // ---- Unauthenticated data (the account manager calls these together with IAPManager's)
    void SaveScoreInfo();
    void AddUnauthenticatedData(int64_t coins, int64_t points) override;
    bool HasUnauthenticatedData() const override { return scoreInfo.unauthenticatedInfo.HasData(); }
    void GetUnauthenticatedInfo(int32_t& coins, int32_t& points, int32_t& newAccount) const override;
    void NewUnauthenticatedTransactionGUID() override;
    void ResetUnauthenticatedData() override;
    engine::Guid GetNewDeviceAccountGUID() const override { return scoreInfo.deviceAccountGUID; }
    void MarkForNewDeviceAccount(bool newAccount, const engine::Guid& newDeviceGUID) override;
    // After the coin record failed its check: the pending amounts cannot be trusted either.
    void DropUnauthenticatedAmounts();
    std::string UnauthenticatedText() const override;

    // Writes the points not yet handed over (also called at quit).
    void SavePendingScore();

    void Awake() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

private:
    engine::Routine UploadRoutine();
    void LoadScoreRecord();
    void LoadPendingScore();
    void TakeOverOldPendingPoints();
    void LoadPlaygroundCoins();
    void ReadUploadReply(const BackendEventResponse& reply);
    engine::Guid BatchGUID() const;

    bool pendingScoreChanged_ = false;
    std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};
