#pragma once
// The piano: a keyboard built at start from one key template into the key area, white keys from
// `firstKey` with the black keys laid over the gaps, each key with its own clip. The player plays
// it with several fingers and slides from key to key; a pressed key lights up and fades back. A
// tap calls the nearest amoeba, whose PianoBehavior asks where the keys are and plays notes
// through PlayKeyWithErrors.

#include <functional>
#include <memory>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "engine/physics/box_collider2d.h"
#include "engine/render/color.h"
#include "engine/render/sprite_renderer.h"
#include "world/playground/playground_item.h"

class PianoItem : public PlaygroundItem {
public:
    enum class Keys : int {
        C = 0,
        Csh = 1,
        D = 2,
        Dsh = 3,
        E = 4,
        F = 5,
        Fsh = 6,
        G = 7,
        Gsh = 8,
        A = 9,
        Ash = 10,
        B = 11
    };

    struct KeyEntry {
        engine::Ref<engine::SpriteRenderer> sprite;
        Clip audio;
        engine::Vector2 size{0.0f};
        engine::Color naturalColor;
        Keys key = Keys::C;
        int octave = 0;
    };

    // One finger on the keyboard; the key is an entry of `keys`, which is never rebuilt.
    struct TouchEntry {
        const KeyEntry* key = nullptr;
        int touchId = 0;
    };

    static constexpr float whiteKeyZ = -0.001f;
    static constexpr float blackKeyZ = -0.002f;
    static constexpr float playTwoNotesOnErrorProb = 0.8f;
    static constexpr engine::Vector2 blackKeyDimFrac{0.6f, 0.6f};
    static constexpr float colorAnimateSpeed = 4.0f;
    static constexpr int keyTypeCount = 12;

    // Template settings.
    Keys firstKey = Keys::C;
    int numberOfWhiteKeys = 7;
    engine::Ref<engine::GameObject> keyTemplate;
    engine::Ref<engine::BoxCollider2D> keyArea;
    std::vector<Clip> audio;
    int numberOfAudioSources = 5;
    float audioVolume = 1.0f;
    engine::Color whiteKeyColor = engine::Color::white();
    engine::Color whiteKeyPressedColor{0.55f, 0.55f, 0.7f, 1.0f};
    engine::Color blackKeyColor = engine::Color::black();
    engine::Color blackKeyPressedColor{0.4f, 0.4f, 0.6f, 1.0f};

    // Built by the piano.
    engine::Vector2 whiteKeyDim{0.0f}, blackKeyDim{0.0f};
    std::vector<KeyEntry> keys;
    std::vector<engine::Ref<engine::AudioSource>> audioSources;
    std::vector<TouchEntry> touchEntries;
    // The uniform draw in 0..1 of the errors and of the full pool (the engine's by default).
    std::function<float()> randomValue;

    static bool IsWhiteKey(Keys key);
    static bool IsBlackKey(Keys key) { return !IsWhiteKey(key); }
    static int Pitch(Keys key, int octave) { return octave * keyTypeCount + int(key); }

    // ---- For the behaviour
    engine::Vector3 KeyboardBottomPosition(float frac) const;
    engine::Vector3 KeyboardBottomLeftPosition() const { return KeyboardBottomPosition(0); }
    engine::Vector3 KeyboardBottomRightPosition() const { return KeyboardBottomPosition(1); }
    engine::Vector3 GetPlayDirection() const;
    engine::Vector3 KeyboardKeyPosition(Keys key, int octave) const;
    void PlayKeyWithErrors(Keys key, int octave, engine::Vector3 worldPos, float accuracy);
    void ShiftNote(int shiftByKeys, Keys& key, int& octave) const;
    void ConstrainKey(Keys& key, int& octave) const;

    // ---- The keyboard
    void CreateKeys();
    void PlayKey(const KeyEntry& entry);
    void PlayKey(Keys key, int octave);
    bool PlayNoteAtWorldPosition(engine::Vector3 pos);
    const KeyEntry* GetKeyEntryFromScreenPosition(engine::Vector2 screenPos) const;
    const KeyEntry* GetKeyEntryFromWorldPosition(engine::Vector3 worldPos) const;
    engine::Vector2 GetKeyDim(Keys key) const { return IsWhiteKey(key) ? whiteKeyDim : blackKeyDim; }
    engine::Color GetKeyColor(Keys key, bool pressed) const;
    void ClearAllTouchEntries() { touchEntries.clear(); }
    // The index of the note's key on the keyboard; -1 when it is not on it.
    int KeyIndex(Keys key, int octave) const;

    bool ActivateBehavior(AmoebaMaker& amoeba, bool userInitiated) override;
    bool HandleTouchDown(TouchInfo& info) override;
    void HandleTouchMove(TouchInfo& info) override;
    void HandleTouchUp(TouchInfo& info) override;
    void HandleTouchCancel(TouchInfo& info) override;
    void HandleSingleTap(TouchInfo& info) override;
    void SetupForPlacement() override;
    void SetupForPlayground() override;

    void Start() override;
    void Update() override;

private:
    float Draw();
    TouchEntry* FindTouchEntry(int touchId);
    bool loggedMissingClip_ = false;
};
