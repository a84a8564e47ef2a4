// The office desk and the amoebas at it: who gets which of the two slots, the delivered poo copy
// filed into the drawer and destroyed once it is shut (the paper clip never), the drawer following
// the head and sliding shut by itself, the bell's touch radius, the areas restored when a user
// leaves; and the behaviour: its weight and choice of desk, the action choice, typing jabs, the
// drawer work, the visitor's rings and the call of a worker; and a worker let through the desktop's
// areas while it backs up from there with an object, or begins a stay there, until it sits.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../activity_fixture.h"
#include "activities/toys/activity/desk/desk_behavior.h"
#include "activities/toys/activity/desk/desk_item.h"
#include "activities/toys/activity/desk/desk_templates.h"
#include "base/shell/managers/sound_player.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/physics/collision2d.h"
#include "engine/render/render_module.h"
#include "engine/render/texture_2d.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/amoeba/body/ignore_amoeba_collisions.h"
#include "world/care/care_items.h"
#include "world/care/poo_item.h"
#include "world/enclosure/enclosure_links.h"
#include "world/playground/amoeba_playground.h"
#include "world/playground/transient_playground_items.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using State = DeskBehavior::DeskState;

class DeskTest : public activity_test::ToyTest {
protected:
    DeskTest() : ToyTest(60) {}
    void RegisterTemplates() override { CareItems::Register(); }
    void SetUp() override {
        ToyTest::SetUp();
        DeskTemplates::Register();
        GiveEnclosureWallsAndInventory();
        enclosure->enclosureObject = &engine::GameObject::Create("Model", &enclosure->transform());
        playground = &master->gameObject().AddComponent<AmoebaPlayground>();
        sounds = &master->gameObject().AddComponent<SoundPlayer>();
        playground->soundPlayer = sounds;
        logToken = engine::Log::AddListener(
            [this](engine::LogLevel, std::string_view text) { logged.emplace_back(text); });
    }
    void TearDown() override {
        engine::Log::RemoveListener(logToken);
        ToyTest::TearDown();
        EnclosureLinks::ClearInventory(&inventory);
    }
    DeskItem& MakeDesk(Vector3 at = {0, 0, 0}) {
        engine::GameObject* root =
            engine::Templates::Instantiate(DeskTemplates::DeskTemplate, &enclosure->transform());
        EXPECT_NE(root, nullptr);
        root->transform().setPosition(at);
        auto* desk = root->GetComponentInChildren<DeskItem>(true);
        root->SetActive(true);
        game.Step();
        enclosure->AddTransientPlaygroundItem(*desk, std::string(DeskTemplates::DeskTemplate), at, false);
        desk->SetupForPlayground();
        desk->ringBellClip = Clip("bell");
        desk->typingAudioClip = Clip("typing");
        desk->drawingAudioClip = Clip("scribble");
        game.Step();
        return *desk;
    }
    // A non-growing amoeba that does nothing until told.
    AmoebaMaker& Amoeba(Vector3 at) {
        AmoebaMaker& amoeba = ToyTest::Amoeba(at);
        Manager(amoeba).StartBlankBehavior(false, 1000);
        return amoeba;
    }
    PooItem* NewPoo(Vector3 at) {
        PlaygroundItemContainer* container = coins->NewItem<PooItem>(at, false, true);
        auto* poo = container ? dynamic_cast<PooItem*>(container->playgroundItem.get()) : nullptr;
        if (poo) {
            poo->transform().setPosition(at);
            poo->SetupForPlayground();
            game.Step();
        }
        return poo;
    }
    static std::shared_ptr<engine::AudioClip> Clip(const std::string& name) {
        return engine::AudioClip::FromSamples(name, std::vector<float>(22050, 0.0f), 1, 22050);
    }
    static AmoebaSphere& Head(AmoebaMaker& amoeba) { return *amoeba.amoebaController()->head.get(); }
    // Puts the head's lowest point at world height `y` (x at the drawer's middle).
    static void HeadLowestAt(AmoebaMaker& amoeba, DeskItem& desk, float y) {
        AmoebaSphere& head = Head(amoeba);
        const float x = desk.drawerCollider->transform().position().x;
        head.transform().setPosition(Vector3(x, y + head.Radius(), 0));
    }
    bool BellSounds(DeskItem& desk) const {
        for (const auto& source : sounds->audioSources())
            if (source->audioSource && source->audioSource->clip() == desk.ringBellClip &&
                source->audioSource->isPlaying())
                return true;
        return false;
    }
    bool Logged(std::string_view text) const {
        return std::any_of(logged.begin(), logged.end(),
                           [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }
    std::shared_ptr<BehaviorSessionInfo> Session(DeskItem& desk, bool userInitiated = false) {
        auto session = std::make_shared<BehaviorSessionInfo>();
        session->parameters.playgroundItemParam = &desk;
        session->parameters.userInitiated = userInitiated;
        return session;
    }
    // Runs the desk behaviour alone on `amoeba`, naming `desk`.
    DeskBehavior& Work(AmoebaMaker& amoeba, DeskItem& desk) {
        auto& behavior = Get<DeskBehavior>(amoeba);
        RunAlone(Manager(amoeba), behavior, Session(desk));
        return behavior;
    }

    AmoebaPlayground* playground = nullptr;
    SoundPlayer* sounds = nullptr;
    std::vector<std::string> logged;
    int logToken = 0;
};

// ---- Slots

TEST_F(DeskTest, TheSlotTakenDependsOnPooExtraObjectsAndTheOtherSlot) {
    struct Case {
        const char* name;
        bool poo;
        bool pooCopyOnDesk;
        bool workerSeated;
        bool expectSitting;
    };
    const Case cases[] = {
        {"no poo to deliver", false, false, false, true},
        {"worker seated, no poo", false, false, true, false},
        {"worker seated, poo", true, false, true, false},
        {"a copy waits on the desk", true, true, false, true},
    };
    for (const Case& c : cases) {
        DeskItem& desk = MakeDesk();
        AmoebaMaker& worker = Amoeba({-30, -40, 0});
        AmoebaMaker& arriving = Amoeba({30, -40, 0});
        if (c.workerSeated) {
            // Without a poo an arriving amoeba always sits.
            desk.AddInUse(worker);
            ASSERT_TRUE(desk.IsSittingAmoeba(worker)) << c.name;
        }
        if (c.pooCopyOnDesk) {
            PooItem* delivered = NewPoo({-45, 30, 0});
            ASSERT_NE(delivered, nullptr);
            desk.DropOffPoo(*delivered);
        }
        PooItem* poo = c.poo ? NewPoo({-40, 30, 0}) : nullptr;
        // A copy on the desk and no poo make the choice certain; repeat to be sure of it.
        for (int round = 0; round < 20; ++round) {
            desk.AddInUse(arriving);
            EXPECT_EQ(desk.IsSittingAmoeba(arriving), c.expectSitting) << c.name;
            EXPECT_TRUE(desk.IsInUseByAmoeba(arriving)) << c.name;
            desk.RemoveInUse(arriving);
        }
        desk.RemoveInUse(worker);
        if (poo) coins->InactivateItem(*poo, false);
        // The copy is filed away with the desk's next worker; this desk is left as it is.
        desk.itemsOnDesk.resize(1);
    }
}

TEST_F(DeskTest, WithAPooToDeliverAnArrivalSitsFourTimesInFive) {
    DeskItem& desk = MakeDesk();
    AmoebaMaker& amoeba = Amoeba({30, -40, 0});
    ASSERT_NE(NewPoo({-40, 30, 0}), nullptr);
    int sitting = 0;
    const int arrivals = 1000;
    for (int i = 0; i < arrivals; ++i) {
        desk.AddInUse(amoeba);
        if (desk.IsSittingAmoeba(amoeba)) ++sitting;
        desk.RemoveInUse(amoeba);
    }
    EXPECT_NEAR(float(sitting) / arrivals, 0.8f, 0.04f);
}

TEST_F(DeskTest, AThirdAmoebaIsRefusedAndASecondAdditionIsLogged) {
    DeskItem& desk = MakeDesk();
    AmoebaMaker& a = Amoeba({-30, -40, 0});
    AmoebaMaker& b = Amoeba({0, -40, 0});
    AmoebaMaker& c = Amoeba({30, -40, 0});
    desk.AddInUse(a);
    desk.AddInUse(b);
    EXPECT_TRUE(desk.IsSittingAmoeba(a));
    EXPECT_TRUE(desk.IsVisitingAmoeba(b));
    EXPECT_FALSE(desk.CanUse(c));
    desk.AddInUse(c);
    EXPECT_FALSE(desk.IsInUseByAmoeba(c));
    EXPECT_EQ(desk.NumberInUse(), 2);
    desk.AddInUse(a);
    EXPECT_TRUE(Logged("Amoeba already added in AddInUse, isSitting: True"));
    EXPECT_EQ(desk.NumberInUse(), 2);
}

// ---- Loose objects

TEST_F(DeskTest, APooCopyIsChosenFirstAndDestroyedTheFrameAfterTheDrawerShuts) {
    DeskItem& desk = MakeDesk();
    AmoebaMaker& worker = Amoeba({-30, -40, 0});
    PooItem* poo = NewPoo({-20, 30, 0});
    ASSERT_NE(poo, nullptr);
    const int poosBefore = coins->NumberOfActiveItems<PooItem>(false);
    desk.DropOffPoo(*poo);
    // The real poo goes back to its pool at once; its copy lies where it was.
    EXPECT_EQ(coins->NumberOfActiveItems<PooItem>(false), poosBefore - 1);
    ASSERT_EQ(desk.itemsOnDesk.size(), 2u);
    DeskItem::SubItem& copy = *desk.itemsOnDesk[1];
    EXPECT_TRUE(copy.destroyWhenDrawerClosed);
    EXPECT_NEAR(copy.itemTransform->position().x, -20, 1e-3f);
    EXPECT_NEAR(copy.itemTransform->position().y, 30, 1e-3f);
    EXPECT_TRUE(desk.HasExtraUnusedItemOnDesk());

    desk.AddInUse(worker);
    ASSERT_TRUE(desk.IsSittingAmoeba(worker));
    ASSERT_TRUE(desk.SelectSubItem(worker));
    EXPECT_EQ(desk.GetSubItem(worker), &copy);
    const engine::Ref<engine::Transform> copyObject = copy.itemTransform;

    // Opened, filed into the drawer, let go.
    HeadLowestAt(worker, desk, 100);
    ASSERT_TRUE(desk.UpdateDrawerPosition(worker, true));
    desk.FinishedDroppingItem(worker);
    ASSERT_EQ(desk.itemsInDrawer.size(), 1u);
    EXPECT_TRUE(desk.itemsInDrawer[0]->isInDrawer);
    desk.UnselectSubItem(worker);
    game.Step(3);
    EXPECT_EQ(desk.itemsInDrawer.size(), 1u) << "kept while the drawer is open";

    // Shut: gone in the next frame; the paper clip stays.
    HeadLowestAt(worker, desk, -100);
    ASSERT_TRUE(desk.UpdateDrawerPosition(worker, false));
    game.Step();
    EXPECT_TRUE(desk.itemsInDrawer.empty());
    ASSERT_EQ(desk.itemsOnDesk.size(), 1u);
    EXPECT_EQ(desk.itemsOnDesk[0]->itemTransform.get(), &desk.paperClip->transform());
    game.Step();
    EXPECT_EQ(copyObject.get(), nullptr);
}

TEST_F(DeskTest, ThePaperClipIsKeptInTheShutDrawerAndNothingIsChosenFromAnEmptyList) {
    DeskItem& desk = MakeDesk();
    AmoebaMaker& worker = Amoeba({-30, -40, 0});
    desk.AddInUse(worker);
    // Only the clip: whatever the draws, it is the one taken, from the list that holds it.
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(desk.SelectSubItem(worker));
        desk.UnselectSubItem(worker);
    }
    ASSERT_TRUE(desk.SelectSubItem(worker));
    desk.FinishedDroppingItem(worker);
    desk.UnselectSubItem(worker);
    ASSERT_EQ(desk.itemsInDrawer.size(), 1u);
    EXPECT_TRUE(desk.itemsOnDesk.empty());
    game.Step(3);
    EXPECT_TRUE(desk.drawerClosed);
    EXPECT_EQ(desk.itemsInDrawer.size(), 1u);
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(desk.SelectSubItem(worker));
        desk.UnselectSubItem(worker);
    }
    // Taken: nothing is left to choose.
    ASSERT_TRUE(desk.SelectSubItem(worker));
    AmoebaMaker& other = Amoeba({30, -40, 0});
    EXPECT_FALSE(desk.SelectSubItem(other));
}

