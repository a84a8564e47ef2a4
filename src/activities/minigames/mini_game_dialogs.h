#pragma once
// The mini games' dialogs. Every one slides in over the game and fades a dimming background
// behind it (MiniGameDialogBox); a call in the other direction during a slide turns it round
// from where the box is. Its kinds here: the game's start dialog with one button per level, the
// leaderboard buttons and the back key (MiniGameHomeScreen), the game-over dialog
// (MiniGameEndScreen) and a wait panel. MiniGameBoxShadow keeps a shadow image under a box.

#include <memory>
#include <string>
#include <vector>

#include "activities/minigames/mini_game_level_info.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/render/color.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace MiniGame {

class MiniGameController;
class MiniGameHomeScreen;
class MiniGameLeaderboard;
class MiniGameManager;
class MiniGameSelectLeaderboard;

class MiniGameDialogBox : public engine::Component {
public:
    enum class AnimateDirection { top = 0, bottom = 1 };

    struct DisableAnimateOutButton {
        engine::Ref<engine::ui::Button> button;
        engine::ui::ColorBlock initialColors;
        // Disabled buttons look as usual but do not react.
        void Enable(bool enable);
    };

    // The part that slides, and the dimming background whose image fades.
    engine::Ref<engine::ui::RectTransform> contents;
    engine::Ref<engine::ui::RectTransform> background;
    AnimateDirection animateInFrom = AnimateDirection::top;
    AnimateDirection animateOutTo = AnimateDirection::bottom;
    float relativeAnimationSpeeds = 1.0f;
    bool destroyAfterAnimatingOut = false;
    float delayAnimateInDuration = 0.0f;
    float delayFadeInDuration = 0.0f;
    bool lastAnimationWasIn = true;
    engine::Ref<engine::ui::Image> fadeImage;
    engine::Color initialFadeColor;
    std::vector<DisableAnimateOutButton> disableAnimateOut;

    static constexpr float slideSpeed = 4.5f;
    static constexpr float fadeSpeed = 4.2f;
    static constexpr float minimumMovement = 2.0f;
    static constexpr const char* disableAnimateOutTag = "DisableAnimateOut";
    float animateInSpeed() const { return slideSpeed * relativeAnimationSpeeds; }
    float animateOutSpeed() const { return slideSpeed * relativeAnimationSpeeds; }
    float fadeInSpeed() const { return fadeSpeed * relativeAnimationSpeeds; }
    float fadeOutSpeed() const { return fadeSpeed * relativeAnimationSpeeds; }
    bool IsAnimating() const { return animation_.IsRunning(); }
    bool IsAnimatingIn() const { return IsAnimating() && lastAnimationWasIn; }
    bool IsAnimatingOut() const { return IsAnimating() && !lastAnimationWasIn; }

    virtual void Animate(bool animateIn);
    virtual void FinishedAnimating(bool animateIn);
    virtual void PreloadFinished() {}
    void GetRequiredComponents();
    void DisableAutoDisableButtons(bool disable);
    // One frame of the fade; true once the colour has arrived.
    bool ContinueFading(bool fadeIn);

    void Awake() override;

private:
    engine::Routine AnimationRoutine(bool animateIn, bool fromCurrentPosition, bool deactivateAfter);
    void TakeFadeImage();
    engine::RoutineHandle animation_;
    bool buttonsListed_ = false;
};

class MiniGameEndScreen : public MiniGameDialogBox {
public:
    MiniGameLevelInfo* levelInfo = nullptr;
    int score = 0;
    int coins = 0;
    bool newRecord = false;
    engine::Ref<engine::ui::Text> titleText;
    engine::Ref<engine::ui::Text> messageText;
    // Their texts as designed hold the value's format, with {0}.
    engine::Ref<engine::ui::Text> scoreText;
    engine::Ref<engine::ui::Text> coinsText;
    engine::Ref<engine::ui::Image> levelImage;
    engine::Ref<engine::ui::RectTransform> levelImageNoMessagePosition;
    engine::Ref<engine::ui::RectTransform> titleNoMessagePosition;
    std::string newRecordString = "New Record!";
    std::string gameOverString = "Game Over!";
    engine::Ref<MiniGameHomeScreen> homeScreen;
    float fadeInBackgroundDuration = 0.75f;
    std::string initialScoreString;
    std::string initialCoinsString;

    void SetDataAndShow(bool isNewRecord, MiniGameLevelInfo* level, int roundScore, int roundCoins,
                        const std::string* message);
    void PopulateInitialValues();
    void SendGameEndedAnalytics();
    void SendButtonPressAnalytics(const std::string& buttonID);
    void OnEndButtonPressed();
    void OnRetryButtonPressed();
    void OnShareButtonPressed();

    void Awake() override;

private:
    bool initialValuesTaken_ = false;
    engine::Vector2 levelImageAnchorMin_, levelImageAnchorMax_, titleAnchorMin_, titleAnchorMax_;
};

class MiniGameHomeScreen : public MiniGameDialogBox {
public:
    engine::Ref<MiniGameManager> gameManager;
    engine::Ref<MiniGameController> gameController;

    // The level buttons: the home screen leaves and a round of that level starts.
    void StartGame(int difficulty);
    void LaunchLeaderboard(int difficulty);
    void LaunchLeaderboards();
    void LeaderboardClosed(MiniGameLeaderboard* closedLeaderboard);
    void SelectLeaderboardClosed(MiniGameSelectLeaderboard* closedLeaderboard);

    void Awake() override;
    void Update() override;
};

class MiniGameWaitPanel : public MiniGameDialogBox {
public:
    engine::Ref<engine::ui::Text> waitText;
    // Sliding in, it also comes to the front of its siblings.
    void Animate(bool animateIn) override;
};

class MiniGameBoxShadow : public engine::Component {
public:
    engine::Ref<engine::ui::Image> shadow;
    engine::Ref<engine::ui::RectTransform> box;
    engine::Ref<engine::ui::RectTransform> shadowRT;

    void Awake() override;
    void LateUpdate() override;
};

}  // namespace MiniGame
