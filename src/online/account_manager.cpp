/*
 * Holds the current account and hands itself to the storage layer as its account link, from the
 * constructor or from Awake.
 */
#include "online/account_manager.h"

#include "storage/amoeba_file.h"

namespace {

bool IsBlank(const std::string& text) {
    // An empty text finds nothing either and counts as blank; " \t" is blank, " a" is not.
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

}  // namespace

bool AccountManager::ShouldAskForDisplayName() const {
    return !userId.empty() && (IsBlank(DisplayName) || askDisplayName_);
}

bool AccountManager::ShouldForceAskForDisplayName() const {
    return !userId.empty() && IsBlank(DisplayName);
}

AccountManager::AccountManager() {
    if (Manager() == this) AmoebaFile::SetAccountLink(this);
}

void AccountManager::Awake() {
    if (!AwakeSingleton()) return;
    AmoebaFile::SetAccountLink(this);
    singletonLoadingWeight = 1.0f;
    isSingletonLoaded = true;
    singletonLoadingPercentComplete = 100.0f;
}

void AccountManager::SwitchAccount(std::string newUserId, LoginType newLoginType) {
    // Must precede the assignment: CurrentUserId answers from userId, so afterwards the link names
    // the new account.
    AmoebaFile::FlushPendingSaves();
    userId = std::move(newUserId);
    loginType = newLoginType;
}
