#pragma once
// What an item needs of a mini game around it: a way to play a sound effect once. The mini game's
// controller (an activity, above the world) derives from this, so items find it by walking up.

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

class MiniGameAudio : public engine::Component {
public:
    virtual void PlaySoundEffect(const std::shared_ptr<engine::AudioClip>& clip, float volume) = 0;
};
