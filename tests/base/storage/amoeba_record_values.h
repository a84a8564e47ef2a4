#pragma once
// Every record of one amoeba, held by value, and the bundle of pointers that saves them together:
// what the storage tests and the storage benchmark fill and save.

#include "base/storage/amoeba_file.h"
#include "engine/core/guid.h"

struct AmoebaRecordValues {
    GeneticsValues genetics;
    TraitsValues traits;
    StructureValues structure;
    FamilyValues family;
    AmoebaExplorationInfo exploration;
    CombinedAmoebaSphereState body;
    AmoebaSkillsInfo skills;
    AmoebaStateValues states;
    SnapshotsData snapshots;
    AmoebaExposureData active;
    AmoebaExposureData inactive;

    // Points at the records above, which must outlive the bundle.
    AmoebaFile::AmoebaRecords Bundle(const engine::Guid& guid) const {
        AmoebaFile::AmoebaRecords r;
        r.guid = guid;
        r.genetics = &genetics;
        r.traits = &traits;
        r.structure = &structure;
        r.family = &family;
        r.explorationInfo = &exploration;
        r.body = &body;
        r.skills = &skills;
        r.states = &states;
        r.snapshots = &snapshots;
        r.activeExposure = &active;
        r.inactiveExposure = &inactive;
        return r;
    }
};
