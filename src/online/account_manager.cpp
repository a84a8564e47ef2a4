#include "online/account_manager.h"

#include "engine/core/log.h"

namespace {
AccountManager* current = nullptr;
}

AccountManager::AccountManager() {
    if (current) {
        engine::Log::Error("A second AccountManager was created; only the first one is used");
        return;
    }
    current = this;
}

AccountManager::~AccountManager() {
    if (current == this) current = nullptr;
}

AccountManager* AccountManager::Manager() {
    return current;
}
