#pragma once
// The mini games' ad pacing, kept in userinfo/generalmini.dat on this device only: playing earns
// ad points (some when a game starts, some per second of play up to a cap when it ends, by each
// mini game's own entry or the manager's defaults), and a full-screen ad is due once the points
// reach the threshold of the next ad. Every showInternalAdEveryN-th ad is the game's own.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct SingleMiniGameAdvertisingSettings {
    static constexpr std::string_view RecordClassName =
        "AdvertisingManager+SingleMiniGameAdvertisingSettings";

    int32_t versionCode = 1;
    std::string miniGameName;  // the mini game's leaderboard id, matched exactly
    double pointsPerSession = 0;
    double pointsPerSecond = 0;
    double maxPointsForDuration = 0;
    int64_t numberOfGamesStarted = 0;

    SingleMiniGameAdvertisingSettings() = default;
    SingleMiniGameAdvertisingSettings(std::string name, double perSession, double perSecond,
                                      double maxForDuration)
        : miniGameName(std::move(name)),
          pointsPerSession(perSession),
          pointsPerSecond(perSecond),
          maxPointsForDuration(maxForDuration) {}

    void UpdateSettings(std::string name, double perSession, double perSecond, double maxForDuration) {
        miniGameName = std::move(name);
        pointsPerSession = perSession;
        pointsPerSecond = perSecond;
        maxPointsForDuration = maxForDuration;
    }

    template <class Visitor>
    void VisitFields(Visitor& v) {
        v.Field("versionCode", versionCode);
        v.Field("miniGameName", miniGameName);
        v.Field("pointsPerSession", pointsPerSession);
        v.Field("pointsPerSecond", pointsPerSecond);
        v.Field("maxPointsForDuration", maxPointsForDuration);
        v.Field("numberOfGamesStarted", numberOfGamesStarted);
    }
};

struct MiniGameAdvertisingSettings {
    static constexpr std::string_view RecordClassName = "AdvertisingManager+MiniGameAdvertisingSettings";
    static constexpr double defaultPointsForFirstAd = 100.0;
    static constexpr double defaultPointsForSubsequentAd = 100.0;

    int32_t versionCode = 1;
    float allowSkipAfter = 5;          // seconds before the own ad can be skipped
    int32_t showInternalAdEveryN = 5;  // 0: the own ad only when no network ad is ready
    double numberOfPoints = 0;
    int64_t numberOfAdsShown = 0;
    int64_t lastInternalAd = 0;  // numberOfAdsShown when the last own ad was shown
    double pointsForFirstAd = defaultPointsForFirstAd;
    double pointsForSubsequentAd = defaultPointsForSubsequentAd;
    std::vector<SingleMiniGameAdvertisingSettings> gameSettings;

    // The entry of that mini game, or null.
    SingleMiniGameAdvertisingSettings* Find(std::string_view miniGameName);
    // A game of that mini game started: its entry (or the defaults) gives its points.
    void MiniGameStarted(std::string_view name, const SingleMiniGameAdvertisingSettings& defaults);
    // A game ended after `duration` seconds (a negative one counts as 0): points per second, capped.
    void MiniGameEnded(std::string_view name, double duration,
                       const SingleMiniGameAdvertisingSettings& defaults);
    // The entry of that name takes the three numbers (keeping its count of games), or a new one is added.
    void UpdateSettings(const std::string& miniGameName, double pointsPerSession, double pointsPerSecond,
                        double maxPointsForDuration);
    // Whether an ad is due now for that mini game.
    bool ShouldShowAd(std::string_view miniGameName);
    // Whether the due ad is the game's own: its turn came (every showInternalAdEveryN-th ad), or
    // the ads service has none ready.
    bool ChooseInternalAd(bool serviceAdReady) const;
    // A shown ad (finished or skipped) counted: the points drop to the threshold just met, so the
    // next ad needs a full pointsForSubsequentAd of new points.
    void CountShownAd(bool wasInternal);
    // The threshold at which the latest counted ad was due.
    double ThresholdOfLastAd() const {
        return pointsForFirstAd + pointsForSubsequentAd * double(numberOfAdsShown - 1);
    }
    // Repairs of damaged values, after the file is read and after the server's values are taken.
    void OnDeserialized();

    template <class Visitor>
    void VisitFields(Visitor& v) {
        v.Field("versionCode", versionCode);
        v.Field("allowSkipAfter", allowSkipAfter);
        v.Field("showInternalAdEveryN", showInternalAdEveryN);
        v.Field("numberOfPoints", numberOfPoints);
        v.Field("numberOfAdsShown", numberOfAdsShown);
        v.Field("lastInternalAd", lastInternalAd);
        v.Field("pointsForFirstAd", pointsForFirstAd);
        v.Field("pointsForSubsequentAd", pointsForSubsequentAd);
        v.Field("gameSettings", gameSettings);
    }
};
