// The events: one table of event key to handler, and the events answered from the settings and the
// account (linking, versions, privacy, start-ups).

#include "backend/backend_service.h"

#include <map>
#include <set>

#include "backend/advertising_service.h"
#include "backend/backend_service_parts.h"
#include "backend/bonus_prize_awards.h"
#include "backend/clothes_purchase_service.h"
#include "backend/crypto.h"
#include "backend/event_reply.h"
#include "backend/gif_share_service.h"
#include "backend/leaderboard_service.h"
#include "backend/parental_controls_service.h"

namespace backend {

using namespace service_parts;

namespace {

// A subsystem's answer to a key it was given: one it does not know is refused, never answered as done.
BackendReply Claimed(std::optional<BackendReply> reply) {
    return reply ? std::move(*reply) : EventError("eventKey", "UNKNOWN");
}

}  // namespace

// The table is built once, on the first call, and C++ makes that initialisation thread-safe. The
// handlers capture no service but get it as an argument, so one table serves every BackendService
// object.
const std::map<std::string, BackendService::EventHandler>& BackendService::EventHandlers() {
    static const std::map<std::string, EventHandler> handlers = [] {
        std::map<std::string, EventHandler> table = {
            {"UploadAndDeleteGameData",
             [](BackendService& s, const EventCall& e) {
                 // The flag is what tells this event from DeleteGameData, which passes false to
                 // the same method.
                 return s.UploadOrDelete(e.player, e.request, true);
             }},
            {"DeleteGameData",
             [](BackendService& s, const EventCall& e) {
                 return s.UploadOrDelete(e.player, e.request, false);
             }},
            {"DownloadGameDataPaginated",
             [](BackendService& s, const EventCall& e) { return s.Download(e.player, e.request); }},
            {"UnauthenticatedData",
             [](BackendService& s, const EventCall& e) {
                 return s.UnauthenticatedData(e.player, e.request);
             }},
            {"GetGeneralSettings",
             [](BackendService& s, const EventCall& e) {
                 return Script(
                     MerchandiseSettings::GeneralSettingsReply(s.settings_.generalSettings, e.request));
             }},
            {"BuyStoreItemWithScore",
             [](BackendService& s, const EventCall& e) {
                 // Buy is given a function that runs its work in a transaction, not the store
                 // itself; see StoreTransaction.
                 return PurchaseService::Buy(s.StoreTransaction(), s.settings_.storeCatalogue, e.player,
                                             e.request, s.Now());
             }},
            {"RedeemCode",
             [](BackendService& s, const EventCall& e) {
                 return RedeemService::Redeem(s.Store(), s.settings_.redeemCodes, e.player, e.request,
                                              s.Now());
             }},
            {"ValidateStore",
             [](BackendService& s, const EventCall& e) {
                 return StoreValidationService::Validate(s.settings_.validatedStores, e.request);
             }},
            {"GetBonusSettings",
             [](BackendService& s, const EventCall& e) { return s.BonusSettings(e.player, e.request); }},
            {"GetMiniGameSettings",
             [](BackendService& s, const EventCall& e) { return s.MiniGameSettings(e.request); }},
            {"GetAmoebaClothesInfo",
             [](BackendService& s, const EventCall& e) { return s.AmoebaClothesInfo(e.request); }},
            {"DeleteAmoebaSnapshots",
             [](BackendService& s, const EventCall& e) {
                 return s.DeleteAmoebaSnapshots(e.player, e.request);
             }},
            {"BuyAmoebaClothes",
             [](BackendService& s, const EventCall& e) {
                 // Only the presence of "clothes" decides. An empty list there still selects the
                 // catalogue of the settings; the default one is used when the key is missing.
                 return ClothesPurchaseService::Buy(s.StoreTransaction(),
                                                    s.settings_.amoebaClothes.contains("clothes")
                                                        ? s.settings_.amoebaClothes
                                                        : ClothesPurchaseService::DefaultCatalogue(),
                                                    e.player, e.request, s.Now());
             }},
            {"FacebookAccountExists",
             [](BackendService& s, const EventCall& e) { return s.FacebookAccountExists(e.request); }},
            {"TransferDeviceToNewSocialAccount",
             [](BackendService& s, const EventCall& e) { return s.Transfer(e.player, e.request); }},
            {"CanLinkWithFacebook",
             [](BackendService& s, const EventCall& e) {
                 return s.CheckVersion(e.request, "facebookLinkVersionNumber",
                                       s.settings_.canLinkWithFacebook, "canlink-response", "canLink");
             }},
            {"CanDownloadAmoebas",
             [](BackendService& s, const EventCall& e) {
                 return s.CheckVersion(e.request, "downloadAmoebasVersionNumber",
                                       s.settings_.canDownloadAmoebas, "candownload-response", "canDownload");
             }},
            {"GetUnreadMessages",
             [](BackendService& s, const EventCall& e) { return s.UnreadMessages(e.player); }},
            {"MarkMessagesAsRead",
             [](BackendService& s, const EventCall& e) { return s.MarkMessagesRead(e.player, e.request); }},
            {"ListGameFriendsWithBadges",
             [](BackendService& s, const EventCall& e) { return s.Friends(e.player); }},
            {"GetPlayerAmoebaInfoWithBabysitting",
             [](BackendService& s, const EventCall& e) { return s.FriendAmoebaInfo(e.player, e.request); }},
            {"DownloadPlayerAmoeba",
             [](BackendService& s, const EventCall& e) {
                 return s.FriendAmoebaDownload(e.player, e.request);
             }},
            {"RegisterBabysit",
             [](BackendService& s, const EventCall& e) { return s.RegisterBabysit(e.player, e.request); }},
            {"UpdateAccountInfo",
             [](BackendService& s, const EventCall& e) { return s.UpdateAccountInfo(e); }},
            {"UpdateSocialProfileInformation",
             [](BackendService& s, const EventCall& e) { return s.UpdateSocialProfile(e); }},
            {"SetUserPrivacySettings",
             [](BackendService& s, const EventCall& e) { return s.SetPrivacySettings(e); }},
            {"RegisterStartup", [](BackendService& s, const EventCall& e) { return s.RegisterStartup(e); }},
            {"FreeCoins",
             [](BackendService& s, const EventCall& e) {
                 return s.Economy().FreeCoins(s.Store(), e.player, e.request, s.Now());
             }},
            {"AddScore",
             [](BackendService& s, const EventCall& e) {
                 return s.Economy().AddScore(s.Store(), e.player, e.request, s.Now());
             }},
            {"GetUserBadges",
             [](BackendService& s, const EventCall& e) {
                 return s.Economy().UserBadges(s.Store(), e.player, e.request);
             }},
            {"MarkLevelsNotified",
             [](BackendService& s, const EventCall& e) {
                 return s.Economy().MarkLevelsNotified(s.Store(), e.player, e.request);
             }},
            {"AccountDetails",
             [](BackendService& s, const EventCall& e) {
                 return s.Economy().AccountDetails(s.Store(), e.player);
             }},
            {"RegisterRewardedVideoSuccess",
             [](BackendService& s, const EventCall& e) {
                 return AdvertisingService::RegisterRewardedVideo(s.Store(), e.player, e.request, s.Now());
             }},
            {"GetAnimatedGIFAwardsInfo",
             [](BackendService& s, const EventCall&) {
                 return GifShareService::AwardsInfo(s.settings_.generalSettings);
             }},
            {"GetAnimatedGIFShareID",
             [](BackendService& s, const EventCall& e) {
                 return GifShareService::ShareId(s.Store(), s.settings_.limits, e.player, e.request, s.Now());
             }},
        };
        // The parental controls' events share one change of the player's settings row, and the
        // scores one check of a round: each of these services is handed the keys it answers.
        const EventHandler parental = [](BackendService& s, const EventCall& e) {
            return Claimed(ParentalControlsService::Handle(s.Store(), s.settings_.mailFolder, e.key, e.player,
                                                           e.request, s.Now()));
        };
        // A new event of this service needs its key here as well as an answer in Handle. A key
        // listed here for which Handle returns nothing is answered with UNKNOWN by Claimed.
        for (const char* key : {"ParentalControlsGetSettings", "ParentalControlsSetSettings",
                                "ParentalControlsRequestPasscodeChange",
                                "ParentalControlsTestPasscodeChangeKey", "ParentalControlsSetPasscode"})
            table.emplace(key, parental);
        // The report callback passed to Submit refers to the service, so it must not be kept
        // beyond the service's life.
        const EventHandler scores = [](BackendService& s, const EventCall& e) {
            return Claimed(LeaderboardService::Submit(s.Store(), s.settings_.miniGameSettings, e.player,
                                                      e.key, e.request, s.Now(),
                                                      [&s](const std::string& line) { s.Report(line); }));
        };
        // The keys follow from the rules: a game named "Puzzle" there would be answered under
        // "SubmitPuzzleScore", and a game added to the rules needs no change here. emplace does
        // not overwrite, so a key already in the table keeps its handler.
        for (const auto& [game, rule] : LeaderboardService::Rules())
            table.emplace("Submit" + game + "Score", scores);
        return table;
    }();
    return handlers;
}

// The returned function holds this service's pointer and must not be called after the service is
// gone. Store() is asked for when the work runs inside the transaction, not when the function is
// made. The result of the work goes to Transaction, whose own result goes back to the caller.
PurchaseService::Transaction BackendService::StoreTransaction() {
    return [this](const std::function<bool(BackendStore&)>& work) {
        return Transaction([&] { return work(Store()); });
    };
}

// The keys come out sorted and without duplicates, as the map holds them.
std::vector<std::string> BackendService::EventKeys() {
    std::vector<std::string> keys;
    for (const auto& [key, handler] : EventHandlers()) keys.push_back(key);
    return keys;
}

// The entry point for an event: it checks the request id, looks up the key and hands both on in an
// EventCall. The id is checked first, so one of 65 bytes is refused even when the key is unknown,
// while 64 bytes still pass. What the request holds beyond that is checked by the handler.
BackendReply BackendService::Event(const std::string& player, const Json& request) {
    const std::string key = StringOf(request, "eventKey");
    const std::string requestId = StringOf(request, "requestId");
    if (requestId.size() > 64) return EventError("requestId", "INVALID");
    auto handler = EventHandlers().find(key);
    if (handler == EventHandlers().end()) return EventError("eventKey", "UNKNOWN");
    return handler->second(*this, EventCall{key, player, request, requestId});
}

BackendReply BackendService::UpdateAccountInfo(const EventCall& e) {
    std::string name =
        CleanText(StringOf(e.request, "displayName"), settings_.limits.maxDisplayNameCodePoints);
    // When the request gives no number the flag counts as 1, so only a 0 switches it off. Any
    // other number, such as 2, is stored and answered as true.
    bool optIn = IntOf(e.request, "facebookEmailOptIn").value_or(1) != 0;
    if (!Store().SetAccountInfo(e.player, name, optIn)) return EventError("server", "UPDATE_FAILED");
    return Script({{"facebookEmailOptIn", optIn}});
}

BackendReply BackendService::UpdateSocialProfile(const EventCall& e) {
    auto info = e.request.find("socialInfo");
    // find also returns end() when the request itself is not an object, so that case gets the same
    // answer.
    if (info == e.request.end() || !info->is_object()) return EventError("socialInfo", "INVALID");
    // Compact output with non-ASCII characters left as they are. The replace handler puts U+FFFD
    // in place of invalid UTF-8, where the default handler would throw. The limit below is
    // measured on this text because it is what gets stored.
    std::string text = info->dump(-1, ' ', false, Json::error_handler_t::replace);
    if (text.size() > settings_.limits.maxRecordBytes) return EventError("socialInfo", "TOO_LARGE");
    if (!Store().SetSocialProfile(e.player, text)) return EventError("server", "UPDATE_FAILED");
    return Script();
}

// All checks come before the single write, so a refused request leaves the stored settings as they
// were.
BackendReply BackendService::SetPrivacySettings(const EventCall& e) {
    // The empty name is in the set, so a request with an empty region is accepted. The match is
    // exact: "Europe" passes and "europe" does not.
    static const std::set<std::string> regions = {
        "",      "Africa",      "Asia Pacific",  "Central America", "Europe",
        "India", "Middle East", "North America", "Oceania",         "South America"};
    PrivacyRow row;
    auto level = IntOf(e.request, "privacyLevel");
    // Only these four levels exist: 10 passes, 2 is refused, and a request without a level is
    // refused too, not given a default.
    if (!level || (*level != 0 && *level != 1 && *level != 10 && *level != 20))
        return EventError("privacyLevel", "INVALID");
    row.level = *level;
    row.version = IntOf(e.request, "privacySettingsVersion").value_or(1);
    // The message is cleaned to fit the limit, unlike the region, which is refused when it does
    // not match.
    row.message = CleanText(StringOf(e.request, "privacyMessage"), settings_.limits.maxTextBytes);
    row.region = StringOf(e.request, "privacyRegion");
    if (!regions.count(row.region)) return EventError("privacyRegion", "INVALID");
    if (!Store().SetPrivacySettings(e.player, row, Now())) return EventError("server", "UPDATE_FAILED");
    return Script();
}

// Puts together a record from a fixed list of fields and adds it at most once per request id.
// Other fields of the request do not reach the store.
BackendReply BackendService::RegisterStartup(const EventCall& e) {
    Json startup = Json::object();
    for (const char* field : {"version", "platform", "date", "device", "os"}) {
        std::string value = StringOf(e.request, field);
        // A text that is too long is refused, not cut, and the answer names the field. This
        // happens before the transaction begins, so there is nothing to roll back.
        if (value.size() > settings_.limits.maxTextBytes) return EventError(field, "TOO_LONG");
        startup[field] = value;
    }
    // A number that is missing is recorded as 0, so a 0 in the record can also mean that the
    // client did not send it.
    for (const char* field : {"numberOfLaunches", "numberOfUniqueDayLaunches", "memory"})
        startup[field] = IntOf(e.request, field).value_or(0);
    // The mark on the request id and the new record belong to one transaction. If the record were
    // to fail with the mark already kept, a repeat of the request would be taken as done and the
    // start-up would be lost.
    if (!Store().Begin()) return EventError("server", "UNAVAILABLE");
    bool apply = true;
    // A request without an id cannot be recognised when it comes again, so each one adds a record.
    if (!e.requestId.empty()) {
        auto fresh = Store().MarkRequestApplied(e.player, e.requestId, Now());
        // No value means the store could not tell whether the id is new, which differs from false,
        // an id it has seen. Neither adding nor skipping the record would be right then, so the
        // client is told to see it as a failure.
        if (!fresh) {
            Store().Rollback();
            return EventError("server", "UNAVAILABLE");
        }
        // For an id applied before, AddStartup is skipped but the commit and the success answer
        // still follow, so a client that missed the first answer gets one now.
        apply = *fresh;
    }
    // The order of the terms matters: Commit is reached only when the record was added or was not
    // needed. A failure of either leads to the same rollback.
    if ((apply && !Store().AddStartup(e.player, startup.dump(), Now())) || !Store().Commit()) {
        Store().Rollback();
        return EventError("server", "UPDATE_FAILED");
    }
    return Script();
}

// ---------------------------------------------------------------------------------------------
// Linking and the version checks

BackendReply BackendService::FacebookAccountExists(const Json& request) {
    // The caller proves the identity it asks about with that identity's signed access token.
    std::string socialId;
    // On success socialId holds the identity the token was signed for, and the lookup and the
    // reply below use that one.
    if (!VerifySocialToken(StringOf(request, "accessToken"), socialId))
        return EventError("accessToken", "INVALID");
    std::string asked = StringOf(request, "fbUserID");
    if (asked != socialId) return EventError("fbUserID", "NOT_YOURS");
    // The four fields are in every successful reply; without an account exists is false and the
    // last two are empty.
    Json reply = {{"exists", false}, {"fbUserID", socialId}, {"existingID", ""}, {"displayName", ""}};
    if (auto existing = Store().PlayerBySocialId(socialId)) {
        auto row = Store().FindPlayer(*existing);
        reply["exists"] = true;
        reply["existingID"] = *existing;
        // The id and the row come from two lookups. If the row is not found the account still
        // counts as existing, with an empty name.
        reply["displayName"] = row ? row->displayName : std::string();
    }
    return Script(std::move(reply));
}

// The checks run from the form of the request to the store: the target, the shape of the ids and
// the secret, the owner of the device, the kind of account. The transaction opens only after all
// of them have passed.
BackendReply BackendService::Transfer(const std::string& player, const Json& request) {
    // Only into the caller's own account, only from a device account whose credential the caller
    // holds, and only once per device account.
    std::string from = StringOf(request, "fromUserId");
    if (StringOf(request, "toUserId") != player) return EventError("toUserId", "INVALID");
    std::string deviceId = StringOf(request, "deviceId");
    std::string secret = StringOf(request, "deviceSecret");
    // The secret has to be exactly 64 hex digits. A transfer from an account to itself is refused
    // here, before the store is asked.
    if (from.empty() || from == player || deviceId.size() > 64 || secret.size() != 64 || !IsHex(secret))
        return EventError("fromUserId", "INVALID");
    bool known = false;
    // The store is given the SHA-256 of the secret, not the secret itself.
    auto owner = Store().DevicePlayer(deviceId, Sha256Hex(secret), known);
    // No owner and an owner other than the named account get the same answer, so the reply does
    // not tell which of the two it was.
    if (!owner || *owner != from) return EventError("fromUserId", "NOT_YOURS");
    auto fromRow = Store().FindPlayer(from);
    // An account with a social id is not a device account, even when a device leads to it.
    if (!fromRow || !fromRow->socialId.empty()) return EventError("fromUserId", "NOT_A_DEVICE_ACCOUNT");
    if (!Store().Begin()) return EventError("server", "UNAVAILABLE");
    // The device player's coins are read and then moved: both rows are held until the commit.
    auto moved =
        Store().LockPlayers({from, player}) ? Store().TransferOnce(from, player, Now()) : std::nullopt;
    // No value in moved means that the lock or the transfer failed. Any value, even a false or a
    // zero, is committed and sent back as "transferred".
    if (!moved || !Store().Commit()) {
        Store().Rollback();
        return EventError("server", "UPDATE_FAILED");
    }
    return Script({{"transferred", *moved}});
}

// Settings that are not a prize table are answered without touching the store. For a prize table,
// Issue has to succeed in a transaction first, so the client does not receive a table whose issue
// was not kept.
BackendReply BackendService::BonusSettings(const std::string& player, const Json& request) {
    const std::string bonusId = StringOf(request, "bonusId");
    auto found = settings_.bonusSettings.find(bonusId);
    if (found == settings_.bonusSettings.end()) return EventError("bonusId", "UNKNOWN");
    if (BonusPrizeAwards::IsPrizeTable(*found)) {
        // A request that names no occurrence counts as occurrence 0.
        const int64_t occurrence = IntOf(request, "bonusOccurrence").value_or(0);
        if (!Transaction(
                [&] { return BonusPrizeAwards::Issue(Store(), player, bonusId, occurrence).has_value(); }))
            return EventError("server", "UNAVAILABLE");
    }
    return Script({{"settings", *found}});
}

// Sends only the games whose settings are newer than the client's. A game "BallGame" is looked up
// as "ballGameSettingsVersion": with settings at version 3, a client that holds 2 gets them and
// one that holds 3 does not. If no game is newer, the reply has an empty object.
BackendReply BackendService::MiniGameSettings(const Json& request) const {
    // The client names its version of each game as "<game with a lower-case first letter>SettingsVersion".
    Json games = Json::object();
    for (const auto& [game, settings] : settings_.miniGameSettings.items()) {
        std::string versionKey = game + "SettingsVersion";
        // std::tolower is undefined for negative values other than EOF, and a plain char may be
        // negative, hence the cast.
        if (!versionKey.empty())
            versionKey[0] = char(std::tolower(static_cast<unsigned char>(versionKey[0])));
        // A client that names no version for a game counts as holding 0, so it gets any settings
        // from version 1 on.
        const int64_t held = IntOf(request, versionKey.c_str()).value_or(0);
        // Settings without a "settingsVersion" count as version 0 and are not sent to a client
        // that holds 0 or more. Each entry has to be a JSON object, because value() throws on
        // other types.
        if (settings.value("settingsVersion", int64_t(0)) > held) games[game] = settings;
    }
    return Script({{"miniGameSettings", games}});
}

// All items, or only the variants of the item named by "clothesId"; the groups come along when
// they are newer than the client's.
BackendReply BackendService::AmoebaClothesInfo(const Json& request) const {
    const Json& catalogue = settings_.amoebaClothes;
    const Json items = catalogue.value("clothes", Json::array());
    Json reply = Json::object();
    const std::string clothesId = StringOf(request, "clothesId");
    if (clothesId.empty()) {
        reply["clothes"] = items;
    } else {
        for (const Json& item : items) {
            // Entries that are not objects are passed over, since value() would throw on them.
            if (!item.is_object() || item.value("clothesId", std::string()) != clothesId) continue;
            // The search ends at the first item with this id. If that item has no variants, or no
            // item matches, the reply simply lacks the "variants" key.
            if (auto variants = item.find("variants"); variants != item.end()) reply["variants"] = *variants;
            break;
        }
    }
    if (auto groups = catalogue.find("clothesGroups"); groups != catalogue.end()) {
        // The groups carry their version inside themselves. At version 5 they go to a client that
        // holds 4, and not to one that holds 5; a client that names no version counts as 0.
        const int64_t held = IntOf(request, "currentClothesGroupsVersion").value_or(0);
        if (IntOf(*groups, "clothesGroupsVersion").value_or(0) > held) reply["clothesGroups"] = *groups;
    }
    return Script(reply);
}

// Compares the client's version with the minimum and nests the answer under replyKey. With a
// minimum of 5, version 5 gives allowed true, newVersion false and an empty description; version 4
// gives the opposite, with the description from the settings.
BackendReply BackendService::CheckVersion(const Json& request, const char* versionKey,
                                          const VersionCheck& check, const char* replyKey,
                                          const char* allowedKey) {
    // A missing version counts as 0 and is therefore refused whenever the minimum is 1 or more.
    int64_t version = IntOf(request, versionKey).value_or(0);
    bool allowed = version >= check.minimumVersion;
    return Script({{replyKey,
                    {{allowedKey, allowed},
                     {"newVersion", !allowed},
                     {"errorDescription", allowed ? std::string() : check.errorDescription}}}});
}

}  // namespace backend
