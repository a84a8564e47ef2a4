#pragma once
// The player's photos and recordings.
// This is the minimal form that keeps start-up and loading running; the media subsystem's
// manager replaces it in place.

#include <string>
#include <vector>

#include "base/records/upload_priority.h"
#include "base/shell/managers/singleton_behaviour.h"
#include "engine/core/date_time.h"
#include "engine/core/guid.h"

class MediaManager : public Singleton<MediaManager> {
public:
    // ---- The gallery's entries, as far as the merchandise designer reads them (minimal form:
    // nothing fills the list yet; the gallery index adds and loads its entries here).
    enum class MediaType { Photo, Video, AmoebaDrawing, BirthCertificate, Gif };
    struct MediaEntry {
        MediaType type = MediaType::Photo;
        engine::DateTime dateCreated;
        std::vector<engine::Guid> amoebaGUIDs;
        // Relative to the user root, beginning with "/".
        std::string path;
        std::string title;
        std::string GetFullPath() const;
    };
    std::vector<MediaEntry> entries;
    // A new list of the entries of that type, in the gallery's order.
    std::vector<MediaEntry> GetEntriesOfType(MediaType mediaType) const;
    // Lists a new entry at the gallery's end (user notes empty) and returns it. Minimal form: the
    // entry stays in memory for this run; the gallery's index, which keeps it on disk with the
    // upload priority, is the media subsystem's.
    MediaEntry AddMedia(MediaType mediaType, const std::string& title, const engine::DateTime& dateCreated,
                        const std::string& path, const std::vector<engine::Guid>& amoebaGUIDs,
                        UploadPriority uploadPriority);

    void Awake() override;
    void Start() override;

private:
    engine::Routine Preload();
};
