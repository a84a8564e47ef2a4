#pragma once
// One eye of an amoeba, a child of its head sphere. This is the minimal form the eye placement
// needs (its settings, its master eye and the glide to a new place and size); the eyes' own
// behaviour (lids, blinking, pupil, emotions) replaces it in place.

#include "amoeba/body/amoeba_object.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/render/color.h"

class EyeScript : public AmoebaObject {
public:
    static constexpr float animateDuration = 0.3f;

    bool doNotBlink = false;
    bool noEyelidStates = false;
    bool isLeftEye = false;
    float minOpenDuration = 0, maxOpenDuration = 0;
    float eyelidDarknessFactor = 0;
    engine::Color pupilColor{0, 0, 0, 1};
    float pupilRadius = 0;
    engine::Color baseEyelidColor{1, 1, 1, 1};
    engine::Ref<EyeScript> masterEye;

    void BeginAnimateToPositionAndScale(engine::Vector3 targetPosition, float targetScale);
    bool IsAnimating() const { return animating; }

    void Start() override;
    void Update() override;

private:
    bool animating = false;
    float animateElapsed = 0;
    engine::Vector3 fromPosition{0.0f}, toPosition{0.0f};
    float fromScale = 0, toScale = 0;
};
