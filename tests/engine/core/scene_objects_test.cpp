/*
 * Checks game objects, their components and transforms in a headless engine. The tests build small
 * hierarchies, then destroy, move, copy or switch parts of them and look at the result through
 * handles, lookups and world placement. Component callbacks are observed through small components:
 * Recorder writes to a journal, UpdateCounter counts frames, and Marker carries fields that
 * copying must preserve. One parameterised group compares a transform chain that was read before a
 * move with one that was not. Layer names and templates are static state, so the tests that change
 * them put them back at the end.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/templates.h"
#include "engine_test/headless_engine.h"
#include "recorder.h"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;

// Compares each component with an absolute tolerance of 1e-4, which leaves room for float rounding
// at the coordinates of about 10 used here. Larger coordinates would need a larger tolerance.
bool Near(const Vector3& a, const Vector3& b) {
    return glm::all(glm::epsilonEqual(a, b, 1e-4f));
}

// Holds one plain value and both kinds of handle, to an object and to a component, because copying
// has to treat each of them correctly.
class Marker : public engine::Component {
public:
    int value = 0;
    Ref<GameObject> target;  // points inside or outside a copied hierarchy
    Ref<Marker> sibling;
};

class SceneObjects : public engine_test::EngineTest {};

// A handle must recognise its own object, not just the place it occupied. Otherwise a handle to a
// would suddenly refer to b once b took over the slot.
TEST_F(SceneObjects, AHandleToADestroyedTargetReadsEmptyEvenWhenTheSlotIsReused) {
    auto& a = GameObject::Create("a");
    Ref<GameObject> ref(a);
    Ref<Marker> marker(a.AddComponent<Marker>());
    engine::DestroyImmediate(a);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(marker);
    auto& b = GameObject::Create("b");  // may take the freed slot
    EXPECT_FALSE(ref);
    EXPECT_EQ(Ref<GameObject>(b).get(), &b);
}

// Reaching through a handle whose object is gone stops at once and names the type, whether the
// slot stayed free or was taken by a new object.
using SceneObjectsDeathTest = SceneObjects;

// GoogleTest runs suites whose name ends in DeathTest before the others, which is the reason for
// the alias.
TEST_F(SceneObjectsDeathTest, DereferencingAHandleToADestroyedObjectStopsAndNamesTheType) {
    // In this style the child process starts the program anew and runs the test from its beginning
    // up to the death statement, and does not merely fork the running process with its threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto& a = GameObject::Create("a");
    Ref<Marker> marker(a.AddComponent<Marker>());
    Ref<GameObject> ref(a);
    engine::DestroyImmediate(a);
    // The pattern is a regular expression: .* covers the namespace in front of Marker, and the
    // round brackets are escaped to match literally.
    EXPECT_DEATH((void)marker->value, "destroyed .*Marker was dereferenced \\(Ref<.*Marker>\\)");
    GameObject::Create("b");  // may take the freed slot
    EXPECT_DEATH((void)(*ref).name(), "destroyed engine::GameObject");
    // Asking with get() is the gentle way: it gives null for a destroyed target where -> and *
    // stop the program.
    EXPECT_EQ(marker.get(), nullptr);
}

// The first object destroys all five, itself included, from inside the engine's own Update pass,
// so the engine's list loses entries while it is being walked. The Step after that shows that the
// frame loop still works.
TEST_F(SceneObjects, DestroyingOthersWhileUpdatingIsSafe) {
    core_test::Journal journal;
    std::vector<Ref<GameObject>> all;
    for (int i = 0; i < 5; ++i) {
        auto& go = GameObject::Create("o" + std::to_string(i));
        go.AddComponent<core_test::Recorder>(journal, go.name());
        all.push_back(Ref<GameObject>(go));
    }
    game.Step();
    all[0]->GetComponent<core_test::Recorder>()->onUpdate = [&] {
        for (auto& r : all)
            if (r) engine::DestroyImmediate(*r);
    };
    game.Step();
    for (auto& r : all) EXPECT_FALSE(r);
    game.Step();
}

TEST_F(SceneObjects, HierarchySiblingsAndFind) {
    auto& root = GameObject::Create("Root");
    auto& a = GameObject::Create("A", &root.transform());
    auto& b = GameObject::Create("B", &root.transform());
    auto& deep = GameObject::Create("Deep", &b.transform());
    EXPECT_EQ(root.transform().childCount(), 2);
    EXPECT_EQ(b.transform().GetSiblingIndex(), 1);
    // The children start as A, B. This makes them B, A, and putting A at index 0 restores A, B.
    b.transform().SetAsFirstSibling();
    EXPECT_EQ(root.transform().GetChild(0), &b.transform());
    a.transform().SetSiblingIndex(0);
    EXPECT_EQ(root.transform().GetChild(0), &a.transform());

    EXPECT_EQ(GameObject::Find("Deep"), &deep);
    // A path is followed from the named root downwards. Transform::Find starts below its own
    // transform, so its path leaves Root out.
    EXPECT_EQ(GameObject::Find("Root/B/Deep"), &deep);
    EXPECT_EQ(root.transform().Find("B/Deep"), &deep.transform());
    b.SetActive(false);
    EXPECT_EQ(GameObject::Find("Deep"), nullptr);                   // Find sees active objects only
    EXPECT_EQ(root.transform().Find("B/Deep"), &deep.transform());  // Transform::Find sees all
}

TEST_F(SceneObjects, TagsLayersAndLookups) {
    auto& parent = GameObject::Create("parent");
    auto& child = GameObject::Create("child", &parent.transform());
    child.setTag("Amoeba");
    engine::Layers::SetLayerName(8, "MainBody0");
    child.setLayer(engine::Layers::NameToLayer("MainBody0"));
    EXPECT_EQ(child.layer(), 8);
    EXPECT_EQ(engine::Layers::LayerToName(8), "MainBody0");
    EXPECT_EQ(GameObject::FindWithTag("Amoeba"), &child);

    auto& m = child.AddComponent<Marker>();
    EXPECT_EQ(parent.GetComponentInChildren<Marker>(), &m);
    // The search upwards begins with the object itself, so it gives the child's own transform and
    // not the parent's.
    EXPECT_EQ(child.GetComponentInParent<engine::Transform>(), &child.transform());
    child.SetActive(false);
    // Both component searches skip inactive objects by default; passing true includes them.
    EXPECT_EQ(parent.GetComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(parent.GetComponentInChildren<Marker>(true), &m);
    EXPECT_EQ(GameObject::FindObjectOfType<Marker>(), nullptr);
    EXPECT_EQ(GameObject::FindObjectOfType<Marker>(true), &m);
    // Layer names outlive the scene, so the changed name would otherwise show up in later tests.
    engine::Layers::ResetToDefaults();
}

TEST_F(SceneObjects, TransformWorldAndLocalPlacement) {
    auto& parent = GameObject::Create("parent");
    parent.transform().setPosition({10, 0, 0});
    parent.transform().setLocalEulerAngles({0, 0, 90});
    parent.transform().setLocalScale({2, 2, 2});
    auto& child = GameObject::Create("child", &parent.transform());
    child.transform().setLocalPosition({1, 0, 0});
    // Scale comes first, then the turn, then the shift: (1, 0, 0) doubled is (2, 0, 0), turned 90
    // degrees about z it is (0, 2, 0), and the parent's position makes it (10, 2, 0).
    // InverseTransformPoint below undoes the same steps.
    EXPECT_TRUE(Near(child.transform().position(), {10, 2, 0}));
    EXPECT_TRUE(Near(child.transform().right(), {0, 1, 0}));
    EXPECT_TRUE(Near(parent.transform().InverseTransformPoint({10, 2, 0}), {1, 0, 0}));
    EXPECT_TRUE(Near(child.transform().lossyScale(), {2, 2, 2}));

    child.transform().SetParent(nullptr, true);  // keeps its world placement
    EXPECT_TRUE(Near(child.transform().position(), {10, 2, 0}));
    // With no parent left, local and world values coincide, so the scale of 2 and the turn of 90
    // degrees inherited before now have to be in the child's own fields.
    EXPECT_TRUE(Near(child.transform().localScale(), {2, 2, 2}));
    EXPECT_NEAR(child.transform().eulerAngles().z, 90.0f, 1e-3f);

    child.transform().SetParent(&parent.transform(), false);  // keeps its local values
    // The same numbers now mean another place. Under this parent, (10, 2, 0) is doubled to (20, 4,
    // 0), turned to (-4, 20, 0) and shifted to (6, 20, 0) in the world.
    EXPECT_TRUE(Near(child.transform().localPosition(), {10, 2, 0}));
}

// A watched transform is listed once when it (or an ancestor) moves; an unwatched one is not,
// a place set without marking lists only what lies below, and a destroyed one reads null.
TEST_F(SceneObjects, WatchedTransformsAreListedWhenTheyMove) {
    auto& parent = GameObject::Create("parent");
    auto& child = GameObject::Create("child", &parent.transform());
    auto& other = GameObject::Create("other");
    auto& doomed = GameObject::Create("doomed");
    // As the physics does: read where each is, then clear the mark.
    auto settle = [](std::initializer_list<GameObject*> objects) {
        for (auto* go : objects) {
            go->transform().position();
            go->transform().hasChanged = false;
        }
    };
    // New objects start out marked, and a marked transform is listed as soon as it is watched.
    // Without settling them first, the list would not be empty below.
    settle({&parent, &child, &other, &doomed});
    engine::Transform::ClearMarkedWatched();
    parent.transform().AddWatcher();
    child.transform().AddWatcher();
    doomed.transform().AddWatcher();
    auto listed = [] {
        std::vector<engine::Transform*> out;
        // Copies the pointers out, so a comparison works on a snapshot of the list.
        for (engine::Transform* t : engine::Transform::MarkedWatched()) out.push_back(t);
        return out;
    };
    EXPECT_TRUE(listed().empty());

    parent.transform().setPosition({1, 0, 0});
    parent.transform().setPosition({2, 0, 0});  // still once
    other.transform().setPosition({1, 0, 0});   // not watched
    // Moving the parent lists the child too, after the parent, because the child's world placement
    // changed with it.
    EXPECT_EQ(listed(), (std::vector<engine::Transform*>{&parent.transform(), &child.transform()}));

    engine::Transform::ClearMarkedWatched();
    // The flags must be false beforehand: the next checks tell the unmarked move apart by the
    // parent's flag staying false while the child's turns true.
    settle({&parent, &child});
    parent.transform().SetLocalPoseUnmarked({3, 0, 0}, engine::Quaternion(1, 0, 0, 0));
    EXPECT_FALSE(parent.transform().hasChanged);
    EXPECT_TRUE(child.transform().hasChanged);
    EXPECT_TRUE(Near(child.transform().position(), {3, 0, 0}));
    EXPECT_EQ(listed(), (std::vector<engine::Transform*>{&child.transform()}));

    doomed.transform().setPosition({5, 0, 0});
    engine::DestroyImmediate(doomed);
    // The entry of the destroyed transform keeps its position in the list and reads null, so code
    // that walks the list has to test each pointer.
    EXPECT_EQ(listed(), (std::vector<engine::Transform*>{&child.transform(), nullptr}));
    engine::Transform::ClearMarkedWatched();

    // A transform marked before it is watched is listed when the watch begins.
    auto& late = GameObject::Create("late");
    late.transform().AddWatcher();
    EXPECT_EQ(listed(), (std::vector<engine::Transform*>{&late.transform()}));
    engine::Transform::ClearMarkedWatched();
    // Without watchers it is not listed again.
    parent.transform().RemoveWatcher();
    child.transform().RemoveWatcher();
    late.transform().RemoveWatcher();
    settle({&parent, &child, &late});
    parent.transform().setPosition({0, 0, 0});
    late.transform().setPosition({0, 1, 0});
    EXPECT_TRUE(listed().empty());
}

// What a transform keeps of its world placement once read (rotation, scale, inverse matrix) is,
// after any move above it, bit for bit what a chain placed and moved alike but never read before
// gives.
struct MoveAbove {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything; they get all
    // three transforms and ignore those they do not need.
    void (*move)(engine::Transform& top, engine::Transform& middle, engine::Transform& bottom);
};
// GoogleTest finds this overload by the argument's namespace and uses it in failure messages,
// which would otherwise show the struct as raw bytes.
void PrintTo(const MoveAbove& move, std::ostream* out) {
    *out << move.name;
}

// The engine fixture already derives from testing::Test, so the parameter is added through
// WithParamInterface. TestWithParam would bring in a second Test base.
class WorldPlacementAfterMove : public SceneObjects, public testing::WithParamInterface<MoveAbove> {
protected:
    // Three objects one under the other, each placed, turned and scaled; moved as the case says.
    engine::Transform& PlacedAndMoved(bool readBeforeTheMove) {
        // Each call builds a separate chain with the same names. That is harmless here because the
        // objects are reached by reference and not looked up by name.
        auto& top = GameObject::Create("top");
        auto& middle = GameObject::Create("middle", &top.transform());
        auto& bottom = GameObject::Create("bottom", &middle.transform());
        top.transform().setLocalPosition({3, -1, 0});
        top.transform().setLocalEulerAngles({0, 0, 30});
        // Scales that differ per axis, combined with turns, make the result sensitive to the order
        // of the steps, so a stale or differently computed value shows up.
        top.transform().setLocalScale({2, 1.5f, 1});
        middle.transform().setLocalPosition({1, 2, 0});
        middle.transform().setLocalEulerAngles({0, 0, -75});
        middle.transform().setLocalScale({0.5f, 3, 1});
        bottom.transform().setLocalPosition({-2, 0.25f, 0});
        bottom.transform().setLocalEulerAngles({0, 0, 10});
        if (readBeforeTheMove)
            for (GameObject* go : {&middle, &bottom}) {
                // The results are thrown away on purpose. Reading makes the middle and bottom
                // transforms work out and keep their world values, which the move then has to make
                // invalid.
                go->transform().position();
                go->transform().rotation();
                go->transform().lossyScale();
                go->transform().worldToLocalMatrix();
            }
        GetParam().move(top.transform(), middle.transform(), bottom.transform());
        return bottom.transform();
    }
};

// Both chains go through the same setters with the same numbers, so exact equality can be
// demanded. A tolerance like that of Near could hide a value that was updated from an old result
// and not worked out afresh.
TEST_P(WorldPlacementAfterMove, IsWhatAChainNeverReadGives) {
    const engine::Transform& read = PlacedAndMoved(true);
    const engine::Transform& fresh = PlacedAndMoved(false);
    const Vector3 point(0.5f, -4, 0), direction(1, 1, 0);
    EXPECT_EQ(read.rotation(), fresh.rotation());
    EXPECT_EQ(read.lossyScale(), fresh.lossyScale());
    EXPECT_EQ(read.localToWorldMatrix(), fresh.localToWorldMatrix());
    EXPECT_EQ(read.worldToLocalMatrix(), fresh.worldToLocalMatrix());
    EXPECT_EQ(read.InverseTransformPoint(point), fresh.InverseTransformPoint(point));
    EXPECT_EQ(read.TransformDirection(direction), fresh.TransformDirection(direction));
    EXPECT_EQ(read.InverseTransformDirection(direction), fresh.InverseTransformDirection(direction));
}

// The moves change the chain at different heights and in different ways: turning, scaling, an
// unmarked pose and a new parent. SetParent is used both keeping the world placement and keeping
// the local values. The last argument turns each name into part of the test's name, where
// GoogleTest does not allow spaces.
INSTANTIATE_TEST_SUITE_P(
    Moves, WorldPlacementAfterMove,
    testing::Values(
        MoveAbove{"TopTurned",
                  [](auto& top, auto&, auto&) {
                      top.setLocalEulerAngles({0, 0, 140});
                  }},
        MoveAbove{"TopScaled",
                  [](auto& top, auto&, auto&) {
                      top.setLocalScale({0.25f, 4, 1});
                  }},
        MoveAbove{"MiddleTurned",
                  [](auto&, auto& middle, auto&) {
                      middle.setLocalRotation(engine::QuaternionFromEuler({0, 0, 5}));
                  }},
        MoveAbove{"TopPlacedUnmarked",
                  [](auto& top, auto&, auto&) {
                      // This way of placing leaves the top's own hasChanged alone, yet what the
                      // transforms below it have kept must still be dropped.
                      top.SetLocalPoseUnmarked({7, 7, 0}, engine::QuaternionFromEuler({0, 0, -20}));
                  }},
        // Read while the top is moved and not yet worked out, then moved again.
        MoveAbove{"TopTurnedTwiceWithAReadBetween",
                  [](auto& top, auto&, auto& bottom) {
                      top.setLocalEulerAngles({0, 0, 60});
                      // The read makes the bottom keep values for 60 degrees. The second turn must
                      // drop them again, or the bottom would stay at 60 while the top is at 200.
                      bottom.rotation();
                      bottom.lossyScale();
                      top.setLocalEulerAngles({0, 0, 200});
                  }},
        MoveAbove{"BottomMovedUnderTheTop",
                  [](auto& top, auto&, auto& bottom) { bottom.SetParent(&top, true); }},
        MoveAbove{"MiddleTakenOut", [](auto&, auto& middle, auto&) { middle.SetParent(nullptr, false); }}),
    [](const testing::TestParamInfo<MoveAbove>& move) { return std::string(move.param.name); });

// Such a parent would close a loop, and a walk up the parents would then not end. The request is
// refused with a log message, and a stays a root.
TEST_F(SceneObjects, CannotParentAnObjectUnderItsOwnChild) {
    engine::LogCapture log;
    auto& a = GameObject::Create("a");
    auto& b = GameObject::Create("b", &a.transform());
    a.transform().SetParent(&b.transform());
    EXPECT_EQ(a.transform().parent(), nullptr);
    EXPECT_TRUE(log.Contains("cannot become a child"));
}

TEST_F(SceneObjects, TemplatesBuildNewHierarchiesAndKeepSwitchedOffCopiesAsleep) {
    core_test::Journal journal;
    // A template is a function that builds its objects under a given root. It runs again for each
    // Instantiate, so the two panels share no objects.
    engine::Templates::Register("Panel", [&](GameObject& root) {
        auto& m = root.AddComponent<Marker>();
        m.value = 7;  // a designer's value, set before Awake
        GameObject::Create("Label", &root.transform()).AddComponent<core_test::Recorder>(journal, "label");
    });
    engine::Templates::Register("SleepingPanel", [&](GameObject& root) {
        root.AddComponent<core_test::Recorder>(journal, "sleeper");
        root.SetActive(false);
    });

    GameObject* a = engine::Templates::Instantiate("Panel");
    GameObject* b = engine::Templates::Instantiate("Panel");
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->GetComponent<Marker>()->value, 7);
    // Each panel's label wakes and is enabled once. Take also empties the journal, so the later
    // comparisons begin from nothing.
    EXPECT_EQ(journal.Take(),
              (std::vector<std::string>{"label.Awake", "label.OnEnable", "label.Awake", "label.OnEnable"}));
    EXPECT_EQ(a->transform().parent(), nullptr);
    // Two roots for two panels: the labels sit below them, and building leaves no helper object
    // behind in the scene.
    EXPECT_EQ(engine::SceneManager::GetActiveScene().rootCount(), 2);

    GameObject* s = engine::Templates::Instantiate("SleepingPanel");
    ASSERT_TRUE(s);
    EXPECT_FALSE(s->activeSelf());
    // The recorder was added before the builder switched the root off, and still nothing was
    // called. Awake therefore has to wait until the builder is done, and it comes with the first
    // activation.
    EXPECT_TRUE(journal.Take().empty());
    s->SetActive(true);
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"sleeper.Awake", "sleeper.OnEnable"}));

    engine::LogCapture log;
    EXPECT_EQ(engine::Templates::Instantiate("Missing"), nullptr);
    EXPECT_TRUE(log.Contains("Missing"));
    // The registered builders hold a reference to this test's journal, so they must be gone before
    // it is.
    engine::Templates::Clear();
}

// The original has a handle to its own child, one to a component on that child, and one to an
// object elsewhere. In the copy the first two must lead to the copied child, and the third must
// still lead to the same outside object.
TEST_F(SceneObjects, CopyingAHierarchyRepointsReferencesInsideIt) {
    auto& outside = GameObject::Create("outside");
    auto& original = GameObject::Create("item");
    auto& key = GameObject::Create("key", &original.transform());
    auto& rootMarker = original.AddComponent<Marker>();
    auto& keyMarker = key.AddComponent<Marker>();
    rootMarker.value = 3;
    rootMarker.target = Ref<GameObject>(key);
    rootMarker.sibling = Ref<Marker>(keyMarker);
    keyMarker.target = Ref<GameObject>(outside);
    original.transform().setPosition({1, 2, 3});

    GameObject& copy = engine::Instantiate(original);
    auto* copyMarker = copy.GetComponent<Marker>();
    ASSERT_NE(copyMarker, nullptr);
    GameObject* copyKey =
        copy.transform().Find("key") ? &copy.transform().Find("key")->gameObject() : nullptr;
    ASSERT_NE(copyKey, nullptr);
    EXPECT_NE(copyKey, &key);
    EXPECT_EQ(copyMarker->value, 3);
    EXPECT_EQ(copyMarker->target.get(), copyKey);  // inside: the copy
    EXPECT_EQ(copyMarker->sibling.get(), copyKey->GetComponent<Marker>());
    EXPECT_EQ(copyKey->GetComponent<Marker>()->target.get(), &outside);  // outside: unchanged
    EXPECT_TRUE(Near(copy.transform().localPosition(), {1, 2, 3}));
    // Repointing must touch the copy alone, so the original still refers to its own key.
    EXPECT_EQ(rootMarker.target.get(), &key);
}

class UpdateCounter : public engine::Component {
public:
    int updates = 0;
    void Update() override { ++updates; }
};

TEST_F(SceneObjects, CopiesAndOriginalsEachStepOncePerFrame) {
    // Many copies make the engine's component list grow while a copy is being made.
    auto& original = GameObject::Create("counter");
    // The copies are made before the first Step, while the counter is still 0, so they do not
    // inherit any counted frames.
    auto& counter = original.AddComponent<UpdateCounter>();
    std::vector<Ref<UpdateCounter>> copies;
    for (int i = 0; i < 40; ++i)
        copies.emplace_back(engine::Instantiate(original).GetComponent<UpdateCounter>());
    // Three frames must give exactly 3 everywhere: a component entered twice in the list would
    // reach 6, and one lost while the list grew would stay at 0.
    game.Step(3);
    EXPECT_EQ(counter.updates, 3);
    for (auto& c : copies) EXPECT_EQ(c->updates, 3);
}

TEST_F(SceneObjects, DestroyingSomeObjectsLeavesTheOthersWhole) {
    // The comparison is made against this count, so it does not depend on objects the engine may
    // already have.
    size_t before = game.engine().objectCount();
    std::vector<Ref<GameObject>> objects;
    for (int i = 0; i < 10; ++i) objects.emplace_back(GameObject::Create("o" + std::to_string(i)));
    // Objects 0, 2, 4, 6 and 8 go at once, which leaves gaps between the survivors. Object 9 goes
    // through Destroy and is gone after the Step, so 10 - 5 - 1 = 4 remain.
    for (int i = 0; i < 10; i += 2) engine::DestroyImmediate(*objects[size_t(i)]);
    engine::Destroy(*objects[9]);
    game.Step();
    EXPECT_EQ(game.engine().objectCount(), before + 4);
    for (int i : {1, 3, 5, 7}) {
        ASSERT_TRUE(objects[size_t(i)]);
        // Looking each survivor up by name and comparing addresses shows that neither the handles
        // nor the engine's own list got mixed up when the gaps appeared.
        EXPECT_EQ(GameObject::Find("o" + std::to_string(i)), objects[size_t(i)].get());
    }
}

}  // namespace
