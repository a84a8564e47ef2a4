#pragma once
// The amoeba state rows that the status-bar legend lists, read from the life model's state table:
// the ten state keys in its order, with their titles, detail levels and icons.

#include <vector>

#include "base/ui/ui_links.h"

class AmoebaStateRows {
public:
    AmoebaStateRows() = delete;

    static std::vector<UiLinks::StateRow> StateInfo();
};
