#pragma once
// The playground's placement controller: it places the enclosure's items once the walls stand.
// Minimal form: it places nothing yet; the edit mode builds it in full.

#include "amoeba/body/amoeba_object.h"

class PlaygroundPlacement : public AmoebaObject {
public:
    int initializeCount = 0;
    void Initialize() { ++initializeCount; }
};
