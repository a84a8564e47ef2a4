/*
 * Builds the JSON object of a named backend event and hands it to the client. LogEventRequest
 * holds the object and the durable flag; LogEventRequestOf adds a setter that returns the concrete
 * class, and each class derived from it fixes one event name and the JSON types of its attributes.
 * A value goes from a Set_ method through Set into SetEventAttribute, which writes the member, and
 * Send passes the object and the flag on together. Nothing checks before Send that an attribute
 * was set, so the caller must supply what the event needs.
 */
#pragma once
// One request class per named event of the game's backend. Each starts with its "eventKey";
// each setter adds one attribute under exactly its name and returns the request, so setters
// chain. An attribute not set is absent. Five events are durable: the client keeps them until
// the backend has answered.
//
//   LogEventRequest_UpdateAccountInfo().Set_displayName(name).Set_facebookEmailOptIn(1).Send(reply);

#include <cctype>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "base/online_events/backend_event_response.h"

// A named event built by name: the base of the classes below, and the mini games' score event.
class LogEventRequest {
public:
    // The nested braces make a JSON object with one member, for example {"eventKey":"FreeCoins"}.
    // The setters depend on it being an object, since indexing a JSON array by a string throws.
    explicit LogEventRequest(const std::string& eventKey) : request_({{"eventKey", eventKey}}) {}

    // Setting a name twice keeps the last value. "eventKey" is an ordinary member too, so using
    // that name here would change which event is sent.
    LogEventRequest& SetEventAttribute(const std::string& name, const std::string& value) {
        request_[name] = value;
        return *this;
    }
    // Integers of other widths and bool convert to int64_t and land here, so true is stored as the
    // number 1. A double does too and loses its fraction (2.5 becomes 2); wrap it in
    // nlohmann::json to keep it.
    LogEventRequest& SetEventAttribute(const std::string& name, int64_t value) {
        request_[name] = value;
        return *this;
    }
    // For arrays, objects and other JSON kinds, which are nested as values and not as text. A null
    // value still creates the member, which is not the same as leaving the attribute out. A string
    // literal fits this overload and the std::string one equally well, so it needs an explicit
    // type to compile.
    LogEventRequest& SetEventAttribute(const std::string& name, const nlohmann::json& value) {
        request_[name] = value;
        return *this;
    }
    // The flag stays outside the JSON; Send gives it to the client beside the request. Like the
    // SetEventAttribute overloads it returns the base type, so in a chain it must come after the
    // Set_ methods of a derived class.
    LogEventRequest& SetDurable(bool durable) {
        durable_ = durable;
        return *this;
    }

    const nlohmann::json& request() const { return request_; }
    bool durable() const { return durable_; }
    std::string eventKey() const { return request_.value("eventKey", std::string()); }

    // Hands the request to the backend client; without one the reply is an error, in a later frame.
    void Send(std::function<void(const BackendEventResponse&)> done) const;

    // The mini games' score event, "Submit" + the game's leaderboard id + "Score" (durable);
    // nothing for a game without a leaderboard id.
    static std::optional<LogEventRequest> ScoreEvent(const std::string& leaderboardGameId);

private:
    // Stays a JSON object from construction on. Outside code can read it through request() but can
    // change it only by way of the setters.
    nlohmann::json request_;
    bool durable_ = false;
};

// Base of the event classes, where Self is the very class that derives from it. Knowing Self lets
// Set return the derived type without virtual calls, so Set_points(5) can be followed by
// Set_scoreEntries(list); on a plain LogEventRequest& the second call would not be found. Neither
// this template nor the classes below add data members, so copying one into a LogEventRequest
// loses nothing that is sent.
template <class Self>
class LogEventRequestOf : public LogEventRequest {
protected:
    // Durable is off unless a class passes true. AddScore, MarkMessagesAsRead,
    // RegisterRewardedVideoSuccess and RegisterStartup do; the fifth durable event is the one that
    // ScoreEvent builds.
    explicit LogEventRequestOf(const std::string& eventKey, bool durable = false)
        : LogEventRequest(eventKey) {
        SetDurable(durable);
    }
    // V is deduced from the setter's parameter, so the type declared there picks the
    // SetEventAttribute overload and with it the JSON type: std::string gives a string, int64_t a
    // number, nlohmann::json whatever it holds.
    template <class V>
    Self& Set(const char* name, V value) {
        SetEventAttribute(name, value);
        // Valid only while Self is the object's own class. A new event class made by copying
        // another must put its own name in the template argument, or this cast has undefined
        // behaviour.
        return static_cast<Self&>(*this);
    }
};

