#pragma once
// A microbe of a microscope colony: a small soft body of circle segments with flagella, born from
// an egg, fed by the player's taps, growing in cycles and, once grown and healthy, swimming out of
// the dish for the colony's score. Each kind of microbe is a subclass that draws its shape when it
// is first made; what every microbe shares lives here: its record, the config string of its
// shape, health and its decay over wall-clock time, eating, growth and body scale, leaving, death,
// touches and the swimming targets.

#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/records/microscope_records.h"
#include "base/shell/input/touch_handler.h"
#include "engine/core/date_time.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/render/bounds.h"
#include "engine/render/color.h"
#include "world/amoeba/body/microbe_wrappers.h"

namespace engine {
class AudioClip;
class AudioSource;
class Material;
class GameObject;
}  // namespace engine
class AmoebaMeshWrapper;
class MicroscopeScreen;
class MicrobeSegment;
class MicrobeEgg;
class MicrobeFood;
class MicrobeMarker;

// A uniform float range with both ends included.
struct FloatRange {
    float min = 0, max = 0;
    float RandomValueInRange() const;
};

class Microbe : public MicrobeWrappers, public TouchHandler::Listener {
public:
    using MicrobeData = ::MicrobeData;

    static constexpr float leaveMinHealth = 0.5f;
    static constexpr float eatFoodHealthDelta = 0.2f;
    static constexpr float eatFoodHealthGrowthFactor = 0.59999996f;
    static constexpr float maxHealth = 1.1f;
    static constexpr float newbornHealth = 0.75f;
    static constexpr double healthReductionForFoodMax = 172800;
    static constexpr int growthCyclesFor1GrowthProgress = 10;
    static constexpr float updateHealthDuration = 1;
    static constexpr float seekFoodDistance = 80;
    static constexpr float endSeekFoodDistance = 130;
    static constexpr float distSqrToTarget = 25;
    static constexpr float minHealthForceMultiplier = 0.1f;
    static constexpr float maxHealthForceMultiplier = 1;
    static constexpr float healthForMaxHealthForceMultiplier = 0.5f;
    static constexpr float healthForceMultiplierForTurningFactor = 2;
    static constexpr float weakGrowthProgressMax = 0.1f;
    static constexpr float weakGrowthProgressMinMul = 0.25f;

    // Template values.
    std::string prefabMicrobeTypeString;
    float selectionWeight = 1;
    int maxAtOnce = 0;
    int desiredMinimum = 0;
    float maxHeadTurnAngle = 20;
    float newBornScale = 0.2f;
    FloatRange growthSpeedRange{1, 1.2f};
    FloatRange lifeSpanRange{1, 1.4f};
    int configStringVersion = 1;

    // Run-time state.
    std::optional<MicrobeData> microbeData;
    bool hasInitialized = false;
    bool GrowthPaused = false;
    bool isLeaving = false;
    engine::DateTime lastUpdateHealth = engine::DateTime::MinValue();
    float updateHealthRemain = 1;
    float enlargeAmount = 0.1f;
    float totalScale = 1;
    float scaleSpeed = 3, scaleOutForDeathSpeed = 30;
    bool scaleOutForDeath = false;
    std::vector<engine::Color> colors;
    engine::Ref<MicrobeEgg> containingEgg;
    engine::Ref<MicrobeMarker> microbeMarker;

    // The body.
    engine::Ref<MicrobeSegment> head;
    std::vector<engine::Ref<MicrobeSegment>> segments;     // the main body
    std::vector<engine::Ref<MicrobeSegment>> allSegments;  // body and flagella
    engine::Ref<AmoebaMeshWrapper> meshWrapper;
    engine::Ref<TouchHandler> touchHandler;
    engine::Ref<engine::AudioSource> audioSource;
    // Called for every segment added to the body; the egg listens to it.
    std::function<void(Microbe&, MicrobeSegment&)> onSegmentAdded;

    // Swimming.
    engine::Vector2 targetCenter{0.0f};
    float targetMaxRadius = 120;
    FloatRange newTargetDuration{1, 6};
    float newTargetRemain = 0;
    float lastTargetAngle = -std::numeric_limits<float>::infinity();
    float newTargetAngleArc = 225;

    Microbe() = default;
    Microbe(const Microbe&) = default;