// ---- Drawer

TEST_F(DeskTest, TheDrawerFollowsTheHeadAndShuttingNeedsItALittleLower) {
    DeskItem& desk = MakeDesk();
    AmoebaMaker& worker = Amoeba({-30, -40, 0});
    desk.AddInUse(worker);
    // The drawer sits at height 7 with its top edge 3 above its centre; fully open it is raised by
    // 1.8 half heights, to 12.4.
    struct Case {
        float lowest;
        bool opening;
        bool result;
        float drawerY;
        bool colliderOn;
    };
    const Case cases[] = {
        {100, true, true, 12.4f, true},      // above the open edge: fully open
        {14, true, false, 11, true},         // in between: the top edge at the head's lowest point
        {10.05f, true, false, 7.05f, true},  // just above the shut edge while opening
        {10.05f, false, true, 7, false},     // shutting subtracts 0.1 more: shut
        {10.15f, false, false, 7.05f, true},
        {-100, true, false, 7, false},  // below the shut edge: shut, collider off
    };
    for (const Case& c : cases) {
        HeadLowestAt(worker, desk, c.lowest);
        EXPECT_EQ(desk.UpdateDrawerPosition(worker, c.opening), c.result) << c.lowest << " " << c.opening;
        EXPECT_NEAR(desk.drawerCollider->transform().localPosition().y, c.drawerY, 1e-3f) << c.lowest;
        EXPECT_EQ(desk.drawerCollider->enabled(), c.colliderOn) << c.lowest;
        EXPECT_EQ(desk.drawerClosed, !c.colliderOn) << c.lowest;
    }
}

