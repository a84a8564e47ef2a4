#pragma once
// The settings classes of the five games, as the catalogue makes and loads them. These are the
// minimal forms, with no tuning keys of their own yet: each game brings its controller and its
// keys, and its settings class moves into that controller's header.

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

namespace FlipBobbleGame {
struct FlipBobbleController {
    class FlipBobbleSettings : public MiniGame::MiniGameSettingsOf<FlipBobbleSettings> {
    public:
        static constexpr std::string_view RecordClassName =
            "FlipBobbleGame.FlipBobbleController+FlipBobbleSettings";
        template <class Visitor>
        void VisitFields(Visitor& v) {
            VisitBaseFields(v);
        }
    };
};
}  // namespace FlipBobbleGame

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

namespace DoduvavereGame {
struct DoduvavereController {
    class DoduvavereSettings : public MiniGame::MiniGameSettingsOf<DoduvavereSettings> {
    public:
        static constexpr std::string_view RecordClassName =
            "DoduvavereGame.DoduvavereController+DoduvavereSettings";
        template <class Visitor>
        void VisitFields(Visitor& v) {
            VisitBaseFields(v);
        }
    };
};
}  // namespace DoduvavereGame
