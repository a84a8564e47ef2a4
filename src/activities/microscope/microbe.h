#pragma once
// A microbe of the microscope mode. This is the minimal form the body's outline wrapper needs:
// the wrappers of its parts and their rebuilding (MicrobeWrappers); the microscope mode
// replaces it in place.

#include "world/amoeba/body/microbe_wrappers.h"

class Microbe : public MicrobeWrappers {};
