/*
 * Moves one amoeba's state values around its genetic set points and keeps them on record. Loading
 * or initialising fills rawValues, taking missing keys from the genetic entry or a random start.
 * Awards then go through AddStateUnits, which scales them by sensitivity and curve slope and
 * clamps them to the genetic limits, while SaveStates stamps the time and writes the result. The
 * table from stateInfo supplies the constants for each state. A load or initialise call has to
 * come first, because without an owner the genetic look-ups give null and nothing is saved.
 */
#include "world/amoeba/life/amoeba_state_dynamics.h"

#include <algorithm>
#include <cmath>

#include "base/shell/managers/asset_manager.h"
#include "engine/core/log.h"
#include "engine/core/number_format.h"
#include "engine/core/random.h"
#include "world/amoeba/life/amoeba_genetics.h"
#include "world/amoeba/life/amoeba_life_link.h"
#include "world/amoeba/life/life_records.h"

using Info = AmoebaStateDynamics::AmoebaStateInfo;
using GraphType = AmoebaStateDynamics::GraphType;

namespace {

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

}  // namespace

// ---- The state table

Info::AmoebaStateInfo(std::string_view stateKey, std::string stateTitle, bool positive, std::string iconFile,
                      DetailLevel detail, float minPositive, float minNegative, FloatRange starting,
                      float overshootMax, float undershootMax, float positiveScale, float negativeScale,
                      const std::array<GraphType, 4>& graphs)
    : state(stateKey),
      title(std::move(stateTitle)),
      isPositiveState(positive),
      iconResourceFile(std::move(iconFile)),
      detailLevel(detail),
      minPositiveSensitivity(minPositive),
      minNegativeSensitivity(minNegative),
      startingRange(starting),
      maxOvershoot(overshootMax),
      maxUndershoot(undershootMax),
      positiveSensitivityScale(positiveScale),
      negativeSensitivityScale(negativeScale),
      changeGraphTypes(graphs) {}

std::shared_ptr<engine::Sprite> Info::icon() const {
    // The flag is set only once a manager exists, so a call made too early is tried again later. A
    // null icon returned by the manager is remembered and not asked for again.
    if (!iconLoaded_ && !iconResourceFile.empty()) {
        if (AssetManager* assets = AssetManager::Manager()) {
            icon_ = assets->GetHealthIcon(iconResourceFile);
            iconLoaded_ = true;
        }
    }
    return icon_;
}

float Info::RandomStartingValue() const {
    return startingRange.RandomValueInRange();
}

// The factor raises only the lower bound, to at most half the maximum. With maxOvershoot 0.1,
// factor 0 draws from 0 to 0.1 and factor 1 from 0.05 to 0.1.
float Info::RandomOvershoot(float increaseFactor) const {
    return engine::Random::Range(Clamp01(increaseFactor) * maxOvershoot * 0.5f, maxOvershoot);
}

float Info::RandomUndershoot(float increaseFactor) const {
    return engine::Random::Range(Clamp01(increaseFactor) * maxUndershoot * 0.5f, maxUndershoot);
}

// The barriers swap roles for a negative state, where 0.7 bounds the bad range and 0.3 the warning
// range. Both comparisons are strict, so a value exactly on the barrier is not yet bad.
bool Info::IsInBadRange(float value) const {
    value = Clamp01(value);
    return isPositiveState ? value < stateBarBadBarrier : value > stateBarWarningBarrier;
}

// Takes in the edge that IsInBadRange leaves out, so the two ranges meet without gap or overlap.
// Exactly 0.3 is a warning for a positive state but good for a negative one.
bool Info::IsInWarningRange(float value) const {
    value = Clamp01(value);
    return isPositiveState ? value < stateBarWarningBarrier && value >= stateBarBadBarrier
                           : value > stateBarBadBarrier && value <= stateBarWarningBarrier;
}

engine::Color Info::ColorForValue(float value) const {
    if (IsInBadRange(value)) return stateBarBadColor;
    if (IsInWarningRange(value)) return stateBarWarningColor;
    return stateBarGoodColor;
}

