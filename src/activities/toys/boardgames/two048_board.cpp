// The 2048 board's model: cells, layout, starting a game, sliding and merging, new tiles and the
// end of a turn.

#include <algorithm>
#include <bit>
#include <cmath>
#include <string>

#include "activities/toys/boardgames/two048_item.h"
#include "activities/toys/boardgames/two048_tile.h"
#include "base/shell/constants/global_values.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/templates.h"

using engine::Vector2;
using engine::Vector3;
using Direction = Two048Item::SlideDirection;

// ---- Cells

int Two048Item::TileIndex(int i, int j) const {
    // Cells run row by row, with i the column and j the row, so on a 4x4 board (1,2) is 1 + 2 * 4
    // = 9. A place off the board gives -1, and so does any cell while no size is selected, because
    // Dim() is then 0.
    const int dim = Dim();
    if (i < 0 || j < 0 || i >= dim || j >= dim) return -1;
    return i + j * dim;
}

// The inverse of TileIndex: with 4 columns, index 9 gives i = 9 % 4 = 1 and j = 9 / 4 = 2. A bad
// index sets both to -1, which the cell lookups treat as off the board.
bool Two048Item::TileIndexToCoords(int index, int& i, int& j) const {
    const int dim = Dim();
    if (dim <= 0 || index < 0 || index >= dim * dim) {
        i = j = -1;
        return false;
    }
    i = index % dim;
    j = index / dim;
    return true;
}

// Reads the live board when entries is null, otherwise the board handed in. The length check is
// needed besides TileIndex: SelectDifficulty changes Dim() at once, while the cell vector keeps
// its old length until RestartGame. Null means either a free cell or no such cell.
Two048Item::TileEntry* Two048Item::EntryAtIndex(int i, int j, const Board* entries) const {
    const Board& board = entries ? *entries : gameTileEntries;
    const int index = TileIndex(i, j);
    if (index < 0 || size_t(index) >= board.size()) return nullptr;
    return board[size_t(index)];
}

engine::SpriteRenderer* Two048Item::BackgroundTileAtIndex(int i, int j) const {
    const int index = TileIndex(i, j);
    if (index < 0 || size_t(index) >= backgroundTiles.size()) return nullptr;
    return backgroundTiles[size_t(index)].get();
}

// ---- Layout

Vector3 Two048Item::TileLocalPosition(int i, int j, bool foregroundTile) const {
    // Gives the cell's centre in the play area's own units. Across the area lie dim tiles and dim
    // + 1 gaps, a gap being tileSpacingFrac of a tile. With width 4.5, dim 4 and a fraction of
    // 0.1, a tile is 4.5 / 4.5 = 1 and column 0 is centred at 0.1 + 0.5 = 0.6 from the left edge.
    // Row 0 is the top one, hence dim - 1 - j while y grows upwards.
    const engine::BoxCollider2D* area = playArea.get();
    if (!area) return Vector3(0.0f);
    const Vector2 size = area->size();
    const Vector2 origin = area->offset() - size / 2.0f;
    const int dim = Dim();
    const Vector2 tile = size / (float(dim) + float(dim) * tileSpacingFrac + tileSpacingFrac);
    const Vector2 gap = tile * tileSpacingFrac;
    return Vector3(origin.x + gap.x + float(i) * (gap.x + tile.x) + tile.x / 2,
                   origin.y + gap.y + float(dim - 1 - j) * (gap.y + tile.y) + tile.y / 2,
                   foregroundTile ? -0.001f : 0.0f);
}

// Finds the cell under a world point, working in local units with the same tile and gap sizes as
// TileLocalPosition. Outside the play area it returns false and leaves both indices at -1.
bool Two048Item::WorldToGridIndex(const Vector3& position, int& i, int& j) const {
    i = j = -1;
    const engine::BoxCollider2D* area = playArea.get();
    const int dim = Dim();
    if (!area || dim <= 0) return false;
    const Vector3 local = area->transform().InverseTransformPoint(position);
    const Vector2 size = area->size();
    const Vector2 origin = area->offset() - size / 2.0f;
    if (local.x < origin.x || local.y < origin.y || local.x > origin.x + size.x ||
        local.y > origin.y + size.y)
        return false;
    const Vector2 tile = size / (float(dim) + float(dim) * tileSpacingFrac + tileSpacingFrac);
    const Vector2 gap = tile * tileSpacingFrac;
    // A gap counts as part of the tile after it, so one step is tile + gap. The clamp catches the
    // closing gap: in a 4.5 wide area with steps of 1.1, x = 4.45 gives 4, which becomes column 3.
    i = std::clamp(int(std::floor((local.x - origin.x) / (tile.x + gap.x))), 0, dim - 1);
    j = dim - 1 - std::clamp(int(std::floor((local.y - origin.y) / (tile.y + gap.y))), 0, dim - 1);
    return true;
}

