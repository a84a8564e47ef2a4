// Friends and their amoebas: who is a friend, their badges, the amoebas they let others see and
// babysit, and the leaderboards read among them.

#include "backend/backend_service.h"

#include <algorithm>
#include <map>
#include <set>

#include "backend/backend_service_parts.h"
#include "backend/event_reply.h"
#include "backend/leaderboard_service.h"

namespace backend {

using namespace service_parts;

// Serves what players may see and do among friends, joining the friend sets of the settings, which
// are keyed by social ID, with the store's records, which are keyed by player ID. Friend checks
// therefore go from player to social ID, and friend lists go back from social ID to player; a
// social ID without friends gives an empty set. Most of the code only reads. Registering a babysit
// also writes, inside one transaction that locks both players, so that the visit and its coins are
// stored together or not at all.
std::set<std::string> BackendService::FriendSocialIds(const std::string& socialId) const {
    auto found = settings_.socialFriends.find(socialId);
    return found == settings_.socialFriends.end() ? std::set<std::string>() : found->second;
}

// False when either player is not found or has no social ID. Looking in one player's set is enough
// because LoadSocialIdentities stores each friendship both ways. A player is not their own friend,
// as the loader skips such pairs.
bool BackendService::AreFriends(const std::string& player, const std::string& other) {
    auto me = Store().FindPlayer(player);
    auto them = Store().FindPlayer(other);
    if (!me || !them || me->socialId.empty() || them->socialId.empty()) return false;
    return FriendSocialIds(me->socialId).count(them->socialId) > 0;
}

BackendReply BackendService::Leaderboard(const std::string& player, const std::string& path,
                                         const Json& request) {
    // Stays unset unless the request asks for "social"; once set, it holds at least the player.
    std::optional<std::set<std::string>> among;
    if (request.value("social", false)) {
        // The player's friends, the player among them.
        auto me = Store().FindPlayer(player);
        if (!me) return EventError("server", "UNAVAILABLE");
        // A player without a social account is alone among friends; only the rows ask whether
        // that is an error.
        if (me->socialId.empty() && path == "/v1/leaderboard/data" &&
            !request.value("dontErrorOnNotSocial", false))
            return EventError("social", "NOT_SOCIAL");
        among = std::set<std::string>{player};
        // Friends whose social ID belongs to no player are left out. Without a social ID the set
        // remains the player alone.
        if (!me->socialId.empty())
            for (const std::string& socialId : FriendSocialIds(me->socialId))
                if (auto id = Store().PlayerBySocialId(socialId)) among->insert(*id);
    }
    if (path == "/v1/leaderboard/data") return LeaderboardService::Data(Store(), player, request, among);
    return LeaderboardService::Entries(Store(), player, request, among);
}

BackendReply BackendService::Friends(const std::string& player) {
    auto me = Store().FindPlayer(player);
    if (!me) return EventError("server", "UNAVAILABLE");
    Json list = Json::array();
    // A player without a social ID gets an empty list here, not the NOT_SOCIAL error that
    // Leaderboard can give.
    if (!me->socialId.empty())
        for (const std::string& socialId : FriendSocialIds(me->socialId)) {
            auto id = Store().PlayerBySocialId(socialId);
            if (!id) continue;  // not playing
            auto row = Store().FindPlayer(*id);
            if (!row) continue;
            Json entry = {{"id", row->id}, {"displayName", row->displayName}, {"online", IsOnline(*row)}};
            // The field is left out when there is no badge, so the reply carries no null.
            if (Json badge = Economy().LatestBadge(Store(), row->id); !badge.is_null())
                entry["badge"] = badge;
            list.push_back(std::move(entry));
        }
    return Script({{"friends", std::move(list)}});
}

// Builds one item per amoeba by joining three kinds of record on its GUID, with its group taken
// from the group records. Players may also ask about themselves, which skips the friend check.
BackendReply BackendService::FriendAmoebaInfo(const std::string& player, const Json& request) {
    std::string target = StringOf(request, "targetPlayerId");
    if (target != player && !AreFriends(player, target)) return EventError("targetPlayerId", "NOT_A_FRIEND");
    auto groups = Store().Records(target, "groups");
    auto amoebas = Store().Records(target, "amoebas");
    if (!groups || !amoebas) return EventError("server", "UNAVAILABLE");
    // Each amoeba's group, from the groups' member lists.
    std::map<std::string, std::string> groupOf;
    for (const StoredRecord& record : *groups) {
        if (record.file != "group") continue;
        Json data = Json::parse(record.data, nullptr, false);
        // An unreadable group record is passed over, and its amoebas drop out of the reply unless
        // another group lists them.
        if (!data.is_object() || !data.contains("amoebaGUIDs") || !data["amoebaGUIDs"].is_array()) continue;
        // emplace keeps the first entry, so an amoeba listed by two groups belongs to the one
        // whose record comes first.
        for (const Json& member : data["amoebaGUIDs"])
            if (member.is_string()) groupOf.emplace(member.get<std::string>(), record.guid);
    }
    // The outer map is ordered by GUID, and so is the list built from it; the stable sort at the
    // end keeps that order within each group.
    std::map<std::string, std::map<std::string, Json>> files;  // amoeba -> file -> cloud copy
    for (const StoredRecord& record : *amoebas) {
        if (record.file != "traits" && record.file != "genetics" && record.file != "amoebasnapshots")
            continue;
        Json data = Json::parse(record.data, nullptr, false);
        if (data.is_object()) files[record.guid][record.file] = std::move(data);
    }
    // Today's credited visits: whether this player babysat the friend today, and how many visits
    // the friend's amoebas had.
    const int64_t day = EconomyService::Day(Now());
    // These two figures are for display, so a failed read counts as 0. RegisterBabysit reads them
    // again under its lock and refuses if a read fails.
    const int64_t receivedToday = Store().BabysitsReceived(target, day).value_or(0);
    const int64_t givenToday = Store().BabysitVisited(player, target, day).value_or(false) ? 1 : 0;
    Json list = Json::array();
    for (auto& [guid, byFile] : files) {
        auto group = groupOf.find(guid);
        auto traits = byFile.find("traits");
        if (group == groupOf.end() || traits == byFile.end()) continue;  // not in an enclosure
        // The two babysit figures belong to the pair of players and the day, so each amoeba in the
        // reply carries the same ones.
        Json item = {{"amoebaGUID", guid},
                     {"groupGUID", group->second},
                     {"name", StringOf(traits->second, "name")},
                     {"dateOfBirth", StringOf(traits->second, "dateOfBirth")},
                     {"giverAwardedBabysit", givenToday},
                     {"receiverAwardedBabysit", receivedToday}};
        if (auto genetics = byFile.find("genetics"); genetics != byFile.end()) {
            // The conditional yields a value of its own, which the const reference keeps alive for
            // the rest of this block.
            const Json& color =
                genetics->second.contains("bodyColor") ? genetics->second["bodyColor"] : Json();
            // The is_object test must come first, as value() throws on other types. Unless all
            // three parts are numbers, the colour is left out.
            if (color.is_object() && color.value("x", Json()).is_number() &&
                color.value("y", Json()).is_number() && color.value("z", Json()).is_number())
                item["bodyColor"] = {color["x"], color["y"], color["z"]};
        }
        if (auto snapshots = byFile.find("amoebasnapshots"); snapshots != byFile.end()) {
            std::string newestDate, newestId;
            const Json& snapshotList =
                snapshots->second.contains("snapshots") ? snapshots->second["snapshots"] : Json();
            if (snapshotList.is_array())
                for (const Json& snapshot : snapshotList) {
                    std::string id = StringOf(snapshot, "uploadId");
                    std::string date = StringOf(snapshot, "snapshotDate");
                    // Dates are compared as text, which follows time only for year-first dates of
                    // one format. On a tie the later entry wins: a on 2020-01-05, b on 2020-01-03
                    // and c on 2020-01-05 give c. The empty newestId lets the first usable entry
                    // in even without a date.
                    if (!id.empty() && (newestId.empty() || date >= newestDate)) {
                        newestId = id;
                        newestDate = date;
                    }
                }
            if (!newestId.empty()) item["snapshotUploadId"] = newestId;
        }
        // A missing or zero time leaves the field out instead of showing 1970.
        if (auto last = Store().LastUpload(target, "amoebas", guid); last && *last > 0)
            item["lastActiveTime"] = UtcText(*last);
        list.push_back(std::move(item));
    }
    // The groups' order: as they come in the friend's records.
    std::map<std::string, size_t> groupRank;
    // A group's rank is fixed by its first record: for records of G2, G2, G1 the second G2 changes
    // nothing, so G2 has rank 0 and G1 rank 1.
    for (const StoredRecord& record : *groups) groupRank.emplace(record.guid, groupRank.size());
    // Each groupGUID in the list came from these same records, so the lookups find existing ranks
    // and add none.
    std::stable_sort(list.begin(), list.end(), [&](const Json& a, const Json& b) {
        return groupRank[a["groupGUID"].get<std::string>()] < groupRank[b["groupGUID"].get<std::string>()];
    });
    return Script({{"info-success",
                    {{"amoebaInfo", std::move(list)},
                     {"currentPlayerBabysitInfo",
                      {{"maxGivingBabysits", settings_.maxGivingBabysits},
                       {"maxReceivingBabysits", settings_.maxReceivingBabysits}}}}}});
}

// Returns a friend's records of one amoeba, keyed by file name. Unlike FriendAmoebaInfo, it
// refuses the player's own ID as target.
BackendReply BackendService::FriendAmoebaDownload(const std::string& player, const Json& request) {
    std::string target = StringOf(request, "targetPlayerId");
    std::string amoeba = StringOf(request, "amoebaGUID");
    // The GUID's form is checked before it is used to look up records.
    if (!IsGuidText(amoeba)) return EventError("amoebaGUID", "INVALID");
    if (target == player || !AreFriends(player, target)) return EventError("targetPlayerId", "NOT_A_FRIEND");
    // An amoeba the caller keeps too is the caller's own: a download would replace it.
    auto own = Store().Records(player, "amoebas", amoeba);
    if (!own) return EventError("server", "UNAVAILABLE");
    if (!own->empty()) return EventError("amoebaGUID", "YOURS");
    auto records = Store().Records(target, "amoebas", amoeba);
    if (!records) return EventError("server", "UNAVAILABLE");
    if (records->empty()) return EventError("amoebaGUID", "NOT_FOUND");
    Json entry = {{"guid", amoeba}, {"data", Json::object()}};
    for (const StoredRecord& record : *records) {
        // A record that does not parse is left out, and the download goes on with the others.
        Json data = Json::parse(record.data, nullptr, false);
        if (!data.is_discarded()) entry["data"][record.file] = std::move(data);
    }
    return Script({{"download-success", {{"amoebas", Json::array({std::move(entry)})}}}});
}

// Works in three steps: split the list, find the one friend who keeps all the amoebas, then credit
// the visit in a transaction. A visit that earns nothing still succeeds, with zero coins in the
// reply.
BackendReply BackendService::RegisterBabysit(const std::string& player, const Json& request) {
    // "amoebaGUIDs": the babysat amoebas, joined by ","; they must be one friend's.
    const std::string text = StringOf(request, "amoebaGUIDs");
    std::vector<std::string> guids;
    size_t start = 0;
    // The <= makes an empty text, or one ending in a comma, yield an empty piece, which the length
    // check refuses. Two GUIDs make 73 characters: start goes 0, 37, 74 and the loop ends. At most
    // sixteen pieces are read.
    while (start <= text.size() && guids.size() < 16) {
        size_t comma = text.find(',', start);
        if (comma == std::string::npos) comma = text.size();
        std::string guid = text.substr(start, comma - start);
        start = comma + 1;
        if (guid.size() != 36) return EventError("amoebaGUIDs", "INVALID");
        guids.push_back(guid);
    }
    if (guids.empty()) return EventError("amoebaGUIDs", "INVALID");
    std::string owner;
    for (const std::string& guid : guids) {
        auto holders = Store().AmoebaHolders(guid);
        if (!holders) return EventError("server", "UNAVAILABLE");
        std::string found;
        for (const std::string& holder : *holders)
            if (holder != player && AreFriends(player, holder)) found = holder;
        // The first amoeba settles the owner, and a later one found with a different friend
        // refuses the whole request.
        if (found.empty() || (!owner.empty() && found != owner))
            return EventError("amoebaGUIDs", "NOT_A_FRIENDS");
        owner = found;
    }
    // The day is taken once, so the counts, the visit check and the stored row agree even if the
    // day changes meanwhile.
    const int64_t day = EconomyService::Day(Now());
    if (!Store().Begin()) return EventError("server", "UNAVAILABLE");
    // Both players' counts of the day are read and then written: both rows are held until the
    // commit, so that visits registered together are counted in turn.
    if (!Store().LockPlayers({player, owner})) {
        Store().Rollback();
        return EventError("server", "UNAVAILABLE");
    }
    // Read after the lock, since counts taken earlier could be out of date by the time the visit
    // is added. Until the commit, each early return has to roll back first.
    auto given = Store().BabysitsGiven(player, day);
    auto received = Store().BabysitsReceived(owner, day);
    auto visited = Store().BabysitVisited(player, owner, day);
    if (!given || !received || !visited) {
        Store().Rollback();
        return EventError("server", "UNAVAILABLE");
    }
    // One credited visit per babysitter, owner and day, within both players' daily limits.
    int64_t givingCoins = 0, receivingCoins = 0;
    // The counts are those before this visit, hence the strict comparison: with a giving limit of
    // 3, a count of 2 still earns coins and a count of 3 does not. Either player's limit stops the
    // pay-out for both.
    const bool credit =
        !*visited && *given < settings_.maxGivingBabysits && *received < settings_.maxReceivingBabysits;
    if (credit) {
        givingCoins = settings_.babysitGivingCoins;
        receivingCoins = settings_.babysitReceivingCoins;
        // The visit's row is the pay-out's own: a visit stored already pays nothing again.
        auto added = Store().AddBabysit(player, owner, day);
        if (!added) {
            Store().Rollback();
            return EventError("server", "UPDATE_FAILED");
        }
        if (!*added) {
            givingCoins = receivingCoins = 0;
        } else if (!Store().AdjustCoins(player, givingCoins) || !Store().AdjustCoins(owner, receivingCoins)) {
            // Undoes the visit's row as well as any coins already added; a row left behind would
            // make a later try count as visited and pay nothing.
            Store().Rollback();
            return EventError("server", "UPDATE_FAILED");
        }
    }
    // Also reached without a credit, to end the transaction begun above.
    if (!Store().Commit()) {
        Store().Rollback();
        return EventError("server", "UPDATE_FAILED");
    }
    // Read after the commit, so that NewNumberOfCoins includes the coins just paid.
    auto me = Store().FindPlayer(player);
    auto them = Store().FindPlayer(owner);
    Json names = Json::array();
    // The owner is named only if coins went to them; otherwise the list stays empty.
    if (receivingCoins > 0 && them) names.push_back(them->displayName);
    return Script({{"GivingCoins", givingCoins},
                   {"ReceivingCoins", receivingCoins},
                   {"ReceivingNames", std::move(names)},
                   {"NewNumberOfCoins", me ? me->coins : 0}});
}

}  // namespace backend
