/*
 * Moves a bird between its nest and the air, one state step per frame. A tap sends a sitting bird
 * straight up for a while, after which it heads back and settles. The nest reference drives
 * everything: without it the update does nothing, so position and countdown both stand still.
 */
#include "activities/toys/general_bird_item.h"

#include <glm/glm.hpp>

#include "base/shell/managers/asset_folder.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "engine/core/time.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"

using engine::Vector3;

void GeneralBirdItem::NestTapped() {
    // A tap while the bird is already flying off changes nothing, so repeated taps don't lengthen
    // the flight.
    if (state == BirdState::Sitting) {
        state = BirdState::FlyingOff;
        stateRemain = flyOffDuration;
    } else if (state != BirdState::Exiting && state != BirdState::FlyingOff && birdNest.get()) {
        state = BirdState::Returning;
    }
}

void GeneralBirdItem::StartExitAndDie() {
    state = BirdState::Exiting;
    // Exiting has no way back: with the nest dropped, later taps and updates leave the bird alone.
    birdNest.reset();
    engine::Destroy(gameObject());
}

void GeneralBirdItem::Update() {
    BirdNestItem* nest = birdNest.get();
    const float dt = engine::Time::deltaTime();
    if (!nest) return;
    // The seat is read afresh each frame, so the bird follows a nest that moves.
    const Vector3 seat = nest->transform().position() + Vector3(0, 0, -1);
    Vector3 at = transform().position();
    switch (state) {
        case BirdState::Sitting:
            transform().setPosition(seat);
            break;
        case BirdState::FlyingOff:
            transform().setPosition(at + Vector3(0, flySpeed * dt, 0));
            stateRemain -= dt;
            if (stateRemain <= 0) state = BirdState::Returning;
            break;
        case BirdState::Returning: {
            const Vector3 toSeat = seat - at;
            const float distance = glm::length(toSeat);
            // The last step snaps to the seat instead of overshooting it. At speed 20 and a frame
            // of 0.05 s the step is 1 unit: from 0.6 away the bird lands, from 4 away it covers a
            // quarter of the way.
            if (distance <= flySpeed * dt || distance == 0) {
                transform().setPosition(seat);
                state = BirdState::Sitting;
            } else {
                transform().setPosition(at + toSeat * (flySpeed * dt / distance));
            }
            break;
        }
        case BirdState::Exiting:
            break;
    }
}

void GeneralBirdItem::RegisterTemplate() {
    engine::Templates::Register(TemplateName, [](engine::GameObject& root) {
        root.AddComponent<GeneralBirdItem>();
        auto& look = root.AddComponent<engine::SpriteRenderer>();
        // About four world units wide, the size of a bird beside a nest.
        if (!AssetFolder::Path().empty())
            if (SpriteAsset bird = AssetFolder::LoadSprite("items/bird");
                bird && bird.sprite->rect().width > 0)
                look.sprite = engine::Sprite::Create(bird.sprite->texture(), bird.sprite->rect(),
                                                     {0.5f, 0.5f}, bird.sprite->rect().width / 4);
    });
}
