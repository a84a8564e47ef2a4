#pragma once
// The memory and disk cache of images named by web address or path.
// This is the minimal form that keeps start-up and loading running; the online subsystem's
// manager replaces it in place.

#include "shell/managers/singleton_behaviour.h"

class ImageCache : public Singleton<ImageCache> {
public:
    void Awake() override;
};
