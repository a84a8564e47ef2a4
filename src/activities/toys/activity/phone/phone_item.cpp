/*
 * Keeps one end of a phone line: its state, its link to the other phone, its sounds and display,
 * and the turn to speak. PhoneBehavior drives the line through StartState, while Update watches
 * the sound and the far end and disconnects when that is gone. Linked phones write canStartTalking
 * on each other, which makes the babble alternate. FixedUpdate turns the loudness of the current
 * sound into size and, for the ring, into jumps. A tap rejects a ringing call or starts a new one
 * on an idle phone.
 */
#include "activities/toys/activity/phone/phone_item.h"

#include <glm/glm.hpp>

#include "activities/online/account_manager.h"
#include "activities/toys/activity/phone/phone_behavior.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_maker.h"

using engine::Vector2;
using engine::Vector3;
using State = PhoneItem::PhoneState;
using Call = PhoneItem::CallType;

// A set randomValue replaces the engine's random numbers for the draws made in this class, which
// makes them repeatable.
float PhoneItem::Draw() {
    return randomValue ? randomValue() : engine::Random::value();
}

std::string PhoneItem::PlayerName() {
    AccountManager* account = AccountManager::Manager();
    return account ? account->DisplayName : std::string();
}

// ---- Creation and steps

void PhoneItem::Awake() {
    PlaygroundItem::Awake();
    phoneState = State::Disconnected;
    SetDraggable(true, true, false, true);
    audioSource = gameObject().GetComponent<engine::AudioSource>();
    audioProcessor = gameObject().GetComponent<AudioSourceProcessor>();
    // The two colliders are told apart only by which one is enabled at this moment, so this must
    // run before anything switches them. With several of a kind, the last one found is kept.
    for (engine::Collider2D* collider : gameObject().GetComponentsInChildren<engine::Collider2D>(true)) {
        if (collider->enabled())
            normalCollider = collider;
        else
            shrunkForTalkingCollider = collider;
    }
}

void PhoneItem::Start() {
    PlaygroundItem::Start();
    // FixedUpdate scales from this value and returns to it in silence, so it has to be taken
    // before any sound changes the size.
    startingScale = transform().localScale();
    SetDisplay("");
    if (IsInPlaygroundMode()) UseNormalCollider(true);
}

void PhoneItem::OnDestroy() {
    StopListening();
    PlaygroundItem::OnDestroy();
}

// The flag makes repeated calls harmless and matches the single registration in
// SetupForPlayground.
void PhoneItem::StopListening() {
    if (!listening_) return;
    if (Enclosure* home = enclosure()) home->RemoveChangeListener(*this);
    listening_ = false;
}

void PhoneItem::SetupForPlacement() {
    PlaygroundItem::SetupForPlacement();
    SetDisplay("");
    UseNoCollider();
}

void PhoneItem::SetupForPlayground() {
    PlaygroundItem::SetupForPlayground();
    UseNormalCollider(true);
    // The ring's jumps turn the phone, and a head holding it turns it with itself: in play its body
    // turns freely, whatever the placement left of its rotation frozen.
    if (engine::Rigidbody2D* body = rb.get()) body->setFreezeRotation(false);
    Enclosure* home = enclosure();
    if (!home) return;
    // Setup can run again after a new placement; the flag prevents a second registration, while
    // the list of other phones is rebuilt from nothing each time.
    if (!listening_) {
        home->AddChangeListener<PhoneItem>(*this, Enclosure::ChangeListenerType::ItemAdded);
        home->AddChangeListener<PhoneItem>(*this, Enclosure::ChangeListenerType::ItemRemoved);
        listening_ = true;
    }
    otherPhones.clear();
    for (PhoneItem* phone : home->GetItemsInEnclosure<PhoneItem>())
        if (phone != this && typeid(*phone) == typeid(PhoneItem)) otherPhones.emplace_back(phone);
}

