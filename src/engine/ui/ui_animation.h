#pragma once
// Small keyframe animations of a UI object for bounce-ins, pulses and fades: named clips of
// tracks (position, scale, rotation, colour, alpha), each a list of keys with an easing curve to
// the next. A clip starts by name, by a trigger, or while a bool parameter is on. Position moves
// the anchored position when the object has a rectangle; alpha goes to a canvas group when there
// is one, else to the graphic's colour.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/ui/easing.h"
#include "engine/ui/event.h"

namespace engine::ui {

struct AnimationKey {
    float time = 0;
    Vector4 value{0.0f};       // x, y, z (position, scale, rotation degrees), r, g, b, a, or x = alpha
    Ease ease = Ease::Linear;  // towards the next key
};

struct AnimationTrack {
    enum class Property { Position, Scale, Rotation, Color, Alpha };
    Property property = Property::Scale;
    std::vector<AnimationKey> keys;
    Vector4 Sample(float time) const;
};

struct AnimationClip {
    std::string name;
    std::vector<AnimationTrack> tracks;
    bool loop = false;
    std::string parameter;  // a trigger or bool that starts it
    float length() const;
};

class UiAnimation final : public Component {
public:
    std::vector<AnimationClip> clips;
    bool ignoreTimeScale = true;
    std::string playOnEnable;  // a clip started when the object is switched on
    Event<const std::string&> onClipFinished;

    void Play(std::string_view clip);
    void Stop();
    bool isPlaying() const { return playing_ >= 0; }
    std::string currentClip() const;
    // Starts the clips bound to the trigger.
    void SetTrigger(std::string_view parameter);
    // While on, the clip bound to it plays (and loops if it loops); off stops it at its start.
    void SetBool(std::string_view parameter, bool on);
    bool GetBool(std::string_view parameter) const;

    // A one-off clip of one track from `from` to `to`.
    void Tween(AnimationTrack::Property property, Vector4 from, Vector4 to, float duration,
               Ease ease = Ease::OutQuad);

    void OnEnable() override;
    void Update() override;

private:
    void Apply(const AnimationClip& clip, float time);
    int Find(std::string_view name) const;

    int playing_ = -1;
    float time_ = 0;
    std::vector<std::pair<std::string, bool>> bools_;
};

}  // namespace engine::ui
