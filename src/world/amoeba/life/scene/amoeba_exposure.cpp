/*
 * Tracks a group of equal toys as one entry with a SKU, a count and a position from 0 (fresh) to 1
 * (fully worn). Groups in the enclosure are in the active list, groups taken out in the inactive
 * one. Loading settles the time away and moves the active entries to the inactive list; Start then
 * replays the enclosure's items and takes matching entries back, so the values must be loaded
 * before Start. After that, enclosure changes move entries between the lists, while Update raises
 * the positions and turns the summed contributions into state units.
 */
#include "world/amoeba/life/scene/amoeba_exposure.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "world/amoeba/life/amoeba_life_link.h"
#include "world/amoeba/life/life_records.h"

using Entry = AmoebaExposure::ItemExposureEntry;

namespace {

const ItemExposureInfo* InfoFor(const Entry& entry) {
    return AmoebaExposureInfo::Find(entry.sku);
}

std::vector<Entry>& Entries(AmoebaExposure::AmoebaExposureData& data) {
    return data.itemExposureEntries;
}

// Seconds since an entry's last change; a clock set back behind it counts as none.
double SecondsSince(const engine::DateTime& when) {
    return std::max(0.0, (engine::DateTime::Now() - when).TotalSeconds());
}

}  // namespace

// Weights of the average that places the amoeba in the neutral and slope ranges. A zero weight has
// no effect on it, so "cur" counts twice as much as "cre" and the others not at all.
const AmoebaStateDynamics::StateUnits& AmoebaExposure::contributionTWeights() {
    static const AmoebaStateDynamics::StateUnits table{
        {"int", 0}, {"cur", 1}, {"phy", 0}, {"fri", 0}, {"cre", 0.5f}};
    return table;
}

const AmoebaStateDynamics::StateUnits& AmoebaExposure::awardExposureUnits() {
    static const AmoebaStateDynamics::StateUnits table{{"bor", 1}};
    return table;
}

const AmoebaStateDynamics::StateUnits& AmoebaExposure::awardUnitsPerInactiveDay() {
    static const AmoebaStateDynamics::StateUnits table{{"int", -10}, {"cur", -10}, {"phy", -10}, {"fri", -10},
                                                       {"cre", -10}, {"moo", -30}, {"hun", 30},  {"str", 30},
                                                       {"bor", 30},  {"drt", 45}};
    return table;
}

// Copies the tuning ranges only: the entries, the owner, the playground link and the listener
// registration stay at their defaults, so a copy has to be initialised or loaded for its own
// amoeba.
AmoebaExposure::AmoebaExposure(const AmoebaExposure& other)
    : AmoebaObject(other),
      neutralContribution(other.neutralContribution),
      contributionPositiveSlope(other.contributionPositiveSlope),
      contributionNegativeSlope(other.contributionNegativeSlope) {}

Entry AmoebaExposure::NewEntry(const std::string& sku, int count) {
    Entry entry;
    entry.versionCode = 1;
    entry.sku = sku;
    entry.count = count;
    entry.exposurePosition = 0;
    entry.lastExposureTime = engine::DateTime::Now();
    if (!AmoebaExposureInfo::Find(sku)) engine::Log::Error("No exposure info available for sku: " + sku);
    return entry;
}

// ---- Records

void AmoebaExposure::InitializeValuesForAmoeba(AmoebaLifeLink& owner) {
    amoeba = &owner;
    activeExposureData = AmoebaExposureData();
    activeExposureData.amoebaGUID = owner.AmoebaGUID();
    inactiveExposureData = activeExposureData;
    SaveExposureData(true, true, UploadPriority::High);
}

