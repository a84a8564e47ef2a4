#pragma once
// The player's gallery: one index (media/mediainfo.dat) of every painting, photo, video and
// certificate the game has made, with the title, date, file and amoebas of each. The manager
// loads it at start, drops entries whose picture has gone, adds and deletes entries, answers the
// gallery's queries, writes the texts it shows and shares, and turns a picture into a sprite.
//
// Entries are shared objects: a screen holding one still sees it marked deleted after the
// manager has let it go.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/records/upload_priority.h"
#include "base/shell/managers/singleton_behaviour.h"
#include "engine/core/date_time.h"
#include "engine/core/guid.h"
#include "engine/render/sprite.h"
#include "engine/render/texture_2d.h"

class MediaManager : public Singleton<MediaManager> {
public:
    // Stored as its number.
    enum class MediaType : int32_t {
        AmoebaDrawing = 0,
        Screenshot = 1,
        Video = 2,
        BirthCertificate = 3,
        GeneralCertificate = 4
    };
    friend constexpr std::string_view RecordEnumName(MediaType) { return "MediaManager+MediaType"; }

    // How CreateSprite fits a picture.
    enum class ScaleMode { AspectFit = 0, AspectFill = 1, AspectFitShrinkVertical = 2 };

    // Pictures larger than these are not read for display (a damaged or planted file).
    static constexpr size_t maxSpriteFileBytes = 32u << 20;
    static constexpr int maxSpriteSide = 4096;

    class MediaEntry {
    public:
        static constexpr std::string_view RecordClassName = "MediaManager+MediaEntry";

        MediaEntry() = default;
        // A new entry: an empty title becomes the descriptive one, the age caption is the one
        // computable now.
        MediaEntry(MediaType mediaType, const std::string& title, const engine::DateTime& dateCreated,
                   const std::string& path, const std::vector<engine::Guid>& amoebaGUIDs);

        int32_t versionCode = 1;
        std::string title;
        std::optional<std::string> ageString;
        std::string originalTitle;
        std::string userNotes;
        engine::DateTime dateCreated;
        std::string rawPath;
        // Relative to the user root, beginning with "/".
        std::string path;
        std::string thumbnailPath;
        std::string remotePath;
        std::optional<std::string> remoteThumbnailPath;
        std::vector<engine::Guid> amoebaGUIDs;
        MediaType mediaType = MediaType::AmoebaDrawing;
        bool deleted = false;

        // The picture's full path; empty when `path` does not stay under the user root (logged).
        std::string GetFullPath() const;
        // Empty without a thumbnail or when it does not stay under the user root (logged).
        std::string GetFullThumbnailPath() const;
        std::string GetDescriptiveString() const {
            return MediaManager::GetDescriptiveString(mediaType, amoebaGUIDs);
        }
        // The caption on the day the picture was made; the stored one once it cannot be computed.
        std::string GetAgeString() const;
        bool ShouldShareWithTitleAndDate() const {
            return MediaManager::ShouldShareWithTitleAndDate(mediaType);
        }
        // Saves the whole index.
        void Save(UploadPriority uploadPriority) const;
        // The picture as a sprite fitted by `scaleMode`; the texture behind it goes to the caller in
        // `texture` (also when no sprite results). Null, logged, when the file is missing, unsafe,
        // too large or not a picture.
        std::shared_ptr<engine::Sprite> CreateSprite(ScaleMode scaleMode,
                                                     std::shared_ptr<engine::Texture2D>& texture,
                                                     float aspectFillRatio = 1.0f) const;

        template <class Visitor>
        void VisitFields(Visitor& v) {
            v.Field("versionCode", versionCode);
            v.Field("title", title);
            v.Field("ageString", ageString);
            v.Field("originalTitle", originalTitle);
            v.Field("userNotes", userNotes);
            v.Field("dateCreated", dateCreated);
            v.Field("rawPath", rawPath);
            v.Field("path", path);
            v.Field("thumbnailPath", thumbnailPath);
            v.Field("remotePath", remotePath);
            v.Field("remoteThumbnailPath", remoteThumbnailPath);
            v.Field("amoebaGUIDs", amoebaGUIDs);
            v.Field("mediaType", mediaType);
            v.Field("deleted", deleted);
        }
    };
    using Entry = std::shared_ptr<MediaEntry>;

    // The saved index, entries in the order added.
    struct MediaInfo {
        static constexpr std::string_view RecordClassName = "MediaManager+MediaInfo";

        int32_t versionCode = 1;
        std::vector<Entry> mediaEntries;

        template <class Visitor>
        void VisitFields(Visitor& v) {
            v.Field("versionCode", versionCode);
            v.Field("mediaEntries", mediaEntries);
        }
    };

    MediaInfo userMedia;

    void Awake() override;
    void Start() override;

    // Lists a new entry at the index's end and saves the index with `uploadPriority`.
    Entry AddMedia(MediaType mediaType, const std::string& title, const engine::DateTime& dateCreated,
                   const std::string& path, const std::vector<engine::Guid>& amoebaGUIDs,
                   UploadPriority uploadPriority);
    void SaveMediaInfo(UploadPriority uploadPriority) const;

    // The index's own list: sort a copy, never this.
    std::vector<Entry>& GetAllEntries() { return userMedia.mediaEntries; }
    std::vector<Entry> GetEntriesOfType(MediaType mediaType) const;
    std::vector<Entry> GetEntriesWithAmoebaGUID(const engine::Guid& amoebaGUID) const;
    bool HasBirthCertificate(const engine::Guid& amoebaGUID) const;
    // Deletes the entry's picture and thumbnail (when they stay under the user root), marks it
    // deleted, drops it from the index and saves the index with priority Low.
    void DeleteEntry(const Entry& entry);
    const engine::DateTime& LastInsertOrDeleteTime() const { return lastInsertOrDeleteTime_; }

    static std::string GetDescriptiveString(MediaType mediaType,
                                            const std::vector<engine::Guid>& amoebaGUIDs);
    static std::string GetSharingString(MediaType mediaType, const std::vector<engine::Guid>& amoebaGUIDs);
    static std::string GetAgeString(const std::vector<engine::Guid>& amoebaGUIDs,
                                    const engine::DateTime& onDate);
    static bool ShouldShareWithTitleAndDate(MediaType mediaType);
    // The gallery's dates: day without a leading zero, the month's English name, four-digit year
    // ("d MMMMM yyyy", as 7 March 2019).
    static constexpr const char* dateFormat = "d MMMMM yyyy";
    static std::string DateString(const engine::DateTime& date) { return date.ToString(dateFormat); }
    // The type's name as text ("AmoebaDrawing", "Screenshot", ...), empty for another value.
    static std::string TypeName(MediaType mediaType);
    // Whether a path from the index stays under the user root: "/" and then names that are each
    // one safe file or folder name.
    static bool IsSafeMediaPath(std::string_view relativePath);

private:
    engine::Routine Preload();
    // Whether the entry's picture is on the disk (or on its way there); an unsafe path counts as
    // missing.
    static bool MediaFileExists(const MediaEntry& entry);

    engine::DateTime lastInsertOrDeleteTime_;
};
