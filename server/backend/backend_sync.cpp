// Sync: push ids, the player's records uploaded, deleted and downloaded, and the coin and points
// records sent before a login.

#include "backend/backend_service.h"

#include <algorithm>

#include "backend/backend_service_parts.h"
#include "backend/crypto.h"
#include "backend/event_reply.h"

namespace backend {

using namespace service_parts;

// Serves a player's sync requests: each handler checks the request's fields, turns to the store,
// and answers with Script on success or EventError on failure. UploadOrDelete brings single and
// grouped requests into one list of records and writes them through Transaction, while Download
// hands records back page by page, each reply carrying the cursor for the next.
// UnauthenticatedData runs its own transaction from Begin to Commit instead, because the lock on
// the player, the reading of the day's total and the credits have to hold together.
BackendReply BackendService::Push(const std::string& player, const Json& request) {
    std::string os = StringOf(request, "deviceOS");
    std::string pushId = StringOf(request, "pushId");
    if (os.empty() || os.size() > 32 || pushId.empty() || pushId.size() > settings_.limits.maxTextBytes)
        return EventError("pushId", "INVALID");
    if (!Store().SetPush(player, os, pushId)) return EventError("server", "The push id could not be stored");
    return Script();
}

// Every entry is checked before the first write, so one bad entry refuses the whole request and
// leaves the store unchanged.
BackendReply BackendService::UploadOrDelete(const std::string& player, const Json& request, bool upload) {
    const BackendLimits& limits = settings_.limits;
    struct Item {
        StoredRecord record;
    };
    std::vector<Item> items;
    // Returns the reason for a refusal, or empty text once the item is added. The data matters
    // only for an upload; a delete needs just the place.
    auto addItem = [&](const std::string& directory, const std::string& guid, const std::string& file,
                       const Json* data) -> std::string {
        if (std::string why = CheckPlace(directory, guid, file); !why.empty()) return why;
        Item item{{directory, guid, file, {}}};
        if (upload) {
            if (!data || !data->is_object()) return "the record is missing";
            // Bytes that are not valid UTF-8 are replaced, where the default handler would throw.
            // The size limit is then applied to this text, which is what gets stored, not to the
            // text as it was sent.
            item.record.data = data->dump(-1, ' ', false, Json::error_handler_t::replace);
            if (item.record.data.size() > limits.maxRecordBytes) return "the record is too large";
        }
        items.push_back(std::move(item));
        return {};
    };

    bool grouped = IntOf(request, "dataIsGrouped").value_or(0) != 0;
    auto data = request.find("data");
    if (grouped) {
        if (data == request.end() || !data->is_object()) return EventError("data", "INVALID");
        auto entries = data->find("groupEntries");
        if (entries == data->end() || !entries->is_array()) return EventError("data", "INVALID");
        if (entries->size() > limits.maxGroupEntries) return EventError("data", "TOO_MANY_ENTRIES");
        for (const Json& entry : *entries) {
            // An entry without data passes a null pointer on, which addItem refuses for an upload
            // and ignores for a delete.
            auto entryData = entry.is_object() ? entry.find("data") : entry.end();
            std::string why =
                addItem(StringOf(entry, "directory"), StringOf(entry, "guid"), StringOf(entry, "file"),
                        entry.is_object() && entryData != entry.end() ? &*entryData : nullptr);
            if (!why.empty()) return EventError("data", why);
        }
    } else {
        // A single request names its file in "dataFile", a group's entry in "file".
        std::string why = addItem(StringOf(request, "directory"), StringOf(request, "guid"),
                                  StringOf(request, "dataFile"), data != request.end() ? &*data : nullptr);
        if (!why.empty()) return EventError("data", why);
    }

    // One statement for the uploads; a group that names one file twice keeps the last copy. The
    // records go in the order of their keys, so that two requests of one player that write the
    // same records lock them in the same order and never wait for each other in a circle.
    // Sorted by key, the last of equal keys kept (a stable sort keeps them in the request's order).
    std::vector<StoredRecord> records;
    records.reserve(items.size());
    for (Item& item : items) records.push_back(std::move(item.record));
    // The tuple refers to the record's own strings, so comparing copies nothing.
    auto key = [](const StoredRecord& record) {
        return std::tie(record.directory, record.guid, record.file);
    };
    std::stable_sort(records.begin(), records.end(),
                     [&](const StoredRecord& a, const StoredRecord& b) { return key(a) < key(b); });
    if (!records.empty()) {
        auto kept = records.begin();
        // Here kept marks the last record of the finished part. With sorted keys A, A, B, the
        // second A is moved over the first, then B has a new key, so kept steps on and B moves
        // into the second slot; the erase below drops the leftover third. The kept != at test
        // avoids moving a record onto itself.
        for (auto at = std::next(kept); at != records.end(); ++at) {
            if (key(*kept) != key(*at)) ++kept;
            if (kept != at) *kept = std::move(*at);
        }
        records.erase(std::next(kept), records.end());
    }
    int64_t now = Now();
    BackendStore::RecordsWrite toPut;
    // Built once, outside the work, because Transaction may run the work more than once and each
    // run must find the same data. For an upload, records is moved from here and must not be read
    // afterwards.
    if (upload) toPut = BackendStore::RecordsToPut(player, std::move(records), now);
    // The upload flag also tells Transaction whether the work is a single statement. Deletes are
    // one statement per record, so they need a real transaction for a failure to undo the earlier
    // ones.
    bool stored = Transaction(
        [&] {
            if (upload) return Store().PutRecords(toPut);
            for (const StoredRecord& record : records)
                if (!Store().DeleteRecord(player, record.directory, record.guid, record.file)) return false;
            return true;
        },
        upload);
    if (!stored) return EventError("server", "UPDATE_FAILED");
    // Counts the entries as sent: three entries of which two name the same file report 3, though
    // two records are written.
    return Script({{"update-success", std::to_string(items.size()) + (upload ? " stored" : " deleted")}});
}

BackendReply BackendService::Download(const std::string& player, const Json& request) {
    std::string directory = StringOf(request, "directory");
    if (!IsKnownDirectory(directory)) return EventError("directory", "INVALID");
    std::string page = StringOf(request, "page");
    std::string afterGuid, afterFile;
    if (!page.empty()) {
        bool ok = false;
        // The cursor is the hex form of "guid/file" for the last record of the page before. An
        // overlong one is not decoded, which leaves ok false and gets it refused below.
        std::string key = page.size() <= 512 ? FromHex(page, &ok) : std::string();
        size_t slash = key.find('/');
        if (!ok || slash == std::string::npos) return EventError("page", "INVALID");
        afterGuid = key.substr(0, slash);
        afterFile = key.substr(slash + 1);
    }
    int limit = settings_.limits.pageSize;
    // One record more than the page holds is asked for, to learn whether another page follows: at
    // a limit of 100, 101 records mean more and the extra one is cut off, while 100 mean this is
    // the last page.
    auto records = Store().RecordsPage(player, directory, afterGuid, afterFile, limit + 1);
    if (!records) return EventError("server", "UNAVAILABLE");
    bool more = static_cast<int>(records->size()) > limit;
    if (more) records->resize(static_cast<size_t>(limit));
    Json list = Json::array();
    for (const StoredRecord& record : *records) {
        Json data = Json::parse(record.data, nullptr, false);
        // A record that does not parse is left out of the reply, but the cursor below comes from
        // records and not from list, so paging still moves past it.
        if (data.is_discarded()) continue;
        // Only the last entry is compared, so a guid's files gather in one entry as long as its
        // records arrive next to each other.
        if (list.empty() || list.back()["guid"] != record.guid)
            list.push_back({{"guid", record.guid}, {"data", Json::object()}});
        list.back()["data"][record.file] = std::move(data);
    }
    // Stays empty on the last page.
    std::string next;
    if (more && !records->empty()) next = ToHex(records->back().guid + "/" + records->back().file);
    return Script({{"download-success", {{directory, std::move(list)}, {"nextPage", next}}}});
}

BackendReply BackendService::UnauthenticatedData(const std::string& player, const Json& request) {
    // dataA and dataB: the coin and points records' pending data,
    // {"transactionId": text, "coins": n, "points": n, "newDeviceAccount": 0 or 1}.
    struct Pending {
        std::string transaction;
        int64_t coins = 0;
        int64_t points = 0;
    };
    // A missing record is fine and leaves the defaults, so nothing is credited for it; false means
    // text that is too long or malformed. Negative amounts are raised to 0, so a record cannot
    // take coins or points away.
    auto read = [&](const char* key, Pending& out) -> bool {
        std::string text = StringOf(request, key);
        if (text.empty()) return true;
        if (text.size() > settings_.limits.maxTextBytes) return false;
        Json data = Json::parse(text, nullptr, false);
        if (data.is_discarded() || !data.is_object()) return false;
        out.transaction = StringOf(data, "transactionId");
        out.coins = std::max<int64_t>(0, IntOf(data, "coins").value_or(0));
        out.points = std::max<int64_t>(0, IntOf(data, "points").value_or(0));
        return out.transaction.size() <= 64;
    };
    Pending coins, points;
    if (!read("dataA", coins) || !read("dataB", points)) return EventError("data", "INVALID");
    std::string deviceGuid = StringOf(request, "deviceAccountGUID");
    if (!deviceGuid.empty() && !IsGuidText(deviceGuid)) return EventError("deviceAccountGUID", "INVALID");
    if (!Store().Begin()) return EventError("server", "UNAVAILABLE");
    // The day's coins so far are read and then written: the player's row is held until the commit.
    if (!Store().LockPlayers({player})) {
        Store().Rollback();
        return EventError("server", "UNAVAILABLE");
    }
    int64_t now = Now();
    // A batch credits at most its ceilings, and coins at most the day's; the rest is reported and
    // dropped, and the reply's balance tells the game what was credited, so the batch settles.
    const EconomySettings& economy = settings_.economy;
    // The day comes from the same now as the credits, so a request that runs across midnight reads
    // and adds to one day's total.
    const int64_t day = EconomyService::Day(now);
    auto today = Store().DailyCoins(player, day, "unauthenticated");
    if (!today) {
        Store().Rollback();
        return EventError("server", "UNAVAILABLE");
    }
    const int64_t askedCoins = coins.coins, askedPoints = points.points;
    // If 500 coins are asked, the batch ceiling is 300 and 900 of a daily 1000 are used, 100 are
    // credited. Should the day's total already exceed its ceiling, the difference is negative and
    // becomes 0.
    coins.coins = std::max<int64_t>(0, std::min({coins.coins, economy.unauthenticatedBatchCoins,
                                                 economy.unauthenticatedDailyCoins - *today}));
    points.points = std::min(points.points, economy.unauthenticatedBatchPoints);
    if (coins.coins < askedCoins || points.points < askedPoints)
        Report("UnauthenticatedData: " + std::to_string(askedCoins - coins.coins) + " coins and " +
               std::to_string(askedPoints - points.points) + " points from " + player +
               " lie beyond the ceilings and are not credited");
    bool ok = true;
    if (!coins.transaction.empty()) {
        // The prefixes keep the two records apart even if both carry the same transactionId. The
        // day's total grows only when CreditTransaction answers true and there are coins to add;
        // an answer of false is no failure, and the request goes on.
        auto credited = Store().CreditTransaction(player, "coins:" + coins.transaction, coins.coins, 0, now);
        ok = credited.has_value() && (!*credited || coins.coins == 0 ||
                                      Store().AddDailyCoins(player, day, "unauthenticated", coins.coins));
    }
    if (ok && !points.transaction.empty())
        ok = Store()
                 .CreditTransaction(player, "points:" + points.transaction, 0, points.points, now)
                 .has_value();
    // Done before the commit, so that the points and the levels they bring are stored together or
    // not at all.
    if (ok && points.points > 0) ok = Economy().AwardLevels(Store(), player, now).has_value();
    if (!ok || !Store().Commit()) {
        Store().Rollback();
        return EventError("server", "UPDATE_FAILED");
    }
    // Read after the commit, so the balance includes what this request credited.
    auto row = Store().FindPlayer(player);
    return Script({{"NewNumberOfCoins", row ? row->coins : 0}});
}

}  // namespace backend
