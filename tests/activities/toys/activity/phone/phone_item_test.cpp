// The phone: the kind of call a tap starts, taps on a ringing, dialling or talking phone, the
// ring's jump and its pinned numbers, the choice of the next piece of talk, a phone without talk,
// and a call to an amoeba that will not come.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "../activity_fixture.h"
#include "activities/toys/activity/phone/phone_behavior.h"
#include "activities/toys/activity/phone/phone_item.h"
#include "activities/toys/activity/phone/phone_templates.h"
#include "engine/audio/audio_clip.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/ui/text.h"
#include "engine/ui/utf8.h"
#include "world/amoeba/behaviour/behavior_catalogue.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/playground/picked_up_items.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using Call = PhoneItem::CallType;
using Line = PhoneItem::PhoneState;
using State = PhoneBehavior::PhoneState;

// Each test places phones and amoebas in the enclosure, then drives them by taps or by setting a
// call type and state directly, and steps the game so that phone and behaviour can react to each
// other. Random draws, meter readings and sounds are replaced per test, which fixes the branch
// taken and how long a call lasts. Link, state and call type are read from both ends of a call,
// since the two phones and the two behaviours have to agree.
class PhoneItemTest : public activity_test::ActivityTest {
protected:
    void RegisterTemplates() override {
        ActivityToyTemplates::Register();
        PhoneTemplates::Register();
    }
    void SetUp() override {
        // The base set-up has to run first: the entry added after it is what lets the amoebas made
        // later be asked for a PhoneBehavior.
        activity_test::ActivityTest::SetUp();
        // The behaviour fixture fills the row with a probe of its own.
        BehaviorCatalogue::Add<PhoneBehavior>(40, "Phone", {BehaviorManager::BehaviorTypes::playing});
    }
    PhoneItem& MakePhone(Vector3 at) { return MakeItem<PhoneItem>(PhoneTemplates::ItemTemplate, at); }
    static TouchHandler::TouchInfo Tap(PhoneItem& phone) {
        return TouchHandler::TouchInfo(0, Vector2(0.0f), engine::TouchPhase::Ended, &phone.gameObject(),
                                       TouchHandler::TouchType::PlaygroundItem, nullptr);
    }
    // The amoeba's head holds the phone, as the end of a pick-up leaves it.
    static void HoldInHead(AmoebaMaker& amoeba, PhoneItem& phone) {
        // Putting the phone straight into the head skips the walk and the reach, so a test can
        // start a later state at once. The holding component is added only if the head has none,
        // so an existing one is reused.
        AmoebaSphere* head = amoeba.amoebaController()->head.get();
        auto* holds = head->gameObject().GetComponent<PickedUpItems>();
        if (!holds) holds = &head->gameObject().AddComponent<PickedUpItems>();
        holds->PickupItem(&phone, phone.rb.get(), Vector2(0.0f), phone.PickupPosition(), false, -1,
                          PhoneBehavior::breakForce, false, true);
    }
};

// The draw is compared with 0.5: 0.49 still gives a call to the amoeba, while 0.5 itself already
// gives a call to the player. The type is settled inside ActivateBehavior, so it can be read
// without stepping a frame.
TEST_F(PhoneItemTest, ATapMakesTheClosestAmoebaCallThePlayerOrTakeTheirCallHalfAndHalf) {
    PhoneItem& phone = MakePhone({0, 0, 0});
    AmoebaMaker& amoeba = MakeAmoebaAt({0, -20, 0});
    struct Case {
        float draw;
        Call call;
    };
    for (const Case& c : std::vector<Case>{{0.0f, Call::IncomingCallFromUser},
                                           {0.49f, Call::IncomingCallFromUser},
                                           {0.5f, Call::OutgoingCallToUser},
                                           {0.99f, Call::OutgoingCallToUser}}) {
        phone.randomValue = [&] { return c.draw; };
        ASSERT_TRUE(phone.ActivateBehavior(amoeba, true));
        EXPECT_EQ(phone.CurrentCallType(), c.call) << c.draw;
    }
    // With a second phone in the enclosure the call always goes to an amoeba.
    MakePhone({30, 0, 0});
    AmoebaMaker& another = MakeAmoebaAt({-20, -20, 0});
    // The first phone learns of the second as soon as that one is made, with no frame in between.
    // Both ends of the draw's range then give the same call type, which shows that the draw no
    // longer decides.
    EXPECT_EQ(phone.otherPhones.size(), 1u);
    for (float draw : {0.0f, 0.99f}) {
        phone.randomValue = [&] { return draw; };
        ASSERT_TRUE(phone.ActivateBehavior(another, true));
        EXPECT_EQ(phone.CurrentCallType(), Call::OutgoingCallToAmoeba) << draw;
    }
}

