// The playground's record pairs: the wall shape of an enclosure and the owned-item records.

#include "storage/amoeba_file.h"

// Takes the shape by non-const reference because the prepare step changes it before the write; the
// caller's object stays in that prepared form afterwards.
bool AmoebaFile::SaveEnclosureShapeInfo(EnclosureShapeInfo& shapeData, UploadPriority priority) {
    shapeData.PrepareBeforeSerialize();
    return SaveObjectToDisk(shapeData, amoebaEnclosuresDirectory, shapeData.enclosureGUID, enclosureShapeFile,
                            priority);
}

std::optional<EnclosureShapeInfo> AmoebaFile::LoadEnclosureShapeInfo(const engine::Guid& enclosure) {
    auto shape =
        LoadObjectFromDisk<EnclosureShapeInfo>(amoebaEnclosuresDirectory, enclosure, enclosureShapeFile);
    // Undoes the preparation made before saving, so callers get a usable shape; an empty result
    // has nothing to restore and is passed on.
    if (shape) shape->PrepareAfterDeserialize();
    return shape;
}

bool AmoebaFile::SaveOwnedInstance(const SingleOwnedItemInstance& instance, UploadPriority priority,
                                   bool queueForServerUpdate) {
    // A deleted item is refused before the disk is touched, so a late save cannot write its record
    // again.
    if (instance.deleted) return false;
    return SaveObjectToDisk(instance, inventoryDirectory, std::string_view(),
                            InventoryItemDataFile(instance.guid), priority, false, queueForServerUpdate);
}

std::optional<SingleOwnedItemInstance> AmoebaFile::LoadOwnedInstance(std::string_view fileName) {
    return LoadObjectFromDisk<SingleOwnedItemInstance>(inventoryDirectory, std::string_view(), fileName);
}

void AmoebaFile::ConnectOwnedInstanceSaver() {
    // Saves that come through this hook are queued for the server too, and their result is
    // dropped.
    SingleOwnedItemInstance::SetSaver([](const SingleOwnedItemInstance& instance, UploadPriority priority) {
        SaveOwnedInstance(instance, priority, true);
    });
}
