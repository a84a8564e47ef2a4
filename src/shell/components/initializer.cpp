/*
 * Turns engine logging off on waking, and on each gain of focus reapplies the frame rate and logs
 * an app-open event, even when there is no screen manager.
 */
#include "shell/components/initializer.h"

#include "engine/core/log.h"
#include "engine/services/analytics/analytics_service.h"
#include "engine/services/services.h"
#include "shell/screens/screen_manager.h"

void Initializer::Awake() {
    engine::Log::SetEnabled(false);
}

void Initializer::OnApplicationFocus(bool focused) {
    if (!focused) return;
    if (ScreenManager* screens = ScreenManager::Manager())
        screens->ApplyCurrentFrameRate(ScreenManager::ScreenGroup::Normal);
    engine::Services::Get().analytics().LogEvent(engine::AnalyticsNames::EventAppOpen, {});
}
