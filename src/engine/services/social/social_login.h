#pragma once
// The social login (Facebook on the phone): client initialisation, app activation, log-in with
// read permissions giving an access token and a user id, log-out, and graph requests for the
// player's profile and friends. Results come on the main thread in a later frame. Access tokens
// are secrets: nothing here logs them.

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct SocialAccessToken {
    std::string tokenString;
    std::string userId;
    std::vector<std::string> permissions;
};

struct SocialLoginResult {
    bool ok = false;
    bool cancelled = false;
    std::string error;
    std::optional<SocialAccessToken> accessToken;
};

struct SocialGraphResult {
    bool ok = false;
    std::string error;
    std::string rawResult;  // JSON text
};

class SocialLogin {
public:
    virtual ~SocialLogin() = default;

    virtual void Init(std::function<void()> onInitComplete) = 0;
    virtual bool isInitialized() const = 0;
    virtual void ActivateApp() = 0;
    virtual void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                          std::function<void(const SocialLoginResult&)> callback) = 0;
    virtual void LogOut() = 0;
    virtual bool isLoggedIn() const = 0;
    virtual std::optional<SocialAccessToken> currentAccessToken() const = 0;
    // A GET of the graph, e.g. "/me?fields=email,name,first_name" or "/me/friends".
    virtual void GraphRequest(const std::string& query,
                              std::function<void(const SocialGraphResult&)> callback) = 0;
};

}  // namespace engine
