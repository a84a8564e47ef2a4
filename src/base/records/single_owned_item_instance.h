#pragma once
// One item the player owns (a placed toy, a nest, an enclosure, a custom item), saved in a file of
// its own in "inventory". Its configString holds the item's own state as "key=value" pairs joined
// by ";"; the item's code keeps it, and every change is saved at once.
//
// Saving goes up a target, to the storage layer: MarkModified calls the saver that start-up
// connects (AmoebaFile::SaveOwnedInstance); tests connect their own. Without one nothing is saved
// and that is logged.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "base/records/upload_priority.h"
#include "engine/core/date_time.h"
#include "engine/core/guid.h"

struct SingleOwnedItemInstance {
    static constexpr std::string_view RecordClassName = "InventoryManager+SingleOwnedItemInstance";

    int32_t versionCode = 1;
    bool deleted = false;  // not saved: a removed instance is never written again
    engine::DateTime buyDate;
    int32_t buyCost = 0;
    engine::Guid guid;
    std::string sku;
    engine::Guid containedInEnclosureGUID;
    std::string configString;
    bool modified = true;
    engine::DateTime modifiedDate;

    SingleOwnedItemInstance() = default;
    // A new instance: modified now; a new random GUID when `guid` is empty. Nothing is saved.
    SingleOwnedItemInstance(engine::DateTime buyDate, int32_t buyCost, const engine::Guid& guid,
                            std::string sku);

    // Sets `modified`, stamps the modification date with now and saves the instance.
    void MarkModified(bool modified, UploadPriority uploadPriority);

    const engine::Guid& ContainedInEnclosureGUID() const { return containedInEnclosureGUID; }
    // A different GUID is stored and saved at Medium; the same one changes nothing.
    void SetContainedInEnclosureGUID(const engine::Guid& value);

    const std::string& ConfigString() const { return configString; }
    // ModifyConfigStringWithPriority at Medium.
    void SetConfigString(const std::string& value);
    // An equal string changes nothing; a different one is stored and saved with the priority.
    void ModifyConfigStringWithPriority(const std::string& newConfigString, UploadPriority uploadPriority);

    bool Modified() const { return modified; }
    const engine::DateTime& ModifiedDate() const { return modifiedDate; }

    using Saver = std::function<void(const SingleOwnedItemInstance&, UploadPriority)>;
    static void SetSaver(Saver saver);

    template <class Visitor>
    void VisitFields(Visitor& v) {
        v.Field("versionCode", versionCode);
        v.Field("buyDate", buyDate);
        v.Field("buyCost", buyCost);
        v.Field("guid", guid);
        v.Field("sku", sku);
        v.Field("containedInEnclosureGUID", containedInEnclosureGUID);
        v.Field("configString", configString);
        v.Field("modified", modified);
        v.Field("modifiedDate", modifiedDate);
    }
};
