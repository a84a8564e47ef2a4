#pragma once
// The storage layer's view of one amoeba of the life model: its GUID and storage marks, ready for
// one of the typed saves (the record to write is set by the caller).

#include "base/storage/amoeba_file.h"
#include "world/amoeba/life/amoeba_life_link.h"

inline AmoebaFile::AmoebaRecords LifeRecords(const AmoebaLifeLink& amoeba) {
    AmoebaFile::AmoebaRecords records;
    records.guid = amoeba.AmoebaGUID();
    records.doNotSerialize = amoeba.DoNotSerialize();
    records.doNotUpdateServer = amoeba.DoNotUpdateServer();
    return records;
}