// ---- Starting a game

void Two048Item::ReturnAllTilesToPool() {
    // A tile that takes in another during a move is both on a cell and in the moving list, so it
    // comes through here twice. Without the search it would be pooled twice and later handed out
    // for two cells.
    auto pool = [this](Two048Tile* tile) {
        if (!tile) return;
        tile->SettleWithoutReporting();
        tile->gameObject().SetActive(false);
        if (std::find(inactiveGameTiles.begin(), inactiveGameTiles.end(), tile) == inactiveGameTiles.end())
            inactiveGameTiles.push_back(tile);
    };
    // Tiles in a move first: an absorbed tile is on no cell, only in the moving list.
    for (TileEntry* entry : animatingEntries) pool(dynamic_cast<Two048Tile*>(entry));
    animatingEntries.clear();
    // The cells keep their pointers to the pooled tiles, so the caller has to clear the board
    // straight afterwards, as RestartGame does.
    for (TileEntry* entry : gameTileEntries) pool(dynamic_cast<Two048Tile*>(entry));
}

// Fits the number of background tiles to the selected size, reusing those already made, then
// scales and places them. It also sets currentTileSize, which AddGameTile needs for its tiles.
void Two048Item::LayOutBackgroundTiles() {
    engine::BoxCollider2D* area = playArea.get();
    const int dim = Dim();
    const size_t cells = size_t(dim * dim);
    while (backgroundTiles.size() > cells) {
        if (engine::SpriteRenderer* surplus = backgroundTiles.back().get())
            engine::Destroy(surplus->gameObject());
        backgroundTiles.pop_back();
    }
    while (area && backgroundTiles.size() < cells) {
        engine::GameObject* made = engine::Templates::Instantiate(backgroundTilePrefab, &area->transform());
        engine::SpriteRenderer* sprite =
            made ? made->GetComponentInChildren<engine::SpriteRenderer>(true) : nullptr;
        // A copy without a sprite still takes its slot, as a null, so that the places in the list
        // keep matching TileIndex. The layout loop below skips it.
        backgroundTiles.emplace_back(sprite);
        if (!made) break;
    }
    const Vector2 size = area ? area->size() : Vector2(0.0f);
    currentTileSize = size / (float(dim) + float(dim) * tileSpacingFrac + tileSpacingFrac);
    currentSpacing = currentTileSize * tileSpacingFrac;
    const float areaScale = area ? area->transform().lossyScale().x : 1.0f;
    for (int j = 0; j < dim; ++j)
        for (int i = 0; i < dim; ++i) {
            engine::SpriteRenderer* sprite = BackgroundTileAtIndex(i, j);
            if (!sprite) continue;
            engine::Transform& t = sprite->transform();
            // The sprite's size in the play area's units, from its world bounds; a missing picture
            // counts as a unit square under the sprite's own scale.
            Vector2 now(t.localScale().x, t.localScale().y);
            if (sprite->sprite && areaScale != 0) {
                const Vector3 world = sprite->bounds().size();
                if (world.x > 0 && world.y > 0) now = Vector2(world.x, world.y) / areaScale;
            }
            Vector3 scale = t.localScale();
            // Scaling by wanted over present size makes the step repeatable: a tile 2 wide that
            // should be 1 has its scale halved, and on the next restart the ratio is 1 and nothing
            // changes.
            if (now.x != 0) scale.x *= currentTileSize.x / now.x;
            if (now.y != 0) scale.y *= currentTileSize.y / now.y;
            t.setLocalScale(scale);
            t.setLocalPosition(TileLocalPosition(i, j, false));
        }
}