TEST_F(DeskTest, TheDrawerSlidesShutAtThirtyPerSecondOnceTheLastUserHasLeft) {
    DeskItem& desk = MakeDesk();
    AmoebaMaker& worker = Amoeba({-30, -40, 0});
    desk.AddInUse(worker);
    HeadLowestAt(worker, desk, 100);
    ASSERT_TRUE(desk.UpdateDrawerPosition(worker, true));
    game.Step(5);
    EXPECT_NEAR(desk.drawerCollider->transform().localPosition().y, 12.4f, 1e-3f) << "held while used";
    desk.RemoveInUse(worker);
    game.Step();
    const float dt = engine::Time::deltaTime();
    EXPECT_NEAR(desk.drawerCollider->transform().localPosition().y, 12.4f - 30 * dt, 1e-3f);
    EXPECT_FALSE(desk.drawerClosed);
    game.Step(20);
    EXPECT_NEAR(desk.drawerCollider->transform().localPosition().y, 7, 1e-5f);
    EXPECT_TRUE(desk.drawerClosed);
}

// ---- Touches

TEST_F(DeskTest, ATouchWithinThreeBellRadiiRingsTheBell) {
    struct Case {
        float distance;
        bool rings;
    };
    // The bell's radius is 1.8: the touch reaches 5.4 from its centre.
    const Case cases[] = {{0, true}, {5.2f, true}, {5.6f, false}, {12, false}};
    AmoebaMaker& amoeba = Amoeba({0, -45, 0});
    for (const Case& c : cases) {
        DeskItem& desk = MakeDesk();
        const Vector3 bell = desk.GetBellPosition(amoeba);
        TouchHandler::TouchInfo touch(1, Screen(bell + Vector3(0, c.distance, 0)), engine::TouchPhase::Began,
                                      &desk.gameObject(), TouchHandler::TouchType::PlaygroundItem, nullptr);
        desk.HandleTouchDown(touch);
        EXPECT_EQ(BellSounds(desk), c.rings) << c.distance;
        for (const auto& source : sounds->audioSources())
            if (source->audioSource) source->audioSource->Stop();
    }
}

