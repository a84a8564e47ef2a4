// Listeners bound to a component: called while it lives, dropped once it is destroyed.

#include "engine/ui/event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine_test/headless_engine.h"

namespace {

using engine::GameObject;
using engine::ui::Event;

// Keeps a tally and the heard words in delivery order, so a test can tell which bound listeners
// ran, how often and in what sequence.
class Counter final : public engine::Component {
public:
    int clicks = 0;
    std::vector<std::string> heard;
    void Click() { ++clicks; }
    void Hear(const std::string& what) { heard.push_back(what); }
};

class BoundListenerTest : public engine_test::EngineTest {};

TEST_F(BoundListenerTest, CallsTheMethodOfItsComponent) {
    Event<> clicked;
    Event<const std::string&> said;
    auto& counter = GameObject::Create("Counter").AddComponent<Counter>();
    clicked.AddListener(counter, &Counter::Click);
    said.AddListener(counter, &Counter::Hear);
    // A callable listener is handed its component first and the event's arguments after it. It is
    // added after the plain Hear, so one "hello" leaves "hello" and then "hello!" in the list.
    said.AddListener(counter, [](Counter& c, const std::string& what) { c.Hear(what + "!"); });

    clicked.Invoke();
    clicked.Invoke();
    said.Invoke("hello");

    EXPECT_EQ(counter.clicks, 2);
    EXPECT_EQ(counter.heard, (std::vector<std::string>{"hello", "hello!"}));
}

TEST_F(BoundListenerTest, RemovedByItsIdLikeAnyListener) {
    Event<> clicked;
    auto& counter = GameObject::Create("Counter").AddComponent<Counter>();
    engine::ui::ListenerId id = clicked.AddListener(counter, &Counter::Click);

    EXPECT_TRUE(clicked.RemoveListener(id));
    clicked.Invoke();

    EXPECT_EQ(counter.clicks, 0);
    EXPECT_EQ(clicked.listenerCount(), 0u);
}

// Three listeners, of which the first destroys the component of the second in the middle of
// Invoke. The second must be skipped, yet the third must still be reached in that same delivery.
TEST_F(BoundListenerTest, DroppedWhenItsComponentIsDestroyedDuringADelivery) {
    Event<> clicked;
    auto& first = GameObject::Create("First").AddComponent<Counter>();
    auto& doomed = GameObject::Create("Doomed").AddComponent<Counter>();
    auto& last = GameObject::Create("Last").AddComponent<Counter>();
    // The Ref turns empty once the component is destroyed, while the plain reference doomed would
    // dangle, so after the first Invoke only the Ref may be asked.
    engine::Ref<Counter> doomedRef(doomed);
    clicked.AddListener(first, [doomedRef](Counter& c) {
        c.Click();
        // On the second Invoke get() gives null, so the first listener only counts its own click
        // and reaches 2.
        if (Counter* d = doomedRef.get()) engine::DestroyImmediate(d->gameObject());
    });
    clicked.AddListener(doomed, &Counter::Click);
    clicked.AddListener(last, &Counter::Click);

    clicked.Invoke();

    EXPECT_FALSE(doomedRef);
    EXPECT_EQ(first.clicks, 1);
    EXPECT_EQ(last.clicks, 1);
    // Three were added and one dropped, which leaves 2.
    EXPECT_EQ(clicked.listenerCount(), 2u);

    clicked.Invoke();
    EXPECT_EQ(first.clicks, 2);
    EXPECT_EQ(last.clicks, 2);
}

TEST_F(BoundListenerTest, ComponentDestroyedBetweenDeliveriesIsNotCounted) {
    Event<int> changed;
    auto& counter = GameObject::Create("Counter").AddComponent<Counter>();
    changed.AddListener(counter, [](Counter& c, int by) { c.clicks += by; });
    int plain = 0;
    changed.AddListener([&plain](int by) { plain += by; });

    // Destroyed before any delivery, so counter must not be read from here on. Only the unbound
    // listener is left to show that Invoke(3) ran: plain becomes 3.
    engine::DestroyImmediate(counter.gameObject());
    changed.Invoke(3);

    EXPECT_EQ(plain, 3);
    EXPECT_EQ(changed.listenerCount(), 1u);
}

TEST_F(BoundListenerTest, ListenerMayDestroyTheObjectOwningTheEvent) {
    // The event lives in a component: a bound listener destroying that object ends the delivery's
    // use of the event, and the listeners after it still hear this delivery.
    class Owner final : public engine::Component {
    public:
        Event<> happened;
    };
    auto& owner = GameObject::Create("Owner").AddComponent<Owner>();
    auto& counter = GameObject::Create("Counter").AddComponent<Counter>();
    engine::Ref<Owner> ownerRef(owner);
    // The counter sits on an object of its own, so it outlives the owner and can still be read at
    // the end.
    owner.happened.AddListener(counter, [ownerRef](Counter& c) {
        c.Click();
        if (Owner* o = ownerRef.get()) engine::DestroyImmediate(o->gameObject());
    });
    owner.happened.AddListener(counter, &Counter::Click);

    owner.happened.Invoke();

    EXPECT_FALSE(ownerRef);
    // One click from the listener that destroyed the owner and one from the listener after it. A
    // delivery cut short by the owner's end would leave 1.
    EXPECT_EQ(counter.clicks, 2);
}

}  // namespace
