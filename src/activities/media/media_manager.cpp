/*
 * Holds the gallery index in memory and ties each entry to its picture on disk. Awake loads the
 * index, then Preload spreads the check for missing pictures over several frames before reporting
 * the singleton as loaded. Adding or deleting an entry writes the whole index back through
 * SaveMediaInfo. Relative paths from the index pass through FullPathUnderRoot before a file is
 * read, tested or deleted, and an empty result means the path was refused. Titles, captions and
 * sharing texts are put together from the names and ages that AmoebaMaker supplies.
 */
#include "activities/media/media_manager.h"

#include <algorithm>
#include <cmath>

#include "base/shell/constants/global_strings.h"
#include "base/storage/amoeba_file.h"
#include "engine/core/background_writer.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"
#include "engine/render/image_codec.h"
#include "world/amoeba/body/amoeba_maker.h"

using engine::Log;

namespace {

std::string TypeNumber(MediaManager::MediaType mediaType) {
    return std::to_string(int32_t(mediaType));
}

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    // Text made up only of whitespace has no first character to keep; returning here also keeps
    // npos out of the length calculation below.
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// The full path of a relative path from the index, or empty (logged) when it leaves the root.
std::string FullPathUnderRoot(const std::string& relative, std::string_view what) {
    // Callers must treat the empty result as a refusal. The root is prefixed by plain
    // concatenation, which works because an accepted path begins with a slash.
    if (!MediaManager::IsSafeMediaPath(relative)) {
        Log::Error("Refused the gallery " + std::string(what) + " path \"" + relative +
                   "\": it does not stay under the user root");
        return {};
    }
    return AmoebaFile::CurrentRoot() + relative;
}

// The picture's bytes: a write still on its way is read from the writer's queue. Files larger
// than the display limit are refused before they are read.
std::optional<std::vector<uint8_t>> ReadPictureBytes(const std::string& fullPath, std::string& error) {
    if (auto pending = engine::BackgroundWriter::Shared().PendingBytes(fullPath)) {
        // Queued bytes do not go through ReadImageFile, so the limit it enforces through
        // ImageLimits is applied to them by hand.
        if (pending->size() > MediaManager::maxSpriteFileBytes) {
            error = "the file is larger than " + std::to_string(MediaManager::maxSpriteFileBytes) + " bytes";
            return std::nullopt;
        }
        return *pending;
    }
    engine::codec::ImageLimits limits;
    limits.maxFileBytes = MediaManager::maxSpriteFileBytes;
    return engine::codec::ReadImageFile(fullPath, error, limits);
}

// The centred rectangle of the picture that a sprite shows.
engine::Rect SpriteRect(int width, int height, MediaManager::ScaleMode scaleMode, float aspectFillRatio) {
    // Both fit modes keep the whole picture; only AspectFill crops.
    int w = width;
    int h = height;
    // A thumbnail not laid out yet has no usable ratio: it is shown whole.
    if (scaleMode == MediaManager::ScaleMode::AspectFill && std::isfinite(aspectFillRatio) &&
        aspectFillRatio > 0.0f) {
        // Full width is tried first, and full height is used if that would need more rows than the
        // picture has. A 400 x 300 picture at ratio 1 would need 400 rows, so it becomes 300 x 300
        // at offset (50, 0). A 300 x 400 picture keeps its width and is cropped to 300 x 300 at
        // offset (0, 50).
        w = width;
        h = int(float(w) / aspectFillRatio);
        if (height < h) {
            h = height;
            w = int(float(h) * aspectFillRatio);
            // Float rounding must not make the rectangle wider than the texture.
            if (width < w) w = width;
        }
    }
    return engine::Rect(float(width - w) * 0.5f, float(height - h) * 0.5f, float(w), float(h));
}

}  // namespace

// ---- Entries

