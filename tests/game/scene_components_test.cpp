// The components the running game puts on its scene objects: the playground after the first pond
// (its screen object, the enclosure, the walls, the daily events, the light, the side panel), each
// of its amoebas and the parts of their bodies, and the pond with its babies. Every object is
// reached the way the game reaches it; a component that is not there fails by its name.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "activities/toys/insect_maker.h"
#include "base/shell/input/amoeba_touch.h"
#include "base/shell/input/touch_camera.h"
#include "base/shell/input/touch_handler.h"
#include "base/shell/managers/sound_player.h"
#include "base/shell/screens/on_screen_notifications.h"
#include "engine/core/game_object.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "game_run/game_run.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/behaviour/path_finder.h"
#include "world/amoeba/body/amoeba_anchor.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_mesh_wrapper.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/amoeba/body/eye_script.h"
#include "world/amoeba/body/mitochondrion_script.h"
#include "world/amoeba/body/nucleus_script.h"
#include "world/amoeba/life/scene/amoeba_exposure.h"
#include "world/amoeba/life/scene/amoeba_light.h"
#include "world/amoeba/life/scene/amoeba_master.h"
#include "world/amoeba/life/scene/amoeba_monitor.h"
#include "world/amoeba/life/scene/amoeba_sounds.h"
#include "world/amoeba/life/screens/amoeba_state_panel.h"
#include "world/amoeba/life/screens/game_info_panel.h"
#include "world/enclosure/amoeba_pond.h"
#include "world/enclosure/bubble_maker.h"
#include "world/enclosure/enclosure.h"
#include "world/enclosure/enclosure_event_manager.h"
#include "world/enclosure/enclosure_maker.h"
#include "world/enclosure/food_tracker.h"
#include "world/playground/amoeba_playground.h"
#include "world/playground/flying_playground_item.h"
#include "world/playground/playground_placement.h"
#include "world/playground/transient_playground_items.h"

