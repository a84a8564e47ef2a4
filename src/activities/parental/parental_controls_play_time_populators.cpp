/*
 * Refreshes two labels on each frame from the manager's state, but writes to a label only when
 * what it is built from has changed. Without a manager, the temporary label reads as ended and the
 * counts are zero.
 */
#include "activities/parental/parental_controls_play_time_populators.h"

#include <array>
#include <cmath>
#include <limits>

#include "activities/parental/parental_controls_manager.h"
#include "engine/core/date_time.h"
#include "engine/core/number_format.h"

using engine::DateTime;

void ParentalControlsTemporaryPlayTimePopulator::Refresh() {
    const ParentalControlsManager* manager = ParentalControlsManager::Manager();
    const DateTime now = DateTime::Now();
    std::optional<DateTime> end = manager ? manager->TemporaryPlayTimeEnd() : std::nullopt;
    const bool running = manager && manager->IsInTemporaryPlayTime() && end && *end > now;
    if (engine::ui::Text* label = playTimeText.get()) {
        std::string shown = notInPlayTimeString;
        if (running) {
            // An end past midnight gets its weekday: at 23:50 on a Friday, an end at 00:20 reads
            // "Saturday", not "Today".
            const std::string day = end->Date() == now.Date() ? std::string("Today") : end->ToString("dddd");
            shown = engine::StringFormat(inPlayTimeString, day, end->ToString("h:mm tt"));
        }
        if (label->text() != shown) label->setText(shown);
    }
    if (engine::ui::Button* button = buttonWhenInPlayTime.get()) button->setInteractable(running);
    if (engine::ui::Button* button = buttonWhenNotInPlayTime.get()) button->setInteractable(!running);
}

// Integer division cuts off part seconds. 3909 seconds give 1 hour, 65 % 60 = 5 minutes and 9
// seconds, written "1:05:09".
std::string ParentalControlsTodaysPlayTimePopulator::DurationText(double seconds) {
    const engine::TimeSpan span = engine::TimeSpan::FromSeconds(seconds);
    const int64_t ticks = span.Ticks();
    const int hours = int((ticks / engine::TimeSpan::TicksPerHour) % 24);
    const int minutes = int((ticks / engine::TimeSpan::TicksPerMinute) % 60);
    const int secs = int((ticks / engine::TimeSpan::TicksPerSecond) % 60);
    return engine::StringFormat("{0}:{1,2:D2}:{2,2:D2}", hours, minutes, secs);
}

void ParentalControlsTodaysPlayTimePopulator::Refresh() {
    engine::ui::Text* label = text.get();
    if (!label) return;
    // Read once, before the first write: afterwards the label holds finished text and its
    // placeholders are gone.
    if (!hasInitialString_) {
        hasInitialString_ = true;
        initialString = label->text();
        // A placeholder is used when filling it with "{0}" leaves a format that a second fill
        // changes.
        const auto uses = [this](int placeholder) {
            // For "Played {0}", placeholder 0 leaves "Played {0}", which the second fill turns
            // into "Played !!", so it is used; placeholder 1 leaves "Played ", which stays the
            // same, so it is not.
            std::array<std::string, 3> args{"", "", ""};
            args[size_t(placeholder)] = "{0}";
            const std::string once = engine::StringFormat(initialString, args[0], args[1], args[2]);
            return engine::StringFormat(once, "!!") != once;
        };
        hasCombined = uses(0);
        hasRegular = uses(1);
        hasTemporary = uses(2);
    }
    const ParentalControlsManager* manager = ParentalControlsManager::Manager();
    const double combined = manager ? manager->TotalRegularAndTemporaryDurationToday() : 0;
    const double regular = manager ? manager->TotalRegularPlayDurationToday() : 0;
    const double temporary = manager ? manager->TotalTemporaryPlayDurationToday() : 0;
    const auto same = [](double shown, double now) {
        return std::fabs(float(shown) - float(now)) <= std::numeric_limits<float>::denorm_min();
    };
    // Only placeholders in use can force a new text. The last values start at -1, so a first count
    // of 0 or more gets through; a format with no placeholders returns here and keeps its scene
    // text.
    if ((!hasCombined || same(lastCombined, combined)) && (!hasRegular || same(lastRegular, regular)) &&
        (!hasTemporary || same(lastTemporary, temporary)))
        return;
    lastCombined = combined;
    lastRegular = regular;
    lastTemporary = temporary;
    label->setText(engine::StringFormat(initialString, hasCombined ? DurationText(combined) : std::string(),
                                        hasRegular ? DurationText(regular) : std::string(),
                                        hasTemporary ? DurationText(temporary) : std::string()));
}
