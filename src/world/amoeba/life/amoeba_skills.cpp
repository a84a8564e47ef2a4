/*
 * Tracks how well one amoeba performs its skills and writes the record back as they change.
 * LoadValuesForAmoeba comes first, because saving and the genetic weighting both go through the
 * stored amoeba pointer. Skills are then registered, a session start applies forgetting for the
 * time away, and added experience raises the level. Both of those steps end in
 * CalculateNewSkillValue, which derives the level from the entry's accumulated totals.
 */
#include "world/amoeba/life/amoeba_skills.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "world/amoeba/life/amoeba_genetics.h"
#include "world/amoeba/life/amoeba_life_link.h"
#include "world/amoeba/life/life_records.h"

namespace {

double Clamp01(double v) {
    return std::clamp(v, 0.0, 1.0);
}

}  // namespace

void AmoebaSkills::LoadValuesForAmoeba(AmoebaLifeLink& owner) {
    // The pointer is kept, not owned, so the amoeba must outlive its use here. It is set before
    // the load because the fallback saves through it.
    amoeba = &owner;
    std::optional<AmoebaSkillsInfo> loaded = AmoebaFile::LoadAmoebaSkills(owner.AmoebaGUID());
    if (!loaded) {
        InitializeValuesForAmoeba(owner);
        return;
    }
    amoebaSkillsInfo = std::move(*loaded);
}

void AmoebaSkills::InitializeValuesForAmoeba(AmoebaLifeLink& owner) {
    amoeba = &owner;
    amoebaSkillsInfo = AmoebaSkillsInfo();
    SaveSkills(UploadPriority::Low);
}

void AmoebaSkills::SaveSkills(UploadPriority uploadPriority) {
    // Without an amoeba there is nothing to save under, so the call does nothing.
    if (!amoeba) return;
    AmoebaFile::AmoebaRecords records = LifeRecords(*amoeba);
    records.skills = &amoebaSkillsInfo;
    AmoebaFile::SaveAmoebaSkills(records, uploadPriority);
}

// Returns a pointer into the skill map, or null for an unknown ID, so callers can change the
// stored entry in place.
AmoebaSkills::AmoebaSkillEntry* AmoebaSkills::Find(std::string_view skillID) {
    auto it = amoebaSkillsInfo.skills.find(std::string(skillID));
    return it == amoebaSkillsInfo.skills.end() ? nullptr : &it->second;
}

const AmoebaSkills::AmoebaSkillEntry* AmoebaSkills::Find(std::string_view skillID) const {
    auto it = amoebaSkillsInfo.skills.find(std::string(skillID));
    return it == amoebaSkillsInfo.skills.end() ? nullptr : &it->second;
}

float AmoebaSkills::ValueWithStartingGenetics(const Weights& weights) const {
    const AmoebaStateGeneticValues* setPoints = nullptr;
    if (amoeba)
        if (AmoebaGenetics* genetics = amoeba->Genetics())
            if (genetics->geneticsRawValues.amoebaStateValues)
                setPoints = &*genetics->geneticsRawValues.amoebaStateValues;
    float sum = 0, total = 0;
    for (const auto& [key, w] : weights.rawValues) {
        // A state without a set point counts as 0 but its weight still enters the sum, pulling the
        // average down. Weights 1 and 0.5 with set points 0.8 and 0.2 give (0.8 + 0.1) / 1.5 =
        // 0.6; with no positive weight the result is 0.
        const float cw = std::clamp(w, 0.0f, 1.0f);
        float setPoint = 0;
        if (setPoints) {
            auto it = setPoints->geneticEntries.find(key);
            if (it != setPoints->geneticEntries.end()) setPoint = it->second.geneticValue;
        }
        sum += cw;
        total += cw * std::clamp(setPoint, 0.0f, 1.0f);
    }
    return sum > 0 ? total / sum : 0.0f;
}

