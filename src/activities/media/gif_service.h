#pragma once
// GIF recording and sharing, with the award contests.
// This is the minimal form that keeps start-up and loading running; the media subsystem's
// manager replaces it in place.

#include "base/online_events/backend_event_response.h"
#include "base/shell/managers/singleton_behaviour.h"

class GifService : public Singleton<GifService> {
public:
    int animatedGIFAwardsVersion = 0;  // sent with the general-settings request

    // Recording is never switched off for lack of memory in this form.
    bool NotifyNotEnoughRAM() const { return false; }
    // Whether an animated GIF may be shared now: while the privacy choice forbids it, the privacy
    // dialog offers to change it and the answer is false.
    bool PrivacyAllowsSharing() const;
    // Keeps no award list in this form, so a reply changes nothing.
    void ProcessAnimatedGIFAwardsInfo(const BackendEventResponse&) {}

    void Awake() override;
};
