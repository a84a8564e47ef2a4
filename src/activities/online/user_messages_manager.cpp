/*
 * Keeps messages as files through AmoebaFile and their ids in three lists, which must change
 * together. Update asks the backend for unread messages when none waits, and the reply rewrites
 * the unread files and reloads the lists. Live messages arrive through a listener on
 * BrickClientManager and become local messages. GetNextUnreadMessageAndMarkAsRead takes an id from
 * the lists, loads its file and passes the message to MarkMessageAsRead, which updates files and
 * lists. Callbacks that use this object hold a weak pointer to lifetime_ and do nothing once it
 * has expired.
 */
#include "activities/online/user_messages_manager.h"

#include <algorithm>
#include <charconv>

#include "activities/online/account_manager.h"
#include "activities/online/backend_dates.h"
#include "base/online_events/brick_client_manager.h"
#include "base/online_events/log_event_requests.h"
#include "base/storage/amoeba_file.h"
#include "engine/core/log.h"
#include "engine/services/json_util.h"
#include "engine/services/services.h"

namespace {

using Json = nlohmann::json;

// The search goes on after the inserted text, so a value that contains the placeholder isn't
// expanded again and can't loop for ever: {from} replaced by a{from} is done after one pass. The
// placeholder must not be empty, since an empty one is found at each position.
void ReplaceAll(std::string& text, std::string_view what, const std::string& with) {
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

// The whole text must be a number that fits 64 bits: "12" gives 12, while "12a", an empty text or
// an overflowing number gives nothing.
std::optional<int64_t> IdNumber(const std::string& id) {
    int64_t value = 0;
    auto [end, error] = std::from_chars(id.data(), id.data() + id.size(), value);
    if (error != std::errc() || end != id.data() + id.size()) return std::nullopt;
    return value;
}

void RemoveId(std::vector<std::string>& ids, const std::string& id) {
    ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end());
}

}  // namespace

std::string UserMessage::Format(const std::string& format) const {
    // Subject Hi and body Hello give a line break, "Subject: Hi", a line break and Hello; without
    // a subject just a line break and Hello remain.
    std::string contents = (subject.empty() ? std::string() : "\nSubject: " + subject) + "\n" + body;
    std::string text = format;
    ReplaceAll(text, "{from}", from);
    ReplaceAll(text, "{subject}", subject);
    ReplaceAll(text, "{body}", body);
    ReplaceAll(text, "{date}", date.ToString("d MMM yyyy, h:mm tt"));
    ReplaceAll(text, "{contents}", contents);
    return text;
}

std::string UserMessagesManager::UserMessages::GetMergedMessageIDs() const {
    std::string out;
    for (const auto* list : {&readMessages, &unreadMessages})
        for (const std::string& id : *list) out += (out.empty() ? "" : ",") + id;
    return out;
}

UserMessagesManager::~UserMessagesManager() {
    StopListening();
}

void UserMessagesManager::Awake() {
    if (!AwakeSingleton()) return;
    singletonLoadingWeight = 1.0f;
    isSingletonLoaded = true;
    singletonLoadingPercentComplete = 100.0f;
    StartListening();
}

// A listener id of 0 means not listening, so repeated calls don't register twice, and a call
// without a client leaves it to Update to try again.
void UserMessagesManager::StartListening() {
    BrickClientManager* client = BrickClientManager::Manager();
    if (!client || messageListener_) return;
    std::weak_ptr<int> life = lifetime_;
    messageListener_ = client->AddMessageListener([this, life](const std::string& id, const Json& data) {
        if (!life.expired()) OnLiveMessage(id, data);
    });
}

void UserMessagesManager::StopListening() {
    if (!messageListener_) return;
    if (BrickClientManager* client = BrickClientManager::Manager()) client->RemoveListener(messageListener_);
    messageListener_ = 0;
}

void UserMessagesManager::ResetSingleton() {
    SingletonBehaviour::ResetSingleton();
    if (!isPersistent) StopListening();
}

void UserMessagesManager::LoadMessageIDs() {
    userMessages.unreadMessages = AmoebaFile::LoadMessageIDs(MessageTypes::UnreadMessage);
    userMessages.readMessages = AmoebaFile::LoadMessageIDs(MessageTypes::ReadMessage);
    userMessages.localMessages = AmoebaFile::LoadMessageIDs(MessageTypes::LocalMessage);
}

bool UserMessagesManager::HasUnreadMessages() const {
    return !userMessages.unreadMessages.empty() || !userMessages.localMessages.empty();
}

