/*
 * Keeps one card's state and animates it. State changes only set a target angle and a target
 * scale; Update eases the face toward both and finishes the hiding of a card. A flip comes from a
 * tap or from FlipCard, needs the board's consent in either case, and is reported back through
 * CardFlipped.
 */
#include "activities/toys/boardgames/card_match_card.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

#include "activities/toys/boardgames/card_match_item.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"

using engine::Vector3;

// The face is the object that carries the card's collider, not the card itself, so it can turn,
// shrink and be switched off while the card goes on updating.
engine::GameObject* CardMatchCard::FaceObject() const {
    auto* collider = cardCollider.get();
    return collider ? &collider->gameObject() : nullptr;
}

void CardMatchCard::Awake() {
    AmoebaObject::Awake();
    if (auto* renderer = spriteRenderer.get()) renderer->sprite = cardBackSprite;
    _currentAngle = 0;
    if (!matchItem.get()) matchItem = GetComponentInParent<CardMatchItem>(true);
}

void CardMatchCard::Start() {
    AmoebaObject::Start();
    FitCard();
    Restart(false);
}

// Meant to run once: the face's scale is multiplied by the fit factor, so a second call would
// apply that factor again.
void CardMatchCard::FitCard() {
    transform().setLocalScale(Vector3(1.0f));
    if (auto* tile = backgroundCollider.get()) {
        const engine::Vector2 box = tile->size();
        const Vector3 own = transform().localScale();
        tile->transform().setLocalScale(Vector3(own.x * fitSize.x / box.x, own.y * fitSize.y / box.y, 1.0f));
        tile->setEnabled(false);
        // A checkerboard: tiles where i + j is even.
        if ((i + j) % 2 == 1) tile->gameObject().SetActive(false);
    }
    if (auto* face = cardCollider.get()) {
        const float r = face->radius();
        // The smaller ratio keeps the round face inside both sides. With a fit size of 2 by 3, a
        // fraction of 0.9 and a radius of 0.5, the ratios are 1.8 and 2.7, and 1.8 is used.
        const float m = std::min(fitSizeFrac * fitSize.x / (2 * r), fitSizeFrac * fitSize.y / (2 * r));
        restingScale = face->transform().localScale() * m;
        face->transform().setLocalScale(restingScale);
        face->setEnabled(false);
    }
}

void CardMatchCard::SetCurrentAngle(float angle) {
    _currentAngle = angle;
    const bool faceUp = std::abs(angle) > 90.0f;
    // Past 90 degrees the front is shown at the mirrored angle, so it does not appear reversed:
    // 120 is drawn as 60, and a full 180 as 0. At exactly 90 the back still shows.
    const float shown = faceUp ? 180.0f - angle : angle;
    if (engine::GameObject* face = FaceObject())
        face->transform().setLocalRotation(glm::angleAxis(glm::radians(shown), Vector3(0, 1, 0)));
    if (auto* renderer = spriteRenderer.get()) renderer->sprite = faceUp ? cardFrontSprite : cardBackSprite;
}

void CardMatchCard::Restart(bool clearFrontSprite) {
    // Hiding switches the face off, so it must be switched on again for a new game.
    if (engine::GameObject* face = FaceObject()) face->SetActive(true);
    flippedNumbers.clear();
    if (clearFrontSprite) {
        matchingCard = {};
        cardFrontSprite = nullptr;
    }
    SetTargetScale(1.0f);
    targetAngle = 0;
    currentState = CardState::Rest;
    // Snaps to the back at once, after any change of the front sprite; ReturnToRest leaves the
    // angle alone and lets Update turn the card over.
    SetCurrentAngle(0);
}

void CardMatchCard::ReturnToRest() {
    SetTargetScale(1.0f);
    targetAngle = 0;
    currentState = CardState::Rest;
}

void CardMatchCard::StartState(CardState state) {
    currentState = state;
    switch (state) {
        case CardState::Rest:
            SetTargetScale(1.0f);
            targetAngle = 0;
            break;
        case CardState::Pressed:
            SetTargetScale(pressedRelativeScale);
            targetAngle = 0;
            break;
        case CardState::Flipped:
            SetTargetScale(1.0f);
            targetAngle = 180;
            if (CardMatchItem* board = matchItem.get()) {
                // The flip number is recorded before the board hears of the flip. The call to the
                // board comes last, so a state it gives this card is not overwritten here.
                flippedNumbers.push_back(board->NumberOfFlips);
                board->CardFlipped(*this);
            }
            break;
        case CardState::Hidden:
            // Only starts the shrinking; Update switches the face off when the scale arrives.
            SetTargetScale(0.0f);
            break;
    }
}

void CardMatchCard::FlipCard() {
    CardMatchItem* board = matchItem.get();
    if (board && board->CanFlipCard(*this)) StartState(CardState::Flipped);
}

void CardMatchCard::HandleSingleTap() {
    CardMatchItem* board = matchItem.get();
    // A tap must also find the card at rest and the user's turn, which FlipCard does not ask for.
    if (currentState == CardState::Rest && board && board->IsUsersTurn() && board->CanFlipCard(*this))
        StartState(CardState::Flipped);
    else
        SetTargetScale(1.0f);
}

void CardMatchCard::HandleTouchDown() {
    if (!IsHidden()) SetTargetScale(pressedRelativeScale);
}
void CardMatchCard::HandleTouchEntered() {
    if (!IsHidden()) SetTargetScale(pressedRelativeScale);
}
void CardMatchCard::HandleTouchLeave() {
    if (!IsHidden()) SetTargetScale(1.0f);
}
void CardMatchCard::HandleTouchCancel() {
    if (!IsHidden()) SetTargetScale(1.0f);
}

std::string CardMatchCard::GridPosition() const {
    return "[" + std::to_string(i) + "," + std::to_string(j) + "]";
}

void CardMatchCard::Update() {
    AmoebaObject::Update();
    const float dt = engine::Time::deltaTime();
    if (targetAngle != _currentAngle) {
        // The step is capped at the whole remaining distance, so a long frame cannot overshoot.
        // With a factor of 0.25 a flip goes from 0 to 45, then to 78.75; the snap below ends an
        // approach that would otherwise only creep closer.
        float angle = _currentAngle + (targetAngle - _currentAngle) * std::min(dt * flipSpeed, 1.0f);
        if (std::abs(angle - targetAngle) < 0.01f) angle = targetAngle;
        SetCurrentAngle(angle);
    }
    engine::GameObject* face = FaceObject();
    if (!face || !face->activeSelf()) return;
    const Vector3 scale = face->transform().localScale();
    if (scale != targetScale) {
        Vector3 next = scale + (targetScale - scale) * std::min(dt * scaleSpeed, 1.0f);
        const Vector3 d = next - targetScale;
        // This is a squared distance, so the snap happens within about 0.03 of the target. A
        // hidden card is turned to its back before its face is switched off.
        if (glm::dot(d, d) < 0.001f) {
            next = targetScale;
            if (currentState == CardState::Hidden) {
                face->transform().setLocalScale(next);
                SetCurrentAngle(0);
                face->SetActive(false);
                return;
            }
        }
        face->transform().setLocalScale(next);
    }
}
