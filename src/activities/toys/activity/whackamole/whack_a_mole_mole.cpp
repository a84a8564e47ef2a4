/*
 * Runs a mole through a loop of states: hidden, waiting, scaling in, open to hits, scaling out,
 * then waiting again, or hidden once the board has stopped. StartState does the work of entering a
 * state and draws its random timer; UpdateCurrentState runs each frame, counts that timer down and
 * chooses the next state. A touch only sets a flag and tells the board, and the loop reads the
 * flag later. The lid eases on its own towards an angle that the states set.
 */
#include "activities/toys/activity/whackamole/whack_a_mole_mole.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/glm.hpp>

#include "activities/toys/activity/whackamole/whack_a_mole_item.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"

using engine::Vector3;
using State = WhackAMoleMole::State;

namespace {

// The enum's number is the index, so the names must stay in the order of the State values:
// ScaleOut is 3 and reads the fourth name. A number outside 0 to 5 gives "Unknown".
const char* StateName(State state) {
    static const char* names[] = {"BlankStart", "WaitForHit",       "ScaleIn",
                                  "ScaleOut",   "WaitingToScaleIn", "Hidden"};
    const int index = int(state);
    return index >= 0 && index < 6 ? names[index] : "Unknown";
}

}  // namespace

void WhackAMoleMole::Awake() {
    AmoebaObject::Awake();
    moleCollider = gameObject().GetComponent<engine::CircleCollider2D>();
    for (engine::Collider2D* c : gameObject().GetComponentsInChildren<engine::Collider2D>(true))
        colliders.emplace_back(c);
    audioSource = gameObject().GetComponent<engine::AudioSource>();
    whackAMoleItem = gameObject().GetComponentInParent<WhackAMoleItem>(true);
    // Taken before Start, because entering Hidden overwrites the sprite's scale. ScaleIn grows
    // back to this size, and the wobble turns around this angle.
    if (engine::SpriteRenderer* sprite = moleSprite.get()) {
        moleInitialScale = sprite->transform().localScale();
        startingRotation = sprite->transform().localEulerAngles().z;
    }
}

void WhackAMoleMole::Start() {
    AmoebaObject::Start();
    // Until this call the state is BlankStart, in which the update does nothing.
    StartState(State::Hidden);
    UpdateLid();
}

void WhackAMoleMole::OnDestroy() {
    // Takes the mole off the handler's list so that no touch is sent to a destroyed listener. The
    // reference is empty if no handler was ever found.
    if (TouchHandler* handler = listeningTo_.get()) handler->RemoveListener(*this);
    listeningTo_ = {};
}

bool WhackAMoleMole::BoardIsPlaying() const {
    const WhackAMoleItem* board = whackAMoleItem.get();
    return board && board->IsPlaying();
}

bool WhackAMoleMole::CanHit() const {
    // A mole still rising can be hit too. Since hit stays set until the next ScaleIn, a second
    // touch in the same rise is refused.
    return !hit && BoardIsPlaying() && (currentState == State::WaitForHit || currentState == State::ScaleIn);
}

float WhackAMoleMole::CanHitScore() const {
    if (hit || !BoardIsPlaying()) return 0;
    // The less time is left, the lower the score: 0.4 seconds left gives 1.4. The wait is at most
    // 1.1 seconds, so a waiting mole never gets past 2.1 and a rising one, at 100, always ranks
    // above it.
    if (currentState == State::WaitForHit) return currentRemain + 1;
    if (currentState == State::ScaleIn) return 100;
    return 0;
}

void WhackAMoleMole::TriggerHit() {
    WhackAMoleItem* board = whackAMoleItem.get();
    if (!CanHit() || !board) return;
    // Set before the board is told, so CanHit already answers false to a question asked during
    // MoleHit.
    hit = true;
    board->MoleHit(*this);
    engine::AudioSource* source = audioSource.get();
    if (source && !hitClips.empty()) {
        const auto& clip = hitClips[size_t(engine::Random::Range(0, int(hitClips.size())))];
        if (clip) source->PlayOneShot(clip);
    }
}

bool WhackAMoleMole::HandleTouchDown(TouchInfo& info) {
    // A touch without a collider matches nothing, as empty references are skipped. The answer is
    // true either way; the loop only decides whether the touch counts as a hit.
    for (const auto& c : colliders)
        if (c.get() && c.get() == info.collider.get()) {
            TriggerHit();
            break;
        }
    return true;
}

// ---- The cycle

void WhackAMoleMole::StartState(State state) {
    // currentState is written last, so the collider switch and the choice of first wait can still
    // see which state is being left.
    const State previous = currentState;
    if (engine::CircleCollider2D* circle = moleCollider.get()) {
        // The collider is off only while hidden. It comes back on with WaitingToScaleIn, before
        // the mole shows, and CanHit is what refuses a hit then.
        if (state == State::Hidden)
            circle->setEnabled(false);
        else if (previous == State::Hidden)
            circle->setEnabled(true);
    }
    engine::SpriteRenderer* sprite = moleSprite.get();
    switch (state) {
        case State::WaitForHit:
            delayToRotateRemain = delayToRotateDuration.RandomValueInRange();
            if (sprite) sprite->setEnabled(true);
            currentRemain = waitToScaleOutDuration.RandomValueInRange();
            break;
        case State::ScaleIn:
            lidTargetAngle = lidOpenAngle;
            // Clearing the flag here is what allows one new hit per rise.
            hit = false;
            if (sprite) sprite->setEnabled(true);
            break;
        case State::ScaleOut:
            lidTargetAngle = lidClosedAngle;
            break;
        case State::WaitingToScaleIn:
            // After Hidden the wait is 0 to 2 seconds, so a mole may rise at once when the game
            // starts; between later rises it is 0.75 to 3 seconds.
            currentRemain = previous == State::Hidden ? firstWaitToScaleInDuration.RandomValueInRange()
                                                      : waitToScaleInDuration.RandomValueInRange();
            break;
        case State::Hidden:
            if (sprite) {
                // Set directly, not eased, so the next ScaleIn starts from nothing even when the
                // sprite was at full size, as it is at Start.
                sprite->transform().setLocalScale(scaleOutTarget);
                sprite->setEnabled(false);
            }
            lidTargetAngle = lidClosedAngle;
            break;
        default:
            engine::Log::Error(std::string("Missing case statement in StartState for state ") +
                               StateName(state));
            break;
    }
    currentState = state;
}

