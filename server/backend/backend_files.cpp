// Uploaded pictures: their checks, their storing and the signed paths they are read by.

#include "backend/backend_service.h"

#include <algorithm>

#include "backend/backend_service_parts.h"
#include "backend/crypto.h"
#include "backend/event_reply.h"

namespace backend {

using namespace service_parts;

// Checks uploaded pictures, stores them and gives them out again through signed addresses that run
// out. An upload arrives as a bare body or as a multipart form; either way its bytes must show a
// PNG or JPEG size before the store is touched. The stored id is what the game later passes to get
// an address or to delete the picture. The address is signed over id and expiry, and serving a
// file recomputes that signature, so the signed text must be built alike on both sides.
std::optional<std::pair<int, int>> BackendService::PictureSize(const std::string& contentType,
                                                               const std::string& bytes) {
    auto byte = [&](size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(bytes[i])); };
    if (contentType == "image/png") {
        static const char signature[] = "\x89PNG\r\n\x1a\n";
        // 24 bytes reach exactly to the end of the height: 8 of signature, 4 of chunk length, 4 of
        // "IHDR", then width at 16 and height at 20.
        if (bytes.size() < 24 || bytes.compare(0, 8, signature, 8) != 0 || bytes.compare(12, 4, "IHDR") != 0)
            return std::nullopt;
        auto big = [&](size_t i) {
            return (byte(i) << 24) | (byte(i + 1) << 16) | (byte(i + 2) << 8) | byte(i + 3);
        };
        // A side of 2^31 or more turns negative in the cast, and HandleUpload refuses it as
        // smaller than 1.
        return std::make_pair(static_cast<int>(big(16)), static_cast<int>(big(20)));
    }
    if (contentType == "image/jpeg") {
        if (bytes.size() < 4 || byte(0) != 0xff || byte(1) != 0xd8) return std::nullopt;
        size_t at = 2;
        // The furthest byte read in a round is at + 8, so the bound keeps every read inside the
        // body. A picture that ends before its frame header falls out of the loop and is refused.
        while (at + 9 < bytes.size()) {
            if (byte(at) != 0xff) return std::nullopt;
            unsigned marker = byte(at + 1);
            size_t length = (byte(at + 2) << 8) | byte(at + 3);
            // The frame headers (baseline, extended, progressive, lossless) carry the size.
            if (marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc)
                return std::make_pair(static_cast<int>((byte(at + 7) << 8) | byte(at + 8)),
                                      static_cast<int>((byte(at + 5) << 8) | byte(at + 6)));
            // The length counts its own two bytes, so less than 2 is malformed. With a first
            // segment at 2 and length 16, the next marker is looked for at 2 + 2 + 16 = 20.
            if (length < 2) return std::nullopt;
            at += 2 + length;
        }
    }
    return std::nullopt;
}