TEST_F(PhoneItemTest, TappingARingingPhoneHangsUpAndEndsTheCallOfItsAmoeba) {
    PhoneItem& phone = MakePhone({0, 0, 0});
    AmoebaMaker& amoeba = MakeAmoebaAt({0, -20, 0});
    // A draw below 0.5 selects the incoming call, the kind that makes the phone ring.
    phone.randomValue = [] { return 0.1f; };  // the player calls
    auto tap = Tap(phone);
    phone.HandleSingleTap(tap);
    // The first tap gets two frames for the amoeba to set out. The effects of the second tap are
    // checked without a step, so hanging up has to stop the behaviour, silence the phone and
    // release its user within the tap itself.
    game.Step(2);
    auto& call = Get<PhoneBehavior>(amoeba);
    ASSERT_TRUE(call.IsRunning());
    EXPECT_EQ(call.currentState, State::LookForPhone);
    EXPECT_EQ(phone.CurrentPhoneState(), Line::Ringing);
    EXPECT_TRUE(call.IsUsingPhone(&phone));
    phone.HandleSingleTap(tap);
    EXPECT_FALSE(call.IsRunning());
    EXPECT_EQ(phone.CurrentPhoneState(), Line::Disconnected);
    EXPECT_EQ(phone.NumberInUse(), 0);
}

TEST_F(PhoneItemTest, TapsWhileDiallingOrOnLineDoNothing) {
    PhoneItem& phone = MakePhone({0, 0, 0});
    AmoebaMaker& amoeba = MakeAmoebaAt({0, -20, 0});
    for (Line line : {Line::Dialing, Line::Online}) {
        // The state is set directly, with no behaviour running, so a behaviour found running
        // afterwards could only have been started by the tap.
        phone.phoneState = line;
        auto tap = Tap(phone);
        phone.HandleSingleTap(tap);
        game.Step(2);
        EXPECT_EQ(phone.CurrentPhoneState(), line);
        EXPECT_FALSE(Get<PhoneBehavior>(amoeba).IsRunning());
    }
}

TEST_F(PhoneItemTest, TheRingsPushHasItsPinnedValuesAndStartsAtAScaledLevelOfPointEight) {
    const PhoneItem::FloatRange torque{150, 200}, force{100, 150};
    // At 4.0000005 (0.8 / 0.2 in single precision) the fraction is 0; it is not clamped.
    EXPECT_FLOAT_EQ(PhoneItem::JumpTorque(torque, 4.0000005f), 150);
    EXPECT_FLOAT_EQ(PhoneItem::JumpForce(force, 4.0000005f), 100);
    EXPECT_NEAR(PhoneItem::JumpTorque(torque, 5.0f), 200, 1e-3f);
    // The fraction is the level minus about 4, so a level of 0.8 extrapolates far below the range:
    // 100 + 50 x (0.8 - 4) = -60. A clamp would give 100 here and change the direction of the
    // push.
    EXPECT_NEAR(PhoneItem::JumpForce(force, 0.8f), 100 + 50 * (0.8f - 4.0000005f), 1e-3f);

    struct Case {
        float rms;
        bool jumps;
    };
    // The level is 5 x the reading, so 0.159 gives 0.795 and 0.161 gives 0.805, on either side of
    // the 0.8 threshold. New readings should keep away from 0.2 and 0.4: by the formulas above the
    // torque is 0 at level 1 (150 - 150) and the force is 0 at level 2 (100 - 100), so a jump
    // would look like none.
    for (const Case& c : std::vector<Case>{{0.159f, false}, {0.161f, true}, {0.3f, true}}) {
        PhoneItem& phone = MakePhone({0, 0, 0});
        phone.ringAudio = Clip("ring");
        phone.PlayClip(phone.ringAudio, true);
        ASSERT_TRUE(phone.IsPlaying());
        // The reading is supplied here, so the outcome does not depend on the samples of the clip,
        // which still has to be playing.
        phone.meterReading = [&] { return c.rms; };
        phone.randomValue = [] { return 0.9f; };
        engine::Rigidbody2D* body = phone.rb.get();
        // The body starts at rest, so speed or spin found after the step comes from that step.
        body->setVelocity(Vector2(0.0f));
        body->setAngularVelocity(0);
        // A frame long enough for one physics step.
        game.Step(1, 0.021f);
        EXPECT_EQ(glm::length(body->velocity()) > 1e-4f, c.jumps) << c.rms;
        EXPECT_EQ(std::abs(body->angularVelocity()) > 1e-4f, c.jumps) << c.rms;
        // The sound pulse: 1 + 0.05 x the scaled level.
        EXPECT_NEAR(phone.transform().localScale().x, phone.startingScale.x * (1 + 0.05f * 5 * c.rms), 1e-4f);
        // The next pass puts a new phone on the same spot, so this one is taken out of play first.
        phone.gameObject().SetActive(false);
    }
}

