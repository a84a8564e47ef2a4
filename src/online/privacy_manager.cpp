/*
 * Reports itself loaded at once and tells whether the region is a listed one.
 */
#include "online/privacy_manager.h"

#include <algorithm>

void PrivacyManager::Awake() {
    if (!AwakeSingleton()) return;
    singletonLoadingWeight = 1.0f;
    isSingletonLoaded = true;
    singletonLoadingPercentComplete = 100.0f;
}

bool PrivacyManager::IsUnknownRegion() const {
    // The match is exact: "europe" would be unknown, leaving the consent gates to privacyType.
    return std::find(regions.begin(), regions.end(), region) == regions.end();
}