TEST_F(DeskTest, ATapSendsTheNearestAmoebaThatIsNotAtADeskUnlessTheDeskIsFull) {
    DeskItem& desk = MakeDesk({0, 20, 0});
    AmoebaMaker& near = Amoeba({0, -10, 0});
    AmoebaMaker& far = Amoeba({0, -45, 0});
    TouchHandler::TouchInfo tap(1, Screen(desk.transform().position()), engine::TouchPhase::Ended,
                                &desk.gameObject(), TouchHandler::TouchType::PlaygroundItem, nullptr);
    desk.HandleSingleTap(tap);
    game.Step(2);
    auto* nearDesk = Manager(near).GetActiveBehavior<DeskBehavior>();
    ASSERT_NE(nearDesk, nullptr);
    EXPECT_TRUE(nearDesk->IsRunning());
    EXPECT_TRUE(desk.IsSittingAmoeba(near));
    // The next tap skips the amoeba already at the desk; with a poo to fetch it visits.
    ASSERT_NE(NewPoo({40, -40, 0}), nullptr);
    desk.HandleSingleTap(tap);
    game.Step(2);
    auto* farDesk = Manager(far).GetActiveBehavior<DeskBehavior>();
    ASSERT_NE(farDesk, nullptr);
    EXPECT_TRUE(farDesk->IsRunning());
    EXPECT_TRUE(desk.IsVisitingAmoeba(far));
    // Full: a tap sends nobody.
    AmoebaMaker& third = Amoeba({20, -20, 0});
    desk.HandleSingleTap(tap);
    game.Step(2);
    EXPECT_EQ(Manager(third).GetActiveBehavior<DeskBehavior>(), nullptr);
}

// ---- Areas

TEST_F(DeskTest, RemovingAUserRestoresItsAreas) {
    struct Case {
        bool resizers;
        bool sitting;
    };
    for (const Case c : {Case{true, true}, Case{true, false}, Case{false, true}, Case{false, false}}) {
        DeskItem& desk = MakeDesk();
        desk.useBoxColliderResizers = c.resizers;
        AmoebaMaker& worker = Amoeba({-30, -40, 0});
        AmoebaMaker& visitor = Amoeba({30, -40, 0});
        desk.AddInUse(worker);
        desk.AddInUse(visitor);
        AmoebaMaker& user = c.sitting ? worker : visitor;
        desk.StartTyping(user);
        desk.StartDrawing(user);
        desk.StartRingingBell(user);
        desk.StartDroppingDeliveryItem(user);
        desk.RemoveInUse(user);
        EXPECT_FALSE(desk.GetAmoebaUser(user)) << c.resizers << c.sitting;
        const IgnoreAmoebaCollisions& ignore = *desk.ignore.get();
        if (c.resizers) {
            using Type = BoxColliderResizer::ResizeType;
            EXPECT_EQ(desk.computerDeskAreaResizer->resizeType() == Type::ExpandLeftward, c.sitting);
            EXPECT_EQ(desk.drawingDeskAreaResizer->resizeType() == Type::ExpandUpward, c.sitting);
            EXPECT_EQ(desk.deliveryDeskAreaResizer->resizeType() == Type::ExpandDownward, c.sitting);
            EXPECT_EQ(desk.bellDeskAreaResizer->resizeType() == Type::ExpandDownward, !c.sitting);
        } else {
            // The bell and the paper are let go once the amoeba has left them; the delivery area
            // and the computer stay open for it.
            EXPECT_FALSE(ignore.HasIgnore(user, *desk.bellDeskArea.get(), true));
            EXPECT_FALSE(ignore.HasIgnore(user, *desk.drawingDeskArea.get(), true));
            EXPECT_TRUE(ignore.HasIgnore(user, *desk.deliveryDeskArea.get(), true));
            EXPECT_TRUE(ignore.HasIgnore(user, *desk.computerDeskArea.get(), true));
        }
        desk.RemoveInUse(c.sitting ? visitor : worker);
    }
}

// ---- The behaviour

TEST_F(DeskTest, TheWeightIsZeroUntilADeskIsAddedAndTheLastUsableDeskOfTheWalkIsTaken) {
    AmoebaMaker& amoeba = Amoeba({0, -40, 0});
    auto& behavior = Get<DeskBehavior>(amoeba);
    amoeba.stateDynamics->SetStateValue("bor", 80);
    EXPECT_EQ(behavior.GetSelectionWeight(), 0);
    DeskItem& first = MakeDesk({-25, 20, 0});
    game.Step();
    EXPECT_GT(behavior.GetSelectionWeight(), 0);
    DeskItem& second = MakeDesk({25, 20, 0});
    ASSERT_EQ(behavior.allDesks.size(), 2u);
    // With both usable the walk's last one is taken: the one before the random start.
    std::map<DeskItem*, int> taken;
    for (int i = 0; i < 40; ++i) {
        RunAlone(Manager(amoeba), behavior);
        ASSERT_TRUE(behavior.IsRunning());
        ++taken[behavior.currentDesk.get()];
        Manager(amoeba).EndActiveBehaviors();
    }
    EXPECT_GT(taken[&first], 0);
    EXPECT_GT(taken[&second], 0);
    // A full desk is skipped.
    AmoebaMaker& a = Amoeba({-40, 40, 0});
    AmoebaMaker& b = Amoeba({-40, 30, 0});
    first.AddInUse(a);
    first.AddInUse(b);
    for (int i = 0; i < 10; ++i) {
        RunAlone(Manager(amoeba), behavior);
        EXPECT_EQ(behavior.currentDesk.get(), &second);
        Manager(amoeba).EndActiveBehaviors();
    }
}

