// Sessions and the logins: device, signed social identity and user name, with their limits.

#include "backend/backend_service.h"

#include <algorithm>
#include <chrono>
#include <sstream>

#include "backend/backend_service_parts.h"
#include "backend/crypto.h"
#include "backend/event_reply.h"

namespace backend {

using namespace service_parts;

namespace {

// Opens, checks and ends sessions, and logs players in by device, signed social identity or user
// name. Each way of logging in settles who the player is and then hands over to Login, which
// creates a new player if needed and stores the session. Bearer tokens are kept only as hashes,
// and the same hash keys the session's request bucket. User name requests run in stages, so that
// the slow password hash is computed between store accesses rather than during one.
constexpr int kPasswordIterations = 100000;
constexpr const char* kSocialTokenPrefix = "zt1";
// Expired sessions are deleted at a login at most this often (seconds).
constexpr int64_t kSessionSweepSeconds = 60;

}  // namespace

// Deletes the session and its request bucket. The deletion can still find nothing after the check
// has passed, when the session ended in between; that is answered as not authorized, while a store
// failure gives 500.
BackendReply BackendService::Logout(const std::string& bearer) {
    if (bearer.size() != 64 || !IsHex(bearer)) return Error(401, "authentication", "NOTAUTHORIZED");
    // A session past its expiry is over already: its log-out is refused like any other request.
    if (!SessionPlayer(bearer)) return Error(401, "authentication", "NOTAUTHORIZED");
    auto ended = Store().DeleteSession(Sha256Hex(bearer));
    if (!ended) return Error(500, "authentication", "The session could not be ended");
    if (!*ended) return Error(401, "authentication", "NOTAUTHORIZED");
    {
        std::lock_guard lock(bucketsMutex_);
        buckets_.erase(Sha256Hex(bearer));
    }
    BackendReply reply;
    reply.body = {{"loggedOut", true}};
    return reply;
}

// The gate for a player's request: session first, then request rate, then the last-seen time. The
// rate is checked after the session so that unknown tokens never get a bucket. refused is filled
// only when no player is returned.
std::optional<std::string> BackendService::AdmittedPlayer(const std::string& bearer, BackendReply& refused) {
    std::string tokenHash;
    int64_t lastSeen = 0;
    auto player = SessionPlayer(bearer, &tokenHash, &lastSeen);
    if (!player) {
        refused = Error(401, "authentication", "NOTAUTHORIZED");
        return std::nullopt;
    }
    if (!AllowRequest(tokenHash)) {
        refused = Error(429, "request", "Too many requests");
        return std::nullopt;
    }
    SeenOnline(*player, lastSeen);
    return player;
}

// Looks a session up by the hash of its token. The token's form is checked first, so a malformed
// one costs neither a hash nor a store read, and tokenHash is then left as it was.
std::optional<std::string> BackendService::SessionPlayer(const std::string& bearer, std::string* tokenHash,
                                                         int64_t* lastSeen) {
    if (bearer.size() != 64 || !IsHex(bearer)) return std::nullopt;
    std::string hash = Sha256Hex(bearer);
    auto player = Store().SessionPlayer(hash, Now(), lastSeen);
    if (tokenHash) *tokenHash = std::move(hash);
    return player;
}

// A token bucket for each session: every allowed request costs one token, and tokens flow back
// with time. With requestsPerSecond at 5, an empty bucket holds 1.5 after 300 ms, so one request
// passes and 0.5 stays for the next. The steady clock keeps changes of the system time out of the
// refill.
bool BackendService::AllowRequest(const std::string& tokenHash) {
    const BackendLimits& limits = settings_.limits;
    std::lock_guard lock(bucketsMutex_);
    int64_t nowMillis = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now().time_since_epoch())
                            .count();
    auto [at, inserted] = buckets_.try_emplace(tokenHash);
    Bucket& bucket = at->second;
    if (inserted) {
        bucket.tokens = limits.requestBurst;
        bucket.lastMillis = nowMillis;
    }
    double refill = static_cast<double>(nowMillis - bucket.lastMillis) / 1000.0 * limits.requestsPerSecond;
    bucket.tokens = std::min(limits.requestBurst, bucket.tokens + refill);
    bucket.lastMillis = nowMillis;
    // A bucket left alone long enough to be full again is as good as none: such buckets go when
    // the buckets have doubled since they were last looked over, so that they do not grow with
    // every session ever seen.
    if (inserted && buckets_.size() > bucketsPruneAt_) {
        const double fullMillis = limits.requestBurst / limits.requestsPerSecond * 1000.0;
        // The second condition spares the bucket of this very request, which is still used below,
        // even if the settings make fullMillis zero.
        std::erase_if(buckets_, [&](const auto& entry) {
            return static_cast<double>(nowMillis - entry.second.lastMillis) >= fullMillis &&
                   entry.second.lastMillis != nowMillis;
        });
        // The next look-over waits for twice the survivors, but at least kTrackedEntries, so its
        // cost is spread over many new sessions.
        bucketsPruneAt_ = std::max(kTrackedEntries, 2 * buckets_.size());
    }
    if (bucket.tokens < 1.0) return false;
    bucket.tokens -= 1.0;
    return true;
}