// A draw that matches the last piece of either phone moves on by one, wrapping at the count, and
// the result is not checked again. With 4 pieces, a draw of 2 after 3 and 2 moves to 3 and stays
// there although this phone has just played it; a draw of 3 after 3 and 1 wraps to 0. A single
// piece wraps onto itself.
TEST_F(PhoneItemTest, TheNextPieceOfTalkIsNeverTheLastOfEitherPhoneExceptAfterOneStep) {
    struct Case {
        int draw, count, thisLast, otherLast, played;
    };
    for (const Case& c : std::vector<Case>{
             {2, 4, 3, 2, 3}, {3, 4, 3, 1, 0}, {1, 4, 3, 2, 1}, {0, 4, 0, 1, 1}, {0, 1, 0, 0, 0}}) {
        EXPECT_EQ(PhoneItem::TalkClipAfterDraw(c.draw, c.count, c.thisLast, c.otherLast), c.played)
            << c.draw << " of " << c.count << " after " << c.thisLast << ", " << c.otherLast;
    }
    // With no pieces there is no index to give, so the answer is -1, which callers have to tell
    // apart from a piece.
    EXPECT_EQ(PhoneItem::TalkClipAfterDraw(0, 0, 0, 0), -1);
}

TEST_F(PhoneItemTest, WithoutTalkThePieceEndsAtOnceAndTheTurnPassesNextFrame) {
    PhoneItem& phone = MakePhone({0, 0, 0});
    phone.babbleAudio.clear();
    phone.StartState(Line::Online);
    phone.StartTalkingClip();
    // The turn is marked as taken even though there is nothing to play. The next frame finds the
    // piece over and gives the turn back, so a phone without talk cannot hold up the conversation.
    EXPECT_TRUE(phone.talkingClipPlaying);
    EXPECT_FALSE(phone.canStartTalking);
    game.Step(1);
    EXPECT_FALSE(phone.talkingClipPlaying);
    EXPECT_TRUE(phone.canStartTalking);
}

TEST_F(PhoneItemTest, AnAmoebaThatWillNotComeLeavesTheSecondPhoneQuietAndTheCallGoesToThePlayer) {
    PhoneItem& first = MakePhone({0, 0, 0});
    PhoneItem& second = MakePhone({30, 0, 0});
    AmoebaMaker& caller = MakeAmoebaAt({0, -8, 0});
    AmoebaMaker& callee = MakeAmoebaAt({30, -20, 0});
    // The callee is busy with something that may not be broken off.
    auto& busy = Get<behaviour_test::PlayProbe2>(callee);
    RunAlone(Manager(callee), busy);
    // The mark is set once the probe is running, so that the call finds the callee occupied by
    // something it must leave alone.
    busy.MarkAsSelfEndedBehavior(true);

    // Setting the type directly bypasses the tap's choice; the session info below then tells the
    // behaviour which phone it is to use.
    first.currentCallType = Call::OutgoingCallToAmoeba;
    // Without a dial tone the dialling is over at once.
    first.dialAudio = nullptr;
    auto& call = Get<PhoneBehavior>(caller);
    RunAlone(Manager(caller), call,
             std::make_shared<BehaviorSessionInfo>(false, engine::Ref<PlaygroundItem>(&first)));
    ASSERT_TRUE(call.IsRunning());
    HoldInHead(caller, first);
    call.StartState(State::DialPhone);
    // The callee is chosen on entering the dialling state, before it is known whether it will
    // come.
    EXPECT_EQ(call.receivingAmoeba.get(), &callee);
    EXPECT_EQ(first.CurrentPhoneState(), Line::Dialing);
    game.Step(2);
    EXPECT_EQ(call.currentState, State::WaitForAnswer);
    // The refusal has to be undone on both sides: the second phone keeps neither link, type nor
    // ring, and the first drops its link and its callee before turning into a call to the player.
    // A link left behind would tie the second phone to a call it has no part in.
    EXPECT_EQ(second.CurrentPhoneState(), Line::Disconnected);
    EXPECT_EQ(second.OtherPhone(), nullptr);
    EXPECT_EQ(second.CurrentCallType(), Call::None);
    EXPECT_EQ(first.OtherPhone(), nullptr);
    EXPECT_EQ(first.CurrentCallType(), Call::OutgoingCallToUser);
    EXPECT_EQ(call.receivingAmoeba.get(), nullptr);
    EXPECT_TRUE(busy.IsRunning());
    // After a wait of 1 to 2 s the caller talks to the player.
    game.Step(130);
    EXPECT_EQ(call.currentState, State::TalkOnPhone);
    EXPECT_TRUE(first.IsOnline());
}

