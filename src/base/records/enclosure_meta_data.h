#pragma once
// The saved record of one enclosure (enclosures/<GUID>/enclosure.dat): its identity, model, name,
// dates, the placement of every item in it and the records of its daily events. Fields that only
// live at run time (the owned instances and the live containers) are never written.
//
// The owned-instance look-ups of the fix-ups after reading go up a tier, to the inventory: the
// world tier fills `ownedInstanceLookup`; without it the fix-ups leave the instances empty.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/geometry/float3.h"
#include "base/geometry/float4.h"
#include "base/records/single_owned_item_instance.h"
#include "engine/core/component.h"
#include "engine/core/date_time.h"
#include "engine/core/guid.h"
#include "engine/core/object.h"

// One item placement in an enclosure; permanent items carry their owned instance's GUID,
// transient ones the empty GUID.
struct EnclosureItem {
    static constexpr std::string_view RecordClassName = "Enclosure+EnclosureItem";

    int32_t versionCode = 1;
    engine::Guid itemGUID;
    std::string itemSKU;
    Float3 position;
    Float4 rotation{0.0f, 0.0f, 0.0f, 1.0f};
    Float3 relativeScale{1.0f, 1.0f, 1.0f};
    bool removable = true;
    engine::DateTime addedDate;
    bool requiresPlacement = false;

    // Not saved: the live container (a PlaygroundItemContainer) and the owned instance.
    engine::Ref<engine::Component> _itemContainer;
    std::shared_ptr<SingleOwnedItemInstance> ownedInstance;

    // A relative scale with a component of 0 or less becomes (1, 1, 1).
    void FixRelativeScale();
    // The fix-ups once the record has been read.
    void AfterLoaded();

    template <class Visitor>
    void VisitFields(Visitor& v) {
        v.Field("versionCode", versionCode);
        v.Field("itemGUID", itemGUID);
        v.Field("itemSKU", itemSKU);
        v.Field("position", position);
        v.Field("rotation", rotation);
        v.Field("relativeScale", relativeScale);
        v.Field("removable", removable);
        v.Field("addedDate", addedDate);
        v.Field("requiresPlacement", requiresPlacement);
    }
};

// The record of one daily event id in one enclosure.
struct EnclosureEvent {
    static constexpr std::string_view RecordClassName = "Enclosure+EnclosureEvent";

    std::string eventID;
    engine::DateTime eventFirstDate;
    engine::DateTime eventDate;
    int32_t eventFirstUniqueDay = 0;
    int32_t eventUniqueDay = 0;
    std::string configString;
    int32_t numOccurences = 0;

    template <class Visitor>
    void VisitFields(Visitor& v) {
        v.Field("eventID", eventID);
        v.Field("eventFirstDate", eventFirstDate);
        v.Field("eventDate", eventDate);
        v.Field("eventFirstUniqueDay", eventFirstUniqueDay);
        v.Field("eventUniqueDay", eventUniqueDay);
        v.Field("configString", configString);
        v.Field("numOccurences", numOccurences);
    }
};

struct EnclosureMetaData {
    static constexpr std::string_view RecordClassName = "Enclosure+EnclosureMetaData";
    using OwnedInstanceLookup = std::function<std::shared_ptr<SingleOwnedItemInstance>(const engine::Guid&)>;
    // The inventory's instance of a GUID; empty while there is no inventory.
    static inline OwnedInstanceLookup ownedInstanceLookup;

    int32_t versionCode = 1;
    engine::Guid _enclosureGUID;
    bool isPopulated = false;
    std::string enclosureSKU;
    std::string enclosureCustomName;
    engine::DateTime creationDate;
    engine::DateTime lastActiveDate = engine::DateTime::Now();
    engine::DateTime lastActiveDateWhenLoaded = lastActiveDate;  // not saved
    engine::Guid amoebaGroupGUID;
    bool requiresPlacement = false;
    std::vector<EnclosureItem> items;
    std::shared_ptr<SingleOwnedItemInstance> ownedInstance;  // not saved
    // Absent only in a record just read from an old file; the fix-ups make it an empty list.
    std::optional<std::vector<EnclosureEvent>> enclosureEvents = std::vector<EnclosureEvent>();

    const engine::Guid& enclosureGUID() const { return _enclosureGUID; }
    // Stores the GUID and looks up the enclosure's own owned instance.
    void setEnclosureGUID(const engine::Guid& guid);
    void GetOwnedInstance();
    void SetLastActiveDateToCurrent() { lastActiveDate = engine::DateTime::Now(); }
    // The event list, made empty when absent.
    std::vector<EnclosureEvent>& Events();
    // The fix-ups once the record has been read: dates, the event list, the owned instances.
    void AfterLoaded();

    template <class Visitor>
    void VisitFields(Visitor& v) {
        v.Field("versionCode", versionCode);
        v.Field("_enclosureGUID", _enclosureGUID);
        v.Field("isPopulated", isPopulated);
        v.Field("enclosureSKU", enclosureSKU);
        v.Field("enclosureCustomName", enclosureCustomName);
        v.Field("creationDate", creationDate);
        v.Field("lastActiveDate", lastActiveDate);
        v.Field("amoebaGroupGUID", amoebaGroupGUID);
        v.Field("requiresPlacement", requiresPlacement);
        v.Field("items", items);
        v.Field("enclosureEvents", enclosureEvents);
    }
};
