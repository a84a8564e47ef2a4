#pragma once
// The desktop's social login: test identities read from "social_identities.json" in the data
// folder; it never reaches the network. The file:
//   {"loginAs": "10001",
//    "identities": [{"id": "10001", "name": "Ann Example", "email": "ann@example.com",
//                    "first_name": "Ann", "last_name": "Example", "locale": "en_GB",
//                    "friends": ["10002"]}, ...]}
// "signingKey" (optional, at least 16 characters) signs the access tokens so that the game's
// backend, which reads the same file, accepts them as these identities.
// "loginAs" (optional) picks the identity to log in as, else the first one. Only "id" and "name"
// are required. The e-mail is given only with the "email" permission, friends only with
// "user_friends". A log-in makes a fresh random access token, kept in memory only.

#include <memory>
#include <optional>
#include <string>

#include "engine/services/json_util.h"
#include "engine/services/main_thread_queue.h"
#include "engine/services/social/social_login.h"

namespace engine {

class FileSocialLogin : public SocialLogin {
public:
    explicit FileSocialLogin(MainThreadQueue& queue);

    void Init(std::function<void()> onInitComplete) override;
    bool isInitialized() const override { return initialized_; }
    void ActivateApp() override;
    void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                  std::function<void(const SocialLoginResult&)> callback) override;
    void LogOut() override;
    bool isLoggedIn() const override { return token_.has_value(); }
    std::optional<SocialAccessToken> currentAccessToken() const override { return token_; }
    void GraphRequest(const std::string& query,
                      std::function<void(const SocialGraphResult&)> callback) override;

    static std::string FilePath();  // <data folder>/social_identities.json

private:
    std::optional<Json> LoadIdentities(std::string* error) const;
    const Json* FindIdentity(const Json& file, const std::string& id) const;
    SocialGraphResult Answer(const std::string& query) const;
    bool HasPermission(const std::string& permission) const;
    template <class Result>
    void Post(std::function<void(const Result&)> callback, Result result);

    MainThreadQueue& queue_;
    bool initialized_ = false;
    std::optional<SocialAccessToken> token_;
    std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};

}  // namespace engine
