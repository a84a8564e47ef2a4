// The 2048 board's move search: one slide ahead on a scratch copy of the board, each direction
// scored by a fixed weighted formula. It draws no random numbers and reads nothing of the amoeba.

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "activities/toys/boardgames/two048_item.h"

using Direction = Two048Item::SlideDirection;

namespace {

// log2 of a tile's value: its bit position for the powers of two that tiles hold.
float Log2(int value) {
    if (value > 0 && std::has_single_bit(unsigned(value))) return float(std::countr_zero(unsigned(value)));
    return std::log2(float(value));
}

}  // namespace

Two048Item::SlideDirection Two048Item::CalculateBestMove() {
    if (bestMove != Direction::None) return bestMove;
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

float Two048Item::ScoreSlidBoard(SlideDirection direction, const Board& board) const {
    const int dim = Dim();
    const float d = float(dim);
    float score = 0;
    // Merges, halving in weight with every class.
    for (size_t k = 0; k < mergesForSlide.size(); ++k)
        if (mergesForSlide[k] > 0)
            score += float(mergesForSlide[k]) * mergeCoeff / float(1u << std::min<size_t>(k, 31));
    // The cell (i, j) of the board, by its index.
    const auto at = [&board, dim](int i, int j) -> const TileEntry* {
        const size_t index = size_t(i + j * dim);
        return index < board.size() ? board[index] : nullptr;
    };
    // The tile farthest from the wall in each line along the slide.
    const bool rows = direction == Direction::Left || direction == Direction::Right;
    const bool towardsZero = direction == Direction::Left || direction == Direction::Up;
    for (int line = 0; line < dim; ++line)
        for (int k = 0; k < dim; ++k) {
            const int along = towardsZero ? dim - 1 - k : k;
            const TileEntry* tile = rows ? at(along, line) : at(line, along);
            if (!tile) continue;
            score -= innerCoeff * float(tile->value()) / d;
            break;
        }
    // Monotone rows, then columns.
    for (int pass = 0; pass < 2; ++pass)
        for (int line = 0; line < dim; ++line) {
            int count = 0, last = 0;
            bool rising = false, broken = false;
            for (int k = 0; k < dim && !broken; ++k) {
                const TileEntry* tile = pass == 0 ? at(k, line) : at(line, k);
                if (!tile) continue;
                const int v = tile->value();
                if (count == 1) rising = v > last;
                if (count >= 2) broken = rising ? v < last : v > last;
                last = v;
                ++count;
            }
            score += broken ? -monotonePenalty / d : monotoneCoeff / d;
        }
    // Tiles on the border.
    for (int j = 0; j < dim; ++j)
        for (int i = 0; i < dim; ++i) {
            const bool border = j == 0 || j == dim - 1 || i == 0 || i == dim - 1;
            if (!border) continue;
            if (const TileEntry* tile = at(i, j)) score += edgeCoeff * Log2(tile->value()) / d;
        }
    return score;
}
