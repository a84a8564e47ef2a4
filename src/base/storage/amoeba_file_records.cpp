// Record files: the atomic save of one record, its load, the moving aside of a damaged file, and
// the text files of the data folder.

#include "base/storage/amoeba_file.h"

#include <map>

#include "engine/core/background_writer.h"

#include "base/storage/amoeba_file_support.h"

using amoeba_file_detail::Join;
using amoeba_file_detail::RefuseUnlessSafe;
using engine::Files;
using engine::Log;

std::string AmoebaFile::RecordPath(std::string_view baseDirectory, std::string_view guidDirectory,
                                   std::string_view fileName) {
    if (RefuseUnlessSafe(baseDirectory) || (!guidDirectory.empty() && RefuseUnlessSafe(guidDirectory)) ||
        RefuseUnlessSafe(fileName))
        return {};
    return GetDataFilePath(baseDirectory, guidDirectory, fileName);
}

namespace {

// Record files that were there at a load of this run but could not be read: their saves are
// refused, so that defaults made in memory never replace them. Main thread only. The value tells
// whether a refused save was told already.
std::map<std::string, bool>& KeptFiles() {
    static std::map<std::string, bool> kept;
    return kept;
}

// A save that cannot be written: logged and told as a failed save.
bool RefuseSave(const std::string& path, const std::string& why) {
    Log::Error("ERROR: Could not open file to save general object data: " + path + ", " + why);
    Files::ReportWriteFailure(path, why);
    return false;
}

}  // namespace

void AmoebaFile::ForgetKeptFiles() {
    KeptFiles().clear();
}

bool AmoebaFile::RefusedAsKept(const std::string& path) {
    auto kept = KeptFiles().find(path);
    if (kept == KeptFiles().end()) return false;
    if (!kept->second) {
        kept->second = true;
        RefuseSave(path, "it could not be read, so it is kept as it is and not saved over in this run");
    }
    return true;
}

bool AmoebaFile::SaveEncoded(const SaveRequest& request, const void* record, Encoder encode) {
    const AccountLink* account = Account();
    if (!account) {
        Log::Error(Join({"Could not save file ", request.fileName, " in directory ", request.baseDirectory,
                         " since AccountManager is not available"}));
        return false;
    }
    std::string fileName = GetDataFileFileName(request.fileName);
    if (RefuseUnlessSafe(request.baseDirectory) ||
        (!request.guidDirectory.empty() && RefuseUnlessSafe(request.guidDirectory)) ||
        RefuseUnlessSafe(fileName) ||
        (!request.overrideUserFolder.empty() && RefuseUnlessSafe(request.overrideUserFolder)))
        return false;

    std::string root;
    if (request.overrideUserFolder.empty()) {
        // An account whose user id cannot be a folder has no root: nothing is written, so nothing
        // may be queued for it either.
        root = CurrentRoot();
    } else {
        LoginType loginType = request.overrideUserLoginType;
        if (loginType == LoginType::None) {
            Log::Error(
                "ERROR: Must specify overrideUserLoginType in SaveObjectToDisk, using the current user's "
                "login type instead.");
            loginType = account->CurrentLoginType();
        }
        root = RootForUser(request.overrideUserFolder, loginType);
    }
    if (root.empty()) return false;

    // A file kept as it is holds what the player had; the defaults made in its place must reach
    // neither the file nor the server's copy.
    std::string folder = root + GetDataFileSubDirectory(request.baseDirectory, request.guidDirectory);
    std::string path = folder + fileName;
    if (RefusedAsKept(path)) return false;

    if (request.overrideUserFolder.empty() && request.queueForServerUpdate) {
        if (UploadSink* queue = Uploads())
            queue->AddEntry({.objectClass = std::string(request.className),
                             .baseDirectory = std::string(request.baseDirectory),
                             .guidDirectory = std::string(request.guidDirectory),
                             .fileName = fileName,
                             .groupName = {},
                             .update = true,
                             .priority = request.priority,
                             .doNotGroup = request.doNotGroup,
                             .cloudCopy = request.cloudCopy});
        else if (!SavesStayOnDevice())
            Log::Error(Join({"RemoteUpdateManager singleton does not exist in SaveObjectToDisk! file:",
                             fileName, ", baseDir: ", request.baseDirectory}));
        else if (FirstSaveKeptOnDevice())
            Log::Warning(
                "This program has no upload queue, on purpose: saved files stay on this device only");
    }

    if (auto named = Files::CheckNameLength(path); !named) return RefuseSave(path, named.error);
    if (Files::DirectoryExists(path)) return RefuseSave(path, "a folder stands where the file goes");
    if (auto made = Files::CreateDirectory(folder); !made) {
        Log::Error("ERROR: Could not create the folder to save general object data: " + folder + ", " +
                   made.error);
        Files::ReportWriteFailure(path, made.error);
        return false;
    }
    if (!request.isList && !request.hasVersionCode)
        Log::Error(Join({"No versionCode for object of type ", request.className}));

    if (request.writeNow) {
        // A save on its way to the same file would land after this one and undo it.
        if (engine::BackgroundWriter::Shared().PendingBytes(path)) SettlePendingSaves();
        auto written = Files::WriteAllBytes(path, encode(record));
        if (!written)
            Log::Error("ERROR: Exception saving general object to disk: " + path + ", " + written.error);
        return static_cast<bool>(written);
    }
    // Written off the frame; a load before it lands reads these bytes, and a failure is logged.
    auto told = [path](const engine::FileResult& written) {
        if (!written)
            Log::Error("ERROR: Exception saving general object to disk: " + path + ", " + written.error);
    };
    if (request.encodeLater)
        engine::BackgroundWriter::Shared().WriteEncoded(path, request.encodeLater, std::move(told));
    else
        engine::BackgroundWriter::Shared().Write(path, encode(record), std::move(told));
    return true;
}

