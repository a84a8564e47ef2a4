/*
 * Has nothing to load, so a successful Awake already reports completion.
 */
#include "online/image_cache.h"

void ImageCache::Awake() {
    if (!AwakeSingleton()) return;
    singletonLoadingWeight = 1.0f;
    isSingletonLoaded = true;
    singletonLoadingPercentComplete = 100.0f;
}
