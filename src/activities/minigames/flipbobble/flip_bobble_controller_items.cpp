// Veri vad Uveduz's pickups: the distance schedule of each kind, their pools, collecting them and
// the record line.

#include <algorithm>
#include <cmath>
#include <limits>

#include "activities/minigames/flipbobble/flip_bobble_controller.h"
#include "activities/minigames/flipbobble/flip_bobble_foreground_item.h"
#include "activities/minigames/flipbobble/flip_bobble_game_line_item.h"
#include "activities/minigames/flipbobble/flip_bobble_item.h"
#include "activities/minigames/mini_game_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/number_format.h"
#include "engine/core/random.h"
#include "engine/core/templates.h"
#include "engine/physics/physics2d.h"

namespace FlipBobbleGame {

using GameItemInfo = FlipBobbleController::GameItemInfo;

namespace {

// Progress from 0 to 1 through a schedule that lasts endTime seconds. At 45 of 90 seconds it is
// 0.5, and past the end it stays at 1. A zero or negative endTime gives 1, so the end values hold
// from the start and nothing is divided by zero.
float Fraction(float elapsed, float endTime) {
    if (endTime <= 0) return 1;
    return std::clamp(elapsed / endTime, 0.0f, 1.0f);
}

}  // namespace

// ---- One kind's schedule

GameItemInfo::GameItemInfo(std::string prefab, int poolSize, std::optional<Range::FloatRange> start,
                           std::optional<Range::FloatRange> end, float endTime,
                           std::optional<Range::IntRange> multiStart, std::optional<Range::IntRange> multiEnd,
                           float startProb, float endProb, float multiTime)
    : startDistance(start),
      endDistance(end),
      endDistanceTime(endTime),
      multiStartNumber(multiStart),
      multiEndNumber(multiEnd),
      startMultiProb(startProb),
      endMultiProb(endProb),
      endMultiTime(multiTime),
      itemPrefab(std::move(prefab)),
      initialPoolSize(poolSize) {
    Reset();
}

// Puts the schedule back to its beginning and re-enables a kind that DisableAllCoins switched off;
// the pools are left alone. The first threshold is a world height drawn from the start range, so
// coins at 160 to 260 first appear once the figure has climbed that far.
void GameItemInfo::Reset() {
    enabled = true;
    if (startDistance) {
        currentDistance = *startDistance;
        nextForegroundItemY = currentDistance.RandomValueInRange();
    } else {
        // No finite height reaches infinity, so a kind without a start range is never made by
        // CreateForegroundItems. The record line relies on this, as SetupRecordLine places it
        // instead.
        nextForegroundItemY = std::numeric_limits<float>::infinity();
    }
}

// Size of the next group. Both the chance of a group and its bounds slide from start to end
// values: with chances 0.1 and 0.3 over 120 seconds, the chance at 60 seconds is 0.2. A failed
// draw, or a kind without both number ranges, gives a single item.
int GameItemInfo::GetNumberToCreate(float elapsed) {
    if (!multiStartNumber || !multiEndNumber) return 1;
    const float f = Fraction(elapsed, endMultiTime);
    const float chance = (1 - f) * startMultiProb + f * endMultiProb;
    if (!(engine::Random::value() < chance)) return 1;
    // Rounded to the nearest whole number, since a plain cast would cut the fraction: a lower
    // bound going from 2 to 5 is 2.75 a quarter of the way, which gives 3, not 2.
    currentMultiNumber = Range::IntRange(
        int(std::lround((1 - f) * float(multiStartNumber->a) + f * float(multiEndNumber->a))),
        int(std::lround((1 - f) * float(multiStartNumber->b) + f * float(multiEndNumber->b))));
    return currentMultiNumber.RandomValueInRange();
}

// Moves the threshold on for the next item. With coin ranges 160 to 260 and 140 to 200 over 90
// seconds, the distance at 45 seconds is drawn from 150 to 230.
void GameItemInfo::ActivatingItem(float elapsed, float additionalNextDeltaY) {
    if (!startDistance && !endDistance) return;
    // When just one of the two ranges is set, it serves as both ends and the spacing stays
    // constant over time.
    const Range::FloatRange start = startDistance ? *startDistance : *endDistance;
    const Range::FloatRange end = endDistance ? *endDistance : *startDistance;
    const float f = Fraction(elapsed, endDistanceTime);
    currentDistance = Range::FloatRange((1 - f) * start.a + f * end.a, (1 - f) * start.b + f * end.b);
    // Counted from the old threshold, not from the figure's height, so after a fast climb the kind
    // catches up over the following calls. The addition leaves room for a stacked group.
    nextForegroundItemY += currentDistance.RandomValueInRange() + additionalNextDeltaY;
}

// Reuses an idle item before instantiating a new one, and skips pool entries whose object is gone.
// Null means the template could not be made or has no foreground item component; nothing is added
// to the active pool then.
FlipBobbleForegroundItem* GameItemInfo::CreateItem(engine::Transform* container) {
    FlipBobbleForegroundItem* item = nullptr;
    while (!item && !inactivePool.empty()) {
        item = inactivePool.back().get();
        inactivePool.pop_back();
    }
    if (!item) {
        engine::GameObject* made = engine::Templates::Instantiate(itemPrefab, container);
        item = made ? made->GetComponent<FlipBobbleForegroundItem>() : nullptr;
    }
    if (item) activePool.emplace_back(*item);
    return item;
}

// The result tells whether this kind held the item as active, which lets callers search through
// the kinds and act on an item just once. The null test matters because a dead entry in the pool
// would otherwise match a null item.
bool GameItemInfo::InactivateIfActive(FlipBobbleForegroundItem* item) {
    const auto found = std::find_if(activePool.begin(), activePool.end(),
                                    [item](const auto& held) { return held.get() == item; });
    if (!item || found == activePool.end()) return false;
    activePool.erase(found);
    item->Inactivate();
    inactivePool.emplace_back(*item);
    return true;
}

void GameItemInfo::InactivateAllItems() {
    while (!activePool.empty()) {
        FlipBobbleForegroundItem* item = activePool.back().get();
        activePool.pop_back();
        if (!item) continue;
        item->Inactivate();
        inactivePool.emplace_back(*item);
    }
}

void GameItemInfo::InactivateItemsBelow(float y) {
    // Both removals shift the next entry into slot i, so i advances only past an item that stays.
    for (size_t i = 0; i < activePool.size();) {
        FlipBobbleForegroundItem* item = activePool[i].get();
        if (!item) {
            activePool.erase(activePool.begin() + long(i));
            continue;
        }
        item->DoPosition();
        if (item->IsBelowY(y)) {
            InactivateIfActive(item);
            continue;
        }
        ++i;
    }
}

void GameItemInfo::DoPositionActiveItems() {
    for (const auto& held : activePool)
        if (FlipBobbleForegroundItem* item = held.get()) item->DoPosition();
}

void GameItemInfo::UpdateAllCamDimensions() {
    // Idle items are updated too, because NewForegroundItem does not refresh the dimensions when
    // it takes one back into use.
    for (const auto* list : {&activePool, &inactivePool})
        for (const auto& held : *list)
            if (FlipBobbleForegroundItem* item = held.get()) item->UpdateCamDimensions();
}

// Judged by the first live item in either pool, so a kind that has not made an item yet answers
// false.
bool GameItemInfo::TemplateIsCoin() const {
    for (const auto* list : {&activePool, &inactivePool})
        for (const auto& held : *list)
            if (const FlipBobbleForegroundItem* item = held.get()) return item->coins;
    return false;
}

// ---- The controller's pickups

void FlipBobbleController::SetupItemsInfo() {
    foregroundItemsInfo.clear();
    const FlipBobbleSettings& s = settings;
    foregroundItemsInfo.emplace_back(coinPrefab, 10, s.coinsStartDistance, s.coinsEndDistance,
                                     s.coinsEndDistanceTime, s.multiCoinStartNumber, s.multiCoinEndNumber,
                                     s.multiCoinStartProb, s.multiCoinEndProb, s.multiCoinEndTime);
    foregroundItemsInfo.emplace_back(refillPrefab, 10, s.refillStartDistance, s.refillEndDistance,
                                     s.refillEndDistanceTime, std::nullopt, std::nullopt, 0, 0, 0);
    foregroundItemsInfo.emplace_back(nitroPrefab, 10, s.nitroStartDistance, s.nitroEndDistance,
                                     s.nitroEndDistanceTime, std::nullopt, std::nullopt, 0, 0, 0);
    foregroundItemsInfo.emplace_back(gameLinePrefab, 0, std::nullopt, std::nullopt, 0, std::nullopt,
                                     std::nullopt, 0, 0, 0);
    // Taken before the points kind is appended, while the record line is still last. An index
    // stays good when the vector grows, where a pointer could dangle.
    recordLineInfo = int(foregroundItemsInfo.size()) - 1;
    if (s.firstPointsDistance > 0) {
        // Settings count in score points, the schedule in world units: a first distance of 10
        // becomes 3000. The ranges have equal ends, so the spacing is fixed, and after half a
        // second of play it is the later one.
        const float first = s.firstPointsDistance * distanceForScore;
        const float later = s.subsequentPointsDistance * distanceForScore;
        foregroundItemsInfo.emplace_back(pointPrefab, 0, Range::FloatRange(first, first),
                                         Range::FloatRange(later, later), 0.5f, std::nullopt, std::nullopt, 0,
                                         0, 0);
    }
}

void FlipBobbleController::CreateObjectPools() {
    // The new items stay active until the whole pool is built. Putting each back at once would
    // make CreateItem hand out the same one again. Needs the kinds from SetupItemsInfo.
    for (GameItemInfo& info : foregroundItemsInfo)
        for (int n = 0; n < info.initialPoolSize; ++n) NewForegroundItem(info, std::nullopt, std::nullopt);
    InactivateAllForegroundItems();
    for (int n = 0; n < 20; ++n) NewBackgroundItem(std::nullopt);
    InactivateAllBackgroundItems();
}

FlipBobbleForegroundItem* FlipBobbleController::NewForegroundItem(GameItemInfo& info,
                                                                  std::optional<float> overrideX,
                                                                  std::optional<float> overrideY) {
    FlipBobbleForegroundItem* item = info.CreateItem(itemsContainer.get());
    if (!item) return nullptr;
    // Set on every use, before Regenerate, so a reused item carries the current cameras and figure
    // tag.
    item->cam = bobbleCameraA;
    item->matchCam = bobbleCameraB;
    if (const FlipBobbleItem* figure = bobbleItem.get()) item->bobbleHeadTag = figure->gameObject().tag();
    item->Regenerate(overrideX, overrideY);
    return item;
}

void FlipBobbleController::CreateForegroundItems() {
    const float fy = FigurePosition().y;
    const float seconds = float(elapsed);
    bool placed = false;
    // Each kind places at most one group per call, however far the figure has passed its
    // threshold.
    for (GameItemInfo& info : foregroundItemsInfo) {
        if (!info.ShouldCreateForegroundItem(fy)) continue;
        const int n = info.GetNumberToCreate(seconds);
        // The threshold is not moved here, so the kind draws again on the next call.
        if (n < 1) continue;
        // A group of three reaches 40 units above its first item, so the next threshold moves up
        // by 40 more.
        info.ActivatingItem(seconds, float(n - 1) * multiItemSeparation);
        FlipBobbleForegroundItem* previous = NewForegroundItem(info, std::nullopt, std::nullopt);
        // The rest of a group stacks straight above the first item, 20 units apart, and stops
        // early if an item cannot be made.
        for (int i = 1; i < n && previous; ++i) {
            const engine::Vector3 p = previous->transform().position();
            previous = NewForegroundItem(info, p.x, p.y + multiItemSeparation);
        }
        placed = true;
    }
    if (placed) engine::Physics2D::SyncTransforms();
}

void FlipBobbleController::CreateObjects() {
    CreateBackgroundItems();
    CreateForegroundItems();
}

bool FlipBobbleController::InactivateForegroundItem(FlipBobbleForegroundItem* item) {
    for (GameItemInfo& info : foregroundItemsInfo)
        if (info.InactivateIfActive(item)) return true;
    return false;
}

void FlipBobbleController::InactivateAllForegroundItems() {
    for (GameItemInfo& info : foregroundItemsInfo) info.InactivateAllItems();
}

bool FlipBobbleController::ForegroundItemCollision(FlipBobbleForegroundItem* item) {
    // Giving the item back doubles as the guard against counting it twice: a second contact finds
    // it in no active pool and returns false. Outside play the item stays where it is. Its fields
    // remain readable below because it has only moved to the idle pool.
    if (currentState != GameState::Playing || !InactivateForegroundItem(item)) return false;
    PlaySoundEffect(item->collectAudio, 1);
    FlipBobbleItem* figure = bobbleItem.get();
    if (item->boostUpForce != 0 && figure) figure->AddForce(engine::Vector2(0, item->boostUpForce));
    if (item->refillBoosts && figure) figure->setRemainingBoosts(figure->startingBoosts);
    if (item->points >= 1) additionalScore += item->points;
    if (item->coins) {
        const int before = coins;
        coins += settings.coinValue;
        // True only for the coin that crosses the limit, such as 99 to 100 with a limit of 100. A
        // limit of zero or less can't be crossed from below, so the first coin triggers it.
        if ((before < settings.maxCoins && coins >= settings.maxCoins) ||
            (before == 0 && settings.maxCoins <= 0))
            DisableAllCoins();
    }
    return true;
}

void FlipBobbleController::DisableAllCoins() {
    // Stops new coins only; those already in view can still be collected, so the total may pass
    // the limit. Lasts until the kind is Reset.
    for (GameItemInfo& info : foregroundItemsInfo)
        if (info.itemPrefab == coinPrefab || info.TemplateIsCoin()) info.enabled = false;
}

FlipBobbleForegroundItem* FlipBobbleController::RecordLine() const {
    if (recordLineInfo < 0 || recordLineInfo >= int(foregroundItemsInfo.size())) return nullptr;
    for (const auto& held : foregroundItemsInfo[size_t(recordLineInfo)].activePool)
        if (FlipBobbleForegroundItem* item = held.get(); item && item->gameObject().activeSelf()) return item;
    return nullptr;
}

// Replaces any line already shown. With a record of 12 the label reads 13 and the line sits at 13
// x 300 = 3900 units, the height worth that score. Does nothing until the controller has started.
void FlipBobbleController::SetupRecordLine() {
    if (recordLineInfo < 0 || recordLineInfo >= int(foregroundItemsInfo.size()) || !started_) return;
    GameItemInfo& info = foregroundItemsInfo[size_t(recordLineInfo)];
    info.InactivateAllItems();
    const int record = CurrentLevelInfo ? CurrentLevelInfo->userRecord : 0;
    FlipBobbleForegroundItem* item = NewForegroundItem(info, std::nullopt, std::nullopt);
    auto* lineItem = dynamic_cast<FlipBobbleGameLineItem*>(item);
    if (!lineItem) return;
    if (engine::ui::Text* label = lineItem->text.get())
        label->setText(engine::StringFormat("New Record: {0:n0}", record + 1));
    const engine::Camera* a = bobbleCameraA.get();
    const float x = a ? a->transform().position().x : 0;
    lineItem->Regenerate(x, float(record + 1) * distanceForScore);
    // Points pickups add to the score without any climbing, so with them on the line's height no
    // longer marks where the record is beaten.
    if (!(settings.firstPointsDistance <= 0)) lineItem->Show(false);
}

}  // namespace FlipBobbleGame
