#pragma once
// The maker of the enclosure's insects and swarms, found by the scene objects above or on them,
// and the two crawling insect kinds that the pools keep.
// This is the minimal form the scene-object base and the pools need; the wildlife subsystem
// replaces it in place.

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

class InsectMaker : public AmoebaObject {
public:
    // One insect of a random kind somewhere in the enclosure. This form only counts them.
    void CreateRandomInsect() { ++insectsCreated; }
    int insectsCreated = 0;

    // Whether an item class is one of the insect kinds.
    static bool CheckIfRecognizedInsectItemType(std::type_index type);
    // The insects' item templates and their pool kinds, and the pools' insect test.
    static void RegisterInsectItems();
};
