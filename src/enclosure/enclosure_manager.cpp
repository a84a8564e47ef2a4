/*
 * Reports itself fully loaded as soon as AwakeSingleton accepts this instance.
 */
#include "enclosure/enclosure_manager.h"

void EnclosureManager::Awake() {
    if (!AwakeSingleton()) return;
    singletonLoadingWeight = 1.0f;
    isSingletonLoaded = true;
    singletonLoadingPercentComplete = 100.0f;
}