void PhoneItem::EnclosureChanged(Enclosure::ChangeListenerType type, PlaygroundItem* item) {
    if (!item || typeid(*item) != typeid(PhoneItem)) return;
    auto* phone = static_cast<PhoneItem*>(item);
    // Removing before adding keeps each phone in the list once. The phone also hears of its own
    // arrival, hence the test against itself.
    std::erase_if(otherPhones, [&](const auto& r) { return !r.get() || r.get() == phone; });
    if (type == Enclosure::ChangeListenerType::ItemAdded && phone != this) otherPhones.emplace_back(phone);
}

// ---- Sound and display

float PhoneItem::CurrentRMSVolume() const {
    // A set meterReading takes the place of the real meter.
    if (meterReading) return meterReading();
    const AudioSourceProcessor* meter = audioProcessor.get();
    return meter ? meter->CurrentRMSVolume() : 0.0f;
}

bool PhoneItem::IsPlaying() const {
    const engine::AudioSource* source = audioSource.get();
    return source && source->isPlaying();
}

// A null clip still stops the old sound and leaves the source silent, so a phone that lacks a
// sound simply reports that it is not playing.
void PhoneItem::PlayClip(const Clip& clip, bool loop) {
    engine::AudioSource* source = audioSource.get();
    if (!source) return;
    source->Stop();
    source->setClip(clip);
    source->setLoop(loop);
    if (clip) source->Play();
}

void PhoneItem::StopAudio() {
    if (engine::AudioSource* source = audioSource.get()) source->Stop();
}

// An empty text hides the display and leaves the old words in it; they are replaced before it is
// shown again.
void PhoneItem::SetDisplay(const std::string& str) {
    if (engine::ui::Text* text = displayText.get(); text && !str.empty()) text->setText(str);
    if (engine::GameObject* shown = display.get()) shown->SetActive(!str.empty());
}

std::string PhoneItem::GetInUseName() const {
    if (inUseByAmoebas.empty()) return "";
    const AmoebaMaker* amoeba = inUseByAmoebas.front().get();
    return amoeba ? amoeba->AmoebaName() : std::string();
}

// Only a phone without a link counts as talking to the player. A linked phone that nobody uses
// gives an empty name.
std::string PhoneItem::GetOtherPhoneName() const {
    if (const PhoneItem* other = otherPhone.get()) return other->GetInUseName();
    return PlayerName();
}

// ---- The line

void PhoneItem::SetOutgoingCall(bool toAmoeba) {
    currentCallType = toAmoeba ? Call::OutgoingCallToAmoeba : Call::OutgoingCallToUser;
}

void PhoneItem::SetIncomingCall(bool fromAmoeba) {
    currentCallType = fromAmoeba ? Call::IncomingCallFromAmoeba : Call::IncomingCallFromUser;
}

void PhoneItem::StartState(PhoneState state) {
    phoneState = state;
    switch (state) {
        case State::Dialing:
            SetDisplay("Calling " + (outgoingName.empty() ? PlayerName() : outgoingName));
            // Must not loop: PhoneBehavior waits in DialPhone until this sound has ended.
            PlayClip(dialAudio, false);
            break;
        case State::Ringing:
            // Remembers who was calling when the ring began, so that Update can tell when the link
            // has changed since. It stays empty for a call from the player.
            initiatingRingingPhone = otherPhone;
            SetDisplay("Incoming Call From " + GetOtherPhoneName());
            PlayClip(ringAudio, true);
            break;
        case State::Online:
            StopAudio();
            break;
        case State::Disconnected:
            SetDisplay("");
            outgoingName.clear();
            StopAudio();
            PlayClip(hangupAudio, false);
            // Only this end forgets the link. The other phone keeps its own and learns of the
            // hang-up by asking IsDisconnected.
            otherPhone = {};
            initiatingRingingPhone = {};
            canStartTalking = false;
            talkingClipPlaying = false;
            break;
    }
}

