#pragma once
// The message kinds of the player's inbox, each kept in its own folder. This is the minimal form
// the storage layer needs; the online subsystem's inbox replaces it.

#include <string>

class UserMessagesManager {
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
};
