#pragma once
// The saved make-up of an amoeba's body: one entry per body sphere (ring order, head first) and
// per inner anchor; saved per amoeba as spherestate.dat.

#include <cstdint>
#include <string_view>
#include <vector>

#include "base/records/amoeba_anchor_state.h"
#include "base/records/amoeba_sphere_state.h"

struct CombinedAmoebaSphereState {
    static constexpr std::string_view RecordClassName = "AmoebaFile+CombinedAmoebaSphereState";

    int32_t versionCode = 1;
    std::vector<AmoebaSphereState> amoebaSphereStates;
    std::vector<AmoebaAnchorState> amoebaAnchorStates;

    template <class Visitor>
    void VisitFields(Visitor& v) {
        v.Field("versionCode", versionCode);
        v.Field("amoebaSphereStates", amoebaSphereStates);
        v.Field("amoebaAnchorStates", amoebaAnchorStates);
    }
};