class LogEventRequest_AddScore : public LogEventRequestOf<LogEventRequest_AddScore> {
public:
    LogEventRequest_AddScore() : LogEventRequestOf("AddScore", true) {}
    LogEventRequest_AddScore& Set_points(int64_t value) { return Set("points", value); }
    // Takes a JSON value, so a list of entries is sent as a nested array and need not be turned
    // into text first.
    LogEventRequest_AddScore& Set_scoreEntries(const nlohmann::json& value) {
        return Set("scoreEntries", value);
    }
};

class LogEventRequest_BuyAmoebaClothes : public LogEventRequestOf<LogEventRequest_BuyAmoebaClothes> {
public:
    LogEventRequest_BuyAmoebaClothes() : LogEventRequestOf("BuyAmoebaClothes") {}
    LogEventRequest_BuyAmoebaClothes& Set_clothesItems(const nlohmann::json& value) {
        return Set("clothesItems", value);
    }
    LogEventRequest_BuyAmoebaClothes& Set_numberOfLaunches(int64_t value) {
        return Set("numberOfLaunches", value);
    }
    LogEventRequest_BuyAmoebaClothes& Set_numberOfUniqueDayLaunches(int64_t value) {
        return Set("numberOfUniqueDayLaunches", value);
    }
    LogEventRequest_BuyAmoebaClothes& Set_platform(const std::string& value) {
        return Set("platform", value);
    }
    // Not worked out from clothesItems: the caller supplies the number and must keep the two in
    // step.
    LogEventRequest_BuyAmoebaClothes& Set_combinedCost(int64_t value) { return Set("combinedCost", value); }
};

class LogEventRequest_BuyStoreItemWithScore
    : public LogEventRequestOf<LogEventRequest_BuyStoreItemWithScore> {
public:
    LogEventRequest_BuyStoreItemWithScore() : LogEventRequestOf("BuyStoreItemWithScore") {}
    LogEventRequest_BuyStoreItemWithScore& Set_sku(const std::string& value) { return Set("sku", value); }
    LogEventRequest_BuyStoreItemWithScore& Set_guid(const std::string& value) { return Set("guid", value); }
    // No default stands in for a missing call: without it the request has no quantity at all, not
    // a quantity of 1.
    LogEventRequest_BuyStoreItemWithScore& Set_quantity(int64_t value) { return Set("quantity", value); }
    // One string, unlike the JSON value that clothesItems takes, so several ids have to be joined
    // by the caller. No separator is fixed here.
    LogEventRequest_BuyStoreItemWithScore& Set_extraGUIDs(const std::string& value) {
        return Set("extraGUIDs", value);
    }
    LogEventRequest_BuyStoreItemWithScore& Set_numberOfLaunches(int64_t value) {
        return Set("numberOfLaunches", value);
    }
    LogEventRequest_BuyStoreItemWithScore& Set_numberOfUniqueDayLaunches(int64_t value) {
        return Set("numberOfUniqueDayLaunches", value);
    }
    LogEventRequest_BuyStoreItemWithScore& Set_platform(const std::string& value) {
        return Set("platform", value);
    }
};

class LogEventRequest_CanDownloadAmoebas : public LogEventRequestOf<LogEventRequest_CanDownloadAmoebas> {
public:
    LogEventRequest_CanDownloadAmoebas() : LogEventRequestOf("CanDownloadAmoebas") {}
    LogEventRequest_CanDownloadAmoebas& Set_downloadAmoebasVersionNumber(int64_t value) {
        return Set("downloadAmoebasVersionNumber", value);
    }
    // Kept as a single string under the same attribute name that RegisterBabysit uses; neither
    // class splits or checks it.
    LogEventRequest_CanDownloadAmoebas& Set_amoebaGUIDs(const std::string& value) {
        return Set("amoebaGUIDs", value);
    }
};

class LogEventRequest_CanLinkWithFacebook : public LogEventRequestOf<LogEventRequest_CanLinkWithFacebook> {
public:
    LogEventRequest_CanLinkWithFacebook() : LogEventRequestOf("CanLinkWithFacebook") {}
    // The event's only attribute. Without this call the request is just
    // {"eventKey":"CanLinkWithFacebook"}, and Send would still hand that on.
    LogEventRequest_CanLinkWithFacebook& Set_facebookLinkVersionNumber(int64_t value) {
        return Set("facebookLinkVersionNumber", value);
    }
};

