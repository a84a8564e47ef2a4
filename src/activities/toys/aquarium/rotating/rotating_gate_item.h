#pragma once
// The rotating gate: a turnstile that keeps turning on the hinge joint of its own object.

#include "activities/toys/aquarium/rotating/rotating_toy_item.h"

class RotatingGateItem : public RotatingToyItem<RotatingGateStateInfo> {
protected:
    void TakeHinge() override { hingeJoint = gameObject().GetComponent<engine::HingeJoint2D>(); }
};