TEST_F(PhoneItemTest, AnAmoebaThatComesAnswersOnTheSecondPhone) {
    PhoneItem& first = MakePhone({0, 0, 0});
    PhoneItem& second = MakePhone({30, 0, 0});
    AmoebaMaker& caller = MakeAmoebaAt({0, -8, 0});
    AmoebaMaker& callee = MakeAmoebaAt({30, -20, 0});
    first.currentCallType = Call::OutgoingCallToAmoeba;
    // Without a dial tone the dialling is over at once.
    first.dialAudio = nullptr;
    auto& call = Get<PhoneBehavior>(caller);
    RunAlone(Manager(caller), call,
             std::make_shared<BehaviorSessionInfo>(false, engine::Ref<PlaygroundItem>(&first)));
    HoldInHead(caller, first);
    call.StartState(State::DialPhone);
    game.Step(3);
    // Once the callee accepts, the phones refer to each other, and the second one rings as an
    // incoming call from an amoeba. The caller stays waiting, because ringing is not yet an
    // answer.
    EXPECT_EQ(first.OtherPhone(), &second);
    EXPECT_EQ(second.OtherPhone(), &first);
    EXPECT_TRUE(second.IsIncomingFromAmoeba());
    EXPECT_EQ(second.CurrentPhoneState(), Line::Ringing);
    auto& answer = Get<PhoneBehavior>(callee);
    EXPECT_TRUE(answer.IsRunning());
    EXPECT_TRUE(answer.IsUsingPhone(&second));
    EXPECT_EQ(call.currentState, State::WaitForAnswer);
    // Dragging the phone out of the caller's hold ends its call.
    auto* holds = caller.amoebaController()->head.get()->gameObject().GetComponent<PickedUpItems>();
    // The drop goes through the holding component and not through the phone, so the behaviour has
    // to notice the loss by itself in the following frames and disconnect the line.
    holds->DropItem(first.rb.get());
    game.Step(2);
    EXPECT_FALSE(call.IsRunning());
    EXPECT_TRUE(first.IsDisconnected());
}

