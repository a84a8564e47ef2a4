#pragma once
// Types a text one letter (one whole UTF-8 code point) at a time, with an optional tick sound
// per letter, in game time.

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/ui/text.h"

class ProgressiveText : public engine::Component {
public:
    float timeSeparation = 0.05f;
    float startDelay = 1.0f;
    engine::Ref<engine::ui::Text> text;
    std::string fullString;
    engine::Ref<engine::AudioSource> audioSource;

    bool IsFinished() const { return isFinished_; }
    void StartNewText(const std::string& str, float startDelay);

    void Awake() override;
    void Start() override;

private:
    engine::Routine Type();

    bool isFinished_ = false;
    engine::RoutineHandle typing_;
};
