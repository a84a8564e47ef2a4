/*
 * Copies the life model's state table into legend rows, one per entry.
 */
#include "startup/amoeba_state_rows.h"

#include "world/amoeba/life/amoeba_state_dynamics.h"

std::vector<UiLinks::StateRow> AmoebaStateRows::StateInfo() {
    std::vector<UiLinks::StateRow> rows;
    for (const AmoebaStateDynamics::AmoebaStateInfo& info : AmoebaStateDynamics::stateInfo()) {
        UiLinks::StateRow row;
        row.key = info.state;
        row.title = info.title;
        // The cast keeps the number, so both detail-level types must number their levels alike.
        row.detailLevel = static_cast<UiLinks::DetailLevel>(info.detailLevel);
        row.icon = info.icon();
        rows.push_back(std::move(row));
    }
    return rows;
}
