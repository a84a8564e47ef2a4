#pragma once
// The generic behaviours of the world layer: exploring, following, head-to-head and poking,
// escapes and the puff, and the chases.
//
// Minimal form: each has its class and display name, weighs 0 and ends as soon as it begins.
// The work on these behaviours replaces them in place.

#include <memory>
#include <string>

#include "amoeba/behaviour/base_behavior.h"
#include "amoeba/behaviour/behavior_manager.h"

class MinimalGenericBehavior : public BaseBehavior {
public:
    MinimalGenericBehavior(BehaviorManager& manager, std::string name) : BaseBehavior(manager) {
        SetBehaviorName(std::move(name));
    }
    float GetSelectionWeight() override { return 0; }
    void BeginBehavior(std::shared_ptr<BehaviorSessionInfo> sessionInfo) override {
        BaseBehavior::BeginBehavior(std::move(sessionInfo));
        EndBehavior();
    }
};

#define ZINDELO_MINIMAL_BEHAVIOR(Class, Name)                                               \
    class Class : public MinimalGenericBehavior {                                           \
    public:                                                                                 \
        explicit Class(BehaviorManager& manager) : MinimalGenericBehavior(manager, Name) {} \
    };

ZINDELO_MINIMAL_BEHAVIOR(ChaseBallBehavior, "Chase Ball")
ZINDELO_MINIMAL_BEHAVIOR(PokeAmoebaBehavior, "Poke Amoeba")
ZINDELO_MINIMAL_BEHAVIOR(PuffBehavior, "Puff")
ZINDELO_MINIMAL_BEHAVIOR(ExploreItemBehavior, "Explore Item")
ZINDELO_MINIMAL_BEHAVIOR(ExploreAmoebaBehavior, "Explore Amoeba")
ZINDELO_MINIMAL_BEHAVIOR(LungeEscapeBehavior, "Lunge Escape")
ZINDELO_MINIMAL_BEHAVIOR(BackupEscapeBehavior, "Backup Escape")
ZINDELO_MINIMAL_BEHAVIOR(ExploreZorkBehavior, "Explore Zork")
ZINDELO_MINIMAL_BEHAVIOR(FollowAmoebaBehavior, "Follow Amoeba")
ZINDELO_MINIMAL_BEHAVIOR(ChaseFlyingBehavior, "Chase Flying")
#undef ZINDELO_MINIMAL_BEHAVIOR