// The result points into the table's own rows. For the table from stateInfo it stays valid until
// program exit, as those rows don't change after they are built.
const Info* AmoebaStateDynamics::StateInfoTable::find(std::string_view key) const {
    for (const Info& info : rows_)
        if (info.state == key) return &info;
    return nullptr;
}

const AmoebaStateDynamics::StateInfoTable& AmoebaStateDynamics::stateInfo() {
    // Built once, on the first call, and shared by every amoeba.
    static const StateInfoTable table = [] {
        using D = Info::DetailLevel;
        struct Column {
            const char* title;
            const char* icon;
            D detail;
            float positiveScale, negativeScale;
        };
        constexpr float fast = 1.5f * fastPositiveSensitivityScale;
        // A scale of 0 means awards can't move a state, so those five traits stay where they
        // started unless SetStateValue is used. Mood, Stress and Boredom move at 3 both ways,
        // while Hunger rises at 1 and falls at 2.
        const std::array<Column, 10> columns = {{
            {"Mood", "health-mood", D::Low, fast, 1.5f * fastNegativeSensitivityScale},
            {"Hunger", "health-hunger", D::Low, hungerPositiveSensitivityScale, fastNegativeSensitivityScale},
            {"Stress", "health-stress", D::Low, fast, 1.5f * fastNegativeSensitivityScale},
            {"Boredom", "health-boredom", D::Low, fast, 1.5f * fastNegativeSensitivityScale},
            {"Intelligence", "", D::High, noSensitivityScale, noSensitivityScale},
            {"Curiosity", "", D::High, noSensitivityScale, noSensitivityScale},
            {"PhysicalAbility", "", D::High, noSensitivityScale, noSensitivityScale},
            {"Friendliness", "", D::High, noSensitivityScale, noSensitivityScale},
            {"Creativity", "", D::High, noSensitivityScale, noSensitivityScale},
            {"Dirtiness", "", D::NeverShow, dirtinessSensitivityScale, dirtinessSensitivityScale},
        }};
        std::vector<Info> rows;
        // Rows and columns are paired by position, not by key. Both lists must keep the same order
        // and length, or a state would get another's title and scales.
        for (size_t i = 0; i < AmoebaStateTable::rows.size(); ++i) {
            const AmoebaStateRow& row = AmoebaStateTable::rows[i];
            const Column& c = columns[i];
            rows.emplace_back(row.key, c.title, row.isPositiveState, c.icon, c.detail,
                              row.minPositiveSensitivity, row.minNegativeSensitivity,
                              FloatRange(row.startingRangeA, row.startingRangeB), row.maxOvershoot,
                              row.maxUndershoot, c.positiveScale, c.negativeScale, linearChangeGraphs);
        }
        return StateInfoTable(std::move(rows));
    }();
    return table;
}

// ---- Selection weights

AmoebaStateDynamics::SelectionWeightEntry::SelectionWeightEntry(float w, GraphType graph, float mul)
    : weight(w), graphType(graph), weightMulWithoutSum(mul) {}

// The sign of the weight picks the direction: zero or more rises from 0 to 1 with v, negative
// falls from 1 to 0. For SlowFast at 0.5 that gives 0.25 rising and about 0.71 falling. The value
// must lie in 0..1, since outside it a square root can become NaN.
float AmoebaStateDynamics::SelectionWeightEntry::CurveValue(float v) const {
    const bool rising = weight >= 0;
    switch (graphType) {
        case GraphType::SlowFast:
            return rising ? v * v : std::sqrt(1 - v);
        case GraphType::Linear:
            return rising ? v : 1 - v;
        case GraphType::FastSlow:
            return rising ? std::sqrt(v) : (1 - v) * (1 - v);
        case GraphType::SlowFastSlow:
            // Both halves give 0.5 at v = 0.5, so the curve has no jump in the middle.
            if (v <= 0.5f) return rising ? 2 * v * v : 1 - 2 * v * v;
            return rising ? 0.5f + 0.5f * std::sqrt(2 * (v - 0.5f)) : 2 * (1 - v) * (1 - v);
    }
    engine::Log::Error(engine::StringFormat("Missing case for selection weight graph type: {0}",
                                            static_cast<int>(graphType)));
    return 0;
}