TEST_F(DeskTest, ActionsNeverRepeatUnlessADeliveredPooWaits) {
    DeskItem& desk = MakeDesk();
    AmoebaMaker& amoeba = Amoeba({0, -40, 0});
    DeskBehavior& behavior = Work(amoeba, desk);
    ASSERT_TRUE(behavior.IsRunning());
    std::map<State, int> firsts;
    for (int i = 0; i < 60; ++i) {
        behavior.lastStateAction = State::None;
        behavior.totalRemain = 10;
        ASSERT_TRUE(behavior.SelectRandomAction());
        ++firsts[behavior.lastStateAction];
    }
    EXPECT_EQ(firsts.size(), 3u);
    State last = behavior.lastStateAction;
    for (int i = 0; i < 100; ++i) {
        behavior.totalRemain = 10;
        behavior.SelectRandomAction();
        EXPECT_NE(behavior.lastStateAction, last);
        last = behavior.lastStateAction;
    }
    // A copy waiting on the desk sends the worker to the drawer, again and again.
    PooItem* poo = NewPoo({-40, 30, 0});
    ASSERT_NE(poo, nullptr);
    desk.DropOffPoo(*poo);
    for (int i = 0; i < 3; ++i) {
        behavior.totalRemain = 10;
        behavior.SelectRandomAction();
        EXPECT_EQ(behavior.currentState, State::MoveToDrawer);
    }
    // A stay that has run out still starts the action, and reports the end.
    behavior.totalRemain = -0.01f;
    EXPECT_FALSE(behavior.SelectRandomAction());
    EXPECT_EQ(behavior.currentState, State::MoveToDrawer);
}

TEST_F(DeskTest, TypingIsJabsOfATenthOfASecondOrLessAndNoPettingWhileTheLoopPlays) {
    DeskItem& desk = MakeDesk();
    AmoebaMaker& amoeba = Amoeba({0, -40, 0});
    DeskBehavior& behavior = Work(amoeba, desk);
    ASSERT_TRUE(behavior.IsRunning());
    EXPECT_TRUE(behavior.AllowPetting());
    for (int i = 0; i < 20; ++i) {
        behavior.StartState(State::TypePrepare);
        EXPECT_GE(behavior.typeRemain, 4.0f);
        EXPECT_LE(behavior.typeRemain, 9.0f);
    }
    behavior.totalRemain = 100;
    behavior.lastStateAction = State::TypePrepare;
    behavior.typeRemain = 1.0f;
    behavior.StartState(State::TypeLungeForward);
    EXPECT_TRUE(desk.IsAudioPlaying());
    EXPECT_FALSE(behavior.AllowPetting());
    State state = behavior.currentState;
    double since = engine::Time::time();
    std::vector<double> jabs;
    const float dt = engine::Time::deltaTime();
    for (int i = 0; i < 200 && (behavior.currentState == State::TypeLungeForward ||
                                behavior.currentState == State::TypePullBack);
         ++i) {
        game.Step();
        if (behavior.currentState != state) {
            if (state == State::TypeLungeForward) {
                EXPECT_EQ(behavior.currentState, State::TypePullBack);
            }
            jabs.push_back(engine::Time::time() - since);
            since = engine::Time::time();
            state = behavior.currentState;
        }
    }
    ASSERT_GE(jabs.size(), 6u);
    for (double jab : jabs) {
        EXPECT_GE(jab, 0.06 - 1e-6);
        EXPECT_LE(jab, 0.1 + double(dt) + 1e-6);
    }
    EXPECT_NE(behavior.currentState, State::TypeLungeForward);
    EXPECT_NE(behavior.currentState, State::TypePullBack);
    EXPECT_NE(behavior.currentState, State::TypePrepare) << "the next action is another one";
    EXPECT_FALSE(desk.IsAudioPlaying());
    EXPECT_TRUE(behavior.AllowPetting());
}

TEST_F(DeskTest, GrabbingTheDrawerGivesUpAfterTwoSeconds) {
    DeskItem& desk = MakeDesk({35, 40, 0});
    AmoebaMaker& amoeba = Amoeba({-45, -45, 0});
    DeskBehavior& behavior = Work(amoeba, desk);
    behavior.totalRemain = 100;
    behavior.StartState(State::GrabDrawer);
    const double started = engine::Time::time();
    ASSERT_TRUE(RunUntil([&] { return behavior.currentState != State::GrabDrawer; }, 300));
    EXPECT_EQ(behavior.currentState, State::Sit);
    EXPECT_NEAR(engine::Time::time() - started, 2.0, 0.05);
}

