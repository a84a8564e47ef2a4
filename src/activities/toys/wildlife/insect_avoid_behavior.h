#pragma once
// What an amoeba does about the insects near it. An insect that stops within 40 units asks for it
// (insect_item.h); the amoeba then deals with every living insect within 80 units of its head: it
// runs away in a zigzag, backs away, or pokes at the nearest one angrily (a quick lunge, a pull
// back, a short freeze), and once none is near any more it turns toward where the insect went,
// waits and ends. It is never chosen at random; while it runs the amoeba loses one mood unit and
// gains one stress unit a second.

#include <memory>
#include <vector>

#include "base/geometry/float_range.h"
#include "engine/core/object.h"
#include "world/amoeba/behaviour/base_behavior.h"
#include "world/amoeba/body/place_links.h"

class AmoebaSphereMovement;
class Enclosure;
class InsectItem;

class InsectAvoidBehavior : public BaseBehavior, public EnclosureChangeListener {
public:
    using FloatRange = Range::FloatRange;

    enum class InsectState {
        None = 0,
        RunAwayZigZag = 1,
        Backup = 2,
        PokeForward = 3,
        PokeBackward = 4,
        PokeFreeze = 5,
        SpinAfterAvoid = 6,
        WaitAfterAvoid = 7
    };

    static constexpr float startAngryClipProb = 0.9f;
    static constexpr float stopAngryClipProb = 0.3f;
    static constexpr float minSqrDistanceForAvoiding = 6400;
    static constexpr float zigzagMaxAngle = 90;
    static constexpr float zigzagBackupMaxAngle = 70;
    static constexpr float pokeForwardForce = 5;
    static constexpr float pokeBackwardForce = 2;
    static constexpr float pokeFreezeForce = 0.25f;
    static constexpr float minSqrDistanceForPoke = 625;
    static constexpr float repokeProbability = 0.8f;
    static constexpr float defaultPokeProbability = 0.5f;

    FloatRange updateMainInsectDuration{0.5f, 0.7f};
    FloatRange waitAfterAvoidDuration{2, 4};
    FloatRange spinAfterAvoidDuration{1.5f, 2.5f};
    FloatRange minimumRunAwayDuration{2, 4};
    FloatRange backupDuration{1, 5};
    FloatRange pokeForwardDuration{0.15f, 0.2f};
    FloatRange pokeBackwardDuration{0.2f, 0.4f};
    FloatRange pokeFreezeDuration{1, 2};
    float zigzagSpeed = 100;

    explicit InsectAvoidBehavior(BehaviorManager& manager);
    ~InsectAvoidBehavior() override;

    static const StateUnits& classAwardUnits();

    void BeginBehavior(std::shared_ptr<BehaviorSessionInfo> sessionInfo) override;
    void EndBehavior() override;
    void Update() override;
    float GetSelectionWeight() override { return 0; }
    void Shutdown() override;
    void EnclosureChanged(ChangeType type, PlaygroundItem* item) override;

    // Drops dead insects and those 80 units or farther from the insects being avoided.
    void RemoveAllDistantInsects();

    InsectState CurrentState() const { return currentState; }
    static bool IsEndingState(InsectState state) {
        return state == InsectState::SpinAfterAvoid || state == InsectState::WaitAfterAvoid;
    }
    InsectItem* MainInsect() const { return mainInsect.get(); }
    const std::vector<engine::Ref<InsectItem>>& AllInsects() const { return allInsects; }
    const std::vector<engine::Ref<InsectItem>>& AvoidInsects() const { return avoidInsects; }
    float CurrentRemain() const { return currentRemain; }
    float ZigzagAngle() const { return zigzagAngle; }

    // The state chosen for a facing (head forward or head minus tail) and the direction away from
    // the insect, with the uniform draw `r`: a poke when the amoeba faces the insect and r < the
    // poke chance (negative: the first poke's), else a backing-up; a zigzag run when it faces away.
    static InsectState ChooseState(engine::Vector3 facing, engine::Vector3 away, float r,
                                   float pokeProbability, InsectState current);

private:
    void AvoidAllNearbyInsects();
    engine::Vector3 GetDirectionAwayFromMainInsect();
    void SelectStateBasedOnInsects(bool always, float pokeProbability);
    void StartState(InsectState state);
    void UpdateLocomotion(float dt);
    void LookAtMainInsect();
    void StartAngry(bool start);
    void EndHeadMovements();
    void PokeStart(float duration);
    void PushHead(engine::Vector3 direction, float multiplier);
    engine::Vector3 HeadPosition() const;
    float SqrDistanceTo(InsectItem& insect) const;
    InsectItem* NearestOf(const std::vector<engine::Ref<InsectItem>>& list) const;

    std::vector<engine::Ref<InsectItem>> allInsects;
    std::vector<engine::Ref<InsectItem>> avoidInsects;
    engine::Ref<InsectItem> mainInsect;
    engine::Ref<Enclosure> listeningTo;
    float updateMainInsectRemain = 0;
    float zigzagAngle = 0;
    engine::Ref<AmoebaSphereMovement> backupMovement;
    engine::Ref<AmoebaSphereMovement> lookAtMovement;
    engine::Ref<AmoebaSphereMovement> spinToAlignMovement;
    InsectState currentState = InsectState::None;
    float currentRemain = 0;
};