float AmoebaStateDynamics::SelectionWeightEntry::GetSelectionWeight(float value) const {
    // The absolute weight is enough here because CurveValue has already used the sign.
    return CurveValue(value) * weightMulWithoutSum * std::abs(weight);
}

float AmoebaStateDynamics::GetSelectionWeight(const SelectionWeights* weights) const {
    if (!weights) return 0;
    float sum = 0, total = 0;
    for (const auto& [key, entry] : *weights) {
        // Clamped because stored values may overshoot 0..1, which CurveValue can't take. A missing
        // state counts as 0, which gives a negative weight its full curve value.
        const float v = GetStateValue(key, true);
        sum += std::abs(entry.weight);
        total += entry.GetSelectionWeight(v);
    }
    // An empty table or one with only zero weights gives 0 instead of a division by zero.
    return sum > 0 ? total / sum : 0;
}

// ---- Loading and fresh values

void AmoebaStateDynamics::LoadValuesForAmoeba(AmoebaLifeLink& owner) {
    // Only the address is kept, so the owner must outlive its use here. It is set before any value
    // is filled, because GeneticEntry reads the genetics through it.
    amoeba = &owner;
    std::optional<AmoebaStateValues> loaded = AmoebaFile::LoadAmoebaStateValues(owner.AmoebaGUID());
    // Without a record the fresh values stay in memory until a later save.
    if (!loaded) {
        InitializeValuesForAmoeba(owner);
        timeSinceLastSession = 0;
        return;
    }
    amoebaStateValues = std::move(*loaded);
    timeSinceLastSession = (engine::DateTime::Now() - amoebaStateValues.lastActiveTime).TotalSeconds();
    // A clock set back behind the last save means no time away, not a negative one.
    if (timeSinceLastSession < 0) {
        engine::Log::Warning(engine::StringFormat(
            "The device clock is behind the amoeba's last save by {0:0} seconds; counting no time away.",
            -timeSinceLastSession));
        timeSinceLastSession = 0;
    }
    // Saving at once keeps a randomly drawn start from being drawn anew at the next load. This
    // save leaves lastActiveTime as it was loaded.
    if (InitializeMissingValues()) SaveStateRecord(UploadPriority::High);
}

void AmoebaStateDynamics::InitializeValuesForAmoeba(AmoebaLifeLink& owner) {
    amoeba = &owner;
    timeSinceLastSession = 0;
    // Replaces the whole record, including the last active time and the metrics. The freeze list
    // is separate and stays in force.
    amoebaStateValues = AmoebaStateValues();
    InitializeMissingValues();
}

bool AmoebaStateDynamics::InitializeMissingValues() {
    bool added = false;
    for (const Info& info : stateInfo()) {
        // Values already present are kept, so calling this again does not undo progress.
        if (amoebaStateValues.rawValues.contains(info.state)) continue;
        const AmoebaStateGeneticEntry* entry = GeneticEntry(info.state);
        // Written directly, so a frozen state still gets its first value. The genetics should be
        // in place by now, or the state starts at a random value instead of its set point.
        amoebaStateValues.rawValues[info.state] = entry ? entry->geneticValue : info.RandomStartingValue();
        added = true;
    }
    return added;
}

double AmoebaStateDynamics::TimeSinceLastSession() const {
    // The member starts at -1 and both loading and initialising replace it with zero or more, so a
    // negative value means neither has run.
    if (timeSinceLastSession < 0)
        engine::Log::Warning("Trying to get TimeSinceLastSession before amoeba has been loaded/initialized.");
    return timeSinceLastSession;
}

// ---- Reading, writing and awards

const AmoebaStateDynamics::AmoebaStateGeneticEntry* AmoebaStateDynamics::GeneticEntry(
    std::string_view key) const {
    return EntryFor(std::string(key));
}