// Starts a fresh game at the selected size, even in the middle of a move, whose remaining turn is
// dropped. The order matters: tiles go to the pool before the cells are overwritten, or their
// pointers would be lost, and the layout comes before the first two tiles, which take their size
// from it.
void Two048Item::RestartGame() {
    ShowGameEndedOverlay(false, "");
    setCurrentScore(0);
    gameEnded = false;
    ReturnAllTilesToPool();
    LayOutBackgroundTiles();
    const int dim = Dim();
    // Besides emptying the cells this gives the vector the length for the present Dim(), which may
    // have changed since the last game.
    gameTileEntries.assign(size_t(dim * dim), nullptr);
    AddRandomGameTile();
    AddRandomGameTile();
}

// ---- New tiles

Two048Item::TileEntry* Two048Item::AddRandomGameTile() {
    const int value = engine::Random::value() < new2TileProb ? 2 : 4;
    const int cells = int(gameTileEntries.size());
    if (cells == 0) return nullptr;
    // Starts at a random cell and walks on, wrapping round, to the first free one. A free cell
    // behind a run of taken ones is thus more likely: with cells 3 to 5 taken, cell 6 is reached
    // from four starting points. On a full board the walk ends where it began and null is
    // returned.
    int slot = engine::Random::Range(0, cells);
    for (int k = 0; k < cells && gameTileEntries[size_t(slot)]; ++k) slot = (slot + 1) % cells;
    if (gameTileEntries[size_t(slot)]) return nullptr;
    int i = 0, j = 0;
    TileIndexToCoords(slot, i, j);
    return AddGameTile(i, j, value);
}

// Puts a tile on a free cell, from the pool if it has one, otherwise as a new copy of the prefab.
// Returns null, leaving the board as it was, if the cell is off the board or taken or no tile can
// be made.
Two048Item::TileEntry* Two048Item::AddGameTile(int i, int j, int value) {
    const int index = TileIndex(i, j);
    if (index < 0 || size_t(index) >= gameTileEntries.size()) return nullptr;
    if (gameTileEntries[size_t(index)]) {
        engine::Log::Error("Attempt to add tile at position where a tile already exists: " +
                           std::to_string(i) + "," + std::to_string(j));
        return nullptr;
    }
    Two048Tile* tile = nullptr;
    if (!inactiveGameTiles.empty()) {
        tile = inactiveGameTiles.back();
        inactiveGameTiles.pop_back();
        tile->gameObject().SetActive(true);
    } else if (engine::BoxCollider2D* area = playArea.get()) {
        if (engine::GameObject* made = engine::Templates::Instantiate(gameTilePrefab, &area->transform()))
            tile = made->GetComponent<Two048Tile>();
    }
    if (!tile) return nullptr;
    if (!tile->boardItem.get()) tile->boardItem = this;
    tile->setI(i);
    tile->setJ(j);
    tile->setValue(value);
    gameTileEntries[size_t(index)] = tile;
    tile->SetPositionWithoutAnimation(TileLocalPosition(i, j, true));
    tile->BeginScalingIn(currentTileSize);
    return tile;
}

// ---- Sliding