MediaManager::MediaEntry::MediaEntry(MediaType type, const std::string& givenTitle,
                                     const engine::DateTime& date, const std::string& picturePath,
                                     const std::vector<engine::Guid>& guids)
    : title(givenTitle), dateCreated(date), path(picturePath), amoebaGUIDs(guids), mediaType(type) {
    // The title is settled before it is copied, so originalTitle holds the generated title when
    // none was given.
    if (title.empty()) title = MediaManager::GetDescriptiveString(mediaType, amoebaGUIDs);
    originalTitle = title;
    std::string caption = GetAgeString();
    // An empty caption leaves ageString unset rather than storing an empty string.
    if (!caption.empty()) ageString = std::move(caption);
    deleted = false;
}

std::string MediaManager::MediaEntry::GetFullPath() const {
    return FullPathUnderRoot(path, "picture");
}

std::string MediaManager::MediaEntry::GetFullThumbnailPath() const {
    // Having no thumbnail is normal, so it returns before the path check, which would log it as a
    // refused path.
    if (thumbnailPath.empty()) return {};
    return FullPathUnderRoot(thumbnailPath, "thumbnail");
}

std::string MediaManager::MediaEntry::GetAgeString() const {
    // The caption is computed afresh on each call, so it follows the current names. The stored
    // caption serves only when none of the entry's amoebas can be described any more.
    std::string caption = MediaManager::GetAgeString(amoebaGUIDs, dateCreated);
    if (!caption.empty()) return caption;
    return ageString.value_or(std::string());
}

void MediaManager::MediaEntry::Save(UploadPriority uploadPriority) const {
    if (MediaManager* manager = MediaManager::Manager())
        manager->SaveMediaInfo(uploadPriority);
    else
        Log::Error("No gallery to save the entry \"" + title + "\" with");
}

std::shared_ptr<engine::Sprite> MediaManager::MediaEntry::CreateSprite(
    ScaleMode scaleMode, std::shared_ptr<engine::Texture2D>& texture, float aspectFillRatio) const {
    // Cleared first so that a failure before the texture is created cannot leave the caller with
    // the previous picture's texture.
    texture.reset();
    const std::string fullPath = GetFullPath();
    if (fullPath.empty()) {
        Log::Error("Failed to load image: " + path);
        return nullptr;
    }
    std::string error;
    std::optional<std::vector<uint8_t>> bytes = ReadPictureBytes(fullPath, error);
    if (!bytes || bytes->empty()) {
        Log::Error("Failed to load image: " + fullPath + (error.empty() ? "" : ", Exception: " + error));
        return nullptr;
    }
    const bool raw = AmoebaFile::GetImageFormatFromExtension(fullPath) == AmoebaFile::ImageFormat::Raw;
    if (!raw) {
        int width = 0, height = 0;
        // The dimensions are read from the encoded bytes before decoding, because a small
        // compressed file can expand into a very large picture. A side of exactly maxSpriteSide is
        // still accepted.
        if (!engine::codec::ReadImageSize(*bytes, width, height, error)) {
            Log::Error("Failed to load image: " + fullPath + ", Exception: " + error);
            return nullptr;
        }
        if (width > maxSpriteSide || height > maxSpriteSide) {
            Log::Error("Failed to load image: " + fullPath + ", Exception: the picture is " +
                       std::to_string(width) + " x " + std::to_string(height) + ", larger than " +
                       std::to_string(maxSpriteSide) + " x " + std::to_string(maxSpriteSide));
            return nullptr;
        }
    }
    texture = engine::Texture2D::Create(2, 2);
    const bool loaded = raw ? texture->LoadRawTextureData(*bytes) : texture->LoadImage(*bytes);
    if (!loaded) {
        Log::Error("Failed to load image: " + fullPath + ", Exception: the bytes are not a picture");
        return nullptr;
    }
    texture->Apply();
    // The crop uses the texture's own dimensions, so it has to come after loading; before that
    // they are only the initial 2 x 2.
    const engine::Rect rect = SpriteRect(texture->width(), texture->height(), scaleMode, aspectFillRatio);
    return engine::Sprite::Create(texture, rect, {0.5f, 0.5f}, 100.0f, engine::SpriteMeshType::FullRect);
}

// ---- The manager