// A check that fails puts the poll off to a later frame. nextRetrievalTime begins at the lowest
// date, so the first poll waits only for the network, the sign-in and an empty inbox.
void UserMessagesManager::Update() {
    if (Manager() != this) return;
    // The client may come after this manager in the start-up order.
    if (!messageListener_) StartListening();
    // Must come before HasUnreadMessages is asked, or messages stored in an earlier run would go
    // unnoticed.
    if (!loadedIds_) {
        loadedIds_ = true;
        LoadMessageIDs();
    }
    if (retrievingUnreadMessages) return;
    if (!engine::Services::Get().device().isInternetReachable()) return;
    AccountManager* account = AccountManager::Manager();
    if (!account || !account->isAuthenticated()) return;
    if (engine::DateTime::Now() < nextRetrievalTime) return;
    if (HasUnreadMessages()) return;
    RetrieveUnreadMessages();
}

void UserMessagesManager::RetrieveUnreadMessages() {
    retrievingUnreadMessages = true;
    std::weak_ptr<int> life = lifetime_;
    LogEventRequest_GetUnreadMessages request;
    request.Set_userMessagesVersion(userMessagesVersion);
    request.Send([this, life](const BackendEventResponse& reply) {
        if (life.expired()) return;
        retrievingUnreadMessages = false;
        if (reply.HasErrors) {
            engine::Log::Error("Error retrieving unread messages: " + engine::JsonUtil::ToText(reply.Errors));
            nextRetrievalTime = engine::DateTime::Now().AddSeconds(retrievalSeparationOnError);
            return;
        }
        nextRetrievalTime = engine::DateTime::Now().AddSeconds(retrievalSeparation);
        // Reached only on success: an error leaves the stored messages as they were. Wiping the
        // folder first drops messages that the backend no longer lists.
        AmoebaFile::DeleteMessagesDirectory(MessageTypes::UnreadMessage);
        userMessages.unreadMessages.clear();
        if (const Json* list = engine::JsonUtil::GetArray(reply.ScriptData, "unreadMessages"))
            for (const Json& data : *list) {
                if (!data.is_object()) continue;
                UserMessage message = MessageFromBackendData(data);
                AmoebaFile::SaveUserMessage(message);
            }
        LoadMessageIDs();
        // Read on the device while the backend still lists them as unread: marked read again.
        std::vector<std::string> again;
        // The ids are collected first because MarkMessageAsRead erases from unreadMessages, which
        // would break this loop's iterators.
        for (const std::string& id : userMessages.unreadMessages)
            if (std::find(userMessages.readMessages.begin(), userMessages.readMessages.end(), id) !=
                userMessages.readMessages.end())
                again.push_back(id);
        for (const std::string& id : again) {
            if (auto message = AmoebaFile::LoadUserMessage<UserMessage>(id)) {
                MarkMessageAsRead(*message);
            } else {
                SendMarkAsRead(id);
            }
        }
    });
}

UserMessage UserMessagesManager::MessageFromBackendData(const Json& data) {
    UserMessage message;
    try {
        if (auto id = data.find("messageid"); id != data.end()) {
            // The number 42 becomes "42"; a negative number or a text gives an empty id.
            message.messageID =
                id->is_number_integer() && id->get<int64_t>() >= 0 ? std::to_string(id->get<int64_t>()) : "";
        }
        message.read = engine::JsonUtil::GetBool(data, "read").value_or(false);
        message.messageType = message.read ? MessageTypes::ReadMessage : MessageTypes::UnreadMessage;
        message.from = engine::JsonUtil::GetString(data, "from").value_or("");
        message.subject = engine::JsonUtil::GetString(data, "subject").value_or("");
        message.body = engine::JsonUtil::GetString(data, "body").value_or("");
        message.icon = engine::JsonUtil::GetString(data, "icon").value_or("");
        std::string date = engine::JsonUtil::GetString(data, "date").value_or("");
        message.date = ParseBackendDate(date).value_or(engine::DateTime::MinValue());
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Exception parsing UserMessage data: ") + e.what());
    }
    return message;
}

std::optional<UserMessage> UserMessagesManager::GetNextUnreadMessageAndMarkAsRead() {
    if (userMessages.unreadMessages.empty() && userMessages.localMessages.empty()) return std::nullopt;
    for (std::vector<std::string>* list : {&userMessages.localMessages, &userMessages.unreadMessages}) {
        while (!list->empty()) {
            // A copy, because RemoveId erases the element it came from.
            std::string id = list->front();
            if (auto message = AmoebaFile::LoadUserMessage<UserMessage>(id)) {
                RemoveId(*list, id);
                MarkMessageAsRead(*message);
                SetNextRetrievalTimeWhenFinishedReading();
                return message;
            }
            // The file can't be loaded: the id is dropped and reported as read, and the loop tries
            // the next. An id leaves the list on each pass, so the loop ends.
            RemoveId(*list, id);
            SendMarkAsRead(id);
        }
    }
    SetNextRetrievalTimeWhenFinishedReading();
    return std::nullopt;
}

