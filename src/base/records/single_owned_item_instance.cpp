#include "base/records/single_owned_item_instance.h"

#include <utility>

#include "engine/core/log.h"

namespace {

SingleOwnedItemInstance::Saver& CurrentSaver() {
    static SingleOwnedItemInstance::Saver saver;
    return saver;
}

}  // namespace

SingleOwnedItemInstance::SingleOwnedItemInstance(engine::DateTime buyDateValue, int32_t buyCostValue,
                                                 const engine::Guid& guidValue, std::string skuValue)
    : buyDate(buyDateValue),
      buyCost(buyCostValue),
      guid(guidValue.IsEmpty() ? engine::Guid::NewGuid() : guidValue),
      sku(std::move(skuValue)),
      modified(true),
      modifiedDate(engine::DateTime::Now()) {}

void SingleOwnedItemInstance::SetSaver(Saver saver) {
    CurrentSaver() = std::move(saver);
}

void SingleOwnedItemInstance::MarkModified(bool modifiedValue, UploadPriority uploadPriority) {
    modified = modifiedValue;
    modifiedDate = engine::DateTime::Now();
    if (const Saver& saver = CurrentSaver())
        saver(*this, uploadPriority);
    else
        engine::Log::Error("Owned item " + guid.ToString() +
                           " changed but could not be saved: no storage is connected");
}

void SingleOwnedItemInstance::SetContainedInEnclosureGUID(const engine::Guid& value) {
    if (value == containedInEnclosureGUID) return;
    containedInEnclosureGUID = value;
    MarkModified(true, UploadPriority::Medium);
}

void SingleOwnedItemInstance::SetConfigString(const std::string& value) {
    ModifyConfigStringWithPriority(value, UploadPriority::Medium);
}

void SingleOwnedItemInstance::ModifyConfigStringWithPriority(const std::string& newConfigString,
                                                             UploadPriority uploadPriority) {
    if (configString == newConfigString) return;
    configString = newConfigString;
    MarkModified(true, uploadPriority);
}