void AmoebaExposure::LoadValuesForAmoeba(AmoebaLifeLink& owner) {
    amoeba = &owner;
    auto emptyRecord = [&owner] {
        AmoebaExposureData data;
        data.amoebaGUID = owner.AmoebaGUID();
        return data;
    };
    // A record that cannot be loaded is replaced by an empty one carrying the owner's GUID, so
    // both lists belong to this amoeba afterwards.
    if (!owner.DoNotSerialize()) {
        auto active = AmoebaFile::LoadAmoebaActiveExposure(owner.AmoebaGUID());
        auto inactive = AmoebaFile::LoadAmoebaInactiveExposure(owner.AmoebaGUID());
        activeExposureData = active ? std::move(*active) : emptyRecord();
        inactiveExposureData = inactive ? std::move(*inactive) : emptyRecord();
        for (const AmoebaExposureData* data : {&activeExposureData, &inactiveExposureData})
            for (const Entry& entry : data->itemExposureEntries)
                if (!InfoFor(entry)) engine::Log::Error("No exposure info available for sku: " + entry.sku);
    } else {
        // An amoeba that is not serialized keeps the entries it already holds in memory; only data
        // without a GUID is replaced.
        if (activeExposureData.amoebaGUID == engine::Guid()) activeExposureData = emptyRecord();
        if (inactiveExposureData.amoebaGUID == engine::Guid()) inactiveExposureData = emptyRecord();
    }
    // Must come before the move below: the time away wears the toys that were in the enclosure,
    // and UpdateStates looks at the active list only.
    UpdateStatesOnLoad();
    // Start rebuilds the active list from the toys really present. Entries left active here would
    // be counted a second time by AddPlaygroundItem.
    for (Entry& entry : Entries(activeExposureData))
        Entries(inactiveExposureData).push_back(std::move(entry));
    Entries(activeExposureData).clear();
}

void AmoebaExposure::SaveExposureData(bool active, bool inactive, UploadPriority uploadPriority) {
    if (!amoeba || amoeba->DoNotSerialize()) return;
    AmoebaFile::AmoebaRecords records = LifeRecords(*amoeba);
    // Both pointers refer to this component's own members; the flags decide which of the two is
    // written.
    records.activeExposure = &activeExposureData;
    records.inactiveExposure = &inactiveExposureData;
    if (active) AmoebaFile::SaveAmoebaActiveExposure(records, uploadPriority);
    if (inactive) AmoebaFile::SaveAmoebaInactiveExposure(records, uploadPriority);
}

// ---- Positions and contributions

float AmoebaExposure::GetAmoebaT(const AmoebaStateDynamics::StateUnits& weights) const {
    const AmoebaStateDynamics* states = amoeba ? amoeba->StateDynamics() : nullptr;
    float sum = 0, total = 0;
    // A weighted average in which a negative weight counts the distance from 1 instead of the
    // value. With weights 1 and 0.5 and values 0.8 and 0.2 the result is (0.8 + 0.1) / 1.5 = 0.6.
    // Without state dynamics every value reads as 0.
    for (const auto& [key, w] : weights) {
        const float v = states ? states->GetStateValue(key, true) : 0.0f;
        sum += std::abs(w);
        total += std::abs(w) * (w < 0 ? 1 - v : v);
    }
    if (sum == 0) {
        engine::Log::Error("Total weight is 0");
        return 0;
    }
    return total / sum;
}

void AmoebaExposure::AddExposurePosition(Entry& entry, double deltaTime, float amoebaT) {
    // The time is stamped even when the SKU has no row, in which case the position stays as it
    // was.
    entry.lastExposureTime = engine::DateTime::Now();
    const ItemExposureInfo* info = InfoFor(entry);
    if (!info) return;
    // Seconds from fresh to fully worn at this T. If it reads 172800, a day of 86400 seconds adds
    // 0.5, and the position stops at 1.
    const double full = info->fullForwardDuration.ValueInRange(amoebaT, false);
    entry.exposurePosition =
        static_cast<float>(std::min(1.0, static_cast<double>(entry.exposurePosition) + deltaTime / full));
}

void AmoebaExposure::SubtractExposurePosition(Entry& entry, double deltaTime, float amoebaT) {
    entry.lastExposureTime = engine::DateTime::Now();
    const ItemExposureInfo* info = InfoFor(entry);
    if (!info) return;
    const double full = info->fullBackwardDuration.ValueInRange(amoebaT, false);
    entry.exposurePosition =
        static_cast<float>(std::max(0.0, static_cast<double>(entry.exposurePosition) - deltaTime / full));
}

