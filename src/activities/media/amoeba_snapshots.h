#pragma once
// An amoeba's snapshot records, made with its maker. This is the minimal form the amoeba body
// needs (the record loaded or made new, and saved with the whole amoeba); the media subsystem
// replaces it in place.

#include "base/records/snapshots_data.h"
#include "world/amoeba/body/body_links.h"

class AmoebaSnapshots : public AmoebaSnapshotsHolder {
public:
    SnapshotsData snapshotsData;

    void LoadValuesForAmoeba(AmoebaMaker& amoeba) override;
    void InitializeValuesForAmoeba(AmoebaMaker& amoeba) override;
    const SnapshotsData* Data() const override { return &snapshotsData; }
};