TEST_F(DeskTest, AnOpeningAfterPlacingShutsTheDrawerAgainWhichReopensOneTimeInTen) {
    DeskItem& desk = MakeDesk();
    AmoebaMaker& amoeba = Amoeba({0, -40, 0});
    DeskBehavior& behavior = Work(amoeba, desk);
    behavior.totalRemain = 1000;
    behavior.forceCloseDrawer = true;
    behavior.StartState(State::OpenDrawer);
    HeadLowestAt(amoeba, desk, 100);
    behavior.UpdateCurrentState();
    EXPECT_EQ(behavior.currentState, State::CloseDrawer);
    EXPECT_FALSE(behavior.forceCloseDrawer);
    int reopened = 0;
    const int shuts = 600;
    for (int i = 0; i < shuts; ++i) {
        behavior.StartState(State::CloseDrawer);
        HeadLowestAt(amoeba, desk, -100);
        behavior.UpdateCurrentState();
        if (behavior.currentState == State::OpenDrawer) ++reopened;
        behavior.lastStateAction = State::None;
    }
    EXPECT_NEAR(float(reopened) / shuts, 0.1f, 0.035f);
}

// ---- The visitor

TEST_F(DeskTest, AVisitorWithoutAPooToDeliverEndsAtOnce) {
    DeskItem& desk = MakeDesk();
    AmoebaMaker& worker = Amoeba({-30, -40, 0});
    AmoebaMaker& visitor = Amoeba({30, -40, 0});
    desk.AddInUse(worker);
    auto& behavior = Get<DeskBehavior>(visitor);
    RunAlone(Manager(visitor), behavior, Session(desk));
    EXPECT_FALSE(behavior.IsRunning());
    EXPECT_FALSE(desk.IsInUseByAmoeba(visitor));
}

TEST_F(DeskTest, TheBellRingsOnlyInALungeOnceEachAndOneOrTwoTimes) {
    DeskItem& desk = MakeDesk();
    AmoebaMaker& worker = Amoeba({-30, -40, 0});
    AmoebaMaker& visitor = Amoeba({30, -40, 0});
    desk.AddInUse(worker);
    ASSERT_NE(NewPoo({40, 40, 0}), nullptr);
    DeskBehavior& behavior = Work(visitor, desk);
    ASSERT_TRUE(behavior.IsRunning());
    ASSERT_TRUE(desk.IsVisitingAmoeba(visitor));
    EXPECT_EQ(behavior.currentState, State::PickupItem);
    std::map<int, int> rings;
    for (int i = 0; i < 200; ++i) {
        behavior.StartState(State::ApproachBell);
        ++rings[behavior.ringsRemain];
    }
    EXPECT_EQ(rings.size(), 2u);
    EXPECT_GT(rings[1], 0);
    EXPECT_GT(rings[2], 0);

    engine::Collision2D contact;
    contact.otherColliderRef = desk.bellCollider.get();
    AmoebaSphere& head = Head(visitor);
    behavior.ringsRemain = 2;
    behavior.StartState(State::MoveToBell);
    behavior.HandleSphereCollision(head, contact, true, true);
    EXPECT_EQ(behavior.currentState, State::BellPullBack);
    EXPECT_EQ(behavior.ringsRemain, 2) << "the first touch only pulls back";
    EXPECT_FALSE(BellSounds(desk));
    behavior.StartState(State::BellLungeForward);
    behavior.HandleSphereCollision(head, contact, true, true);
    behavior.HandleSphereCollision(head, contact, true, true);
    EXPECT_EQ(behavior.ringsRemain, 1) << "once per lunge";
    EXPECT_TRUE(BellSounds(desk));
}

// A lunge that misses the bell uses up no ring: the visitor pulls back and lunges again, as often
// as it misses, and leaves after its last hit, calling a worker to the empty seat.
TEST_F(DeskTest, AVisitorThatMissesTheBellLungesAgainUntilItHasRungAndCallsAWorker) {
    DeskItem& desk = MakeDesk({30, 40, 0});
    AmoebaMaker& visitor = Amoeba({-45, -45, 0});
    AmoebaMaker& idle = Amoeba({0, -45, 0});
    AmoebaMaker& seated = Amoeba({-45, 40, 0});
    // Another amoeba at a desk is never called: it works at a second desk.
    DeskItem& other = MakeDesk({-30, 40, 0});
    DeskBehavior& busy = Work(seated, other);
    ASSERT_TRUE(busy.IsRunning());
    DeskBehavior& behavior = Get<DeskBehavior>(visitor);
    // The visiting slot: the sitting one held for a moment.
    desk.AddInUse(idle);
    ASSERT_NE(NewPoo({45, -45, 0}), nullptr);
    RunAlone(Manager(visitor), behavior, Session(desk));
    ASSERT_TRUE(desk.IsVisitingAmoeba(visitor));
    desk.RemoveInUse(idle);
    behavior.ringsRemain = 2;
    behavior.StartState(State::BellLungeForward);
    // Three lunges of 1 s that miss, each with its pull-back: the visitor is still at it.
    int lunges = 0;
    State last = behavior.currentState;
    const double started = engine::Time::time();
    ASSERT_TRUE(RunUntil(
        [&] {
            lunges += behavior.currentState == State::BellLungeForward && last != State::BellLungeForward;
            last = behavior.currentState;
            return !behavior.IsRunning() || engine::Time::time() - started > 3 * (1.0 + 0.25) + 0.1;
        },
        600));
    EXPECT_TRUE(behavior.IsRunning());
    EXPECT_EQ(behavior.ringsRemain, 2);
    EXPECT_GE(lunges, 2) << "it lunged again";
    EXPECT_FALSE(BellSounds(desk));
    // Two lunges that hit ring twice, and the visit ends.
    engine::Collision2D contact;
    contact.otherColliderRef = desk.bellCollider.get();
    for (int ring = 0; ring < 2; ++ring) {
        ASSERT_TRUE(RunUntil(
            [&] {
                return behavior.currentState == State::BellLungeForward && behavior.delayedHitBellRemain < 0;
            },
            240));
        behavior.HandleSphereCollision(Head(visitor), contact, true, true);
        EXPECT_EQ(behavior.ringsRemain, 1 - ring);
    }
    ASSERT_TRUE(RunUntil([&] { return !behavior.IsRunning(); }, 240));
    game.Step(2);
    auto* called = Manager(idle).GetActiveBehavior<DeskBehavior>();
    ASSERT_NE(called, nullptr);
    EXPECT_TRUE(called->IsRunning());
    EXPECT_EQ(called->currentDesk.get(), &desk);
    EXPECT_EQ(busy.currentDesk.get(), &other);
}

