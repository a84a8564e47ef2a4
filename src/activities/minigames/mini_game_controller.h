#pragma once
// The base of each mini game's controller. This form holds what the catalogue and the records
// already need of it: the settings record's base class and the time formatter; the round's frame
// (levels, hooks, sounds, coins, life markers) comes with the games.

#include <string>

#include "activities/minigames/mini_game_settings.h"
#include "engine/core/component.h"
#include "engine/core/date_time.h"

namespace MiniGame {

class MiniGameController : public engine::Component {
public:
    using MiniGameSettings = MiniGame::MiniGameSettings;

    // "d.hh:mm:ss.t" from a day, "h:mm:ss.t" from an hour, "m:ss.t" from a minute, else "s.t";
    // tenths cut, not rounded, from the span rounded to whole milliseconds.
    static std::string TimeString(engine::TimeSpan span);
};

}  // namespace MiniGame
