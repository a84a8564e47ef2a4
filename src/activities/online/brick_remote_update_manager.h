#pragma once
// The upload manager of the in-store display mode. Its operations do nothing, and nothing calls
// them; it reports itself loaded at creation.

#include <functional>
#include <string>

#include "base/shell/managers/singleton_behaviour.h"
#include "engine/core/guid.h"

class BrickRemoteUpdateManager : public Singleton<BrickRemoteUpdateManager> {
public:
    void Awake() override;

    void AddEnclosureSnapshotToUpdateManager(const engine::Guid&, std::function<void()>) {}
    void AddEnclosureSnapshotFile(const std::string&, const std::string&, const std::string&,
                                  const std::string&) {}
    void UploadEnclosureSnapshot(const engine::Guid&) {}
    // A routine that ends at once.
    void WaitForUploadEnclosureSnapshot(const std::string&, const engine::Guid&, void*) {}
    void DownloadEnclosureSnapshot() {}
};
