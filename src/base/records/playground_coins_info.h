#pragma once
// The playground coin settings the backend sent (userinfo/playc.dat, never uploaded): what a
// collected playground coin is worth and how often one comes, with the salted hash that says the
// file is the one the game wrote for this user.

#include <cstdint>
#include <string>
#include <string_view>

struct PlaygroundCoinsInfo {
    static constexpr std::string_view RecordClassName = "ScoreManager+PlaygroundCoinsInfo";
    // The periods that replace one of 0 or less.
    static constexpr float defaultCoinPeriod = 40.0f;
    static constexpr float defaultCoin3Period = 60.0f;

    int32_t versionCode = 1;
    int32_t coinValue = 5;
    float coinPeriod = defaultCoinPeriod;
    float coin3Period = defaultCoin3Period;
    std::string hash;  // empty: never stored by a settings update

    std::string ToString() const;

    template <class Visitor>
    void VisitFields(Visitor& v) {
        v.Field("versionCode", versionCode);
        v.Field("coinValue", coinValue);
        v.Field("coinPeriod", coinPeriod);
        v.Field("coin3Period", coin3Period);
        v.Field("hash", hash);
    }
};