void AmoebaFile::WhenSaved(std::string_view baseDirectory, std::string_view guidDirectory,
                           std::string_view fileName, std::function<void(bool)> done) {
    std::string path = RecordPath(baseDirectory, guidDirectory, GetDataFileFileName(fileName));
    if (path.empty()) {
        if (done) done(false);
        return;
    }
    engine::BackgroundWriter::Shared().WhenWritten(
        path,
        [done = std::move(done)](const engine::FileResult& result) { done(static_cast<bool>(result)); });
}

void AmoebaFile::FlushPendingSaves() {
    FlushPendingImages();
    engine::BackgroundWriter::Shared().Flush();
}

void AmoebaFile::SettlePendingSaves() {
    engine::BackgroundWriter::Shared().Wait();
}

std::optional<std::vector<uint8_t>> AmoebaFile::ReadRecordFile(const std::string& path, bool system) {
    if (auto pending = engine::BackgroundWriter::Shared().PendingBytes(path)) return *pending;
    // A record file is never this large: reading it whole would only exhaust memory.
    if (Files::FileSize(path).value_or(0) > static_cast<int64_t>(engine::nrbf::ReadLimits().maxInputBytes)) {
        ReportUnreadable(path, "The file is larger than any record", system);
        return std::nullopt;
    }
    engine::FileRead read = Files::Read(path);
    if (read) {
        // Readable again (a test's seam lifted, a folder taken away): its saves go ahead.
        KeptFiles().erase(path);
        return std::move(read.bytes);
    }
    if (read.missing()) return std::nullopt;
    if (system) {
        Log::Error("ERROR: Exception loading system object from disk: " + path + ", e: " + read.error +
                   ", stack: ");
        Log::Error("ERROR: Could not open file to load system object data: " + path);
    } else {
        Log::Error("ERROR: Exception loading general object from disk: " + path + ", " + read.error);
        Log::Error("ERROR: Could not open file to load general object data: " + path);
    }
    // Nothing is known of what the file holds, so nothing may replace it: the owner runs on its
    // defaults in memory and every save of this file is refused until the run ends.
    Log::Warning("Kept the unreadable file " + path + " as it is; it is not saved over in this run");
    KeptFiles().emplace(path, false);
    return std::nullopt;
}

void AmoebaFile::ReportUnreadable(const std::string& path, const std::string& reason, bool system) {
    if (system)
        Log::Error("ERROR: Exception loading system object from disk: " + path + ", e: " + reason +
                   ", stack: ");
    else
        Log::Error("ERROR: Exception loading general object from disk: " + path + ", " + reason);

    SettlePendingSaves();
    // Keep the damaged file beside the record, where the next save cannot overwrite it.
    std::string aside;
    if (auto moved = Files::SetAside(path, &aside); moved)
        Log::Warning("Moved the damaged file " + path + " aside to " + aside);
    else {
        // Left where it is, it is kept as an unreadable file is: not saved over in this run.
        Log::Error("Could not move the damaged file " + path + " aside: " + moved.error);
        KeptFiles().emplace(path, false);
    }
}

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
    ReportUnreadable(path, result.error, false);
    return std::nullopt;
}

std::string AmoebaFile::TextFilePath(std::string_view file) {
    for (size_t start = 0;;) {
        size_t slash = file.find('/', start);
        if (RefuseUnlessSafe(file.substr(start, slash - start))) return {};
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return DataRoot() + std::string(file);
}

bool AmoebaFile::SaveTextFileToDataRoot(std::string_view file, std::string_view contents) {
    std::string path = TextFilePath(file);
    if (path.empty()) return false;
    if (!Files::DirectoryExists(Files::ParentFolder(path))) {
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
    std::string path = TextFilePath(file);
    if (path.empty() || !Files::FileExists(path)) return std::nullopt;
    auto text = Files::ReadAllText(path);
    if (!text) Log::Error("Error reading text file " + path + ": the file could not be read");
    return text;
}
