#pragma once
// The maker of the enclosure's insects and swarms, found by the scene objects above or on them,
// and the two crawling insect kinds that the pools keep. It sits on the playground's root.
// This is its minimal form: it makes an insect when asked (the monitor's insects after time
// away); none come on their own and there are no swarms yet. The wildlife subsystem replaces it in
// place. The insects themselves are in wildlife/insect_item.h.

#include <typeindex>

#include "activities/toys/wildlife/insect_item.h"
#include "world/amoeba/body/amoeba_object.h"

class PlaygroundItemContainer;

class InsectMaker : public AmoebaObject {
public:
    // One insect of a random kind at a random free place of the enclosure, from the playground's
    // pools (the next kind when one kind's pool is full); none while parental controls switch
    // insect squashing off, or without pools. Every call is counted in `insectsRequested`.
    PlaygroundItemContainer* CreateRandomInsect();
    int insectsRequested = 0;

    // Whether an item class is one of the insect kinds.
    static bool CheckIfRecognizedInsectItemType(std::type_index type);
    // The insects' item templates and their pool kinds, the pools' insect test and the amoebas'
    // insect-avoid behaviour.
    static void RegisterInsectItems();
    // The insect maker on the playground's template (its root), through the playground's link.
    static void AddToPlaygroundTemplate();
};