    // ---- Record
    const std::string& ConfigString() const { return microbeData->configString; }
    bool hasHatched() const { return microbeData && microbeData->hasHatched; }
    void setHasHatched(bool value);
    float growthProgress() const { return microbeData ? microbeData->growthProgress : 0; }
    void setGrowthProgress(float value) { microbeData->growthProgress = value; }
    float growthSpeed() const { return microbeData ? microbeData->growthSpeed : 0; }
    bool isDead() const { return microbeData && microbeData->isDead; }
    // Stores the value only while the colony allows deaths, then saves.
    void setIsDead(bool value);
    engine::DateTime dateOfBirth() const { return microbeData->dateOfBirth; }
    float health() const { return microbeData && !microbeData->isDead ? microbeData->health : 0; }
    void setHealth(float value) { microbeData->health = value; }
    engine::Color bodyColor() const { return microbeData ? microbeData->bodyColor : engine::Color::white(); }
    float maxScaleTarget() const { return microbeData ? microbeData->maxScaleTarget : 1; }
    void setMaxScaleTarget(float value) { microbeData->maxScaleTarget = value; }
    bool canEat() const { return hasHatched() && !isDead(); }
    double age() const;
    int NumberOfGrowthCycles() const;
    float scaleTarget() const { return scaleOutForDeath ? 0 : scaleTarget_; }

    MicroscopeScreen* microscopeScreen() const;

    // ---- Creation and loading
    virtual void CreateNewMicrobe(const MicrobeData* data);
    void LoadFromMicrobeData(const MicrobeData& data);
    std::string CreateConfigString();
    void AppendConfigString(std::string& builder);
    static std::map<std::string, std::string> DictionaryFromConfigString(const std::string& text,
                                                                         char itemSeparator,
                                                                         char pairSeparator);
    // The entries in the order they stand in the text, a repeated key keeping its last value at
    // its first place.
    static std::vector<std::pair<std::string, std::string>> OrderedEntriesFromConfigString(
        const std::string& text, char itemSeparator, char pairSeparator);
    static void AppendToConfigString(std::string& builder, const std::string& text);
    static void AppendToConfigString(std::string& builder, const std::map<std::string, std::string>& entries);
    // The 19 light body colours a new microbe draws from.
    void SetupLightColors();
    void DoOneComponent(float comp);
    void DoTwoComponents(float comp1, float comp2);

    void SaveMicrobe();
    void BeginBirth();
    bool EatFood(MicrobeSegment* segment, MicrobeFood* food);
    void UpdateHealth(bool recalculateColonyHealth);
    void UpdateScaleTarget(bool doImmediateScale);
    void ScaleSegments(float scaleBy, std::optional<engine::Vector3> repositionAround = std::nullopt);
    void DoImmediateDeath();
    void PlayRandomPopClip(const std::vector<std::shared_ptr<engine::AudioClip>>& clips);
    void CreateMicrobeMarkerIfRequired();
    // The outline's material copy in the body colour; made once, before the first frame.
    void SetMaterial();
    std::shared_ptr<engine::Material> materialInstance;

    // ---- Body
    void AddSegment(MicrobeSegment& segment);
    engine::Bounds GetFullBounds() const;
    void AddChildWrapper(AmoebaMeshWrapper& wrapper);
    void RemoveChildWrapper(AmoebaMeshWrapper& wrapper);
    float microbeMass() const { return microbeMass_; }
    void setMicrobeMass(float mass);
    float microbeSqrRootMass() const { return microbeSqrRootMass_; }

    // ---- Swimming
    engine::Vector2 target() const { return target_; }
    void setTarget(engine::Vector2 value) {
        if (!isLeaving) target_ = value;
    }
    MicrobeFood* targetObject() const;
    void setTargetObject(MicrobeFood* food);
    void NewTarget(bool onlyUpdateFood, bool immediate);
    void ResetTargetParameters();
    void SetTargetParameters(engine::Vector2 center, float radius, bool calculateNewTarget);
    float SqrDistanceToTarget() const;
    float ForwardForceMultiplier() const;
    float TurnForceMultiplier() const;
    void EnsureInside(engine::Vector2 center, float radius);
    void CenterMicrobe(engine::Vector2 center);
    void ApplyForceToSegments(engine::Vector2 force, bool mainBodySegmentsOnly);
    engine::Vector2 HeadPosition() const;

    // ---- Touch
    bool HandleTouchDown(TouchHandler::TouchInfo& touch) override;
    bool HandleLongPress(TouchHandler::TouchInfo& touch) override;
    void HandleTouchMove(TouchHandler::TouchInfo&) override {}
    void HandleTouchUp(TouchHandler::TouchInfo&) override {}
    void HandleTouchCancel(TouchHandler::TouchInfo&) override {}
    void HandleSingleTap(TouchHandler::TouchInfo& touch) override;
    void HandleDoubleTap(TouchHandler::TouchInfo&) override {}
    // A tap on a dead microbe lets it shrink away.
    void StartScaleOutForDeath();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

protected:
    // The leaving test and the has-left test of the frame step; false when the microbe is gone.
    bool StepLeaving();
    void StartLeaving();
    // The growth step; false when the microbe shrank away.
    bool StepGrowth();
    void StepTarget();
    void CheckFoodTarget();

private:
    float scaleTarget_ = 1;
    float microbeMass_ = 0;
    float microbeSqrRootMass_ = 0;
    engine::Vector2 target_{0.0f};
    engine::Ref<MicrobeFood> targetObject_;
    mutable engine::Ref<MicroscopeScreen> screen_;
};
