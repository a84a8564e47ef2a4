#pragma once
// "Phone": an amoeba crawls to a phone, picks it up with its head and calls another amoeba at a
// second phone or the player, or answers a ringing phone; on line it babbles in turns with the
// other side, wobbling its head, and hangs up when its talk time is over or the other side has
// gone. A caller starts this behaviour on the amoeba it calls; a called amoeba that will not come
// leaves the call to the player.

#include <memory>
#include <vector>

#include "activities/toys/activity/phone/phone_item.h"
#include "base/geometry/float_range.h"
#include "engine/core/object.h"
#include "world/amoeba/behaviour/base_behavior.h"
#include "world/enclosure/enclosure.h"

class PhoneBehavior : public BaseBehavior, public Enclosure::ChangeListener {
public:
    using FloatRange = Range::FloatRange;
    enum class PhoneState : int {
        None = 0,
        MoveToPhone = 1,
        MoveToGrab = 2,
        GrabPhone = 3,
        DialPhone = 4,
        TalkOnPhone = 5,
        WaitForAnswer = 6,
        HangUp = 7,
        LookForPhone = 8
    };

    static constexpr float breakForce = 5000.0f;
    static constexpr float approachPositionMul = 2.0f;
    static constexpr float talkingPositionMul = 1.0f;

    explicit PhoneBehavior(BehaviorManager& manager);

    engine::Ref<PhoneItem> phoneItem;
    std::vector<engine::Ref<PhoneItem>> phones;
    bool otherPhoneAnswered = false;
    engine::Ref<AmoebaMaker> receivingAmoeba;
    float maxSqrDistanceForTarget = 16;
    FloatRange waitForAnswerRange{10.0f, 15.0f};
    FloatRange waitForAnswerFromUserRange{1.0f, 2.0f};
    float waitForAnswerRemain = -1;
    FloatRange talkDurationRange{8.0f, 12.0f};
    float talkRemain = 0;
    FloatRange waitTalkDurationRange{0.0f, 1.0f};
    float waitTalkRemain = 0;
    PhoneState currentState = PhoneState::None;
    FloatRange hangupDurationRange{0.5f, 1.25f};
    float hangupRemain = 0;
    FloatRange fullGrabDurationRange{0.6f, 1.0f};
    float fullGrabRemain = -1;
    FloatRange lookDurationRange{1.0f, 2.5f};
    float lookRemain = 0;
    FloatRange talkTorqueRange{100.0f, 100.0f};
    float talkTorque = 0;
    float talkTorqueRemain = 0;
    FloatRange talkTorqueDurationRange{0.05f, 0.25f};

    static const SelectionWeights& selectionWeightsTable();
    static const StateUnits& awardUnitsPerSecondTable();

    void BeginBehavior(std::shared_ptr<BehaviorSessionInfo> sessionInfo) override;
    void EndBehavior() override;
    void Update() override;
    float GetSelectionWeight() override;
    void Shutdown() override;
    void EnclosureChanged(Enclosure::ChangeListenerType type, PlaygroundItem* item) override;

    void StartState(PhoneState state);
    void AdvanceState();
    void UpdateCurrentState();
    void GrabPhone();
    void StartTalking();
    void NewTalkTorque();
    bool EndIfDropped();
    engine::Vector3 PhoneBottomPosition() const;
    engine::Vector3 ApproachPosition() const;
    engine::Vector3 TalkingPosition() const;
    bool IsUsingPhone(const PhoneItem* phone) const {
        return IsRunning() && phone && phoneItem.get() == phone;
    }
    void RequestDisconnect();

private:
    void DialOut();
    PickedUpItems* HeadHolds(bool create) const;
    // The held phone passes through its holder's own body: pressed against it, the phone and the
    // body would push each other along the floor while the amoeba stands still.
    void PassThroughOwnBody(PhoneItem& phone, bool pass);
};