const AmoebaStateDynamics::AmoebaStateGeneticEntry* AmoebaStateDynamics::EntryFor(
    const std::string& key) const {
    // Any missing link gives null: no owner, no genetics, no genetic state values or no entry for
    // the key. Callers then use 0 as the set point, and AddStateUnits also uses sensitivity 0.
    if (!amoeba) return nullptr;
    AmoebaGenetics* genetics = amoeba->Genetics();
    if (!genetics || !genetics->geneticsRawValues.amoebaStateValues) return nullptr;
    const auto& entries = genetics->geneticsRawValues.amoebaStateValues->geneticEntries;
    auto it = entries.find(key);
    return it == entries.end() ? nullptr : &it->second;
}

float AmoebaStateDynamics::GetStateValue(std::string_view key, bool clamped) const {
    auto it = amoebaStateValues.rawValues.find(std::string(key));
    // A missing key is reported and read as 0, but not added to the map.
    if (it == amoebaStateValues.rawValues.end()) {
        engine::Log::Warning("Missing state value for key " + std::string(key));
        return 0;
    }
    return clamped ? Clamp01(it->second) : it->second;
}

float AmoebaStateDynamics::SetStateValue(std::string_view key, float value) {
    std::string k(key);
    // While frozen, the caller gets the value actually held, or 0 if there is none, and not the
    // one it asked for.
    if (IsFrozen(key)) {
        auto it = amoebaStateValues.rawValues.find(k);
        return it == amoebaStateValues.rawValues.end() ? 0 : it->second;
    }
    // An undershoot of 0.1 and an overshoot of 0.2 allow -0.1 to 1.2. Without a genetic entry the
    // value is stored unclamped.
    if (const AmoebaStateGeneticEntry* entry = GeneticEntry(key))
        value = std::clamp(value, -entry->undershoot, 1 + entry->overshoot);
    amoebaStateValues.rawValues[k] = value;
    return value;
}

// A change is good when it raises a positive state or lowers a negative one. With multipliers 2
// and 0.5, Hunger -5 becomes -10 and Hunger +5 becomes 2.5. An unknown key passes as positive
// here, but the single-key call then ignores it.
void AmoebaStateDynamics::AddStateUnits(const StateUnits& units, float goodMultiplier, float badMultiplier) {
    for (const auto& [key, u] : units) {
        const Info* info = GetStateInfo(key);
        const bool positive = !info || info->isPositiveState;
        const bool good = u == 0 || (u > 0) == positive;
        AddStateUnits(key, (good ? goodMultiplier : badMultiplier) * u);
    }
}

// Compares the raw value with the set point. Exactly on target, an increase counts as above and a
// decrease as below, so both are treated as moves away from it. Zero units count as a decrease.
AmoebaStateDynamics::ChangeDirection AmoebaStateDynamics::DirectionOf(std::string_view key,
                                                                      float units) const {
    const AmoebaStateGeneticEntry* entry = GeneticEntry(key);
    const float g = entry ? entry->geneticValue : 0;
    const float v = GetStateValue(key, false);
    if (units > 0)
        return v >= g ? ChangeDirection::IncreaseAboveTarget : ChangeDirection::IncreaseBelowTarget;
    return v > g ? ChangeDirection::DecreaseAboveTarget : ChangeDirection::DecreaseBelowTarget;
}

// Gives the speed of change by distance from the set point. Each curve averages 0.5 over distances
// 0 to 1, so they differ in where the change happens: SlowFast is fastest far away, FastSlow near
// the target, and SlowFastSlow peaks at 0.5. Overshoot can push the distance past 1, hence the
// clamping.
float AmoebaStateDynamics::SlopeAtDistanceFromZero(float d, GraphType graph) {
    switch (graph) {
        case GraphType::SlowFast:
            return Clamp01(d);
        case GraphType::Linear:
            return 0.5f;
        case GraphType::FastSlow:
            return Clamp01(1 - d);
        case GraphType::SlowFastSlow:
            return d <= 0.5f ? Clamp01(2 * d) : Clamp01(2 * (1 - d));
    }
    engine::Log::Error(engine::StringFormat("Missing case for GraphType: {0}", static_cast<int>(graph)));
    return 0;
}

