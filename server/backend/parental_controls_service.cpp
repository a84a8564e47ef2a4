#include "backend/parental_controls_service.h"

#include <filesystem>
#include <fstream>

#include "backend/backend_store.h"
#include "backend/crypto.h"
#include "backend/event_reply.h"

namespace backend {

using Json = nlohmann::json;

namespace {

constexpr int64_t hour = 3600;

bool IsDigest(const std::string& text) {
    if (text.size() != 32) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

BackendReply Done() {
    return Script({{"pcsuccess", true}});
}

BackendReply Refused(const std::string& message) {
    return Script({{"pcsuccess", false}, {"pcerrormessage", message}});
}

BackendReply RefusedKey(const std::string& message) {
    BackendReply reply = Refused(message);
    reply.body["error"] = {{"invalidChangeKey", true}};
    return reply;
}

// A count within a window of an hour: the window starts again once it is over.
void CountInWindow(int64_t& windowStart, int64_t& count, int64_t now) {
    if (now < windowStart || now - windowStart >= hour) {
        windowStart = now;
        count = 0;
    }
    ++count;
}

bool WindowFull(int64_t windowStart, int64_t count, int64_t limit, int64_t now) {
    return now >= windowStart && now - windowStart < hour && count >= limit;
}

// Six decimal digits, evenly drawn.
std::string SixDigitKey() {
    for (;;) {
        const std::string hex = RandomHex(4);
        const uint32_t value = static_cast<uint32_t>(std::stoul(hex, nullptr, 16));
        // The largest multiple of a million below 2^32 keeps the digits even.
        if (value >= 4294000000u) continue;
        std::string key = std::to_string(value % 1000000);
        return std::string(6 - key.size(), '0') + key;
    }
}

std::string KeyHash(const std::string& player, const std::string& key) {
    return Sha256Hex(player + ":" + key);
}

// Writes the mail whole (under a temporary name first) so that a reader of the folder never sees
// half of one.
bool WriteMail(const std::string& folder, const std::string& player, const std::string& to,
               const std::string& key, int64_t now) {
    if (folder.empty()) return false;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) return false;
    const std::string name = std::to_string(now) + "-" + player + "-" + RandomHex(4) + ".eml";
    const std::filesystem::path path = std::filesystem::path(folder) / name;
    const std::filesystem::path partial = std::filesystem::path(folder) / ("." + name + ".part");
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << "To: " << to << "\r\n"
            << "Subject: Your Zindelo passcode change key\r\n"
            << "X-Zindelo-Sent: " << now << "\r\n\r\n"
            << "Your change key is " << key
            << ". Enter it in Zindelo's parental controls within 30 minutes to choose a new passcode.\r\n"
            << "If you did not ask for a new passcode, you can ignore this mail.\r\n";
        if (!out.flush()) return false;
    }
    std::filesystem::rename(partial, path, error);
    if (error) {
        std::filesystem::remove(partial, error);
        return false;
    }
    return true;
}

struct Change {
    BackendReply reply;
    bool write = false;
};

// The outstanding key of the row against the one given; a wrong one counts a try, and the fifth
// wrong try ends the key.
std::optional<std::string> CheckKey(ParentalRow& row, const std::string& player, const std::string& key,
                                    int64_t now) {
    if (row.changeKeyHash.empty())
        return "There is no change key to check. Please press \"Send Code\" first.";
    if (now >= row.changeKeyExpires) {
        row.changeKeyHash.clear();
        return "The change key has expired. Please ask for a new one.";
    }
    if (!ConstantTimeEquals(KeyHash(player, key), row.changeKeyHash)) {
        if (++row.changeKeyTries >= ParentalControlsService::changeKeyTries) {
            row.changeKeyHash.clear();
            return "That change key is not correct, and it has now been used up. Please ask for a new one.";
        }
        return "That change key is not correct. Please check your email and try again.";
    }
    return std::nullopt;
}

Change Decide(ParentalRow& row, const std::string& mailFolder, const std::string& eventKey,
              const std::string& player, const Json& request, int64_t now) {
    if (eventKey == "ParentalControlsSetSettings") {
        const std::string email = StringOf(request, "email");
        const std::string fresh = StringOf(request, "newPasscodeHash");
        const std::string current = StringOf(request, "currentPasscodeHash");
        if (!ParentalControlsService::PlausibleEmail(email)) return {EventError("email", "INVALID")};
        const bool setUp = fresh != "empty", change = current != "empty";
        if (setUp == change) return {EventError("newPasscodeHash", "ONE_HASH_EXPECTED")};
        if (setUp) {
            if (!IsDigest(fresh)) return {EventError("newPasscodeHash", "INVALID")};
            if (!row.passcodeHash.empty())
                return {Refused(
                    "Parental controls are already set up for this account. Enter your passcode to change "
                    "the email address.")};
            row.passcodeHash = fresh;
            row.email = email;
            return {Done(), true};
        }
        if (!IsDigest(current)) return {EventError("currentPasscodeHash", "INVALID")};
        if (row.passcodeHash.empty())
            return {Refused("Parental controls are not set up for this account yet.")};
        if (WindowFull(row.wrongPasscodesWindowStart, row.wrongPasscodesInWindow,
                       ParentalControlsService::wrongPasscodesPerHour, now))
            return {Refused("Too many wrong passcodes. Please try again in an hour.")};
        if (!ConstantTimeEquals(current, row.passcodeHash)) {
            CountInWindow(row.wrongPasscodesWindowStart, row.wrongPasscodesInWindow, now);
            return {Refused("The passcode is not correct."), true};
        }
        row.email = email;
        return {Done(), true};
    }
    if (eventKey == "ParentalControlsRequestPasscodeChange") {
        if (row.passcodeHash.empty() || row.email.empty())
            return {
                Refused("Parental controls are not set up for this account, so there is no address to send "
                        "a change key to.")};
        if (WindowFull(row.keyRequestsWindowStart, row.keyRequestsInWindow,
                       ParentalControlsService::keyRequestsPerHour, now))
            return {
                Refused("A change key has been sent several times in the last hour. Please check your inbox "
                        "or try again later.")};
        const std::string key = SixDigitKey();
        if (!WriteMail(mailFolder, player, row.email, key, now))
            return {Refused("The change key could not be sent. Please try again later or contact support.")};
        CountInWindow(row.keyRequestsWindowStart, row.keyRequestsInWindow, now);
        row.changeKeyHash = KeyHash(player, key);
        row.changeKeyExpires = now + ParentalControlsService::changeKeySeconds;
        row.changeKeyTries = 0;
        return {Done(), true};
    }
    const std::string key = StringOf(request, "changeKey");
    if (key.empty() || key.size() > 16) return {EventError("changeKey", "INVALID")};
    if (eventKey == "ParentalControlsTestPasscodeChangeKey") {
        if (auto why = CheckKey(row, player, key, now)) return {RefusedKey(*why), true};
        return {Done()};
    }
    // ParentalControlsSetPasscode
    const std::string fresh = StringOf(request, "newPasscode");
    if (!IsDigest(fresh)) return {EventError("newPasscode", "INVALID")};
    if (auto why = CheckKey(row, player, key, now)) return {RefusedKey(*why), true};
    row.passcodeHash = fresh;
    row.changeKeyHash.clear();
    row.changeKeyTries = 0;
    row.wrongPasscodesInWindow = 0;
    return {Done(), true};
}

}  // namespace

