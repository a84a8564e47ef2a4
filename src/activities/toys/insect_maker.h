#pragma once
// The maker of the enclosure's insects and swarms, found by the scene objects above or on them,
// and the two crawling insect kinds that the pools keep. It sits on the playground's root.
// This is the minimal form the scene-object base, the pools and the monitor's insects after time
// away need: it makes an insect when asked, and none come on their own and no swarms; the
// wildlife subsystem replaces it in place.

#include <typeindex>

#include "world/amoeba/body/amoeba_object.h"
#include "world/playground/playground_item.h"

class MpomopoplInsectItem : public PlaygroundItem {
public:
    MpomopoplInsectItem() = default;
    MpomopoplInsectItem(const MpomopoplInsectItem&) = default;
};

class ImpapopoplInsectItem : public PlaygroundItem {
public:
    ImpapopoplInsectItem() = default;
    ImpapopoplInsectItem(const ImpapopoplInsectItem&) = default;
};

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
    // The insects' item templates and their pool kinds, and the pools' insect test.
    static void RegisterInsectItems();
    // The insect maker on the playground's template (its root), through the playground's link.
    static void AddToPlaygroundTemplate();
};
