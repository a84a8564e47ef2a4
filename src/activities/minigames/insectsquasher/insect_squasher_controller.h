#pragma once
// The game's controller, in its minimal form: only its settings class, as the catalogue makes
// and loads it, with no tuning keys of its own yet.

#include <string_view>

#include "activities/minigames/mini_game_settings.h"

namespace InsectSquasherGame {
struct InsectSquasherController {
    class InsectSquasherSettings : public MiniGame::MiniGameSettingsOf<InsectSquasherSettings> {
    public:
        static constexpr std::string_view RecordClassName =
            "InsectSquasherGame.InsectSquasherController+InsectSquasherSettings";
        template <class Visitor>
        void VisitFields(Visitor& v) {
            VisitBaseFields(v);
        }
    };
};
}  // namespace InsectSquasherGame
