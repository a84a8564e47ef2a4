/*
 * Keeps the GUIDs of an amoeba's parents and children, answers whether a given amoeba is among
 * them, and saves them through AmoebaFile. Changes are made in memory first and written to disk
 * only on request. The amoeba itself is not stored here, so each call that saves has to be given
 * it.
 */
#include "world/amoeba/life/amoeba_family.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/number_format.h"
#include "world/amoeba/life/amoeba_life_link.h"
#include "world/amoeba/life/life_records.h"

namespace {

bool Contains(const std::vector<engine::Guid>& list, const engine::Guid& guid) {
    return std::find(list.begin(), list.end(), guid) != list.end();
}

// A null amoeba gives the text of a default GUID, so the log lines work without one.
std::string GuidText(const AmoebaLifeLink* amoeba) {
    return amoeba ? amoeba->AmoebaGUID().ToString() : engine::Guid().ToString();
}

}  // namespace

void AmoebaFamily::SetParents(AmoebaLifeLink* amoeba, const engine::Guid& parent1,
                              const engine::Guid& parent2, bool save) {
    engine::Log::Info(engine::StringFormat("Setting parents for {0} to {1} & {2}, current #: {3}",
                                           GuidText(amoeba), parent1.ToString(), parent2.ToString(),
                                           static_cast<int64_t>(familyRawValues.parentGUIDs.size())));
    // Both parents are replaced together, so the number logged above is the count before the
    // change. Without an amoeba the new parents still stand in memory, and only the save is
    // skipped with a warning.
    familyRawValues.parentGUIDs = {parent1, parent2};
    if (!save) return;
    if (amoeba)
        SaveAmoebaFamily(*amoeba, UploadPriority::High);
    else
        engine::Log::Warning("Cannot save family to disk due to missing amoeba object in SetParents");
}

void AmoebaFamily::AddChild(AmoebaLifeLink* amoeba, const engine::Guid& child, bool save) {
    engine::Log::Info(engine::StringFormat("Adding child for {0}: {1}, current #: {2}", GuidText(amoeba),
                                           child.ToString(),
                                           static_cast<int64_t>(familyRawValues.childGUIDs.size())));
    familyRawValues.childGUIDs = {child};
    if (!save) return;
    if (amoeba)
        SaveAmoebaFamily(*amoeba, UploadPriority::High);
    else
        engine::Log::Warning("Cannot save family to disk due to missing amoeba object in AddChild");
}

bool AmoebaFamily::IsAmoebaChild(const engine::Guid& amoeba) const {
    return Contains(familyRawValues.childGUIDs, amoeba);
}

// Asks whether the given amoeba is a parent of this family's owner, not the reverse; with no
// parents set it is false.
bool AmoebaFamily::IsAmoebaParent(const engine::Guid& amoeba) const {
    return Contains(familyRawValues.parentGUIDs, amoeba);
}

bool AmoebaFamily::IsAmoebaChild(const AmoebaLifeLink& amoeba) const {
    return IsAmoebaChild(amoeba.AmoebaGUID());
}

bool AmoebaFamily::IsAmoebaParent(const AmoebaLifeLink& amoeba) const {
    return IsAmoebaParent(amoeba.AmoebaGUID());
}

bool AmoebaFamily::SaveAmoebaFamily(const AmoebaLifeLink& amoeba, UploadPriority uploadPriority) const {
    AmoebaFile::AmoebaRecords records = LifeRecords(amoeba);
    // The records point at this object's own values instead of copying them, so the family written
    // is the one held here, whatever LifeRecords filled in.
    records.family = &familyRawValues;
    return AmoebaFile::SaveAmoebaFamily(records, uploadPriority);
}
