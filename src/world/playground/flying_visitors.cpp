#include "world/playground/flying_visitors.h"

#include <algorithm>
#include <cmath>

#include "base/shell/managers/asset_folder.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/templates.h"
#include "engine/core/time.h"
#include "engine/render/sprite_renderer.h"
#include "world/enclosure/enclosure_event_manager.h"
#include "world/playground/amoeba_playground.h"
#include "world/playground/playground_reward_links.h"

using engine::Vector3;

// ---- Crossing

void FlyThroughVisitor::OnEnable() {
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
    at.x = direction * crossingHalfWidth * (2.0f * t - 1.0f);
    at.y = crossingHeight;
    if (waverHeight > 0 && waverPeriod > 0)
        at.y += waverHeight * std::sin(visitElapsed * 6.2831853f / waverPeriod);
    transform().setLocalPosition(at);
    if (!passedMiddle && t >= 0.5f) {
        passedMiddle = true;
        ReachedMiddle();
    }
    if (t >= 1.0f) {
        running = false;
        gameObject().SetActive(false);
    }
}

// ---- Alien ship

AlienShipItem::AlienParameters AlienShipItem::DefaultParameters() {
    AlienParameters p;
    p.awardItemProbability = 0.0f;
    p.awardCoinsAverage = 10;
    p.awardCoinsMax = 20;
    p.awardCoinsMin = 5;
    p.awardCoinsStdDev = 4.0f;
    p.awardFoodProbability = 0.0f;
    p.isValid = true;
    return p;
}

void AlienShipItem::LoadParameters(const AlienParameters* parms) {
    parameters = parms && parms->isValid ? *parms : DefaultParameters();
}

void AlienShipItem::OnEnable() {
    FlyThroughVisitor::OnEnable();
    if (AmoebaPlayground* playground = amoebaPlayground()) playground->alienShip = this;
}

void AlienShipItem::RestartAlien() {
    ++visitsStarted_;
    giftCoins = 0;
    if (gameObject().activeSelf())
        BeginCrossing();
    else
        gameObject().SetActive(true);
}

std::string AlienShipItem::GetGiftString() const {
    return std::to_string(giftCoins) + (giftCoins == 1 ? " coin" : " coins");
}

void AlienShipItem::ReachedMiddle() {
    // About the average, spread by the deviation, kept within the bounds.
    const float spread = parameters.awardCoinsStdDev * engine::Random::Range(-1.0f, 1.0f);
    const int low = std::min(parameters.awardCoinsMin, parameters.awardCoinsMax);
    const int high = std::max(parameters.awardCoinsMin, parameters.awardCoinsMax);
    giftCoins = std::clamp(int(std::lround(float(parameters.awardCoinsAverage) + spread)), low, high);
    if (giftCoins <= 0) return;
    PlaygroundRewardLinks::AwardFreeCoins(giftCoins, "Alien Gift");
    if (EnclosureEventManager* events = enclosureEventManager())
        events->ShowHintWhenReady(EnclosureEventManager::Hint::AlienGift);
}

// ---- Templates

namespace FlyingVisitors {

namespace {

template <class T>
void RegisterVisitor(const char* spriteName, float width, float depth) {
    if (engine::Templates::Has(T::TemplateName)) return;
    engine::Templates::Register(T::TemplateName, [spriteName, width, depth](engine::GameObject& root) {
        root.AddComponent<T>();
        root.transform().setLocalPosition({0.0f, 0.0f, depth});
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
    RegisterVisitor<AlienShipItem>("visitors/alienship", 30.0f, -30.0f);
    RegisterVisitor<ButterflyItem>("visitors/butterfly", 8.0f, -25.0f);
    RegisterVisitor<HummingBirdItem>("visitors/hummingbird", 8.0f, -25.0f);
    RegisterVisitor<StrayBloppoBirdItem>("visitors/bloppobird", 10.0f, -25.0f);
}

}  // namespace FlyingVisitors