void MediaManager::Awake() {
    // An instance that AwakeSingleton turns down must not load the index.
    if (!AwakeSingleton()) return;
    lastInsertOrDeleteTime_ = engine::DateTime::Now();
    if (auto saved = AmoebaFile::LoadMediaInfo<MediaInfo>())
        userMedia = std::move(*saved);
    else
        userMedia = MediaInfo();
    // The queries and Preload dereference entries without a null test, so null entries are removed
    // before anything walks the list.
    std::erase(userMedia.mediaEntries, nullptr);
    singletonLoadingWeight = 5.0f;
    // Loading is not finished when Awake returns: the flag stays false until Preload has tested
    // the entries.
    isSingletonLoaded = false;
    singletonLoadingPercentComplete = 0.0f;
}

void MediaManager::Start() {
    SingletonBehaviour::Start();
    StartRoutine(Preload());
}

// Each entry is charged the last frame's whole duration, so a frame tests as many entries as fit
// the budget of last-frame durations; the removals are written at the next save.
engine::Routine MediaManager::Preload() {
    co_await engine::WaitUntil{[this] { return CanPreload; }};
    float budgetMs = 0.0f;
    std::vector<Entry>& entries = userMedia.mediaEntries;
    for (size_t i = 0; i < entries.size();) {
        // The index advances only when an entry is kept, because erasing moves the next entry into
        // the same slot. The size is read again on each pass, so entries appended while the
        // routine is suspended are tested too.
        if (MediaFileExists(*entries[i]))
            ++i;
        else
            entries.erase(entries.begin() + std::ptrdiff_t(i));
        budgetMs += engine::Time::unscaledDeltaTime() * 1000.0f;
        // With 16 ms frames and a budget of 50 ms, the sum reaches 64 after the fourth entry and
        // the routine yields. A frame longer than the budget still lets one entry through, so the
        // loop keeps moving forward.
        if (budgetMs >= msToPreloadPerFrame) {
            co_await engine::NextFrame{};
            budgetMs = 0.0f;
        }
    }
    singletonLoadingPercentComplete = 100.0f;
    isSingletonLoaded = true;
}

bool MediaManager::MediaFileExists(const MediaEntry& entry) {
    const std::string fullPath = entry.GetFullPath();
    if (fullPath.empty()) return false;
    // A refused thumbnail path drops the entry even when its picture exists. A thumbnail that is
    // merely absent from the disk does not, since only its path is tested.
    if (!entry.thumbnailPath.empty() && entry.GetFullThumbnailPath().empty()) return false;
    // A picture still queued for writing may not be on disk yet, and without this test its entry
    // would be dropped as missing.
    if (engine::BackgroundWriter::Shared().PendingBytes(fullPath)) return true;
    return engine::Files::FileExists(fullPath);
}

std::string MediaManager::TypeName(MediaType mediaType) {
    switch (mediaType) {
        case MediaType::AmoebaDrawing:
            return "AmoebaDrawing";
        case MediaType::Screenshot:
            return "Screenshot";
        case MediaType::Video:
            return "Video";
        case MediaType::BirthCertificate:
            return "BirthCertificate";
        case MediaType::GeneralCertificate:
            return "GeneralCertificate";
    }
    // Reached only by a number outside the enum, which a stored index can contain because the type
    // is saved as its number.
    return {};
}

bool MediaManager::IsSafeMediaPath(std::string_view relativePath) {
    // A lone slash names no file, so at least one character must follow it.
    if (relativePath.size() < 2 || relativePath.front() != '/') return false;
    std::string_view rest = relativePath.substr(1);
    while (true) {
        const size_t slash = rest.find('/');
        // Each piece between slashes is tested separately: "/media/a.png" is checked as "media"
        // and then "a.png". When no slash is left, substr with npos takes the whole remainder,
        // which is the last piece.
        if (!AmoebaFile::IsSafePathPiece(rest.substr(0, slash))) return false;
        if (slash == std::string_view::npos) return true;
        rest = rest.substr(slash + 1);
    }
}