class LogEventRequest_DeleteAmoebaSnapshots
    : public LogEventRequestOf<LogEventRequest_DeleteAmoebaSnapshots> {
public:
    LogEventRequest_DeleteAmoebaSnapshots() : LogEventRequestOf("DeleteAmoebaSnapshots") {}
    // Spelled "amoebaGuid" here but "amoebaGUID" in DownloadPlayerAmoeba. JSON member names are
    // case-sensitive, so making the two spellings alike would change what one of the events sends.
    LogEventRequest_DeleteAmoebaSnapshots& Set_amoebaGuid(const std::string& value) {
        return Set("amoebaGuid", value);
    }
    LogEventRequest_DeleteAmoebaSnapshots& Set_snapshotUploadIDs(const std::string& value) {
        return Set("snapshotUploadIDs", value);
    }
};

class LogEventRequest_DeleteGameData : public LogEventRequestOf<LogEventRequest_DeleteGameData> {
public:
    LogEventRequest_DeleteGameData() : LogEventRequestOf("DeleteGameData") {}
    LogEventRequest_DeleteGameData& Set_guid(const std::string& value) { return Set("guid", value); }
    LogEventRequest_DeleteGameData& Set_directory(const std::string& value) {
        return Set("directory", value);
    }
    LogEventRequest_DeleteGameData& Set_dataFile(const std::string& value) { return Set("dataFile", value); }
    // An int64_t and not a bool, so a flag goes out as 1 or 0 and not as JSON true or false.
    // Setting the data does not set it; the two calls are independent.
    LogEventRequest_DeleteGameData& Set_dataIsGrouped(int64_t value) { return Set("dataIsGrouped", value); }
    LogEventRequest_DeleteGameData& Set_data(const nlohmann::json& value) { return Set("data", value); }
};

class LogEventRequest_DownloadGameDataPaginated
    : public LogEventRequestOf<LogEventRequest_DownloadGameDataPaginated> {
public:
    LogEventRequest_DownloadGameDataPaginated() : LogEventRequestOf("DownloadGameDataPaginated") {}
    LogEventRequest_DownloadGameDataPaginated& Set_directory(const std::string& value) {
        return Set("directory", value);
    }
    // The page is text although brickId is a number: page 2 is passed as "2" and sent as a JSON
    // string.
    LogEventRequest_DownloadGameDataPaginated& Set_page(const std::string& value) {
        return Set("page", value);
    }
    LogEventRequest_DownloadGameDataPaginated& Set_brickId(int64_t value) { return Set("brickId", value); }
};

class LogEventRequest_DownloadPlayerAmoeba : public LogEventRequestOf<LogEventRequest_DownloadPlayerAmoeba> {
public:
    LogEventRequest_DownloadPlayerAmoeba() : LogEventRequestOf("DownloadPlayerAmoeba") {}
    LogEventRequest_DownloadPlayerAmoeba& Set_targetPlayerId(const std::string& value) {
        return Set("targetPlayerId", value);
    }
    LogEventRequest_DownloadPlayerAmoeba& Set_amoebaGUID(const std::string& value) {
        return Set("amoebaGUID", value);
    }
};

class LogEventRequest_FacebookAccountExists
    : public LogEventRequestOf<LogEventRequest_FacebookAccountExists> {
public:
    LogEventRequest_FacebookAccountExists() : LogEventRequestOf("FacebookAccountExists") {}
    // Being a string, a long id keeps all its digits; as a JSON number it could lose some above
    // 2^53 in a reader that uses doubles.
    LogEventRequest_FacebookAccountExists& Set_fbUserID(const std::string& value) {
        return Set("fbUserID", value);
    }
};

class LogEventRequest_FreeCoins : public LogEventRequestOf<LogEventRequest_FreeCoins> {
public:
    LogEventRequest_FreeCoins() : LogEventRequestOf("FreeCoins") {}
    // This attribute and "Reason" start with a capital, unlike the other attributes here. The case
    // is part of the name, so "numberOfCoins" would be a different member.
    LogEventRequest_FreeCoins& Set_NumberOfCoins(int64_t value) { return Set("NumberOfCoins", value); }
    LogEventRequest_FreeCoins& Set_Reason(const std::string& value) { return Set("Reason", value); }
};