AmoebaSkills::AmoebaSkillEntry& AmoebaSkills::CreateSkillEntry(
    std::string_view skillID, const Weights& startingWeights, float startingMaxValue,
    const Weights& learningWeights, double expertDuration, double forgetSeparation, double forgetSessions,
    const Range::FloatRange& overshootRange) {
    // An existing entry keeps its practice, forgetting and current level; only the parameters
    // below are set again, so registering a skill on every start loses no progress.
    AmoebaSkillEntry* entry = Find(skillID);
    if (!entry) {
        AmoebaSkillEntry fresh;
        fresh.versionCode = 1;
        fresh.id = std::string(skillID);
        entry = &(amoebaSkillsInfo.skills[fresh.id] = fresh);
    }
    // One personality value sets both the start and the overshoot: p = 0.6 with a maximum of 0.5
    // starts the skill at 0.3. Learning and forgetting factors add up to 1, so a fast learner
    // forgets slowly.
    const float p = ValueWithStartingGenetics(startingWeights);
    entry->startingValue = static_cast<double>(p) * static_cast<double>(startingMaxValue);
    entry->learningFactor = ValueWithStartingGenetics(learningWeights);
    entry->forgetFactor = 1 - entry->learningFactor;
    entry->overshoot = overshootRange.ValueInRange(p, false);
    entry->forgetSeparation = forgetSeparation;
    entry->forgetSessions = forgetSessions;
    entry->expertDuration = expertDuration;
    return *entry;
}

void AmoebaSkills::AddSkill(std::string_view skillID, const Weights& startingWeights, float startingMaxValue,
                            const Weights& learningWeights, double expertDuration, double forgetSeparation,
                            double forgetSessions, const Range::FloatRange& overshootRange) {
    AmoebaSkillEntry& entry =
        CreateSkillEntry(skillID, startingWeights, startingMaxValue, learningWeights, expertDuration,
                         forgetSeparation, forgetSessions, overshootRange);
    // The parameters may have changed, so the level of an existing entry is brought in line with
    // them.
    CalculateNewSkillValue(entry);
}

void AmoebaSkills::AddSimpleSkill(std::string_view skillID, float startingValue) {
    // Must be asked before CreateSkillEntry, after which the skill exists in any case. An existing
    // skill keeps the level it has reached.
    const bool existed = SkillExists(skillID);
    AmoebaSkillEntry& entry =
        CreateSkillEntry(skillID, Weights(), 0, Weights(), 0, 0, 1, Range::FloatRange(0, 0));
    if (existed) return;
    entry.currentValue = startingValue;
    SaveSkills(UploadPriority::Low);
}

bool AmoebaSkills::SkillExists(std::string_view skillID) const {
    return Find(skillID) != nullptr;
}

float AmoebaSkills::CurrentSkillLevel(std::string_view skillID) const {
    const AmoebaSkillEntry* entry = Find(skillID);
    if (!entry) {
        engine::Log::Warning("Could not obtain current level for missing dynamic " + std::string(skillID));
        return 0;
    }
    // Clamped on reading because the stored level can pass 1 through overshoot or be set to any
    // number.
    return std::clamp(entry->currentValue, 0.0f, 1.0f);
}

