#include "items/toys/insect_maker.h"
