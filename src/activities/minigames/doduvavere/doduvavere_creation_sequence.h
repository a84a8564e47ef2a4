#pragma once
// A timed schedule of the board's items: each creation comes one separation after the last, the
// separation moving from an initial to a final value as items are made. The coin schedule paces
// coins from the game's settings instead, and stops once the round has won its coins' cap.

#include <vector>

#include "activities/minigames/doduvavere/doduvavere_controller.h"
#include "activities/minigames/mini_game_coin_levels.h"
#include "base/geometry/float_range.h"
#include "engine/core/object.h"

namespace DoduvavereGame {

class DoduvavereCreationSequence {
public:
    // A frame that falls far behind catches up over the next frames, this many items a frame.
    static constexpr int maxItemsPerFrame = 20;

    engine::Ref<DoduvavereController> gameController;
    float lastCreationTime = 0;
    int _itemsCreated = 0;
    float initialTimeSeparation = 1;
    float finalTimeSeparation = 1;
    float durationToFinalTimeSeparation = 0;
    float startTime = 0;
    std::vector<DoduvavereController::ItemType> creationOrder;
    int lastCreationIndex = -1;

    DoduvavereCreationSequence(DoduvavereController* controller, float initialSeparation,
                               float finalSeparation, float duration, float start,
                               const std::vector<DoduvavereController::ItemType>& order);
    virtual ~DoduvavereCreationSequence() = default;

    int itemsCreated() const { return _itemsCreated; }
    void Update(double elapsed);
    virtual void Reset();
    virtual float NextCreationTime(double elapsed);
    virtual void ItemCreated(double elapsed);
};

class DoduvavereCoinSequence : public DoduvavereCreationSequence {
public:
    Range::FloatRange levelFirstCoin, levelStartCoin, levelEndCoin;
    float levelEndCoinTime = 0;
    float nextTime = 0;
    Range::FloatRange currentCoin{0, 0};

    DoduvavereCoinSequence(DoduvavereController* controller, Range::FloatRange firstCoin,
                           Range::FloatRange startCoin, Range::FloatRange endCoin, float endCoinTime);
    // The pacing of one level of the settings record, copied.
    DoduvavereCoinSequence(DoduvavereController* controller, const MiniGame::CoinLevel& level)
        : DoduvavereCoinSequence(controller, level.first, level.start, level.end, level.endTime) {}

    void Reset() override;
    float NextCreationTime(double elapsed) override;
    void ItemCreated(double elapsed) override;
    void CalculateNextTime(double elapsed);
};

}  // namespace DoduvavereGame