class LogEventRequest_GetAmoebaClothesInfo : public LogEventRequestOf<LogEventRequest_GetAmoebaClothesInfo> {
public:
    LogEventRequest_GetAmoebaClothesInfo() : LogEventRequestOf("GetAmoebaClothesInfo") {}
    LogEventRequest_GetAmoebaClothesInfo& Set_clothesId(const std::string& value) {
        return Set("clothesId", value);
    }
    LogEventRequest_GetAmoebaClothesInfo& Set_variantId(const std::string& value) {
        return Set("variantId", value);
    }
    // A separate number from currentClothesGroupsVersion; setting one does not fill in the other.
    LogEventRequest_GetAmoebaClothesInfo& Set_clothesSupportedVersion(int64_t value) {
        return Set("clothesSupportedVersion", value);
    }
    LogEventRequest_GetAmoebaClothesInfo& Set_currentClothesGroupsVersion(int64_t value) {
        return Set("currentClothesGroupsVersion", value);
    }
};

class LogEventRequest_GetAnimatedGIFAwardsInfo
    : public LogEventRequestOf<LogEventRequest_GetAnimatedGIFAwardsInfo> {
public:
    LogEventRequest_GetAnimatedGIFAwardsInfo() : LogEventRequestOf("GetAnimatedGIFAwardsInfo") {}
    // GetGeneralSettings has an attribute of the same name, but each request owns its own JSON
    // object, so a version set on one does not appear in the other.
    LogEventRequest_GetAnimatedGIFAwardsInfo& Set_animatedGIFAwardsVersion(int64_t value) {
        return Set("animatedGIFAwardsVersion", value);
    }
};

class LogEventRequest_GetAnimatedGIFShareID
    : public LogEventRequestOf<LogEventRequest_GetAnimatedGIFShareID> {
public:
    LogEventRequest_GetAnimatedGIFShareID() : LogEventRequestOf("GetAnimatedGIFShareID") {}
    LogEventRequest_GetAnimatedGIFShareID& Set_animatedGIFShareVersion(int64_t value) {
        return Set("animatedGIFShareVersion", value);
    }
    LogEventRequest_GetAnimatedGIFShareID& Set_amoebaNames(const std::string& value) {
        return Set("amoebaNames", value);
    }
    // Text, although the launch counters beside it are numbers. No format is fixed here; the
    // string is stored as the caller wrote it.
    LogEventRequest_GetAnimatedGIFShareID& Set_firstLaunch(const std::string& value) {
        return Set("firstLaunch", value);
    }
    LogEventRequest_GetAnimatedGIFShareID& Set_numberOfLaunches(int64_t value) {
        return Set("numberOfLaunches", value);
    }
    LogEventRequest_GetAnimatedGIFShareID& Set_numberOfUniqueDayLaunches(int64_t value) {
        return Set("numberOfUniqueDayLaunches", value);
    }
};

class LogEventRequest_GetBonusSettings : public LogEventRequestOf<LogEventRequest_GetBonusSettings> {
public:
    LogEventRequest_GetBonusSettings() : LogEventRequestOf("GetBonusSettings") {}
    LogEventRequest_GetBonusSettings& Set_bonusVersion(int64_t value) { return Set("bonusVersion", value); }
    LogEventRequest_GetBonusSettings& Set_bonusId(const std::string& value) { return Set("bonusId", value); }
    // A number, while bonusId is text, so the two cannot be swapped by mistake without a compile
    // error in at least one of the calls.
    LogEventRequest_GetBonusSettings& Set_bonusOccurrence(int64_t value) {
        return Set("bonusOccurrence", value);
    }
    LogEventRequest_GetBonusSettings& Set_numberOfLaunches(int64_t value) {
        return Set("numberOfLaunches", value);
    }
    LogEventRequest_GetBonusSettings& Set_numberOfUniqueDayLaunches(int64_t value) {
        return Set("numberOfUniqueDayLaunches", value);
    }
};

// Can carry five versions in one request. One that is not set is absent, which differs from 0:
// after Set_merchandiseVersion(4) alone the object holds "merchandiseVersion":4 beside its
// eventKey and nothing else.
class LogEventRequest_GetGeneralSettings : public LogEventRequestOf<LogEventRequest_GetGeneralSettings> {
public:
    LogEventRequest_GetGeneralSettings() : LogEventRequestOf("GetGeneralSettings") {}
    LogEventRequest_GetGeneralSettings& Set_miniGameAdvertisingVersion(int64_t value) {
        return Set("miniGameAdvertisingVersion", value);
    }
    LogEventRequest_GetGeneralSettings& Set_merchandiseVersion(int64_t value) {
        return Set("merchandiseVersion", value);
    }
    LogEventRequest_GetGeneralSettings& Set_merchandiseColorsVersion(int64_t value) {
        return Set("merchandiseColorsVersion", value);
    }
    LogEventRequest_GetGeneralSettings& Set_animatedGIFAwardsVersion(int64_t value) {
        return Set("animatedGIFAwardsVersion", value);
    }
    LogEventRequest_GetGeneralSettings& Set_playgroundCoinsVersion(int64_t value) {
        return Set("playgroundCoinsVersion", value);
    }
};