float AmoebaExposure::CalculateContribution(const Entry& entry, float amoebaT) {
    const ItemExposureInfo* info = InfoFor(entry);
    return info ? info->CalculateContribution(entry.exposurePosition, amoebaT, entry.count) : 0.0f;
}

// ---- Updates

void AmoebaExposure::UpdateStates(double deltaTime, double awardUnitsMultiplier) {
    if (!amoeba || amoeba->DoNotSerialize()) return;
    float sum = 0;
    for (Entry& entry : Entries(activeExposureData)) {
        // An entry whose SKU has no row (written under another table) is left as it is.
        const ItemExposureInfo* info = InfoFor(entry);
        if (!info) continue;
        const float t = GetAmoebaT(info->domainWeights);
        // The position moves first, so the contribution below belongs to the end of the step, not
        // its start.
        AddExposurePosition(entry, deltaTime, t);
        sum += info->CalculateContribution(entry.exposurePosition, t, entry.count);
    }
    const float tc = GetAmoebaT(contributionTWeights());
    const float neutral = neutralContribution.ValueInRange(tc, true);
    // The sign gives the direction: toys that add up to less than neutral make b positive and
    // raise "bor", more than neutral lowers it. If neutral reads 6 and the positive slope 0.5, a
    // sum of 4 gives sqrt(2 * 0.5) = 1. The comparison also keeps the difference under either root
    // from being negative.
    const float b = sum < neutral
                        ? std::sqrt((neutral - sum) * contributionPositiveSlope.ValueInRange(tc, false))
                        : -std::sqrt((sum - neutral) * contributionNegativeSlope.ValueInRange(tc, false));
    if (AmoebaStateDynamics* states = amoeba->StateDynamics()) {
        const float multiplier =
            static_cast<float>(static_cast<double>(b) * deltaTime * awardUnitsMultiplier);
        states->AddStateUnits(awardExposureUnits(), multiplier, multiplier);
    }
    SaveExposureData(true, false, UploadPriority::Low);
}

void AmoebaExposure::UpdateStatesOnLoad() {
    if (!amoeba || amoeba->DoNotSerialize() || amoeba->CannotGrow()) return;
    AmoebaStateDynamics* states = amoeba->StateDynamics();
    if (!states) return;
    // A clock set back would give a negative absence; it counts as none.
    const double t = std::max(0.0, states->TimeSinceLastSession());
    // The time enters both arguments, so for the same b the units grow with its square: one day
    // passes 86400 * 0.5, two days 172800 * 1, four times as much.
    UpdateStates(t, t / updateStatesOnLoadSecondsUnit);
    const double days = t / AmoebaExposureInfo::day;
    if (days > minInactivityDays) {
        // The multiplier begins at 1 at the threshold: three days away give 3 - 1.5 + 1 = 2.5.
        const float multiplier = static_cast<float>(days - minInactivityDays + 1);
        states->AddStateUnits(awardUnitsPerInactiveDay(), multiplier, multiplier);
    }
}