TEST_F(PhoneItemTest, TwoAmoebasTakeTurnsAndWhenTheCalleeHangsUpTheCallerDoesToo) {
    PhoneItem& first = MakePhone({0, 0, 0});
    PhoneItem& second = MakePhone({30, 0, 0});
    // Short pieces of talk, so that the turns come quickly.
    for (PhoneItem* phone : {&first, &second}) {
        // Each piece is 2205 samples at 22050 per second, or 0.1 s, so several turns fit into the
        // frames stepped below.
        phone->babbleAudio.clear();
        for (int i = 0; i < 4; ++i)
            phone->babbleAudio.push_back(
                engine::AudioClip::FromSamples("talk", std::vector<float>(2205, 0.0f), 1, 22050));
    }
    AmoebaMaker& caller = MakeAmoebaAt({0, -8, 0});
    AmoebaMaker& callee = MakeAmoebaAt({30, -8, 0});
    // Growth is switched off for both because a growth spurt can end an activity, and this call
    // has to last through many frames.
    caller.cannotGrow = callee.cannotGrow = true;
    first.currentCallType = Call::OutgoingCallToAmoeba;
    first.dialAudio = nullptr;
    auto& call = Get<PhoneBehavior>(caller);
    RunAlone(Manager(caller), call,
             std::make_shared<BehaviorSessionInfo>(false, engine::Ref<PlaygroundItem>(&first)));
    HoldInHead(caller, first);
    call.StartState(State::DialPhone);
    game.Step(3);
    auto& answer = Get<PhoneBehavior>(callee);
    ASSERT_TRUE(answer.IsRunning());
    // The callee picks up and speaks first.
    HoldInHead(callee, second);
    answer.StartState(State::TalkOnPhone);
    EXPECT_TRUE(second.IsOnline());
    EXPECT_TRUE(second.talkingClipPlaying);
    // No frame has passed since the callee spoke, so the caller has not yet had a chance to react.
    EXPECT_EQ(call.currentState, State::WaitForAnswer);
    // Each piece of talk hands the turn over: the caller comes on line and the two alternate.
    std::vector<int> speakers;
    for (int i = 0; i < 90; ++i) {
        game.Step();
        const int now = first.talkingClipPlaying ? 1 : second.talkingClipPlaying ? 2 : 0;
        // Only a change of speaker is recorded: a piece lasting several frames adds one entry, and
        // frames in which neither phone talks add none.
        if (now != 0 && (speakers.empty() || speakers.back() != now)) speakers.push_back(now);
    }
    EXPECT_EQ(call.currentState, State::TalkOnPhone);
    EXPECT_TRUE(first.IsOnline());
    // Four entries mean that each side has spoken twice, starting with the callee. The assertion
    // also guards the indexing below.
    ASSERT_GE(speakers.size(), 4u);
    EXPECT_EQ(speakers[0], 2);
    for (size_t i = 1; i < speakers.size(); ++i) EXPECT_NE(speakers[i], speakers[i - 1]) << i;
    EXPECT_EQ(first.displayText.get()->text(), "Talking to " + callee.AmoebaName());
    EXPECT_EQ(second.displayText.get()->text(), "Talking to " + caller.AmoebaName());
    // The callee's talk time runs out first: it hangs up, and the caller follows.
    answer.talkRemain = -1;
    // Hanging up may take some frames after the time has run out, so the loop waits for it but
    // gives up after 30.
    for (int i = 0; i < 30 && answer.currentState != State::HangUp; ++i) game.Step();
    EXPECT_EQ(answer.currentState, State::HangUp);
    EXPECT_TRUE(second.IsDisconnected());
    game.Step(2);
    EXPECT_TRUE(first.IsDisconnected());
    EXPECT_EQ(call.currentState, State::HangUp);
    // Hanging up is a state of its own in which the behaviour still runs, so both amoebas need
    // more frames before they are finished.
    game.Step(90);
    EXPECT_FALSE(call.IsRunning());
    EXPECT_FALSE(answer.IsRunning());
}

// The display shows the whole of what it says, a long name too: every character is laid out.
TEST_F(PhoneItemTest, TheDisplayLaysOutTheWholeOfALongName) {
    PhoneItem& phone = MakePhone({0, 0, 0});
    for (const std::string said :
         {"Talking to Bob", "Talking to Pond Keeper", "Incoming Call From Redovovezuvod Ozadod Orozazorav"}) {
        phone.SetDisplay(said);
        engine::ui::Text& text = *phone.displayText.get();
        ASSERT_EQ(text.text(), said);
        // Glyphs are matched by character index, so the text is decoded from UTF-8 first; byte
        // positions would drift after a character of more than one byte.
        const std::u32string characters = engine::ui::Utf8::Decode(said);
        std::vector<bool> laidOut(characters.size(), false);
        for (const engine::ui::TextGlyph& glyph : text.cachedTextGenerator().glyphs())
            if (glyph.characterIndex >= 0 && size_t(glyph.characterIndex) < characters.size())
                laidOut[size_t(glyph.characterIndex)] = true;
        for (size_t i = 0; i < characters.size(); ++i) {
            // Spaces are left out of the check, as they need no visible glyph. For the rest, a
            // missing index means that the layout cut the text short even though the component
            // still stores the whole string.
            if (characters[i] != U' ') {
                EXPECT_TRUE(laidOut[i]) << said << ": character " << i;
            }
        }
    }
}

}  // namespace
