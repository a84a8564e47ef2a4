#pragma once
// Files and folders. Everything the game saves lives under one data folder; writes are whole-file
// and atomic (temporary file in the same folder, flush, rename). Nothing here throws: each call
// returns a FileResult (or an empty optional) and leaves the reason in FileResult::error.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/date_time.h"

namespace engine {

struct FileResult {
    bool ok = true;
    std::string error;  // plain English, empty when ok
    explicit operator bool() const { return ok; }
    static FileResult Ok() { return {}; }
    static FileResult Fail(std::string why) { return {false, std::move(why)}; }
};

enum class ListMode { TopLevel, Recursive };

// What a read found: the bytes, nothing at the path, or something there that cannot be read (no
// permission, an I/O error, a folder where the file should be, a file past the size asked for).
enum class ReadOutcome { Read, Missing, Unreadable };

struct FileRead {
    ReadOutcome outcome = ReadOutcome::Missing;
    std::vector<uint8_t> bytes;
    std::string error;  // plain English, empty when read
    explicit operator bool() const { return outcome == ReadOutcome::Read; }
    bool missing() const { return outcome == ReadOutcome::Missing; }
    bool unreadable() const { return outcome == ReadOutcome::Unreadable; }
};

// A file as the file system knows it: which file it is and when it was last written. Equal stamps
// of one path taken apart in time say the file was neither written nor replaced in between.
struct FileStamp {
    uint64_t device = 0, inode = 0, size = 0;
    int64_t modifiedNs = 0;
    bool operator==(const FileStamp&) const = default;
};

class Files {
public:
    // The data folder: "--data-dir" (SetDataFolder) first, then the environment variable
    // ZINDELO_DATA_DIR, then the user's data directory ($XDG_DATA_HOME/zindelo or
    // ~/.local/share/zindelo). Created on first use. SetDataFolder("") goes back to the
    // environment; set the folder before anything reads it, since the reference is shared.
    static const std::string& DataFolder();
    static void SetDataFolder(const std::string& path);

    // Joins path pieces with '/' (no normalisation beyond removing doubled separators).
    static std::string Combine(std::string_view a, std::string_view b);

    static bool FileExists(const std::string& path);
    static bool DirectoryExists(const std::string& path);
    static std::optional<int64_t> FileSize(const std::string& path);
    // When the file was last written, in UTC; empty when it cannot be read.
    static std::optional<DateTime> LastWriteTime(const std::string& path);
    // The regular file's stamp; empty when there is none. Only asks the file system: safe on any
    // thread, and tells no listener.
    static std::optional<FileStamp> Stamp(const std::string& path);

    // The whole file, or why not: missing and unreadable are different answers. Every read of the
    // class goes through it; an unreadable file is told to the read failure listener.
    static FileRead Read(const std::string& path, size_t maxBytes = SIZE_MAX);
    static std::optional<std::vector<uint8_t>> ReadAllBytes(const std::string& path);
    // Nothing, with the reason in `error` when given, for a file that is missing, unreadable or
    // longer than `maxBytes` (checked before reading and again while reading).
    static std::optional<std::vector<uint8_t>> ReadAllBytes(const std::string& path, size_t maxBytes,
                                                            std::string* error);
    static std::optional<std::string> ReadAllText(const std::string& path);

    // Atomic whole-file writes; the parent folder is created when missing.
    static FileResult WriteAllBytes(const std::string& path, const std::vector<uint8_t>& bytes);
    static FileResult WriteAllBytes(const std::string& path, const uint8_t* data, size_t size);
    static FileResult WriteAllText(const std::string& path, std::string_view text);

    // The longest name of one file or folder that the file system takes, in bytes.
    static constexpr size_t maxNameBytes = 255;
    // Fails, saying why, when the last piece of `path` is longer than maxNameBytes.
    static FileResult CheckNameLength(const std::string& path);

    // Keeps a damaged file beside itself as "<name>.corrupt-<ticks>" (a name too long for that
    // is shortened before the suffix), and of these copies only the newest `keep`; the path of
    // the copy, or the reason it could not be made.
    static constexpr int keptDamagedCopies = 5;
    static FileResult SetAside(const std::string& path, std::string* aside = nullptr,
                               int keep = keptDamagedCopies);

    static FileResult CreateDirectory(const std::string& path);  // with parents; ok if it exists
    static FileResult DeleteFile(const std::string& path);       // ok if it does not exist
    static FileResult DeleteDirectory(const std::string& path, bool recursive);
    // Move and Copy create the destination's parent folder when it is missing; a file copy is atomic.
    static FileResult Move(const std::string& from,
                           const std::string& to);  // file or folder; fails if `to` exists
    static FileResult Copy(const std::string& from, const std::string& to, bool overwrite);

    // Full paths of files (or folders) under `folder` whose file name matches `pattern`
    // ('*' any run, '?' one character), sorted by path.
    static std::vector<std::string> ListFiles(const std::string& folder, std::string_view pattern = "*",
                                              ListMode mode = ListMode::TopLevel);
    static std::vector<std::string> ListDirectories(const std::string& folder, std::string_view pattern = "*",
                                                    ListMode mode = ListMode::TopLevel);

    static std::string FileName(std::string_view path);                  // "a/b.dat" -> "b.dat"
    static std::string FileNameWithoutExtension(std::string_view path);  // "a/b.dat" -> "b"
    static std::string Extension(std::string_view path);                 // "a/b.dat" -> ".dat"
    static std::string ParentFolder(std::string_view path);              // "a/b.dat" -> "a"

    // Hears every whole-file write that failed (path and reason), from whichever thread wrote it;
    // an empty function stops it. The game uses it to tell the player that a save did not happen.
    using WriteFailureListener = std::function<void(const std::string& path, const std::string& why)>;
    static void SetWriteFailureListener(WriteFailureListener listener);
    // A save refused before it reached the file layer (a folder in the way, a name too long, a
    // file kept as it is), told to the listener as a failed write.
    static void ReportWriteFailure(const std::string& path, const std::string& why);
    // Hears every read that found a file it could not read (path and reason), from any thread.
    using ReadFailureListener = std::function<void(const std::string& path, const std::string& why)>;
    static void SetReadFailureListener(ReadFailureListener listener);

    // Removes the temporary files that atomic writes under `folder` (and its sub-folders) left
    // when the program stopped in the middle of one: those last written before `before`, by
    // default the start of this run, so that writes under way now are left alone. Logs one line
    // with the count; returns the count.
    static size_t RemoveLeftoverTemporaries(const std::string& folder,
                                            std::optional<DateTime> before = std::nullopt);
    // When this run started, in UTC (taken from the system clock when the program loaded).
    static DateTime RunStartTime();

    // Tests only: called between the flushed temporary file and the rename of an atomic write;
    // returning false simulates a crash at that point (the write fails, the temporary file stays).
    static void SetCrashHookForTests(std::function<bool(const std::string& target)> hook);
    // Tests only: asked before every read; a reason makes that read fail as an I/O error would
    // (the test runs as a user for whom no permission can make a file unreadable).
    static void SetReadFailureHookForTests(
        std::function<std::optional<std::string>(const std::string& path)> hook);

private:
    static FileResult WriteWholeFile(const std::string& path, const uint8_t* data, size_t size);
};

}  // namespace engine
