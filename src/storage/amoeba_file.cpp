/*
 * Maps records and pictures to files under a folder per user, and saves, loads, moves and deletes
 * them. Paths start from CurrentRoot, which asks the account link who is playing; an empty root
 * means the user id was refused. Record saves queue an upload and write the file, while loads set
 * undecodable files aside. Threaded picture saves wait in a list until UpdateBackgroundImageWrites
 * encodes them and hands the bytes to the writer. The account, inventory and upload links are
 * borrowed pointers.
 */
#include "storage/amoeba_file.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>

#include "engine/render/image_codec.h"
#include "storage/background_image_writer.h"

using engine::DateTime;
using engine::Files;
using engine::Guid;
using engine::Log;

namespace {

// A threaded picture save that has not been encoded yet. The shared pointer keeps the texture
// alive until then, even when the caller lets go of it.
struct PendingImage {
    std::string path;
    std::shared_ptr<ImageTexture> texture;
    bool destroy = false;
    AmoebaFile::ImageSavedCallback callback;
    // The value of ImageState::updates when the job was queued, which tells
    // UpdateBackgroundImageWrites whether the job is old enough.
    uint64_t queuedAt = 0;
};

// The state shared by all picture calls. An empty encoder or decoder means the engine's own codecs
// are used.
struct ImageState {
    AmoebaFile::ImageEncoder encoder;
    AmoebaFile::ImageDecoder decoder;
    std::vector<PendingImage> pending;
    uint64_t updates = 0;
    BackgroundImageWriter writer;
};

// Built on first use, so a call from another global's setup does not find it half made.
ImageState& Images() {
    static ImageState state;
    return state;
}

// These three are borrowed, not owned, and stay null until set. Each link's destructor clears its
// own pointer.
InventoryLink* inventoryLink = nullptr;
AccountLink* accountLink = nullptr;
UploadSink* uploadSink = nullptr;

std::string Lower(std::string_view text) {
    std::string out(text);
    // tolower needs a value in the unsigned char range, and a plain char may be negative.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string Join(std::initializer_list<std::string_view> pieces) {
    std::string out;
    for (std::string_view p : pieces) out += p;
    return out;
}

std::string FormatName(AmoebaFile::ImageFormat format) {
    switch (format) {
        case AmoebaFile::ImageFormat::None:
            return "None";
        case AmoebaFile::ImageFormat::PNG:
            return "PNG";
        case AmoebaFile::ImageFormat::JPEG:
            return "JPEG";
        case AmoebaFile::ImageFormat::EXR:
            return "EXR";
        case AmoebaFile::ImageFormat::Raw:
            return "Raw";
    }
    // Reached for a value outside the named formats, which is then logged as its number.
    return std::to_string(static_cast<int>(format));
}

std::optional<DateTime> LastWriteTime(const std::string& path) {
    auto written = Files::LastWriteTime(path);
    if (!written) return std::nullopt;
    return written->ToLocalTime();
}

// A full path handed in for an image must lie under the data folder's p2 folder.
bool UnderDataRoot(const std::string& path) {
    std::string root = AmoebaFile::DataRoot();
    // The test works on the text alone. The path must be longer than the root, so the root itself
    // is refused. A path such as root + "0/../x" passes the prefix test but leads elsewhere, and
    // an embedded zero character would end the path early in system calls.
    bool inside = path.size() > root.size() && path.compare(0, root.size(), root) == 0 &&
                  path.find("/../") == std::string::npos && path.find("/./") == std::string::npos &&
                  path.find('\0') == std::string::npos;
    if (!inside) Log::Error("Refused a picture path outside the data folder: " + path);
    return inside;
}

// True means refused, so callers stop on true. The refusal is logged here and callers need not log
// it again.
bool RefuseUnlessSafe(std::string_view piece) {
    if (AmoebaFile::IsSafePathPiece(piece)) return false;
    Log::Error("Refused an unsafe folder or file name: \"" + std::string(piece) + "\"");
    return true;
}

std::string DateStamp() {
    return DateTime::Now().ToString("yy-MM-dd-hh-mm-ss");
}

std::string SizeText(const ImageTexture& texture) {
    return std::to_string(texture.width) + "x" + std::to_string(texture.height);
}

// Reads an id as a 64-bit integer for sorting. "+12" gives 12, with the sign cut off first because
// from_chars does not accept it. "12a", a lone "+", an empty id and a number too large for 64 bits
// all give 0.
int64_t MessageIdValue(std::string_view id) {
    int64_t value = 0;
    std::string_view digits = id;
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size() || digits.empty()) return 0;
    return value;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Roots and paths

std::vector<std::string> AmoebaFile::AllDirectories() {
    return {std::string(amoebasDirectory),          std::string(amoebaGroupsDirectory),
            std::string(amoebaEnclosuresDirectory), std::string(itemStateDirectory),
            std::string(userInfoDirectory),         std::string(inventoryDirectory),
            std::string(microscopeDirectory),       std::string(clothesDirectory)};
}

std::string AmoebaFile::DataRoot() {
    std::string root = Files::DataFolder();
    // A data folder given with or without its closing slash leads to the same root.
    if (root.empty() || root.back() != '/') root += '/';
    root += rootDataDirectory;
    return root;
}

// Picks the folder that holds one user's data. A login type other than None and Device, together
// with a user id, gives a folder of its own; everything else shares the folder "0". With the id
// "abc", a Device login still ends in "0".
std::string AmoebaFile::RootForUser(std::string_view userId, LoginType loginType) {
    bool byUserId = loginType != LoginType::None && loginType != LoginType::Device && !userId.empty();
    if (!byUserId) return DataRoot() + "0";
    // A bad id gives an empty root and does not fall back to "0", which would mix this user's
    // files with the device's own.
    if (!IsSafePathPiece(userId)) {
        Log::Error("Refused the user id \"" + std::string(userId) + "\" as a folder name");
        return {};
    }
    return DataRoot() + std::string(userId);
}

// Worked out afresh on each call, so it follows a change of account at once. A path kept from
// before a login change still points into the old user's folder.
std::string AmoebaFile::CurrentRoot() {
    const AccountLink* account = Account();
    return account ? RootForUser(account->CurrentUserId(), account->CurrentLoginType())
                   : RootForUser({}, LoginType::None);
}

// The result begins and ends with a slash, so root, this and a file name can be joined as they
// are. Base "b" with guid "g" gives "/b/g/", and an empty guid gives "/b/".
std::string AmoebaFile::GetDataFileSubDirectory(std::string_view baseDirectory,
                                                std::string_view guidDirectory) {
    if (guidDirectory.empty()) return Join({"/", baseDirectory, "/"});
    return Join({"/", baseDirectory, "/", guidDirectory, "/"});
}

// Adds the default extension unless the name already ends in it. Another extension is kept and the
// default one follows it, so "a.txt" becomes "a.txt." plus the default.
std::string AmoebaFile::GetDataFileFileName(std::string_view fileName) {
    size_t dot = fileName.rfind('.');
    if (dot == std::string_view::npos || fileName.substr(dot + 1) != DefaultExtension)
        return Join({fileName, ".", DefaultExtension});
    return std::string(fileName);
}

// Joins the pieces as given, without checking them; RecordPath is the variant that checks first.
// Empty when the current user has no root.
std::string AmoebaFile::GetDataFilePath(std::string_view baseDirectory, std::string_view guidDirectory,
                                        std::string_view fileName) {
    std::string root = CurrentRoot();
    if (root.empty()) return {};
    return root + GetDataFileSubDirectory(baseDirectory, guidDirectory) + std::string(fileName);
}

// Builds a path directly under the data root, the same for every user. Slashes in front of the
// folder are dropped and one is added behind it, so "//a/b" becomes "a/b/"; an empty folder puts
// the file straight into the root.
std::string AmoebaFile::GetSystemPath(std::string_view fileName, std::string_view folder) {
    while (!folder.empty() && folder.front() == '/') folder.remove_prefix(1);
    std::string normalised(folder);
    if (!normalised.empty() && normalised.back() != '/') normalised += '/';
    return DataRoot() + normalised + std::string(fileName);
}

std::string AmoebaFile::ImageCacheDirectory() {
    return DataRoot() + std::string(imageCacheDirectory) + "/";
}

// Cuts the current user's root off the front, which leaves a path beginning with a slash for the
// paths built here, the same form that SaveAmoebaDrawing returns. A path outside the root comes
// back unchanged.
std::string AmoebaFile::PathRelativeToCurrentRoot(std::string_view path) {
    std::string root = CurrentRoot();
    if (!root.empty() && path.starts_with(root)) return std::string(path.substr(root.size()));
    return std::string(path);
}

// With `fullPath` false this returns the bare folder name, whoever is signed in. With it true, an
// empty result means that there is no root.
std::string AmoebaFile::GetUserMessagesDirectory(MessageTypes type, bool fullPath) {
    std::string_view folder;
    switch (type) {
        case MessageTypes::UnreadMessage:
            folder = unreadMessagesDirectory;
            break;
        case MessageTypes::ReadMessage:
            folder = readMessagesDirectory;
            break;
        case MessageTypes::LocalMessage:
            folder = localMessagesDirectory;
            break;
        // An unexpected type is logged and treated as a local message, so callers still get a
        // usable folder.
        default:
            Log::Error("No messages path for message type " + ToString(type));
            folder = localMessagesDirectory;
            break;
    }
    if (!fullPath) return std::string(folder);
    std::string root = CurrentRoot();
    return root.empty() ? std::string() : root + "/" + std::string(folder);
}

std::string AmoebaFile::GetUserMessagesPath(std::string_view messageId, MessageTypes type) {
    std::string folder = GetUserMessagesDirectory(type, true);
    return folder.empty() ? folder : Join({folder, "/", messageId, ".dat"});
}

std::string AmoebaFile::GetAmoebaSnapshotImagePath(const Guid& amoeba, std::string_view fileName) {
    std::string root = CurrentRoot();
    if (root.empty()) return {};
    return Join({root, "/", amoebaSnapshotsDirectory, "/", amoeba.ToString(), "/", fileName});
}

std::string AmoebaFile::GetClothesImageFileName(std::string_view clothesGuid) {
    return Join({clothesGuid, ".png"});
}

std::string AmoebaFile::GetClothesImagePath(std::string_view clothesGuid) {
    std::string root = CurrentRoot();
    if (root.empty()) return {};
    return Join({root, "/", clothesDirectory, "/", GetClothesImageFileName(clothesGuid)});
}

std::string AmoebaFile::GetMerchandiseAmoebaImagePath(std::string_view amoebaGuid) {
    std::string root = CurrentRoot();
    if (root.empty()) return {};
    return Join({root, "/", merchandiseRoot, "/", merchandiseAmoebaImageDirectory, "/", amoebaGuid, ".png"});
}

std::string AmoebaFile::InventoryItemDataFile(const Guid& item) {
    return item.ToString() + ".dat";
}

// The name is lowered, so "Pong" and "pong" share the file "minipong.dat".
std::string AmoebaFile::MiniGameFileName(std::string_view miniGameName) {
    return "mini" + Lower(miniGameName) + ".dat";
}

// Decided by the base directory alone; the unnamed file name plays no part.
bool AmoebaFile::IsInventoryDeleteFile(std::string_view baseDirectory, std::string_view) {
    return baseDirectory == inventoryDeleteDirectory;
}

// Accepts one folder or file name made of ASCII letters, digits, dot, dash and underscore. Slashes
// are excluded, so a piece cannot span folders. "." and ".." are refused as whole names, while
// "a..b" passes because without a slash it is an ordinary name.
bool AmoebaFile::IsSafePathPiece(std::string_view piece) {
    if (piece.empty() || piece.size() > 255 || piece == "." || piece == "..") return false;
    return std::all_of(piece.begin(), piece.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
               c == '-' || c == '_';
    });
}