void AmoebaExposure::AddPlaygroundItem(const std::string& sku, bool updateData) {
    // A SKU without a row is never tracked, and nothing is saved for it.
    if (!AmoebaExposureInfo::Find(sku)) return;
    std::vector<Entry>& active = Entries(activeExposureData);
    std::vector<Entry>& inactive = Entries(inactiveExposureData);
    auto activeIt =
        std::find_if(active.begin(), active.end(), [&sku](const Entry& e) { return e.sku == sku; });
    const bool hasActive = activeIt != active.end();
    // The size of the group once this toy is in it. It is the key for finding a stored entry,
    // since each entry stands for a whole group and not for one toy.
    const int a = hasActive ? activeIt->count + 1 : 1;

    std::optional<Entry> match;
    std::vector<Entry> kept;
    // Sorts the stored entries of this SKU by group size: smaller groups are dropped, as the new
    // group has outgrown them, larger ones wait for more toys, and the equal one is taken back.
    // Should two be equal, the later one is used and the earlier one kept.
    for (Entry& entry : inactive) {
        if (entry.sku != sku) {
            kept.push_back(std::move(entry));
        } else if (entry.count < a) {
            continue;
        } else if (entry.count == a) {
            if (match) kept.push_back(std::move(*match));
            match = std::move(entry);
        } else {
            kept.push_back(std::move(entry));
        }
    }
    inactive = std::move(kept);

    if (match) {
        if (hasActive) {
            // The stored group takes over the wear of the one it replaces. During the replay at
            // Start this is skipped: with two equal toys and a stored entry of count 2, the first
            // add makes a fresh entry of count 1, and the second swaps it for the stored one with
            // its saved position.
            if (updateData) match->exposurePosition = activeIt->exposurePosition;
            active.erase(activeIt);
        }
        if (updateData) {
            const ItemExposureInfo* info = AmoebaExposureInfo::Find(sku);
            // The time away is worked out before the call, which then overwrites lastExposureTime
            // with the present.
            SubtractExposurePosition(*match, SecondsSince(match->lastExposureTime),
                                     GetAmoebaT(info->domainWeights));
        }
        active.push_back(std::move(*match));
    } else if (hasActive) {
        // No stored group of this size exists, so the present one grows in place and, outside the
        // replay, counts as fresh again.
        activeIt->count = a;
        if (updateData) {
            activeIt->exposurePosition = 0;
            activeIt->lastExposureTime = engine::DateTime::Now();
        }
    } else {
        active.push_back(NewEntry(sku, a));
    }
    SaveExposureData(true, true, UploadPriority::Low);
}

void AmoebaExposure::RemovePlaygroundItem(const std::string& sku) {
    std::vector<Entry>& active = Entries(activeExposureData);
    auto it = std::find_if(active.begin(), active.end(), [&sku](const Entry& e) { return e.sku == sku; });
    if (it != active.end()) {
        // A copy is needed because the line for larger groups overwrites the entry in place. The
        // copy keeps the old count and position, and its new time marks the start of its recovery;
        // the toys that remain begin as a fresh group of one less.
        Entry leaving = *it;
        leaving.lastExposureTime = engine::DateTime::Now();
        if (leaving.count > 1)
            *it = NewEntry(sku, leaving.count - 1);
        else
            active.erase(it);
        Entries(inactiveExposureData).push_back(std::move(leaving));
    }
    SaveExposureData(true, true, UploadPriority::Low);
}

void AmoebaExposure::EnclosureChanged(AmoebaPlaygroundLink::ChangeType type, const std::string& sku) {
    if (type == AmoebaPlaygroundLink::ChangeType::ItemAdded)
        AddPlaygroundItem(sku, true);
    else
        RemovePlaygroundItem(sku);
}

// ---- Steps

void AmoebaExposure::FindLinks() {
    if (!amoeba) amoeba = GetComponentInParent<AmoebaLifeLink>(true);
    if (!playgroundLink) playgroundLink = GetComponentInParent<AmoebaPlaygroundLink>(true);
}

void AmoebaExposure::Awake() {
    FindLinks();
}

void AmoebaExposure::Start() {
    // Looks again for links that Awake did not find; those already set are kept.
    FindLinks();
    if (!playgroundLink || !playgroundLink->HasEnclosure()) return;
    playgroundLink->AddChangeListener(this);
    listening_ = true;
    // A SKU listed several times is added several times, which builds up the count. The false
    // keeps saved positions and recovery untouched.
    for (const std::string& sku : playgroundLink->EnclosureItemSkus()) AddPlaygroundItem(sku, false);
}

void AmoebaExposure::Update() {
    // The smaller of the two times is added, so a paused game adds nothing and a sped-up one does
    // not wear toys faster than real time.
    currentElapsed += std::min(engine::Time::deltaTime(), engine::Time::unscaledDeltaTime());
    if (currentElapsed > updateSeparation) {
        // The whole elapsed time is passed, not the fixed separation, so the part beyond five
        // seconds is not lost.
        UpdateStates(currentElapsed, 1);
        currentElapsed = 0;
    }
}

void AmoebaExposure::OnDestroy() {
    if (listening_ && playgroundLink) playgroundLink->RemoveChangeListener(this);
    listening_ = false;
}
