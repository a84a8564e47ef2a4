#include "activities/media/amoeba_snapshots.h"

#include "base/storage/amoeba_file.h"
#include "world/amoeba/body/amoeba_maker.h"

void AmoebaSnapshots::LoadValuesForAmoeba(AmoebaMaker& amoeba) {
    if (auto loaded = AmoebaFile::LoadAmoebaSnapshotsData(amoeba.guid)) {
        snapshotsData = *loaded;
        snapshotsData.amoebaGUID = amoeba.guid;
        return;
    }
    InitializeValuesForAmoeba(amoeba);
}

void AmoebaSnapshots::InitializeValuesForAmoeba(AmoebaMaker& amoeba) {
    snapshotsData = SnapshotsData();
    snapshotsData.amoebaGUID = amoeba.guid;
}

std::shared_ptr<engine::Texture2D> AmoebaSnapshots::LoadAmoebaSnapshot(const engine::Guid& amoebaGUID) {
    std::optional<SnapshotsData> data = AmoebaFile::LoadAmoebaSnapshotsData(amoebaGUID);
    if (!data || data->snapshots.empty()) return nullptr;
    return AmoebaFile::LoadAmoebaSnapshotImage(amoebaGUID, data->snapshots.back().originalFileName);
}
