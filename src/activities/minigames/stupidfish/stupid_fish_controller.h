#pragma once
// The game's controller, in its minimal form: only its settings class, as the catalogue makes
// and loads it, with no tuning keys of its own yet.

#include <string_view>

#include "activities/minigames/mini_game_settings.h"

namespace StupidFishGame {
struct StupidFishController {
    class StupidFishSettings : public MiniGame::MiniGameSettingsOf<StupidFishSettings> {
    public:
        static constexpr std::string_view RecordClassName =
            "StupidFishGame.StupidFishController+StupidFishSettings";
        template <class Visitor>
        void VisitFields(Visitor& v) {
            VisitBaseFields(v);
        }
    };
};
}  // namespace StupidFishGame
