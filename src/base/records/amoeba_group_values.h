/*
 * A plain data record that offers its members to a visitor by name and mutable reference.
 */
#pragma once
// The amoebas that live together in one enclosure; saved as groups/<group GUID>/group.dat.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/date_time.h"
#include "engine/core/guid.h"

struct AmoebaGroupValues {
    static constexpr std::string_view RecordClassName = "AmoebaGroup+AmoebaGroupValues";

    int32_t versionCode = 1;
    // A vector keeps order and accepts duplicates; nothing here rejects a GUID added twice.
    std::vector<engine::Guid> amoebaGUIDs;
    engine::Guid groupGUID;
    std::string groupName;
    engine::DateTime creationDate;

    // A new member needs its own line here, or visitors pass over it.
    template <class Visitor>
    void VisitFields(Visitor& v) {
        v.Field("versionCode", versionCode);
        v.Field("amoebaGUIDs", amoebaGUIDs);
        v.Field("groupGUID", groupGUID);
        v.Field("groupName", groupName);
        v.Field("creationDate", creationDate);
    }
};