class LogEventRequest_GetMiniGameSettings : public LogEventRequestOf<LogEventRequest_GetMiniGameSettings> {
public:
    LogEventRequest_GetMiniGameSettings() : LogEventRequestOf("GetMiniGameSettings") {}
    // The version of the game's settings held, as "<its name with a lower-case first letter>SettingsVersion".
    LogEventRequest_GetMiniGameSettings& SetSettingsVersion(std::string_view gameName, int64_t value) {
        // Builds the attribute name at run time, since it depends on the game: ("StupidFish", 3)
        // gives "stupidFishSettingsVersion":3. Calls for different games can be chained to put
        // several versions in one request; a second call for the same game replaces the first.
        std::string key = std::string(gameName) + "SettingsVersion";
        // The suffix is already appended, so key[0] exists even for an empty game name, which
        // gives "settingsVersion". The cast to unsigned char is needed because std::tolower is
        // undefined for negative char values other than EOF.
        key[0] = char(std::tolower(static_cast<unsigned char>(key[0])));
        // The pointer is valid long enough: `key` lives until Set returns, and by then the name
        // has been copied into the JSON object.
        return Set(key.c_str(), value);
    }
};

class LogEventRequest_GetPlayerAmoebaInfoWithBabysitting
    : public LogEventRequestOf<LogEventRequest_GetPlayerAmoebaInfoWithBabysitting> {
public:
    LogEventRequest_GetPlayerAmoebaInfoWithBabysitting()
        : LogEventRequestOf("GetPlayerAmoebaInfoWithBabysitting") {}
    // The attribute name and type match those in DownloadPlayerAmoeba, so a player id is written
    // the same way in both events.
    LogEventRequest_GetPlayerAmoebaInfoWithBabysitting& Set_targetPlayerId(const std::string& value) {
        return Set("targetPlayerId", value);
    }
};

class LogEventRequest_GetUnreadMessages : public LogEventRequestOf<LogEventRequest_GetUnreadMessages> {
public:
    LogEventRequest_GetUnreadMessages() : LogEventRequestOf("GetUnreadMessages") {}
    // MarkMessagesAsRead has this attribute as well. Nothing carries the value over from one
    // request to the other, so it must be set on both.
    LogEventRequest_GetUnreadMessages& Set_userMessagesVersion(int64_t value) {
        return Set("userMessagesVersion", value);
    }
};

class LogEventRequest_GetUserBadges : public LogEventRequestOf<LogEventRequest_GetUserBadges> {
public:
    LogEventRequest_GetUserBadges() : LogEventRequestOf("GetUserBadges") {}
    // A single string, even if it stands for several items; how they are written into it is up to
    // the caller.
    LogEventRequest_GetUserBadges& Set_known(const std::string& value) { return Set("known", value); }
};

class LogEventRequest_ListGameFriendsWithBadges
    : public LogEventRequestOf<LogEventRequest_ListGameFriendsWithBadges> {
public:
    LogEventRequest_ListGameFriendsWithBadges() : LogEventRequestOf("ListGameFriendsWithBadges") {}
    LogEventRequest_ListGameFriendsWithBadges& Set_badgeVersion(int64_t value) {
        return Set("badgeVersion", value);
    }
};

class LogEventRequest_MarkLevelsNotified : public LogEventRequestOf<LogEventRequest_MarkLevelsNotified> {
public:
    LogEventRequest_MarkLevelsNotified() : LogEventRequestOf("MarkLevelsNotified") {}
    // Changing this parameter to nlohmann::json would let a list through, but would also change
    // the attribute's JSON type from string to array for the receiver.
    LogEventRequest_MarkLevelsNotified& Set_levels(const std::string& value) { return Set("levels", value); }
};

class LogEventRequest_MarkMessagesAsRead : public LogEventRequestOf<LogEventRequest_MarkMessagesAsRead> {
public:
    LogEventRequest_MarkMessagesAsRead() : LogEventRequestOf("MarkMessagesAsRead", true) {}
    LogEventRequest_MarkMessagesAsRead& Set_userMessagesVersion(int64_t value) {
        return Set("userMessagesVersion", value);
    }
    // Text like `levels` in MarkLevelsNotified. That event is not durable, while this one is, so
    // the two differ in how the client keeps them.
    LogEventRequest_MarkMessagesAsRead& Set_messages(const std::string& value) {
        return Set("messages", value);
    }
};

