#pragma once
// "Poo": when an amoeba poos and how. Without a toilet it wags its tail and drops two to four poo
// where it stands. With one it walks to the bowl, turns its back to it, backs onto the seat (or
// tries to), poos three to five into the water, climbs off and may walk to the lever and flush.
// The skills "toiletpoo" and "toiletflush" grow with experience: a novice first watches the
// toilet, an expert sits and flushes. Right after a poo the wish to poo again is small; it grows
// with the square of the time since, up to six times the base weight after two minutes.

#include <memory>
#include <vector>

#include "base/geometry/float_range.h"
#include "base/geometry/int_range.h"
#include "engine/core/date_time.h"
#include "engine/core/object.h"
#include "world/amoeba/behaviour/amoeba_sphere_movement.h"
#include "world/amoeba/behaviour/base_behavior.h"
#include "world/enclosure/enclosure.h"

class PooItem;
class ToiletItem;

class PooBehavior : public BaseBehavior, public Enclosure::ChangeListener {
public:
    enum class PooState {
        ExploreToilet = 0,
        MoveToWatchToilet = 1,
        WatchToilet = 2,
        MoveToFlush = 3,
        WatchFlushLever = 4,
        PauseBeforeFlushLever = 5,
        PressFlushLever = 6,
        BackupAfterFlushLever = 7,
        WatchFlush = 8,
        MoveToPoo = 9,
        SpinToPoo = 10,
        SpinToPooWithoutSitting = 11,
        BackupToPoo = 12,
        BackupToPooWithoutSitting = 13,
        ForwardToPooWithoutSitting = 14,
        WagTail = 15,
        Poo = 16,
        MoveOffSeat = 17,
        WaitAfterPoo = 18
    };
    using FloatRange = Range::FloatRange;
    using IntRange = Range::IntRange;

    static constexpr const char* pooSkillID = "toiletpoo";
    static constexpr const char* flushSkillID = "toiletflush";

    explicit PooBehavior(BehaviorManager& manager);
    ~PooBehavior() override;

    PooState currentState = PooState::WagTail;
    float currentRemain = -1;
    std::vector<engine::Ref<ToiletItem>> allToilets;
    engine::Ref<ToiletItem> toilet;
    bool initiatedExternally = false;
    float toiletRadius = 0;
    float extraDistanceToWatchToilet = 0;
    int numberOfPoosAtStartOfWatch = 0, lastNumberOfRegisteredPoos = 0;
    bool hasRegisteredFlushing = false;
    engine::Ref<SpinToAlignMovement> spinToAlignMovement;
    engine::Ref<BackupMovement> backupToPooMovement;
    FloatRange pressLeverDuration{0.25f, 0.3f};
    float initiateFlushRemain = -1;
    static constexpr float initiateFlushDelay = 0.15f;
    FloatRange attemptToFlushDuration{1.5f, 2};
    float attemptToFlushRemain = -1;
    FloatRange watchToiletDuration{1, 4};
    FloatRange wagTailDuration{0, 1.5f};
    FloatRange firstPooDuration{0.75f, 1.5f};
    FloatRange nextPooDuration{0.1f, 0.6f};
    FloatRange waitAfterPooDuration{1, 2};
    FloatRange watchFlushMaxDuration{7, 8};
    FloatRange pauseBeforeFlushLeverDuration{0, 0};
    IntRange totalPoosWithoutToiletRange{2, 4};
    IntRange totalPoosWithToiletRange{3, 5};
    FloatRange backupToPooWithoutSittingDuration{1, 1.5f};
    FloatRange forwardToPooWithoutSittingDuration{0.3f, 0.5f};
    static constexpr int maxBackupToPooWithoutSitting = 3;
    int numBackupToPooWithoutSitting = 0;
    FloatRange backupToPooCollisionDuration{0.1f, 0.2f};
    float backupToPooCollisionRemain = -1;
    FloatRange moveOffSeatMaxDuration{4, 4};
    static constexpr float alternateMoveOffSeatTime = 2;
    FloatRange backupAfterFlushDuration{1, 1};
    static constexpr float flushProbabilityIfAlreadyPoo = 0.7f;
    static constexpr int tryFlushOnBeginMinPoos = 3;
    static constexpr float flushProbabilityIfTooMuchPoo = 0.5f;
    int poosRemain = -1;
    float pooSkillLevel = 0, flushSkillLevel = 0;
    static constexpr double pooInToiletExperienceDuration = 50, seeFlushExperienceDuration = 50;
    bool awardedFlushExperience = false, awardedPooExperience = false;
    engine::DateTime lastPooTime;
    FloatRange selectionWeightMultiplier{0.01f, 6};
    float increaseToMaxSelectionTime = 120;

    static const SelectionWeights& selectionWeightsTable();
    static const StateUnits& awardUnitsPerSecondTable();

    int AllowablePoos() const;
    void MakePoo();
    void EnterState(PooState state);

    void BeginBehavior(std::shared_ptr<BehaviorSessionInfo> sessionInfo) override;
    void EndBehavior() override;
    void Update() override;
    float GetSelectionWeight() override;
    void HandleSphereCollision(AmoebaSphere& originatingSphere, const engine::Collision2D& collision,
                               bool onMainBody, bool collisionEnter) override;
    void HandleSphereTrigger(AmoebaSphere& originatingSphere, engine::Collider2D& collider,
                             bool onMainBody) override;
    bool IsHighPriority() override;
    void Shutdown() override;
    void EnclosureChanged(Enclosure::ChangeListenerType type, PlaygroundItem* item) override;

private:
    void HandleContact(AmoebaSphere& sphere, engine::Collider2D* collider);
    void AdvanceStateAfterBackupToPooWithoutSitting();
    void Award();
    bool Near(const engine::Vector3& target) const;
    void HeadMovesTo(const engine::Vector3& target);
    void HeadStops();
    void HeadClears();
    void EndRun();
    engine::Ref<Enclosure> subscribedEnclosure;
};
