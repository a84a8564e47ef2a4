#pragma once
// An enclosure in a playground scene and the metadata record kept for each owned enclosure. This
// is the minimal form the reminders need (the record's dates and group); the enclosure subsystem
// replaces it in place.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/date_time.h"
#include "engine/core/guid.h"

class Enclosure : public engine::Component {
public:
    struct EnclosureMetaData {
        engine::DateTime lastActiveDate;
        engine::Guid amoebaGroupGUID;
        engine::Guid guid;

        const engine::Guid& enclosureGUID() const { return guid; }
    };

    // The owned-instance GUIDs of the items placed in the enclosure; none in this form.
    std::vector<engine::Guid> GetPlaygroundItemGUIDs() const { return {}; }
};
