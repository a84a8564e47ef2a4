#pragma once
// One amoeba's ten state values: loaded and saved as states.dat, moved only by awards of state
// units along change curves around the amoeba's genetic set points, held within its genetic
// limits, frozen on request; and the amoeba's displayed real-world mass and length. The static
// table `stateInfo` describes each state; every loop over all states follows its order.

#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/geometry/float_range.h"
#include "base/records/amoeba_state_genetic_entry.h"
#include "base/records/amoeba_state_genetic_values.h"
#include "base/records/amoeba_state_table.h"
#include "base/records/amoeba_state_values.h"
#include "base/records/upload_priority.h"
#include "engine/core/guid.h"
#include "engine/render/color.h"
#include "engine/render/sprite.h"

class AmoebaLifeLink;

class AmoebaStateDynamics {
public:
    using AmoebaStateValues = ::AmoebaStateValues;
    using AmoebaStateGeneticEntry = ::AmoebaStateGeneticEntry;
    using AmoebaStateGeneticValues = ::AmoebaStateGeneticValues;
    using FloatRange = Range::FloatRange;
    // State key to units (per award, or per second for periodic callers).
    using StateUnits = std::map<std::string, float, std::less<>>;

    // The state keys.
    struct AmoebaState {
        static constexpr std::string_view Mood = "moo";
        static constexpr std::string_view Hunger = "hun";
        static constexpr std::string_view Stress = "str";
        static constexpr std::string_view Boredom = "bor";
        static constexpr std::string_view Intelligence = "int";
        static constexpr std::string_view Curiosity = "cur";
        static constexpr std::string_view PhysicalAbility = "phy";
        static constexpr std::string_view Friendliness = "fri";
        static constexpr std::string_view Creativity = "cre";
        static constexpr std::string_view Dirtiness = "drt";
    };

    enum class GraphType { SlowFast = 0, Linear = 1, FastSlow = 2, SlowFastSlow = 3 };
    enum class ChangeDirection {
        IncreaseAboveTarget = 0,
        DecreaseAboveTarget = 1,
        IncreaseBelowTarget = 2,
        DecreaseBelowTarget = 3
    };

    // The fixed description of one state.
    class AmoebaStateInfo {
    public:
        enum class DetailLevel { Low = 0, Medium = 1, High = 2, NeverShow = 3 };

        static constexpr engine::Color stateBarGoodColor{0.224f, 0.71f, 0.29f, 1};
        static constexpr engine::Color stateBarWarningColor{1, 0.87f, 0.09f, 1};
        static constexpr engine::Color stateBarBadColor{0.93f, 0.11f, 0.14f, 1};
        static constexpr float stateBarWarningBarrier = 0.7f;
        static constexpr float stateBarBadBarrier = 0.3f;

        std::string state;
        std::string title;
        bool isPositiveState = true;
        std::string iconResourceFile;  // may be empty
        DetailLevel detailLevel = DetailLevel::Low;
        float minPositiveSensitivity = 0.6f;
        float minNegativeSensitivity = 0.6f;
        FloatRange startingRange;
        float maxOvershoot = 0;
        float maxUndershoot = 0;
        float positiveSensitivityScale = 0;
        float negativeSensitivityScale = 0;
        std::array<GraphType, 4> changeGraphTypes{};  // by ChangeDirection

        AmoebaStateInfo(std::string_view state, std::string title, bool isPositiveState,
                        std::string iconResourceFile, DetailLevel detailLevel, float minPositiveSensitivity,
                        float minNegativeSensitivity, FloatRange startingRange, float maxOvershoot,
                        float maxUndershoot, float positiveSensitivityScale, float negativeSensitivityScale,
                        const std::array<GraphType, 4>& changeGraphTypes);

        // The health icon, loaded from the asset manager the first time it is asked for; null
        // without an icon name or an asset manager.
        std::shared_ptr<engine::Sprite> icon() const;

        float RandomStartingValue() const;
        float RandomOvershoot(float increaseFactor) const;
        float RandomUndershoot(float increaseFactor) const;

        // Good, warning or bad colour of a value (clamped to 0..1) by the two barriers.
        engine::Color ColorForValue(float value) const;
        // Mood below 0.3; the negative states above 0.7.
        bool IsInBadRange(float value) const;
        bool IsInWarningRange(float value) const;

    private:
        mutable std::shared_ptr<engine::Sprite> icon_;
        mutable bool iconLoaded_ = false;
    };

    // The state table in its fixed order.
    class StateInfoTable {
    public:
        explicit StateInfoTable(std::vector<AmoebaStateInfo> rows) : rows_(std::move(rows)) {}
        auto begin() const { return rows_.begin(); }
        auto end() const { return rows_.end(); }
        size_t size() const { return rows_.size(); }
        const AmoebaStateInfo* find(std::string_view key) const;
        bool contains(std::string_view key) const { return find(key) != nullptr; }

    private:
        std::vector<AmoebaStateInfo> rows_;
    };

    // One row of a selection weight table.
    class SelectionWeightEntry {
    public:
        float weight = 0;
        GraphType graphType = GraphType::Linear;
        float weightMulWithoutSum = 1;

