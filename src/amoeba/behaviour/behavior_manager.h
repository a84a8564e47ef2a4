#pragma once
// The amoeba's behaviour manager. This is the minimal form the body needs: a list of active
// behaviours that can be ended, the blank pause, petting permission and the hand-over of contacts
// and touches to the active behaviours; the behaviour engine replaces it in place.

#include <vector>

#include "amoeba/behaviour/base_behavior.h"
#include "amoeba/body/amoeba_object.h"
#include "engine/core/object.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/collision2d.h"
#include "shell/input/touch_handler.h"

class AmoebaSphere;

class BehaviorManager : public AmoebaObject {
public:
    std::vector<engine::Ref<BaseBehavior>> activeBehaviors;
    bool canPet = true;

    bool CanPet() const { return canPet; }
    bool HasActiveSelfEndedBehavior() const;
    // Ends every active behaviour; one that refuses keeps running and the amoeba straightens its
    // appendages.
    void EndActiveBehaviors();
    // Starts the blank pause for `duration` seconds.
    void StartBlankBehavior(bool userInitiated, double duration);
    BlankBehavior* blankBehavior() const { return blank.get(); }
    void AddActiveBehavior(BaseBehavior& behavior);

    void HandleSphereCollision(AmoebaSphere& originatingSphere, const engine::Collision2D& collision,
                               bool onMainBody, bool collisionEnter);
    void HandleSphereTrigger(AmoebaSphere& originatingSphere, engine::Collider2D& collider, bool onMainBody);
    bool HandleTouchDown(TouchHandler::TouchInfo&) { return false; }
    bool HandleLongPress(TouchHandler::TouchInfo&) { return false; }
    void HandleTouchMove(TouchHandler::TouchInfo&) {}
    void HandleTouchUp(TouchHandler::TouchInfo&) {}
    void HandleTouchCancel(TouchHandler::TouchInfo&) {}
    void HandleSingleTap(TouchHandler::TouchInfo&) {}
    void HandleDoubleTap(TouchHandler::TouchInfo&) {}

    void Update() override;

private:
    std::vector<BaseBehavior*> LiveActive() const;
    engine::Ref<BlankBehavior> blank;
};