bool WhackAMoleMole::ScaleToTarget(Vector3 target, float speed) {
    engine::SpriteRenderer* sprite = moleSprite.get();
    if (!sprite) return true;
    // Covers a share of the remaining way each frame: at speed 20 and 0.016 seconds the share is
    // 0.32, so a scale going from 0 to 1 reads 0.32, then about 0.54. The clamp keeps a long frame
    // from overshooting.
    const float t = std::clamp(engine::Time::deltaTime() * speed, 0.0f, 1.0f);
    const Vector3 current = sprite->transform().localScale();
    const Vector3 next = current + (target - current) * t;
    const Vector3 d = next - target;
    // The easing alone would only creep closer, so within 0.1 units (0.01 squared) the scale snaps
    // to the target and the state can end. With no sprite the answer is true at once, and the
    // cycle goes on.
    if (glm::dot(d, d) < 0.01f) {
        sprite->transform().setLocalScale(target);
        return true;
    }
    sprite->transform().setLocalScale(next);
    return false;
}

void WhackAMoleMole::UpdateLid() {
    // Opening raises the angle and uses the slower speed, 12; closing lowers it at 20.
    const float speed = lidCurrentAngle < lidTargetAngle ? lidIncreaseSpeed : lidDecreaseSpeed;
    const float t = std::clamp(engine::Time::deltaTime() * speed, 0.0f, 1.0f);
    lidCurrentAngle += (lidTargetAngle - lidCurrentAngle) * t;
    if (engine::Transform* lidTransform = lid.get())
        lidTransform->setLocalEulerAngles(Vector3(lidCurrentAngle, 0, 0));
}

void WhackAMoleMole::UpdateWobble() {
    // One timer separates the swings. When it runs out a new angle and speed are drawn, and the
    // same frame already starts turning.
    if (delayToRotateRemain > 0) {
        delayToRotateRemain -= engine::Time::deltaTime();
        if (delayToRotateRemain <= 0) {
            rotateTargetDeviation = rotateDeviationRange.RandomValueInRange();
            rotateSpeed = rotateSpeedRange.RandomValueInRange();
        }
    }
    if (delayToRotateRemain <= 0) {
        const float t = std::clamp(engine::Time::deltaTime() * rotateSpeed, 0.0f, 1.0f);
        currentRotateDeviation += (rotateTargetDeviation - currentRotateDeviation) * t;
        // On arrival the delay is drawn again, which stops the turning until the next swing.
        if (std::abs(currentRotateDeviation - rotateTargetDeviation) < 0.01f) {
            currentRotateDeviation = rotateTargetDeviation;
            delayToRotateRemain = delayToRotateDuration.RandomValueInRange();
        }
        if (engine::SpriteRenderer* sprite = moleSprite.get())
            sprite->transform().setLocalEulerAngles(Vector3(0, 0, startingRotation + currentRotateDeviation));
    }
}

void WhackAMoleMole::Update() {
    // The board's own handler is made when the board starts: the mole joins it once it is there.
    if (!listeningTo_.get())
        if (TouchHandler* handler = gameObject().GetComponentInParent<TouchHandler>(true)) {
            // Runs once: from then on listeningTo_ is set and the search is skipped.
            handler->AddListener(*this);
            listeningTo_ = handler;
        }
    UpdateLid();
    UpdateCurrentState();
}

void WhackAMoleMole::UpdateCurrentState() {
    const float dt = engine::Time::deltaTime();
    switch (currentState) {
        case State::BlankStart:
            break;
        case State::Hidden:
            if (BoardIsPlaying()) StartState(State::WaitingToScaleIn);
            break;
        case State::WaitingToScaleIn:
            // The board is checked here and at the end of ScaleOut. A mole that is already up when
            // the game stops finishes its rise and sinks before it hides.
            if (!BoardIsPlaying()) {
                StartState(State::Hidden);
                break;
            }
            currentRemain -= dt;
            if (currentRemain <= 0) StartState(State::ScaleIn);
            break;
        case State::ScaleIn:
            if (ScaleToTarget(moleInitialScale, scaleInSpeed)) StartState(State::WaitForHit);
            break;
        case State::WaitForHit:
            // A hit taken during ScaleIn waits until here, so the mole finishes rising and then
            // sinks without using up its timer.
            if (hit) {
                StartState(State::ScaleOut);
                break;
            }
            UpdateWobble();
            currentRemain -= dt;
            if (currentRemain <= 0) StartState(State::ScaleOut);
            break;
        case State::ScaleOut:
            if (ScaleToTarget(scaleOutTarget, scaleOutSpeed))
                StartState(BoardIsPlaying() ? State::WaitingToScaleIn : State::Hidden);
            break;
        default:
            engine::Log::Error(std::string("Missing case statement in UpdateCurrentState for state ") +
                               StateName(currentState));
            break;
    }
}