// The common end of every login. Without made, player is a known id; with made, it is empty and
// gets its id inside the transaction. The token itself goes only into the reply, so a lost one
// cannot be read back from the store.
BackendReply BackendService::Login(std::string player, const std::string& deviceId, const NewPlayer* made) {
    std::string token = RandomHex(32);
    std::string tokenHash = Sha256Hex(token);
    int64_t now = Now();
    // Expired sessions go now and then, not at every login.
    if (int64_t last = lastSessionSweep_.load();
        now - last >= kSessionSweepSeconds && lastSessionSweep_.compare_exchange_strong(last, now))
        Store().DeleteExpiredSessions(now);
    // A new player, its starting coins and its first session are one transaction. A device holds
    // one session: its new login ends the earlier ones.
    bool stored = Transaction([&] {
        if (made) {
            // made->add ties the device, social identity or user name to the new id inside the
            // same transaction. If that fails, the login fails as a whole and leaves no player
            // without a way back in.
            player = Store().CreatePlayer(made->displayName, now, Economy().StartingBalance());
            if (player.empty() || !made->add(player)) return false;
        }
        // A new player has no earlier sessions to end. Social and user name logins pass no device
        // id, so they leave the player's other sessions alone.
        return (made || deviceId.empty() || Store().DeleteDeviceSessions(player, deviceId)) &&
               Store().AddSession(tokenHash, player, now + settings_.limits.sessionSeconds, deviceId);
    });
    if (!stored)
        return Error(500, "authentication",
                     made ? "The player could not be created" : "The session could not be stored");
    // A new player's row is as it was just written; a known player's is read.
    PlayerRow row;
    if (made) {
        row.id = player;
        row.displayName = made->displayName;
    } else if (auto found = Store().FindPlayer(player)) {
        row = std::move(*found);
    } else {
        return Error(500, "authentication", "The player could not be read");
    }
    BackendReply reply;
    reply.body = {{"authToken", token},
                  {"userId", row.id},
                  {"displayName", row.displayName},
                  {"newPlayer", made != nullptr},
                  {"scriptData", {{"facebookEmailOptIn", row.emailOptIn}}}};
    return reply;
}

// Three outcomes: a matching id and secret log in, a known device with another secret is refused,
// and an unknown device gets a new player.
BackendReply BackendService::DeviceAuth(const Json& request) {
    std::string deviceId = StringOf(request, "deviceId");
    std::string secret = StringOf(request, "deviceSecret");
    if (deviceId.size() < 32 || deviceId.size() > 64 || !IsHex(deviceId) || secret.size() != 64 ||
        !IsHex(secret))
        return Error(400, "authentication", "The device credential is malformed");
    bool known = false;
    std::string secretHash = Sha256Hex(secret);
    auto player = Store().DevicePlayer(deviceId, secretHash, known);
    if (player) return Login(*player, deviceId);
    // This must come before the creation below, or a wrong secret for a known device would go on
    // to make a new player.
    if (known) return Error(401, "authentication", "The device credential does not match");
    NewPlayer made{CleanText(StringOf(request, "displayName"), settings_.limits.maxDisplayNameCodePoints),
                   [&](const std::string& id) { return Store().AddDevice(deviceId, secretHash, id); }};
    return Login({}, deviceId, &made);
}

