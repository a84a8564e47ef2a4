/*
 * Fills the snapshots record of one amoeba from its saved file, or resets it to defaults when the
 * load yields nothing.
 */
#include "media/amoeba_snapshots.h"

#include "amoeba/body/amoeba_maker.h"
#include "storage/amoeba_file.h"

void AmoebaSnapshots::LoadValuesForAmoeba(AmoebaMaker& amoeba) {
    if (auto loaded = AmoebaFile::LoadAmoebaSnapshotsData(amoeba.guid)) {
        snapshotsData = *loaded;
        // The amoeba's own GUID replaces whatever the file held.
        snapshotsData.amoebaGUID = amoeba.guid;
        return;
    }
    InitializeValuesForAmoeba(amoeba);
}

void AmoebaSnapshots::InitializeValuesForAmoeba(AmoebaMaker& amoeba) {
    snapshotsData = SnapshotsData();
    snapshotsData.amoebaGUID = amoeba.guid;
}
