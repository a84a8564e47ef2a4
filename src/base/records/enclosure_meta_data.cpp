/*
 * Repairs an enclosure record after it is read and ties it and its items to their owned instances
 * through one shared look-up, which has to be set beforehand.
 */
#include "base/records/enclosure_meta_data.h"

// One bad component resets all three, so (2, 0, 2) becomes (1, 1, 1), not (2, 1, 2).
void EnclosureItem::FixRelativeScale() {
    if (relativeScale.x <= 0.0f || relativeScale.y <= 0.0f || relativeScale.z <= 0.0f)
        relativeScale = Float3(1.0f, 1.0f, 1.0f);
}

void EnclosureItem::AfterLoaded() {
    if (addedDate == engine::DateTime()) addedDate = engine::DateTime::Now();
    if (EnclosureMetaData::ownedInstanceLookup)
        ownedInstance = EnclosureMetaData::ownedInstanceLookup(itemGUID);
    FixRelativeScale();
}

void EnclosureMetaData::setEnclosureGUID(const engine::Guid& guid) {
    _enclosureGUID = guid;
    GetOwnedInstance();
}

void EnclosureMetaData::GetOwnedInstance() {
    if (ownedInstanceLookup) ownedInstance = ownedInstanceLookup(_enclosureGUID);
}

std::vector<EnclosureEvent>& EnclosureMetaData::Events() {
    if (!enclosureEvents) enclosureEvents.emplace();
    return *enclosureEvents;
}

void EnclosureMetaData::AfterLoaded() {
    if (lastActiveDate == engine::DateTime()) lastActiveDate = engine::DateTime::Now();
    Events();
    // Taken after a missing date is filled in, so both dates start out equal.
    lastActiveDateWhenLoaded = lastActiveDate;
    GetOwnedInstance();
    for (EnclosureItem& item : items) item.AfterLoaded();
}