        SelectionWeightEntry() = default;
        SelectionWeightEntry(float weight, GraphType graphType, float weightMulWithoutSum = 1.0f);

        // Curve value times weightMulWithoutSum times |weight| for a state value in 0..1.
        float GetSelectionWeight(float value) const;
        // The curve alone.
        float CurveValue(float value) const;
    };
    using SelectionWeights = std::map<std::string, SelectionWeightEntry, std::less<>>;

    // Class constants of the table.
    static constexpr float hungerPositiveSensitivityScale = 1;
    static constexpr float noSensitivityScale = 0;
    static constexpr float fastPositiveSensitivityScale = 2;
    static constexpr float fastNegativeSensitivityScale = 2;
    static constexpr float maxOvershootForPositive = 0.1f;
    static constexpr float maxUndershootForNegative = 0.1f;
    static constexpr float dirtinessSensitivityScale = 1.5f * fastPositiveSensitivityScale;
    static constexpr float maxHungerUndershoot = 0.25f;
    static constexpr float unitsScale = 0.01f;
    static constexpr float minSlope = 0.01f;
    static constexpr float defaultMinPositiveSensitivity = 0.6f;
    static constexpr float defaultMinNegativeSensitivity = 0.6f;
    static constexpr std::array<GraphType, 4> linearChangeGraphs = {GraphType::Linear, GraphType::Linear,
                                                                    GraphType::Linear, GraphType::Linear};
    static constexpr bool keepStateAdjustSphereScaleConstant = true;

    static const StateInfoTable& stateInfo();
    static const AmoebaStateInfo* GetStateInfo(std::string_view key) { return stateInfo().find(key); }

    AmoebaStateValues amoebaStateValues;
    AmoebaLifeLink* amoeba = nullptr;
    double timeSinceLastSession = -1.0;
    float stateAdjustSphereScale = 1.0f;
    std::vector<std::string> freezeStates;

    // Loads states.dat of the amoeba; time away from its last active time (never negative);
    // missing states filled and saved at once (High). No record: fresh values, time away 0.
    void LoadValuesForAmoeba(AmoebaLifeLink& amoeba);
    // Fresh values at the set points; time away 0; nothing saved.
    void InitializeValuesForAmoeba(AmoebaLifeLink& amoeba);
    // Fills the states that have no value; true when any was added.
    bool InitializeMissingValues();

    // Seconds between the last save before the previous session and this load; logs and gives
    // the negative mark while not loaded.
    double TimeSinceLastSession() const;

    float GetStateValue(std::string_view key, bool clamped = false) const;
    // Clamped to the genetic limits and stored (nothing while frozen); returns the stored value.
    float SetStateValue(std::string_view key, float value);
    void AddStateUnits(const StateUnits& units, float goodMultiplier, float badMultiplier);
    void AddStateUnits(std::string_view key, float units);

    static float SlopeAtDistanceFromZero(float distance, GraphType graph);
    // The floored, signed slope of an award of `units` at the current value.
    float SlopeAtValue(std::string_view key, float units) const;
    ChangeDirection DirectionOf(std::string_view key, float units) const;

    void FreezeState(std::string_view key);
    void UnfreezeState(std::string_view key);
    void FreezeAllStates();
    void UnfreezeAllStates();
    bool IsFrozen(std::string_view key) const;

    // The weight of a whole table for this amoeba's states (0 for none).
    float GetSelectionWeight(const SelectionWeights* weights) const;

    // The amoeba's genetic entry for the key, or null.
    const AmoebaStateGeneticEntry* GeneticEntry(std::string_view key) const;

    void UpdateRealWorldMetrics(AmoebaLifeLink& amoeba, bool save);
    // Stamps the last active time, updates the metrics and saves states.dat.
    void SaveStates(UploadPriority uploadPriority);

    float realWorldMass() const { return amoebaStateValues.realWorldMass; }
    float realWorldLength() const { return amoebaStateValues.realWorldLength; }
    std::string GetAmoebaRealWorldMassString(bool includeUnits) const;
    std::string GetRealWorldLengthString(bool includeUnits) const;
    // From the saved states of a GUID; "" when none are saved.
    static std::string GetAmoebaRealWorldMassString(const engine::Guid& amoebaGUID, bool includeUnits);
    static std::string GetRealWorldLengthString(const engine::Guid& amoebaGUID, bool includeUnits);
    static std::string GetAmoebaRealWorldMassString(const AmoebaStateValues& values, bool includeUnits);
    static std::string GetRealWorldLengthString(const AmoebaStateValues& values, bool includeUnits);

    // "{0:#,##0}" of the rounded value and " µg" / " µm" when asked.
    static std::string GetRealWorldMassString(float mass, bool includeUnits);
    static std::string GetRealWorldDistanceString(float distance, bool includeUnits);
    static constexpr float gameToRealWorldMass = 0.8f;
    static constexpr float gameToRealWorldDistance = 10.0f;

private:
    bool SaveStateRecord(UploadPriority uploadPriority);
    const AmoebaStateGeneticEntry* EntryFor(const std::string& key) const;
};