// ---------------------------------------------------------------------------------------------
// Record files

std::string AmoebaFile::RecordPath(std::string_view baseDirectory, std::string_view guidDirectory,
                                   std::string_view fileName) {
    // The first bad piece ends the check and gives an empty path. An empty guid directory is
    // allowed, since it means that the file lies directly in the base directory.
    if (RefuseUnlessSafe(baseDirectory) || (!guidDirectory.empty() && RefuseUnlessSafe(guidDirectory)) ||
        RefuseUnlessSafe(fileName))
        return {};
    return GetDataFilePath(baseDirectory, guidDirectory, fileName);
}

// Saves one record whose type is hidden behind `record` and the matching `encode`. The order is
// checks, upload entry, folder, file. The entry is added before the write, so a false result does
// not tell the caller that nothing was queued.
bool AmoebaFile::SaveEncoded(const SaveRequest& request, const void* record, Encoder encode) {
    // Without an account link CurrentRoot would answer with the shared "0" folder, so the save is
    // refused before a record can land there.
    const AccountLink* account = Account();
    if (!account) {
        Log::Error(Join({"Could not save file ", request.fileName, " in directory ", request.baseDirectory,
                         " since AccountManager is not available"}));
        return false;
    }
    std::string fileName = GetDataFileFileName(request.fileName);
    // All names are checked before anything is queued or created, so a refused save leaves no
    // trace but the log line.
    if (RefuseUnlessSafe(request.baseDirectory) ||
        (!request.guidDirectory.empty() && RefuseUnlessSafe(request.guidDirectory)) ||
        RefuseUnlessSafe(fileName) ||
        (!request.overrideUserFolder.empty() && RefuseUnlessSafe(request.overrideUserFolder)))
        return false;

    std::string root;
    // Uploads are queued just for the current user. A save into another user's folder goes to disk
    // alone, whatever queueForServerUpdate says.
    if (request.overrideUserFolder.empty()) {
        // An account whose user id cannot be a folder has no root: nothing is written, so nothing
        // may be queued for it either.
        root = CurrentRoot();
        if (root.empty()) return false;
        if (request.queueForServerUpdate) {
            // A missing upload queue is logged but does not stop the write to disk.
            if (UploadSink* queue = Uploads())
                queue->AddEntry({.objectClass = std::string(request.className),
                                 .baseDirectory = std::string(request.baseDirectory),
                                 .guidDirectory = std::string(request.guidDirectory),
                                 .fileName = fileName,
                                 .update = true,
                                 .priority = request.priority,
                                 .doNotGroup = request.doNotGroup,
                                 .cloudCopy = request.cloudCopy});
            else
                Log::Error(Join({"RemoteUpdateManager singleton does not exist in SaveObjectToDisk! file:",
                                 fileName, ", baseDir: ", request.baseDirectory}));
        }
    } else {
        LoginType loginType = request.overrideUserLoginType;
        // With None, RootForUser would ignore the given folder and choose "0". The current login
        // type stands in, and leads to "0" as well if it is None or Device.
        if (loginType == LoginType::None) {
            Log::Error(
                "ERROR: Must specify overrideUserLoginType in SaveObjectToDisk, using the current user's "
                "login type instead.");
            loginType = account->CurrentLoginType();
        }
        root = RootForUser(request.overrideUserFolder, loginType);
    }
    if (root.empty()) return false;

    std::string folder = root + GetDataFileSubDirectory(request.baseDirectory, request.guidDirectory);
    // Made on each save, since the folder of a new guid does not exist before its first record.
    if (auto made = Files::CreateDirectory(folder); !made) {
        Log::Error("ERROR: Could not create the folder to save general object data: " + folder + ", " +
                   made.error);
        return false;
    }
    // This just logs; the record is still written. Lists are exempt.
    if (!request.isList && !request.hasVersionCode)
        Log::Error(Join({"No versionCode for object of type ", request.className}));

    std::string path = folder + fileName;
    // A folder standing where the file belongs is reported before any encoding is done.
    if (Files::DirectoryExists(path)) {
        Log::Error("ERROR: Could not open file to save general object data: " + path);
        return false;
    }
    // Encoding happens here, after the checks, so a refused save does not pay for it.
    auto written = Files::WriteAllBytes(path, encode(record));
    if (!written) {
        Log::Error("ERROR: Exception saving general object to disk: " + path + ", " + written.error);
        return false;
    }
    return true;
}

