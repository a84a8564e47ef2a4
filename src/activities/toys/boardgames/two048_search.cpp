// The 2048 board's move search: one slide ahead on a scratch copy of the board, each direction
// scored by a fixed weighted formula. It draws no random numbers and reads nothing of the amoeba.

#include <cmath>
#include <limits>

#include "activities/toys/boardgames/two048_item.h"

using Direction = Two048Item::SlideDirection;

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
        if (auto* scratch = dynamic_cast<ScratchEntry*>(slot)) unusedScratchEntries.push_back(scratch);
        slot = nullptr;
    }
    if (target.size() < source.size()) target.resize(source.size(), nullptr);
    for (size_t index = 0; index < source.size(); ++index) {
        const TileEntry* tile = source[index];
        if (!tile) continue;
        int i = 0, j = 0;
        if (!TileIndexToCoords(int(index), i, j)) continue;
        AddScratchTile(i, j, tile->value(), tile->valueWhenTargetReached(), target);
    }
}

void Two048Item::AddScratchTile(int i, int j, int value, int valueWhenTargetReached, Board& entries) {
    const int index = TileIndex(i, j);
    if (index < 0 || size_t(index) >= entries.size()) return;
    ScratchEntry* tile = nullptr;
    if (!unusedScratchEntries.empty()) {
        tile = unusedScratchEntries.back();
        unusedScratchEntries.pop_back();
    } else {
        scratchStore->push_back(std::make_unique<ScratchEntry>());
        tile = scratchStore->back().get();
    }
    tile->setI(i);
    tile->setJ(j);
    tile->setValue(value);
    tile->setValueWhenTargetReached(valueWhenTargetReached);
    entries[size_t(index)] = tile;
}

void Two048Item::RemoveScratchTile(int i, int j, Board& entries) {
    const int index = TileIndex(i, j);
    if (index < 0 || size_t(index) >= entries.size()) return;
    if (auto* scratch = dynamic_cast<ScratchEntry*>(entries[size_t(index)]))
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
        if (mergesForSlide[k] > 0) score += float(mergesForSlide[k]) * mergeCoeff / std::pow(2.0f, float(k));
    // The tile farthest from the wall in each line along the slide.
    const bool rows = direction == Direction::Left || direction == Direction::Right;
    const bool towardsZero = direction == Direction::Left || direction == Direction::Up;
    for (int line = 0; line < dim; ++line)
        for (int k = 0; k < dim; ++k) {
            const int at = towardsZero ? dim - 1 - k : k;
            const TileEntry* tile = rows ? EntryAtIndex(at, line, &board) : EntryAtIndex(line, at, &board);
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
                const TileEntry* tile =
                    pass == 0 ? EntryAtIndex(k, line, &board) : EntryAtIndex(line, k, &board);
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
            if (const TileEntry* tile = EntryAtIndex(i, j, &board))
                score += edgeCoeff * std::log2(float(tile->value())) / d;
        }
    return score;
}
