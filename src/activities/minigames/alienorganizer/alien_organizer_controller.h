#pragma once
// The game's controller, in its minimal form: only its settings class, as the catalogue makes
// and loads it, with no tuning keys of its own yet.

#include <string_view>

#include "activities/minigames/mini_game_settings.h"

namespace AlienOrganizerGame {
struct AlienOrganizerController {
    class AlienOrganizerSettings : public MiniGame::MiniGameSettingsOf<AlienOrganizerSettings> {
    public:
        static constexpr std::string_view RecordClassName =
            "AlienOrganizerGame.AlienOrganizerController+AlienOrganizerSettings";
        template <class Visitor>
        void VisitFields(Visitor& v) {
            VisitBaseFields(v);
        }
    };
};
}  // namespace AlienOrganizerGame
