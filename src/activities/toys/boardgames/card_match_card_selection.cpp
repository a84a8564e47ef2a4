// The card match board's choice of an amoeba's two cards: a list of strategies from the best
// informed (both cards of a pair remembered) to none (any two cards), a start in that list drawn
// from the amoeba's skill, and a memory of the last few flips whose length grows with the skill.

#include <algorithm>
#include <cmath>

#include "activities/toys/boardgames/card_match_item.h"
#include "engine/core/random.h"

namespace {

// Rounded to the nearest integer, halves to the even neighbour.
int RoundHalfToEven(float value) {
    // Halves go to the even neighbour under the default rounding mode: 2.5 gives 2 and 3.5 gives
    // 4.
    return int(std::nearbyint(value));
}

}  // namespace

void CardMatchItem::BuildSelectionFunctions() {
    // The order is part of the logic: StartIndexForGaussian returns an index into this list and
    // CalculateTurn walks on from there, so a new strategy must be placed by how much it
    // remembers.
    tryCardSelectionFunctions = {
        [this] { return TryExactFlippedMatch(); },     [this] { return TryRandomAndMatchingFlipped(); },
        [this] { return TryNearPreviousFlipMatch(); }, [this] { return TryRandomNeverFlippedCards(); },
        [this] { return TryRandomFlippedCards(); },    [this] { return TryCompletelyRandomCards(); }};
}

float CardMatchItem::CurrentPlayerSkill() const {
    const CardMatchPlayer* seat = CurrentPlayer();
    // With no one on the current seat a middling skill of 0.5, shifted by the difficulty, stands
    // in.
    return seat ? seat->Skill() : 0.5f + SkillAdjustForDifficulty();
}

int CardMatchItem::HistoryLengthFor(float skill, float draw01) {
    // The bounds of the memory grow with skill: 2 to 4 flips at skill 0, 7 to 15 at skill 1. Skill
    // 0.5 with draw 0.5 gives low 4.5, high 9.5 and a result of 7.
    const float low = 2.0f + skill * (7.0f - 2.0f);
    const float high = 4.0f + skill * (15.0f - 4.0f);
    return RoundHalfToEven(low + (high - low) * draw01);
}

int CardMatchItem::CurrentPlayerHistoryLength() const {
    const float s = CurrentPlayerSkill();
    // Both ends of the range slide separately from their skill 0 value to their skill 1 value. The
    // length is drawn afresh on each call, so the same amoeba remembers further back on some tries
    // than on others.
    const Range::FloatRange range(historySkill0Len.a + s * (historySkill1Len.a - historySkill0Len.a),
                                  historySkill0Len.b + s * (historySkill1Len.b - historySkill0Len.b));
    return RoundHalfToEven(range.RandomValueInRange());
}

int CardMatchItem::StartIndexForGaussian(float g, int strategies) {
    // The clamp is needed because a Gaussian draw has no bounds. With 6 strategies, 0.5 becomes
    // 2.5 and rounds to 2, while 1.3 becomes 6.5, rounds to 6 and is cut to 5.
    return std::clamp(RoundHalfToEven(g * float(strategies - 1)), 0, strategies - 1);
}

void CardMatchItem::CalculateTurn() {
    const float s = std::clamp(CurrentPlayerSkill(), 0.0f, 1.0f);
    // The mean is turned round because low indices hold the best strategies: skill 1 centres on 0,
    // skill 0 on 1. The deviation moves from skill0StdDev to skill1StdDev over the same span.
    const float g = randomGaussian(1.0f - s, skill0StdDev - (skill0StdDev - skill1StdDev) * s);
    const int count = int(tryCardSelectionFunctions.size());
    if (count == 0) return;
    // The walk goes towards the less informed strategies. Those before the start are left out even
    // if they would succeed, which is how a weak player misses a pair it could have known.
    for (int index = StartIndexForGaussian(g, count); index < count; ++index)
        if (tryCardSelectionFunctions[size_t(index)]()) return;
    TryCompletelyRandomCards();
}

bool CardMatchItem::HasFlippedRecently(const CardMatchCard& card, int maxDistanceInHistory) const {
    // LastFlipNumber is -1 for an unseen card, which can't be remembered whatever the distance. A
    // negative distance means unlimited memory. With NumberOfFlips at 10 and a distance of 4,
    // cards last turned at flip 6 or later count.
    const int last = card.LastFlipNumber();
    if (last < 0) return false;
    return maxDistanceInHistory < 0 || last >= NumberOfFlips - maxDistanceInHistory;
}

