#pragma once
// A hand that shows the player a drag gesture: it fades in at a start point, glides along a curve
// to an end point, rests, fades out and starts over until it is stopped. Game time.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

class AnimatedHandUI : public engine::Component {
public:
    static constexpr float pathDuration = 1.5f;
    static constexpr float waitAtStartDuration = 1.0f;
    static constexpr float waitAtEndDuration = 1.0f;
    static constexpr float fadeAtStartDuration = 0.3f;
    static constexpr float fadeAtEndDuration = 0.3f;

    engine::Vector3 start{0.0f}, end{0.0f}, p1{0.0f}, p2{0.0f};
    engine::Ref<engine::ui::Image> image;
    engine::Ref<engine::ui::RectTransform> rectTransform;
    engine::RoutineHandle animationCoroutine;

    void SetPoints(const engine::Vector3& start, const engine::Vector3& end);
    void BeginAnimation();
    void StopAnimation();
    bool IsAnimating() const;
    void PositionBezier(float t);

    void Awake() override;

private:
    engine::Routine Animate();
    void SetAlpha(float alpha);
};
