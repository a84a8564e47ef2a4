#pragma once
// The rotating cube: a block that keeps turning on the hinge its template gives it.

#include "activities/toys/aquarium/rotating/rotating_toy_item.h"

class RotatingCubeItem : public RotatingToyItem<RotatingCubeStateInfo> {};