// Returns a record file's bytes. A missing file gives nullopt without a log line, since a record
// that was not saved yet is an ordinary case. `system` just selects the wording of the messages.
std::optional<std::vector<uint8_t>> AmoebaFile::ReadRecordFile(const std::string& path, bool system) {
    if (!Files::FileExists(path)) return std::nullopt;
    // A record file is never this large: reading it whole would only exhaust memory.
    if (Files::FileSize(path).value_or(0) > static_cast<int64_t>(engine::nrbf::ReadLimits().maxInputBytes)) {
        // An oversized file is moved aside like a damaged one. If its size cannot be found it
        // counts as 0 and the read below decides.
        ReportUnreadable(path, "The file is larger than any record", system);
        return std::nullopt;
    }
    auto bytes = Files::ReadAllBytes(path);
    // A failed read is logged but leaves the file in place, unlike an oversized or undecodable
    // one.
    if (bytes) return bytes;
    if (system) {
        Log::Error("ERROR: Exception loading system object from disk: " + path +
                   ", e: the file could not be read, stack: ");
        Log::Error("ERROR: Could not open file to load system object data: " + path);
    } else {
        Log::Error("ERROR: Exception loading general object from disk: " + path +
                   ", the file could not be read");
        Log::Error("ERROR: Could not open file to load general object data: " + path);
    }
    return std::nullopt;
}

// Logs why a record could not be used and renames its file. The next load then finds no file and
// returns nullopt without another error.
void AmoebaFile::ReportUnreadable(const std::string& path, const std::string& reason, bool system) {
    if (system)
        Log::Error("ERROR: Exception loading system object from disk: " + path + ", e: " + reason +
                   ", stack: ");
    else
        Log::Error("ERROR: Exception loading general object from disk: " + path + ", " + reason);

    // Keep the damaged file beside the record, where the next save cannot overwrite it.
    std::string aside = path + ".corrupt-" + std::to_string(DateTime::UtcNow().Ticks());
    // The counter is added until the name is free of both files and folders, giving
    // "x.dat.corrupt-", the ticks and "-1" for the first clash. The new name no longer ends in
    // ".dat", so the listings by "*.dat" pass it over.
    for (int n = 1; Files::FileExists(aside) || Files::DirectoryExists(aside); ++n)
        aside = path + ".corrupt-" + std::to_string(DateTime::UtcNow().Ticks()) + "-" + std::to_string(n);
    if (auto moved = Files::Move(path, aside); moved)
        Log::Warning("Moved the unreadable file " + path + " aside to " + aside);
    else
        Log::Error("Could not move the unreadable file " + path + " aside: " + moved.error);
}

// Loads a record whose type is known to the registry and not to the caller. A refused name, a
// missing file and bytes that do not decode all give nullopt, so the caller cannot tell them
// apart; the log can.
std::optional<std::any> AmoebaFile::LoadObjectFromDisk(std::string_view baseDirectory,
                                                       std::string_view guidDirectory,
                                                       std::string_view fileName,
                                                       const engine::nrbf::RecordRegistry& registry) {
    std::string path = RecordPath(baseDirectory, guidDirectory, GetDataFileFileName(fileName));
    if (path.empty()) return std::nullopt;
    auto bytes = ReadRecordFile(path, false);
    if (!bytes) return std::nullopt;
    std::any record;
    auto result = registry.Decode(*bytes, record);
    if (result.ok()) return record;
    // The file was read in full but did not decode, so it is moved aside and the partly filled
    // `record` is dropped.
    ReportUnreadable(path, result.error, false);
    return std::nullopt;
}

bool AmoebaFile::SaveTextFileToDataRoot(std::string_view file, std::string_view contents) {
    std::string path = DataRoot() + std::string(file);
    std::string_view rest = file;
    // Checks the path one piece at a time: "a/b.txt" is tested as "a" and then "b.txt". A leading
    // or doubled slash produces an empty piece, which is refused.
    while (!rest.empty()) {
        size_t slash = rest.find('/');
        if (RefuseUnlessSafe(rest.substr(0, slash))) return false;
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    }
    // The folder must exist already, unlike in record and picture saves, which create it. An empty
    // name passes the loop above without a test and is caught here.
    if (file.empty() || !Files::DirectoryExists(Files::ParentFolder(path))) {
        Log::Error("Error saving text file " + path + ": the folder does not exist");
        return false;
    }
    auto written = Files::WriteAllText(path, contents);
    if (!written) {
        Log::Error("Error saving text file " + path + ": " + written.error);
        return false;
    }
    return true;
}

std::optional<std::string> AmoebaFile::LoadTextFileInDataRoot(std::string_view file) {
    std::string path = DataRoot() + std::string(file);
    // Two dots anywhere in the path, even within a name, are answered like a missing file, with
    // nothing logged. An error is logged just for a file that exists but cannot be read.
    if (file.empty() || path.find("..") != std::string::npos || !Files::FileExists(path)) return std::nullopt;
    auto text = Files::ReadAllText(path);
    if (!text) Log::Error("Error reading text file " + path + ": the file could not be read");
    return text;
}

// ---------------------------------------------------------------------------------------------
// The amoeba's records

UploadPriority AmoebaFile::AmoebaPriority(const AmoebaRecords& amoeba, UploadPriority priority) {
    // The amoeba's own flag outranks the priority that the caller asked for.
    return amoeba.doNotUpdateServer ? UploadPriority::Never : priority;
}

// Writes the amoeba's records one file at a time. Genetics, traits, structure and family are
// written on a full save alone, the other seven on each call. The results are not looked at, so
// one failed record does not keep the rest from being saved.
void AmoebaFile::SaveAmoeba(const AmoebaRecords& amoeba, bool fullSave, UploadPriority priority) {
    if (amoeba.doNotSerialize) return;
    if (fullSave) {
        SaveAmoebaGenetics(amoeba, priority);
        SaveAmoebaTraits(amoeba, priority);
        SaveAmoebaStructure(amoeba, priority);
        SaveAmoebaFamily(amoeba, priority);
    }
    SaveAmoebaExplorationInfo(amoeba, priority);
    SaveAmoebaSphereState(amoeba, priority);
    SaveAmoebaSkills(amoeba, priority);
    SaveAmoebaStateValues(amoeba, priority);
    SaveAmoebaSnapshotsData(amoeba, priority);
    SaveAmoebaActiveExposure(amoeba, priority);
    SaveAmoebaInactiveExposure(amoeba, priority);
}

namespace {

// The shared path of the savers that take AmoebaRecords, apart from the one for traits.
template <class T>
bool SaveAmoebaRecord(const AmoebaFile::AmoebaRecords& amoeba, const T* record, std::string_view file,
                      UploadPriority priority) {
    // A null record means that there is nothing to save for this part, and its file on disk stays
    // as it was. False therefore covers skipped as well as failed.
    if (amoeba.doNotSerialize || !record) return false;
    return AmoebaFile::SaveObjectToDisk(*record, AmoebaFile::amoebasDirectory, amoeba.guid, file,
                                        amoeba.doNotUpdateServer ? UploadPriority::Never : priority);
}

}  // namespace

