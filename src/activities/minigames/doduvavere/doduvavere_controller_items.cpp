// The board's item types, their collections, the formations and the level populations.

#include <cmath>

#include "activities/minigames/doduvavere/doduvavere_controller.h"
#include "activities/minigames/doduvavere/doduvavere_creation_sequence.h"
#include "activities/minigames/doduvavere/doduvavere_game_item.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/templates.h"
#include "engine/physics/rigidbody2d.h"

namespace DoduvavereGame {

using ItemType = DoduvavereController::ItemType;
using FacingDirection = DoduvavereController::FacingDirection;

// ---- Start positions

void DoduvavereController::InitialPosition::GetRandomStartPosition(engine::Vector3& startPosition,
                                                                   engine::Quaternion& startRotation,
                                                                   float additionalStartRotation) const {
    // Stays 0 for an unknown direction, which is logged but still gets a position.
    float angle = 0;
    switch (facingDirection) {
        case FacingDirection::Right:
            angle = -90;
            break;
        case FacingDirection::Left:
            angle = 90;
            break;
        case FacingDirection::Down:
            angle = 180;
            break;
        case FacingDirection::Up:
            angle = 0;
            break;
        default:
            engine::Log::Warning("Missing case for item facingDirection " +
                                 std::to_string(int(facingDirection)) + " in CreateItem");
    }
    // The two angles simply add up: a Snail with -90 that faces Down starts at 180 - 90 = 90
    // degrees.
    startRotation = engine::QuaternionAngleAxis(angle + additionalStartRotation, {0, 0, 1});
    const engine::Vector3 lo = bounds.min(), hi = bounds.max();
    // With a box from -40 to 40 and a padding of 10, x falls between -30 and 30 while y stays on
    // the box's centre line.
    if (isHorizontal)
        startPosition = {engine::Random::Range(lo.x + startEdgePadding, hi.x - startEdgePadding),
                         bounds.center.y, 0};
    else
        startPosition = {bounds.center.x,
                         engine::Random::Range(lo.y + startEdgePadding, hi.y - startEdgePadding), 0};
}

void DoduvavereController::GameItemsCollection::GetRandomStartPosition(
    engine::Vector3& startPosition, engine::Quaternion& startRotation) const {
    // Both outputs are set before the early return, so callers get usable values even for a type
    // without positions.
    startPosition = engine::Vector3(0.0f);
    startRotation = engine::Quaternion(1, 0, 0, 0);
    if (initialPositions.empty()) return;
    float total = 0;
    for (const InitialPosition& position : initialPositions) total += position.selectionWeight;
    // Weighted choice by running sum. With three weights of 1 and r = 1.4, the sum is 1 after the
    // first position and 2 after the second, so the second is chosen.
    const float r = engine::Random::Range(0.0f, total);
    // Stands as the answer should no running sum reach r.
    const InitialPosition* chosen = &initialPositions.front();
    float running = 0;
    for (const InitialPosition& position : initialPositions) {
        running += position.selectionWeight;
        if (running >= r) {
            chosen = &position;
            break;
        }
    }
    chosen->GetRandomStartPosition(startPosition, startRotation, additionalStartRotation);
}

// Covers shrinking and hidden items as well as active ones. It acts once on the items that exist
// now; items made later are not affected by the call.
void DoduvavereController::GameItemsCollection::ClearGravityScales() {
    for (auto* list : {&activeItems, &dyingItems, &inactiveItems})
        for (const auto& held : *list)
            if (DoduvavereGameItem* item = held.get()) item->ClearGravityScale();
}

void DoduvavereController::GameItemsCollection::RestoreGravityScales() {
    for (auto* list : {&activeItems, &dyingItems, &inactiveItems})
        for (const auto& held : *list)
            if (DoduvavereGameItem* item = held.get()) item->RestoreGravityScale();
}

// ---- Collections

void DoduvavereController::SetupGameItems() {
    // Forgets the items listed so far and invalidates pointers that GameItems handed out.
    gameItems.clear();
    // The collections copy the start boxes as they are now, so SetupCamera must have measured them
    // before.
    auto add = [this](ItemType type, const std::string& prefab, float rotation,
                      std::vector<InitialPosition> positions) {
        GameItemsCollection collection;
        collection.prefab = prefab;
        collection.additionalStartRotation = rotation;
        collection.initialPositions = std::move(positions);
        gameItems.emplace_back(type, std::move(collection));
    };
    const auto at = [](const engine::Bounds& box, FacingDirection facing, bool horizontal) {
        return InitialPosition{box, facing, 1, horizontal};
    };
    // Fish enter from the sides facing inwards, or from the top facing down. On the sides the
    // start varies in height, hence the false.
    add(ItemType::Fish, fishPrefab, 90,
        {at(leftStartBounds, FacingDirection::Right, false), at(topStartBounds, FacingDirection::Down, true),
         at(rightStartBounds, FacingDirection::Left, false)});
    // Unlike fish, snails on the sides face up along the edge and not into the board.
    add(ItemType::Snail, snailPrefab, -90,
        {at(leftStartBounds, FacingDirection::Up, false), at(topStartBounds, FacingDirection::Down, true),
         at(rightStartBounds, FacingDirection::Up, false)});
    add(ItemType::MegaSnail, megaSnailPrefab, -90, {at(topStartBounds, FacingDirection::Down, true)});
    add(ItemType::Cookie, cookiePrefab, 0, {at(centerStartBounds, FacingDirection::Up, true)});
    add(ItemType::Apple, applePrefab, 0, {at(centerStartBounds, FacingDirection::Up, true)});
    add(ItemType::PointyBall, pointyBallPrefab, 0, {at(topStartBounds, FacingDirection::Down, true)});
    add(ItemType::LaserSource, laserSourcePrefab, 0, {at(centerStartBounds, FacingDirection::Up, true)});
    add(ItemType::Laser, laserPrefab, 0, {at(centerStartBounds, FacingDirection::Up, true)});
    add(ItemType::Coin, coinPrefab, 0, {at(centerStartBounds, FacingDirection::Up, true)});
}

// A linear search is enough for nine entries. Types that were never added, such as the formations,
// give null.
DoduvavereController::GameItemsCollection* DoduvavereController::GameItems(ItemType itemType) {
    for (auto& [type, collection] : gameItems)
        if (type == itemType) return &collection;
    return nullptr;
}

// Formations come back here once for each of their places, with a single type and a fixed
// position; the recursion ends there because the creation orders contain only single types.
DoduvavereGameItem* DoduvavereController::CreateItem(ItemType itemType, int createdSoFar,
                                                     std::optional<engine::Vector3> startPos,
                                                     std::optional<engine::Quaternion> startRotation) {
    switch (itemType) {
        case ItemType::Grid1_6:
            CreateGrid(1, 6);
            return nullptr;
        case ItemType::Grid2_6:
            CreateGrid(2, 6);
            return nullptr;
        case ItemType::Grid3_6:
            CreateGrid(3, 6);
            return nullptr;
        case ItemType::LeftRightEdgeLaunch:
            CreateLeftRightEdgeLaunch(createdSoFar);
            return nullptr;
        case ItemType::TopEdgeLaunch:
            CreateTopEdgeLaunch(createdSoFar);
            return nullptr;
        case ItemType::TopEdgeSnails:
            CreateTopEdgeArray(snailsCreationOrder, createdSoFar);
            return nullptr;
        case ItemType::TopEdgeFish:
            CreateTopEdgeArray(fishCreationOrder, createdSoFar);
            return nullptr;
        case ItemType::TopEdgeSnailsAndFish:
            CreateTopEdgeArray(alternateAnimalCreationOrder, createdSoFar);
            return nullptr;
        case ItemType::None:
            return nullptr;
        default:
            break;
    }
    GameItemsCollection* collection = GameItems(itemType);
    if (!collection) return nullptr;
    engine::Vector3 position{0.0f};
    engine::Quaternion rotation(1, 0, 0, 0);
    // A given rotation counts only together with a given position; without a position both are
    // chosen at random.
    if (startPos) {
        position = *startPos;
        rotation = startRotation ? *startRotation : engine::Quaternion(1, 0, 0, 0);
    } else {
        collection->GetRandomStartPosition(position, rotation);
    }
    position.z = 0;
    // A hidden item of the type comes back before a new one is made.
    DoduvavereGameItem* item = nullptr;
    // Takes from the back, which is cheap for a vector, and skips references whose object is gone.
    while (!item && !collection->inactiveItems.empty()) {
        item = collection->inactiveItems.back().get();
        collection->inactiveItems.pop_back();
    }
    if (!item) {
        engine::Transform* container = itemsContainer.get() ? itemsContainer.get() : &transform();
        engine::GameObject* made = engine::Templates::Instantiate(collection->prefab, container);
        item = made ? made->GetComponent<DoduvavereGameItem>() : nullptr;
        if (!item) {
            engine::Log::Error("The Doduvavere item template " + collection->prefab + " makes no item");
            return nullptr;
        }
    }
    // A reused item may still carry its place in an earlier grid. CreateRow sets the new place
    // after this method returns, so -1 remains for items outside a grid.
    item->row = -1;
    item->column = -1;
    // The item is activated and placed before Regenerate, so that call finds it live and at its
    // new start.
    item->gameObject().SetActive(true);
    item->SetPositionAndRotation(position, rotation);
    item->Regenerate();
    collection->activeItems.emplace_back(*item);
    return item;
}

// ---- Formations

void DoduvavereController::CreateGrid(int rows, int columns, std::optional<engine::Bounds> overrideBounds) {
    const engine::Bounds bounds = overrideBounds ? *overrideBounds : centerStartBounds;
    // Odd rows start one type later, which makes a checkerboard: Cookie, Apple, Cookie in the
    // first row and Apple, Cookie, Apple in the second.
    for (int r = 0; r < rows; ++r) CreateRow(gridCreationOrder, r % 2, bounds, r, rows, columns);
}

// Spreads the places evenly with a full step of margin at the borders. In a box 70 wide, 6 columns
// are 10 apart and run from -25 to 25 around the centre. In a height of 40, 3 rows lie at 10, 0
// and -10, with row 0 on top.
void DoduvavereController::CreateRow(const std::vector<ItemType>& rowCreationOrder, int startCreationIndex,
                                     const engine::Bounds& bounds, int row, int totalRows, int totalColumns) {
    if (rowCreationOrder.empty()) return;
    const engine::Vector3 size = bounds.size();
    const float a = size.y / float(totalRows + 1);
    const float c = size.x / float(totalColumns + 1);
    const float y = bounds.center.y + float(totalRows - 1) * a / 2 - float(row) * a;
    const float x0 = bounds.center.x - float(totalColumns - 1) * c / 2;
    for (int i = 0; i < totalColumns; ++i) {
        // The remainder cycles through the types, so the start index must not be negative and the
        // order must not be empty.
        const ItemType type =
            rowCreationOrder[size_t((startCreationIndex + i) % int(rowCreationOrder.size()))];
        if (DoduvavereGameItem* item = CreateItem(type, 0, engine::Vector3(x0 + float(i) * c, y, 0),
                                                  engine::Quaternion(1, 0, 0, 0))) {
            item->row = row;
            item->column = i;
        }
    }
}

// Lines items up along a box and gives each an impulse that changes evenly from the first to the
// last. A horizontal line runs left to right, a vertical one from top to bottom.
void DoduvavereController::CreateEdgeLaunch(const std::vector<ItemType>& rowCreationOrder,
                                            int startCreationIndex, int numItems,
                                            const engine::Bounds& bounds, bool horizontalLayout,
                                            engine::Vector3 forceDir, float startForceMag,
                                            float endForceMag) {
    if (rowCreationOrder.empty() || numItems < 1) return;
    const engine::Vector3 direction = horizontalLayout ? engine::Vector3(1, 0, 0) : engine::Vector3(0, -1, 0);
    // Leaves 10 units free at each end. A box 60 high with 4 items uses 40 units: the first item
    // is 20 above the centre and the others follow 13.3 apart.
    const float length = (horizontalLayout ? bounds.size().x : bounds.size().y) - 20;
    const engine::Vector3 first = bounds.center - direction * (length / 2);
    // A single item would divide by zero here and in the force below; it stands at the start of
    // the line and gets the start force.
    const float step = numItems > 1 ? length / float(numItems - 1) : 0;
    for (int i = 0; i < numItems; ++i) {
        const ItemType type =
            rowCreationOrder[size_t((startCreationIndex + i) % int(rowCreationOrder.size()))];
        engine::Vector3 point = first + direction * (step * float(i));
        point.z = 0;
        DoduvavereGameItem* item = CreateItem(type, 0, point, engine::Quaternion(1, 0, 0, 0));
        if (!item) continue;
        // For 4 items from 2000 to 500 the impulses are 2000, 1500, 1000 and 500.
        const float magnitude =
            numItems > 1 ? startForceMag + float(i) * (endForceMag - startForceMag) / float(numItems - 1)
                         : startForceMag;
        // As an impulse it changes the velocity at once and in inverse proportion to the body's
        // mass. It is added after CreateItem, so regenerating the item comes first.
        if (engine::Rigidbody2D* body = item->rb.get())
            body->AddForce(engine::Vector2(forceDir.x, forceDir.y) * magnitude, engine::ForceMode2D::Impulse);
    }
}

// Both sides are launched inwards as mirror images, with the topmost item the strongest and the
// lowest the weakest.
void DoduvavereController::CreateLeftRightEdgeLaunch(int) {
    CreateEdgeLaunch(gridCreationOrder, 0, 4, leftStartBounds, false, {1, 0, 0}, 2000, 500);
    CreateEdgeLaunch(gridCreationOrder, 0, 4, rightStartBounds, false, {-1, 0, 0}, 2000, 500);
}

void DoduvavereController::CreateTopEdgeLaunch(int createdSoFar) {
    // Even counts push harder towards the right end, odd ones towards the left, so launches with
    // successive counts slope in opposite directions. Neighbouring items differ by 500 / 7, about
    // 71.
    const bool even = createdSoFar % 2 == 0;
    CreateEdgeLaunch(gridCreationOrder, 0, 8, topStartBounds, true, {0, -1, 0}, even ? 500.0f : 1000.0f,
                     even ? 1000.0f : 500.0f);
}

void DoduvavereController::CreateTopEdgeArray(const std::vector<ItemType>& creationOrder, int) {
    // With both forces zero the items get no push and start in an even line across the top.
    CreateEdgeLaunch(creationOrder, 0, 8, topStartBounds, true, {0, -1, 0}, 0, 0);
}

// ---- Level populations

void DoduvavereController::PopulateLevel0() {
    // Replaces the whole schedule. CreateNewItems allows for this happening while it is still
    // going through the old list.
    creationSequences.clear();
    creationSequences.push_back(std::make_shared<DoduvavereCoinSequence>(this, settings.CoinLevels()[0]));
    // The arguments here are ordered start, initial, final, duration, while the constructor takes
    // initial, final, duration, start. Read the calls below in the order of this lambda.
    auto add = [this](std::vector<ItemType> order, float start, float initial, float final, float duration) {
        creationSequences.push_back(
            std::make_shared<DoduvavereCreationSequence>(this, initial, final, duration, start, order));
    };
    // The types repeat in pairs and grow from one row to three. The numbers are start 7, initial
    // 7, final 1.5 and duration 180.
    add({ItemType::Grid1_6, ItemType::Grid1_6, ItemType::Grid2_6, ItemType::Grid2_6, ItemType::Grid3_6,
         ItemType::Grid3_6},
        7, 7, 1.5f, 180);
    // Three of the five entries are snails; level 1 has two fish and two snails in their place.
    add({ItemType::Fish, ItemType::Snail, ItemType::Snail, ItemType::Snail, ItemType::MegaSnail}, 0, 0.75f,
        0.15f, 180);
    add({ItemType::PointyBall}, 0, 8, 0, 0);
    // Here the final value, 15, is above the initial 7, the reverse of the grid and animal
    // schedules above.
    add({ItemType::LaserSource}, 7, 7, 15, 120);
}

void DoduvavereController::PopulateLevel1() {
    creationSequences.clear();
    creationSequences.push_back(std::make_shared<DoduvavereCoinSequence>(this, settings.CoinLevels()[1]));
    auto add = [this](std::vector<ItemType> order, float start, float initial, float final, float duration) {
        creationSequences.push_back(
            std::make_shared<DoduvavereCreationSequence>(this, initial, final, duration, start, order));
    };
    // Only grids of three rows, which is 18 cookies and apples each time.
    add({ItemType::Grid3_6}, 7, 7, 1.5f, 150);
    // Compared with level 0 the initial value is 0.4 and not 0.75, while the final one is the same
    // 0.15.
    add({ItemType::Fish, ItemType::Snail, ItemType::Fish, ItemType::Snail, ItemType::MegaSnail}, 0, 0.4f,
        0.15f, 160);
    add({ItemType::PointyBall}, 0, 8, 0, 0);
    add({ItemType::LaserSource}, 5, 9, 17, 120);
}

void DoduvavereController::PopulateLevel2() {
    creationSequences.clear();
    creationSequences.push_back(std::make_shared<DoduvavereCoinSequence>(this, settings.CoinLevels()[2]));
    auto add = [this](std::vector<ItemType> order, float start, float initial, float final, float duration) {
        creationSequences.push_back(
            std::make_shared<DoduvavereCreationSequence>(this, initial, final, duration, start, order));
    };
    add({ItemType::Grid1_6}, 7, 7, 1.5f, 120);
    // Each entry is a formation of 8 items along the top, so a single creation fills a whole line.
    add({ItemType::TopEdgeSnailsAndFish, ItemType::TopEdgeFish, ItemType::TopEdgeSnails}, 2, 2, 1, 120);
    // A side launch makes 4 items on each side and a top launch makes 8, so each entry adds 8
    // items.
    add({ItemType::LeftRightEdgeLaunch, ItemType::TopEdgeLaunch, ItemType::TopEdgeLaunch}, 2.8f, 3, 1, 120);
    add({ItemType::MegaSnail}, 0, 3, 2, 120);
    add({ItemType::PointyBall}, 0, 8, 0, 0);
    add({ItemType::LaserSource}, 5, 12, 20, 120);
}

void DoduvavereController::CreateNewItems() {
    // A schedule may replace the list while it runs (a new population); walk a copy.
    const auto sequences = creationSequences;
    // Passes the total time of the round and not the frame's share, so every schedule measures
    // against the same clock.
    for (const auto& sequence : sequences) sequence->Update(elapsedSeconds);
}

// Only steps 2 and 3 put anything on the board; other numbers are ignored.
void DoduvavereController::TutorialStep(MiniGame::MiniGameTutorialScreen*, int order) {
    if (order == 2) {
        CreateGrid(1, 6, CalculateStartBounds(tutorialStationaryStart.get()));
        // Has to follow CreateGrid, so that the new items are already in their collections and
        // lose their gravity too. It reaches every item type, not just the two in the grid.
        for (auto& [type, collection] : gameItems) collection.ClearGravityScales();
    } else if (order == 3) {
        // Three snails in a line without a push: the outer two stand 10 units inside the box's
        // ends and the third in the middle.
        CreateEdgeLaunch(snailsCreationOrder, 0, 3, CalculateStartBounds(tutorialMovingStart.get()), true,
                         {0, -1, 0}, 0, 0);
    }
}

}  // namespace DoduvavereGame
