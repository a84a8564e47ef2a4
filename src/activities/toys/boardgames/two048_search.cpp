// The 2048 board's move search: one slide ahead on a scratch copy of the board, each direction
// scored by a fixed weighted formula. It draws no random numbers and reads nothing of the amoeba.

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "activities/toys/boardgames/two048_item.h"
#include "base/shell/constants/global_values.h"

using Direction = Two048Item::SlideDirection;

namespace {

// log2 of a tile's value: its bit position for the powers of two that tiles hold.
float Log2(int value) {
    // One bit set, tested as v & (v - 1): std::has_single_bit calls the library's popcount on
    // processors the build does not assume to have the instruction.
    if (value > 0 && (unsigned(value) & (unsigned(value) - 1)) == 0)
        return float(std::countr_zero(unsigned(value)));
    return std::log2(float(value));
}

}  // namespace

Two048Item::SlideDirection Two048Item::CalculateBestMove() {
    if (bestMove != Direction::None) return bestMove;
    const int dim = Dim();
    if (dim <= 0 || dim > maxSearchDim) {
        float best = -std::numeric_limits<float>::infinity();
        for (Direction direction : allDirections) {
            const float score = ScoreForSlide(direction, gameTileEntries, scratchEntries);
            if (score > best) {
                bestMove = direction;
                best = score;
            }
        }
        return bestMove;
    }
    // The board as plain cells: each tile's value and whether it waits for a merge to end.
    SearchCells board;
    const size_t cells = std::min(gameTileEntries.size(), size_t(dim * dim));
    for (size_t index = 0; index < cells; ++index)
        if (const TileEntry* tile = gameTileEntries[index]) {
            board.value[index] = tile->value();
            board.pending[index] = tile->valueWhenTargetReached() != 0;
        }
    float best = -std::numeric_limits<float>::infinity();
    for (Direction direction : allDirections) {
        SearchCells slid;
        if (!SlideSearchCells(direction, board, slid)) continue;
        const float score = ScoreSlidCells(direction, slid);
        if (score > best) {
            bestMove = direction;
            best = score;
        }
    }
    return bestMove;
}

// The slide of BeginSlide on plain cells, with the same side effects on the board's slide state
// (the merges counted, no score this turn, no sliding touch) and the same merges: a tile joins the
// one before it in its line when that one has the same value and no merge pending; the joined
// tile keeps its value on its cell until the merge would end.
bool Two048Item::SlideSearchCells(SlideDirection direction, const SearchCells& from, SearchCells& to) {
    std::fill(mergesForSlide.begin(), mergesForSlide.end(), 0);
    hadScoreThisTurn = false;
    slideTouchId = GlobalValues::emptyTouchID;
    const int dim = Dim();
    const bool rows = direction == Direction::Left || direction == Direction::Right;
    const bool towardsZero = direction == Direction::Left || direction == Direction::Up;
    bool moved = false;
    for (int line = 0; line < dim; ++line) {
        int prev = -1;  // the cell of the last tile placed in this line, while it may still merge
        int target = towardsZero ? -1 : dim;
        for (int k = 0; k < dim; ++k) {
            const int at = towardsZero ? k : dim - 1 - k;
            const int index = rows ? at + line * dim : line + at * dim;
            const int v = from.value[size_t(index)];
            if (v == 0) continue;
            if (prev >= 0 && !to.pending[size_t(prev)] && to.value[size_t(prev)] == v) {
                AddMergeForSlide(v);
                to.pending[size_t(prev)] = true;
                prev = -1;
                moved = true;
                continue;
            }
            target += towardsZero ? 1 : -1;
            const int cell = rows ? target + line * dim : line + target * dim;
            to.value[size_t(cell)] = v;
            to.pending[size_t(cell)] = from.pending[size_t(index)];
            prev = cell;
            moved = moved || cell != index;
        }
    }
    return moved;
}

void Two048Item::CopyToScratchEntries(const Board& source, Board& target) {
    for (TileEntry*& slot : target) {
        if (ScratchEntry* scratch = slot ? slot->AsScratch() : nullptr)
            unusedScratchEntries.push_back(scratch);
        slot = nullptr;
    }
    if (target.size() < source.size()) target.resize(source.size(), nullptr);
    const int dim = Dim();
    const size_t cells = std::min(source.size(), size_t(std::max(dim, 0) * std::max(dim, 0)));
    for (size_t index = 0; index < cells; ++index) {
        const TileEntry* tile = source[index];
        if (!tile) continue;
        ScratchEntry* copy = TakeScratchEntry();
        copy->setI(int(index) % dim);
        copy->setJ(int(index) / dim);
        copy->setValue(tile->value());
        copy->setValueWhenTargetReached(tile->valueWhenTargetReached());
        target[index] = copy;
    }
}