// A draw equal to the last piece of either phone moves on by one, with wrap-around, and this
// happens once. With four pieces and last ones 3 and 1, a draw of 3 gives 0 and a draw of 2 stays
// 2. No pieces give -1.
int PhoneItem::TalkClipAfterDraw(int k, int count, int thisLast, int otherLast) {
    if (count <= 0) return -1;
    if (k == thisLast || k == otherLast) k = (k + 1) % count;
    return k;
}

void PhoneItem::StartTalkingClip() {
    talkingClipPlaying = true;
    // Neither side has the turn while a piece plays; Update hands it on when the sound is over.
    canStartTalking = false;
    PhoneItem* other = otherPhone.get();
    if (other) other->canStartTalking = false;
    const int count = int(babbleAudio.size());
    // Without talk there is nothing to play: the piece ends at once and the turn passes.
    if (count == 0) return;
    // The limit matters for a draw of exactly 1: with four pieces 0.99 gives 3, but 1 would give
    // 4, past the end.
    const int k = std::min(int(Draw() * float(count)), count - 1);
    lastTalkClip = TalkClipAfterDraw(k, count, lastTalkClip, other ? other->lastTalkClip : -1);
    PlayClip(babbleAudio[size_t(lastTalkClip)], false);
}

void PhoneItem::Update() {
    PlaygroundItem::Update();
    switch (phoneState) {
        case State::Dialing:
        case State::Disconnected:
            break;
        case State::Ringing:
            // A ring with a caller ends when that phone hangs up or is no longer the linked one. A
            // ring from the player has no caller to watch and ends when no amoeba is assigned to
            // the phone.
            if (PhoneItem* caller = initiatingRingingPhone.get()) {
                if (otherPhone.get() != caller || caller->IsDisconnected()) StartState(State::Disconnected);
            } else if (inUseByAmoebas.empty()) {
                StartState(State::Disconnected);
            }
            break;
        case State::Online: {
            PhoneItem* other = otherPhone.get();
            if (other && other->IsDisconnected()) {
                StartState(State::Disconnected);
            } else if (talkingClipPlaying && !IsPlaying()) {
                // Cleared first so that the end of one piece passes the turn only once. With the
                // player on the line the turn comes back to this phone, and PhoneBehavior adds the
                // pause.
                talkingClipPlaying = false;
                if (other) {
                    other->canStartTalking = true;
                    canStartTalking = false;
                } else {
                    canStartTalking = true;
                }
            }
            break;
        }
        default:
            engine::Log::Error("Missing case statement for phone state " + std::to_string(int(phoneState)));
            break;
    }
}

float PhoneItem::JumpTorque(const FloatRange& range, float scaledVolume) {
    // 0.8 / 0.2 in single precision: the fraction is 0 at a scaled level of 4.0000005.
    const float f = scaledVolume - 4.0000005f;
    // A level of 4.5 lands about halfway between a and b, and 5 about at b. Nothing is clamped, so
    // levels outside 4 to 5 go beyond the range.
    return range.a + (range.b - range.a) * f;
}

float PhoneItem::JumpForce(const FloatRange& range, float scaledVolume) {
    const float f = scaledVolume - 4.0000005f;
    return range.a + (range.b - range.a) * f;
}

void PhoneItem::FixedUpdate() {
    PlaygroundItem::FixedUpdate();
    const bool playing = IsPlaying();
    const float level = ScaledVolume();
    // Any sound makes the phone swell, not just the ring; in silence it returns to its starting
    // size.
    transform().setLocalScale(playing ? startingScale * (scaleRange.a + (scaleRange.b - scaleRange.a) * level)
                                      : startingScale);
    const engine::AudioSource* source = audioSource.get();
    engine::Rigidbody2D* body = rb.get();
    // Only the ring makes the phone jump, and only above the loudness threshold. A dragged phone
    // is left alone so the jumps do not fight the drag.
    if (!playing || !body || !source || !ringAudio || source->clip() != ringAudio || IsDragging() ||
        level < moveThreshold)
        return;
    const float torque = JumpTorque(torqueRange, level);
    body->AddTorque(Draw() < 0.5f ? -torque : torque);
    Vector2 direction(Draw() * 2 - 1, Draw() * 2 - 1);
    // Two draws of 0.5 give a zero vector, which cannot be normalized, so that case pushes to the
    // right.
    direction = glm::length(direction) > 0 ? glm::normalize(direction) : Vector2(1, 0);
    body->AddForce(direction * JumpForce(forceRange, level));
}

