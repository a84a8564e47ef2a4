#include "activities/economy/brick_display_manager.h"

#include "base/shell/screens/screen_manager.h"

void BrickDisplayManager::Awake() {
    if (!AwakeSingleton()) return;
    singletonLoadingWeight = 1.0f;
    isSingletonLoaded = true;
    singletonLoadingPercentComplete = 0.0f;
    // Screens stay overlay canvases until a demo starts.
    if (ScreenManager* screens = ScreenManager::Manager()) screens->makeCanvasesCameraSpace = false;
}
