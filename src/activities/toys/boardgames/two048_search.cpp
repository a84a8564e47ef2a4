// The 2048 board's move search: one slide ahead on a scratch copy of the board, each direction
// scored by a fixed weighted formula. It draws no random numbers and reads nothing of the amoeba.

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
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

namespace {

// The search's board holds each tile as its exponent: 0 for an empty cell, 1 for a 2, 2 for a 4
// and so on. A line of sixteen exponents is one vector register (SSE2 on x86-64, NEON on ARM), so
// that the monotone term walks every row, or every column, of the board at once.
using Exponent = std::int8_t;
typedef Exponent Line __attribute__((vector_size(16)));
constexpr int lineCells = 16;
constexpr int maxDim = 8;

// The board as the search reads it, [j][i]; pending is 1 for a tile that waits for a merge.
struct SearchBoard {
    Exponent exponent[maxDim][maxDim]{};
    Exponent byColumn[maxDim][maxDim]{};  // [i][j]
    Exponent pending[maxDim][maxDim]{};
};

// A slid board in rows ([j][i]) and in columns ([i][j]), the cells past the board's size 0; the
// tile farthest from the wall in each line along the slide; the merges of each exponent.
struct SlidBoard {
    alignas(16) Exponent rows[maxDim][lineCells]{};
    alignas(16) Exponent columns[maxDim][lineCells]{};
    Exponent farthest[maxDim]{};
    int merges[Two048Item::maxSearchExponent + 1]{};
};

// What the score of a slid board weighs: the terms of each exponent and the monotone terms.
struct SearchWeights {
    float merge = 0, monotoneKept = 0, monotoneBroken = 0;
    const float* inner = nullptr;
    const float* edge = nullptr;
    int top = 0;  // the largest exponent on the board
};

// The slide of BeginSlide on exponents, line by line from the wall: a tile joins the one placed
// before it when that one has the same value and no merge pending; the joined tile keeps its value
// on its cell until the merge would end. The size is a constant, so that the cells of a line are
// unrolled, and no branch depends on the cells.
template <int dim, bool rows, bool towardsZero>
bool SlideLines(const SearchBoard& from, SlidBoard& to) {
    int moved = 0;
    for (int line = 0; line < dim; ++line) {
        // The slid line, one byte a cell in index order, held in a register: read back from
        // memory, bytes just stored one by one would wait for every store.
        std::uint64_t placed = 0;
        int count = 0, last = 0;
        int open = 0;  // 1 while the last tile placed may still take one
        for (int k = 0; k < dim; ++k) {
            const int at = towardsZero ? k : dim - 1 - k;
            const int i = rows ? at : line, j = rows ? line : at;
            const int v = from.exponent[j][i];
            const int tile = v != 0;
            const int merge = tile & open & (v == last);
            const int place = tile ^ merge;
            to.merges[v] += merge;
            const int cell = towardsZero ? count : dim - 1 - count;
            placed |= std::uint64_t(v & -place) << (8 * (cell & 7));
            open = (open & (tile ^ 1)) | (place & (from.pending[j][i] ^ 1));
            last ^= (last ^ v) & -place;
            count += place;
        }
        // The line whole into its own orientation, cell by cell into the other.
        // A slide moved something when a line changed: a merge leaves one tile fewer.
        std::uint64_t before;
        std::memcpy(&before, rows ? from.exponent[line] : from.byColumn[line], sizeof before);
        moved |= placed != before;
        std::memcpy(rows ? to.rows[line] : to.columns[line], &placed, sizeof placed);
        for (int at = 0; at < dim; ++at) {
            const Exponent e = Exponent(placed >> (8 * at));
            if (rows)
                to.columns[at][line] = e;
            else
                to.rows[at][line] = e;
        }
        to.farthest[line] = Exponent(last);
    }
    return moved != 0;
}

// The lanes (-1) of the lines that are not monotone, the lines' k-th cells being lane by lane in
// cells[k]. A line, its tiles read in index order, is monotone when it never rises, or when it
// never falls and its first two tiles differ: the same as "rising or not as the first pair goes,
// and never turning after it".
template <int dim>
Line BrokenLines(const Exponent (*cells)[lineCells]) {
    Line last{}, seen{}, one{}, up{}, down{}, firstEqual{};
    for (int k = 0; k < dim; ++k) {
        Line v;
        std::memcpy(&v, cells[k], sizeof v);
        const Line tile = v != 0;
        up |= tile & seen & (v > last);
        down |= tile & seen & (v < last);
        firstEqual |= tile & one & (v == last);
        one = (one & ~tile) | (tile & ~seen);
        seen |= tile;
        last = (v & tile) | (last & ~tile);
    }
    return up & (down | firstEqual);
}

// The score of a slid board, term by term in the order of ScoreLines, so that it is the same
// number.
template <int dim>
float ScoreSlid(const SlidBoard& slid, const SearchWeights& weights) {
    float score = 0;
    for (int e = 1; e <= weights.top; ++e)
        if (slid.merges[e] > 0) score += float(slid.merges[e]) * weights.merge / float(1u << (e - 1));
    for (int line = 0; line < dim; ++line) score -= weights.inner[slid.farthest[line]];
    const Line broken[2] = {BrokenLines<dim>(slid.columns), BrokenLines<dim>(slid.rows)};
    Exponent lanes[2][lineCells];
    std::memcpy(lanes, broken, sizeof lanes);
    for (int pass = 0; pass < 2; ++pass)
        for (int line = 0; line < dim; ++line)
            score += lanes[pass][line] ? weights.monotoneBroken : weights.monotoneKept;
    // The border, row by row: the whole top and bottom rows, the ends of the others.
    for (int i = 0; i < dim; ++i) score += weights.edge[slid.rows[0][i]];
    for (int j = 1; j < dim - 1; ++j) {
        score += weights.edge[slid.rows[j][0]];
        score += weights.edge[slid.rows[j][dim - 1]];
    }
    if (dim > 1)
        for (int i = 0; i < dim; ++i) score += weights.edge[slid.rows[dim - 1][i]];
    return score;
}

template <int dim>
bool SlideAndScore(Direction direction, const SearchBoard& board, SlidBoard& slid,
                   const SearchWeights& weights, float& score) {
    bool moved = false;
    switch (direction) {
        case Direction::Left:
            moved = SlideLines<dim, true, true>(board, slid);
            break;
        case Direction::Right:
            moved = SlideLines<dim, true, false>(board, slid);
            break;
        case Direction::Up:
            moved = SlideLines<dim, false, true>(board, slid);
            break;
        case Direction::Down:
            moved = SlideLines<dim, false, false>(board, slid);
            break;
        case Direction::None:
            break;
    }
    if (moved) score = ScoreSlid<dim>(slid, weights);
    return moved;
}

bool SlideAndScore(int dim, Direction direction, const SearchBoard& board, SlidBoard& slid,
                   const SearchWeights& weights, float& score) {
    switch (dim) {
        case 1:
            return SlideAndScore<1>(direction, board, slid, weights, score);
        case 2:
            return SlideAndScore<2>(direction, board, slid, weights, score);
        case 3:
            return SlideAndScore<3>(direction, board, slid, weights, score);
        case 4:
            return SlideAndScore<4>(direction, board, slid, weights, score);
        case 5:
            return SlideAndScore<5>(direction, board, slid, weights, score);
        case 6:
            return SlideAndScore<6>(direction, board, slid, weights, score);
        case 7:
            return SlideAndScore<7>(direction, board, slid, weights, score);
        case 8:
            return SlideAndScore<8>(direction, board, slid, weights, score);
        default:
            return false;
    }
}

}  // namespace

