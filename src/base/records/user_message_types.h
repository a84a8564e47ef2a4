#pragma once
// The kinds of inbox messages; each kind is kept in a folder of its own.

#include <string>

enum class UserMessageTypes { UnreadMessage = 0, ReadMessage = 1, LocalMessage = 2 };

// The enumerator's name, or the number for a value that names none.
inline std::string ToString(UserMessageTypes type) {
    switch (type) {
        case UserMessageTypes::UnreadMessage:
            return "UnreadMessage";
        case UserMessageTypes::ReadMessage:
            return "ReadMessage";
        case UserMessageTypes::LocalMessage:
            return "LocalMessage";
    }
    return std::to_string(static_cast<int>(type));
}
