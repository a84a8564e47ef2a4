#pragma once
// Three small pieces every game shows the same way: the countdown before a round ("3", "2", "1",
// "GO!"), collectable coins that pop in and out (reused from the controller's pool), and the row
// of life markers.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/collider2d.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace MiniGame {

class MiniGameController;

class MiniGameCountdown : public engine::Component {
public:
    engine::Ref<engine::ui::Image> background;
    engine::Ref<engine::ui::Text> text;
    int countdownStart = 3;
    // Numbers per second.
    float countdownSpeedScale = 2.0f;
    float countdownDelay = 0.4f;
    std::string goString = "GO!";
    std::shared_ptr<engine::AudioClip> countdownStartAudio;
    std::shared_ptr<engine::AudioClip> countdownGoAudio;
    engine::Ref<MiniGameController> gameController;
    bool countdownFinished = false;
    float backgroundStartAlpha = 1.0f;
    static constexpr float fadeOutDuration = 0.4f;

    // Starts from the delay, also during a running countdown.
    void StartCountdown();
    // Freezes it where it is; nothing is hidden.
    void StopCountdown();
    bool IsCountdownFinished() const { return countdownFinished; }

    void Awake() override;

private:
    engine::Routine CountdownRoutine();
    engine::RoutineHandle routine_;
};

class MiniGameCoin : public engine::Component {
public:
    engine::Ref<engine::CircleCollider2D> circleCollider;
    engine::Ref<engine::Collider2D> expandTouchCollider;
    engine::Ref<engine::GameObject> coinModel;
    std::vector<std::function<void(MiniGameCoin*)>> onScaleOutComplete{[](MiniGameCoin*) {}};
    bool scalingIn() const { return scalingIn_; }
    bool scalingOut() const { return scalingOut_; }
    float initialColliderRadius = 1.0f;
    engine::Vector3 initialCoinScale{1.0f};
    float currentScale = 1.0f;
    static constexpr float scaleInSpeed = 20.0f;
    static constexpr float scaleOutSpeed = 30.0f;
    static constexpr float scaleOutTarget = 0.01f;

    // Moves currentScale towards the target; true once there.
    bool ScaleTo(float target, float speed);
    void UpdateScale();
    void BeginScalingIn();
    void BeginScalingOut();
    void Regenerate();
    bool IsColliderIfPartOfCoin(const engine::Collider2D* collider) const;

    void Awake() override;
    void Update() override;

private:
    bool scalingIn_ = false;
    bool scalingOut_ = false;
};

class MiniGameLifeMarker : public engine::Component {
public:
    // When 1 or more, the marker's width is the container's width divided by this.
    int overrideFitNumberInContainer = 0;
    bool zoomingOutToDestroy = false;
    bool zoomingIn = false;
    float zoomOutSpeed = 7.0f;
    float zoomInSpeed = 7.0f;
    // Width as a fraction of the marker's own height (when not overridden).
    float widthFrac = 1.1f;

    void ZoomIn();
    void ZoomOutAndDestroy();

    void Awake() override;
    void Update() override;

private:
    void SetWidth(float width);
};

}  // namespace MiniGame