// Checks the signature before decoding the identity or reading the expiry. socialId may already be
// written when this returns false, so callers must go by the result.
bool BackendService::VerifySocialToken(const std::string& token, std::string& socialId) const {
    if (settings_.socialSigningKey.empty() || token.size() > 512) return false;
    // zt1.<hex of the identity id>.<expiry, seconds since the epoch>.<nonce>.<signature>
    std::vector<std::string> parts;
    std::stringstream stream(token);
    std::string part;
    while (std::getline(stream, part, '.')) parts.push_back(part);
    if (parts.size() != 5 || parts[0] != kSocialTokenPrefix) return false;
    // The signature covers the first four parts with their dots. For
    // "zt1.616263.2000.n1.<signature>" the signed text is "zt1.616263.2000.n1" and the identity
    // decodes to "abc".
    std::string signedText = parts[0] + "." + parts[1] + "." + parts[2] + "." + parts[3];
    if (!ConstantTimeEquals(HmacSha256Hex(settings_.socialSigningKey, signedText), parts[4])) return false;
    bool ok = false;
    socialId = FromHex(parts[1], &ok);
    if (!ok || socialId.empty() || !IsSafeFileName(socialId)) return false;
    try {
        // The token is over in the second it names: an expiry of 2000 passes at 1999 and fails at
        // 2000. An expiry that is no number throws and is refused.
        return std::stoll(parts[2]) > Now();
    } catch (...) {
        return false;
    }
}

// Tries three ways in order: the player already tied to this identity, then the current session's
// player if it has no identity yet, then a new player. A link that does not succeed falls through
// to the new player.
BackendReply BackendService::SocialAuth(const Json& request, const std::string& bearer) {
    if (settings_.socialSigningKey.empty())
        return Error(403, "authentication", "social login is not set up on this server");
    std::string socialId;
    if (!VerifySocialToken(StringOf(request, "accessToken"), socialId))
        return Error(401, "authentication", "The access token is not valid");
    // An identity that already has a player wins over the current session, so one identity is not
    // moved to another player.
    if (auto existing = Store().PlayerBySocialId(socialId)) return Login(*existing);
    bool doNotLink = request.value("doNotLinkToCurrentPlayer", false);
    if (!doNotLink) {
        // Linking the current player needs its session.
        if (auto current = SessionPlayer(bearer)) {
            auto row = Store().FindPlayer(*current);
            if (row && row->socialId.empty() && Store().SetSocialId(*current, socialId))
                return Login(*current);
        }
    }
    // Display names come from the settings, not from the request; an identity without an entry
    // starts with an empty name.
    auto named = settings_.socialNames.find(socialId);
    NewPlayer made{CleanText(named != settings_.socialNames.end() ? named->second : std::string(),
                             settings_.limits.maxDisplayNameCodePoints),
                   [&](const std::string& id) { return Store().SetSocialId(id, socialId); }};
    return Login({}, {}, &made);
}

// Answers in stages: the checks run now, the returned reply carries the hashing step, and that one
// carries the storing step. The steps run after this method has returned, so they capture their
// values by copy.
BackendReply BackendService::Register(const Json& request) {
    std::string userName = StringOf(request, "userName");
    std::string password = StringOf(request, "password");
    if (userName.empty() || userName.size() > 64 || !IsSafeFileName(userName))
        return Error(400, "USERNAME", "INVALID");
    if (password.size() < 8 || password.size() > 256) return Error(400, "PASSWORD", "INVALID");
    // Spares the hashing when the name is already taken. It does not reserve the name, which is
    // why the storing step looks again after a failure.
    if (Store().FindUserName(userName)) return Error(409, "USERNAME", "TAKEN");
    std::string name = CleanText(StringOf(request, "displayName"), settings_.limits.maxDisplayNameCodePoints);
    // The hash is computed holding no store connection, then the player is made.
    BackendReply hashing;
    hashing.nextHashes = true;
    hashing.next = [this, userName, password, name] {
        UserNameRow row;
        // Each account gets its own salt, so equal passwords give different hashes. The salt is
        // stored in the row because UserNameLogin needs it to repeat the computation.
        row.salt = RandomHex(16);
        row.passwordHash = Pbkdf2Hex(password, row.salt, kPasswordIterations);
        BackendReply storing;
        // mutable, because the player's id exists only once Login has created the player; the
        // callback then fills it into this copy of the row.
        storing.next = [this, userName, name, row]() mutable {
            return InStore([&] {
                NewPlayer player{name, [&](const std::string& id) {
                                     row.playerId = id;
                                     return Store().AddUserName(userName, row);
                                 }};
                BackendReply made = Login({}, {}, &player);
                // Another request took the name meanwhile.
                if (made.status == 500 && Store().FindUserName(userName))
                    return Error(409, "USERNAME", "TAKEN");
                return made;
            });
        };
        return storing;
    };
    return hashing;
}