// Walks the parts of a multipart body and returns the first one named "file". None comes back for
// another content type, a missing or overlong boundary, broken framing or a form without that
// field; HandleUpload answers all of these alike.
std::optional<BackendService::UploadForm> BackendService::ParseUploadForm(const std::string& contentType,
                                                                          const std::string& body) {
    auto lower = [](std::string text) {
        for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
    };
    const std::string type = lower(contentType);
    if (type.rfind("multipart/form-data", 0) != 0) return std::nullopt;
    size_t at = type.find("boundary=");
    if (at == std::string::npos) return std::nullopt;
    // The boundary is cut from the text as sent, because its case matters when it is searched in
    // the body. Lowering keeps the length, so the position found in the lowered copy fits here
    // too.
    std::string boundary = contentType.substr(at + 9);
    if (size_t end = boundary.find(';'); end != std::string::npos) boundary.resize(end);
    if (boundary.size() >= 2 && boundary.front() == '"' && boundary.back() == '"')
        boundary = boundary.substr(1, boundary.size() - 2);
    if (boundary.empty() || boundary.size() > 70) return std::nullopt;
    const std::string delimiter = "--" + boundary;
    // The value of a header parameter (name="file"); none when absent.
    auto parameter = [](const std::string& header, const std::string& key) -> std::optional<std::string> {
        size_t from = 0;
        while ((from = header.find(key + "=\"", from)) != std::string::npos) {
            // The character before the match must be a separator, or looking for name would stop
            // inside filename. In ' form-data; filename="a.png"; name="file"' the first hit
            // follows an "e" and is passed over; the second follows a space and gives "file".
            if (from == 0 || header[from - 1] == ' ' || header[from - 1] == ';') {
                size_t begin = from + key.size() + 2, end = header.find('"', begin);
                if (end == std::string::npos) return std::nullopt;
                return header.substr(begin, end - begin);
            }
            from += key.size();
        }
        return std::nullopt;
    };
    size_t part = body.find(delimiter);
    while (part != std::string::npos) {
        size_t headersBegin = part + delimiter.size();
        if (body.compare(headersBegin, 2, "--") == 0) break;  // the closing delimiter
        if (body.compare(headersBegin, 2, "\r\n") != 0) return std::nullopt;
        headersBegin += 2;
        size_t headersEnd = body.find("\r\n\r\n", headersBegin);
        if (headersEnd == std::string::npos) return std::nullopt;
        // The line break before a delimiter belongs to the delimiter, not to the picture.
        // Searching for both together keeps two stray bytes off the end of the file, and a part
        // that no delimiter ends is refused.
        size_t next = body.find("\r\n" + delimiter, headersEnd + 4);
        if (next == std::string::npos) return std::nullopt;
        UploadForm form;
        std::optional<std::string> name;
        size_t line = headersBegin;
        while (line < headersEnd) {
            size_t lineEnd = body.find("\r\n", line);
            // The last header has no line break of its own before the blank line, so its end is
            // capped at headersEnd.
            if (lineEnd == std::string::npos || lineEnd > headersEnd) lineEnd = headersEnd;
            std::string header = body.substr(line, lineEnd - line);
            std::string key = lower(header.substr(0, header.find(':')));
            std::string value =
                header.find(':') == std::string::npos ? "" : header.substr(header.find(':') + 1);
            while (!value.empty() && value.front() == ' ') value.erase(0, 1);
            if (key == "content-disposition") {
                name = parameter(value, "name");
                form.fileName = parameter(value, "filename").value_or("");
            } else if (key == "content-type") {
                form.contentType = lower(value);
            }
            line = lineEnd + 2;
        }
        if (name && *name == "file") {
            form.bytes = body.substr(headersEnd + 4, next - (headersEnd + 4));
            return form;
        }
        // Skips the line break, so that part again points at the dashes of the delimiter, as it
        // did after the first search.
        part = next + 2;
    }
    return std::nullopt;
}

// Checks the size, the form and the picture before taking a lease, then admits the player and
// stores the picture in one transaction. Both kinds of upload are answered with the new id.
BackendReply BackendService::HandleUpload(const std::string& bearer, const std::string& contentType,
                                          const std::string& body) {
    const BackendLimits& limits = settings_.limits;
    // A bare picture as the body, or a form whose field "file" holds it with its name.
    std::string type = contentType;
    // Points at the body or at the bytes inside form, which spares a copy of a bare picture; form
    // must therefore live as long as bytes is used.
    const std::string* bytes = &body;
    std::optional<UploadForm> form;
    if (contentType.rfind("multipart/", 0) == 0) {
        // The whole form is bounded before it is parsed, with room for its headers and delimiters.
        // The picture itself meets the exact limit below.
        if (body.size() > limits.maxUploadBytes + maxUploadFormOverhead)
            return Error(413, "upload", "The picture is larger than 4 MB");
        form = ParseUploadForm(contentType, body);
        if (!form) return Error(400, "upload", "The form has no field \"file\"");
        type = form->contentType;
        bytes = &form->bytes;
    }
    if (bytes->size() > limits.maxUploadBytes) return Error(413, "upload", "The picture is larger than 4 MB");
    auto size = PictureSize(type, *bytes);
    if (!size) return Error(400, "upload", "Only PNG and JPEG pictures are taken");
    if (size->first < 1 || size->second < 1 || size->first > limits.maxUploadPixels ||
        size->second > limits.maxUploadPixels)
        return Error(400, "upload", "The picture's size is out of range");
    Lease lease(*this);
    BackendReply refused;
    auto player = AdmittedPlayer(bearer, refused);
    if (!player) return refused;
    std::string id = RandomHex(16);
    const int64_t now = Now();
    // The picture and its live message are committed together, so a player is not told of an
    // upload that was rolled back.
    if (!Store().Begin()) return Error(500, "upload", "The picture could not be stored");
    bool stored = Store().AddUpload(id, *player, type, ToHex(*bytes), now);
    // A posted form learns of its stored file through the player's live messages.
    if (stored && form) {
        const std::string name = CleanText(form->fileName, maxUploadFileNameCodePoints);
        Json data = {{"type", "uploadComplete"},
                     {"uploadId", id},
                     {"uploadData", {{"fileName", id}, {"origFileName", name}}}};
        stored = Store().AddLiveMessage(*player, data.dump(), now).has_value();
    }
    if (!stored || !Store().Commit()) {
        Store().Rollback();
        return Error(500, "upload", "The picture could not be stored");
    }
    if (form) {
        {
            // The flag is set under the mutex that RunLiveWaiters waits with, so the wake-up
            // cannot slip between its test and its sleep. This comes after the commit, when the
            // message can be read.
            std::lock_guard lock(liveMutex_);
            liveCheckNow_ = true;
        }
        liveWake_.notify_all();
    }
    BackendReply reply;
    reply.body = {{"uploadId", id}};
    return reply;
}

