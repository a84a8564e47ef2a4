/*
 * Keeps one table of toy names and register functions and runs through it on request. Register
 * walks the same list that List hands out, so a toy added to the table is registered without any
 * further change here. The order of the table is the order of registration.
 */
#include "startup/toy_features.h"

#include "activities/toys/activity/activity_toy_templates.h"
#include "activities/toys/activity/book/book_templates.h"
#include "activities/toys/activity/desk/desk_templates.h"
#include "activities/toys/activity/drawing/drawing_templates.h"
#include "activities/toys/activity/pachinko/pachinko_templates.h"
#include "activities/toys/activity/phone/phone_templates.h"
#include "activities/toys/activity/pong/pong_templates.h"
#include "activities/toys/activity/television/tv_templates.h"
#include "activities/toys/aquarium/aquarium/aquarium_templates.h"
#include "activities/toys/aquarium/bobblehead/bobble_head_templates.h"
#include "activities/toys/aquarium/boombox/boombox_templates.h"
#include "activities/toys/aquarium/bubbleblower/bubble_blower_templates.h"
#include "activities/toys/aquarium/microscope/microscope_templates.h"
#include "activities/toys/aquarium/punchingbag/punching_bag_templates.h"
#include "activities/toys/aquarium/ride/spinning_ride_templates.h"
#include "activities/toys/aquarium/rotating/rotating_templates.h"
#include "activities/toys/boardgames/board_game_items.h"
#include "activities/toys/boardgames/two048_templates.h"
#include "activities/toys/insect_maker.h"
#include "activities/toys/snail_items.h"
#include "activities/toys/wildlife/alien_ship_templates.h"
#include "activities/toys/wildlife/wildlife_templates.h"

// The table is a local static, built on the first call and kept until the program ends. Callers
// may therefore hold the reference, and a call made while other globals are still being set up
// finds a complete list.
const std::vector<ToyFeature>& ToyFeatures::List() {
    // Each entry pairs a label with a plain function pointer, so a register function must be
    // static or free, take no arguments and return nothing. Its name does not matter, as the
    // snails' RegisterTemplates shows. Moving a line changes when that toy registers relative to
    // the others.
    static const std::vector<ToyFeature> features = {
        {"board games", BoardGameItems::Register},
        {"alien ship", AlienShipTemplates::Register},
        {"wildlife", WildlifeTemplates::Register},
        {"snails", SnailItems::RegisterTemplates},
        {"2048", Two048Templates::Register},
        {"pong", PongTemplates::Register},
        {"whack-a-mole and piano", ActivityToyTemplates::Register},
        {"microscope", MicroscopeTemplates::Register},
        {"television", TVTemplates::Register},
        {"desk", DeskTemplates::Register},
        {"drawing book", DrawingTemplates::Register},
        {"book", BookTemplates::Register},
        {"phone", PhoneTemplates::Register},
        {"aquarium", AquariumTemplates::Register},
        {"pachinko", PachinkoTemplates::Register},
        {"punching bag", PunchingBagTemplates::Register},
        {"rotating gate and cube", RotatingTemplates::Register},
        {"boombox", BoomboxTemplates::Register},
        {"bobble head", BobbleHeadTemplates::Register},
        {"bubble blower", BubbleBlowerTemplates::Register},
        {"spinning ride", SpinningRideTemplates::Register},
        {"insects", InsectMaker::Register},
    };
    return features;
}

void ToyFeatures::Register() {
    // No flag records that this has run, so a second call would run each register function again.
    for (const ToyFeature& feature : List()) feature.registerToy();
}