class LogEventRequest_ParentalControlsGetSettings
    : public LogEventRequestOf<LogEventRequest_ParentalControlsGetSettings> {
public:
    LogEventRequest_ParentalControlsGetSettings() : LogEventRequestOf("ParentalControlsGetSettings") {}
    // The five ParentalControls events each carry this version under the same name. Each request
    // starts empty apart from its eventKey, so the version has to be set again on each.
    LogEventRequest_ParentalControlsGetSettings& Set_parentalControlsVersion(int64_t value) {
        return Set("parentalControlsVersion", value);
    }
};

class LogEventRequest_ParentalControlsRequestPasscodeChange
    : public LogEventRequestOf<LogEventRequest_ParentalControlsRequestPasscodeChange> {
public:
    LogEventRequest_ParentalControlsRequestPasscodeChange()
        : LogEventRequestOf("ParentalControlsRequestPasscodeChange") {}
    LogEventRequest_ParentalControlsRequestPasscodeChange& Set_parentalControlsVersion(int64_t value) {
        return Set("parentalControlsVersion", value);
    }
};

class LogEventRequest_ParentalControlsSetPasscode
    : public LogEventRequestOf<LogEventRequest_ParentalControlsSetPasscode> {
public:
    LogEventRequest_ParentalControlsSetPasscode() : LogEventRequestOf("ParentalControlsSetPasscode") {}
    LogEventRequest_ParentalControlsSetPasscode& Set_parentalControlsVersion(int64_t value) {
        return Set("parentalControlsVersion", value);
    }
    // Same name and type as in ParentalControlsTestPasscodeChangeKey, so one key string can be
    // given to both requests. Renaming the attribute in one class would leave the other behind.
    LogEventRequest_ParentalControlsSetPasscode& Set_changeKey(const std::string& value) {
        return Set("changeKey", value);
    }
    LogEventRequest_ParentalControlsSetPasscode& Set_newPasscode(const std::string& value) {
        return Set("newPasscode", value);
    }
};

class LogEventRequest_ParentalControlsSetSettings
    : public LogEventRequestOf<LogEventRequest_ParentalControlsSetSettings> {
public:
    LogEventRequest_ParentalControlsSetSettings() : LogEventRequestOf("ParentalControlsSetSettings") {}
    LogEventRequest_ParentalControlsSetSettings& Set_parentalControlsVersion(int64_t value) {
        return Set("parentalControlsVersion", value);
    }
    LogEventRequest_ParentalControlsSetSettings& Set_email(const std::string& value) {
        return Set("email", value);
    }
    // Stored exactly as given: no hashing is done here, so the caller must pass the finished hash.
    LogEventRequest_ParentalControlsSetSettings& Set_newPasscodeHash(const std::string& value) {
        return Set("newPasscodeHash", value);
    }
    // Independent of newPasscodeHash. If it is not called the attribute is missing altogether,
    // which differs from sending an empty string.
    LogEventRequest_ParentalControlsSetSettings& Set_currentPasscodeHash(const std::string& value) {
        return Set("currentPasscodeHash", value);
    }
};

class LogEventRequest_ParentalControlsTestPasscodeChangeKey
    : public LogEventRequestOf<LogEventRequest_ParentalControlsTestPasscodeChangeKey> {
public:
    LogEventRequest_ParentalControlsTestPasscodeChangeKey()
        : LogEventRequestOf("ParentalControlsTestPasscodeChangeKey") {}
    LogEventRequest_ParentalControlsTestPasscodeChangeKey& Set_parentalControlsVersion(int64_t value) {
        return Set("parentalControlsVersion", value);
    }
    LogEventRequest_ParentalControlsTestPasscodeChangeKey& Set_changeKey(const std::string& value) {
        return Set("changeKey", value);
    }
};

class LogEventRequest_RedeemCode : public LogEventRequestOf<LogEventRequest_RedeemCode> {
public:
    LogEventRequest_RedeemCode() : LogEventRequestOf("RedeemCode") {}
    LogEventRequest_RedeemCode& Set_code(const std::string& value) { return Set("code", value); }
    // Latitude, longitude, altitude and accuracy are text, so the caller formats the numbers and
    // decides their precision; passing a double does not compile.
    LogEventRequest_RedeemCode& Set_latitude(const std::string& value) { return Set("latitude", value); }
    LogEventRequest_RedeemCode& Set_longitude(const std::string& value) { return Set("longitude", value); }
    LogEventRequest_RedeemCode& Set_altitude(const std::string& value) { return Set("altitude", value); }
    LogEventRequest_RedeemCode& Set_horizontalAccuracy(const std::string& value) {
        return Set("horizontalAccuracy", value);
    }
    // Not derived from the coordinates: setting a latitude leaves hasGeo absent, so the caller
    // must set both in agreement.
    LogEventRequest_RedeemCode& Set_hasGeo(int64_t value) { return Set("hasGeo", value); }
    LogEventRequest_RedeemCode& Set_scannerVersion(int64_t value) { return Set("scannerVersion", value); }
};

