/*
 * Keeps at most one request in flight: Begin hands out a rising attempt number, held in attempt_
 * until OnReply or the timeout in Update clears it, and a good reply closes the request for good.
 */
#include "startup/general_settings_request.h"

#include "engine/core/log.h"

uint64_t GeneralSettingsRequest::Begin(double now, bool conditionsHold) {
    Update(now);
    if (finished_ || attempt_ != 0 || !conditionsHold) return 0;
    // The gap counts from the last send: with the default 10 and 60 seconds, an attempt sent at 0
    // times out at 60 and is resent in that same call.
    if (hasSent_ && now - lastSentAt_ < generalSettingsReattemptDuration) return 0;
    hasSent_ = true;
    lastSentAt_ = now;
    failed_ = false;
    attempt_ = ++attempts_;
    return attempt_;
}

void GeneralSettingsRequest::Update(double now) {
    if (attempt_ == 0 || now - lastSentAt_ < replyTimeout) return;
    engine::Log::Info("Could not retrieve general settings: no reply came in time");
    attempt_ = 0;
    failed_ = true;
}

bool GeneralSettingsRequest::OnReply(uint64_t attempt, bool hasErrors) {
    if (finished_ || attempt == 0 || attempt != attempt_) return false;
    attempt_ = 0;
    if (hasErrors) {
        failed_ = true;
        return false;
    }
    finished_ = true;
    return true;
}
