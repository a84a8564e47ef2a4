/*
 * Scatters drifting bubbles over the enclosure's area and moves them frame by frame. BubbleMaker
 * cuts the area into cells, spreads a count derived from the density over them and hands each new
 * bubble the area's bounds. A Bubble then integrates acceleration into velocity and velocity into
 * position, while AdjustDeltaDelta turns the acceleration around at limits and Disperse adds a
 * separate, fading push. The home position is read in the first Update, so a bubble must be placed
 * before that.
 */
#include "world/enclosure/bubble_maker.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/shell/input/camera_manager.h"
#include "engine/core/engine.h"
#include "engine/core/number_format.h"
#include "engine/core/random.h"
#include "engine/core/templates.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/services/services.h"

using engine::Vector2;
using engine::Vector3;

// ---- Bubble

void Bubble::ResetPosition() {
    // Before the first Update initialPosition is still zero, so a reset then would send the bubble
    // to the origin.
    if (!started) return;
    delta = {engine::Random::Range(-deltaMax, deltaMax), engine::Random::Range(-deltaMax, deltaMax), 0.0f};
    deltaDelta = {engine::Random::Range(deltaDeltaMin, deltaDeltaMax),
                  engine::Random::Range(deltaDeltaMin, deltaDeltaMax), 0.0f};
    // The drawn size is positive, so the sign is chosen apart; with the defaults an axis
    // accelerates by 0.01 to 0.5 in either direction.
    if (engine::Random::Range(0, 2) == 0) deltaDelta.x = -deltaDelta.x;
    if (engine::Random::Range(0, 2) == 0) deltaDelta.y = -deltaDelta.y;
    transform().setPosition(initialPosition);
}

void Bubble::Disperse(const Vector3& q) {
    const Vector3 pos = transform().position();
    const Vector3 away{pos.x - q.x, pos.y - q.y, 0.0f};
    const float lengthSq = away.x * away.x + away.y * away.y;
    // At distance 10 the factor is 0.01 and the push 5; at distance 2 the factor is capped from
    // 0.25 to 0.15 and the push is 15. denorm_min keeps the divisor above zero for a touch right
    // on the bubble, where away and so the push are zero.
    const float factor = std::min(1.0f / std::max(std::numeric_limits<float>::denorm_min(), lengthSq), 0.15f);
    const Vector3 push = away * disperseSpeedMul * factor;
    if (disperseRemain >= 0.0f) {
        // A push still running is blended by its age: with 1 of 2 seconds left old and new count
        // half each, while a second touch right after the first changes little.
        const float w = 1.0f - disperseRemain / disperseDuration;
        disperseDelta = push * w + disperseDelta * (1.0f - w);
    } else {
        disperseDelta = push;
    }
    disperseRemain = disperseDuration;
}

void Bubble::AdjustDeltaDelta() {
    delta += deltaDelta * deltaDeltaMul * deltaTime;
    const Vector3 position = transform().position();
    const Vector3 offset{initialPosition.x - position.x, initialPosition.y - position.y, 0.0f};
    const float maxSq = maxDeviationFromInitialPosition * maxDeviationFromInitialPosition;
    if (maintainAccelRemain >= 0.0f) {
        maintainAccelRemain -= deltaTime;
    } else if (offset.x * offset.x + offset.y * offset.y > maxSq) {
        // A negative dot product means the acceleration points away from home. It is then aimed
        // straight home at full size and held for 10 seconds, during which the edge tests below
        // are skipped.
        if (offset.x * deltaDelta.x + offset.y * deltaDelta.y < 0.0f) {
            const float length = std::sqrt(offset.x * offset.x + offset.y * offset.y);
            deltaDelta = offset / length * deltaDeltaMax;
            maintainAccelRemain = maintainAccelOutOfRangeDuration;
        }
    } else {
        auto axis = [&](float p, float lo, float hi, float d, float& dd) {
            // The acceleration is redrawn only while it still points the wrong way; otherwise it
            // would change in each frame spent past the limit.
            if ((p > hi || d > deltaMax) && dd > 0.0f)
                dd = engine::Random::Range(-deltaDeltaMax, -deltaDeltaMin);
            else if ((p < lo || d < -deltaMax) && dd < 0.0f)
                dd = engine::Random::Range(deltaDeltaMin, deltaDeltaMax);
        };
        axis(position.x, minPoint.x, maxPoint.x, delta.x, deltaDelta.x);
        axis(position.y, minPoint.y, maxPoint.y, delta.y, deltaDelta.y);
    }
    // Clamped after the tests above, because they recognise the speed limit by the overshoot that
    // this frame's step has just added.
    delta.x = std::clamp(delta.x, -deltaMax, deltaMax);
    delta.y = std::clamp(delta.y, -deltaMax, deltaMax);
}