class LogEventRequest_RegisterBabysit : public LogEventRequestOf<LogEventRequest_RegisterBabysit> {
public:
    LogEventRequest_RegisterBabysit() : LogEventRequestOf("RegisterBabysit") {}
    LogEventRequest_RegisterBabysit& Set_amoebaGUIDs(const std::string& value) {
        return Set("amoebaGUIDs", value);
    }
};

class LogEventRequest_RegisterRewardedVideoSuccess
    : public LogEventRequestOf<LogEventRequest_RegisterRewardedVideoSuccess> {
public:
    // Durable from construction on, though a later SetDurable(false) would still override it, as
    // the flag is a plain member of the base.
    LogEventRequest_RegisterRewardedVideoSuccess()
        : LogEventRequestOf("RegisterRewardedVideoSuccess", true) {}
    LogEventRequest_RegisterRewardedVideoSuccess& Set_coins(int64_t value) { return Set("coins", value); }
    LogEventRequest_RegisterRewardedVideoSuccess& Set_numberOfLaunches(int64_t value) {
        return Set("numberOfLaunches", value);
    }
    LogEventRequest_RegisterRewardedVideoSuccess& Set_numberOfUniqueDayLaunches(int64_t value) {
        return Set("numberOfUniqueDayLaunches", value);
    }
    LogEventRequest_RegisterRewardedVideoSuccess& Set_platform(const std::string& value) {
        return Set("platform", value);
    }
    // Stored with no parsing or format check, as is the date in RegisterStartup.
    LogEventRequest_RegisterRewardedVideoSuccess& Set_date(const std::string& value) {
        return Set("date", value);
    }
};

class LogEventRequest_RegisterStartup : public LogEventRequestOf<LogEventRequest_RegisterStartup> {
public:
    LogEventRequest_RegisterStartup() : LogEventRequestOf("RegisterStartup", true) {}
    LogEventRequest_RegisterStartup& Set_version(const std::string& value) { return Set("version", value); }
    LogEventRequest_RegisterStartup& Set_platform(const std::string& value) { return Set("platform", value); }
    LogEventRequest_RegisterStartup& Set_date(const std::string& value) { return Set("date", value); }
    LogEventRequest_RegisterStartup& Set_numberOfLaunches(int64_t value) {
        return Set("numberOfLaunches", value);
    }
    LogEventRequest_RegisterStartup& Set_numberOfUniqueDayLaunches(int64_t value) {
        return Set("numberOfUniqueDayLaunches", value);
    }
    LogEventRequest_RegisterStartup& Set_device(const std::string& value) { return Set("device", value); }
    // A bare number; its unit is not part of the request, so a caller must use the one that the
    // receiver expects.
    LogEventRequest_RegisterStartup& Set_memory(int64_t value) { return Set("memory", value); }
    LogEventRequest_RegisterStartup& Set_os(const std::string& value) { return Set("os", value); }
};

class LogEventRequest_SetUserPrivacySettings
    : public LogEventRequestOf<LogEventRequest_SetUserPrivacySettings> {
public:
    LogEventRequest_SetUserPrivacySettings() : LogEventRequestOf("SetUserPrivacySettings") {}
    LogEventRequest_SetUserPrivacySettings& Set_privacySettingsVersion(int64_t value) {
        return Set("privacySettingsVersion", value);
    }
    // No range is enforced: any int64_t is stored, negative values included.
    LogEventRequest_SetUserPrivacySettings& Set_privacyLevel(int64_t value) {
        return Set("privacyLevel", value);
    }
    LogEventRequest_SetUserPrivacySettings& Set_privacyMessage(const std::string& value) {
        return Set("privacyMessage", value);
    }
    LogEventRequest_SetUserPrivacySettings& Set_privacyRegion(const std::string& value) {
        return Set("privacyRegion", value);
    }
};

