/*
 * Moves the ball through its three states: it patrols sideways above the board, falls after
 * ReleaseBall, and ends at the floor with a landing slot. Start works out the patrol limits and
 * FixedUpdate keeps the ball between them until the release. From then on physics drives it, and
 * the collision handler plays the hit sounds and detects the floor. The gutters must be in rising
 * x order by then, because the slot is found by scanning them from the left.
 */
#include "activities/minigames/bonus/bonus_pachinko_ball.h"

#include <algorithm>

#include "base/shell/constants/global_tags.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/physics_types.h"

void BonusPachinkoBall::Start() {
    audioSource_ = GetComponent<engine::AudioSource>();
    body_ = GetComponent<engine::Rigidbody2D>();
    // Freezing y holds the ball at its height while it patrols; ReleaseBall lifts this.
    if (engine::Rigidbody2D* body = body_.get())
        body->setConstraints(engine::RigidbodyConstraints2D::FreezePositionY |
                             engine::RigidbodyConstraints2D::FreezeRotation);
    if (engine::BoxCollider2D* board = fullBoard.get()) {
        const engine::Transform& boardTransform = board->transform();
        const float scaleX = boardTransform.localScale().x;
        const float centre = boardTransform.localPosition().x + board->offset().x * scaleX;
        const float width = board->size().x * scaleX;
        // The padding is a fraction of the board's width on each side: width 4, centre 0 and
        // padding 0.1 give -1.6 to 1.6. It must stay below 0.5, or the limits meet or cross.
        minPreReleaseBallX = centre - width / 2 + preReleaseBallHorzPadding * width;
        maxPreReleaseBallX = centre + width / 2 - preReleaseBallHorzPadding * width;
    }
    MoveBallToLocalXPosition(engine::Random::Range(minPreReleaseBallX, maxPreReleaseBallX), false);
    movingRight = engine::Random::Range(0, 2) == 0;
}

void BonusPachinkoBall::FixedUpdate() {
    if (currentState != BallState::PreRelease) return;
    engine::Rigidbody2D* body = body_.get();
    if (!body) return;
    const float x = transform().localPosition().x;
    // The ball turns only when heading outwards. If it is still past the limit on the next step,
    // neither branch applies, so it does not flip back and get stuck there.
    if (movingRight && x >= maxPreReleaseBallX) {
        movingRight = false;
        MoveBallToLocalXPosition(maxPreReleaseBallX, true);
    } else if (!movingRight && x <= minPreReleaseBallX) {
        movingRight = true;
        MoveBallToLocalXPosition(minPreReleaseBallX, true);
    }
    body->setVelocity({movingRight ? preReleaseBallSpeed : -preReleaseBallSpeed, 0.0f});
}

void BonusPachinkoBall::MoveBallToLocalXPosition(float x, bool useMovePosition) {
    engine::Vector3 local = transform().localPosition();
    local.x = x;
    engine::Rigidbody2D* body = body_.get();
    if (!useMovePosition || !body) {
        transform().setLocalPosition(local);
        return;
    }
    const engine::Transform* parent = transform().parent();
    // MovePosition takes world coordinates, while the limits are local to the parent.
    const engine::Vector3 world = parent ? parent->TransformPoint(local) : local;
    body->MovePosition({world.x, world.y});
}

void BonusPachinkoBall::ReleaseBall() {
    if (engine::Rigidbody2D* body = body_.get()) body->setConstraints(engine::RigidbodyConstraints2D::None);
    // Leaving PreRelease also stops FixedUpdate from overwriting the velocity, which would cancel
    // the fall.
    currentState = BallState::Falling;
}

// Finds the first gutter right of the ball. For gutters at 0, 1, 2, 3 and a ball at 1.5 that is
// index 2: slot 1 with end walls, slot 2 without. Past the last gutter the result is 4, clamped to
// 2 with end walls and kept as the fifth slot without.
int BonusPachinkoBall::LandingSlot(const std::vector<float>& gutterXs, float ballX,
                                   bool hasTerminalGutterWalls) {
    const int gutterCount = static_cast<int>(gutterXs.size());
    const int numSlots = hasTerminalGutterWalls ? gutterCount - 1 : gutterCount + 1;
    if (numSlots <= 0) return 0;
    int first = -1;
    for (int i = 0; i < gutterCount; ++i)
        if (gutterXs[size_t(i)] > ballX) {
            first = i;
            break;
        }
    int landed = first < 0 ? gutterCount : (hasTerminalGutterWalls ? first - 1 : first);
    return std::clamp(landed, 0, numSlots - 1);
}

void BonusPachinkoBall::BallHitEndBoard() {
    // Only the first floor contact counts, so a later bounce cannot change the slot.
    if (currentState == BallState::Ended) return;
    currentState = BallState::Ended;
    if (engine::Rigidbody2D* body = body_.get()) body->setVelocity(body->velocity() * endBoardVelocityFactor);
    std::vector<float> xs;
    // Gutters and ball are compared in world x, so their parents may differ. Empty references are
    // left out.
    for (const engine::Ref<engine::SpriteRenderer>& gutter : gutters)
        if (const engine::SpriteRenderer* sprite = gutter.get())
            xs.push_back(sprite->transform().position().x);
    slot = LandingSlot(xs, transform().position().x, hasTerminalGutterWalls);
}

void BonusPachinkoBall::PlayClip(const std::shared_ptr<engine::AudioClip>& clip) {
    engine::AudioSource* source = audioSource_.get();
    if (!source || !clip) return;
    source->setClip(clip);
    source->Play();
}

// Pins are recognised by tag and the floor by identity; whatever else is hit counts as a wall. The
// floor itself makes no sound here.
void BonusPachinkoBall::OnCollisionEnter2D(const engine::Collision2D& collision) {
    engine::GameObject* other = collision.gameObject();
    if (!other) return;
    if (other->CompareTag(GlobalTags::BonusPachinkoKnob)) {
        if (!hitKnobAudioClips.empty())
            PlayClip(hitKnobAudioClips[size_t(engine::Random::Range(0, int(hitKnobAudioClips.size())))]);
        return;
    }
    engine::BoxCollider2D* floor = endBoard.get();
    if (floor && other == &floor->gameObject()) {
        // The ball's collider gets a default material in place of the one it fell with, before the
        // landing is handled.
        if (engine::Collider2D* own = collision.ownCollider())
            own->setSharedMaterial(engine::PhysicsMaterial2D{});
        BallHitEndBoard();
        return;
    }
    PlayClip(hitWallAudioClip);
}
