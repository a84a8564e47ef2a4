#include "online/account_manager.h"

namespace {

bool IsBlank(const std::string& text) {
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

}  // namespace

bool AccountManager::ShouldAskForDisplayName() const {
    return !userId.empty() && (IsBlank(DisplayName) || askDisplayName_);
}

bool AccountManager::ShouldForceAskForDisplayName() const {
    return !userId.empty() && IsBlank(DisplayName);
}

void AccountManager::Awake() {
    if (!AwakeSingleton()) return;
    singletonLoadingWeight = 1.0f;
    isSingletonLoaded = true;
    singletonLoadingPercentComplete = 100.0f;
}
