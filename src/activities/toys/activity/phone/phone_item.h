#pragma once
// The toy telephone: an amoeba picks it up with its head and calls the player or another amoeba
// holding a second phone, or answers a call. The phone keeps the line (dialling, ringing, on line,
// hung up), the kind of call, the link to the phone at the other end and whose turn it is to
// babble; it shows who is calling on its display, pulses with its own sound and jumps while it
// rings. The amoeba's side is the PhoneBehavior.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/geometry/float_range.h"
#include "base/shell/managers/audio_source_processor.h"
#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "engine/physics/collider2d.h"
#include "engine/ui/text.h"
#include "world/enclosure/enclosure.h"
#include "world/playground/playground_item.h"

class PhoneItem : public PlaygroundItem, public Enclosure::ChangeListener {
public:
    using FloatRange = Range::FloatRange;
    enum class CallType : int {
        None = 0,
        OutgoingCallToUser = 1,
        OutgoingCallToAmoeba = 2,
        IncomingCallFromUser = 3,
        IncomingCallFromAmoeba = 4
    };
    enum class PhoneState : int { Dialing = 0, Ringing = 1, Online = 2, Disconnected = 3 };

    static constexpr float moveThreshold = 0.8f;

    // Template settings.
    Clip dialAudio, ringAudio, hangupAudio;
    std::vector<Clip> babbleAudio;
    engine::Ref<engine::GameObject> display;
    engine::Ref<engine::ui::Text> displayText;
    bool onlyUseNormalCollider = false;

    // The line.
    bool canStartTalking = false;
    std::vector<engine::Ref<PhoneItem>> otherPhones;
    std::string outgoingName;
    PhoneState phoneState = PhoneState::Disconnected;
    bool talkingClipPlaying = false;
    CallType currentCallType = CallType::None;
    int lastTalkClip = 0;
    engine::Ref<PhoneItem> otherPhone;
    engine::Ref<PhoneItem> initiatingRingingPhone;
    engine::Vector2 worldSize{0.0f};
    engine::Ref<engine::Collider2D> normalCollider, shrunkForTalkingCollider;
    engine::Ref<engine::AudioSource> audioSource;
    engine::Ref<AudioSourceProcessor> audioProcessor;
    engine::Vector3 startingScale{1.0f};
    FloatRange scaleRange{1.0f, 1.05f};
    FloatRange torqueRange{150.0f, 200.0f};
    FloatRange forceRange{100.0f, 150.0f};
    // The uniform draw in 0..1 (the engine's by default) and a meter reading for tests (none: the
    // audio processor's).
    std::function<float()> randomValue;
    std::function<float()> meterReading;

    float CurrentRMSVolume() const;
    float ScaledVolume() const { return CurrentRMSVolume() * 5; }
    CallType CurrentCallType() const { return currentCallType; }
    PhoneState CurrentPhoneState() const { return phoneState; }
    int LastTalkClip() const { return lastTalkClip; }
    bool IsPlaying() const;
    bool IsOnline() const { return phoneState == PhoneState::Online; }
    bool IsDisconnected() const { return phoneState == PhoneState::Disconnected; }
    bool IsOutgoing() const {
        return currentCallType == CallType::OutgoingCallToUser ||
               currentCallType == CallType::OutgoingCallToAmoeba;
    }
    bool IsIncoming() const {
        return currentCallType == CallType::IncomingCallFromUser ||
               currentCallType == CallType::IncomingCallFromAmoeba;
    }
    bool IsIncomingFromAmoeba() const { return currentCallType == CallType::IncomingCallFromAmoeba; }
    bool IsOutgoingToUser() const { return currentCallType == CallType::OutgoingCallToUser; }
    PhoneItem* OtherPhone() const { return otherPhone.get(); }
    engine::Vector2 WorldSize() const { return worldSize; }

    // ---- For the behaviour
    void StartState(PhoneState state);
    void SetOutgoingCall(bool toAmoeba);
    void SetIncomingCall(bool fromAmoeba);
    void ClearCallType() { currentCallType = CallType::None; }
    void SetOtherPhone(PhoneItem* phone) { otherPhone = phone; }
    void SetOutgoingName(const std::string& name) { outgoingName = name; }
    std::string GetInUseName() const;
    std::string GetOtherPhoneName() const;
    void SetDisplay(const std::string& str);
    void PlayClip(const Clip& clip, bool loop);
    void StopAudio();
    void PlayHangupAudio() { PlayClip(hangupAudio, false); }
    void StartTalkingClip();
    // The piece of talk to play after a draw `k` (0 to count - 1), not the last of either phone.
    static int TalkClipAfterDraw(int k, int count, int thisLast, int otherLast);
    void UseNormalCollider(bool useNormal);
    void UseNoCollider();
    engine::Vector2 PickupPosition() const;
    void StopCurrentPhoneBehavior();
    // The ring's push for a scaled level (at least the threshold): the turning push and the push.
    static float JumpTorque(const FloatRange& range, float scaledVolume);
    static float JumpForce(const FloatRange& range, float scaledVolume);
    static std::string PlayerName();

    virtual void EnclosureChanged(Enclosure::ChangeListenerType type, PlaygroundItem* item) override;
    bool ActivateBehavior(AmoebaMaker& amoeba, bool userInitiated) override;
    void HandleSingleTap(TouchInfo& info) override;
    void SetupForPlacement() override;
    void SetupForPlayground() override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    float Draw();
    void StopListening();
    bool listening_ = false;
};