bool Two048Item::BeginSlide(SlideDirection direction, Board* entries) {
    if (direction == Direction::None) {
        engine::Log::Error("Attempted to slide in None direction");
        return false;
    }
    // The same rules serve the real board and the move search's scratch boards. Only the live
    // board has tiles that glide, so only there must the previous move have ended before a new one
    // starts.
    const bool live = !entries || entries == &gameTileEntries;
    if (live) {
        if (!animatingEntries.empty()) {
            engine::Log::Error("Tiles not finished animating in BeginSlide");
            return false;
        }
        entries = &gameTileEntries;
        bestMove = Direction::None;
    }
    std::fill(mergesForSlide.begin(), mergesForSlide.end(), 0);
    hadScoreThisTurn = false;
    // Letting go of the touch here makes one drag give one slide: HandleTouchMove ignores that
    // pointer until it touches down again.
    slideTouchId = GlobalValues::emptyTouchID;

    const int dim = Dim();
    const bool rows = direction == Direction::Left || direction == Direction::Right;
    const bool towardsZero = direction == Direction::Left || direction == Direction::Up;
    bool moved = false;
    // Each line is walked from the wall the tiles move towards. target is the last cell filled and
    // prev the tile that may still take a merge. Sliding 2, 2, 4 to the left, the first 2 stays in
    // cell 0, the second joins it there and clears prev, and the 4 goes to cell 1. The result is
    // 4, 4 and not 8, since a merged tile may not merge again in the same slide.
    for (int line = 0; line < dim; ++line) {
        TileEntry* prev = nullptr;
        int target = towardsZero ? -1 : dim;
        for (int k = 0; k < dim; ++k) {
            const int at = towardsZero ? k : dim - 1 - k;
            const size_t index = size_t(rows ? at + line * dim : line + at * dim);
            TileEntry* entry = index < entries->size() ? (*entries)[index] : nullptr;
            if (!entry) continue;
            if (prev && prev->valueWhenTargetReached() == 0 && prev->value() == entry->value()) {
                AddMergeForSlide(entry->value());
                prev = nullptr;
            } else {
                prev = entry;
                target += towardsZero ? 1 : -1;
            }
            // Kept apart from the || below, which would otherwise skip the remaining moves once
            // one tile had moved.
            const bool movedThis =
                rows ? MoveEntry(*entry, target, line, entries) : MoveEntry(*entry, line, target, entries);
            moved = moved || movedThis;
        }
    }
    return moved;
}

// Moves one tile to a cell that is free or holds an equal tile, and returns whether it changed
// place. In a merge the tile already there keeps the cell; the arriving one ends up on no cell.
bool Two048Item::MoveEntry(TileEntry& entry, int i, int j, Board* entries) {
    const bool live = !entries || entries == &gameTileEntries;
    Board& board = live ? gameTileEntries : *entries;
    const int dim = Dim();
    if (i < 0 || j < 0 || i >= dim || j >= dim) return false;
    const int to = i + j * dim;
    if (size_t(to) >= board.size()) return false;
    const int fromI = entry.i(), fromJ = entry.j();
    if (fromI == i && fromJ == j) return false;
    TileEntry* there = board[size_t(to)];
    if (there == &entry) return false;
    if (there && there->value() != entry.value()) {
        engine::Log::Error(
            "MoveTile can only move a tile to an empty position or a position with a tile of the same value: "
            "From " +
            std::to_string(entry.i()) + "," + std::to_string(entry.j()) + " to " + std::to_string(i) + "," +
            std::to_string(j));
        return false;
    }
    if (fromI >= 0 && fromJ >= 0 && fromI < dim && fromJ < dim) {
        const size_t from = size_t(fromI + fromJ * dim);
        if (from < board.size() && board[from] == &entry) board[from] = nullptr;
    }
    // Scratch entries are not listed. The check for duplicates is needed because a tile may
    // already have moved in this slide before it takes a merge, and EntryReachedTarget removes one
    // listing per arrival: a second would keep the turn from ending.
    auto animate = [this, live](TileEntry* moving) {
        if (live &&
            std::find(animatingEntries.begin(), animatingEntries.end(), moving) == animatingEntries.end())
            animatingEntries.push_back(moving);
    };
    if (!there) {
        board[size_t(to)] = &entry;
    } else if (there->valueWhenTargetReached() == 0) {
        // 0 means no change is pending, -1 marks the absorbed tile, and a positive number is the
        // value to come: two 4s leave 8 pending on the tile that keeps the cell. value() is not
        // touched here.
        entry.setValueWhenTargetReached(-1);
        there->setValueWhenTargetReached(entry.value() + there->value());
        animate(there);
        animate(&entry);
    }
    entry.setI(i);
    entry.setJ(j);
    // Only a live tile glides; the search's tile has no place to go to.
    if (live) entry.AnimateTo(TileLocalPosition(i, j, true));
    animate(&entry);
    // An absorbed scratch tile is on no cell any more: back to the pool, or every search would
    // make new ones.
    if (!live && there)
        if (ScratchEntry* scratch = entry.AsScratch()) unusedScratchEntries.push_back(scratch);
    return true;
}

