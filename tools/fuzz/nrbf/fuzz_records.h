#pragma once
// The record types the fuzzer reads streams into: every record class the game stores as a file,
// and one record with a field of every kind.

#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "base/geometry/float2.h"
#include "base/records/account_valid_info.h"
#include "base/records/amoeba_exploration_info.h"
#include "base/records/amoeba_exposure_data.h"
#include "base/records/amoeba_group_values.h"
#include "base/records/amoeba_skills_info.h"
#include "base/records/amoeba_state_values.h"
#include "base/records/combined_amoeba_sphere_state.h"
#include "base/records/family_values.h"
#include "base/records/genetics_values.h"
#include "base/records/snapshots_data.h"
#include "base/records/structure_values.h"
#include "base/records/traits_values.h"
#include "engine/storage/record.h"

// The root classes of the game's record files: an amoeba's eleven (two of them exposure data),
// its group and the account marker. A record class the game starts to store joins this list.
using StoredRecords =
    std::tuple<GeneticsValues, TraitsValues, StructureValues, FamilyValues, AmoebaExplorationInfo,
               CombinedAmoebaSphereState, AmoebaSkillsInfo, AmoebaStateValues, SnapshotsData,
               AmoebaExposureData, AmoebaGroupValues, AccountValidInfo>;

enum class FuzzKind : int16_t { A = 0, B = 5 };
constexpr std::string_view RecordEnumName(FuzzKind) {
    return "Fuzz+Kind";
}

struct FuzzLeaf {
    static constexpr std::string_view RecordClassName = "Fuzz+Leaf";
    std::string text;
    std::vector<FuzzLeaf> children;
    template <class V>
    void VisitFields(V& v) {
        v.Field("text", text);
        v.Field("children", children);
    }
};

struct FuzzAll {
    static constexpr std::string_view RecordClassName = "Fuzz+All";
    int32_t versionCode = 1;
    bool flag = false;
    uint8_t byteValue = 0;
    int64_t longValue = 0;
    double number = 0;
    std::string text;
    engine::DateTime when;
    engine::Guid guid;
    FuzzKind kind = FuzzKind::A;
    Float3 point;
    FuzzLeaf leaf;
    std::optional<FuzzLeaf> maybe;
    std::vector<std::string> words;
    std::vector<engine::Guid> guids;
    std::vector<Float4> colours;
    std::vector<FuzzKind> kinds;
    std::vector<std::vector<uint16_t>> nested;
    engine::RecordArray<Float2> points;
    engine::RecordArray<engine::DateTime> dates;
    std::map<std::string, float> weights;
    std::map<std::string, FuzzLeaf> leaves;
    template <class V>
    void VisitFields(V& v) {
        v.Field("versionCode", versionCode);
        v.Field("flag", flag);
        v.Field("byteValue", byteValue);
        v.Field("longValue", longValue);
        v.Field("number", number);
        v.Field("text", text);
        v.Field("when", when);
        v.Field("guid", guid);
        v.Field("kind", kind);
        v.Field("point", point);
        v.Field("leaf", leaf);
        v.Field("maybe", maybe);
        v.Field("words", words);
        v.Field("guids", guids);
        v.Field("colours", colours);
        v.Field("kinds", kinds);
        v.Field("nested", nested);
        v.Field("points", points);
        v.Field("dates", dates);
        v.Field("weights", weights);
        v.Field("leaves", leaves);
    }
};