BackendReply BackendService::UploadUrl(const std::string& player, const Json& request) {
    std::string id = StringOf(request, "uploadId");
    if (id.size() != 32 || !IsHex(id)) return EventError("uploadId", "INVALID");
    auto upload = Store().FindUpload(id);
    // Someone else's picture is as unknown as a missing one.
    if (!upload || (upload->player != player && !AreFriends(player, upload->player)))
        return EventError("uploadId", "NOT_FOUND");
    std::string expires = std::to_string(Now() + settings_.limits.fileAddressSeconds);
    // Signing id and expiry together means neither can be changed in the address alone. With the
    // time at 1000 and fileAddressSeconds at 600, the signed text is the id followed by ".1600".
    std::string signature = HmacSha256Hex(fileSigningKey_, id + "." + expires);
    return Script({{"url", "/v1/files/" + id + "?expires=" + expires + "&sig=" + signature}});
}

BackendReply BackendService::DeleteAmoebaSnapshots(const std::string& player, const Json& request) {
    if (!IsGuidText(StringOf(request, "amoebaGuid"))) return EventError("amoebaGuid", "INVALID");
    const std::string listed = StringOf(request, "snapshotUploadIDs");
    if (listed.size() > settings_.limits.maxTextBytes) return EventError("snapshotUploadIDs", "INVALID");
    std::vector<std::string> ids;
    // Empty entries are skipped and repeats dropped: for ids X and Y, "X,,X,Y" gives X and Y. An
    // empty list makes one round with an empty id and deletes nothing.
    for (size_t start = 0; start <= listed.size();) {
        size_t comma = listed.find(',', start);
        if (comma == std::string::npos) comma = listed.size();
        std::string id = listed.substr(start, comma - start);
        start = comma + 1;
        if (id.empty()) continue;
        // The whole list is checked before the first deletion, so one malformed id refuses the
        // request with nothing deleted.
        if (id.size() != 32 || !IsHex(id)) return EventError("snapshotUploadIDs", "INVALID");
        if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    }
    std::string deleted;
    for (const std::string& id : ids) {
        // An id the store could not delete now is left out, so the game asks again later.
        std::optional<bool> gone = Store().DeletePlayerUpload(id, player);
        if (!gone || !*gone) continue;
        if (!deleted.empty()) deleted += ",";
        deleted += id;
    }
    return Script({{"deletedSnapshots", deleted}});
}

// Needs no session: the signature made by UploadUrl stands for the permission. The caller may use
// contentType and bytes only when this returns true, since both can be written before damaged hex
// is noticed.
bool BackendService::ServeFile(const std::string& uploadId, const std::string& expires,
                               const std::string& signature, std::string& contentType, std::string& bytes) {
    if (uploadId.size() != 32 || !IsHex(uploadId) || expires.size() > 20 ||
        !ConstantTimeEquals(HmacSha256Hex(fileSigningKey_, uploadId + "." + expires), signature))
        return false;
    try {
        // An address still works in the very second it names. stoll throws on text that is no
        // number or is too large, and the catch turns that into a refusal.
        if (std::stoll(expires) < Now()) return false;
    } catch (...) {
        return false;
    }
    Lease lease(*this);
    auto upload = Store().FindUpload(uploadId);
    if (!upload) return false;
    bool ok = false;
    bytes = FromHex(upload->bytesHex, &ok);
    contentType = upload->contentType;
    return ok;
}

}  // namespace backend
