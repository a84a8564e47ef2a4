#include "activities/media/gif_service.h"

#include "activities/online/privacy_manager.h"

void GifService::Awake() {
    if (!AwakeSingleton()) return;
    singletonLoadingWeight = 1.0f;
    isSingletonLoaded = true;
    singletonLoadingPercentComplete = 100.0f;
}

bool GifService::PrivacyAllowsSharing() const {
    PrivacyManager* privacy = PrivacyManager::Manager();
    if (!privacy) return false;
    if (privacy->PrivacyAllowsGif()) return true;
    privacy->ShowPrivacyChangeRequiredDialog(
        "You must change your privacy settings to \"" +
            PrivacyManager::GetDescriptivePrivacyType(PrivacyType::Personalized) + "\" or \"" +
            PrivacyManager::GetDescriptivePrivacyType(PrivacyType::NonPersonalized) +
            "\" to share animated GIFs.",
        "You must specify your region before sharing animated GIFs.");
    return false;
}