bool AmoebaFile::SaveAmoebaGenetics(const AmoebaRecords& a, UploadPriority p) {
    return SaveAmoebaRecord(a, a.genetics, geneticsFile, p);
}

// Goes around SaveAmoebaRecord, which would apply both flags again. Each ignore argument lifts one
// flag, so traits can be written for an amoeba that is otherwise not saved, or uploaded for one
// that is otherwise kept from the server.
bool AmoebaFile::SaveAmoebaTraits(const AmoebaRecords& a, UploadPriority p, bool ignoreDoNotSerialize,
                                  bool ignoreDoNotUpdateServer) {
    if ((a.doNotSerialize && !ignoreDoNotSerialize) || !a.traits) return false;
    // With doNotUpdateServer set, the priority becomes Never unless ignoreDoNotUpdateServer is
    // also set, in which case `p` is kept.
    UploadPriority priority = a.doNotUpdateServer && !ignoreDoNotUpdateServer ? UploadPriority::Never : p;
    return SaveObjectToDisk(*a.traits, amoebasDirectory, a.guid, traitsFile, priority);
}

bool AmoebaFile::SaveAmoebaStructure(const AmoebaRecords& a, UploadPriority p) {
    return SaveAmoebaRecord(a, a.structure, structureFile, p);
}
bool AmoebaFile::SaveAmoebaFamily(const AmoebaRecords& a, UploadPriority p) {
    return SaveAmoebaRecord(a, a.family, familyFile, p);
}
bool AmoebaFile::SaveAmoebaExplorationInfo(const AmoebaRecords& a, UploadPriority p) {
    return SaveAmoebaRecord(a, a.explorationInfo, explorationFile, p);
}
bool AmoebaFile::SaveAmoebaSphereState(const AmoebaRecords& a, UploadPriority p) {
    return SaveAmoebaRecord(a, a.body, sphereStateFile, p);
}
bool AmoebaFile::SaveAmoebaSkills(const AmoebaRecords& a, UploadPriority p) {
    return SaveAmoebaRecord(a, a.skills, skillsFile, p);
}
bool AmoebaFile::SaveAmoebaStateValues(const AmoebaRecords& a, UploadPriority p) {
    return SaveAmoebaRecord(a, a.states, statesFile, p);
}
bool AmoebaFile::SaveAmoebaSnapshotsData(const AmoebaRecords& a, UploadPriority p) {
    return SaveAmoebaRecord(a, a.snapshots, snapshotsFile, p);
}
// Saves snapshot data without the amoeba at hand and takes the folder from the guid inside the
// data. The amoeba's doNotSerialize and doNotUpdateServer flags are not consulted here, so the
// caller has to respect them.
bool AmoebaFile::SaveAmoebaSnapshotsData(const SnapshotsData& data, UploadPriority priority) {
    if (data.amoebaGUID.IsEmpty()) return false;
    return SaveObjectToDisk(data, amoebasDirectory, data.amoebaGUID, snapshotsFile, priority);
}
bool AmoebaFile::SaveAmoebaActiveExposure(const AmoebaRecords& a, UploadPriority p) {
    return SaveAmoebaRecord(a, a.activeExposure, activeExposureFile, p);
}
bool AmoebaFile::SaveAmoebaInactiveExposure(const AmoebaRecords& a, UploadPriority p) {
    return SaveAmoebaRecord(a, a.inactiveExposure, inactiveExposureFile, p);
}

// This loader and those below each mirror a saver: the record type and the file constant must
// match what that saver writes. If the two drift apart the file fails to decode and is set aside
// as damaged.
std::optional<GeneticsValues> AmoebaFile::LoadAmoebaGenetics(const Guid& amoeba) {
    return LoadObjectFromDisk<GeneticsValues>(amoebasDirectory, amoeba, geneticsFile);
}
std::optional<TraitsValues> AmoebaFile::LoadAmoebaTraits(const Guid& amoeba) {
    return LoadObjectFromDisk<TraitsValues>(amoebasDirectory, amoeba, traitsFile);
}
std::optional<StructureValues> AmoebaFile::LoadAmoebaStructure(const Guid& amoeba) {
    return LoadObjectFromDisk<StructureValues>(amoebasDirectory, amoeba, structureFile);
}
std::optional<FamilyValues> AmoebaFile::LoadAmoebaFamily(const Guid& amoeba) {
    return LoadObjectFromDisk<FamilyValues>(amoebasDirectory, amoeba, familyFile);
}
std::optional<AmoebaExplorationInfo> AmoebaFile::LoadAmoebaExplorationInfo(const Guid& amoeba) {
    return LoadObjectFromDisk<AmoebaExplorationInfo>(amoebasDirectory, amoeba, explorationFile);
}
std::optional<CombinedAmoebaSphereState> AmoebaFile::LoadAmoebaSphereState(const Guid& amoeba) {
    return LoadObjectFromDisk<CombinedAmoebaSphereState>(amoebasDirectory, amoeba, sphereStateFile);
}
std::optional<AmoebaSkillsInfo> AmoebaFile::LoadAmoebaSkills(const Guid& amoeba) {
    return LoadObjectFromDisk<AmoebaSkillsInfo>(amoebasDirectory, amoeba, skillsFile);
}
std::optional<AmoebaStateValues> AmoebaFile::LoadAmoebaStateValues(const Guid& amoeba) {
    auto values = LoadObjectFromDisk<AmoebaStateValues>(amoebasDirectory, amoeba, statesFile);
    // State values are the one amoeba record corrected after loading, so callers get values that
    // have been through Sanitize whatever the file held.
    if (values) values->Sanitize();
    return values;
}
std::optional<SnapshotsData> AmoebaFile::LoadAmoebaSnapshotsData(const Guid& amoeba) {
    return LoadObjectFromDisk<SnapshotsData>(amoebasDirectory, amoeba, snapshotsFile);
}
std::optional<AmoebaExposureData> AmoebaFile::LoadAmoebaActiveExposure(const Guid& amoeba) {
    return LoadObjectFromDisk<AmoebaExposureData>(amoebasDirectory, amoeba, activeExposureFile);
}
std::optional<AmoebaExposureData> AmoebaFile::LoadAmoebaInactiveExposure(const Guid& amoeba) {
    return LoadObjectFromDisk<AmoebaExposureData>(amoebasDirectory, amoeba, inactiveExposureFile);
}

bool AmoebaFile::SaveAmoebaGroup(const AmoebaGroupValues& group, UploadPriority priority) {
    return SaveObjectToDisk(group, amoebaGroupsDirectory, group.groupGUID, groupFile, priority);
}
std::optional<AmoebaGroupValues> AmoebaFile::LoadAmoebaGroup(const Guid& group) {
    return LoadObjectFromDisk<AmoebaGroupValues>(amoebaGroupsDirectory, group, groupFile);
}

// Writes a marker record. HasValidOrExistingAccountDirectory later asks whether the file exists
// and does not read its content.
bool AmoebaFile::MarkCurrentAccountDirectoryAsValid() {
    return SaveUserInfoRecord(AccountValidInfo{}, accountValidFile, UploadPriority::Never);
}

// One registry shared by everyone who adds item state types. Types must be added before the first
// LoadPlaygroundItemState, because a state that the registry cannot decode has its file moved
// aside.
engine::nrbf::RecordRegistry& AmoebaFile::ItemStateRecords() {
    static engine::nrbf::RecordRegistry registry;
    return registry;
}

std::optional<std::any> AmoebaFile::LoadPlaygroundItemState(const Guid& item) {
    return LoadObjectFromDisk(itemStateDirectory, item.ToString(), itemStateFile, ItemStateRecords());
}

