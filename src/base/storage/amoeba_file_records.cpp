// Record files: the atomic save of one record, its load, the moving aside of a damaged file, and
// the text files of the data folder.

#include "base/storage/amoeba_file.h"

#include "engine/core/background_writer.h"

#include "base/storage/amoeba_file_support.h"

using amoeba_file_detail::Join;
using amoeba_file_detail::RefuseUnlessSafe;
using engine::DateTime;
using engine::Files;
using engine::Log;

std::string AmoebaFile::RecordPath(std::string_view baseDirectory, std::string_view guidDirectory,
                                   std::string_view fileName) {
    if (RefuseUnlessSafe(baseDirectory) || (!guidDirectory.empty() && RefuseUnlessSafe(guidDirectory)) ||
        RefuseUnlessSafe(fileName))
        return {};
    return GetDataFilePath(baseDirectory, guidDirectory, fileName);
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
        if (root.empty()) return false;
        if (request.queueForServerUpdate) {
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

    std::string folder = root + GetDataFileSubDirectory(request.baseDirectory, request.guidDirectory);
    if (auto made = Files::CreateDirectory(folder); !made) {
        Log::Error("ERROR: Could not create the folder to save general object data: " + folder + ", " +
                   made.error);
        return false;
    }
    if (!request.isList && !request.hasVersionCode)
        Log::Error(Join({"No versionCode for object of type ", request.className}));

    std::string path = folder + fileName;
    if (Files::DirectoryExists(path)) {
        Log::Error("ERROR: Could not open file to save general object data: " + path);
        return false;
    }
    // Written off the frame; a load before it lands reads these bytes, and a failure is logged.
    engine::BackgroundWriter::Shared().Write(path, encode(record), [path](const engine::FileResult& written) {
        if (!written)
            Log::Error("ERROR: Exception saving general object to disk: " + path + ", " + written.error);
    });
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
    if (!Files::FileExists(path)) return std::nullopt;
    // A record file is never this large: reading it whole would only exhaust memory.
    if (Files::FileSize(path).value_or(0) > static_cast<int64_t>(engine::nrbf::ReadLimits().maxInputBytes)) {
        ReportUnreadable(path, "The file is larger than any record", system);
        return std::nullopt;
    }
    auto bytes = Files::ReadAllBytes(path);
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

void AmoebaFile::ReportUnreadable(const std::string& path, const std::string& reason, bool system) {
    if (system)
        Log::Error("ERROR: Exception loading system object from disk: " + path + ", e: " + reason +
                   ", stack: ");
    else
        Log::Error("ERROR: Exception loading general object from disk: " + path + ", " + reason);

    SettlePendingSaves();
    // Keep the damaged file beside the record, where the next save cannot overwrite it.
    std::string aside = path + ".corrupt-" + std::to_string(DateTime::UtcNow().Ticks());
    for (int n = 1; Files::FileExists(aside) || Files::DirectoryExists(aside); ++n)
        aside = path + ".corrupt-" + std::to_string(DateTime::UtcNow().Ticks()) + "-" + std::to_string(n);
    if (auto moved = Files::Move(path, aside); moved)
        Log::Warning("Moved the unreadable file " + path + " aside to " + aside);
    else
        Log::Error("Could not move the unreadable file " + path + " aside: " + moved.error);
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
