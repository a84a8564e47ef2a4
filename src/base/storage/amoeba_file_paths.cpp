// The storage layer's roots and paths: text only, nothing here touches the disk.

#include "base/storage/amoeba_file.h"

#include <algorithm>
#include <cctype>

#include "base/storage/amoeba_file_support.h"

using amoeba_file_detail::Join;
using amoeba_file_detail::Lower;
using engine::DateTime;
using engine::Files;
using engine::Guid;
using engine::Log;

namespace amoeba_file_detail {

std::string Lower(std::string_view text) {
    std::string out(text);
    // std::tolower is undefined for negative values other than EOF, and a plain char above 127 can
    // be negative, hence the cast through unsigned char.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string Join(std::initializer_list<std::string_view> pieces) {
    std::string out;
    for (std::string_view p : pieces) out += p;
    return out;
}

std::optional<DateTime> LastWriteTime(const std::string& path) {
    auto written = Files::LastWriteTime(path);
    if (!written) return std::nullopt;
    return written->ToLocalTime();
}

// True means refused, so callers return early on true. The refusal is already logged here.
bool RefuseUnlessSafe(std::string_view piece) {
    if (AmoebaFile::IsSafePathPiece(piece)) return false;
    Log::Error("Refused an unsafe folder or file name: \"" + std::string(piece) + "\"");
    return true;
}

}  // namespace amoeba_file_detail

std::vector<std::string> AmoebaFile::AllDirectories() {
    return {std::string(amoebasDirectory),          std::string(amoebaGroupsDirectory),
            std::string(amoebaEnclosuresDirectory), std::string(itemStateDirectory),
            std::string(userInfoDirectory),         std::string(inventoryDirectory),
            std::string(microscopeDirectory),       std::string(clothesDirectory)};
}

std::string AmoebaFile::DataRoot() {
    std::string root = Files::DataFolder();
    if (root.empty() || root.back() != '/') root += '/';
    root += rootDataDirectory;
    return root;
}

// Logins of type None or Device, and an empty id, share the folder "0"; with another login type
// the id "ab12" gives DataRoot() followed by "ab12". An unusable id yields an empty string instead
// of "0", so its records never mix with those kept there. Callers must treat empty as no place to
// write.
std::string AmoebaFile::RootForUser(std::string_view userId, LoginType loginType) {
    bool byUserId = loginType != LoginType::None && loginType != LoginType::Device && !userId.empty();
    if (!byUserId) return DataRoot() + "0";
    if (!IsSafePathPiece(userId)) {
        Log::Error("Refused the user id \"" + std::string(userId) + "\" as a folder name");
        return {};
    }
    return DataRoot() + std::string(userId);
}

std::string AmoebaFile::CurrentRoot() {
    const AccountLink* account = Account();
    // With no account registered, paths still resolve, to the shared "0" folder.
    return account ? RootForUser(account->CurrentUserId(), account->CurrentLoginType())
                   : RootForUser({}, LoginType::None);
}

// The result carries a slash at both ends because user roots end without one and the file name is
// appended directly. "a" with "b" gives "/a/b/"; an empty second folder gives "/a/", not "/a//".
std::string AmoebaFile::GetDataFileSubDirectory(std::string_view baseDirectory,
                                                std::string_view guidDirectory) {
    if (guidDirectory.empty()) return Join({"/", baseDirectory, "/"});
    return Join({"/", baseDirectory, "/", guidDirectory, "/"});
}

// Only the text after the last dot counts, compared case-sensitively, so "a.b" gains the default
// extension unless "b" is that extension. A name that already has it comes back unchanged, so
// applying this twice does no harm. Saves and loads both pass through here and so agree on the
// path.
std::string AmoebaFile::GetDataFileFileName(std::string_view fileName) {
    size_t dot = fileName.rfind('.');
    if (dot == std::string_view::npos || fileName.substr(dot + 1) != DefaultExtension)
        return Join({fileName, ".", DefaultExtension});
    return std::string(fileName);
}

std::string AmoebaFile::GetDataFilePath(std::string_view baseDirectory, std::string_view guidDirectory,
                                        std::string_view fileName) {
    std::string root = CurrentRoot();
    // Without this test an empty root would leave a path starting at the top of the file system.
    if (root.empty()) return {};
    return root + GetDataFileSubDirectory(baseDirectory, guidDirectory) + std::string(fileName);
}

// The folder's slashes are evened out: "/a/b" and "a/b/" both become "a/b/", and an empty folder
// puts the file directly after DataRoot(). The path does not depend on the current user.
std::string AmoebaFile::GetSystemPath(std::string_view fileName, std::string_view folder) {
    while (!folder.empty() && folder.front() == '/') folder.remove_prefix(1);
    std::string normalised(folder);
    if (!normalised.empty() && normalised.back() != '/') normalised += '/';
    return DataRoot() + normalised + std::string(fileName);
}

std::string AmoebaFile::ImageCacheDirectory() {
    return DataRoot() + std::string(imageCacheDirectory) + "/";
}

std::string AmoebaFile::PathRelativeToCurrentRoot(std::string_view path) {
    std::string root = CurrentRoot();
    // The remainder keeps its leading slash: with a root ending in "/0", the path "<root>/a/b"
    // becomes "/a/b". A path that does not start with the root is returned whole.
    if (!root.empty() && path.starts_with(root)) return std::string(path.substr(root.size()));
    return std::string(path);
}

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
        // A value outside the enum is logged and falls back to the local folder, whereas
        // UserMessageFolder returns an empty view for it.
        default:
            Log::Error("No messages path for message type " + ToString(type));
            folder = localMessagesDirectory;
            break;
    }
    // The short form needs no account or root, so it cannot come back empty for want of one.
    if (!fullPath) return std::string(folder);
    std::string root = CurrentRoot();
    return root.empty() ? std::string() : root + "/" + std::string(folder);
}

// The id enters the path as given; CheckUserMessageID tells whether it can serve as a file name.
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

std::string AmoebaFile::MiniGameFileName(std::string_view miniGameName) {
    // Lower-casing makes "Foo" and "foo" share one file, "minifoo.dat".
    return "mini" + Lower(miniGameName) + ".dat";
}

bool AmoebaFile::IsInventoryDeleteFile(std::string_view baseDirectory, std::string_view) {
    return baseDirectory == inventoryDeleteDirectory;
}

// An allow-list for a single path component: slashes, spaces and non-ASCII bytes fail, so "a/b" is
// refused while "a..b" passes. Dots are allowed inside names, which is why "." and ".." need their
// own test. Empty is refused too, so callers with an optional folder check for emptiness before
// asking.
bool AmoebaFile::IsSafePathPiece(std::string_view piece) {
    if (piece.empty() || piece.size() > 255 || piece == "." || piece == "..") return false;
    return std::all_of(piece.begin(), piece.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
               c == '-' || c == '_';
    });
}
