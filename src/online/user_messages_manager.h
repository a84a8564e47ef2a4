#pragma once
// The player's inbox; its message kinds are each kept in their own folder. This is the minimal
// form the storage layer and start-up need; the online subsystem's inbox replaces it in place.

#include <string>

#include "records/user_message_types.h"
#include "shell/managers/singleton_behaviour.h"

class UserMessagesManager : public Singleton<UserMessagesManager> {
public:
    using MessageTypes = UserMessageTypes;

    static std::string ToString(MessageTypes type) { return ::ToString(type); }

    void Awake() override;
};
