#pragma once
// The amoeba state rows that the status-bar legend lists: the ten state keys in the life model's
// order, with their titles, detail levels and icons.
// This is the minimal form, kept next to the link wiring until the life model's
// AmoebaStateDynamics.stateInfo exists; the life model replaces it in place.

#include <vector>

#include "ui/ui_links.h"

class AmoebaStateRows {
public:
    AmoebaStateRows() = delete;

    static std::vector<UiLinks::StateRow> StateInfo();
};
