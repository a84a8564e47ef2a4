#include "engine/services/social/file_social_login.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <sstream>

#include "engine/core/files.h"
#include "engine/core/log.h"

namespace engine {

namespace {

std::string NewTokenText() {
    std::random_device device;
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string token = "local-";
    for (int i = 0; i < 32; ++i) {
        unsigned value = device();
        token.push_back(kDigits[value & 0xf]);
        token.push_back(kDigits[(value >> 4) & 0xf]);
    }
    return token;
}

std::string Hex(const unsigned char* bytes, size_t size) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < size; ++i) {
        out.push_back(kDigits[bytes[i] >> 4]);
        out.push_back(kDigits[bytes[i] & 0xf]);
    }
    return out;
}

// A token the game's backend can check: "zt1.<hex of the id>.<expiry>.<nonce>.<HMAC-SHA256 of
// the rest under the file's signing key>", valid for an hour.
std::string SignedTokenText(const std::string& id, const std::string& key) {
    std::random_device device;
    unsigned char nonce[16];
    for (unsigned char& byte : nonce) byte = static_cast<unsigned char>(device());
    int64_t expiry =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count() +
        3600;
    std::string text = "zt1." + Hex(reinterpret_cast<const unsigned char*>(id.data()), id.size()) + "." +
                       std::to_string(expiry) + "." + Hex(nonce, sizeof nonce);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
         reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest, &length);
    return text + "." + Hex(digest, length);
}

std::vector<std::string> SplitFields(const std::string& text) {
    std::vector<std::string> fields;
    std::stringstream stream(text);
    std::string field;
    while (std::getline(stream, field, ','))
        if (!field.empty()) fields.push_back(field);
    return fields;
}

}  // namespace

FileSocialLogin::FileSocialLogin(MainThreadQueue& queue) : queue_(queue) {}

std::string FileSocialLogin::FilePath() {
    return Files::Combine(Files::DataFolder(), "social_identities.json");
}

template <class Result>
void FileSocialLogin::Post(std::function<void(const Result&)> callback, Result result) {
    std::weak_ptr<int> life = lifetime_;
    queue_.Post([life, callback = std::move(callback), result = std::move(result)] {
        if (!life.expired() && callback) callback(result);
    });
}

void FileSocialLogin::Init(std::function<void()> onInitComplete) {
    initialized_ = true;
    std::weak_ptr<int> life = lifetime_;
    queue_.Post([life, onInitComplete = std::move(onInitComplete)] {
        if (!life.expired() && onInitComplete) onInitComplete();
    });
}

void FileSocialLogin::ActivateApp() {
    Log::Info("Social login: app activated (local test identities)");
}

std::optional<Json> FileSocialLogin::LoadIdentities(std::string* error) const {
    std::string path = FilePath();
    if (!Files::FileExists(path)) {
        *error = "no test identities: " + path + " does not exist";
        return std::nullopt;
    }
    auto file = JsonUtil::ParseFile(path, error);
    if (!file) return std::nullopt;
    const Json* list = JsonUtil::GetArray(*file, "identities");
    if (!list || list->empty()) {
        *error = path + " holds no \"identities\" list";
        return std::nullopt;
    }
    return file;
}

const Json* FileSocialLogin::FindIdentity(const Json& file, const std::string& id) const {
    const Json* list = JsonUtil::GetArray(file, "identities");
    if (!list) return nullptr;
    for (const Json& identity : *list)
        if (JsonUtil::GetString(identity, "id") == id) return &identity;
    return nullptr;
}