void Two048Item::AddMergeForSlide(int value) {
    // The class of a merge of two tiles of `value`: 0 for 2s, 1 for 4s and so on (a power of two
    // by v & (v - 1), which stays inline where std::has_single_bit may call the library).
    const int bits = value > 0 && (unsigned(value) & (unsigned(value) - 1)) == 0
                         ? std::countr_zero(unsigned(value))
                         : (value > 0 ? int(std::lround(std::log2(double(value)))) : 0);
    const int k = std::max(0, bits - 1);
    // Grows for a higher class than seen before. BeginSlide zeroes the counts but keeps the
    // length.
    if (mergesForSlide.size() <= size_t(k)) mergesForSlide.resize(size_t(k) + 1, 0);
    ++mergesForSlide[size_t(k)];
}

// Names each class by the value of the tiles that merged: counts of 2, 0, 1 read "2: 2 / 8: 1",
// that is, two merges of 2s and one of 8s.
std::string Two048Item::MergesForSlideText() const {
    std::string text;
    for (size_t k = 0; k < mergesForSlide.size(); ++k) {
        if (mergesForSlide[k] == 0) continue;
        if (!text.empty()) text += " / ";
        text += std::to_string(1LL << (k + 1)) + ": " + std::to_string(mergesForSlide[k]);
    }
    return text.empty() ? "No merges" : text;
}

// ---- The end of a turn

void Two048Item::EntryReachedTarget(TileEntry& entry, int score) {
    // Called as a tile finishes its move. The turn goes on until the list is empty, so the code
    // below the early return runs once, for the last tile to arrive, whatever the order of
    // arrival.
    auto listed = std::find(animatingEntries.begin(), animatingEntries.end(), &entry);
    if (listed == animatingEntries.end()) {
        engine::Log::Error("Tile at " + std::to_string(entry.i()) + "," + std::to_string(entry.j()) +
                           " reached animation target but not in animating list");
        return;
    }
    animatingEntries.erase(listed);
    // An inactive tile here is one that was absorbed; it is on no cell, so it can be reused at
    // once.
    if (auto* tile = dynamic_cast<Two048Tile*>(&entry); tile && !tile->gameObject().activeSelf())
        inactiveGameTiles.push_back(tile);
    if (score > 0) {
        setCurrentScore(currentScore_ + score);
        hadScoreThisTurn = true;
    }
    if (!animatingEntries.empty()) return;
    if (hadScoreThisTurn && !scoreAudio.empty())
        if (engine::AudioSource* source = audioSource.get())
            source->PlayOneShot(scoreAudio[size_t(engine::Random::Range(0, int(scoreAudio.size())))]);
    // The new tile has to come before the check, which finds no end while a cell is free.
    AddRandomGameTile();
    gameEnded = CheckGameEnded();
    if (gameEnded) {
        ShowGameEndedOverlay(true, "Game Over!");
        gameEndedLockRemain = gameEndedLockDuration;
        // Has to follow the overlay call, since a new best score replaces the "Game Over!" text.
        UpdateAndSaveHighScoresIfRequired();
    }
}

// The game is over when no cell is free and no two neighbours are equal. EntryAtIndex gives null
// beyond the edge, so border cells need no case of their own.
bool Two048Item::CheckGameEnded() const {
    const int dim = Dim();
    for (int j = 0; j < dim; ++j)
        for (int i = 0; i < dim; ++i) {
            const TileEntry* here = EntryAtIndex(i, j);
            if (!here) return false;
            const int neighbours[4][2] = {{i - 1, j}, {i + 1, j}, {i, j - 1}, {i, j + 1}};
            for (const auto& n : neighbours)
                if (const TileEntry* other = EntryAtIndex(n[0], n[1]);
                    other && other->value() == here->value())
                    return false;
        }
    return true;
}

bool Two048Item::CanAmoebaSlide() const {
    return !gameEnded && animatingEntries.empty() && engine::DateTime::Now() > userInteractionFreezeTime;
}

// Stores the end of the pause as a point in time, so nothing has to count it down. Another action
// by the player starts the full pause anew.
void Two048Item::StartUserInteractionFreezeTime() {
    userInteractionFreezeTime =
        engine::DateTime::Now() + engine::TimeSpan::FromSeconds(userInteractionFreezeDuration);
}
