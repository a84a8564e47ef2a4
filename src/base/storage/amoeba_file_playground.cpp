// The owned-item records of the playground's items: their save and load, and the saver the records use.

#include "base/storage/amoeba_file.h"

bool AmoebaFile::SaveOwnedInstance(const SingleOwnedItemInstance& instance, UploadPriority priority,
                                   bool queueForServerUpdate) {
    if (instance.deleted) return false;
    return SaveObjectToDisk(instance, inventoryDirectory, std::string_view(),
                            InventoryItemDataFile(instance.guid), priority, false, queueForServerUpdate);
}

std::optional<SingleOwnedItemInstance> AmoebaFile::LoadOwnedInstance(std::string_view fileName) {
    return LoadObjectFromDisk<SingleOwnedItemInstance>(inventoryDirectory, std::string_view(), fileName);
}

void AmoebaFile::ConnectOwnedInstanceSaver() {
    SingleOwnedItemInstance::SetSaver([](const SingleOwnedItemInstance& instance, UploadPriority priority) {
        SaveOwnedInstance(instance, priority, true);
    });
}
