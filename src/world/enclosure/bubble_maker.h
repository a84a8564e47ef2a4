#pragma once
// The decorative bubbles behind the amoebas: the maker fills the enclosure's area with bubbles at
// two densities and remakes them when the enclosure grows; each bubble wanders around its home
// point with a randomly changing velocity, turns back at the area's edges and is blown away from a
// touch that began this frame.

#include <string>
#include <vector>

#include "base/geometry/float_range.h"
#include "engine/core/object.h"
#include "world/amoeba/body/amoeba_object.h"
#include "world/enclosure/enclosure_maker.h"

class Bubble : public AmoebaObject {
public:
    Bubble() = default;
    Bubble(const Bubble&) = default;

    engine::Vector2 minPoint{0.0f};
    engine::Vector2 maxPoint{0.0f};
    engine::Vector3 initialPosition{0.0f};
    engine::Vector3 delta{0.0f};
    float deltaMax = 2.0f;
    float deltaMul = 2.0f;
    engine::Vector3 deltaDelta{0.0f};
    float deltaDeltaMin = 0.01f;
    float deltaDeltaMax = 0.5f;
    float deltaDeltaMul = 3.0f;
    static constexpr float maxDeltaTime = 0.04f;
    bool useDisperse = true;
    float disperseRemain = -1.0f;
    float disperseDuration = 2.0f;
    float disperseSpeedMul = 50.0f;
    engine::Vector3 disperseDelta{0.0f};
    static constexpr float maxDeviationFromInitialPosition = 40.0f;
    static constexpr float maintainAccelOutOfRangeDuration = 10.0f;
    float maintainAccelRemain = -1.0f;
    float deltaTime = 0.0f;
    bool started = false;

    void ResetPosition();
    void AdjustDeltaDelta();
    // Starts (or blends in) a push away from the world point.
    void Disperse(const engine::Vector3& worldPoint);

    void Update() override;
};

class BubbleMaker : public AmoebaObject, public EnclosureMaker::EnclosureSizeChangedListener {
public:
    BubbleMaker() = default;
    BubbleMaker(const BubbleMaker&) = default;

    std::string bubblePrefab;  // an engine template carrying a Bubble
    float overrideWidth = 0.0f;
    float overrideHeight = 0.0f;
    float normalBubbleDensity = 0.00033333333f;
    float smallBubbleDensity = 0.00016666666f;
    Range::FloatRange zPositionRange{-15.0f, -15.0f};
    float expandBoundaries = 5.0f;
    Range::FloatRange normalScaleRange{1.25f, 2.0f};
    Range::FloatRange smallScaleRange{1.2f, 1.3f};
    static constexpr float desiredSegmentWidth = 100.0f;
    static constexpr float desiredSegmentHeight = 100.0f;
    engine::Vector2 minPoint{0.0f};
    engine::Vector2 maxPoint{0.0f};
    std::vector<engine::Ref<Bubble>> bubbles;

    void EnclosureSizeChanged(EnclosureMaker& enclosureMaker) override;
    void RemakeAllBubbles();
    void MakeBubbles(float bubbleDensity, const Range::FloatRange& scaleRange);
    void AddBubbleInSegment(engine::Vector2 segmentMin, engine::Vector2 segmentMax,
                            const Range::FloatRange& scaleRange);

    void Start() override;
    void OnDestroy() override;

private:
    bool listening = false;
};
