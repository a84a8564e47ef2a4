#include "base/shell/components/initializer.h"

#include "base/shell/screens/screen_manager.h"
#include "engine/core/log.h"
#include "engine/services/analytics/analytics_service.h"
#include "engine/services/services.h"

void Initializer::Awake() {
    engine::Log::SetEnabled(false);
    // The engine has no analytics of its own beside the game's analytics service, so there is no
    // second collection to switch off here.
}

void Initializer::OnApplicationFocus(bool focused) {
    if (!focused) return;
    if (ScreenManager* screens = ScreenManager::Manager())
        screens->ApplyCurrentFrameRate(ScreenManager::ScreenGroup::Normal);
    // The game's "EventAppOpen" is the service's own app-open event; the shell sits below the game's
    // analytics front, so it names the service's event directly.
    engine::Services::Get().analytics().LogEvent(engine::AnalyticsNames::EventAppOpen, {});
}
