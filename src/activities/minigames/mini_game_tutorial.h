#pragma once
// A mini game's tutorial: a dialog (MiniGameTutorialScreen) that walks through its steps, each a
// placeholder rectangle in the scene (MiniGameTutorialInfo) with a message, a button text and
// pictures shown only during that step. A box with the message and the button
// (MiniGameTutorialBox) glides from step to step; the button moves on, though not twice within
// half a second of a change; after the last step the box glides away below and the screen
// reports completion. Whether the player has seen it is the game's manager's flag.
//
//   screen.onComplete.push_back([&](MiniGameTutorialScreen*) { manager.SetHasSeenTutorial(true); });
//   screen.StartTutorial();

#include <functional>
#include <string>
#include <vector>

#include "activities/minigames/mini_game_dialogs.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace MiniGame {

class MiniGameTutorialScreen;

// One step: where the box goes, what it says, which pictures fade in meanwhile.
class MiniGameTutorialInfo : public engine::Component {
public:
    using FadeDone = std::function<void(MiniGameTutorialInfo*, bool fadeIn)>;

    std::string tutorialMessage;
    std::string buttonText;
    int tutorialOrder = 0;
    std::vector<engine::Ref<engine::ui::Image>> fadeImages;
    engine::RoutineHandle fadeImagesCoroutine;
    engine::Ref<engine::ui::RectTransform> rectTransform;

    static constexpr float fadeSpeed = 25.0f;

    // The step's own image only marks a place: it is switched off.
    void Awake() override;
    void FadeInImages(FadeDone callback);
    void FadeOutImages(FadeDone callback);
    void ImmediateFadeOutImages();
    void EndFadeCoroutine();
    // The centre of the step's rectangle in its parent.
    engine::Vector2 GetTargetPosition() const;

private:
    void Fade(bool fadeIn, FadeDone callback);
    engine::Routine FadeRoutine(bool fadeIn, FadeDone callback);
};

// The moving box with the message and the button.
class MiniGameTutorialBox : public MiniGameDialogBox {
public:
    engine::Ref<engine::ui::Text> messageText;
    engine::Ref<engine::ui::Button> button;
    engine::Ref<engine::ui::Text> buttonText;
    engine::Ref<MiniGameTutorialInfo> currentInfo;
    engine::RoutineHandle transitionCoroutine;
    bool transitioning = false;
    // When the last change of step began, in real seconds (none yet: far in the past).
    double transitionStartTime = -1e9;
    engine::Ref<engine::ui::RectTransform> rectTransform;
    engine::Ref<engine::ui::RectTransform> buttonRectTransform;
    engine::Ref<MiniGameTutorialScreen> tutorialScreen;
    float topHeight = 0;
    float bottomHeight = 0;

    static constexpr float transitionDisableButtonDuration = 0.5f;
    static constexpr float moveSpeed = 5.0f;
    static constexpr float messageFontSizeFrac = 0.055f;
    static constexpr float buttonHeightFrac = 0.1f;
    static constexpr float buttonWidthFrac = 0.17f;

    void Awake() override;
    void StartTutorial(MiniGameTutorialScreen& screen);
    void ButtonPressed();
    void BeginNextInfo();
    void BeginInfo(MiniGameTutorialInfo* info);
    void FadeComplete(MiniGameTutorialInfo* info, bool fadeIn);
    void TriggerFinishedTransition();
    void ResizeToFit();
    void PreloadGlyphsFromInfo(const std::vector<engine::Ref<MiniGameTutorialInfo>>& allInfo);

private:
    engine::Routine TransitionRoutine();
};

// The dialog that owns the steps.
class MiniGameTutorialScreen : public MiniGameDialogBox {
public:
    std::vector<std::function<void(MiniGameTutorialScreen*)>> onComplete;
    std::vector<std::function<void(MiniGameTutorialScreen*, int order)>> onStep;
    std::vector<engine::Ref<MiniGameTutorialInfo>> allInfo;
    engine::Ref<MiniGameTutorialBox> tutorialBox;

    void StartTutorial();
    // The next step: the first for none, none after the last or for a step not in the list.
    MiniGameTutorialInfo* GetTutorialInfoAfter(const MiniGameTutorialInfo* info) const;
    void StepBegan(MiniGameTutorialInfo& step);
    void LastTutorialDismissed();
    void TutorialComplete() {}

    void Awake() override;
    void Start() override;
};

}  // namespace MiniGame
