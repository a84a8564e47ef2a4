#pragma once
// The player's inbox: unread messages fetched from the backend, messages already read, and local
// messages made from the live messages the backend pushes, each kind in its own folder of the user
// root. It polls the backend every 120 s (30 s after an error, 5 s after the last backend message
// was read) while no message waits, hands out the next waiting message (local ones first) and
// marks it read on the device and on the backend.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/records/user_message.h"
#include "base/records/user_message_types.h"
#include "base/shell/managers/singleton_behaviour.h"
#include "engine/core/date_time.h"

class UserMessagesManager : public Singleton<UserMessagesManager> {
public:
    using MessageTypes = UserMessageTypes;
    using UserMessage = ::UserMessage;

    static std::string ToString(MessageTypes type) { return ::ToString(type); }

    // The message ids of each folder.
    struct UserMessages {
        std::vector<std::string> readMessages;
        std::vector<std::string> unreadMessages;
        std::vector<std::string> localMessages;
        // The read ids, then the unread ids, joined by ",".
        std::string GetMergedMessageIDs() const;
    };

    static constexpr const char* defaultSender = "The Redovovezuvod Ozadod Orozazorav";

    int32_t userMessagesVersion = 1;
    UserMessages userMessages;
    engine::DateTime nextRetrievalTime = engine::DateTime::MinValue();
    float retrievalSeparation = 120.0f;
    float retrievalSeparationOnError = 30.0f;
    float retrievalTimeWhenFinishedReading = 5.0f;
    bool retrievingUnreadMessages = false;

    ~UserMessagesManager() override;
    void Awake() override;
    void Update() override;
    void ResetSingleton() override;

    bool HasUnreadMessages() const;
    // The next waiting message, marked read; nothing when none waits.
    std::optional<UserMessage> GetNextUnreadMessageAndMarkAsRead();
    // A local message; false (nothing stored) for an empty body.
    bool AddLocalMessage(const std::string& title, const std::string& body, const std::string& from,
                         engine::DateTime date);
    // A message from one object of the backend's "unreadMessages" list.
    static UserMessage MessageFromBackendData(const nlohmann::json& data);
    // A live message from the backend: its "title", "body", "from" and "date".
    void OnLiveMessage(const std::string& id, const nlohmann::json& data);
    void LoadMessageIDs();
    std::string GetNewLocalMessageID() const;

private:
    void StartListening();
    void StopListening();
    void RetrieveUnreadMessages();
    void MarkMessageAsRead(UserMessage& message);
    void SendMarkAsRead(const std::string& id);
    void SetNextRetrievalTimeWhenFinishedReading();

    bool loadedIds_ = false;
    int messageListener_ = 0;
    std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};