Two048Item::SlideDirection Two048Item::CalculateBestMove() {
    if (bestMove != Direction::None) return bestMove;
    const int dim = Dim();
    // The board as exponents; a value that is no power of two from 2 to 2^30 (never one a tile
    // takes in play) sends the search to the scratch board, as does a size past eight.
    SearchBoard board;
    bool plain = dim > 0 && dim <= maxDim;
    int top = 0;
    if (plain) {
        const size_t cells = std::min(gameTileEntries.size(), size_t(dim * dim));
        size_t index = 0;
        for (int j = 0; j < dim; ++j)
            for (int i = 0; i < dim && index < cells; ++i, ++index)
                if (const TileEntry* tile = gameTileEntries[index]) {
                    const int v = tile->value();
                    const unsigned u = unsigned(v);
                    plain = plain && v >= 2 && v <= (1 << maxSearchExponent) && (u & (u - 1)) == 0;
                    const int exponent = std::countr_zero(u) & 31;
                    board.exponent[j][i] = board.byColumn[i][j] = Exponent(exponent);
                    board.pending[j][i] = tile->valueWhenTargetReached() != 0;
                    top = std::max(top, exponent);
                }
    }
    if (!plain) {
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
    // The inner and border terms of each exponent, made again only for a new size or weight.
    const float d = float(dim);
    if (searchTerms.dim != dim || searchTerms.innerCoeff != innerCoeff ||
        searchTerms.edgeCoeff != edgeCoeff) {
        searchTerms.dim = dim;
        searchTerms.innerCoeff = innerCoeff;
        searchTerms.edgeCoeff = edgeCoeff;
        searchTerms.inner[0] = searchTerms.edge[0] = 0;
        for (int e = 1; e <= maxSearchExponent; ++e) {
            searchTerms.inner[size_t(e)] = innerCoeff * float(1 << e) / d;
            searchTerms.edge[size_t(e)] = edgeCoeff * float(e) / d;
        }
    }
    SearchWeights weights;
    weights.merge = mergeCoeff;
    weights.monotoneKept = monotoneCoeff / d;
    weights.monotoneBroken = -monotonePenalty / d;
    weights.inner = searchTerms.inner.data();
    weights.edge = searchTerms.edge.data();
    weights.top = top;

    SlidBoard slid;
    float best = -std::numeric_limits<float>::infinity();
    for (Direction direction : allDirections) {
        // The slide's side effects on the board's slide state, as BeginSlide leaves them.
        std::fill(mergesForSlide.begin(), mergesForSlide.end(), 0);
        hadScoreThisTurn = false;
        slideTouchId = GlobalValues::emptyTouchID;
        std::fill(slid.merges, slid.merges + top + 1, 0);
        float score = 0;
        const bool moved = SlideAndScore(dim, direction, board, slid, weights, score);
        for (int e = 1; e <= top; ++e)
            if (slid.merges[e] > 0) {
                if (mergesForSlide.size() < size_t(e)) mergesForSlide.resize(size_t(e), 0);
                mergesForSlide[size_t(e - 1)] = slid.merges[e];
            }
        if (moved && score > best) {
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
