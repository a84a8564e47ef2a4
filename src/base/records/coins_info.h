#pragma once
// The coin record (userinfo/generalc.dat, never uploaded: the backend keeps its own balance): the
// local copy of the balance, the device-account mark and the coins and points still to be sent.

#include <cstdint>
#include <string>
#include <string_view>

#include "base/records/unauthenticated_info.h"
#include "engine/core/guid.h"

struct CoinsInfo {
    static constexpr std::string_view RecordClassName = "IAPManager+CoinsInfo";

    int32_t versionCode = 1;
    int32_t numberOfCoins = 0;
    engine::Guid deviceAccountGUID;
    UnauthenticatedInfo unauthenticatedInfo;

    template <class Visitor>
    void VisitFields(Visitor& v) {
        v.Field("versionCode", versionCode);
        v.Field("numberOfCoins", numberOfCoins);
        v.Field("deviceAccountGUID", deviceAccountGUID);
        v.Field("unauthenticatedInfo", unauthenticatedInfo);
    }
};

// The companion of the coin and points records (userinfo/generalcs.dat, never uploaded): a salted
// hash of each, so that a balance or a pending amount edited outside the game is noticed.
struct CoinsSeal {
    static constexpr std::string_view RecordClassName = "IAPManager+CoinsSeal";

    int32_t versionCode = 1;
    std::string coinsHash;  // empty: none stored yet
    std::string scoreHash;

    template <class Visitor>
    void VisitFields(Visitor& v) {
        v.Field("versionCode", versionCode);
        v.Field("coinsHash", coinsHash);
        v.Field("scoreHash", scoreHash);
    }
};
