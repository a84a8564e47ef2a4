#pragma once
// The points record (userinfo/generalsci.dat, never uploaded). It holds no point total, since
// points are counted on the backend: only this record's copy of the unauthenticated data and the
// device-account mark. Points gathered but not yet handed to the backend wait in their own record
// (userinfo/generalscp.dat, never uploaded), so that a restart before a login loses none.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/records/unauthenticated_info.h"
#include "engine/core/guid.h"

// One gathered amount for a score id.
struct ScoreEntry {
    static constexpr std::string_view RecordClassName = "ScoreManager+ScoreEntry";
    static constexpr bool RecordIsValueType = true;

    std::string scoreID;
    float scoreMultiplier = 0;

    template <class Visitor>
    void VisitFields(Visitor& v) {
        v.Field("scoreID", scoreID);
        v.Field("scoreMultiplier", scoreMultiplier);
    }
};

struct ScoreInfo {
    static constexpr std::string_view RecordClassName = "ScoreManager+ScoreInfo";

    int32_t versionCode = 1;
    UnauthenticatedInfo unauthenticatedInfo;
    engine::Guid deviceAccountGUID;

    template <class Visitor>
    void VisitFields(Visitor& v) {
        v.Field("versionCode", versionCode);
        v.Field("unauthenticatedInfo", unauthenticatedInfo);
        v.Field("deviceAccountGUID", deviceAccountGUID);
    }
};

struct PendingScoreInfo {
    static constexpr std::string_view RecordClassName = "ScoreManager+PendingScoreInfo";

    int32_t versionCode = 1;
    std::vector<ScoreEntry> scoreEntries;
    int32_t score = 0;

    template <class Visitor>
    void VisitFields(Visitor& v) {
        v.Field("versionCode", versionCode);
        v.Field("scoreEntries", scoreEntries);
        v.Field("score", score);
    }
};