MediaManager::Entry MediaManager::AddMedia(MediaType mediaType, const std::string& title,
                                           const engine::DateTime& dateCreated, const std::string& path,
                                           const std::vector<engine::Guid>& amoebaGUIDs,
                                           UploadPriority uploadPriority) {
    // The caller and the index share this one object, so later edits through the returned pointer
    // reach the index but are written only by another save.
    auto entry = std::make_shared<MediaEntry>(mediaType, title, dateCreated, path, amoebaGUIDs);
    userMedia.mediaEntries.push_back(entry);
    SaveMediaInfo(uploadPriority);
    return entry;
}

void MediaManager::SaveMediaInfo(UploadPriority uploadPriority) const {
    AmoebaFile::SaveMediaInfo(userMedia, uploadPriority);
}

std::vector<MediaManager::Entry> MediaManager::GetEntriesOfType(MediaType mediaType) const {
    // The result is a separate list, so callers may sort it without disturbing the index, but the
    // entries in it are the shared objects themselves.
    std::vector<Entry> found;
    for (const Entry& entry : userMedia.mediaEntries)
        if (entry->mediaType == mediaType) found.push_back(entry);
    return found;
}

std::vector<MediaManager::Entry> MediaManager::GetEntriesWithAmoebaGUID(
    const engine::Guid& amoebaGUID) const {
    std::vector<Entry> found;
    for (const Entry& entry : userMedia.mediaEntries)
        if (std::find(entry->amoebaGUIDs.begin(), entry->amoebaGUIDs.end(), amoebaGUID) !=
            entry->amoebaGUIDs.end())
            found.push_back(entry);
    return found;
}

bool MediaManager::HasBirthCertificate(const engine::Guid& amoebaGUID) const {
    return std::any_of(userMedia.mediaEntries.begin(), userMedia.mediaEntries.end(), [&](const Entry& entry) {
        return entry->mediaType == MediaType::BirthCertificate &&
               std::find(entry->amoebaGUIDs.begin(), entry->amoebaGUIDs.end(), amoebaGUID) !=
                   entry->amoebaGUIDs.end();
    });
}

// Removal from the index does not depend on the files: a refused path, an absent file or a failed
// deletion still lets the entry go, and failed deletions are logged.
void MediaManager::DeleteEntry(const Entry& entry) {
    if (!entry) {
        Log::Error("MediaEntry in DeleteEntry is null");
        return;
    }
    if (!entry->path.empty()) {
        const std::string fullPath = entry->GetFullPath();
        if (!fullPath.empty() && engine::Files::FileExists(fullPath)) {
            engine::FileResult result = engine::Files::DeleteFile(fullPath);
            if (!result.ok)
                Log::Error("Could not delete file at " + fullPath + ", Exception: " + result.error);
        }
    }
    const std::string thumbnail = entry->GetFullThumbnailPath();
    if (!thumbnail.empty() && engine::Files::FileExists(thumbnail)) {
        engine::FileResult result = engine::Files::DeleteFile(thumbnail);
        if (!result.ok)
            Log::Error("Could not delete thumbnail file at " + thumbnail + ", Exception: " + result.error);
    }
    entry->deleted = true;
    std::erase(userMedia.mediaEntries, entry);
    // Moves the time reported by LastInsertOrDeleteTime, so a screen can compare it with a value
    // it kept to notice the removal.
    lastInsertOrDeleteTime_ = engine::DateTime::Now();
    SaveMediaInfo(UploadPriority::Low);
}

// ---- Texts

std::string MediaManager::GetDescriptiveString(MediaType mediaType,
                                               const std::vector<engine::Guid>& amoebaGUIDs) {
    int namesInList = 0;
    // The call also fills namesInList, which titled reads afterwards. With a count of zero the
    // title is the bare kind, such as "Painting"; otherwise the names come before it.
    const std::string names = AmoebaMaker::GetNamesOfAmoebas(&amoebaGUIDs, namesInList, true);
    auto titled = [&](const char* kind) { return namesInList > 0 ? names + " " + kind : std::string(kind); };
    switch (mediaType) {
        case MediaType::AmoebaDrawing:
            return titled("Painting");
        case MediaType::Screenshot:
            return titled("Photo");
        case MediaType::Video:
            return titled("Video");
        case MediaType::BirthCertificate:
            return titled("Birth Certificate");
        case MediaType::GeneralCertificate:
            return titled("Certificate");
    }
    Log::Error("Missing descriptive string creation for " + TypeNumber(mediaType));
    return {};
}

