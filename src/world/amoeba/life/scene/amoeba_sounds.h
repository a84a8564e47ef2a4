#pragma once
// An amoeba's voice: seven kinds of sound, each a clip set of the asset manager, played through
// the amoeba's own sound player as positional sound.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "base/geometry/float_range.h"
#include "engine/audio/audio_clip.h"
#include "world/amoeba/body/amoeba_object.h"

class AmoebaLifeLink;
class SoundPlayer;

class AmoebaSounds : public AmoebaObject {
public:
    enum class Sounds {
        None = -1,
        Purr = 0,
        Excited = 1,
        Angry = 2,
        Happy = 3,
        Curious = 4,
        Effort = 5,
        Eating = 6
    };
    using Clip = std::shared_ptr<engine::AudioClip>;

    // One kind of sound of one amoeba.
    class AmoebaSound {
    public:
        AmoebaSound(Sounds soundType, AmoebaLifeLink* amoebaMaker, std::vector<Clip> clips);

        Sounds soundType() const { return soundType_; }
        // The id of the last start while the sound player still plays it, else -1.
        int64_t playId() const;
        void Play();
        void PlayWithAutoFadeOut(float duration);
        void Stop();

        AmoebaLifeLink* amoebaMaker = nullptr;
        std::vector<Clip> clips;

    private:
        SoundPlayer* Player() const;
        Sounds soundType_;
        int64_t playId_ = -1;
    };

    static constexpr float effortSoundProbability = 1.0f;
    static constexpr std::array<Sounds, 7> creationOrder = {Sounds::Angry, Sounds::Excited, Sounds::Purr,
                                                            Sounds::Happy, Sounds::Curious, Sounds::Effort,
                                                            Sounds::Eating};

    bool disableStartSounds = false;
    Range::FloatRange effortSoundDuration{0.2f, 0.4f};
    // In creation order.
    std::vector<std::pair<Sounds, std::unique_ptr<AmoebaSound>>> amoebaSounds;
    // Found above at Awake when left unset.
    AmoebaLifeLink* amoeba = nullptr;

    AmoebaSounds() = default;
    AmoebaSounds(const AmoebaSounds& other);

    static std::string_view ToString(Sounds sound);

    void StartAmoebaSound(Sounds soundType);
    void StartAmoebaSoundWithAutoFadeOut(Sounds soundType, float duration);
    void StopAmoebaSound(Sounds soundType);
    void StopAllSounds();
    void PlayShortEffortSound();
    AmoebaSound* GetAmoebaSound(Sounds soundType) const;

    // Fills the kinds from the asset manager's clip sets (nothing without one).
    void CreateSounds();
    // Positional sound from the registry's depth and the enclosure's size (in an enclosure only).
    void SetUpPositionalSound();

    void Awake() override;
    void Start() override;

private:
    // A scene without an asset manager (an example's) has no clips: its amoebas stay silent.
    bool silent_ = false;
    mutable uint32_t toldSilent_ = 0;  // the kinds asked for and told about, one bit each
};
