// Looking up a component by type: the right component, through any base, and, once every pair of
// asked type and component type has been met, without casting again, however many types an object
// holds (a screen's objects hold dozens: images, texts, layouts, buttons and the game's own).

#include <gtest/gtest.h>

#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine_test/headless_engine.h"

namespace {

using engine::GameObject;

struct Looked {
    virtual ~Looked() = default;
    int looked = 0;
};
struct Other {
    virtual ~Other() = default;
};
struct Filler {
    virtual ~Filler() = default;
};

// Forty-eight component types; every third is also a Looked, placed after another base so that
// the step from the component to its Looked part is not zero.
template <int N>
class Kind final : public engine::Component,
                   public Other,
                   public std::conditional_t<N % 3 == 0, Looked, Filler> {
public:
    static constexpr int number = N;
};

template <int... N>
void AddKinds(GameObject& object, std::integer_sequence<int, N...>) {
    (object.AddComponent<Kind<N>>(), ...);
}

template <int... N>
int LookedFound(GameObject& object, std::integer_sequence<int, N...>) {
    int found = 0;
    ((found += object.GetComponent<Kind<N>>() != nullptr), ...);
    return found;
}

class ComponentLookup : public engine_test::EngineTest {};

TEST_F(ComponentLookup, ManyTypesAreLookedUpRightAndCastOnlyTheFirstTime) {
    constexpr auto kinds = std::make_integer_sequence<int, 48>();
    auto& object = GameObject::Create("many");
    AddKinds(object, kinds);
    auto lookUp = [&object] {
        std::vector<Looked*> looked;
        object.GetComponents(looked);
        return looked;
    };
    const std::vector<Looked*> first = lookUp();
    ASSERT_EQ(first.size(), 16u);
    EXPECT_EQ(LookedFound(object, kinds), 48);
    // Each is the Looked part of its own component, not the component's address.
    EXPECT_EQ(first[1], static_cast<Looked*>(object.GetComponent<Kind<3>>()));
    EXPECT_NE(static_cast<void*>(first[1]), static_cast<void*>(object.GetComponent<Kind<3>>()));

    const size_t misses = engine::detail::ComponentCastMisses();
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(lookUp(), first);
        EXPECT_EQ(LookedFound(object, kinds), 48);
        EXPECT_EQ(object.GetComponent<Other>(), static_cast<Other*>(object.GetComponent<Kind<0>>()));
    }
    // Only Other was new: asked once of the transform and once of the first kind.
    EXPECT_EQ(engine::detail::ComponentCastMisses() - misses, 2u);
}

}  // namespace
