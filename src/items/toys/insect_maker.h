#pragma once
// The maker of the enclosure's insects and swarms, found by the scene objects above or on them.
// This is the minimal form the scene-object base needs; the wildlife subsystem replaces it in
// place.

#include "amoeba/body/amoeba_object.h"

class InsectMaker : public AmoebaObject {
public:
    // One insect of a random kind somewhere in the enclosure. This form only counts them.
    void CreateRandomInsect() { ++insectsCreated; }
    int insectsCreated = 0;
};