// ---------------------------------------------------------------------------------------------
// Images

void AmoebaFile::SetImageEncoder(ImageEncoder encoder) {
    Images().encoder = std::move(encoder);
}
void AmoebaFile::SetImageDecoder(ImageDecoder decoder) {
    Images().decoder = std::move(decoder);
}

std::string AmoebaFile::GetImageFormatExtension(ImageFormat format) {
    switch (format) {
        case ImageFormat::PNG:
            return ".png";
        case ImageFormat::JPEG:
            return ".jpg";
        case ImageFormat::EXR:
            return ".exr";
        case ImageFormat::Raw:
            return ".raw";
        // None ends up here as well as unnamed values. The empty result leaves a file name without
        // an extension.
        default:
            Log::Error("Missing extension case for ImageFormat: " + FormatName(format));
            return {};
    }
}

std::string AmoebaFile::GetImageMIMEType(ImageFormat format) {
    switch (format) {
        case ImageFormat::PNG:
            return "image/png";
        case ImageFormat::JPEG:
            return "image/jpeg";
        case ImageFormat::EXR:
        case ImageFormat::Raw:
            return "application/octet-stream";
        default:
            Log::Error("Missing MIME case for ImageFormat: " + FormatName(format));
            return {};
    }
}

// Finds the lower-case extension of a path or an address. "pic.v2.PNG?x=1.5" gives "png": the
// query is cut first because it may hold dots of its own, then the last dot counts. A text without
// a dot comes back whole, in lower case.
std::string AmoebaFile::GetExtension(std::string_view pathOrUrl) {
    std::string_view text = pathOrUrl.substr(0, pathOrUrl.find('?'));
    size_t dot = text.rfind('.');
    if (dot != std::string_view::npos) text = text.substr(dot + 1);
    // Also ends the extension at an escaped character, so "pic.jpg%3Fa" gives "jpg".
    text = text.substr(0, text.find('%'));
    return Lower(text);
}

// The format follows from the name and not from the file's bytes. Unknown extensions are logged
// and give None, for which GetImageBytes returns nothing.
AmoebaFile::ImageFormat AmoebaFile::GetImageFormatFromExtension(std::string_view path) {
    std::string extension = GetExtension(path);
    if (extension == "jpg" || extension == "jpeg") return ImageFormat::JPEG;
    if (extension == "png") return ImageFormat::PNG;
    if (extension == "exr") return ImageFormat::EXR;
    if (extension == "raw") return ImageFormat::Raw;
    Log::Error("Unrecognized image extension: " + std::string(path));
    return ImageFormat::None;
}

std::optional<std::vector<uint8_t>> AmoebaFile::GetImageBytes(const ImageTexture& texture,
                                                              ImageFormat format) {
    switch (format) {
        case ImageFormat::None:
            return std::nullopt;
        case ImageFormat::Raw:
            // Raw is a copy of the pixel buffer, with neither width nor height stored.
            return texture.pixels;
        case ImageFormat::PNG:
        case ImageFormat::JPEG:
        case ImageFormat::EXR:
            break;
        default:
            return std::nullopt;  // a value that names no format has no encoding
    }
    // An installed encoder takes over completely, and the pixel check below does not run for it.
    if (const ImageEncoder& encoder = Images().encoder) return encoder(texture, format, jpegQuality);
    // The built-in codecs are given four bytes per pixel, so a 2 by 3 picture needs exactly 24.
    // Both sides are widened before multiplying, so that large sizes do not overflow an int.
    if (texture.width <= 0 || texture.height <= 0 ||
        texture.pixels.size() !=
            static_cast<size_t>(texture.width) * static_cast<size_t>(texture.height) * 4) {
        Log::Error("Cannot encode a picture without pixels");
        return std::nullopt;
    }
    std::string error;
    std::vector<uint8_t> bytes;
    if (format == ImageFormat::PNG)
        bytes = engine::codec::EncodePng(texture.pixels.data(), texture.width, texture.height, 4, error);
    else if (format == ImageFormat::JPEG)
        bytes = engine::codec::EncodeJpeg(texture.pixels.data(), texture.width, texture.height, 4,
                                          jpegQuality, error);
    else
        bytes = engine::codec::EncodeExr(texture.pixels.data(), texture.width, texture.height, 4, error);
    // Empty output is how a failed encode shows, with the reason in `error`.
    if (bytes.empty()) {
        Log::Error("Could not encode a picture as " + FormatName(format) + ": " + error);
        return std::nullopt;
    }
    return bytes;
}

bool AmoebaFile::SaveImageToDiskImmediate(const std::string& fullPath, const ImageTexture& texture) {
    // The path is checked before the folder is created, so a refused path does not leave new
    // folders behind.
    if (!UnderDataRoot(fullPath) || !Files::CreateDirectory(Files::ParentFolder(fullPath))) return false;
    // The extension of `fullPath` chooses the encoding, so the caller picks the format by naming
    // the file. An unknown extension yields no bytes and nothing is written.
    auto bytes = GetImageBytes(texture, GetImageFormatFromExtension(fullPath));
    return bytes && Files::WriteAllBytes(fullPath, *bytes);
}

// Writes bytes that are already encoded, so the extension has no influence here.
bool AmoebaFile::WriteAllBytes(const std::string& fullPath, const std::vector<uint8_t>& bytes) {
    if (!UnderDataRoot(fullPath) || !Files::CreateDirectory(Files::ParentFolder(fullPath))) return false;
    return static_cast<bool>(Files::WriteAllBytes(fullPath, bytes));
}

// Saves a picture at once or queues it. With `destroyTextureWhenDone` the texture is given up on
// each path through here, refused ones included, so the caller must not use it afterwards.
void AmoebaFile::SaveImage(const std::string& fullPath, const std::shared_ptr<ImageTexture>& texture,
                           bool threaded, bool destroyTextureWhenDone, ImageSavedCallback callback) {
    if (!threaded) {
        if (texture) SaveImageToDiskImmediate(fullPath, *texture);
        if (destroyTextureWhenDone && texture) texture->Destroy();
        // On this path the callback runs before SaveImage returns, and it runs whether or not the
        // file was written. It reports the end of the attempt, not its success.
        if (callback) callback(fullPath);
        return;
    }
    // The path and folder are checked on the caller's turn, before queueing. A refused request is
    // not queued and its callback is not called.
    if (!UnderDataRoot(fullPath) || !Files::CreateDirectory(Files::ParentFolder(fullPath)) || !texture) {
        if (destroyTextureWhenDone && texture) texture->Destroy();
        return;
    }
    ImageState& images = Images();
    // The current update count is stored with the job, and the encode waits for a later update.
    images.pending.push_back(
        {fullPath, texture, destroyTextureWhenDone, std::move(callback), images.updates});
}

// To be called regularly on the main thread, since queued pictures are encoded and finished ones
// delivered here.
void AmoebaFile::UpdateBackgroundImageWrites() {
    ImageState& images = Images();
    // Finished writes are reported first, before new work is handed over.
    images.writer.DeliverFinished();
    // Encode on the main thread what was asked for before this frame; only the write is threaded.
    std::vector<PendingImage> due;
    // A job queued while the count is 5 stays during the update that still sees 5, and is taken by
    // the next one, which sees 6. Due jobs are moved out first, so the pending list is not being
    // walked while encoders run.
    std::erase_if(images.pending, [&](PendingImage& job) {
        if (job.queuedAt >= images.updates) return false;
        due.push_back(std::move(job));
        return true;
    });
    for (PendingImage& job : due) {
        auto bytes = GetImageBytes(*job.texture, GetImageFormatFromExtension(job.path));
        // The bytes are a separate copy by now, so the texture can go before the file is written.
        if (job.destroy) job.texture->Destroy();
        // A failed encode is handed over too, as an empty optional, together with its callback.
        images.writer.Enqueue(job.path, std::move(bytes), std::move(job.callback));
    }
    ++images.updates;
}

