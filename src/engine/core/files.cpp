/*
 * Reads, writes, copies, moves, lists and deletes files, and turns system errors into results with
 * a readable reason. A save goes through WriteWholeFile, which fills a temporary file beside the
 * target, syncs it, renames it over the target and then syncs the folder. The read helpers funnel
 * into Read, which tells a missing file from an unreadable one. The data folder, the failure
 * listeners and the test hooks live in function-local statics, each group behind its own mutex.
 * SetDataFolder has to come before the first DataFolder call to decide where that call points, and
 * RemoveLeftoverTemporaries clears what interrupted saves left behind.
 */
#include "engine/core/files.h"

#include "engine/core/log.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <mutex>
#include <system_error>

namespace fs = std::filesystem;

namespace engine {
namespace {

struct DataFolderState {
    std::mutex mutex;
    std::string chosen;    // from SetDataFolder; empty = work it out from the environment
    std::string resolved;  // what DataFolder() hands out
    // Set before the one attempt to create the folder, so a failure is logged once and not on each
    // call; SetDataFolder clears it.
    bool creationTried = false;
};

// Built on first use, so it is ready even when another file's static initialiser asks for it. The
// other state functions here work the same way.
DataFolderState& DataState() {
    static DataFolderState state;
    return state;
}

struct CrashHookState {
    std::mutex mutex;
    // Receives the target path; true lets the write go on, false stops it before the rename.
    std::function<bool(const std::string&)> hook;
};

CrashHookState& CrashHook() {
    static CrashHookState state;
    return state;
}

struct WriteFailureState {
    std::mutex mutex;
    Files::WriteFailureListener listener;
};

WriteFailureState& WriteFailures() {
    static WriteFailureState state;
    return state;
}

void NoteWriteFailure(const std::string& path, const std::string& why) {
    // The listener is copied under the lock and called after the lock is released. Called under
    // it, a listener that caused another failed write or set a new listener would deadlock on the
    // mutex. The price is that a call already under way may still reach the old listener just
    // after it was replaced.
    Files::WriteFailureListener listener;
    {
        std::lock_guard lock(WriteFailures().mutex);
        listener = WriteFailures().listener;
    }
    if (listener) listener(path, why);
}

struct ReadFailureState {
    std::mutex mutex;
    Files::ReadFailureListener listener;
    // A returned string is the reason the read is to fail with; an empty optional lets the read go
    // on.
    std::function<std::optional<std::string>(const std::string&)> hook;
};

ReadFailureState& ReadFailures() {
    static ReadFailureState state;
    return state;
}

void NoteReadFailure(const std::string& path, const std::string& why) {
    Files::ReadFailureListener listener;
    {
        std::lock_guard lock(ReadFailures().mutex);
        listener = ReadFailures().listener;
    }
    if (listener) listener(path, why);
}

std::optional<std::string> ReadRefusedForTests(const std::string& path) {
    // Copied out and run without the lock, for the same reason as the listeners, so a hook may
    // itself read files.
    std::function<std::optional<std::string>(const std::string&)> hook;
    {
        std::lock_guard lock(ReadFailures().mutex);
        hook = ReadFailures().hook;
    }
    return hook ? hook(path) : std::nullopt;
}

// Cuts `name` to at most `bytes` bytes, never inside a UTF-8 sequence.
std::string CutName(std::string_view name, size_t bytes) {
    if (name.size() <= bytes) return std::string(name);
    // name[end] is the first byte to be dropped. While it is a continuation byte (10xxxxxx) the
    // cut would split a character, so it moves back. With the bytes 61 C3 A9 cut to 2, name[2] is
    // A9, so end becomes 1; name[1] is C3, a lead byte, and the result is the single byte 61.
    size_t end = bytes;
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
    return std::string(name.substr(0, end));
}

DateTime FromSystemTime(std::chrono::system_clock::time_point time) {
    auto sinceEpoch = std::chrono::duration_cast<std::chrono::microseconds>(time.time_since_epoch()).count();
    // The tick count at 1970-01-01 UTC. A microsecond is ten ticks, so one second after that date
    // adds 1,000,000 * 10 = 10,000,000 ticks.
    constexpr int64_t unixEpochTicks = 621'355'968'000'000'000;
    return DateTime::FromTicks(unixEpochTicks + sinceEpoch * 10, DateTimeKind::Utc);
}

// Set during static initialisation. It goes through the same conversion as LastWriteTime, which
// lets RemoveLeftoverTemporaries compare the two directly.
const DateTime runStart = FromSystemTime(std::chrono::system_clock::now());

// The name an atomic write gives its temporary file: ".<name>.tmp-" and six characters.
constexpr std::string_view temporaryPattern = ".*.tmp-??????";

// A variable that is unset and one that is set to nothing both come back as an empty string, so
// callers test only for empty.
std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string HomeFolder() {
    std::string home = Environment("HOME");
    if (!home.empty()) return home;
    passwd entry{};
    passwd* found = nullptr;
    // Holds the strings that entry points into, so it must live until pw_dir has been copied into
    // the returned string. getpwuid_r also returns 0 when the user has no entry, which is why
    // found is checked as well.
    std::vector<char> buffer(16384);
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return {};
}

std::string DefaultDataFolder() {
    std::string fromEnvironment = Environment("ZINDELO_DATA_DIR");
    if (!fromEnvironment.empty()) return fromEnvironment;
    // The XDG rules say a relative XDG_DATA_HOME is to be ignored.
    std::string xdg = Environment("XDG_DATA_HOME");
    if (!xdg.empty() && xdg.front() == '/') return Files::Combine(xdg, "zindelo");
    std::string home = HomeFolder();
    if (!home.empty()) return Files::Combine(home, ".local/share/zindelo");
    // Last resort without any home folder: a relative path, so the data lands under the current
    // working folder.
    return "zindelo";
}

std::string Describe(const std::error_code& ec) {
    return ec.message();
}

// Reads errno, so it must run before any other call that could change it.
std::string ErrnoText() {
    return std::strerror(errno);
}

// Looks at the entry itself and does not follow a symbolic link, so a link whose target is gone
// still counts as something in the way.
bool Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

FileResult CreateParentOf(const std::string& path) {
    std::string parent = Files::ParentFolder(path);
    // No parent means a bare name in the current folder, which needs no creating; CreateDirectory
    // would refuse the empty path.
    if (parent.empty()) return FileResult::Ok();
    return Files::CreateDirectory(parent);
}

// Syncing a file covers its contents but not its name, which is an entry in the folder. An empty
// folder stands for the current one.
void SyncFolder(const std::string& folder) {
    // Makes the rename itself durable; a failure here does not undo a finished write.
    int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

// A fresh, exclusively created file beside `target`, so the final rename stays on one file system.
// Dot-prefixed so a leftover after a crash reads as hidden. A long target name is cut so that the
// temporary name stays within the file system's limit.
std::optional<std::string> MakeTemporaryBeside(const std::string& target, int* fdOut) {
    constexpr std::string_view suffix = ".tmp-XXXXXX";
    std::string parent = Files::ParentFolder(target);
    std::string name(1, '.');
    // Leaves room for the leading dot and the 11 bytes of the suffix: 255 - 1 - 11 = 243 bytes of
    // the target's name, which brings the whole to 255 at most.
    name += CutName(Files::FileName(target), Files::maxNameBytes - 1 - suffix.size());
    name += suffix;
    std::string pattern = Files::Combine(parent.empty() ? "." : parent, name);
    // Replaces the six X characters in place, so pattern holds the real name afterwards. They must
    // stay six and last, and the shape must agree with temporaryPattern, or leftovers would no
    // longer be found.
    int fd = mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    *fdOut = fd;
    return pattern;
}

// Takes over fd and closes it on every path, so the caller must not use it again.
bool WriteAndSync(int fd, const uint8_t* data, size_t size) {
    std::FILE* file = fdopen(fd, "wb");
    if (!file) {
        close(fd);
        return false;
    }
    // An empty file skips fwrite, so data may be null when size is 0.
    bool ok = size == 0 || std::fwrite(data, 1, size, file) == size;
    // Each call stands before "&& ok", so flush, sync and close still run after an earlier failure
    // and the file is closed in any case. The flush must precede fsync, which knows nothing of
    // bytes still in the stdio buffer.
    ok = std::fflush(file) == 0 && ok;
    ok = fsync(fileno(file)) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
    return ok;
}

// Hands the write over to the crash hook; false means the test pretends the process died here.
bool SurvivesCrashHook(const std::string& target) {
    std::function<bool(const std::string&)> hook;
    {
        std::lock_guard lock(CrashHook().mutex);
        hook = CrashHook().hook;
    }
    return !hook || hook(target);
}

// Walks both strings once and, on a mismatch, goes back to the latest star and lets it take one
// more character. For "abcbd" against "a*bd" the star first takes nothing and "b" fits, but "c" is
// not "d"; the star then grows to "b" and to "bc", after which "bd" fits. Only the latest star
// needs remembering, since a longer run for an earlier one could gain nothing.
bool Matches(std::string_view name, std::string_view pattern) {
    size_t n = 0, p = 0;
    size_t starAt = std::string_view::npos, resumeAt = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starAt = p++;
            resumeAt = n;
        } else if (starAt != std::string_view::npos) {
            p = starAt + 1;
            n = ++resumeAt;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    // The name is used up, so the match holds only if nothing but stars was left in the pattern.
    return p == pattern.size();
}

// Takes a freshly built iterator and the error code its constructor filled, so a folder that
// cannot be opened ends the loop at once and adds nothing. An error on the way ends the walk and
// keeps what was found so far.
template <typename Iterator>
void Collect(Iterator it, std::error_code& ec, std::string_view pattern, bool wantFolders,
             std::vector<std::string>& out) {
    for (; !ec && it != Iterator(); it.increment(ec)) {
        // Kept apart from ec, so one entry whose kind cannot be told is passed over without ending
        // the walk.
        std::error_code kindError;
        bool isFolder = it->is_directory(kindError);
        bool isFile = !isFolder && it->is_regular_file(kindError);
        if ((wantFolders ? isFolder : isFile) && Matches(it->path().filename().string(), pattern))
            out.push_back(it->path().string());
    }
}

std::vector<std::string> List(const std::string& folder, std::string_view pattern, ListMode mode,
                              bool wantFolders) {
    std::vector<std::string> out;
    std::error_code ec;
    // A folder the user may not enter is skipped; without this option it would end a recursive
    // walk with an error.
    const auto options = fs::directory_options::skip_permission_denied;
    if (mode == ListMode::Recursive)
        Collect(fs::recursive_directory_iterator(folder, options, ec), ec, pattern, wantFolders, out);
    else
        Collect(fs::directory_iterator(folder, options, ec), ec, pattern, wantFolders, out);
    // Directory iterators give entries in no specified order; sorting makes the result repeatable.
    std::sort(out.begin(), out.end());
    return out;
}

FileResult CopyFileAtomically(const std::string& from, const std::string& to) {
    int fd = -1;
    auto temporary = MakeTemporaryBeside(to, &fd);
    if (!temporary)
        return FileResult::Fail("Could not create a temporary file beside " + to + ": " + ErrnoText());
    // The empty file has done its job of reserving the name. copy_file opens it again by path,
    // which is why it needs overwrite_existing.
    close(fd);
    std::error_code ec;
    fs::copy_file(from, *temporary, fs::copy_options::overwrite_existing, ec);
    // The target changes only here, after a complete copy, so a failed copy leaves an existing
    // target as it was.
    if (!ec) fs::rename(*temporary, to, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(*temporary, ignored);
        return FileResult::Fail("Could not copy " + from + " to " + to + ": " + Describe(ec));
    }
    return FileResult::Ok();
}

}  // namespace

const std::string& Files::DataFolder() {
    auto& s = DataState();
    std::lock_guard lock(s.mutex);
    if (s.resolved.empty()) s.resolved = s.chosen.empty() ? DefaultDataFolder() : s.chosen;
    if (!s.creationTried) {
        s.creationTried = true;
        std::error_code ec;
        fs::create_directories(s.resolved, ec);
        if (ec) Log::Error("Could not create the data folder " + s.resolved + ": " + Describe(ec));
    }
    return s.resolved;
}

void Files::SetDataFolder(const std::string& path) {
    auto& s = DataState();
    std::lock_guard lock(s.mutex);
    s.chosen = path;
    // Forces the next DataFolder call to work out the path again and to try creating it.
    s.resolved.clear();
    s.creationTried = false;
}

std::string Files::Combine(std::string_view a, std::string_view b) {
    std::string joined;
    joined.reserve(a.size() + b.size() + 1);
    joined.append(a);
    // With an empty first piece no slash is added, since that would turn a relative path into an
    // absolute one.
    if (!a.empty() && !b.empty()) joined.push_back('/');
    joined.append(b);
    std::string out;
    out.reserve(joined.size());
    // Drops a slash that follows a slash, also inside the pieces: "a/" and "/b//c" join to
    // "a///b//c" and come out as "a/b/c".
    for (char c : joined)
        if (c != '/' || out.empty() || out.back() != '/') out.push_back(c);
    return out;
}

// Follows symbolic links, unlike Exists: a link to a regular file counts, a dangling one does not.
bool Files::FileExists(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool Files::DirectoryExists(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

std::optional<DateTime> Files::LastWriteTime(const std::string& path) {
    std::error_code ec;
    auto written = std::filesystem::last_write_time(path, ec);
    if (ec) return std::nullopt;
    // The file clock may count from another epoch than the system clock, so the time is converted
    // before FromSystemTime sees it.
    return FromSystemTime(std::chrono::time_point_cast<std::chrono::system_clock::duration>(
        std::chrono::file_clock::to_sys(written)));
}

DateTime Files::RunStartTime() {
    return runStart;
}

size_t Files::RemoveLeftoverTemporaries(const std::string& folder, std::optional<DateTime> before) {
    const DateTime cutOff = before.value_or(runStart);
    size_t removed = 0;
    for (const std::string& file : ListFiles(folder, temporaryPattern, ListMode::Recursive)) {
        auto written = LastWriteTime(file);
        // A file whose time cannot be read is kept, as is one written exactly at the cut-off,
        // because it may belong to a write still under way.
        if (!written || !(*written < cutOff)) continue;
        if (DeleteFile(file)) ++removed;
    }
    Log::Info("Removed " + std::to_string(removed) + " leftover temporary file" + (removed == 1 ? "" : "s") +
              " of interrupted saves under " + folder);
    return removed;
}

std::optional<int64_t> Files::FileSize(const std::string& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    auto size = fs::file_size(path, ec);
    if (ec) return std::nullopt;
    return static_cast<int64_t>(size);
}

std::optional<FileStamp> Files::Stamp(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    FileStamp stamp;
    // An atomic write puts a new file under the old name, so the inode differs from the replaced
    // one even when size and time happen to agree.
    stamp.device = uint64_t(info.st_dev);
    stamp.inode = uint64_t(info.st_ino);
    stamp.size = uint64_t(info.st_size);
    // Seconds and nanoseconds in one number: 2 s and 5 ns give 2,000,000,005.
    stamp.modifiedNs = int64_t(info.st_mtim.tv_sec) * 1'000'000'000 + int64_t(info.st_mtim.tv_nsec);
    return stamp;
}

FileRead Files::Read(const std::string& path, size_t maxBytes) {
    // Starts out as Missing, so the branches for an absent file only fill in the error. They
    // return without telling the listener.
    FileRead result;
    // The one way out for unreadable files: it drops bytes already read, so no caller sees half a
    // file, and tells the listener.
    auto unreadable = [&](std::string why) {
        result.outcome = ReadOutcome::Unreadable;
        result.error = std::move(why);
        result.bytes.clear();
        NoteReadFailure(path, result.error);
        return std::move(result);
    };
    std::error_code ec;
    auto status = fs::status(path, ec);
    if (status.type() == fs::file_type::not_found ||
        (ec && (ec == std::errc::no_such_file_or_directory || ec == std::errc::not_a_directory))) {
        result.error = "The file " + path + " does not exist";
        return result;
    }
    if (ec) return unreadable("Could not look at " + path + ": " + Describe(ec));
    if (fs::is_directory(status)) return unreadable("A folder stands where the file " + path + " should be");
    if (!fs::is_regular_file(status)) return unreadable(path + " is not a plain file");
    if (auto refused = ReadRefusedForTests(path))
        return unreadable("Could not read " + path + ": " + *refused);
    std::string tooLarge = "The file " + path + " is larger than " + std::to_string(maxBytes) + " bytes";
    // Turns an oversized file away before any of it is read. The loop below checks again, because
    // the file can grow after this.
    if (auto size = FileSize(path); size && static_cast<uint64_t>(*size) > maxBytes)
        return unreadable(tooLarge);
    std::FILE* file = std::fopen(path.c_str(), "rbe");
    if (!file) {
        // The file can vanish between the status check and the open; that still counts as missing,
        // not unreadable.
        if (errno == ENOENT) {
            result.error = "The file " + path + " does not exist";
            return result;
        }
        return unreadable("Could not open " + path + ": " + ErrnoText());
    }
    uint8_t chunk[65536];
    size_t got = 0;
    bool over = false;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        // Written as a subtraction because a sum could overflow when maxBytes is the largest
        // size_t. The bytes held never exceed maxBytes, so it cannot wrap. With a limit of 100,000
        // and 65,536 bytes held, a chunk of 34,465 is one too many.
        if (got > maxBytes - result.bytes.size()) {
            over = true;
            break;
        }
        result.bytes.insert(result.bytes.end(), chunk, chunk + got);
    }
    // Must be asked before fclose, after which the stream may not be touched. fread returns 0 both
    // at the end of the file and on an error, and only this tells them apart.
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (over) return unreadable(tooLarge);
    if (failed) return unreadable("Could not read " + path);
    result.outcome = ReadOutcome::Read;
    return result;
}

std::optional<std::vector<uint8_t>> Files::ReadAllBytes(const std::string& path) {
    return ReadAllBytes(path, std::numeric_limits<size_t>::max(), nullptr);
}

std::optional<std::vector<uint8_t>> Files::ReadAllBytes(const std::string& path, size_t maxBytes,
                                                        std::string* error) {
    FileRead read = Read(path, maxBytes);
    if (!read) {
        if (error) *error = read.error;
        return std::nullopt;
    }
    // A member is not moved implicitly on return; without std::move the whole content would be
    // copied.
    return std::move(read.bytes);
}

std::optional<std::string> Files::ReadAllText(const std::string& path) {
    auto bytes = ReadAllBytes(path);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

FileResult Files::WriteAllBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    return WriteAllBytes(path, bytes.data(), bytes.size());
}

FileResult Files::WriteAllText(const std::string& path, std::string_view text) {
    return WriteAllBytes(path, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// The other write overloads end here, so a failed write is told to the listener once. Failures of
// Copy and Move are only returned, not told.
FileResult Files::WriteAllBytes(const std::string& path, const uint8_t* data, size_t size) {
    FileResult result = WriteWholeFile(path, data, size);
    if (!result) NoteWriteFailure(path, result.error);
    return result;
}

void Files::SetWriteFailureListener(WriteFailureListener listener) {
    std::lock_guard lock(WriteFailures().mutex);
    WriteFailures().listener = std::move(listener);
}

void Files::ReportWriteFailure(const std::string& path, const std::string& why) {
    NoteWriteFailure(path, why);
}

void Files::SetReadFailureListener(ReadFailureListener listener) {
    std::lock_guard lock(ReadFailures().mutex);
    ReadFailures().listener = std::move(listener);
}

void Files::SetReadFailureHookForTests(
    std::function<std::optional<std::string>(const std::string& path)> hook) {
    std::lock_guard lock(ReadFailures().mutex);
    ReadFailures().hook = std::move(hook);
}

FileResult Files::CheckNameLength(const std::string& path) {
    const std::string name = FileName(path);
    if (name.size() <= maxNameBytes) return FileResult::Ok();
    // Quotes at most 64 bytes of the name, to keep the message readable.
    return FileResult::Fail("The name " + CutName(name, 64) + "... is " + std::to_string(name.size()) +
                            " bytes long, longer than the " + std::to_string(maxNameBytes) +
                            " the file system allows");
}

FileResult Files::SetAside(const std::string& path, std::string* aside, int keep) {
    const std::string folder = ParentFolder(path);
    const std::string ticks = std::to_string(DateTime::UtcNow().Ticks());
    // Room for ".corrupt-", the ticks and a "-n" that tells two copies of one tick apart.
    constexpr std::string_view marker = ".corrupt-";
    // The 4 spare bytes hold a dash and up to three digits. With 18-digit ticks the base keeps 255
    // - 9 - 18 - 4 = 224 bytes.
    const std::string base = CutName(FileName(path), maxNameBytes - marker.size() - ticks.size() - 4);
    const std::string stem = Combine(folder, base + std::string(marker));
    std::string target = stem + ticks;
    for (int n = 1; Exists(target); ++n) target = stem + ticks + "-" + std::to_string(n);
    if (auto moved = Move(path, target); !moved) return moved;
    if (aside) *aside = target;
    // The newest copies are those with the largest ticks; a "-n" copy is newer than its plain tick.
    struct Copy {
        int64_t ticks;
        int n;
        std::string path;
    };
    std::vector<Copy> copies;
    for (const std::string& file :
         ListFiles(folder.empty() ? "." : folder, base + std::string(marker) + "*")) {
        const std::string name = FileName(file);
        const std::string_view rest = std::string_view(name).substr(base.size() + marker.size());
        Copy copy{0, 0, file};
        size_t dash = rest.find('-');
        std::string_view tickText = rest.substr(0, dash);
        // A name with something other than digits after the marker, such as "a.dat.corrupt-old",
        // was not made here; it is neither counted nor deleted.
        if (tickText.empty() || tickText.find_first_not_of("0123456789") != std::string_view::npos) continue;
        copy.ticks = std::strtoll(std::string(tickText).c_str(), nullptr, 10);
        if (dash != std::string_view::npos) copy.n = std::atoi(std::string(rest.substr(dash + 1)).c_str());
        copies.push_back(std::move(copy));
    }
    // Newest first. Copies 99, 100, 100-1 and 100-2 sort as 100-2, 100-1, 100, 99, so a keep of 2
    // deletes 100 and 99.
    std::sort(copies.begin(), copies.end(), [](const Copy& a, const Copy& b) {
        return a.ticks != b.ticks ? a.ticks > b.ticks : a.n > b.n;
    });
    // At least one copy stays even when keep is 0 or negative. A copy that cannot be deleted does
    // not make the call fail, since the damaged file has already been moved.
    for (size_t i = static_cast<size_t>(std::max(keep, 1)); i < copies.size(); ++i)
        DeleteFile(copies[i].path);
    return FileResult::Ok();
}

FileResult Files::WriteWholeFile(const std::string& path, const uint8_t* data, size_t size) {
    if (path.empty()) return FileResult::Fail("Cannot write a file with an empty path");
    // Checked first because the temporary name is shortened to fit; a target name that is too long
    // would otherwise fail only at the rename, after all the data was written.
    if (auto named = CheckNameLength(path); !named) return named;
    if (DirectoryExists(path)) return FileResult::Fail("A folder stands where the file " + path + " goes");
    if (auto made = CreateParentOf(path); !made) return made;

    int fd = -1;
    auto temporary = MakeTemporaryBeside(path, &fd);
    if (!temporary)
        return FileResult::Fail("Could not create a temporary file beside " + path + ": " + ErrnoText());

    std::error_code ec;
    if (!WriteAndSync(fd, data, size)) {
        // Taken before the removal below, which may change errno.
        std::string why = ErrnoText();
        fs::remove(*temporary, ec);
        return FileResult::Fail("Could not write " + path + ": " + why);
    }
    // The temporary file is left in place on purpose, as a real crash would leave it.
    if (!SurvivesCrashHook(path)) return FileResult::Fail("Simulated crash before replacing " + path);

    // Replaces the target in one step, so a reader finds either the old file or the whole new one.
    // The data must already be synced, or a power cut could leave the new name on incomplete
    // contents.
    fs::rename(*temporary, path, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(*temporary, ignored);
        return FileResult::Fail("Could not replace " + path + ": " + Describe(ec));
    }
    SyncFolder(ParentFolder(path));
    return FileResult::Ok();
}

FileResult Files::CreateDirectory(const std::string& path) {
    if (path.empty()) return FileResult::Fail("Cannot create a folder with an empty path");
    std::error_code ec;
    fs::create_directories(path, ec);
    std::error_code checkError;
    // Success is judged by whether the folder is there now, not by the error code, so a folder
    // that existed before or was made meanwhile by another process is fine.
    if (fs::is_directory(path, checkError)) return FileResult::Ok();
    return FileResult::Fail("Could not create the folder " + path + ": " +
                            (ec ? Describe(ec) : std::string("a file of that name is in the way")));
}

FileResult Files::DeleteFile(const std::string& path) {
    std::error_code ec;
    // Does not follow links, so a symbolic link is removed itself and its target stays, even when
    // it points to a folder.
    auto status = fs::symlink_status(path, ec);
    if (!fs::exists(status)) return FileResult::Ok();
    if (fs::is_directory(status))
        return FileResult::Fail("Cannot delete " + path + " as a file: it is a folder");
    fs::remove(path, ec);
    if (ec) return FileResult::Fail("Could not delete " + path + ": " + Describe(ec));
    return FileResult::Ok();
}

FileResult Files::DeleteDirectory(const std::string& path, bool recursive) {
    std::error_code ec;
    auto status = fs::symlink_status(path, ec);
    if (!fs::exists(status)) return FileResult::Ok();
    // A symbolic link to a folder ends up here too, because its target is not looked at.
    if (!fs::is_directory(status))
        return FileResult::Fail("Cannot delete " + path + " as a folder: it is a file");
    if (recursive)
        fs::remove_all(path, ec);
    else
        fs::remove(path, ec);
    if (ec) return FileResult::Fail("Could not delete the folder " + path + ": " + Describe(ec));
    return FileResult::Ok();
}

FileResult Files::Move(const std::string& from, const std::string& to) {
    if (!Exists(from)) return FileResult::Fail("Cannot move " + from + ": it does not exist");
    if (Exists(to)) return FileResult::Fail("Cannot move " + from + " to " + to + ": the destination exists");
    if (auto made = CreateParentOf(to); !made) return made;

    std::error_code ec;
    fs::rename(from, to, ec);
    if (ec == std::errc::cross_device_link) {
        // Another file system: copy everything, and only then remove the original.
        ec.clear();
        fs::copy(from, to, fs::copy_options::recursive, ec);
        // Separate from ec, so that clearing up does not overwrite the copy's error, which the
        // message below reports.
        std::error_code cleanup;
        if (ec)
            fs::remove_all(to, cleanup);
        else
            fs::remove_all(from, cleanup);
    }
    if (ec) return FileResult::Fail("Could not move " + from + " to " + to + ": " + Describe(ec));
    return FileResult::Ok();
}

FileResult Files::Copy(const std::string& from, const std::string& to, bool overwrite) {
    if (!Exists(from)) return FileResult::Fail("Cannot copy " + from + ": it does not exist");
    if (!overwrite && Exists(to))
        return FileResult::Fail("Cannot copy " + from + " to " + to + ": the destination exists");
    if (auto made = CreateParentOf(to); !made) return made;
    // A single file goes through a temporary file. A folder is copied entry by entry below, so a
    // failure there can leave part of it at the destination.
    if (FileExists(from)) return CopyFileAtomically(from, to);

    std::error_code ec;
    auto options = fs::copy_options::recursive;
    // Lets files of the same name be replaced when copying into an existing folder; files found
    // only at the destination remain.
    if (overwrite) options |= fs::copy_options::overwrite_existing;
    fs::copy(from, to, options, ec);
    if (ec) return FileResult::Fail("Could not copy " + from + " to " + to + ": " + Describe(ec));
    return FileResult::Ok();
}

std::vector<std::string> Files::ListFiles(const std::string& folder, std::string_view pattern,
                                          ListMode mode) {
    return List(folder, pattern, mode, false);
}

std::vector<std::string> Files::ListDirectories(const std::string& folder, std::string_view pattern,
                                                ListMode mode) {
    return List(folder, pattern, mode, true);
}

// A path that ends in a slash has an empty file name: "a/b/" gives "".
std::string Files::FileName(std::string_view path) {
    size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string Files::FileNameWithoutExtension(std::string_view path) {
    std::string name = FileName(path);
    size_t dot = name.rfind('.');
    // Only the last dot counts: "a.tar.gz" gives "a.tar", and ".profile" gives an empty string.
    return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string Files::Extension(std::string_view path) {
    std::string name = FileName(path);
    size_t dot = name.rfind('.');
    // "name." has no extension, as on the platform the game was made for.
    if (dot == std::string::npos || dot + 1 == name.size()) return {};
    return name.substr(dot);
}

std::string Files::ParentFolder(std::string_view path) {
    size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) return {};
    // Keeps the root: "/a" has the parent "/", whereas a bare "a" has an empty one, meaning the
    // current folder.
    if (slash == 0) return "/";
    return std::string(path.substr(0, slash));
}

void Files::SetCrashHookForTests(std::function<bool(const std::string& target)> hook) {
    std::lock_guard lock(CrashHook().mutex);
    CrashHook().hook = std::move(hook);
}

}  // namespace engine
