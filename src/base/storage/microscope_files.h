#pragma once
// The microscope mode's records on disk, beside the rest of AmoebaFile's folders: a colony's record
// in the "microscopes" folder under its microscope's GUID, and each microbe's record beside it.

#include <optional>
#include <string_view>

#include "base/records/microscope_records.h"
#include "base/storage/amoeba_file.h"
#include "engine/core/guid.h"

struct MicroscopeFiles {
    // A microscope's colony record ("microscope.dat" in its folder), uploaded at medium priority;
    // a loaded one comes with its read-back fixes.
    static constexpr std::string_view microscopeDataFile = "microscope.dat";
    static bool SaveMicroscopeData(const MicroscopeData& data) {
        return AmoebaFile::SaveObjectToDisk(data, AmoebaFile::microscopeDirectory, data.microscopeGUID,
                                            microscopeDataFile, UploadPriority::Medium);
    }
    static std::optional<MicroscopeData> LoadMicroscopeData(const engine::Guid& microscope) {
        auto data = AmoebaFile::LoadObjectFromDisk<MicroscopeData>(AmoebaFile::microscopeDirectory,
                                                                   microscope, microscopeDataFile);
        if (data) data->FixAfterLoad();
        return data;
    }
    // One microbe of a colony, kept on this device only.
    static bool SaveMicroscopeMicrobe(const engine::Guid& microscope, MicrobeData& microbe) {
        microbe.PrepareForSave();
        return AmoebaFile::SaveObjectToDisk(microbe, AmoebaFile::microscopeDirectory, microscope,
                                            AmoebaFile::MicrobeFileName(microbe.microbeGuid),
                                            UploadPriority::Never);
    }
    static std::optional<MicrobeData> LoadMicroscopeMicrobe(const engine::Guid& microscope,
                                                            const engine::Guid& microbe) {
        auto data = AmoebaFile::LoadObjectFromDisk<MicrobeData>(AmoebaFile::microscopeDirectory, microscope,
                                                                AmoebaFile::MicrobeFileName(microbe));
        if (data) data->FixAfterLoad();
        return data;
    }
};