// Empties the queue at the end of the program's run. Jobs are encoded regardless of their age,
// because no later update will come to pick them up.
void AmoebaFile::FinishBackgroundImageWrites() {
    ImageState& images = Images();
    for (PendingImage& job : images.pending) {
        auto bytes = GetImageBytes(*job.texture, GetImageFormatFromExtension(job.path));
        if (job.destroy) job.texture->Destroy();
        images.writer.Enqueue(job.path, std::move(bytes), std::move(job.callback));
    }
    images.pending.clear();
    // Shutdown has to come last, after the remaining jobs were handed to the writer.
    images.writer.Shutdown();
}

// Reads a picture into a new texture. A refused path, a missing file and bytes that do not decode
// all give null. Unlike a record, a picture that fails to decode stays where it is.
std::shared_ptr<ImageTexture> AmoebaFile::LoadImage(const std::string& fullPath, bool mipmaps, bool linear) {
    if (!UnderDataRoot(fullPath)) return nullptr;
    auto bytes = Files::ReadAllBytes(fullPath);
    if (!bytes) return nullptr;
    auto texture = std::make_shared<ImageTexture>(1, 1);
    texture->mipmaps = mipmaps;
    texture->linear = linear;
    if (GetImageFormatFromExtension(fullPath) == ImageFormat::Raw) {
        if (bytes->size() != texture->pixels.size()) return nullptr;
        texture->pixels = std::move(*bytes);
        return texture;
    }
    // An installed decoder replaces the built-in one and fills the texture in place; its false
    // result becomes null.
    if (const ImageDecoder& decoder = Images().decoder) return decoder(*bytes, *texture) ? texture : nullptr;
    engine::codec::DecodedImage image;
    std::string error;
    if (!engine::codec::Decode(*bytes, image, error)) return nullptr;
    texture->width = image.width;
    texture->height = image.height;
    texture->pixels = std::move(image.rgba);
    return texture;
}

// Saves under a new name and returns the path relative to the user's root, beginning with a slash.
// The texture must not be null, since its size goes into the name: a 64 by 32 picture ends in
// "-64x32" plus the extension. The guid keeps two saves within one second apart. The path is
// returned even if the save fails.
std::string AmoebaFile::SaveAmoebaDrawing(const Guid& amoeba, const std::shared_ptr<ImageTexture>& texture,
                                          ImageFormat format, bool threaded, ImageSavedCallback callback) {
    std::string relative =
        Join({"/", amoebaDrawingsDirectory, "/", amoeba.ToString(), "/painting-", DateStamp(), "-",
              Guid::NewGuid().ToString(), "-", SizeText(*texture), GetImageFormatExtension(format)});
    // With an empty root just the relative part is left, which UnderDataRoot refuses.
    SaveImage(CurrentRoot() + relative, texture, threaded, true, std::move(callback));
    return relative;
}

std::string AmoebaFile::SaveAmoebaCertificate(const Guid& amoeba, std::string_view certificateTag,
                                              const std::shared_ptr<ImageTexture>& texture,
                                              ImageFormat format, bool threaded,
                                              ImageSavedCallback callback) {
    std::string relative =
        Join({"/", amoebaCertificatesDirectory, "/", amoeba.ToString(), "/", certificateTag, "-", DateStamp(),
              "-", Guid::NewGuid().ToString(), "-", SizeText(*texture), GetImageFormatExtension(format)});
    SaveImage(CurrentRoot() + relative, texture, threaded, true, std::move(callback));
    return relative;
}

std::string AmoebaFile::SaveScreenshot(const std::shared_ptr<ImageTexture>& texture, ImageFormat format,
                                       ImageSavedCallback callback) {
    std::string relative =
        Join({"/", screenshotsDirectory, "/screenshot-", DateStamp(), "-", Guid::NewGuid().ToString(), "-",
              SizeText(*texture), GetImageFormatExtension(format)});
    // Saved without the queue, so the attempt is over and the callback has run when the path is
    // returned.
    SaveImage(CurrentRoot() + relative, texture, false, true, std::move(callback));
    return relative;
}

// Returns the full path, unlike drawings, certificates and screenshots, which return relative
// ones. The name is built from the snapshot's guid, so saving the same snapshot again writes to
// the same file. Without a root the path is empty and the save is refused.
std::string AmoebaFile::SaveAmoebaSnapshotImage(const Guid& amoeba, const Guid& snapshot,
                                                const std::shared_ptr<ImageTexture>& texture, bool threaded,
                                                ImageSavedCallback callback) {
    std::string path = GetAmoebaSnapshotImagePath(
        amoeba, "amoebasnapshot-" + snapshot.ToString() + GetImageFormatExtension(amoebaSnapshotFormat));
    SaveImage(path, texture, threaded, true, std::move(callback));
    return path;
}

std::shared_ptr<ImageTexture> AmoebaFile::LoadAmoebaSnapshotImage(const Guid& amoeba,
                                                                  std::string_view fileName) {
    // GetAmoebaSnapshotImagePath joins the name as it is, so it has to be checked here first.
    if (RefuseUnlessSafe(fileName)) return nullptr;
    return LoadImage(GetAmoebaSnapshotImagePath(amoeba, fileName), true, false);
}

void AmoebaFile::DeleteAmoebaSnapshotImage(const Guid& amoeba, std::string_view fileName) {
    if (RefuseUnlessSafe(fileName)) return;
    std::string path = GetAmoebaSnapshotImagePath(amoeba, fileName);
    if (!path.empty()) Files::DeleteFile(path);
}

std::shared_ptr<ImageTexture> AmoebaFile::GetMerchandiseAmoebaImage(std::string_view amoebaGuid) {
    if (RefuseUnlessSafe(amoebaGuid)) return nullptr;
    return LoadImage(GetMerchandiseAmoebaImagePath(amoebaGuid), true, false);
}

std::optional<DateTime> AmoebaFile::GetMerchandiseAmoebaImageDate(std::string_view amoebaGuid) {
    if (RefuseUnlessSafe(amoebaGuid)) return std::nullopt;
    std::string path = GetMerchandiseAmoebaImagePath(amoebaGuid);
    if (path.empty() || !Files::FileExists(path)) return std::nullopt;
    return LastWriteTime(path);
}

// ---------------------------------------------------------------------------------------------
// Deletes, moves and listings

void AmoebaFile::SetInventoryLink(InventoryLink* inventory) {
    inventoryLink = inventory;
}
InventoryLink::~InventoryLink() {
    // The comparison matters when a new link was set before the old one is destroyed: the old one
    // then leaves the new pointer alone. The other two links follow the same rule.
    if (inventoryLink == this) inventoryLink = nullptr;
}
InventoryLink* AmoebaFile::Inventory() {
    return inventoryLink;
}

void AmoebaFile::SetAccountLink(AccountLink* account) {
    accountLink = account;
}
AccountLink::~AccountLink() {
    if (accountLink == this) accountLink = nullptr;
}
const AccountLink* AmoebaFile::Account() {
    return accountLink;
}

void AmoebaFile::SetUploadSink(UploadSink* sink) {
    uploadSink = sink;
}
UploadSink::~UploadSink() {
    if (uploadSink == this) uploadSink = nullptr;
}
UploadSink* AmoebaFile::Uploads() {
    return uploadSink;
}

