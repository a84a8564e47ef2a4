#pragma once
// How good one amoeba is at the activities that have a skill (skills.dat). A learnable skill grows
// with practice along a logistic curve from a start set by the amoeba's personality and is partly
// forgotten when sessions lie far apart; a simple skill is a number its behaviour sets itself.

#include <string>
#include <string_view>

#include "base/geometry/float_range.h"
#include "base/records/amoeba_skill_entry.h"
#include "base/records/amoeba_skills_info.h"
#include "base/records/amoeba_state_values.h"
#include "base/records/upload_priority.h"

class AmoebaLifeLink;

class AmoebaSkills {
public:
    using AmoebaSkillsInfo = ::AmoebaSkillsInfo;
    using AmoebaSkillEntry = ::AmoebaSkillEntry;
    // A plain weight vector over state keys.
    using Weights = ::AmoebaStateValues;

    static constexpr float maxBaselineImprovement = 0.75f;
    static constexpr float forgettingScale = 1;

    AmoebaSkillsInfo amoebaSkillsInfo;
    AmoebaLifeLink* amoeba = nullptr;
    Range::FloatRange kRange{1, 6};

    void LoadValuesForAmoeba(AmoebaLifeLink& amoeba);
    void InitializeValuesForAmoeba(AmoebaLifeLink& amoeba);

    void AddSkill(std::string_view skillID, const Weights& startingWeights, float startingMaxValue,
                  const Weights& learningWeights, double expertDuration, double forgetSeparation,
                  double forgetSessions, const Range::FloatRange& overshootRange);
    void AddSimpleSkill(std::string_view skillID, float startingValue);
    bool SkillExists(std::string_view skillID) const;
    float CurrentSkillLevel(std::string_view skillID) const;
    void AddSkillExperience(std::string_view skillID, double experienceDuration);
    void SetSkillCurrentValue(std::string_view skillID, float currentValue);
    void MarkStartOfSkillSession(std::string_view skillID);

    // T / S over the weights, T weighting each state's clamped set point.
    float ValueWithStartingGenetics(const Weights& weights) const;
    // The level of an entry from its practice (kept for a simple skill or without an expert
    // duration); stored in the entry and returned.
    float CalculateNewSkillValue(AmoebaSkillEntry& entry) const;

    void SaveSkills(UploadPriority uploadPriority);

private:
    AmoebaSkillEntry& CreateSkillEntry(std::string_view skillID, const Weights& startingWeights,
                                       float startingMaxValue, const Weights& learningWeights,
                                       double expertDuration, double forgetSeparation, double forgetSessions,
                                       const Range::FloatRange& overshootRange);
    AmoebaSkillEntry* Find(std::string_view skillID);
    const AmoebaSkillEntry* Find(std::string_view skillID) const;
};