// ---- Colliders

void PhoneItem::UseNormalCollider(bool useNormal) {
    // Where both colliders exist, one is on and the other off afterwards. With
    // onlyUseNormalCollider set, a request for the smaller one is overruled.
    if (onlyUseNormalCollider) useNormal = true;
    engine::Collider2D* normal = normalCollider.get();
    if (normal) normal->setEnabled(useNormal);
    if (engine::Collider2D* shrunk = shrunkForTalkingCollider.get()) shrunk->setEnabled(!useNormal);
    // Measured only with the normal collider on, so the stored size does not shrink while the
    // phone is held.
    if (normal && useNormal) worldSize = normal->bounds().size();
}

void PhoneItem::UseNoCollider() {
    if (engine::Collider2D* normal = normalCollider.get()) normal->setEnabled(false);
    if (engine::Collider2D* shrunk = shrunkForTalkingCollider.get()) shrunk->setEnabled(false);
}

Vector2 PhoneItem::PickupPosition() const {
    // Takes a point 85 percent of the way from the middle to the bottom edge: a box 100 high gives
    // y -42.5. Any other collider shape gives 0.
    const auto* box = dynamic_cast<const engine::BoxCollider2D*>(normalCollider.get());
    const float halfHeight = box ? box->size().y / 2 : 0.0f;
    return Vector2(0, -0.85f * halfHeight);
}

// ---- Player and amoebas

void PhoneItem::StopCurrentPhoneBehavior() {
    if (inUseByAmoebas.empty()) return;
    AmoebaMaker* user = inUseByAmoebas.front().get();
    BehaviorManager* manager = user ? user->behaviorManager() : nullptr;
    if (!manager) return;
    // The amoeba listed as user may be running no phone call, or one on another phone, which must
    // not be ended from here.
    if (PhoneBehavior* behavior = manager->GetActiveBehavior<PhoneBehavior>();
        behavior && behavior->IsUsingPhone(this))
        manager->EndActiveBehavior<PhoneBehavior>();
}

bool PhoneItem::ActivateBehavior(AmoebaMaker& amoeba, bool userInitiated) {
    if (!CanUse(amoeba)) return false;
    // Dead references are dropped first, or a phone removed earlier would still count as somebody
    // to call.
    std::erase_if(otherPhones, [](const auto& r) { return !r.get(); });
    if (!otherPhones.empty())
        currentCallType = Call::OutgoingCallToAmoeba;
    else
        currentCallType = Draw() < 0.5f ? Call::IncomingCallFromUser : Call::OutgoingCallToUser;
    // The call type is set before this point because BeginBehavior does not draw one for a phone
    // it is given.
    BehaviorManager* manager = amoeba.behaviorManager();
    return manager && manager->ReplaceActiveBehaviors<PhoneBehavior>(userInitiated, this, true);
}

void PhoneItem::HandleSingleTap(TouchInfo& info) {
    PlaygroundItem::HandleSingleTap(info);
    switch (phoneState) {
        case State::Ringing:
            // The player rejects the call.
            StopCurrentPhoneBehavior();
            // Needed even after the behaviour was ended: there may have been none to end, and
            // EndBehavior silences the hang-up click, which sounds from here.
            StartState(State::Disconnected);
            break;
        case State::Disconnected:
            // With no amoeba to be found the tap does nothing further.
            if (AmoebaMaker* closest = GetClosestAmoeba(nullptr, nullptr, false))
                ActivateBehavior(*closest, true);
            break;
        case State::Dialing:
        case State::Online:
            break;
        default:
            engine::Log::Error("Missing case statement for phone state " + std::to_string(int(phoneState)));
            break;
    }
}