Two048Item::ScratchEntry* Two048Item::TakeScratchEntry() {
    if (unusedScratchEntries.empty()) {
        scratchStore->push_back(std::make_unique<ScratchEntry>());
        return scratchStore->back().get();
    }
    ScratchEntry* tile = unusedScratchEntries.back();
    unusedScratchEntries.pop_back();
    return tile;
}

void Two048Item::AddScratchTile(int i, int j, int value, int valueWhenTargetReached, Board& entries) {
    const int index = TileIndex(i, j);
    if (index < 0 || size_t(index) >= entries.size()) return;
    ScratchEntry* tile = TakeScratchEntry();
    tile->setI(i);
    tile->setJ(j);
    tile->setValue(value);
    tile->setValueWhenTargetReached(valueWhenTargetReached);
    entries[size_t(index)] = tile;
}

void Two048Item::RemoveScratchTile(int i, int j, Board& entries) {
    const int index = TileIndex(i, j);
    if (index < 0 || size_t(index) >= entries.size()) return;
    if (ScratchEntry* scratch = entries[size_t(index)] ? entries[size_t(index)]->AsScratch() : nullptr)
        unusedScratchEntries.push_back(scratch);
    entries[size_t(index)] = nullptr;
}

float Two048Item::ScoreForSlide(SlideDirection direction, const Board& entries, Board& scratch) {
    CopyToScratchEntries(entries, scratch);
    if (!BeginSlide(direction, &scratch)) return -std::numeric_limits<float>::infinity();
    return ScoreSlidBoard(direction, scratch);
}

namespace {

// The score of a slid board whose cell (i, j) holds the value at(i, j) (0 for none).
template <class At>
float ScoreLines(const Two048Item& item, Direction direction, int dim, At at) {
    const float d = float(dim);
    float score = 0;
    // Merges, halving in weight with every class.
    const std::vector<int>& merges = item.mergesForSlide;
    for (size_t k = 0; k < merges.size(); ++k)
        if (merges[k] > 0) score += float(merges[k]) * item.mergeCoeff / float(1u << std::min<size_t>(k, 31));
    // The tile farthest from the wall in each line along the slide.
    const bool rows = direction == Direction::Left || direction == Direction::Right;
    const bool towardsZero = direction == Direction::Left || direction == Direction::Up;
    for (int line = 0; line < dim; ++line)
        for (int k = 0; k < dim; ++k) {
            const int along = towardsZero ? dim - 1 - k : k;
            const int v = rows ? at(along, line) : at(line, along);
            if (v == 0) continue;
            score -= item.innerCoeff * float(v) / d;
            break;
        }
    // Monotone rows, then columns.
    const float monotoneKept = item.monotoneCoeff / d, monotoneBroken = -item.monotonePenalty / d;
    for (int pass = 0; pass < 2; ++pass)
        for (int line = 0; line < dim; ++line) {
            int count = 0, last = 0;
            bool rising = false, broken = false;
            for (int k = 0; k < dim && !broken; ++k) {
                const int v = pass == 0 ? at(k, line) : at(line, k);
                if (v == 0) continue;
                if (count == 1) rising = v > last;
                if (count >= 2) broken = rising ? v < last : v > last;
                last = v;
                ++count;
            }
            score += broken ? monotoneBroken : monotoneKept;
        }
    // Tiles on the border, row by row: the whole top and bottom rows, the ends of the others.
    for (int j = 0; j < dim; ++j) {
        const bool full = j == 0 || j == dim - 1;
        for (int i = 0; i < dim; i = full || i == dim - 1 ? i + 1 : dim - 1)
            if (const int v = at(i, j)) score += item.edgeCoeff * Log2(v) / d;
    }
    return score;
}

}  // namespace

float Two048Item::ScoreSlidBoard(SlideDirection direction, const Board& board) const {
    const int dim = Dim();
    return ScoreLines(*this, direction, dim, [&board, dim](int i, int j) {
        const size_t index = size_t(i + j * dim);
        const TileEntry* tile = index < board.size() ? board[index] : nullptr;
        return tile ? tile->value() : 0;
    });
}

float Two048Item::ScoreSlidCells(SlideDirection direction, const SearchCells& cells) const {
    const int dim = Dim();
    return ScoreLines(*this, direction, dim,
                      [&cells, dim](int i, int j) { return cells.value[size_t(i + j * dim)]; });
}
