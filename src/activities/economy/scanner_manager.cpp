/*
 * Reports the manager as fully loaded as soon as its singleton awakes.
 */
#include "activities/economy/scanner_manager.h"

void ScannerManager::Awake() {
    if (!AwakeSingleton()) return;
    singletonLoadingWeight = 1.0f;
    isSingletonLoaded = true;
    singletonLoadingPercentComplete = 100.0f;
}