// Adds a delete entry, marked by `update` being false, to the upload queue. Without a queue
// nothing happens and nothing is logged.
void AmoebaFile::QueueServerDelete(std::string_view baseDirectory, std::string_view guidDirectory,
                                   std::string_view fileName, UploadPriority priority) {
    if (UploadSink* queue = Uploads())
        queue->AddEntry({.baseDirectory = std::string(baseDirectory),
                         .guidDirectory = std::string(guidDirectory),
                         .fileName = std::string(fileName),
                         .update = false,
                         .priority = priority});
}

void AmoebaFile::DeleteAmoebaFromDisk(const Guid& amoeba, UploadPriority priority) {
    const std::string guid = amoeba.ToString();
    // The server deletes are queued before the disk is looked at, so they go out even when this
    // device has no folder for the amoeba or no root.
    for (std::string_view file : amoebaFiles) QueueServerDelete(amoebasDirectory, guid, file, priority);
    std::string root = CurrentRoot();
    if (root.empty()) return;
    std::string folder = root + GetDataFileSubDirectory(amoebasDirectory, guid);
    if (!Files::DirectoryExists(folder)) return;
    if (auto deleted = Files::DeleteDirectory(folder, true); !deleted)
        Log::Error("Exception deleting amoeba from disk: " + deleted.error);
}

bool AmoebaFile::DeleteGroupFromDisk(const Guid& group, UploadPriority priority) {
    const std::string guid = group.ToString();
    QueueServerDelete(amoebaGroupsDirectory, guid, groupFile, priority);
    std::string root = CurrentRoot();
    if (root.empty()) return false;
    std::string folder = root + GetDataFileSubDirectory(amoebaGroupsDirectory, guid);
    // A group without a folder counts as deleted. False is left for a missing root or a failed
    // delete.
    if (!Files::DirectoryExists(folder)) return true;
    auto deleted = Files::DeleteDirectory(folder, true);
    if (!deleted) Log::Error("ERROR: Could not delete group from disk: " + folder + ", " + deleted.error);
    return static_cast<bool>(deleted);
}

void AmoebaFile::DeletePlaygroundItemFromDisk(const Guid& item, UploadPriority priority) {
    // The inventory entry goes first and goes in any case, even if the item has no folder on disk.
    if (InventoryLink* inventory = Inventory()) inventory->RemoveItemByGUID(item);
    std::string root = CurrentRoot();
    if (root.empty()) return;
    const std::string guid = item.ToString();
    std::string folder = root + GetDataFileSubDirectory(itemStateDirectory, guid);
    if (!Files::DirectoryExists(folder)) return;
    // A server delete is queued just for a state file that exists here. The test has to come
    // before the folder is removed, or it would find nothing.
    if (Files::FileExists(folder + std::string(itemStateFile)))
        QueueServerDelete(itemStateDirectory, guid, itemStateFile, priority);
    if (auto deleted = Files::DeleteDirectory(folder, true); !deleted)
        Log::Error("ERROR: Could not delete playground item from disk: " + folder +
                   ", Exception: " + deleted.error);
}

// Takes the whole file name with its extension, as GetInventoryOwnedItemsFiles lists it, while
// DeleteOwnedInstanceFromDisk takes the bare guid and adds ".dat". The outcome of the delete is
// not reported.
void AmoebaFile::DeleteOwnedItemFile(std::string_view fileName) {
    std::string path = RecordPath(inventoryDirectory, {}, fileName);
    if (!path.empty()) Files::DeleteFile(path);
}

bool AmoebaFile::DeleteOwnedInstanceFromDisk(std::string_view itemGuid) {
    std::string path = RecordPath(inventoryDirectory, {}, std::string(itemGuid) + ".dat");
    if (path.empty()) return false;
    auto deleted = Files::DeleteFile(path);
    if (!deleted) Log::Error("ERROR: Could not delete owned item from disk: " + path + ", " + deleted.error);
    return static_cast<bool>(deleted);
}

void AmoebaFile::DeleteDeleteItemFromDisk(std::string_view guid) {
    std::string path = RecordPath(inventoryDeleteDirectory, {}, std::string(guid) + ".dat");
    if (!path.empty()) Files::DeleteFile(path);
}

std::string AmoebaFile::MicrobeFileName(const Guid& microbe) {
    return "microbe-" + microbe.ToString() + ".dat";
}

void AmoebaFile::DeleteMicroscopeMicrobe(const Guid& microscope, const Guid& microbe) {
    std::string name = MicrobeFileName(microbe);
    std::string path = RecordPath(microscopeDirectory, microscope.ToString(), name);
    if (path.empty()) return;
    // A missing microbe file is logged as an error, in contrast to mini game settings and clothes
    // groups, where it passes without a word.
    if (!Files::FileExists(path)) {
        Log::Error("Microbe data file for deletion does not exist: " + name);
        return;
    }
    if (auto deleted = Files::DeleteFile(path); !deleted)
        Log::Error("Error deleting microscope microbe from disk: " + name + ": " + deleted.error);
}

void AmoebaFile::DeleteMiniGameSettings(std::string_view miniGameName) {
    std::string path = RecordPath(userInfoDirectory, {}, MiniGameFileName(miniGameName));
    if (path.empty() || !Files::FileExists(path)) return;
    if (!Files::DeleteFile(path))
        Log::Error("Could not delete mini game settings for " + std::string(miniGameName));
}

void AmoebaFile::DeleteClothesGroups() {
    std::string path = RecordPath(clothesDirectory, {}, "clothesgroups.dat");
    if (path.empty() || !Files::FileExists(path)) return;
    if (auto deleted = Files::DeleteFile(path); !deleted)
        Log::Error("Could not delete clothes groups file: " + deleted.error);
}

void AmoebaFile::DeleteAllClothesData() {
    std::string root = CurrentRoot();
    if (root.empty()) return;
    std::string folder = root + "/" + std::string(clothesDirectory);
    if (!Files::DirectoryExists(folder)) return;
    // Removes the whole folder, and with it the clothes pictures and the groups file, which lie in
    // the same place.
    if (auto deleted = Files::DeleteDirectory(folder, true); !deleted)
        Log::Error("Exception deleting clothes data: " + deleted.error);
}

// Deletes the folder with all messages of one type. LoadMessageIDs creates it again when that type
// is next listed.
void AmoebaFile::DeleteMessagesDirectory(MessageTypes type) {
    std::string folder = GetUserMessagesDirectory(type, true);
    if (folder.empty() || !Files::DirectoryExists(folder)) return;
    if (auto deleted = Files::DeleteDirectory(folder, true); !deleted)
        Log::Error("Exception deleting message of type " + ToString(type) +
                   ", messages directory: " + deleted.error);
}

void AmoebaFile::DeleteUserMessageFiles(std::string_view messageId) {
    Log::Info("Deleting message: " + std::string(messageId));
    // GetUserMessagesPath joins the id as given, so the check must come before any path is built.
    if (RefuseUnlessSafe(messageId)) return;
    struct Folder {
        MessageTypes type;
        const char* label;
    };
    for (Folder folder :
         {Folder{MessageTypes::ReadMessage, "read"}, Folder{MessageTypes::UnreadMessage, "unread"},
          Folder{MessageTypes::LocalMessage, "local"}}) {
        std::string path = GetUserMessagesPath(messageId, folder.type);
        // The message may lie in any of the three folders, so each is tried. One that does not
        // hold it is passed over, and a failed delete is logged without ending the loop.
        if (path.empty() || !Files::FileExists(path)) continue;
        if (auto deleted = Files::DeleteFile(path); !deleted)
            Log::Error(
                Join({"Exception deleting ", folder.label, " message ", messageId, ", e: ", deleted.error}));
    }
}

