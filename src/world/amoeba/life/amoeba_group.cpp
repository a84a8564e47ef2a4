/*
 * Keeps one group's record in memory and moves it to and from storage. Either constructor leaves a
 * usable record, loaded or new; later changes stay in memory until SaveGroup is called.
 */
#include "world/amoeba/life/amoeba_group.h"

#include "base/storage/amoeba_file.h"
#include "base/ui/helpers/string_utility.h"
#include "engine/core/log.h"
#include "engine/core/number_format.h"

AmoebaGroup::AmoebaGroup() {
    NewRecord();
}

AmoebaGroup::AmoebaGroup(const engine::Guid& guid) {
    LoadGroup(guid);
}

void AmoebaGroup::NewRecord() {
    amoebaGroupRawValues = AmoebaGroupValues();
    amoebaGroupRawValues.versionCode = 1;
    amoebaGroupRawValues.creationDate = engine::DateTime::Now();
    amoebaGroupRawValues.groupGUID = engine::Guid::NewGuid();
}

void AmoebaGroup::LoadGroup(const engine::Guid& guid) {
    if (auto loaded = AmoebaFile::LoadAmoebaGroup(guid)) {
        amoebaGroupRawValues = std::move(*loaded);
        return;
    }
    // The requested GUID is not carried over, so callers must read groupGUID to learn which group
    // they now hold.
    engine::Log::Info("Could not load group: " + guid.ToString());
    NewRecord();
}

void AmoebaGroup::AddAmoeba(const engine::Guid& guid) {
    // Duplicates are not filtered: a GUID added twice counts twice and its name is listed twice.
    amoebaGroupRawValues.amoebaGUIDs.push_back(guid);
}

bool AmoebaGroup::SaveGroup(UploadPriority uploadPriority) const {
    return AmoebaFile::SaveAmoebaGroup(amoebaGroupRawValues, uploadPriority);
}

engine::Guid AmoebaGroup::GetAmoebaGUIDAtIndex(int index) const {
    const int count = NumberOfAmoebas();
    if (index < 0 || index >= count) {
        // For an empty group the logged maximum is -1.
        engine::Log::Error(engine::StringFormat(
            "ERROR: Amoeba GUID index out of range: {0}, maximum allowable index is: {1}", index, count - 1));
        return engine::Guid::Empty();
    }
    return amoebaGroupRawValues.amoebaGUIDs[static_cast<size_t>(index)];
}

std::string AmoebaGroup::GetCombinedNamesString() const {
    std::vector<std::string> names;
    // Reads each member's traits from storage on every call, in list order.
    for (const engine::Guid& guid : amoebaGroupRawValues.amoebaGUIDs)
        if (auto traits = AmoebaFile::LoadAmoebaTraits(guid)) names.push_back(traits->name);
    return StringUtility::MakeListString(names);
}
