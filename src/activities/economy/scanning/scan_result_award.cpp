/*
 * Fills one award row and animates it. A setter stores the type and the figure and writes the
 * first text; StartAnimationWithDelay then starts the bounce and, for coins and points, the
 * count-up that rewrites the text until it reaches the stored count. The setter has to come first,
 * since the type decides whether anything is counted.
 */
#include "activities/economy/scanning/scan_result_award.h"

#include <cmath>

#include "activities/economy/inventory_item.h"
#include "activities/economy/inventory_manager.h"
#include "activities/economy/scanning/bounce_in_animator.h"
#include "activities/economy/score_manager.h"
#include "base/shell/managers/asset_manager.h"
#include "engine/core/time.h"

std::string ScanResultAward::Grouped(int64_t figure) {
    const bool negative = figure < 0;
    // Subtracting in unsigned arithmetic keeps the lowest int64_t valid, whose magnitude does not
    // fit the signed type.
    const uint64_t magnitude =
        negative ? uint64_t(0) - static_cast<uint64_t>(figure) : static_cast<uint64_t>(figure);
    const std::string digits = std::to_string(magnitude);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever a multiple of three digits is left: 1234567 gets one with 6
        // left and one with 3 left, giving "1,234,567".
        if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
    return negative ? "-" + out : out;
}

std::string ScanResultAward::TextFor(AwardType type, int32_t figure, const std::string& title) {
    switch (type) {
        case AwardType::Item:
            // One unit shows the bare title, three show "3x " and the title, and zero or less
            // shows the figure without the "x".
            if (figure == 1) return title;
            return Grouped(figure) + (figure > 1 ? "x" : "") + " " + title;
        case AwardType::Points:
            return Grouped(figure) + (figure == 1 ? " point" : " points");
        case AwardType::Coins:
            break;
    }
    return InventoryManager::CoinsString(figure, true);
}

float ScanResultAward::CountDuration(int32_t count) {
    // The time grows with the square root, so large awards do not drag: 500 takes 1 + 1 = 2
    // seconds, 2000 takes 1 + 2 = 3.
    return minTextCountDuration + std::sqrt(static_cast<float>(count)) / std::sqrt(textCountPerSecond);
}

void ScanResultAward::SetCoinsAward(int32_t coins) {
    awardType = AwardType::Coins;
    count = coins;
    if (engine::ui::Image* picture = image.get())
        if (const AssetManager* assets = AssetManager::Manager())
            picture->sprite = assets->GetStoreIcon("icon-coin", true);
    // The row reads zero until its delay has passed and CountUp takes over.
    UpdateText(0);
}

void ScanResultAward::SetPointsAward(int32_t points) {
    awardType = AwardType::Points;
    count = points;
    if (engine::ui::Image* picture = image.get())
        if (ScoreManager* score = ScoreManager::Manager()) picture->sprite = score->CurrentLevelBadgeSprite();
    UpdateText(0);
}

void ScanResultAward::SetAward(const std::string& sku, int32_t units) {
    awardType = AwardType::Item;
    count = units;
    InventoryManager* inventory = InventoryManager::Manager();
    // For an unknown SKU, or without an inventory, the picture and the title stay as they were.
    if (InventoryItem* item = inventory ? inventory->GetInventoryItemBySKU(sku) : nullptr) {
        if (engine::ui::Image* picture = image.get()) picture->sprite = item->CreateSprite(false);
        title = item->title;
    }
    UpdateText(-1);
}

void ScanResultAward::UpdateText(int32_t overrideCount) {
    engine::ui::Text* label = text.get();
    if (!label) return;
    if (awardType == AwardType::Item) {
        label->setText(TextFor(awardType, count, title));
        return;
    }
    // A negative override stands for the stored count.
    label->setText(TextFor(awardType, overrideCount < 0 ? count : overrideCount, title));
}

void ScanResultAward::StartAnimationWithDelay(float delay) {
    if (awardType == AwardType::Coins || awardType == AwardType::Points)
        countRoutine_ = StartRoutine(CountUp(delay));
    StartRoutine(Bounce(delay));
}

engine::Routine ScanResultAward::CountUp(float delay) {
    co_await engine::WaitSeconds(delay);
    if (engine::AudioSource* audio = coinsAudio.get()) audio->Play();
    const float duration = CountDuration(count);
    float elapsed = 0;
    // The figure is taken before the time advances, so counting begins at 0; with a count of 500,
    // 0.5 of 2 seconds gives 125. A count of 0 leaves on the first pass. A negative count makes
    // the duration NaN, so the loop is skipped and the final text shows at once.
    while (elapsed < duration) {
        const double figure = static_cast<double>(elapsed) / static_cast<double>(duration) * count;
        elapsed += engine::Time::deltaTime();
        if (figure >= count) break;
        // Halves go to the even neighbour, as the default rounding mode does.
        UpdateText(static_cast<int32_t>(std::nearbyint(figure)));
        co_await engine::NextFrame();
    }
    UpdateText(count);
    if (engine::AudioSource* audio = coinsAudio.get()) audio->Stop();
}

engine::Routine ScanResultAward::Bounce(float delay) {
    co_await engine::WaitSeconds(delay);
    if (BounceInAnimator* bounce = animator.get()) bounce->SetBool(BounceInAnimator::BounceInParameter, true);
}
