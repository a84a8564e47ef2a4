#pragma once
// The root component of one amoeba: what other subsystems hold for an amoeba.
//
// Minimal form: the amoeba's GUID and traits, so that the shell's banners can name it. The body
// work replaces this class in place with the life cycle, genesis and growth of the body.

#include "amoeba/life/amoeba_traits.h"
#include "engine/core/component.h"
#include "engine/core/guid.h"

class AmoebaMaker : public engine::Component {
public:
    engine::Guid guid;
    AmoebaTraits traits;

    // The name the amoeba goes by; empty when it has none yet.
    const std::string& name() const { return traits.traitsRawValues.name; }
};
