#pragma once
// The cached daily-alien award settings (userinfo/generalal.dat, kept on the device only): the
// server's settings keys in server order, one parameter set per distinct key, and an integrity
// hash that the enclosure manager works out and checks.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// One award parameter set of the alien's visit.
struct AlienParameters {
    static constexpr std::string_view RecordClassName = "EnclosureManager+AlienParameters";

    float awardItemProbability = 0;
    int32_t awardCoinsAverage = 0;
    int32_t awardCoinsMax = 0;
    int32_t awardCoinsMin = 0;
    float awardCoinsStdDev = 0;
    float awardFoodProbability = 0;
    bool isValid = false;

    std::string ToString() const;

    template <class Visitor>
    void VisitFields(Visitor& v) {
        v.Field("awardItemProbability", awardItemProbability);
        v.Field("awardCoinsAverage", awardCoinsAverage);
        v.Field("awardCoinsMax", awardCoinsMax);
        v.Field("awardCoinsMin", awardCoinsMin);
        v.Field("awardCoinsStdDev", awardCoinsStdDev);
        v.Field("awardFoodProbability", awardFoodProbability);
        v.Field("isValid", isValid);
    }
};

struct AlienSettings {
    static constexpr std::string_view RecordClassName = "EnclosureManager+AlienSettings";

    int32_t versionCode = 0;
    std::vector<std::string> settingsKeys;
    std::map<std::string, AlienParameters> settingsParameters;
    std::string hash;  // empty: none

    template <class Visitor>
    void VisitFields(Visitor& v) {
        v.Field("versionCode", versionCode);
        v.Field("settingsKeys", settingsKeys);
        v.Field("settingsParameters", settingsParameters);
        v.Field("hash", hash);
    }
};
