#pragma once
// An amoeba's portraits, its snapshots: PNG pictures of the amoeba with its clothes, made by the
// snapshot maker. The newest one is shown wherever the amoeba is listed; each new one is uploaded
// to the backend, and once a newer portrait is safely uploaded the older ones are deleted, on
// this device at once and on the server through "DeleteAmoebaSnapshots". An amoeba thus keeps its
// newest uploaded portrait and at most one newer one.
//
// Records are shared objects: an upload or a delete reply that comes after the amoeba has gone
// finds its record gone too and does nothing.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/records/snapshots_data.h"
#include "engine/core/guid.h"
#include "engine/render/texture_2d.h"
#include "world/amoeba/body/body_links.h"

class AmoebaSnapshots : public AmoebaSnapshotsHolder {
public:
    using Record = std::shared_ptr<SnapshotsData>;
    using PathCallback = std::function<void(const std::string& path)>;

    Record snapshotsData = std::make_shared<SnapshotsData>();

    // Both the same: a new empty record for an amoeba that is not saved, else the saved one or a
    // new one for the amoeba's GUID.
    void LoadValuesForAmoeba(AmoebaMaker& amoeba) override;
    void InitializeValuesForAmoeba(AmoebaMaker& amoeba) override;
    const SnapshotsData* Data() const override { return snapshotsData.get(); }
    // Saves the amoeba's record with priority Low.
    void SaveSnapshotData() const;

    // Adds the picture as a new portrait: written as PNG (the texture is released), its upload
    // started, the record saved (not for the empty GUID), then `callback` with the full path.
    static void AddSnapshot(const Record& record, const std::shared_ptr<engine::Texture2D>& texture,
                            PathCallback callback);
    // Asks for an upload address, then posts the portrait's file there; the record hears the
    // upload-complete message.
    static void UploadSnapshot(const Record& record, const SingleSnapshot& snapshot);
    // Uploads the newest portrait not uploaded yet when it is newer than every uploaded one.
    static void UploadNewestSnapshot(const Record& record);
    // (uploaded, not uploaded), each oldest first.
    static std::pair<std::vector<SingleSnapshot>, std::vector<SingleSnapshot>>
    GetSortedUploadedAndNotUploadedSnapshots(const std::vector<SingleSnapshot>& snapshots);

    // One upload in or out: counted, and the record listens to upload-complete messages while
    // any of its uploads is under way.
    static void BeginUpload(const Record& record);
    static void EndUpload(const Record& record);
    // A finished upload: the record's own portrait gets its upload id and the old ones go.
    static void UploadComplete(const Record& record, const nlohmann::json& message);
    // Deletes the portraits not uploaded but the newest (when newer than every uploaded one) at
    // once, and asks the server to delete every uploaded one but the newest, which go from this
    // device once the reply names them.
    static void DeleteOldSnapshots(const Record& record);

    // The picture of the last portrait in the amoeba's saved record; null without a record, with
    // an empty list, or when the file is missing or its name is not one safe file name.
    static std::shared_ptr<engine::Texture2D> LoadAmoebaSnapshot(const engine::Guid& amoebaGUID);
    // When the file of the record's newest portrait is not on this device (an account restored on
    // a new device): the newest portrait the server holds, fetched by its upload id and written
    // where the record names it (or read from there when an earlier fetch wrote it), then handed
    // to `fetched`. Nothing when the newest file is here, no portrait was uploaded or the fetch
    // fails.
    static void FetchMissingSnapshot(const engine::Guid& amoebaGUID,
                                     std::function<void(std::shared_ptr<engine::Texture2D>)> fetched);

    // A portrait goes to the backend's own form over https; plain http only to this machine.
    static bool IsAllowedUploadAddress(const std::string& address);

    static constexpr const char* uploadFileType = "amoebasnapshots";
    static constexpr const char* snapshotFilePrefix = "amoebasnapshot-";
    // The largest portrait file taken from the backend when restoring one.
    static constexpr size_t maxRestoredPortraitBytes = 4'000'000;

private:
    static void RemoveSnapshot(SnapshotsData& data, size_t index);
};
