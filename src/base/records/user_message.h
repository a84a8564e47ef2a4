#pragma once
// One message of the player's inbox, kept in the folder of its kind as <messageID>.dat and never
// uploaded.

#include <cstdint>
#include <string>
#include <string_view>

#include "base/records/user_message_types.h"
#include "engine/core/date_time.h"

inline std::string_view RecordEnumName(UserMessageTypes) {
    return "UserMessagesManager+MessageTypes";
}

struct UserMessage {
    static constexpr std::string_view RecordClassName = "UserMessagesManager+UserMessage";

    int32_t versionCode = 1;
    std::string from;
    std::string subject;
    engine::DateTime date;  // local time
    std::string body;
    std::string icon;  // stored, not shown
    std::string messageID;
    bool read = false;
    UserMessageTypes messageType = UserMessageTypes::UnreadMessage;
    bool isValid = false;

    template <class Visitor>
    void VisitFields(Visitor& v) {
        v.Field("versionCode", versionCode);
        v.Field("from", from);
        v.Field("subject", subject);
        v.Field("date", date);
        v.Field("body", body);
        v.Field("icon", icon);
        v.Field("messageID", messageID);
        v.Field("read", read);
        v.Field("messageType", messageType);
        v.Field("isValid", isValid);
    }

    // The date is set and the id is not empty.
    bool IsValid() const { return date != engine::DateTime::MinValue() && !messageID.empty(); }

    // The template with "{from}", "{subject}", "{body}", "{date}" ("d MMM yyyy, h:mm tt") and
    // "{contents}" (the subject line when there is a subject, then a new line and the body) filled in.
    std::string Format(const std::string& format) const;
};
