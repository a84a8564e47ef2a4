#pragma once
// The current account: who is logged in and how, and the account facts the start-up prompts and
// the support mail read. This is the minimal form: there is no backend login yet, so the account
// is never authenticated and its record lives in memory; the online subsystem's account manager,
// with login, authentication and downloads, replaces it in place.

#include <cstdint>
#include <string>

#include "records/login_type.h"
#include "shell/managers/singleton_behaviour.h"
#include "storage/storage_links.h"

class AccountManager : public Singleton<AccountManager>, public AccountLink {
public:
    // The instance that holds the manager slot is the storage layer's account.
    AccountManager();

    std::string userId;  // the backend user id, may be empty
    std::string DisplayName;
    LoginType loginType = LoginType::None;
    bool isDownloading = false;
    bool isAuthenticated = false;   // logged in to an available backend (never, in this form)
    bool isAuthenticating = false;  // a login or log-out is in progress

    // Makes another account the current one; every save still on its way to the old account's
    // folder reaches the disk first.
    void SwitchAccount(std::string newUserId, LoginType newLoginType);

    bool IsSocialLinked() const { return loginType == LoginType::Facebook; }
    // The display name is blank after trimming (or the account asks again). An account without a
    // backend user id has no name to ask for.
    bool ShouldAskForDisplayName() const;
    bool ShouldForceAskForDisplayName() const;

    int64_t NumberOfLaunches = 0;
    int64_t NumberOfUniqueDayLaunches = 0;
    int64_t LastRateAppUniqueDay = -1;  // negative: never asked
    bool DoNotAskRateApp = false;

    // Marks the records of a new device account; there are none to mark in this form.
    void CheckForNewDeviceAccount() {}
    static void InitializeFacebook() {}

    void Awake() override;

    std::string CurrentUserId() const override { return userId; }
    LoginType CurrentLoginType() const override { return loginType; }

private:
    bool askDisplayName_ = false;
};