CardMatchCard* CardMatchItem::GetCurrentTurnFirstCard() const {
    return currentTurnCards.empty() ? nullptr : currentTurnCards.front().get();
}

bool CardMatchItem::SetAsCurrentTurnCards(CardMatchCard* card1, CardMatchCard* card2, float waitDuration) {
    // A turn can't consist of the same card twice. This also turns away two nulls.
    if ((!card1 && !card2) || card1 == card2) return false;
    waitForSecondFlip = waitDuration;
    // A full pair replaces the plan, while a single card is added to what is already planned. The
    // result is true once the plan holds at least two cards.
    if (card1 && card2) currentTurnCards.clear();
    if (card1) currentTurnCards.emplace_back(card1);
    if (card2) currentTurnCards.emplace_back(card2);
    return currentTurnCards.size() >= 2;
}

CardMatchCard* CardMatchItem::FindMatchingCardAfter(const CardMatchCard& card) const {
    CardMatchCard* partner = card.matchingCard.get();
    if (!partner) return nullptr;
    // Later means further on in row order, first by j and then by i. A pair at (2, 0) and (0, 1)
    // is reported from (2, 0) but gives null from (0, 1), so a loop over the board meets each pair
    // once.
    const bool later = partner->j > card.j || (partner->j == card.j && partner->i > card.i);
    return later ? partner : nullptr;
}

bool CardMatchItem::IsFlippedLastTurn(const CardMatchCard* card1, const CardMatchCard* card2) const {
    // A null card sets no condition of its own, but two nulls are answered with false rather than
    // true.
    if (!card1 && !card2) return false;
    const auto inLast = [this](const CardMatchCard* card) {
        return std::any_of(previousTurnCards.begin(), previousTurnCards.end(),
                           [card](const auto& r) { return r.get() == card; });
    };
    return (!card1 || inLast(card1)) && (!card2 || inLast(card2));
}

bool CardMatchItem::TryExactFlippedMatch() {
    // One memory length is drawn for the whole search, so both cards of a pair are judged by the
    // same limit.
    const int d = CurrentPlayerHistoryLength();
    CardMatchCard *bestFirst = nullptr, *bestSecond = nullptr;
    int bestScore = -1;
    for (auto& ref : cards) {
        CardMatchCard* card = ref.get();
        if (!card || card->IsHidden() || !HasFlippedRecently(*card, d)) continue;
        CardMatchCard* partner = FindMatchingCardAfter(*card);
        if (!partner || !HasFlippedRecently(*partner, d)) continue;
        // The pair with the highest sum of flip numbers wins, which favours fresh memories: flips
        // 3 and 8 (11) beat flips 4 and 6 (10).
        const int score = card->LastFlipNumber() + partner->LastFlipNumber();
        if (score > bestScore) {
            bestScore = score;
            // The card seen longer ago is turned first, the more recent one second.
            const bool cardFirst = card->LastFlipNumber() < partner->LastFlipNumber();
            bestFirst = cardFirst ? card : partner;
            bestSecond = cardFirst ? partner : card;
        }
    }
    if (!bestFirst) return false;
    return SetAsCurrentTurnCards(bestFirst, bestSecond, exactFlipWait.RandomValueInRange());
}

bool CardMatchItem::TryRandomAndMatchingFlipped() {
    const int d = CurrentPlayerHistoryLength();
    // A first card already planned is kept, and the search for an unseen one is skipped.
    CardMatchCard* first = GetCurrentTurnFirstCard();
    const int count = int(cards.size());
    if (!first && count > 0) {
        const int start = engine::Random::Range(0, count);
        for (int n = 0; n < count && !first; ++n) {
            CardMatchCard* card = cards[size_t((start + n) % count)].get();
            if (card && card->matchingCard.get() && card->LastFlipNumber() < 0) first = card;
        }
    }
    if (!first) return false;
    CardMatchCard* partner = first->matchingCard.get();
    // One candidate is tested per call. If its partner isn't remembered, the strategy gives up and
    // CalculateTurn goes on to the next one.
    if (!partner || !HasFlippedRecently(*partner, d)) return false;
    return SetAsCurrentTurnCards(first, partner, randomAndMatchingFlippedWait.RandomValueInRange());
}

