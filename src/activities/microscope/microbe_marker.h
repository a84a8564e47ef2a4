#pragma once
// What follows a microbe of the colony: rings over it while it is hatched and unhealthy (red, and
// tappable, once it is dead), and a small text bubble that tells the player, once per colony,
// what to do: hatch eggs, remove the dead, feed babies, feed the unhealthy. A sucker gets one for
// its hint too, following the sucker's disc instead of a microbe. The bubble grows in and shrinks
// away, and once its microbe is gone the whole marker shrinks away before it is removed.

#include <string>

#include "base/shell/input/touch_handler.h"
#include "engine/core/component.h"
#include "engine/core/date_time.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/collider2d.h"
#include "engine/render/color.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/text.h"

class Microbe;
class MicroscopeScreen;

class MicrobeMarker : public engine::Component, public TouchHandler::Listener {
public:
    enum class TutorialId {
        None = 0,
        HatchTutorial = 1,
        DeadTutorial = 2,
        BabyTutorial = 3,
        HealthTutorial = 4,
        MicrobeSuckerTutorial = 5
    };

    static constexpr float moveSpeed = 20;
    static constexpr float minWorldRadius = 8;
    static constexpr double minTutorialTime = 5;
    static constexpr float maxHealthForHealthWarning = 0.3f;
    static constexpr float scaleInSpeed = 12;
    static constexpr float scaleOutSpeed = 12;

    engine::Ref<engine::GameObject> highlightObject;
    engine::Ref<engine::CircleCollider2D> touchCollider;
    engine::Ref<engine::SpriteRenderer> ringsSystem;
    engine::Ref<engine::ui::Text> textMessage;
    engine::Color aliveColor{0.38f, 0.68f, 0.97f, 0.6f};
    engine::Color deadColor{1, 0, 0, 1};
    bool particlesSetForDead = false;
    float targetWorldRadius = -1;
    int lastNumGrowthCycles = -1;
    engine::DateTime lastTutorialTime;
    TutorialId lastShownTutorial = TutorialId::None;
    bool updatedPositionLastFrame = false;
    // A hint forced by the owner (the sucker asks for its own).
    TutorialId desiredTutorial = TutorialId::None;
    bool scalingAllOut = false, scalingInCanvas = false, scalingOutCanvas = false;

    Microbe* microbe() const { return microbe_.get(); }
    void setMicrobe(Microbe* microbe);
    bool MicrobeExists() const;
    // The collider followed when there is no microbe.
    engine::Collider2D* alternateTarget() const { return alternateTarget_.get(); }
    void setAlternateTarget(engine::Collider2D* target);
    bool AlternateTargetExists() const;
    bool IsAllHidden() const { return !HasVisibleObject(); }
    bool HasVisibleObject() const;
    engine::Vector3 DesiredPosition() const;
    // The hint the marker's microbe asks for now.
    TutorialId ChooseTutorial() const;
    void ShowTutorial(TutorialId id);
    bool ShowText(const std::string& text);
    void HideText();
    // Lets the bubble shrink away, without the log line.
    void ScaleOutCanvas();
    // One frame of growing to (1, 1, 1) or shrinking to zero; true when there.
    static bool ScaleObject(engine::Transform& target, bool scaleIn);
    void HideAll();
    void ShowHighlightAndTouch(bool showHighlight, bool showTouch);
    void UpdateParticleSystemColors(bool force);
    void UpdateMicrobeMarkerRadius();
    static const char* TutorialText(TutorialId id);

    bool HandleTouchDown(TouchHandler::TouchInfo& touch) override;
    bool HandleLongPress(TouchHandler::TouchInfo&) override { return false; }
    void HandleTouchMove(TouchHandler::TouchInfo&) override {}
    void HandleTouchUp(TouchHandler::TouchInfo&) override {}
    void HandleTouchCancel(TouchHandler::TouchInfo&) override {}
    void HandleSingleTap(TouchHandler::TouchInfo& touch) override;
    void HandleDoubleTap(TouchHandler::TouchInfo&) override {}

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void OnPopupPressed() { HideText(); }

private:
    // The hint's counter on the colony record; false when it was shown already.
    bool TakeTutorialCount(TutorialId id);
    void PlaceText();
    // The bubble's own transform, or null without a bubble.
    engine::Transform* Bubble() const;
    bool BubbleShown() const;
    engine::Ref<Microbe> microbe_;
    engine::Ref<engine::Collider2D> alternateTarget_;
    engine::Ref<MicroscopeScreen> screen_;
};
