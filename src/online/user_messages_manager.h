#pragma once
// The player's inbox; its message kinds are each kept in their own folder. This is the minimal
// form the storage layer and start-up need; the online subsystem's inbox replaces it in place.

#include <string>

#include "shell/managers/singleton_behaviour.h"

class UserMessagesManager : public Singleton<UserMessagesManager> {
public:
    enum class MessageTypes { UnreadMessage = 0, ReadMessage = 1, LocalMessage = 2 };

    // The enumerator's name, or the number for a value that names none.
    static std::string ToString(MessageTypes type) {
        switch (type) {
            case MessageTypes::UnreadMessage:
                return "UnreadMessage";
            case MessageTypes::ReadMessage:
                return "ReadMessage";
            case MessageTypes::LocalMessage:
                return "LocalMessage";
        }
        return std::to_string(static_cast<int>(type));
    }

    void Awake() override;
};