class LogEventRequest_TransferDeviceToNewSocialAccount
    : public LogEventRequestOf<LogEventRequest_TransferDeviceToNewSocialAccount> {
public:
    LogEventRequest_TransferDeviceToNewSocialAccount()
        : LogEventRequestOf("TransferDeviceToNewSocialAccount") {}
    // The direction of the transfer lies in the two names alone: "A" here and "B" in Set_toUserId
    // give "fromUserId":"A" and "toUserId":"B". Nothing checks that both are set or that they
    // differ.
    LogEventRequest_TransferDeviceToNewSocialAccount& Set_fromUserId(const std::string& value) {
        return Set("fromUserId", value);
    }
    LogEventRequest_TransferDeviceToNewSocialAccount& Set_toUserId(const std::string& value) {
        return Set("toUserId", value);
    }
};

// Only the event name sets it apart: Send hands it to the client by the same path as the other
// events, with durable left off.
class LogEventRequest_UnauthenticatedData : public LogEventRequestOf<LogEventRequest_UnauthenticatedData> {
public:
    LogEventRequest_UnauthenticatedData() : LogEventRequestOf("UnauthenticatedData") {}
    LogEventRequest_UnauthenticatedData& Set_dataA(const std::string& value) { return Set("dataA", value); }
    LogEventRequest_UnauthenticatedData& Set_dataB(const std::string& value) { return Set("dataB", value); }
    LogEventRequest_UnauthenticatedData& Set_deviceAccountGUID(const std::string& value) {
        return Set("deviceAccountGUID", value);
    }
};

// The default nlohmann::json keeps members sorted by name, so the order of the setter calls does
// not show: displayName comes before eventKey, and facebookEmailOptIn after it, whichever was set
// first.
class LogEventRequest_UpdateAccountInfo : public LogEventRequestOf<LogEventRequest_UpdateAccountInfo> {
public:
    LogEventRequest_UpdateAccountInfo() : LogEventRequestOf("UpdateAccountInfo") {}
    LogEventRequest_UpdateAccountInfo& Set_displayName(const std::string& value) {
        return Set("displayName", value);
    }
    LogEventRequest_UpdateAccountInfo& Set_facebookEmailOptIn(int64_t value) {
        return Set("facebookEmailOptIn", value);
    }
};

class LogEventRequest_UpdateSocialProfileInformation
    : public LogEventRequestOf<LogEventRequest_UpdateSocialProfileInformation> {
public:
    LogEventRequest_UpdateSocialProfileInformation() : LogEventRequestOf("UpdateSocialProfileInformation") {}
    // The value becomes one nested member: {"a":1} is sent as "socialInfo":{"a":1}, and its fields
    // are not merged into the request's top level.
    LogEventRequest_UpdateSocialProfileInformation& Set_socialInfo(const nlohmann::json& value) {
        return Set("socialInfo", value);
    }
};

// Has the attributes of DeleteGameData plus brickId. The two classes are written out separately,
// so an attribute added to one does not reach the other.
class LogEventRequest_UploadAndDeleteGameData
    : public LogEventRequestOf<LogEventRequest_UploadAndDeleteGameData> {
public:
    LogEventRequest_UploadAndDeleteGameData() : LogEventRequestOf("UploadAndDeleteGameData") {}
    LogEventRequest_UploadAndDeleteGameData& Set_guid(const std::string& value) { return Set("guid", value); }
    LogEventRequest_UploadAndDeleteGameData& Set_directory(const std::string& value) {
        return Set("directory", value);
    }
    LogEventRequest_UploadAndDeleteGameData& Set_dataFile(const std::string& value) {
        return Set("dataFile", value);
    }
    LogEventRequest_UploadAndDeleteGameData& Set_data(const nlohmann::json& value) {
        return Set("data", value);
    }
    LogEventRequest_UploadAndDeleteGameData& Set_dataIsGrouped(int64_t value) {
        return Set("dataIsGrouped", value);
    }
    // A number here and in DownloadGameDataPaginated; DeleteGameData has no such setter, so there
    // it would have to go through SetEventAttribute.
    LogEventRequest_UploadAndDeleteGameData& Set_brickId(int64_t value) { return Set("brickId", value); }
};

// Nothing ties the two attributes together: a request with only one of them set is built and sent
// all the same.
class LogEventRequest_ValidateStore : public LogEventRequestOf<LogEventRequest_ValidateStore> {
public:
    LogEventRequest_ValidateStore() : LogEventRequestOf("ValidateStore") {}
    LogEventRequest_ValidateStore& Set_storeId(const std::string& value) { return Set("storeId", value); }
    LogEventRequest_ValidateStore& Set_storeSecret(const std::string& value) {
        return Set("storeSecret", value);
    }
};
