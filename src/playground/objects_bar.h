#pragma once
// The edit mode's objects bar: entries that stand in the world or lie on the bar strip, the
// entries being dragged, and moving an entry between bar and world.
//
// Minimal form: the entry lists and the moves between bar and world that the placement controller
// and its items build on; the strip with its own camera, the scroll view, the touches and the
// layout are not built yet and come with the full bar.

#include <memory>
#include <vector>

#include "amoeba/body/amoeba_object.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

class ObjectsBar;

// One entry of the bar: a scene object that the bar moves.
class ObjectsBarItem {
public:
    ObjectsBarItem(engine::GameObject& object, ObjectsBar& bar);
    virtual ~ObjectsBarItem() = default;
    ObjectsBarItem(const ObjectsBarItem&) = delete;
    ObjectsBarItem& operator=(const ObjectsBarItem&) = delete;

    engine::Ref<engine::GameObject> gameObject;
    ObjectsBar* objectsBar = nullptr;
    bool onBar = false;
    bool cannotPlaceOnBar = false;
    bool noScaleAnimations = false;
    bool movingWithTouch = false;
    engine::Vector2 startingSize{1.0f, 1.0f};

    virtual void BeginDrag() {}
    virtual void ContinueDrag() {}
    virtual void BeginMovingWithTouch(bool moving) { movingWithTouch = moving; }
    virtual void EndDrag() { movingWithTouch = false; }
    // Moves the entry to the bar or off it: the bar's lists and the entry's side.
    virtual void MovePositionOnBar(bool toBar);
    // Puts the object at once at the world position and brings the physics up to date.
    virtual void JumpToWorldPosition(const engine::Vector3& position);
    // Where the entry stands when it reaches (or leaves) the bar; the base keeps its place.
    virtual engine::Vector3 GetTransitionToBarPosition(bool toBar);
    virtual bool IsItem(const engine::GameObject& object) const { return &object == gameObject.get(); }
};

class ObjectsBar : public AmoebaObject {
public:
    using Entry = std::shared_ptr<ObjectsBarItem>;

    ObjectsBar() = default;
    ObjectsBar(const ObjectsBar&) : AmoebaObject() {}

    std::vector<Entry> allItems;
    std::vector<Entry> onBarItems;
    std::vector<Entry> draggingItems;
    bool handleTouchEvents = false;

    void AddItem(const Entry& entry, bool onBar);
    void RemoveItemFromArrays(const ObjectsBarItem& entry);
    void ClearAllItems();
    // Ends the entry's drag at once.
    void ForceEndDrag(const Entry& entry);
    // The entry that owns the object, or none.
    Entry FindEntry(const engine::GameObject& object) const;
    // Drops a dragged entry at the world position: off the bar it takes the position the entry
    // gives for leaving the bar.
    void DropEntry(const Entry& entry, const engine::Vector3& worldPosition, bool ontoBar);

    virtual void BarVisibilityChanging(bool) {}
    virtual void DragItemsChanged() {}
    virtual void LayoutItems(bool) {}
};