// The old files go before the read copy is saved, since the delete is given just the id and could
// take the new file with it. A local message ends here: it isn't kept as read and the backend
// isn't told.
void UserMessagesManager::MarkMessageAsRead(UserMessage& message) {
    AmoebaFile::DeleteUserMessageFiles(message.messageID);
    if (message.messageType == MessageTypes::LocalMessage) {
        RemoveId(userMessages.localMessages, message.messageID);
        return;
    }
    RemoveId(userMessages.unreadMessages, message.messageID);
    message.read = true;
    message.messageType = MessageTypes::ReadMessage;
    AmoebaFile::SaveUserMessage(message);
    // RetrieveUnreadMessages passes messages whose id is already listed as read, so the id is
    // added only when absent.
    if (std::find(userMessages.readMessages.begin(), userMessages.readMessages.end(), message.messageID) ==
        userMessages.readMessages.end())
        userMessages.readMessages.push_back(message.messageID);
    SendMarkAsRead(message.messageID);
}

// A failure is just logged and the message stays read on the device. If the backend lists it as
// unread again, RetrieveUnreadMessages sends the mark once more.
void UserMessagesManager::SendMarkAsRead(const std::string& id) {
    LogEventRequest_MarkMessagesAsRead request;
    request.Set_userMessagesVersion(userMessagesVersion).Set_messages(id);
    request.Send([](const BackendEventResponse& reply) {
        if (reply.HasErrors)
            engine::Log::Error("Error when marking message as read on server: " +
                               engine::JsonUtil::ToText(reply.Errors));
    });
}

// With a retrieval at 12:00:00 the next is due at 12:02:00; reading the last backend message at
// 12:00:20 moves it to 12:00:25. Local messages may still wait, and Update holds the poll back
// until they are read too.
void UserMessagesManager::SetNextRetrievalTimeWhenFinishedReading() {
    if (userMessages.unreadMessages.empty())
        nextRetrievalTime = engine::DateTime::Now().AddSeconds(retrievalTimeWhenFinishedReading);
}

void UserMessagesManager::OnLiveMessage(const std::string& id, const Json& data) {
    try {
        engine::Log::Info("Received socket message: " + id);
        std::string title = engine::JsonUtil::GetString(data, "title").value_or("");
        std::string body = engine::JsonUtil::GetString(data, "body").value_or("");
        std::string from = engine::JsonUtil::GetString(data, "from").value_or("");
        std::string dateText = engine::JsonUtil::GetString(data, "date").value_or("");
        engine::DateTime date = engine::DateTime::Now();
        // No date means now, but a date that can't be parsed becomes the lowest date.
        if (!dateText.empty()) date = ParseBackendDate(dateText).value_or(engine::DateTime::MinValue());
        AddLocalMessage(title, body, from, date);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("UserMessagesManager: a live message was dropped: ") + e.what());
    }
}

// Milliseconds since 1970 by local time. If that isn't above the last local id, the last id plus
// one is taken: with 5000 on the clock and "5000" last, the result is "5001". This keeps apart
// messages made within one millisecond or after the clock went back.
std::string UserMessagesManager::GetNewLocalMessageID() const {
    engine::DateTime epoch(1970, 1, 1, 0, 0, 0, 0, engine::DateTimeKind::Local);
    int64_t id = (engine::DateTime::Now() - epoch).Ticks() / engine::TimeSpan::TicksPerMillisecond;
    if (!userMessages.localMessages.empty())
        if (auto last = IdNumber(userMessages.localMessages.back()); last && *last >= id) id = *last + 1;
    return std::to_string(id);
}

bool UserMessagesManager::AddLocalMessage(const std::string& title, const std::string& body,
                                          const std::string& from, engine::DateTime date) {
    if (body.empty()) return false;
    UserMessage message;
    message.versionCode = 1;
    message.read = false;
    message.messageType = MessageTypes::LocalMessage;
    message.from = from.empty() ? defaultSender : from;
    message.subject = title;
    message.body = body;
    message.date = date;
    message.icon.clear();
    message.isValid = true;
    message.messageID = GetNewLocalMessageID();
    AmoebaFile::SaveUserMessage(message);
    userMessages.localMessages.push_back(message.messageID);
    return true;
}
