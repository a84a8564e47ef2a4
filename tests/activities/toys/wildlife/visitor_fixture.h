#pragma once
// The toys' walled enclosure with a playground over it, as the visitors and the insects stand in:
// the playground, the insects its pools hand out, and the game clock run in physics steps.

#include <gtest/gtest.h>

#include "../activity/activity_fixture.h"
#include "activities/toys/wildlife/insect_item.h"
#include "world/playground/amoeba_playground.h"
#include "world/playground/playground_item_container.h"
#include "world/playground/transient_playground_items.h"

namespace visitor_test {

class VisitorTest : public activity_test::ToyTest {
protected:
    using ToyTest::ToyTest;

    // The enclosure's walls and the inventory, then the playground on the master's object.
    void AddPlayground() {
        GiveEnclosureWallsAndInventory();
        playground = &master->gameObject().AddComponent<AmoebaPlayground>();
    }
    // An insect of kind T from its pool at `at`, in play.
    template <class T = MpomopoplInsectItem>
    T& Insect(engine::Vector3 at) {
        PlaygroundItemContainer* container = coins->NewItem<T>(at, false, true);
        EXPECT_NE(container, nullptr);
        T* insect = container->GetComponentInChildren<T>(true);
        EXPECT_NE(insect, nullptr);
        // The playground's pools and registry stand beside the enclosure's items here, not above
        // them as in the game.
        insect->setTransientItems(coins);
        insect->setAmoebaMaster(master);
        insect->setAmoebaPlayground(playground);
        container->transform().setPosition(at);
        insect->transform().setPosition(at);
        game.Step();
        insect->SetupForPlayground();
        game.Step();
        return *insect;
    }
    void Play(double seconds) { game.Advance(seconds, 0.02f); }

    AmoebaPlayground* playground = nullptr;
};

}  // namespace visitor_test
