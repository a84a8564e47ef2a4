/*
 * Takes a visitor across the enclosure from one side to the other, once per activation. Enabling
 * it picks a side and a height and registers the flyer; Update then places it from its progress,
 * reports the middle once and deactivates the object at the far side, which unregisters it through
 * OnDisable. The templates build such visitors with their sprite and depth.
 */
#include "world/playground/flying_visitors.h"

#include <algorithm>
#include <cmath>

#include "base/shell/managers/asset_folder.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/templates.h"
#include "engine/core/time.h"
#include "engine/render/sprite_renderer.h"

using engine::Vector3;

// ---- Crossing

void FlyThroughVisitor::OnEnable() {
    // Placed first, so that listeners told of the new flyer already see it at its starting point.
    BeginCrossing();
    AddToFlyingManager();
}

void FlyThroughVisitor::OnDisable() {
    running = false;
    RemoveFromFlyingManager();
    FlyingPlaygroundItem::OnDisable();
}

void FlyThroughVisitor::BeginCrossing() {
    running = true;
    passedMiddle = false;
    visitElapsed = 0;
    direction = engine::Random::Range(0, 2) == 1 ? 1.0f : -1.0f;
    // Inside the enclosure's 180-high inner rectangle, away from its edges.
    crossingHeight = engine::Random::Range(-60.0f, 60.0f);
    Vector3 start = transform().localPosition();
    start.x = -direction * crossingHalfWidth;
    start.y = crossingHeight;
    transform().setLocalPosition(start);
}

void FlyThroughVisitor::Update() {
    FlyingPlaygroundItem::Update();
    if (!running) return;
    visitElapsed += engine::Time::deltaTime();
    const float t = std::clamp(Progress(), 0.0f, 1.0f);
    Vector3 at = transform().localPosition();
    // With a half width of 100 and direction 1, x runs from -100 through 0 at t = 0.5 to 100;
    // direction -1 mirrors this.
    at.x = direction * crossingHalfWidth * (2.0f * t - 1.0f);
    at.y = crossingHeight;
    // The waver is added to the fixed crossing height, so it does not pile up from frame to frame.
    // A period of zero is kept out of the division.
    if (waverHeight > 0 && waverPeriod > 0)
        at.y += waverHeight * std::sin(visitElapsed * 6.2831853f / waverPeriod);
    transform().setLocalPosition(at);
    // Tested before the end, so a long frame that jumps from 0.4 to 1 still reports the middle.
    if (!passedMiddle && t >= 0.5f) {
        passedMiddle = true;
        ReachedMiddle();
    }
    if (t >= 1.0f) {
        running = false;
        gameObject().SetActive(false);
    }
}

// ---- Templates

namespace FlyingVisitors {

namespace {

template <class T>
void RegisterVisitor(const char* spriteName, float width, float depth) {
    if (engine::Templates::Has(T::TemplateName)) return;
    // The name is captured as a bare pointer and must outlive the template, as the string literals
    // passed below do.
    engine::Templates::Register(T::TemplateName, [spriteName, width, depth](engine::GameObject& root) {
        root.AddComponent<T>();
        root.transform().setLocalPosition({0.0f, 0.0f, depth});
        // The last argument of Create is pixels per unit: art 256 pixels wide for a width of 8
        // gives 32, so it is drawn 8 units wide.
        auto& look = root.AddComponent<engine::SpriteRenderer>();
        if (!AssetFolder::Path().empty())
            if (SpriteAsset art = AssetFolder::LoadSprite(spriteName); art && art.sprite->rect().width > 0)
                look.sprite = engine::Sprite::Create(art.sprite->texture(), art.sprite->rect(), {0.5f, 0.5f},
                                                     art.sprite->rect().width / width);
    });
}

}  // namespace

void RegisterTemplates() {
    // Flyers hang in front of the items (a more negative z is nearer).
    RegisterVisitor<ButterflyItem>("visitors/butterfly", 8.0f, -25.0f);
    RegisterVisitor<HummingBirdItem>("visitors/hummingbird", 8.0f, -25.0f);
    RegisterVisitor<StrayBloppoBirdItem>("visitors/bloppobird", 10.0f, -25.0f);
}

}  // namespace FlyingVisitors
