#pragma once
// An amoeba's snapshot records, made with its maker, and its newest portrait for the lists that
// show it. Adding, uploading and deleting portraits are still to come: this form loads the record
// or makes it new, and it is saved with the whole amoeba.

#include <memory>

#include "base/records/snapshots_data.h"
#include "engine/core/guid.h"
#include "engine/render/texture_2d.h"
#include "world/amoeba/body/body_links.h"

class AmoebaSnapshots : public AmoebaSnapshotsHolder {
public:
    SnapshotsData snapshotsData;

    void LoadValuesForAmoeba(AmoebaMaker& amoeba) override;
    void InitializeValuesForAmoeba(AmoebaMaker& amoeba) override;
    const SnapshotsData* Data() const override { return &snapshotsData; }

    // The picture of the last portrait in the amoeba's saved record; null without a record, with
    // an empty list, or when the file is missing or its name is not one safe file name.
    static std::shared_ptr<engine::Texture2D> LoadAmoebaSnapshot(const engine::Guid& amoebaGUID);
};
