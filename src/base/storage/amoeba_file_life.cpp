// The typed pairs of the enclosure's and the account's records: the message folders and ids.

#include "base/storage/amoeba_file.h"

std::string_view AmoebaFile::UserMessageFolder(MessageTypes type) {
    switch (type) {
        case MessageTypes::UnreadMessage:
            return unreadMessagesDirectory;
        case MessageTypes::ReadMessage:
            return readMessagesDirectory;
        case MessageTypes::LocalMessage:
            return localMessagesDirectory;
    }
    engine::Log::Error("Unknown user message type: " + ToString(type));
    return {};
}

bool AmoebaFile::CheckUserMessageID(std::string_view messageId) {
    if (IsSafePathPiece(messageId)) return true;
    engine::Log::Error("Refusing user message id that is not a safe file name: \"" + std::string(messageId) +
                       "\"");
    return false;
}
