#pragma once
// The timing of the general-settings request: it goes out only when the device is online and the
// backend client is ready, never sooner than generalSettingsReattemptDuration after the previous
// attempt (whatever ended it), and a reply that has not come within replyTimeout counts as an
// error. A reply to an attempt that already timed out is ignored. Times are seconds of the
// caller's clock (the start-up manager uses unscaled time, so a paused game still retries).

#include <cstdint>

class GeneralSettingsRequest {
public:
    double generalSettingsReattemptDuration = 10.0;
    double replyTimeout = 60.0;

    // The attempt to send now, or 0 when none should go out. The caller sends the request and
    // hands the number back with the reply.
    uint64_t Begin(double now, bool conditionsHold);
    // Ends a timed-out attempt; call it every step.
    void Update(double now);
    // True when the reply should be handed on (a good reply to the current attempt, which ends the
    // request for good); false for an error reply (retried later) or a stale one.
    bool OnReply(uint64_t attempt, bool hasErrors);

    bool isRetrievingGeneralSettings() const { return attempt_ != 0; }
    bool finished() const { return finished_; }
    bool lastAttemptFailed() const { return failed_; }

private:
    uint64_t attempts_ = 0;  // attempts made so far
    uint64_t attempt_ = 0;   // the one on its way, 0 when none
    bool hasSent_ = false;
    double lastSentAt_ = 0.0;
    bool failed_ = false;
    bool finished_ = false;
};
