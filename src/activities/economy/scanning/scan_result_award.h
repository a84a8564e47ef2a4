#pragma once
// One row of the scan result: coins, points or an item, with its picture and text. Coin and
// point rows count their figure up from 0 with a sound; every row bounces in after its delay.

#include <cstdint>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

class BounceInAnimator;

class ScanResultAward : public engine::Component {
public:
    enum class AwardType { Coins = 0, Points = 1, Item = 2 };

    static constexpr float textCountPerSecond = 500.0f;
    static constexpr float minTextCountDuration = 1.0f;

    engine::Ref<engine::ui::Image> image;
    engine::Ref<engine::ui::Text> text;
    engine::Ref<engine::AudioSource> coinsAudio;
    engine::Ref<BounceInAnimator> animator;
    AwardType awardType = AwardType::Coins;
    int32_t count = 0;
    std::string title;

    void SetCoinsAward(int32_t coins);
    void SetPointsAward(int32_t points);
    void SetAward(const std::string& sku, int32_t count);
    void UpdateText(int32_t overrideCount);
    void StartAnimationWithDelay(float delay);

    // The text of a row of that type and figure, as UpdateText shows it.
    static std::string TextFor(AwardType type, int32_t figure, const std::string& title);
    // How long a figure counts up.
    static float CountDuration(int32_t count);
    // "1,500": the figure with its thousands grouped.
    static std::string Grouped(int64_t figure);
    // Whether the count-up is under way (its routine has not ended).
    bool countingUp() const { return countRoutine_.IsRunning(); }

private:
    engine::Routine CountUp(float delay);
    engine::Routine Bounce(float delay);
    engine::RoutineHandle countRoutine_;
};
