#include "activities/media/media_manager.h"

#include "base/storage/amoeba_file.h"

std::string MediaManager::MediaEntry::GetFullPath() const {
    return AmoebaFile::CurrentRoot() + path;
}

std::vector<MediaManager::MediaEntry> MediaManager::GetEntriesOfType(MediaType mediaType) const {
    std::vector<MediaEntry> found;
    for (const MediaEntry& entry : entries)
        if (entry.type == mediaType) found.push_back(entry);
    return found;
}

MediaManager::MediaEntry MediaManager::AddMedia(MediaType mediaType, const std::string& title,
                                                const engine::DateTime& dateCreated, const std::string& path,
                                                const std::vector<engine::Guid>& amoebaGUIDs,
                                                UploadPriority /*uploadPriority*/) {
    MediaEntry entry;
    entry.type = mediaType;
    entry.title = title;
    entry.dateCreated = dateCreated;
    entry.path = path;
    entry.amoebaGUIDs = amoebaGUIDs;
    entries.push_back(entry);
    return entry;
}

void MediaManager::Awake() {
    if (!AwakeSingleton()) return;
    singletonLoadingWeight = 5.0f;
    isSingletonLoaded = false;
    singletonLoadingPercentComplete = 0.0f;
}

void MediaManager::Start() {
    SingletonBehaviour::Start();
    StartRoutine(Preload());
}

// Nothing to pre-load in this form; the turn is still taken so that the loading order holds.
engine::Routine MediaManager::Preload() {
    co_await engine::WaitUntil{[this] { return CanPreload; }};
    singletonLoadingPercentComplete = 100.0f;
    isSingletonLoaded = true;
}