std::string MediaManager::GetSharingString(MediaType mediaType,
                                           const std::vector<engine::Guid>& amoebaGUIDs) {
    const std::string tag = GlobalStrings::SharingTagString();
    const bool certificate =
        mediaType == MediaType::BirthCertificate || mediaType == MediaType::GeneralCertificate;
    int n = 0;
    // This must run before the opening is built, because it sets the count that picks the singular
    // or plural. Only certificates pass true here, as their names stand directly before the noun.
    const std::string names = AmoebaMaker::GetNamesOfAmoebas(&amoebaGUIDs, n, certificate);
    // One name gives "My zindelo " and two or more give "My zindelos ", followed by the names.
    // With a count of zero the cases below use their own sentences and leave this opening out.
    const std::string opening = std::string("My zindelo") + (n < 2 ? " " : "s ") + names;
    switch (mediaType) {
        case MediaType::AmoebaDrawing:
            return n == 0 ? "A painting by my zindelo! " + tag : opening + " painted this! " + tag;
        case MediaType::Screenshot:
        case MediaType::Video:
            return n == 0 ? "My zindelo! " + tag : opening + "! " + tag;
        case MediaType::BirthCertificate:
            return n == 0 ? "My zindelo's birth certificate! " + tag : opening + " birth certificate! " + tag;
        case MediaType::GeneralCertificate:
            return n == 0 ? "My zindelo's certificate! " + tag : opening + " certificate! " + tag;
    }
    Log::Error("Missing sharing string creation for " + TypeNumber(mediaType));
    // A type without a sentence still shares the tag, trimmed because no text precedes it.
    return Trimmed(tag);
}

std::string MediaManager::GetAgeString(const std::vector<engine::Guid>& amoebaGUIDs,
                                       const engine::DateTime& onDate) {
    const std::vector<engine::Guid> kept = AmoebaMaker::ListOfAmoebasWithTraits(amoebaGUIDs);
    // An empty result makes MediaEntry::GetAgeString fall back to its stored caption. It also
    // guarantees that the front() calls below have an element.
    if (kept.empty()) return {};
    std::vector<engine::DateTime> births;
    births.reserve(kept.size());
    for (const engine::Guid& guid : kept) births.push_back(AmoebaMaker::GetDateOfBirth(guid));
    auto age = [&](const engine::Guid& guid) {
        return " at " + AmoebaMaker::GetAgeString(guid, onDate, false) + " old";
    };
    // Amoebas born at the same moment share one age, so the names are listed together and the age
    // is given once, taken from the first. A single amoeba also takes this path.
    if (std::all_of(births.begin(), births.end(),
                    [&](const engine::DateTime& b) { return b == births.front(); })) {
        int namesInList = 0;
        return AmoebaMaker::GetNamesOfAmoebas(&kept, namesInList, false) + age(kept.front());
    }
    std::string caption;
    for (size_t i = 0; i < kept.size(); ++i) {
        // The last entry is joined with an ampersand and earlier ones with commas, so three
        // amoebas A, B and C read "A at ... old, B at ... old & C at ... old".
        if (i > 0) caption += i + 1 == kept.size() ? " & " : ", ";
        caption += AmoebaMaker::GetNameOfAmoeba(kept[i], false) + age(kept[i]);
    }
    return caption;
}

bool MediaManager::ShouldShareWithTitleAndDate(MediaType mediaType) {
    // Videos and both kinds of certificate answer false.
    return mediaType == MediaType::AmoebaDrawing || mediaType == MediaType::Screenshot;
}
