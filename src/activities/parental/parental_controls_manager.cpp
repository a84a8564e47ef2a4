#include "activities/parental/parental_controls_manager.h"

void ParentalControlsManager::Awake() {
    if (!AwakeSingleton()) return;
    singletonLoadingWeight = 1.0f;
    isSingletonLoaded = true;
    singletonLoadingPercentComplete = 0.0f;
}