float AmoebaSkills::CalculateNewSkillValue(AmoebaSkillEntry& entry) const {
    // A simple skill, or one without an expert duration, has no curve to follow.
    if (entry.isSimpleSkill || !(entry.expertDuration > 0)) return entry.currentValue;
    // The learning factor picks the steepness. At x = 1 the normalized curve reaches about 0.999
    // for k = 6 but only about 0.16 for k = 1.
    const float k = kRange.ValueInRange(static_cast<float>(entry.learningFactor), false);
    auto curve = [k](double x) {
        const float exponent = -k * static_cast<float>(2 * x - 1);
        const float e = std::exp(exponent);
        return 1.0 /
               (12.0 / (static_cast<double>(k) * static_cast<double>(k)) * static_cast<double>(e) + 1.0);
    };
    const double l0 = curve(0);
    // Forgotten practice moves the amoeba back along the curve, never before its start.
    const double x = std::max(0.0, entry.totalExperience - entry.forgetValue) / entry.expertDuration;
    const double l1 = curve(x);
    // Shifts and rescales the curve so that no effective practice gives exactly 0.
    const double n = l0 == 0 ? l1 : (l1 - l0) / (1 - l0);
    // The baseline uses total experience without the forgotten part, so this share of the progress
    // survives long breaks.
    const double b = entry.startingValue + (1 - entry.startingValue) *
                                               static_cast<double>(maxBaselineImprovement) *
                                               Clamp01(entry.totalExperience / entry.expertDuration);
    // With start 0.2, no overshoot, k = 6 and half the expert duration practised, b is 0.2 + 0.8 *
    // 0.75 * 0.5 = 0.5 and n is about 0.748, giving a level near 0.874.
    const double value = b + n * (1 + entry.overshoot - b);
    // A result that is infinite or not a number leaves the previous level in place.
    if (std::isfinite(value)) entry.currentValue = static_cast<float>(value);
    return entry.currentValue;
}

void AmoebaSkills::AddSkillExperience(std::string_view skillID, double experienceDuration) {
    AmoebaSkillEntry* entry = Find(skillID);
    if (!entry) {
        engine::Log::Warning("Could not add experience for missing skill " + std::string(skillID));
    } else if (!entry->isSimpleSkill) {
        entry->totalExperience += experienceDuration;
        CalculateNewSkillValue(*entry);
        // MarkStartOfSkillSession measures the next break from this time.
        entry->lastExperience = engine::DateTime::Now();
        SaveSkills(UploadPriority::Low);
    }
    SaveSkills(UploadPriority::Low);
}

void AmoebaSkills::SetSkillCurrentValue(std::string_view skillID, float currentValue) {
    if (AmoebaSkillEntry* entry = Find(skillID))
        entry->currentValue = currentValue;
    else
        engine::Log::Warning("Could not set current skill value for missing skill " + std::string(skillID));
    SaveSkills(UploadPriority::Low);
}

// Call this before adding the session's experience: AddSkillExperience moves lastExperience to
// now, which would hide the break.
void AmoebaSkills::MarkStartOfSkillSession(std::string_view skillID) {
    AmoebaSkillEntry* entry = Find(skillID);
    if (!entry) {
        engine::Log::Warning("Could not mark start of missing skill: " + std::string(skillID));
        return;
    }
    const engine::DateTime now = engine::DateTime::Now();
    // Without any practice there is nothing to forget, so only the first session's time is noted.
    if (entry->totalExperience <= 0) {
        entry->firstExperience = now;
        return;
    }
    // A clock set back behind the last practice forgets nothing.
    const double t = std::max(0.0, (now - entry->lastExperience).TotalSeconds());
    entry->lastExperience = now;
    if (entry->forgetSessions > 0 && entry->forgetSeparation > 0) {
        // The loss grows with the square of the break. With expert duration 3600, forget factor
        // 0.5, three sessions and a break equal to forgetSeparation, 3600 * 0.5 / 9 = 200 is
        // forgotten; twice the break costs 800.
        const double forgotten = entry->expertDuration * entry->forgetFactor * t * t /
                                 (entry->forgetSeparation * entry->forgetSeparation) /
                                 (entry->forgetSessions * entry->forgetSessions);
        // Losses add up over sessions but cannot exceed the practice gained.
        entry->forgetValue =
            std::clamp(entry->forgetValue + forgotten, 0.0, std::max(0.0, entry->totalExperience));
    } else {
        // A zero separation or session count turns forgetting off, avoids the division by zero and
        // clears earlier losses.
        entry->forgetValue = 0;
    }
    CalculateNewSkillValue(*entry);
    SaveSkills(UploadPriority::Low);
}