TEST_F(DeskTest, NoWorkerIsCalledWhileTheSeatIsTaken) {
    DeskItem& desk = MakeDesk({30, 40, 0});
    AmoebaMaker& worker = Amoeba({20, 10, 0});
    AmoebaMaker& visitor = Amoeba({-45, -45, 0});
    AmoebaMaker& idle = Amoeba({0, -45, 0});
    desk.AddInUse(worker);
    ASSERT_NE(NewPoo({45, -45, 0}), nullptr);
    DeskBehavior& behavior = Work(visitor, desk);
    ASSERT_TRUE(desk.IsVisitingAmoeba(visitor));
    behavior.ringsRemain = 0;
    behavior.StartState(State::BellPullBack);
    ASSERT_TRUE(RunUntil([&] { return !behavior.IsRunning(); }, 60));
    game.Step(2);
    auto* called = Manager(idle).GetActiveBehavior<DeskBehavior>();
    EXPECT_TRUE(!called || !called->IsRunning());
}

// The areas of the desktop the worker may be let through.
std::vector<engine::Collider2D*> Areas(DeskItem& desk) {
    return {desk.computerDeskArea.get(), desk.drawingDeskArea.get(), desk.bellDeskArea.get(),
            desk.deliveryDeskArea.get()};
}

TEST_F(DeskTest, AStayBegunOnTheDesktopGoesToTheSeatThroughTheAreasWhichHoldTheWorkerOnceItSits) {
    DeskItem& desk = MakeDesk();
    // Where a worker whose last stay ran out while it backed up with the poo copy is left: below
    // the computer, beside the paper.
    AmoebaMaker& worker = Amoeba({4, -3, 0});
    Head(worker).transform().setPosition(Vector3(4, -3, 0));
    ASSERT_TRUE(desk.IsOnDesktop(worker));
    DeskBehavior& behavior = Work(worker, desk);
    ASSERT_TRUE(desk.IsSittingAmoeba(worker));
    EXPECT_EQ(behavior.currentState, State::Sit);
    EXPECT_GE(behavior.totalRemain, 10.0f);
    const IgnoreAmoebaCollisions& ignore = *desk.ignore.get();
    for (engine::Collider2D* area : Areas(desk)) EXPECT_TRUE(ignore.HasIgnore(worker, *area, true));
    ASSERT_TRUE(RunUntil([&] { return behavior.currentState != State::Sit; }, 60 * 7));
    EXPECT_TRUE(behavior.IsRunning()) << "seated, the worker goes on to an action";
    for (engine::Collider2D* area : Areas(desk)) EXPECT_FALSE(ignore.HasIgnore(worker, *area, true));

    // From outside the desk a stay starts with the approach, as ever.
    behavior.EndBehavior();
    AmoebaMaker& other = Amoeba({0, -40, 0});
    DeskBehavior& approaching = Work(other, desk);
    EXPECT_EQ(approaching.currentState, State::Approach);
    for (engine::Collider2D* area : Areas(desk)) EXPECT_FALSE(ignore.HasIgnore(other, *area, true));
}

TEST_F(DeskTest, BackingUpWithThePooCopyTheWorkerIsLetThroughTheAreasUntilItSitsAgain) {
    DeskItem& desk = MakeDesk();
    PooItem* poo = NewPoo({5, -7, 0});
    ASSERT_NE(poo, nullptr);
    desk.DropOffPoo(*poo);
    AmoebaMaker& worker = Amoeba({-6, 30, 0});
    DeskBehavior& behavior = Work(worker, desk);
    ASSERT_TRUE(desk.IsSittingAmoeba(worker));
    behavior.totalRemain = 100;
    behavior.StartState(State::PickupSubItem);
    const DeskItem::SubItem* copy = desk.GetSubItem(worker);
    ASSERT_NE(copy, nullptr);
    ASSERT_TRUE(copy->destroyWhenDrawerClosed);
    const IgnoreAmoebaCollisions& ignore = *desk.ignore.get();
    for (engine::Collider2D* area : Areas(desk)) EXPECT_FALSE(ignore.HasIgnore(worker, *area, true));
    behavior.StartState(State::BackupWithSubItem);
    for (engine::Collider2D* area : Areas(desk)) EXPECT_TRUE(ignore.HasIgnore(worker, *area, true));
    // Backed up, it walks to the seat, still let through; seated, the areas hold it again.
    behavior.StartState(State::Sit);
    for (engine::Collider2D* area : Areas(desk)) EXPECT_TRUE(ignore.HasIgnore(worker, *area, true));
    ASSERT_TRUE(RunUntil([&] { return behavior.currentState != State::Sit; }, 60 * 7));
    EXPECT_EQ(behavior.currentState, State::PlaceSubItem);
    for (engine::Collider2D* area : Areas(desk)) EXPECT_FALSE(ignore.HasIgnore(worker, *area, true));

    // A stay that ends while backing up lets the worker go as well.
    behavior.StartState(State::BackupWithSubItem);
    behavior.EndBehavior();
    for (engine::Collider2D* area : Areas(desk)) EXPECT_FALSE(ignore.HasIgnore(worker, *area, true));
}