bool ParentalControlsService::PlausibleEmail(const std::string& email) {
    if (email.empty() || email.size() > 254) return false;
    const size_t at = email.find('@');
    if (at == 0 || at == std::string::npos || email.find('@', at + 1) != std::string::npos) return false;
    const std::string domain = email.substr(at + 1);
    if (domain.size() < 3 || domain.find('.') == std::string::npos || domain.front() == '.' ||
        domain.back() == '.')
        return false;
    for (char c : email) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u <= 32 || u >= 127) return false;
        if (std::string_view("<>()[]\\,;:\"").find(c) != std::string_view::npos) return false;
    }
    return true;
}

std::optional<BackendReply> ParentalControlsService::Handle(BackendStore& store,
                                                            const std::string& mailFolder,
                                                            const std::string& eventKey,
                                                            const std::string& player, const Json& request,
                                                            int64_t now) {
    if (eventKey != "ParentalControlsGetSettings" && eventKey != "ParentalControlsSetSettings" &&
        eventKey != "ParentalControlsRequestPasscodeChange" &&
        eventKey != "ParentalControlsTestPasscodeChangeKey" && eventKey != "ParentalControlsSetPasscode")
        return std::nullopt;
    const std::optional<int64_t> version = IntOf(request, "parentalControlsVersion");
    if (!version || *version < 1) return EventError("parentalControlsVersion", "INVALID");
    if (eventKey == "ParentalControlsGetSettings") {
        const std::optional<ParentalRow> row = store.ParentalControls(player);
        if (!row) return EventError("server", "UNAVAILABLE");
        return Script({{"pcpasscodeHash", row->passcodeHash}, {"pcemail", row->email}});
    }
    if (!store.Begin()) return EventError("server", "UNAVAILABLE");
    // The row and its limits are read, decided on and written whole: the player's row is held
    // until the commit, so that requests sent together are decided in turn.
    std::optional<ParentalRow> row =
        store.LockPlayers({player}) ? store.ParentalControls(player) : std::nullopt;
    if (!row) {
        store.Rollback();
        return EventError("server", "UNAVAILABLE");
    }
    Change change = Decide(*row, mailFolder, eventKey, player, request, now);
    if ((change.write && !store.SetParentalControls(player, *row, now)) || !store.Commit()) {
        store.Rollback();
        return EventError("server", "UPDATE_FAILED");
    }
    return change.reply;
}

}  // namespace backend