void Bubble::Update() {
    if (!started) {
        started = true;
        initialPosition = transform().position();
        ResetPosition();
    }
    const float frame = engine::Time::deltaTime();
    // A long frame moves the bubble by at most 0.04 seconds' worth, while the push timer below
    // runs on the full frame time.
    deltaTime = std::min(frame, maxDeltaTime);
    if (useDisperse) {
        std::optional<Vector2> screen;
        if (engine::Services::Get().device().isMobilePlatform()) {
            for (const engine::Touch& touch : engine::Input::touches())
                if (touch.phase == engine::TouchPhase::Began) {
                    screen = touch.position;
                    break;
                }
        } else if (engine::Input::GetMouseButtonDown(0)) {
            screen = engine::Input::mousePosition();
        }
        if (screen)
            if (engine::Camera* camera = CameraManager::main())
                Disperse(camera->ScreenToWorldPoint({screen->x, screen->y, 0.0f}));
        if (disperseRemain >= 0.0f) {
            disperseRemain -= frame;
            if (disperseRemain <= 0.0f) {
                disperseDelta = Vector3(0.0f);
            } else {
                // The fade starts slowly: with 1 of 2 seconds left t is 0.5, e is 0.125 and this
                // frame keeps 87.5 percent of what earlier frames left.
                const float t = 1.0f - disperseRemain / disperseDuration;
                const float e = t * t * t;
                disperseDelta = disperseDelta * (1.0f - e);
            }
        }
    }
    AdjustDeltaDelta();
    const Vector3 pos = transform().position();
    transform().setPosition(pos + (disperseDelta + delta) * deltaMul * deltaTime);
}

// ---- BubbleMaker

void BubbleMaker::Start() {
    if (EnclosureMaker* walls = GetComponent<EnclosureMaker>()) {
        walls->AddEnclosureSizeChangedListener(*this);
        listening = true;
    }
    RemakeAllBubbles();
}

void BubbleMaker::OnDestroy() {
    if (listening)
        if (EnclosureMaker* walls = GetComponent<EnclosureMaker>())
            walls->RemoveEnclosureSizeChangedListener(*this);
    listening = false;
}

void BubbleMaker::EnclosureSizeChanged(EnclosureMaker&) {
    RemakeAllBubbles();
}

void BubbleMaker::RemakeAllBubbles() {
    for (const auto& ref : bubbles)
        if (Bubble* bubble = ref.get()) engine::Destroy(bubble->gameObject());
    bubbles.clear();
    MakeBubbles(normalBubbleDensity, normalScaleRange);
    MakeBubbles(smallBubbleDensity, smallScaleRange);
}

void BubbleMaker::MakeBubbles(float bubbleDensity, const Range::FloatRange& scaleRange) {
    if (bubbleDensity <= 0.0f) return;
    EnclosureMaker* walls = GetComponent<EnclosureMaker>();
    const float w = overrideWidth > 0.0f ? overrideWidth : (walls ? walls->InnerWidth() : 0.0f);
    const float h = overrideHeight > 0.0f ? overrideHeight : (walls ? walls->InnerHeight() : 0.0f);
    minPoint = {-w / 2.0f - expandBoundaries, -h / 2.0f - expandBoundaries};
    maxPoint = {w / 2.0f + expandBoundaries, h / 2.0f + expandBoundaries};
    const float width = maxPoint.x - minPoint.x, height = maxPoint.y - minPoint.y;
    // An area of 510 by 310 gives 5 columns and 3 rows. The bubble count is cut to a whole number,
    // so the normal density makes 52 bubbles out of 52.7.
    const int columns = std::max(int(engine::RoundHalfToEven(width / desiredSegmentWidth)), 1);
    const int rows = std::max(int(engine::RoundHalfToEven(height / desiredSegmentHeight)), 1);
    const int total = int(width * height * bubbleDensity);
    const float cellWidth = width / float(columns), cellHeight = height / float(rows);
    int made = 0;
    for (int c = 0; c < columns && made < total; ++c)
        for (int r = 0; r < rows && made < total; ++r) {
            const Vector2 cellMin{minPoint.x + cellWidth * float(c), minPoint.y + cellHeight * float(r)};
            const Vector2 cellMax{cellMin.x + cellWidth, cellMin.y + cellHeight};
            // With 52 bubbles over 15 cells f starts at 3.47: three certain bubbles and a fourth
            // with a chance of 0.47, after which f is negative and the loop ends.
            for (float f = float(total) / float(columns * rows); f >= 0.0f && made < total; f -= 1.0f)
                if (f >= 1.0f || (f > 0.0f && f > engine::Random::Range(0.0f, 1.0f))) {
                    AddBubbleInSegment(cellMin, cellMax, scaleRange);
                    ++made;
                }
        }
    // Unlucky draws leave a shortfall, which is scattered over the whole area so that the total is
    // met.
    for (; made < total; ++made) AddBubbleInSegment(minPoint, maxPoint, scaleRange);
}

void BubbleMaker::AddBubbleInSegment(Vector2 segmentMin, Vector2 segmentMax,
                                     const Range::FloatRange& scaleRange) {
    engine::GameObject* object = engine::Templates::Instantiate(bubblePrefab, &transform());
    Bubble* bubble = object ? object->GetComponent<Bubble>() : nullptr;
    if (!bubble) {
        if (object) engine::Destroy(*object);
        return;
    }
    bubble->minPoint = minPoint;
    bubble->maxPoint = maxPoint;
    object->transform().setLocalScale(object->transform().localScale() * scaleRange.RandomValueInRange());
    const float x = engine::Random::Range(segmentMin.x, segmentMax.x);
    const float y = engine::Random::Range(segmentMin.y, segmentMax.y);
    object->transform().setPosition({x, y, zPositionRange.RandomValueInRange()});
    bubbles.emplace_back(bubble);
}
