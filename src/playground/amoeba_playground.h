#pragma once
// The playground screen. This is the minimal form the amoeba body and the items need (the screen,
// its enclosure to load, its general audio and whether an item waits for placement); the
// playground subsystem replaces it in place.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/guid.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "records/genetics_values.h"
#include "records/traits_values.h"
#include "shell/managers/sound_player.h"
#include "shell/screens/on_screen_notifications.h"
#include "shell/screens/playground_screen_base.h"

class AmoebaMaker;
class PlaygroundItemContainer;

// What one new amoeba of a new enclosure inherits.
struct AmoebaInheritInfo {
    GeneticsValues amoebaGenetics;
    TraitsValues amoebaTraits;
};

class AmoebaPlayground : public PlaygroundScreenBase {
public:
    AmoebaPlayground() = default;
    AmoebaPlayground(const AmoebaPlayground&) = default;

    engine::Guid loadEnclosureGUID;
    engine::Ref<SoundPlayer> soundPlayer;
    // The playground's banner notifications.
    engine::Ref<OnScreenNotifications> onScreenNotifications;
    bool requiresPlacement = false;
    // ---- Minimal form of the launch fields of a new enclosure, as the pond sets them: the model
    // and GUID of the enclosure to create and what its new amoebas inherit, in order.
    engine::Guid newEnclosureGUID;
    std::string enclosureSKU;
    std::vector<AmoebaInheritInfo> inheritInfo;
    void AddInheritInfo(const GeneticsValues& genetics, const TraitsValues& traits) {
        inheritInfo.push_back({genetics, traits});
    }

    bool RequiresPlacement() const { return requiresPlacement; }
    // Plays through the playground's sound player; -1 without one.
    int64_t PlayGeneralAudio(const std::shared_ptr<engine::AudioClip>& clip, float volume, bool looping) {
        SoundPlayer* player = soundPlayer.get();
        return player ? player->PlayAudio(clip, volume, looping) : -1;
    }
    void StopGeneralAudio(int64_t playId) {
        if (SoundPlayer* player = soundPlayer.get()) player->StopAudio(playId);
    }

    // ---- Minimal form of the playground's amoebas, modes, new items and hatching pair, as the
    // eggs and nests use them: the amoebas list, friend mode, edit mode, and the hidden amoeba
    // that an egg hatches, made and placed through hooks that the amoebas' owner sets.
    std::vector<engine::Ref<AmoebaMaker>> amoebas;
    bool loadAsFriendAmoebas = false;
    bool isInEditMode = false;
    engine::Ref<AmoebaMaker> hiddenAmoebaForHatching;
    // Makes the switched-off amoeba that will hatch (at the position); null when none can be made.
    std::function<AmoebaMaker*(engine::Vector3)> makeHiddenAmoeba;
    // Adds a new owned item of the store identifier at the position; null when it cannot.
    std::function<PlaygroundItemContainer*(std::string_view, engine::Vector3)> addAndPlaceNewPlaygroundItem;

    std::vector<AmoebaMaker*> LiveAmoebas() const;
    // More than two amoebas: no egg can come.
    bool HasMaxAmoebas() const { return LiveAmoebas().size() > 2; }
    bool IsInEditMode() const { return isInEditMode; }
    bool IsInPlaygroundMode() const { return !isInEditMode; }
    // Nothing when a hidden amoeba exists, the playground is full or shows a friend's amoebas.
    void CreateHiddenAmoebaForHatching(engine::Vector3 position);
    // The hidden amoeba switched on at the position and listed; null without one.
    AmoebaMaker* HatchHiddenAmoeba(engine::Vector3 position);
    PlaygroundItemContainer* AddAndPlaceNewPlaygroundItem(std::string_view sku, engine::Vector3 position) {
        return addAndPlaceNewPlaygroundItem ? addAndPlaceNewPlaygroundItem(sku, position) : nullptr;
    }
};
