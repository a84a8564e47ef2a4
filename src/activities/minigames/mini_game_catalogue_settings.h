#pragma once
// The settings classes of the five games, as the catalogue makes and loads them: each lives in
// its game's controller header.

#include "activities/minigames/alienorganizer/alien_organizer_controller.h"
#include "activities/minigames/doduvavere/doduvavere_controller.h"
#include "activities/minigames/flipbobble/flip_bobble_controller.h"
#include "activities/minigames/insectsquasher/insect_squasher_controller.h"
#include "activities/minigames/stupidfish/stupid_fish_controller.h"
