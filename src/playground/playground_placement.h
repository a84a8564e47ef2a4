#pragma once
// The playground's placement controller: the entries of the enclosure's item containers, which
// it sets up for play or for placement.
//
// Minimal form: the entries the enclosure hands over, their modes and the beds' start positions;
// the edit mode's bar, settling and automatic placement build it in full.

#include <vector>

#include "amoeba/body/amoeba_object.h"
#include "engine/core/object.h"

class PlaygroundItem;
class PlaygroundItemContainer;

class PlaygroundPlacement : public AmoebaObject {
public:
    PlaygroundPlacement() = default;
    PlaygroundPlacement(const PlaygroundPlacement&) = default;

    int initializeCount = 0;
    bool playgroundMode = true;
    std::vector<engine::Ref<PlaygroundItemContainer>> allItems;

    // Called by the walls once the enclosure's objects exist.
    void Initialize();
    // Empties the entries and enters every item of the enclosure again.
    void RepopulateItems();
    // Enters a container; with setMode it takes the current mode at once.
    void AddPlaygroundItemContainer(PlaygroundItemContainer& container, bool setMode, bool onBar);
    // Destroys every item container under the controller, then empties the entries.
    void DestroyAllItems();
    // Drops the entry of the item; the scene objects are not touched.
    void RemovePlaygroundItem(PlaygroundItem& item);
    // The items of the entries that stand for the amoebas' beds, in entry order.
    std::vector<PlaygroundItem*> GetStartPositions() const;
};
