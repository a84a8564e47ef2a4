#pragma once
// What a flying visitor listens to over its stay: the playground's walls, whose size bounds its
// flight, and, for some, its enclosure, for one kind of item (a bird's nests, a hummingbird's
// feeders) being added and removed. Taken up when the visitor starts and given back when it goes.

#include <type_traits>

#include "engine/core/object.h"
#include "world/amoeba/body/place_links.h"
#include "world/enclosure/enclosure.h"
#include "world/enclosure/enclosure_maker.h"

class VisitorListening {
public:
    // Both do nothing where there are no walls or no enclosure.
    void ListenToWalls(EnclosureMaker::EnclosureSizeChangedListener& visitor, EnclosureMaker* walls) {
        if (!walls) return;
        walls->AddEnclosureSizeChangedListener(visitor);
        walls_ = walls;
    }
    template <class Item>
    void ListenToItems(EnclosureChangeListener& visitor, Enclosure* home) {
        if (!home) return;
        home->AddChangeListener<Item>(visitor, EnclosureChangeListener::ChangeType::ItemAdded);
        home->AddChangeListener<Item>(visitor, EnclosureChangeListener::ChangeType::ItemRemoved);
        home_ = home;
    }

    template <class Visitor>
    void Stop(Visitor& visitor) {
        if (EnclosureMaker* walls = walls_.get()) walls->RemoveEnclosureSizeChangedListener(visitor);
        if constexpr (std::is_base_of_v<EnclosureChangeListener, Visitor>)
            if (Enclosure* home = home_.get()) home->RemoveChangeListener(visitor);
        walls_ = {};
        home_ = {};
    }

private:
    engine::Ref<EnclosureMaker> walls_;
    engine::Ref<Enclosure> home_;
};
