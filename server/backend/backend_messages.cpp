// The inbox and live messages: messages sent to players, their reading, and the live polls held open
// until one comes.

#include "backend/backend_service.h"

#include <algorithm>
#include <chrono>
#include <set>
#include <sstream>
#include <thread>

#include "backend/backend_service_parts.h"
#include "backend/crypto.h"
#include "backend/event_reply.h"

namespace backend {

using namespace service_parts;

namespace {

// The most live messages one poll may acknowledge.
constexpr size_t kMaxAcknowledged = 100;
// A player's last-seen time is stored at most this often (seconds); being online lasts far longer.
constexpr int64_t kSeenWriteSeconds = 10;

BackendReply LiveReply(Json messages) {
    BackendReply reply;
    reply.body = {{"messages", std::move(messages)}};
    return reply;
}

// The taken messages as the poll answers them; damaged ones are left out.
Json LiveList(const std::vector<LiveMessageRow>& taken) {
    Json list = Json::array();
    for (const LiveMessageRow& message : taken) {
        Json data = Json::parse(message.data, nullptr, false);
        if (data.is_discarded() || !data.is_object()) continue;
        list.push_back({{"id", std::to_string(message.id)}, {"data", std::move(data)}});
    }
    return list;
}

}  // namespace

std::optional<int64_t> BackendService::SendMessage(const std::string& player, const std::string& from,
                                                   const std::string& subject, const std::string& body,
                                                   bool live, std::string& error) {
    Lease lease(*this);
    if (!Store().FindPlayer(player)) {
        error = "There is no player " + player;
        return std::nullopt;
    }
    MessageRow message;
    message.from = CleanText(from, settings_.limits.maxDisplayNameCodePoints * 4);
    message.subject = CleanText(subject, settings_.limits.maxMessageBytes);
    message.body = CleanText(body, settings_.limits.maxMessageBytes);
    message.sent = Now();
    if (!Store().Begin()) {
        error = "The store is not available";
        return std::nullopt;
    }
    std::optional<int64_t> id;
    if (live) {
        Json data = {{"title", message.subject},
                     {"body", message.body},
                     {"from", message.from},
                     {"date", UtcText(message.sent)}};
        id = Store().AddLiveMessage(player, data.dump(), message.sent);
    } else {
        id = Store().AddMessage(player, message);
    }
    if (!id || !Store().Commit()) {
        error = "The message could not be stored: " + Store().lastError();
        Store().Rollback();
        return std::nullopt;
    }
    if (live) {
        std::lock_guard lock(liveMutex_);
        liveCheckNow_ = true;
    }
    liveWake_.notify_all();
    return id;
}

BackendReply BackendService::UnreadMessages(const std::string& player) {
    auto messages = Store().UnreadMessages(player);
    if (!messages) return EventError("server", "UNAVAILABLE");
    Json list = Json::array();
    for (const MessageRow& message : *messages)
        list.push_back({{"messageid", message.id},
                        {"read", false},
                        {"from", message.from},
                        {"subject", message.subject},
                        {"body", message.body},
                        {"icon", message.icon},
                        {"date", UtcText(message.sent)}});
    return Script({{"unreadMessages", std::move(list)}});
}

BackendReply BackendService::MarkMessagesRead(const std::string& player, const Json& request) {
    std::string ids = StringOf(request, "messages");
    if (ids.size() > settings_.limits.maxTextBytes) return EventError("messages", "INVALID");
    std::vector<int64_t> parsed;
    std::stringstream stream(ids);
    std::string part;
    while (std::getline(stream, part, ',')) {
        if (part.empty() || part.size() > 18 ||
            !std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return EventError("messages", "INVALID");
        parsed.push_back(std::stoll(part));
    }
    for (int64_t id : parsed)
        if (!Store().MarkMessageRead(player, id)) return EventError("server", "UPDATE_FAILED");
    return Script();
}

void BackendService::StartLivePoll(const std::string& bearer, const std::string& body,
                                   std::function<void(BackendReply)> done, const void* owner) {
    Json request;
    if (auto refused = ParseRequest(settings_.limits, body, request)) return done(std::move(*refused));
    int wait = static_cast<int>(
        std::clamp<int64_t>(IntOf(request, "waitSeconds").value_or(0), 0, settings_.limits.livePollSeconds));
    // The ids of the messages the game has received: only these leave the store.
    std::vector<int64_t> acknowledged;
    if (request.contains("acknowledged")) {
        const Json& ids = request["acknowledged"];
        if (!ids.is_array() || ids.size() > kMaxAcknowledged)
            return done(Error(400, "acknowledged", "INVALID"));
        for (const Json& id : ids) {
            if (!id.is_number_integer() || id.get<int64_t>() < 1)
                return done(Error(400, "acknowledged", "INVALID"));
            acknowledged.push_back(id.get<int64_t>());
        }
    }
    std::optional<std::string> player;
    std::optional<Json> list;
    BackendReply refused = InStore([&] {
        BackendReply denied;
        player = AdmittedPlayer(bearer, denied);
        if (!player) return denied;
        if (!acknowledged.empty() && !Store().AcknowledgeLiveMessages(*player, acknowledged))
            return Error(500, "server", "The live messages could not be acknowledged");
        auto taken = Store().LiveMessages(*player);
        if (!taken) return Error(500, "server", "The live messages could not be read");
        list = LiveList(*taken);
        return BackendReply();
    });
    if (!list) return done(std::move(refused));

    // One poll per session: this one ends the session's older one, which answers empty.
    std::string session = Sha256Hex(bearer);
    std::optional<LiveWaiter> older;
    uint64_t poll = 0;
    {
        std::lock_guard lock(liveMutex_);
        if (auto found = livePolls_.find(session); found != livePolls_.end()) {
            if (auto waiter = liveWaiters_.find(found->second); waiter != liveWaiters_.end()) {
                older = std::move(waiter->second);
                liveWaiters_.erase(waiter);
            }
            livePolls_.erase(found);
        }
        if (list->empty() && wait > 0) {
            poll = nextPoll_++;
            livePolls_[session] = poll;
            liveWaiters_[poll] = {*player, session,
                                  std::chrono::steady_clock::now() + std::chrono::seconds(wait),
                                  std::move(done), owner};
            if (!liveThread_.joinable()) liveThread_ = std::thread([this] { RunLiveWaiters(); });
        }
    }
    if (older) older->done(LiveReply(Json::array()));
    if (poll == 0) done(LiveReply(std::move(*list)));
}

void BackendService::EndLivePolls(const void* owner) {
    std::vector<LiveWaiter> ended;
    {
        std::lock_guard lock(liveMutex_);
        for (auto at = liveWaiters_.begin(); at != liveWaiters_.end();) {
            if (owner && at->second.owner != owner) {
                ++at;
                continue;
            }
            livePolls_.erase(at->second.session);
            ended.push_back(std::move(at->second));
            at = liveWaiters_.erase(at);
        }
    }
    for (LiveWaiter& waiter : ended) waiter.done(LiveReply(Json::array()));
}

void BackendService::RunLiveWaiters() {
    // One thread for every waiting poll: it ends the polls whose wait is over and, a few times a
    // second or when this process left a live message, asks the store which waiting players have
    // messages (left by any process) and hands them to their polls.
    const auto interval = std::chrono::milliseconds(settings_.limits.livePollCheckMillis);
    std::unique_lock lock(liveMutex_);
    while (!liveStopping_) {
        liveWake_.wait_for(lock, interval, [&] { return liveStopping_ || liveCheckNow_; });
        if (liveStopping_) break;
        liveCheckNow_ = false;
        auto now = std::chrono::steady_clock::now();
        std::vector<LiveWaiter> ended;
        std::set<std::string> waiting;
        for (auto at = liveWaiters_.begin(); at != liveWaiters_.end();) {
            if (at->second.deadline > now) {
                waiting.insert(at->second.player);
                ++at;
                continue;
            }
            livePolls_.erase(at->second.session);
            ended.push_back(std::move(at->second));
            at = liveWaiters_.erase(at);
        }
        lock.unlock();
        for (LiveWaiter& waiter : ended) waiter.done(LiveReply(Json::array()));
        if (!waiting.empty()) {
            std::vector<std::pair<LiveWaiter, Json>> answered;
            InStore([&] {
                auto players = Store().PlayersWithLiveMessages();
                for (const std::string& player : players ? *players : std::vector<std::string>()) {
                    if (!waiting.count(player)) continue;
                    // The player's oldest poll takes the messages; it leaves the waiting list first,
                    // so that nothing else answers it meanwhile.
                    std::optional<std::pair<uint64_t, LiveWaiter>> taker;
                    {
                        std::lock_guard relock(liveMutex_);
                        for (auto at = liveWaiters_.begin(); at != liveWaiters_.end(); ++at)
                            if (at->second.player == player) {
                                taker.emplace(at->first, std::move(at->second));
                                liveWaiters_.erase(at);
                                break;
                            }
                    }
                    if (!taker) continue;
                    auto taken = Store().LiveMessages(player);
                    Json list = taken ? LiveList(*taken) : Json::array();
                    if (!list.empty()) {
                        std::lock_guard relock(liveMutex_);
                        if (auto at = livePolls_.find(taker->second.session);
                            at != livePolls_.end() && at->second == taker->first)
                            livePolls_.erase(at);
                        answered.emplace_back(std::move(taker->second), std::move(list));
                        continue;
                    }
                    // Another process's poll was quicker; this one waits on, unless its session has
                    // a newer poll by now.
                    std::lock_guard relock(liveMutex_);
                    auto at = livePolls_.find(taker->second.session);
                    if (at != livePolls_.end() && at->second == taker->first)
                        liveWaiters_.emplace(taker->first, std::move(taker->second));
                    else
                        answered.emplace_back(std::move(taker->second), Json::array());
                }
                return BackendReply();
            });
            for (auto& [waiter, list] : answered) waiter.done(LiveReply(std::move(list)));
        }
        lock.lock();
    }
}

void BackendService::SeenOnline(const std::string& player, int64_t stored) {
    // The time the database held when the session was read, whichever process stored it: a
    // player's requests need not all come to this one. On SQLite a time still waiting for its
    // commit reads as the older one, and a request in that moment stores it again.
    const int64_t now = Now();
    if (stored > 0 && now - stored < kSeenWriteSeconds && now >= stored) return;
    // On SQLite a write of its own would take a commit of its own; there it joins the others.
    if (writer_)
        WriteSoon([this, player, now] { return Store().SetLastSeen(player, now); });
    else
        Store().SetLastSeen(player, now);
}

bool BackendService::IsOnline(const PlayerRow& player) const {
    return player.lastSeen > 0 && Now() - player.lastSeen <= settings_.limits.onlineSeconds;
}

}  // namespace backend
