#pragma once
// The head of a bird: it chooses the insect the bird hunts, grabs it with the beak during a dive,
// shakes it down with jerks of the head while eating it, stays level while the body pitches and
// rolls, and chirps now and then, in groups of one to three.
//
// The beak is a circle on the head (its centre the beak point, its radius set on the template);
// an insect whose colliders reach into it counts as touching the beak.

#include <memory>
#include <vector>

#include "base/geometry/float_range.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "world/amoeba/body/amoeba_object.h"

class GeneralBirdItem;
class InsectItem;

class GeneralBirdHead : public AmoebaObject {
public:
    using FloatRange = Range::FloatRange;
    enum class HeadJerkState { None = 0, JerkUp = 1, JerkDown = 2, JerkStill = 3 };

    static constexpr float stopMovingInsectProbability = 1;
    static constexpr float rapidAudioProbability = 0.3f;
    static constexpr int maxRapidAudio = 3;

    GeneralBirdHead() = default;
    GeneralBirdHead(const GeneralBirdHead&) = default;

    // ---- Template values
    std::vector<std::shared_ptr<engine::AudioClip>> birdClips;
    engine::Ref<engine::Transform> beak;
    float beakRadius = 0.8f;
    FloatRange audioSeparation{5, 20};
    FloatRange rapidAudioSeparation{0.55f, 0.7f};
    FloatRange headJerkAngleRange{-45, -55};
    FloatRange headJerkSpeedRange{20, 30};
    FloatRange headJerkUpDuration{0.1f, 0.15f};
    FloatRange headJerkDownDuration{0.1f, 0.15f};
    FloatRange headJerkStillDuration{0.25f, 0.35f};

    InsectItem* targetInsect() const;
    void setTargetInsect(InsectItem* insect);
    void ClearTargetInsect() { setTargetInsect(nullptr); }
    bool IsEatingInsect() const { return isEatingInsect; }
    bool IsDiving() const { return isDiving; }
    HeadJerkState CurrentJerkState() const { return currentJerkState; }
    float HeadJerkAngle() const { return headJerkAngle; }
    float TimeUntilNextAudio() const { return timeUntilNextAudio; }
    int RapidAudioCount() const { return rapidAudioCount; }
    int ChirpsPlayed() const { return chirpsPlayed; }
    // The beak point in world space.
    engine::Vector3 BeakCentre() const;

    void NewInsectIfRequired(bool forceNew);
    void GrabInsect();
    void StartDiving();
    void StopDiving();
    void StartHeadJerkState(HeadJerkState state);
    void UpdateHeadJerk();
    void UpdateAudio();
    void PlayRandomAudioClip();
    void CalculateNextAudioClip();
    // Whether the target insect reaches into the beak (checked every frame while diving).
    bool TargetTouchesBeak() const;

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    GeneralBirdItem* Bird() const { return birdItem.get(); }

    engine::Ref<GeneralBirdItem> birdItem;
    engine::Ref<InsectItem> target;
    bool isDiving = false;
    bool isEatingInsect = false;
    int rapidAudioCount = 0;
    float timeUntilNextAudio = 0;
    int chirpsPlayed = 0;
    HeadJerkState currentJerkState = HeadJerkState::None;
    float headJerkSpeed = 0;
    float headJerkRemain = -1;
    float headJerkAngle = 0;
    float headJerkTargetAngle = 0;
};