float AmoebaStateDynamics::SlopeAtValue(std::string_view key, float units) const {
    const Info* info = GetStateInfo(key);
    if (!info) return 0;
    const AmoebaStateGeneticEntry* entry = GeneticEntry(key);
    const float g = entry ? entry->geneticValue : 0;
    const float v = GetStateValue(key, false);
    const GraphType graph = info->changeGraphTypes[static_cast<size_t>(DirectionOf(key, units))];
    // The floor keeps a value from getting stuck where a curve gives 0, such as SlowFast exactly
    // at the set point.
    const float s = std::max(SlopeAtDistanceFromZero(std::abs(v - g), graph), minSlope);
    return units > 0 ? s : -s;
}

// For units 10 on a state at 0.4 with scale 3, sensitivity 0.8 and a linear slope of 0.5, the step
// is 3 * 0.8 * 0.5 * (10 * 0.01) = 0.12, giving 0.52 before the clamp.
void AmoebaStateDynamics::AddStateUnits(std::string_view key, float units) {
    // An award to a frozen state is dropped, not kept for later.
    if (IsFrozen(key)) return;
    const Info* info = GetStateInfo(key);
    if (!info) return;
    // One look-up of the value and of the genetic entry: awards run for every amoeba every second.
    const AmoebaStateGeneticEntry* entry = EntryFor(info->state);
    auto it = amoebaStateValues.rawValues.find(info->state);
    if (it == amoebaStateValues.rawValues.end()) {
        engine::Log::Warning("Missing state value for key " + info->state);
        // Starts the missing state at 0 and renews the iterator, which pointed at the end and
        // could not be written through.
        it = amoebaStateValues.rawValues.emplace(info->state, 0.0f).first;
    }
    const float v = it->second;
    const float g = entry ? entry->geneticValue : 0.0f;
    ChangeDirection direction;
    // The same choice as in DirectionOf, repeated on the values already fetched. Change both
    // together, or SlopeAtValue will no longer match the real awards.
    if (units > 0)
        direction = v >= g ? ChangeDirection::IncreaseAboveTarget : ChangeDirection::IncreaseBelowTarget;
    else
        direction = v > g ? ChangeDirection::DecreaseAboveTarget : ChangeDirection::DecreaseBelowTarget;
    const GraphType graph = info->changeGraphTypes[static_cast<size_t>(direction)];
    float slope = std::max(SlopeAtDistanceFromZero(std::abs(v - g), graph), minSlope);
    // The slope carries the sign, because the units enter the step as an absolute value.
    if (units <= 0) slope = -slope;
    const float scale = units > 0 ? info->positiveSensitivityScale : info->negativeSensitivityScale;
    // Without a genetic entry the sensitivity is 0, so the award leaves the value unchanged.
    const float sensitivity =
        entry ? (units > 0 ? entry->positiveSensitivity : entry->negativeSensitivity) : 0.0f;
    float value = v + scale * sensitivity * slope * std::abs(units * unitsScale);
    if (entry) value = std::clamp(value, -entry->undershoot, 1 + entry->overshoot);
    it->second = value;
}

void AmoebaStateDynamics::FreezeState(std::string_view key) {
    // Keeps each key in the list once. Freezes aren't counted, so a single UnfreezeState ends any
    // number of FreezeState calls for that key.
    if (!IsFrozen(key)) freezeStates.emplace_back(key);
}

void AmoebaStateDynamics::UnfreezeState(std::string_view key) {
    std::erase(freezeStates, std::string(key));
}

void AmoebaStateDynamics::FreezeAllStates() {
    for (const Info& info : stateInfo()) FreezeState(info.state);
}

void AmoebaStateDynamics::UnfreezeAllStates() {
    // Also lifts freezes set one by one before FreezeAllStates.
    freezeStates.clear();
}

bool AmoebaStateDynamics::IsFrozen(std::string_view key) const {
    return std::find(freezeStates.begin(), freezeStates.end(), key) != freezeStates.end();
}

// ---- Metrics, saving and texts