TEST_F(DeskTest, AWorkerWhoseStayRanOutWhileBackingUpWithThePooCopyFilesItInItsNextStay) {
    DeskItem& desk = MakeDesk();
    PooItem* poo = NewPoo({5, -7, 0});
    ASSERT_NE(poo, nullptr);
    desk.DropOffPoo(*poo);
    // An amoeba grown to seven spheres: long enough to hook on the corners of the desktop.
    AmoebaMaker& worker = MakeAmoebaAt({-6, 30, 0}, 7);
    worker.cannotGrow = true;
    Manager(worker).StartBlankBehavior(false, 1000);
    DeskBehavior& behavior = Work(worker, desk);
    behavior.totalRemain = 100;
    behavior.StartState(State::PickupSubItem);
    ASSERT_TRUE(RunUntil([&] { return behavior.currentState != State::PickupSubItem; }, 60 * 7));
    ASSERT_EQ(behavior.currentState, State::BackupWithSubItem);
    // Out of time there, its body still on the desktop.
    behavior.EndBehavior();
    ASSERT_TRUE(desk.IsOnDesktop(worker));
    const auto copies = [&] {
        int n = 0;
        for (const auto* list : {&desk.itemsOnDesk, &desk.itemsInDrawer})
            for (const auto& item : *list) n += item->destroyWhenDrawerClosed ? 1 : 0;
        return n;
    };
    ASSERT_EQ(copies(), 1);
    DeskBehavior& again = Work(worker, desk);
    again.totalRemain = 100;
    ASSERT_TRUE(RunUntil([&] { return copies() == 0 || !again.IsRunning(); }, 60 * 40));
    EXPECT_EQ(copies(), 0) << "state " << int(again.currentState);
}

// ---- Picture

TEST_F(DeskTest, PictureOfAnAmoebaDrawingAtTheDeskWithAPooCopyOnTheDesktop) {
    DeskItem& desk = MakeDesk({0, 0, 0});
    AmoebaMaker& worker = Amoeba({-6, 30, 0});
    DeskBehavior& behavior = Work(worker, desk);
    ASSERT_TRUE(behavior.IsRunning());
    ASSERT_TRUE(desk.IsSittingAmoeba(worker));
    behavior.lastStateAction = State::TypePrepare;
    ASSERT_TRUE(RunUntil([&] { return behavior.currentState == State::Sit; }, 60 * 15))
        << int(behavior.currentState);
    // Sat down: it draws.
    behavior.totalRemain = 100;
    behavior.StartState(State::DrawPrepare);
    ASSERT_TRUE(RunUntil([&] { return behavior.currentState == State::Draw; }, 60 * 7))
        << int(behavior.currentState);
    behavior.currentRemain = 100;
    PooItem* poo = NewPoo({30, -30, 0});
    ASSERT_NE(poo, nullptr);
    desk.DropOffPoo(*poo);
    game.Step(90);
    ASSERT_EQ(behavior.currentState, State::Draw);
    EXPECT_TRUE(desk.drawableItem->hasMarks);
    ASSERT_EQ(desk.itemsOnDesk.size(), 2u);
    const Vector3 copy = desk.itemsOnDesk[1]->itemTransform->position();
    camera->transform().setPosition(Vector3(0, 0, -10));
    camera->orthographicSize = 16;
    auto frame = CaptureView("desk_working.png");
    ASSERT_NE(frame, nullptr);
    const auto at = [&](Vector3 world) {
        const Vector3 p = camera->WorldToScreenPoint(world);
        return frame->GetPixel(int(p.x), int(p.y));
    };
    // The copy lies on the desktop's paper-clip place (at 5, -7), darker than the wood around it.
    EXPECT_NEAR(copy.x, 5, 7 * 0.3f + 0.5f);
    EXPECT_NEAR(copy.y, -7, 6 * 0.3f + 0.5f);
    const engine::Color pooColour = at(copy);
    const engine::Color wood = at(Vector3(-2, 9, 0));
    EXPECT_LT(pooColour.r + pooColour.g + pooColour.b, wood.r + wood.g + wood.b);
    // The paper (12 x 8 at -6, -4) is white where the pen has not been, and marked where it has.
    int white = 0, marked = 0;
    for (float x = -11.5f; x <= -0.5f; x += 0.5f)
        for (float y = -7.5f; y <= -0.5f; y += 0.5f) {
            const engine::Color c = at(Vector3(x, y, 0));
            if (c.r > 0.95f && c.g > 0.95f && c.b > 0.95f)
                ++white;
            else
                ++marked;
        }
    EXPECT_GT(white, 0);
    EXPECT_GT(marked, 0);
}

}  // namespace