namespace {

using game_run::GameRun;
using game_run::PlaygroundInFront;

// One component an object must carry, by its class name.
struct Expected {
    // Only the pointer is kept, so the text must outlive the Expected; the string literals passed
    // to Has do.
    const char* name;
    // The std::function hides which component type is asked for, so checks for unrelated types can
    // sit in one vector and run in one loop.
    std::function<bool(const engine::GameObject&)> present;
};

// Nothing in the argument tells the compiler T, so each call spells it out. The name is given by
// hand and appears only in the failure message: a name that doesn't match T would still check T
// but report the wrong component.
template <class T>
Expected Has(const char* name) {
    // The lambda asks the object itself and not its children, so a component that sits on a child
    // object counts as not there.
    return {name, [](const engine::GameObject& object) { return object.GetComponent<T>() != nullptr; }};
}

// Takes a pointer so that a lookup that found nothing can be passed on as null and fails under the
// name in `what`.
void ExpectComponents(const std::string& what, const engine::GameObject* object,
                      const std::vector<Expected>& expected) {
    // The assertion returns from this function only: the calling test is marked failed but goes
    // on, so a caller that uses the object afterwards needs its own null check.
    ASSERT_NE(object, nullptr) << what << " is not in the scene";
    // EXPECT rather than ASSERT, so one run names every component missing from the object and not
    // just the first.
    for (const Expected& e : expected)
        EXPECT_TRUE(e.present(*object)) << what << " (\"" << object->name() << "\") has no " << e.name;
}

TEST(SceneComponents, ThePlaygroundItsAmoebasAndTheirBodies) {
    GameRun run;
    run.Start();
    ASSERT_TRUE(run.PlayFirstPond());
    AmoebaPlayground* playground = PlaygroundInFront();
    // Everything below is reached from the playground, so the test stops here without it.
    ASSERT_NE(playground, nullptr);

    ExpectComponents(
        "the playground", &playground->gameObject(),
        {Has<AmoebaPlayground>("AmoebaPlayground"), Has<AmoebaMaster>("AmoebaMaster"),
         Has<TransientPlaygroundItems>("TransientPlaygroundItems"),
         Has<FlyingPlaygroundItemManager>("FlyingPlaygroundItemManager"), Has<AmoebaTouch>("AmoebaTouch"),
         Has<TouchCamera>("TouchCamera"), Has<SoundPlayer>("SoundPlayer"), Has<InsectMaker>("InsectMaker")});

    Enclosure* enclosure = playground->GetEnclosure();
    ASSERT_NE(enclosure, nullptr);
    ExpectComponents("the enclosure", &enclosure->gameObject(),
                     {Has<Enclosure>("Enclosure"), Has<FoodTracker>("FoodTracker")});
    auto* events = enclosure->GetComponentInChildren<EnclosureEventManager>(true);
    // When the search finds nothing, the conditional passes null instead of calling gameObject()
    // through a null pointer, and the failure reads "the daily events is not in the scene". The
    // walls, the placement controller, the light and the side panel are passed the same way.
    ExpectComponents("the daily events", events ? &events->gameObject() : nullptr,
                     {Has<EnclosureEventManager>("EnclosureEventManager")});
    EnclosureMaker* walls = playground->GetEnclosureMaker();
    ExpectComponents("the walls", walls ? &walls->gameObject() : nullptr,
                     {Has<EnclosureMaker>("EnclosureMaker"), Has<BubbleMaker>("BubbleMaker"),
                      Has<engine::MeshRenderer>("MeshRenderer")});
    auto* placement = playground->GetComponentInChildren<PlaygroundPlacement>(true);
    ExpectComponents("the placement controller", placement ? &placement->gameObject() : nullptr,
                     {Has<PlaygroundPlacement>("PlaygroundPlacement")});
    auto* light = playground->GetComponentInChildren<AmoebaLight>(true);
    ExpectComponents("the amoeba light", light ? &light->gameObject() : nullptr,
                     {Has<engine::Light>("Light"), Has<AmoebaLight>("AmoebaLight")});
    GameInfoPanel* panel = playground->gameStateInfoPanel.get();
    ExpectComponents("the side panel", panel ? &panel->gameObject() : nullptr,
                     {Has<GameInfoPanel>("GameInfoPanel")});
    // ExpectComponents has already reported a missing panel but could not end this test; this
    // stops it before the panel is dereferenced on the next check.
    ASSERT_NE(panel, nullptr);
    // One state panel for each amoeba the playground may hold.
    EXPECT_EQ(panel->gameObject().GetComponentsInChildren<AmoebaStatePanel>(true).size(), 3u);
    // Nothing later uses the notifications, so a missing one is reported and the amoebas are still
    // checked.
    EXPECT_NE(playground->onScreenNotifications.get(), nullptr)
        << "the playground has no OnScreenNotifications";

    const std::vector<AmoebaMaker*> amoebas = playground->LiveAmoebas();
    // The exact count also keeps the loop below from passing without checking anything when the
    // list is empty. It is the number living after the first pond, one less than the three state
    // panels expected above.
    ASSERT_EQ(amoebas.size(), 2u);
    for (AmoebaMaker* amoeba : amoebas) {
        // Starts each message below, so a failure tells which of the two amoebas it belongs to.
        const std::string who = "amoeba " + amoeba->gameObject().name();
        ExpectComponents(who, &amoeba->gameObject(),
                         {Has<TouchHandler>("TouchHandler"), Has<AmoebaController>("AmoebaController"),
                          Has<AmoebaMaker>("AmoebaMaker"), Has<AmoebaMonitor>("AmoebaMonitor"),
                          Has<AmoebaExposure>("AmoebaExposure"), Has<BehaviorManager>("BehaviorManager"),
                          Has<PathFinder>("PathFinder"), Has<AmoebaMeshWrapper>("AmoebaMeshWrapper")});
        auto spheres = amoeba->gameObject().GetComponentsInChildren<AmoebaSphere>(true);
        // With no spheres the loop after this would check nothing and pass. Being an ASSERT, it
        // ends the whole test, so an amoeba later in the list is not checked either.
        ASSERT_FALSE(spheres.empty()) << who << " has no spheres";
        for (AmoebaSphere* sphere : spheres)
            ExpectComponents(
                who + "'s sphere", &sphere->gameObject(),
                {Has<engine::Rigidbody2D>("Rigidbody2D"), Has<engine::CircleCollider2D>("CircleCollider2D")});
        // A young body hangs on one anchor; a second comes as it grows.
        const size_t anchors = amoeba->gameObject().GetComponentsInChildren<AmoebaAnchor>(true).size();
        // Together with the next check this accepts one or two anchors: 0 fails here, 3 fails
        // there, each with its own message.
        EXPECT_GE(anchors, 1u) << who << " has no AmoebaAnchor";
        EXPECT_LE(anchors, 2u) << who << "'s anchors";
        EXPECT_EQ(amoeba->gameObject().GetComponentsInChildren<EyeScript>(true).size(), 2u)
            << who << "'s eyes";
        // Body parts are searched for from the amoeba's object down through its children, unlike
        // the components above, which must be on the object itself.
        EXPECT_NE(amoeba->GetComponentInChildren<NucleusScript>(true), nullptr)
            << who << " has no NucleusScript";
        EXPECT_FALSE(amoeba->gameObject().GetComponentsInChildren<MitochondrionScript>(true).empty())
            << who << " has no MitochondrionScript";
        EXPECT_NE(amoeba->GetComponentInChildren<AmoebaSounds>(true), nullptr)
            << who << " has no AmoebaSounds";
        EXPECT_NE(amoeba->GetComponentInChildren<engine::PolygonCollider2D>(true), nullptr)
            << who << " has no outline collider (PolygonCollider2D)";
    }
}

TEST(SceneComponents, ThePondAndItsBabies) {
    GameRun run;
    run.Start();
    // Plays the script only as far as this comment, so the pond is still untouched. The text has
    // to match the script's own line, so a rewording there must be repeated here.
    ASSERT_TRUE(run.Play(game_run::InputScriptUpTo("first_pond.txt", "# The pond, before any touch.")));
    // The cast gives null while another screen, or none, is in front, so the frames run until the
    // pond comes up, 600 at most.
    ASSERT_TRUE(
        run.FramesUntil([] { return dynamic_cast<AmoebaPond*>(game_run::ScreenInFront()) != nullptr; }, 600));
    // No frame runs between the wait and this cast, so the pond is still in front and is used
    // without a null check.
    auto* pond = dynamic_cast<AmoebaPond*>(game_run::ScreenInFront());
    ExpectComponents(
        "the pond", &pond->gameObject(),
        {Has<AmoebaPond>("AmoebaPond"), Has<AmoebaMaster>("AmoebaMaster"), Has<AmoebaTouch>("AmoebaTouch")});
    auto* walls = pond->GetComponentInChildren<EnclosureMaker>(true);
    ExpectComponents("the pond's walls", walls ? &walls->gameObject() : nullptr,
                     {Has<EnclosureMaker>("EnclosureMaker")});
    // Waits for the first baby, which also ensures that the loop below has at least one to check.
    // The condition is evaluated while frames run, so it relies on the pond staying alive
    // meanwhile.
    ASSERT_TRUE(run.FramesUntil(
        [&] { return !pond->gameObject().GetComponentsInChildren<AmoebaMaker>(false).empty(); }, 600));
    // Covers the babies present at this frame. They are found by their AmoebaMaker, so it is not
    // listed again, and they are asked for three components where the playground's amoebas are
    // asked for eight.
    for (AmoebaMaker* baby : pond->gameObject().GetComponentsInChildren<AmoebaMaker>(false))
        ExpectComponents("the pond's baby " + baby->gameObject().name(), &baby->gameObject(),
                         {Has<TouchHandler>("TouchHandler"), Has<AmoebaController>("AmoebaController"),
                          Has<AmoebaMeshWrapper>("AmoebaMeshWrapper")});
}

}  // namespace