// Counts one attempt on every key and returns a refusal if any is over its limit, or nothing when
// the login may go on. All keys are counted even after one is over, and the longest wait is
// answered.
std::optional<BackendReply> BackendService::TooManyAttempts(
    const std::vector<std::pair<std::string, int>>& keys) {
    // Each attempt counts at once, before its hash: attempts sent together are counted together.
    // A right password takes its count back.
    const int64_t now = Now(), window = settings_.limits.loginWindowSeconds;
    int64_t retry = 0;
    for (const auto& [key, limit] : keys) {
        auto counted = Store().AddLoginFailure(key, now, window);
        if (!counted) return Error(500, "authentication", "The login could not be counted");
        // A limit of 5 lets five attempts through and refuses the sixth. With a window of 900 s
        // begun at 1000, a refusal at 1300 says to retry in 1000 + 900 - 1300 = 600 s.
        if (counted->failures > limit) retry = std::max(retry, counted->windowStart + window - now);
    }
    // Old counts are deleted at most once per window, by whichever request wins the exchange.
    if (int64_t last = lastFailurePrune_.load();
        now - last >= window && lastFailurePrune_.compare_exchange_strong(last, now))
        Store().DeleteOldLoginFailures(now - window);
    if (retry <= 0) return std::nullopt;
    BackendReply reply = Error(429, "DETAILS", "too many attempts, retry in " + std::to_string(retry) + " s");
    reply.retryAfterSeconds = static_cast<int>(retry);
    return reply;
}

// Counts the attempt, reads the account, then hashes and stores in two later steps as Register
// does. An unknown name and a wrong password get the same answer.
BackendReply BackendService::UserNameLogin(const Json& request, const std::string& clientAddress) {
    std::string userName = StringOf(request, "userName");
    std::string password = StringOf(request, "password");
    if (userName.empty() || userName.size() > 64 || password.size() > 256)
        return Error(401, "DETAILS", "UNRECOGNISED");
    const BackendLimits& limits = settings_.limits;
    std::vector<std::pair<std::string, int>> keys = {{"account:" + userName, limits.loginFailuresPerAccount}};
    // Failures count per account and per address, so many names tried from one address are limited
    // too. Without a known address only the account counts.
    if (!clientAddress.empty()) keys.emplace_back("address:" + clientAddress, limits.loginFailuresPerAddress);
    if (auto refused = TooManyAttempts(keys)) return *refused;
    auto row = Store().FindUserName(userName);
    // The hash is computed holding no store connection; a missing user costs the same work as a
    // wrong password.
    BackendReply hashing;
    hashing.nextHashes = true;
    hashing.next = [this, row, password, keys] {
        std::string hash =
            Pbkdf2Hex(password, row ? row->salt : std::string("no-such-user"), kPasswordIterations);
        // A missing account can never be right, whatever its hash, so the storing step reads
        // row->playerId only when there is a row.
        bool right = row && ConstantTimeEquals(hash, row->passwordHash);
        BackendReply storing;
        storing.next = [this, row, right, keys] {
            return InStore([&] {
                if (!right) return Error(401, "DETAILS", "UNRECOGNISED");
                // Takes back the attempt counted on each key by TooManyAttempts, so that right
                // logins do not use up the limit.
                for (const auto& key : keys) Store().ForgetLoginFailure(key.first);
                return Login(row->playerId);
            });
        };
        return storing;
    };
    return hashing;
}

}  // namespace backend
