#pragma once
// A food particle dropped into the dish by a tap: it drifts by small random pushes until a hungry
// microbe's segment touches it, then shrinks into that microbe and goes back to the screen's pool.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody2d.h"

class Microbe;
class MicrobeSegment;
class MicroscopeScreen;
struct FloatRange;

class MicrobeFood : public engine::Component {
public:
    static constexpr float eatScaleSpeed = 10;
    static constexpr float eatPositionSpeed = 5;
    static constexpr float moveSegmentToFoodSpeed = 30;

    engine::Ref<engine::Rigidbody2D> rb;
    engine::Ref<MicroscopeScreen> microscopeScreen;
    engine::Vector3 initialLocalScale{1.0f};
    float forceRangeMin = 0.1f, forceRangeMax = 0.25f;
    float torqueRangeMin = -0.2f, torqueRangeMax = 0.2f;
    float maxEatDuration = 1;
    float eatRemain = 0;
    engine::Ref<MicrobeSegment> eatingSegment;
    bool forceScaleOut = false;

    bool CanEat() const;
    void StartBeingEaten(MicrobeSegment* segment);
    void Regenerate();

    void Awake() override;
    void FixedUpdate() override;
    void Update() override;

private:
    void Remove();
};