// Deletes everything stored for one user. With a login type of None or Device, or an empty id,
// that is the shared "0" folder, whatever id was passed.
void AmoebaFile::DeleteUserDirectory(std::string_view userId, LoginType loginType) {
    std::string root = RootForUser(userId, loginType);
    if (root.empty() || !Files::DirectoryExists(root)) return;
    if (auto deleted = Files::DeleteDirectory(root, true); !deleted)
        Log::Error("ERROR: Could not delete user's root directory: " + root +
                   ", Exception: " + deleted.error);
}

void AmoebaFile::DeleteCurrentUserDirectory() {
    if (const AccountLink* account = Account())
        DeleteUserDirectory(account->CurrentUserId(), account->CurrentLoginType());
    else
        DeleteUserDirectory({}, LoginType::None);
}

void AmoebaFile::MoveUserDirectory(std::string_view fromUserId, LoginType fromLoginType,
                                   std::string_view toUserId, LoginType toLoginType) {
    // Both sides go through RootForUser, so two different ids can name the same folder: under
    // Device logins both give "0", and nothing is moved.
    std::string source = RootForUser(fromUserId, fromLoginType);
    std::string target = RootForUser(toUserId, toLoginType);
    if (source.empty() || target.empty()) return;
    Log::Info("Moving directory from " + source + " to " + target);
    // The target is replaced only once the source is there to take its place, and comes back
    // when the move fails: no account's data is lost on the way.
    if (source == target || !Files::DirectoryExists(source)) return;

    std::string aside;
    // Whatever stands at the target is renamed and not deleted, so it can still be put back. If
    // the renaming fails, neither folder has been touched.
    if (Files::DirectoryExists(target) || Files::FileExists(target)) {
        aside = target + ".replaced-" + std::to_string(DateTime::UtcNow().Ticks());
        if (auto moved = Files::Move(target, aside); !moved) {
            Log::Error("ERROR: Could move directory " + source + " to + " + target +
                       ", Exception: " + moved.error);
            return;
        }
    }
    if (auto moved = Files::Move(source, target); !moved) {
        Log::Error("ERROR: Could move directory " + source + " to + " + target +
                   ", Exception: " + moved.error);
        // Put back just when something was set aside; otherwise the target did not exist and
        // nothing needs restoring.
        if (!aside.empty()) {
            if (auto back = Files::Move(aside, target); !back)
                Log::Error("Could not put " + target + " back from " + aside + ": " + back.error);
        }
        return;
    }
    if (!aside.empty()) {
        // The move has succeeded by now, so a leftover folder is worth a warning and no more.
        if (auto removed = Files::DeleteDirectory(aside, true); !removed)
            Log::Warning("Could not remove the replaced folder " + aside + ": " + removed.error);
    }
}

std::vector<std::string> AmoebaFile::GetInventoryOwnedItemsFiles() {
    std::vector<std::string> names;
    std::string root = CurrentRoot();
    if (root.empty()) return names;
    // Returns bare file names including ".dat", in whatever order the listing gives them.
    for (const std::string& file : Files::ListFiles(root + "/" + std::string(inventoryDirectory), "*.dat"))
        names.push_back(Files::FileName(file));
    return names;
}

std::vector<std::string> AmoebaFile::LoadMessageIDs(MessageTypes type) {
    std::vector<std::string> ids;
    std::string folder = GetUserMessagesDirectory(type, true);
    if (folder.empty()) return ids;
    // Listing creates the folder if it is missing, so the first call for a new user gives an empty
    // list and not an error.
    if (auto made = Files::CreateDirectory(folder); !made) {
        Log::Error("Error loading message of type " + ToString(type) + ", message IDs: " + made.error);
        return ids;
    }
    for (const std::string& file : Files::ListFiles(folder, "*.dat")) {
        // The id is the file name without ".dat", the reverse of what GetUserMessagesPath builds.
        std::string id = Files::FileNameWithoutExtension(file);
        if (!id.empty()) ids.push_back(std::move(id));
    }
    // By value as 64-bit integers, ids that are not integers counting as 0; equal values by text,
    // so that the order is a strict one.
    std::sort(ids.begin(), ids.end(), [](const std::string& a, const std::string& b) {
        // "9" comes before "10", which sorting by text would reverse. "abc" counts as 0 and so
        // comes before "1", and "007" and "7" are equal in value and ordered by text.
        int64_t va = MessageIdValue(a), vb = MessageIdValue(b);
        return va != vb ? va < vb : a < b;
    });
    return ids;
}

bool AmoebaFile::AmoebaInfoExists(std::string_view amoebaGuid) {
    // The empty guid is tested first, so that it gives a plain false without a log line about an
    // unsafe name.
    if (amoebaGuid.empty() || RefuseUnlessSafe(amoebaGuid)) return false;
    std::string root = CurrentRoot();
    return !root.empty() &&
           Files::DirectoryExists(root + GetDataFileSubDirectory(amoebasDirectory, amoebaGuid));
}

bool AmoebaFile::EnclosureInfoExists(const Guid& enclosure) {
    if (enclosure.IsEmpty()) return false;
    std::string root = CurrentRoot();
    return !root.empty() && Files::DirectoryExists(root + GetDataFileSubDirectory(amoebaEnclosuresDirectory,
                                                                                  enclosure.ToString()));
}

bool AmoebaFile::NonInfoUserDiskDataExists(std::string_view userId, LoginType loginType) {
    // An empty user id stands for the current user, and `loginType` is then ignored.
    std::string root = userId.empty() ? CurrentRoot() : RootForUser(userId, loginType);
    if (root.empty() || !Files::DirectoryExists(root)) return false;
    for (const std::string& file : Files::ListFiles(root, "*.dat", engine::ListMode::Recursive)) {
        // Relies on the listing returning paths that begin with `root`. Root + "/update/a.dat" is
        // cut to "update/a.dat", whose first folder is "update".
        std::string_view relative = std::string_view(file).substr(root.size());
        if (relative.starts_with("/")) relative.remove_prefix(1);
        size_t slash = relative.find('/');
        // A record lying directly in the root counts as data.
        if (slash == std::string_view::npos) return true;
        std::string_view first = relative.substr(0, slash);
        // Files in the two update folders and the user info folder do not count, so a user who has
        // just those is reported as having no data.
        if (first != "update" && first != "updating" && first != userInfoDirectory) return true;
    }
    return false;
}

bool AmoebaFile::HasValidOrExistingAccountDirectory(std::string_view userId, LoginType loginType) {
    if (NonInfoUserDiskDataExists(userId, loginType)) return true;
    std::string root = userId.empty() ? CurrentRoot() : RootForUser(userId, loginType);
    // Reached when no other data was found: the marker written by
    // MarkCurrentAccountDirectoryAsValid is enough to call the folder valid.
    return !root.empty() && Files::FileExists(Join({root, "/", userInfoDirectory, "/", accountValidFile}));
}

// Gives the latest local write time among ten of the amoeba's files, or nullopt when none exists.
// The family file is not in the list, so a change to it alone does not move the date.
std::optional<DateTime> AmoebaFile::GetAmoebaModificationDate(std::string_view amoebaGuid) {
    if (RefuseUnlessSafe(amoebaGuid)) return std::nullopt;
    std::string root = CurrentRoot();
    if (root.empty()) return std::nullopt;
    std::string folder = root + GetDataFileSubDirectory(amoebasDirectory, amoebaGuid);
    std::optional<DateTime> latest;
    for (std::string_view file :
         {structureFile, geneticsFile, explorationFile, traitsFile, sphereStateFile, skillsFile, statesFile,
          activeExposureFile, inactiveExposureFile, snapshotsFile}) {
        std::string path = folder + std::string(file);
        if (!Files::FileExists(path)) continue;
        auto written = LastWriteTime(path);
        // A file whose time cannot be read is passed over and does not spoil the result of the
        // others.
        if (written && (!latest || *written > *latest)) latest = written;
    }
    return latest;
}
