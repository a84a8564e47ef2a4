#pragma once
// The current account. This is the minimal form the storage layer needs (who is logged in and
// how); the online subsystem's account manager, with login, authentication and downloads,
// replaces it. One instance is the Manager while it lives; a second one logs an error and stays
// unregistered.

#include <string>

#include "online/login_type.h"

class AccountManager {
public:
    AccountManager();
    ~AccountManager();
    AccountManager(const AccountManager&) = delete;
    AccountManager& operator=(const AccountManager&) = delete;

    static AccountManager* Manager();

    std::string userId;  // the backend user id, may be empty
    LoginType loginType = LoginType::None;

    bool IsSocialLinked() const { return loginType == LoginType::Facebook; }
};