bool CardMatchItem::TryNearPreviousFlipMatch() {
    // This needs a complete last turn that failed. After a match UpdateCurrentState hides the
    // cards before the next turn is chosen, so a hidden front card rules the strategy out.
    if (previousTurnCards.size() < 2 || !previousTurnCards.front().get() ||
        previousTurnCards.front().get()->IsHidden() || GetCurrentTurnFirstCard())
        return false;
    const int length = int(previousTurnCards.size());
    const int k0 = engine::Random::Range(0, length);
    CardMatchCard *first = nullptr, *second = nullptr;
    const int count = int(cards.size());
    for (int k = 0; k < length && !first; ++k) {
        const CardMatchCard* shown = previousTurnCards[size_t((k0 + k) % length)].get();
        // The search is centred on the partner of a card shown last turn, provided that partner
        // has been turned before. The result is a near miss: a card close to the right one.
        const CardMatchCard* m = shown ? shown->matchingCard.get() : nullptr;
        if (m && m->LastFlipNumber() >= 0) {
            const int di = engine::Random::Range(-1, 2);
            const int dj = engine::Random::Range(-1, 2);
            for (int a = 0; a < 3 && !first; ++a) {
                const int x = m->i + NearOffset(di, a);
                if (x < 0 || x >= cellsI) continue;
                for (int b = -1; b <= 1 && !first; ++b) {
                    if (a == 1 && b == 0) continue;
                    const int y = m->j + NearOffset(dj, b + 1);
                    if (y < 0 || y >= cellsJ) continue;
                    CardMatchCard* candidate = CardAt(x, y);
                    if (candidate && !candidate->IsHidden()) first = candidate;
                }
            }
        }
        // The second card: a known or an unseen card from a random start, chosen anew each round.
        CardMatchCard *known = nullptr, *unseen = nullptr;
        // This choice sits inside the outer loop because the round that finds the first card is
        // also the last one, so the final second card was picked with that first card excluded.
        if (count > 0) {
            const int start = engine::Random::Range(0, count);
            for (int n = 0; n < count && !(known && unseen); ++n) {
                CardMatchCard* card = cards[size_t((start + n) % count)].get();
                if (!card || card->IsHidden() || card == first) continue;
                if (card->LastFlipNumber() >= 0) {
                    if (!known) known = card;
                } else if (!unseen) {
                    unseen = card;
                }
            }
        }
        if (!known)
            second = unseen;
        else if (!unseen)
            second = known;
        else
            second = engine::Random::value() < 0.5f ? known : unseen;
    }
    if (!first || !second) return false;
    return SetAsCurrentTurnCards(first, second, nearPreviousWait.RandomValueInRange());
}

bool CardMatchItem::TryRandomUnseen(bool replaceFirst, const FloatRange& wait) {
    // With replaceFirst the planned card is disregarded and both cards are drawn anew.
    CardMatchCard* first = replaceFirst ? nullptr : GetCurrentTurnFirstCard();
    CardMatchCard* second = nullptr;
    const int count = int(cards.size());
    const bool keptFirst = first != nullptr;
    for (int pass = 0; pass < 2 && count > 0; ++pass) {
        // Each pass draws its own start and takes at most one card. Without a kept card, pass 0
        // fills the first and pass 1 the second; with one, pass 0 fills the second and the loop
        // ends.
        const int start = engine::Random::Range(0, count);
        for (int n = 0; n < count; ++n) {
            CardMatchCard* card = cards[size_t((start + n) % count)].get();
            if (!card || card->IsHidden() || card->LastFlipNumber() >= 0 || card == first) continue;
            if (!first || (replaceFirst && pass == 0))
                first = card;
            else if (!second)
                second = card;
            break;
        }
        if (keptFirst && second) break;
    }
    if (!first || !second) return false;
    return SetAsCurrentTurnCards(first, second, wait.RandomValueInRange());
}

bool CardMatchItem::TryRandomNeverFlippedCards() {
    return TryRandomUnseen(false, randomNeverFlippedWait);
}

bool CardMatchItem::TryRandomFlippedCards() {
    // This draws unseen cards too, but picks both anew and uses its own wait range.
    return TryRandomUnseen(true, randomFlippedCardsWait);
}

bool CardMatchItem::TryCompletelyRandomCards() {
    CardMatchCard* first = GetCurrentTurnFirstCard();
    CardMatchCard* second = nullptr;
    const int count = int(cards.size());
    for (int pass = 0; pass < 2 && count > 0 && !(first && second); ++pass) {
        const int start = engine::Random::Range(0, count);
        for (int n = 0; n < count; ++n) {
            CardMatchCard* card = cards[size_t((start + n) % count)].get();
            // Flip history plays no part here, so seen and unseen cards are equally eligible and a
            // match is pure luck.
            if (!card || card->IsHidden() || card == first) continue;
            if (!first)
                first = card;
            else
                second = card;
            break;
        }
    }
    return SetAsCurrentTurnCards(first, second, completelyRandomWait.RandomValueInRange());
}