void FileSocialLogin::LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                               std::function<void(const SocialLoginResult&)> callback) {
    SocialLoginResult result;
    std::string error;
    auto file = LoadIdentities(&error);
    const Json* identity = nullptr;
    if (file) {
        auto wanted = JsonUtil::GetString(*file, "loginAs");
        identity = wanted ? FindIdentity(*file, *wanted) : &(*JsonUtil::GetArray(*file, "identities"))[0];
        if (!identity) error = "the identity \"" + *wanted + "\" named by loginAs is not in the list";
    }
    auto id = identity ? JsonUtil::GetString(*identity, "id") : std::nullopt;
    auto name = identity ? JsonUtil::GetString(*identity, "name") : std::nullopt;
    if (identity && (!id || id->empty() || !name))
        error = "the test identity needs a text \"id\" and \"name\"";
    if (!error.empty()) {
        Log::Error("Social login failed: " + error);
        result.error = error;
        Post(std::move(callback), std::move(result));
        return;
    }
    SocialAccessToken token;
    // With the file's "signingKey" the token is signed for the game's backend; without one it is
    // a local token that the backend refuses.
    auto key = JsonUtil::GetString(*file, "signingKey");
    token.tokenString = key && key->size() >= 16 ? SignedTokenText(*id, *key) : NewTokenText();
    token.userId = *id;
    token.permissions = permissions;
    token_ = token;
    result.ok = true;
    result.accessToken = token;
    Log::Info("Social login: logged in as test identity " + *id);
    Post(std::move(callback), std::move(result));
}

void FileSocialLogin::LogOut() {
    if (token_) Log::Info("Social login: logged out");
    token_.reset();
}

bool FileSocialLogin::HasPermission(const std::string& permission) const {
    return token_ && std::find(token_->permissions.begin(), token_->permissions.end(), permission) !=
                         token_->permissions.end();
}

void FileSocialLogin::GraphRequest(const std::string& query,
                                   std::function<void(const SocialGraphResult&)> callback) {
    SocialGraphResult result = Answer(query);
    if (!result.ok) Log::Error("Social graph request failed: " + result.error);
    Post(std::move(callback), std::move(result));
}

SocialGraphResult FileSocialLogin::Answer(const std::string& query) const {
    SocialGraphResult result;
    if (!token_) {
        result.error = "not logged in";
        return result;
    }
    std::string error;
    auto file = LoadIdentities(&error);
    const Json* me = file ? FindIdentity(*file, token_->userId) : nullptr;
    if (!me) {
        result.error = error.empty() ? "the logged-in identity is no longer in the test identities" : error;
        return result;
    }
    std::string path = query.substr(0, query.find('?'));
    std::string fieldText;
    if (size_t at = query.find("fields="); at != std::string::npos) {
        fieldText = query.substr(at + 7);
        if (size_t end = fieldText.find('&'); end != std::string::npos) fieldText.resize(end);
    }

    if (path == "/me" || path == "me") {
        std::vector<std::string> fields =
            fieldText.empty() ? std::vector<std::string>{"id", "name"} : SplitFields(fieldText);
        std::string name = JsonUtil::StringOr(*me, "name", "");
        Json answer = Json::object();
        for (const auto& field : fields) {
            if (field == "email" && !HasPermission("email")) continue;
            if (field == "friends") continue;
            if (JsonUtil::Has(*me, field)) {
                answer[field] = (*me)[field];
            } else if (field == "first_name" && !name.empty()) {
                answer[field] = name.substr(0, name.find(' '));
            } else if (field == "last_name" && name.find(' ') != std::string::npos) {
                answer[field] = name.substr(name.find(' ') + 1);
            }
        }
        result.ok = true;
        result.rawResult = JsonUtil::ToText(answer);
        return result;
    }
    if (path == "/me/friends" || path == "me/friends") {
        if (!HasPermission("user_friends")) {
            result.error = "the user_friends permission was not granted";
            return result;
        }
        Json data = Json::array();
        if (const Json* friends = JsonUtil::GetArray(*me, "friends"))
            for (const Json& friendId : *friends) {
                if (!friendId.is_string()) continue;
                Json entry{{"id", friendId}};
                if (const Json* other = FindIdentity(*file, friendId.get<std::string>()))
                    entry["name"] = JsonUtil::StringOr(*other, "name", "");
                data.push_back(entry);
            }
        Json answer{{"data", data}, {"summary", {{"total_count", data.size()}}}};
        result.ok = true;
        result.rawResult = JsonUtil::ToText(answer);
        return result;
    }
    result.error = "the local social login does not answer \"" + path + "\"";
    return result;
}

}  // namespace engine
