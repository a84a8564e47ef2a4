#pragma once
// The playground screen. This is the minimal form the amoeba body needs (the screen, its
// enclosure to load and its banner notifications); the playground subsystem replaces it in place.

#include "engine/core/guid.h"
#include "shell/screens/playground_screen_base.h"

class AmoebaPlayground : public PlaygroundScreenBase {
public:
    AmoebaPlayground() = default;
    AmoebaPlayground(const AmoebaPlayground&) = default;

    engine::Guid loadEnclosureGUID;
};
