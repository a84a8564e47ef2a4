#pragma once
// The amoebas that live together in one enclosure (groups/<group GUID>/group.dat).

#include <string>

#include "base/records/amoeba_group_values.h"
#include "base/records/upload_priority.h"
#include "engine/core/guid.h"

class AmoebaGroup {
public:
    using AmoebaGroupValues = ::AmoebaGroupValues;

    AmoebaGroupValues amoebaGroupRawValues;

    // A new group: no members, created now, a new GUID.
    AmoebaGroup();
    // The saved group of that GUID; none saved: logged, and a new group with a new GUID.
    explicit AmoebaGroup(const engine::Guid& guid);

    void LoadGroup(const engine::Guid& guid);
    int NumberOfAmoebas() const { return static_cast<int>(amoebaGroupRawValues.amoebaGUIDs.size()); }
    void AddAmoeba(const engine::Guid& guid);
    bool SaveGroup(UploadPriority uploadPriority) const;
    // The member at the index, or the empty GUID (logged) outside the list.
    engine::Guid GetAmoebaGUIDAtIndex(int index) const;
    // The names of the members with a readable traits file, joined "A", "A & B", "A, B & C".
    std::string GetCombinedNamesString() const;

private:
    void NewRecord();
};
