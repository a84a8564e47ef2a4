/*
 * Reads redeemable codes from the settings and pays them out to players. Loading checks each entry
 * and stores the summed coins and points beside the raw award list, so a redemption has no awards
 * left to parse. Redeeming reduces the text to a code name and runs the tests that need no
 * database before it opens a transaction; the use counts are read, the use recorded and the
 * balance credited inside it. Awarded store items are not credited here: they only go back to the
 * game within "awards".
 */
#include "backend/redeem_service.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include "backend/backend_service.h"
#include "backend/backend_store.h"
#include "backend/event_reply.h"
#include "backend/purchase_service.h"

namespace backend {

namespace {

using Json = nlohmann::json;

// Ceiling of a single credit: the sums are kept in 64 bits and cut to this when redeemed.
constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();
// Limits the decoded code. The raw text may be four times as long: 512 bytes escaped as "%XX" take
// 1536, which leaves 512 for the rest of the address.
constexpr size_t kMaxCodeBytes = 512;

// Answers for a code that cannot be redeemed go through here; malformed requests and store
// failures use EventError instead.
BackendReply Refusal(const std::string& code, const std::string& message) {
    return Script({{"errorcode", code}, {"errormessage", message}});
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Percent-decoding of a query value; "+" stays, as the game escapes blanks as "%20".
std::string Unescape(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // Both digits must exist, so a "%4" at the end is copied as it stands, as is "%zz". "%41"
        // gives 4 * 16 + 1 = 65, the letter A.
        if (text[i] == '%' && i + 2 < text.size()) {
            int high = HexValue(text[i + 1]), low = HexValue(text[i + 2]);
            if (high >= 0 && low >= 0) {
                out.push_back(static_cast<char>(high * 16 + low));
                i += 2;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

// Compares against the limit minus `b`, because adding first could already overflow, which is
// undefined for signed integers. INT64_MAX - 1 plus 5 gives INT64_MAX.
int64_t SaturatingAdd(int64_t a, int64_t b) {
    if (b > 0 && a > INT64_MAX - b) return INT64_MAX;
    if (b < 0 && a < INT64_MIN - b) return INT64_MIN;
    return a + b;
}

// Adds to the sums in `code` while it checks, so after a false return they may be partial; the
// caller then drops the whole code.
bool ReadAwards(const Json& awards, const StoreCatalogue& catalogue, RedeemCode& code, std::string& error) {
    if (!awards.is_array()) {
        error = "\"awards\" is not a list";
        return false;
    }
    for (const Json& award : awards) {
        if (!award.is_object()) {
            error = "an award is not an object";
            return false;
        }
        for (const char* key : {"coins", "points"})
            if (award.contains(key)) {
                auto value = IntOf(award, key);
                if (!value || *value < 0) {
                    error = std::string("an award's \"") + key + "\" is not a number of at least 0";
                    return false;
                }
                // Several awards add up: {"coins": 5} and {"coins": 7} in one list give 12.
                int64_t& sum = std::string(key) == "coins" ? code.coins : code.points;
                sum = SaturatingAdd(sum, *value);
            }
        if (award.contains("items")) {
            const Json& items = award["items"];
            if (!items.is_array()) {
                error = "an award's \"items\" is not a list";
                return false;
            }
            for (const Json& item : items) {
                const std::string sku = StringOf(item, "sku");
                auto count = IntOf(item, "count");
                if (!catalogue.Find(sku)) {
                    error = "an award names \"" + sku + "\", which the store does not sell";
                    return false;
                }
                if (!count || *count < 1 || *count > RedeemCodes::maxItemCount) {
                    error = "the award of \"" + sku + "\" has a count that is not 1 to 100";
                    return false;
                }
            }
        }
    }
    // The list is kept as written and later answered to the game, so an extra key in an award
    // reaches the player too.
    code.awards = awards;
    return true;
}

}  // namespace

bool RedeemCodes::LoadFrom(Json& file, const StoreCatalogue& catalogue, std::string& error) {
    auto found = file.find("redeemCodes");
    if (found == file.end()) return true;
    if (!found->is_object()) {
        error = "\"redeemCodes\" is not an object";
        return false;
    }
    // Codes are collected aside, so a malformed entry leaves both `codes` and the settings object
    // as they were.
    std::map<std::string, RedeemCode> loaded;
    for (const auto& [name, entry] : found->items()) {
        if (name.empty() || name.size() > kMaxCodeBytes || !entry.is_object()) {
            error = "\"redeemCodes\" has an entry that is not a code: \"" + name + "\"";
            return false;
        }
        RedeemCode code;
        if (entry.contains("awards") && !ReadAwards(entry["awards"], catalogue, code, error)) {
            error = "the code \"" + name + "\": " + error;
            return false;
        }
        // An absent key keeps the field's default: without "usesPerPlayer" a code works once per
        // player, while an explicit 0 lifts that limit.
        for (auto [key, out] :
             {std::pair{"usesPerPlayer", &code.usesPerPlayer}, std::pair{"totalUses", &code.totalUses},
              std::pair{"expires", &code.expires}, std::pair{"scannerVersion", &code.scannerVersion}}) {
            if (!entry.contains(key)) continue;
            auto value = IntOf(entry, key);
            if (!value || *value < 0) {
                error = "the code \"" + name + "\" has a \"" + key + "\" that is not a number of at least 0";
                return false;
            }
            *out = *value;
        }
        code.extraText = StringOf(entry, "extraText");
        code.altText = StringOf(entry, "altText");
        code.noAwardsText = StringOf(entry, "noAwardsText");
        code.sidebarURL = StringOf(entry, "sidebarURL");
        loaded[name] = std::move(code);
    }
    codes = std::move(loaded);
    // Erased last, since the entries read in the loop are references into this object.
    file.erase(found);
    return true;
}

std::string RedeemService::CodeOf(const std::string& text) {
    const size_t query = text.find('?');
    const size_t scheme = text.find("://");
    // The text counts as an address only when "://" stands before the first "?"; a typed "AB?c=1"
    // is therefore taken whole as the code.
    if (query == std::string::npos || scheme == std::string::npos || scheme > query) return text;
    std::string parameters = text.substr(query + 1);
    if (size_t fragment = parameters.find('#'); fragment != std::string::npos) parameters.resize(fragment);
    size_t start = 0;
    // With "a=1&c=XY" the first part ends at 3, the next starts at 4 and yields "XY". After the
    // last part `start` is size + 1, which ends the loop.
    while (start <= parameters.size()) {
        size_t end = parameters.find('&', start);
        if (end == std::string::npos) end = parameters.size();
        const std::string part = parameters.substr(start, end - start);
        // Decoding comes after the split, so an escaped "%26" can put "&" into a code without
        // cutting it short.
        if (part.rfind("c=", 0) == 0) return Unescape(part.substr(2));
        start = end + 1;
    }
    return text;
}

BackendReply RedeemService::Redeem(BackendStore& store, const RedeemCodes& codes, const std::string& player,
                                   const Json& request, int64_t now) {
    const std::string text = StringOf(request, "code");
    if (text.empty() || text.size() > kMaxCodeBytes * 4) return EventError("code", "INVALID");
    const std::string name = CodeOf(text);
    auto found = codes.codes.find(name);
    if (found == codes.codes.end()) return Refusal("unknowncode", "Sorry, this code is not valid.");
    const RedeemCode& code = found->second;
    // The expiry second itself is already too late: with 1000, a request at 999 passes and one at
    // 1000 is refused.
    if (code.expires > 0 && now >= code.expires) return Refusal("expired", "Sorry, this code has expired.");
    // A request without a version counts as 0 and passes only codes that demand none.
    if (IntOf(request, "scannerVersion").value_or(0) < code.scannerVersion)
        return Refusal("requiresupgrade", "Please update the game to redeem this code.");

    if (!store.Begin()) return EventError("server", "UNAVAILABLE");
    // For failures once the transaction is open: it undoes everything before answering.
    auto fail = [&](const char* why) {
        store.Rollback();
        return EventError("server", why);
    };
    // Read after Begin, so that the counts, the new use and the credits belong to one transaction.
    // Counted before it, two requests at once could both see the last use as free.
    auto uses = store.LockCodeUses(player, name);
    if (!uses) return fail("UNAVAILABLE");
    if (code.usesPerPlayer > 0 && uses->byPlayer >= code.usesPerPlayer) {
        store.Rollback();
        return Refusal("used", "You have already redeemed this code.");
    }
    if (code.totalUses > 0 && uses->inTotal >= code.totalUses) {
        store.Rollback();
        return Refusal("usedup", "Sorry, this code has been used up.");
    }
    // A sum of 3000000000 is credited as 2147483647.
    const int64_t coins = std::clamp<int64_t>(code.coins, 0, kInt32Max);
    const int64_t points = std::clamp<int64_t>(code.points, 0, kInt32Max);
    // The chain stops at the first failure and Commit comes last, so a failed credit does not use
    // up the code. Zero amounts skip their call.
    if (!store.AddCodeUse(player, name) || (coins > 0 && !store.AdjustCoins(player, coins)) ||
        (points > 0 && !store.AddPoints(player, points)) || !store.Commit())
        return fail("UPDATE_FAILED");
    // Read after the commit, so the balance includes the coins just credited; without a row it is
    // answered as 0.
    auto row = store.FindPlayer(player);
    Json reply = {{"success", true},
                  {"awards", code.awards},
                  {"NewNumberOfCoins", row ? row->coins : 0},
                  {"extraText", code.extraText},
                  {"altText", code.altText},
                  {"sidebarURL", code.sidebarURL}};
    // Sent only when set, while the other texts are answered even when empty.
    if (!code.noAwardsText.empty()) reply["noAwardsText"] = code.noAwardsText;
    return Script(std::move(reply));
}

}  // namespace backend
