#pragma once
// The merchandise shop.
// This is the minimal form that keeps start-up and loading running; the economy subsystem's
// manager replaces it in place.

#include "base/online_events/backend_event_response.h"
#include "base/shell/managers/singleton_behaviour.h"

class ShopifyManager : public Singleton<ShopifyManager> {
public:
    int merchandiseInfoVersion = 0;
    static inline int colorCodesVersion = 0;

    // Keeps no merchandise in this form, so a reply changes nothing.
    void ProcessMerchandiseSettings(const BackendEventResponse&) {}
    bool NotifyNotEnoughRAM() const { return false; }
    // Whether the merchandise shop may be used: never in this form.
    static bool AllowShopify() { return false; }

    void Awake() override;
};
