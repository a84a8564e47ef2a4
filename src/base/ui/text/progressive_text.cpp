/*
 * StartNewText clears the shown text and starts the Type routine, which then shows ever longer
 * beginnings of fullString with a pause after each. One routine at a time owns the text: a new
 * call stops the running one before it replaces the string. IsFinished reads false from the start
 * of a text until the pause after its last letter is over.
 */
#include "base/ui/text/progressive_text.h"

#include "base/ui/text/utf8_text.h"
#include "engine/core/game_object.h"

void ProgressiveText::Awake() {
    text = gameObject().GetComponent<engine::ui::Text>();
}

void ProgressiveText::Start() {
    // The sound is optional. Looping is turned off so that each letter's Play gives one tick
    // rather than a sound that runs on.
    audioSource = gameObject().GetComponent<engine::AudioSource>();
    if (engine::AudioSource* audio = audioSource.get()) audio->setLoop(false);
}

void ProgressiveText::StartNewText(const std::string& str, float delay) {
    // Covers a call that comes before Awake has found the text.
    if (!text) text = gameObject().GetComponent<engine::ui::Text>();
    startDelay = delay;
    // The old routine has to stop before fullString changes, or two routines would write to the
    // same text in turn, the older one with offsets taken from the previous string.
    if (typing_) StopRoutine(typing_);
    typing_ = {};
    fullString = str;
    isFinished_ = false;
    if (engine::ui::Text* t = text.get()) t->setText("");
    typing_ = StartRoutine(Type());
}

engine::Routine ProgressiveText::Type() {
    // An empty string ends the routine at once, with no delay, no sound and isFinished_ left
    // false.
    if (fullString.empty()) co_return;
    co_await engine::WaitSeconds(startDelay);
    // The offsets are in bytes and fall on letter ends. For "aé" they are 1 and 3, so the steps
    // show "a" and then "aé", never half of the second letter.
    for (size_t end : utf8_text::CodePointEnds(fullString)) {
        if (engine::ui::Text* t = text.get()) t->setText(std::string_view(fullString).substr(0, end));
        if (engine::AudioSource* audio = audioSource.get()) audio->Play();
        co_await engine::WaitSeconds(timeSeparation);
    }
    // Reached after the last letter's own pause: 20 letters with a delay of 1 s and 0.05 s each
    // finish after about 2 s.
    isFinished_ = true;
}
