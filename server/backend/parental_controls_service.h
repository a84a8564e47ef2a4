#pragma once
// The backend's side of the parental controls. The account keeps the passcode's digest (the game
// never sends the passcode itself) and the parent's address:
//   "ParentalControlsGetSettings"  -> {"pcpasscodeHash", "pcemail"}, both always present (empty
//                                     when the account has none)
//   "ParentalControlsSetSettings"  {"email", "newPasscodeHash", "currentPasscodeHash"}: exactly one
//                                  hash is given, the other is "empty". A new passcode only while
//                                  the account has none (the first set-up); an address change only
//                                  with the stored passcode's digest.
//   "ParentalControlsRequestPasscodeChange"  mails a random six-digit change key to the stored
//                                  address (a file in the mail folder), good for 30 minutes and
//                                  five tries; three requests an hour.
//   "ParentalControlsTestPasscodeChangeKey"  {"changeKey"}: whether the key is the one mailed.
//   "ParentalControlsSetPasscode"  {"changeKey", "newPasscode"}: the new digest, with the key,
//                                  which is then used up.
// Every event carries "parentalControlsVersion". The replies of the last four: {"pcsuccess"} and,
// when refused, "pcerrormessage" with the reason for the parent; a refused key also answers
// {"error": {"invalidChangeKey": true}}. Wrong current passcodes are limited to five an hour.

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace backend {

class BackendStore;
struct BackendReply;

struct ParentalControlsService {
    static constexpr int64_t changeKeySeconds = 30 * 60;
    static constexpr int64_t changeKeyTries = 5;
    static constexpr int64_t keyRequestsPerHour = 3;
    static constexpr int64_t wrongPasscodesPerHour = 5;

    // The reply to a parental event; none for other events. `mailFolder`: where the change keys'
    // mails are written, one file each (none: no key can be sent).
    static std::optional<BackendReply> Handle(BackendStore& store, const std::string& mailFolder,
                                              const std::string& eventKey, const std::string& player,
                                              const nlohmann::json& request, int64_t now);
    // The address check of the backend: one at sign between a name and a dotted domain, printable
    // characters only, at most 254 of them.
    static bool PlausibleEmail(const std::string& email);
};

}  // namespace backend
