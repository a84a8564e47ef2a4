#pragma once
// One card of the card match board: shows its back or its face, animates its flip, its press and
// its disappearance by itself, and remembers the board's flip numbers at which it was turned.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "world/amoeba/body/amoeba_object.h"

class CardMatchItem;

class CardMatchCard : public AmoebaObject {
public:
    enum class CardState : int { Rest = 0, Pressed = 1, Flipped = 2, Hidden = 3 };

    static constexpr float fitSizeFrac = 0.8f;
    static constexpr float pressedRelativeScale = 1.175f;
    static constexpr float flipSpeed = 10.0f;
    static constexpr float scaleSpeed = 15.0f;

    // Template settings.
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    engine::Ref<engine::CircleCollider2D> cardCollider;     // on the face object
    engine::Ref<engine::BoxCollider2D> backgroundCollider;  // on the cell's tile

    std::shared_ptr<engine::Sprite> cardBackSprite;
    std::shared_ptr<engine::Sprite> cardFrontSprite;
    engine::Vector2 fitSize{1.0f, 1.0f};
    int i = 0, j = 0;
    engine::Ref<CardMatchCard> matchingCard;
    engine::Ref<CardMatchItem> matchItem;
    std::vector<int> flippedNumbers;
    CardState currentState = CardState::Rest;
    engine::Vector3 restingScale{0.0f};
    engine::Vector3 targetScale{0.0f};
    float targetAngle = 0.0f;

    float currentAngle() const { return _currentAngle; }
    void SetCurrentAngle(float angle);

    void Restart(bool clearFrontSprite);
    void ReturnToRest();
    void SetTargetScale(float scaleFactor) { targetScale = restingScale * scaleFactor; }
    void StartState(CardState state);
    void StartHiding() { StartState(CardState::Hidden); }
    bool IsHidden() const { return currentState == CardState::Hidden; }
    void FlipCard();
    void HandleSingleTap();
    void HandleTouchDown();
    void HandleTouchEntered();
    void HandleTouchLeave();
    void HandleTouchCancel();
    int LastFlipNumber() const { return flippedNumbers.empty() ? -1 : flippedNumbers.back(); }
    std::string GridPosition() const;
    // The object that turns and scales: the face collider's object.
    engine::GameObject* FaceObject() const;

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void FitCard();
    float _currentAngle = 0.0f;
};