void AmoebaStateDynamics::UpdateRealWorldMetrics(AmoebaLifeLink& owner, bool save) {
    AmoebaGenetics* genetics = owner.Genetics();
    const float pudginess = genetics ? genetics->geneticsRawValues.pudginess : 0.0f;
    // Uses the raw hunger value, so an undershoot below 0 still affects the mass.
    const float a = owner.MassAdjustFromFullness(GetStateValue(AmoebaState::Hunger, false), pudginess);
    // At a sphere scale of 1 the first two terms add up to 1. With a = 0.1 and a body area of 100
    // the mass is 0.8 * 1.1 * 100 = 88. Only a quarter of the factor follows the sphere scale, so
    // doubling it gives 1.25 instead of 1.
    amoebaStateValues.realWorldMass =
        gameToRealWorldMass * ((0.25f * stateAdjustSphereScale + 0.75f + a) * owner.BodyArea());
    amoebaStateValues.realWorldLength = gameToRealWorldDistance * owner.BodyLength();
    if (save) SaveStateRecord(UploadPriority::Low);
}

void AmoebaStateDynamics::SaveStates(UploadPriority uploadPriority) {
    // The stamp and metrics are set before the write so that the record contains them. The next
    // load measures the time away from this stamp.
    amoebaStateValues.lastActiveTime = engine::DateTime::Now();
    // Passes false because the record is written just below, and true would write it twice.
    if (amoeba) UpdateRealWorldMetrics(*amoeba, false);
    SaveStateRecord(uploadPriority);
}

bool AmoebaStateDynamics::SaveStateRecord(UploadPriority uploadPriority) {
    if (!amoeba) return false;
    AmoebaFile::AmoebaRecords records = LifeRecords(*amoeba);
    // Puts this object's live values into the owner's record set, so unsaved changes are what gets
    // written.
    records.states = &amoebaStateValues;
    return AmoebaFile::SaveAmoebaStateValues(records, uploadPriority);
}

std::string AmoebaStateDynamics::GetRealWorldMassString(float mass, bool includeUnits) {
    // Rounded to a whole number first, so 1234.6 with units reads "1,235 µg".
    return engine::StringFormat("{0:#,##0}{1}", std::round(mass), includeUnits ? " µg" : "");
}

std::string AmoebaStateDynamics::GetRealWorldDistanceString(float distance, bool includeUnits) {
    return engine::StringFormat("{0:#,##0}{1}", std::round(distance), includeUnits ? " µm" : "");
}

std::string AmoebaStateDynamics::GetAmoebaRealWorldMassString(bool includeUnits) const {
    // Shows the mass from the last metrics update or load; nothing is recalculated here.
    return GetAmoebaRealWorldMassString(amoebaStateValues, includeUnits);
}

std::string AmoebaStateDynamics::GetRealWorldLengthString(bool includeUnits) const {
    return GetRealWorldLengthString(amoebaStateValues, includeUnits);
}

std::string AmoebaStateDynamics::GetAmoebaRealWorldMassString(const AmoebaStateValues& values,
                                                              bool includeUnits) {
    return GetRealWorldMassString(values.realWorldMass, includeUnits);
}

std::string AmoebaStateDynamics::GetRealWorldLengthString(const AmoebaStateValues& values,
                                                          bool includeUnits) {
    return GetRealWorldDistanceString(values.realWorldLength, includeUnits);
}

std::string AmoebaStateDynamics::GetAmoebaRealWorldMassString(const engine::Guid& amoebaGUID,
                                                              bool includeUnits) {
    // Loads the record on each call, so changes a live amoeba has not saved yet don't show.
    auto values = AmoebaFile::LoadAmoebaStateValues(amoebaGUID);
    return values ? GetAmoebaRealWorldMassString(*values, includeUnits) : std::string();
}

std::string AmoebaStateDynamics::GetRealWorldLengthString(const engine::Guid& amoebaGUID, bool includeUnits) {
    auto values = AmoebaFile::LoadAmoebaStateValues(amoebaGUID);
    return values ? GetRealWorldLengthString(*values, includeUnits) : std::string();
}
