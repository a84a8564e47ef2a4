#pragma once
// The playground screen. This is the minimal form the amoeba body and the items need (the screen,
// its enclosure to load, its general audio and whether an item waits for placement); the
// playground subsystem replaces it in place.

#include <cstdint>
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/core/guid.h"
#include "engine/core/object.h"
#include "shell/managers/sound_player.h"
#include "shell/screens/on_screen_notifications.h"
#include "shell/screens/playground_screen_base.h"

class AmoebaPlayground : public PlaygroundScreenBase {
public:
    AmoebaPlayground() = default;
    AmoebaPlayground(const AmoebaPlayground&) = default;

    engine::Guid loadEnclosureGUID;
    engine::Ref<SoundPlayer> soundPlayer;
    // The playground's banner notifications.
    engine::Ref<OnScreenNotifications> onScreenNotifications;
    bool requiresPlacement = false;

    bool RequiresPlacement() const { return requiresPlacement; }
    // Plays through the playground's sound player; -1 without one.
    int64_t PlayGeneralAudio(const std::shared_ptr<engine::AudioClip>& clip, float volume, bool looping) {
        SoundPlayer* player = soundPlayer.get();
        return player ? player->PlayAudio(clip, volume, looping) : -1;
    }
    void StopGeneralAudio(int64_t playId) {
        if (SoundPlayer* player = soundPlayer.get()) player->StopAudio(playId);
    }
};
