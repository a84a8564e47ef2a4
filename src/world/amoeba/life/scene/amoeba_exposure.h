#pragma once
// How long each kind of toy has been in the amoeba's enclosure (exposureactive.dat and
// exposureinactive.dat). A fresh toy stimulates, one there for days wears off, one taken away
// regains its freshness; from this the amoeba's boredom moves every few seconds while it is on
// screen, and once after time away, when a long absence also costs it in every state.

#include <string>

#include "base/records/amoeba_exposure_data.h"
#include "base/records/item_exposure_entry.h"
#include "base/records/upload_priority.h"
#include "world/amoeba/body/amoeba_object.h"
#include "world/amoeba/life/amoeba_state_dynamics.h"
#include "world/amoeba/life/scene/amoeba_exposure_info.h"
#include "world/amoeba/life/scene/amoeba_playground_link.h"

class AmoebaLifeLink;

class AmoebaExposure : public AmoebaObject, public AmoebaPlaygroundLink::ChangeListener {
public:
    using AmoebaExposureData = ::AmoebaExposureData;
    using ItemExposureEntry = ::ItemExposureEntry;
    using FloatRange = Range::FloatRange;

    static constexpr float updateSeparation = 5.0f;
    static constexpr double updateStatesOnLoadSecondsUnit = 172800.0;
    static constexpr double minInactivityDays = 1.5;

    static const AmoebaStateDynamics::StateUnits& contributionTWeights();
    static const AmoebaStateDynamics::StateUnits& awardExposureUnits();
    static const AmoebaStateDynamics::StateUnits& awardUnitsPerInactiveDay();

    AmoebaExposureData activeExposureData;
    AmoebaExposureData inactiveExposureData;
    AmoebaLifeLink* amoeba = nullptr;
    float currentElapsed = 0;
    FloatRange neutralContribution{6, 5};
    FloatRange contributionPositiveSlope{0.5f, 0.6f};
    FloatRange contributionNegativeSlope{0.3f, 0.25f};
    // Found above at Awake when left unset.
    AmoebaPlaygroundLink* playgroundLink = nullptr;

    AmoebaExposure() = default;
    AmoebaExposure(const AmoebaExposure& other);

    void InitializeValuesForAmoeba(AmoebaLifeLink& amoeba);
    void LoadValuesForAmoeba(AmoebaLifeLink& amoeba);
    void SaveExposureData(bool active, bool inactive, UploadPriority uploadPriority);

    float GetAmoebaT(const AmoebaStateDynamics::StateUnits& weights) const;
    static void AddExposurePosition(ItemExposureEntry& entry, double deltaTime, float amoebaT);
    static void SubtractExposurePosition(ItemExposureEntry& entry, double deltaTime, float amoebaT);
    static float CalculateContribution(const ItemExposureEntry& entry, float amoebaT);

    void UpdateStates(double deltaTime, double awardUnitsMultiplier);
    void UpdateStatesOnLoad();
    void AddPlaygroundItem(const std::string& sku, bool updateData);
    void RemovePlaygroundItem(const std::string& sku);
    void EnclosureChanged(AmoebaPlaygroundLink::ChangeType type, const std::string& sku) override;

    // A new entry for a SKU (logged when it has no table row).
    static ItemExposureEntry NewEntry(const std::string& sku, int count);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void FindLinks();
    bool listening_ = false;
};
