// The butterfly: its re-entries from beyond the padded enclosure, the box following the
// enclosure's size, its bursts of beats and glides, and the wandering torque.

#include "activities/toys/wildlife/butterfly_item.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include <glm/glm.hpp>

#include "wildlife_fixture.h"

namespace wildlife_test {
namespace {

using engine::Vector2;
using engine::Vector3;
using State = ButterflyItem::ButterflyState;
using Flap = ButterflyItem::FlapState;

class ButterflyTest : public WildlifeTest {
protected:
    ButterflyItem& Butterfly() {
        ButterflyItem& butterfly = Make<ButterflyItem>(ButterflyItem::TemplateName);
        game.Step();
        return butterfly;
    }
    // The box is taken as centred on the origin, so absolute values cover both sides at once. A
    // point exactly on the edge counts as inside.
    static bool Inside(const ButterflyItem& b) {
        const Vector3 at = b.transform().position();
        return std::abs(at.x) <= b.PaddedExtents().x && std::abs(at.y) <= b.PaddedExtents().y;
    }
};

TEST_F(ButterflyTest, LeavingOnAnySideReentersFromBeyondTheBoxTowardsTheCentre) {
    ButterflyItem& butterfly = Butterfly();
    const Vector2 box = butterfly.PaddedExtents();
    const Vector2 outer = Walls().GetMaximumOuterBoundary();
    EXPECT_FLOAT_EQ(box.x, outer.x + 20);
    EXPECT_FLOAT_EQ(box.y, outer.y + 20);
    const Vector3 beyond[] = {{-box.x - 1, 0, 0}, {box.x + 1, 0, 0}, {0, -box.y - 1, 0}, {0, box.y + 1, 0}};
    for (const Vector3& side : beyond) {
        SCOPED_TRACE(side.x + side.y);
        // Back inside, it keeps watch again.
        butterfly.transform().setPosition(Vector3(0, 0, butterfly.transform().position().z));
        game.Step();
        // True means that the butterfly is watching for its own exit. Each pass has to begin in
        // this state, because a butterfly that is still coming in is not sent round again and the
        // move below would have no effect.
        ASSERT_TRUE(butterfly.TrackIfLeftScreen());
        butterfly.transform().setPosition(side + Vector3(0, 0, butterfly.transform().position().z));
        game.Step();
        EXPECT_FALSE(butterfly.TrackIfLeftScreen());
        EXPECT_FALSE(Inside(butterfly));
        // It heads at a point within 10 of the centre: the point ahead at its distance is there.
        const Vector3 at = butterfly.transform().position();
        const Vector3 up = butterfly.transform().up();
        // The distance between the butterfly's new place and the point it aims at. For a box of 60
        // by 50 it is 1.414 times 60, about 84.9, which is more than the 78.1 from the centre to a
        // corner. Going that far along its own up direction should end at the aim point, and the
        // checks allow 0.5 beyond the 10 for movement within the step.
        const float reach = std::sqrt(2.0f) * std::max(box.x, box.y + 10);
        const Vector3 aim = at + up * reach;
        EXPECT_LE(std::abs(aim.x), 10.5f);
        EXPECT_LE(std::abs(aim.y), 10.5f);
        // Still outside, it flies on in and is not sent round again.
        for (int frame = 0; frame < 30 && !Inside(butterfly); ++frame) {
            const Vector3 before = butterfly.transform().position();
            game.Step();
            // Being placed anew would move it much further than 3 units in one frame, so small
            // moves show that it is flying.
            EXPECT_LT(glm::length(butterfly.transform().position() - before), 3.0f);
        }
    }
}

TEST_F(ButterflyTest, AnEnclosureSizeChangeMovesTheBoxAtOnce) {
    ButterflyItem& butterfly = Butterfly();
    const Vector2 before = butterfly.PaddedExtents();
    // No step follows this call, so the new extents must come from the resize itself and not from
    // a later frame.
    Walls().ExpandEnclosure(Walls().InnerWidth() + 40, Walls().InnerHeight() + 20);
    const Vector2 outer = Walls().GetMaximumOuterBoundary();
    EXPECT_GT(butterfly.PaddedExtents().x, before.x);
    EXPECT_FLOAT_EQ(butterfly.PaddedExtents().x, outer.x + 20);
    EXPECT_FLOAT_EQ(butterfly.PaddedExtents().y, outer.y + 20);
}

TEST_F(ButterflyTest, AOneBeatBurstGlidesFromItsFirstPauseDown) {
    ButterflyItem& butterfly = Butterfly();
    // The beat count and the first wing direction vary from start to start, so the state is
    // started over until it has a single beat that begins downwards. The asserts after the loop
    // catch the case where 200 draws bring no match.
    for (int draw = 0; draw < 200; ++draw) {
        butterfly.StartState(State::SmallFlap);
        if (butterfly.CurrentFlapValues().numberOfFlaps == 1 &&
            butterfly.CurrentFlapState() == Flap::FlapDown)
            break;
    }
    ASSERT_EQ(butterfly.CurrentFlapValues().numberOfFlaps, 1);
    ASSERT_EQ(butterfly.CurrentFlapState(), Flap::FlapDown);
    std::vector<Flap> seen{Flap::FlapDown};
    for (int frame = 0; frame < 200 && butterfly.CurrentState() != State::Float; ++frame) {
        game.Step(1, 0.01f);
        // A flap state is added when it differs from the last one, so many frames of 0.01 seconds
        // in FlapDown leave one entry. Once the glide has begun the flap state is no longer
        // recorded.
        if (butterfly.CurrentState() != State::Float && butterfly.CurrentFlapState() != seen.back())
            seen.push_back(butterfly.CurrentFlapState());
    }
    EXPECT_EQ(butterfly.CurrentState(), State::Float);
    EXPECT_FLOAT_EQ(butterfly.WingAngle(), -15.0f);
    // A pause of no length may pass inside one frame.
    std::vector<Flap> withoutPause;
    for (Flap f : seen)
        if (f != Flap::PauseDown) withoutPause.push_back(f);
    EXPECT_EQ(withoutPause, (std::vector<Flap>{Flap::FlapDown, Flap::ToFloat}));
}

TEST_F(ButterflyTest, NoTorqueWhileGlidingOrComingIn) {
    ButterflyItem& butterfly = Butterfly();
    int turned = 0, glidingSteps = 0;
    for (int frame = 0; frame < 3000; ++frame) {
        // Both conditions are read before the step, because the step itself may end a glide or
        // bring the butterfly back into the box. The torque is judged by the state in which the
        // step began.
        const bool gliding = butterfly.CurrentState() == State::Float;
        const bool comingIn = !butterfly.TrackIfLeftScreen();
        game.Step(1, 0.02f);
        if (gliding || comingIn) {
            EXPECT_EQ(butterfly.LastTorque(), 0.0f) << frame;
            glidingSteps += gliding ? 1 : 0;
        } else if (butterfly.LastTorque() != 0) {
            ++turned;
            EXPECT_LE(std::abs(butterfly.LastTorque()), 8.0f);
        }
    }
    // Without these two counts the loop could succeed without having seen a turn or a glide.
    EXPECT_GT(turned, 0);
    EXPECT_GT(glidingSteps, 0);
}

TEST_F(ButterflyTest, BeatCountsLeaveOutTheUpperBoundAndWingSpeedsAreScaled) {
    ButterflyItem& butterfly = Butterfly();
    struct Case {
        State state;
        int low, high;  // the table's beat range
        float upLow, upHigh;
    };
    // The speeds here are the table's, before the factor of 22.5. The 10 to 20 of TinyFlap becomes
    // 225 to 450, and the 25 to 35 of LargeFlap becomes 562.5 to 787.5.
    const Case cases[] = {{State::TinyFlap, 5, 12, 10, 20},
                          {State::SmallFlap, 3, 5, 10, 20},
                          {State::LargeFlap, 6, 12, 25, 35}};
    for (const Case& c : cases) {
        std::set<int> counts;
        for (int draw = 0; draw < 400; ++draw) {
            butterfly.StartState(c.state);
            const auto& v = butterfly.CurrentFlapValues();
            counts.insert(v.numberOfFlaps);
            EXPECT_GE(v.flapWingUpSpeed, c.upLow * 22.5f);
            EXPECT_LE(v.flapWingUpSpeed, c.upHigh * 22.5f);
        }
        // For the range 5 to 12 of TinyFlap, 11 must turn up and 12 must not. A count of 1 lies
        // below all three ranges and is still expected, as each state can also give a burst of one
        // beat.
        EXPECT_EQ(counts.count(c.high), 0u) << int(c.state);
        EXPECT_EQ(counts.count(c.high - 1), 1u) << int(c.state);
        EXPECT_EQ(counts.count(c.low), 1u) << int(c.state);
        EXPECT_EQ(counts.count(1), 1u) << int(c.state);
    }
}

TEST_F(ButterflyTest, ItFluttersAboutTheEnclosureAndCanBeChased) {
    ButterflyItem& butterfly = Butterfly();
    EXPECT_NE(butterfly.gameObject().GetComponentInChildren<engine::Collider2D>(true), nullptr);
    EXPECT_EQ(flyers->GetSingleFlyingItem<ButterflyItem>(), &butterfly);
    std::set<int> states;
    int inside = 0;
    for (int frame = 0; frame < 1500; ++frame) {
        game.Step(1, 0.02f);
        states.insert(int(butterfly.CurrentState()));
        // The 1500 frames of 0.02 seconds make 30 seconds of flight. Asking for more than 1000 of
        // them inside leaves up to a third for trips out of the box and back.
        inside += Inside(butterfly) ? 1 : 0;
    }
    // Most of the time it is over the enclosure.
    EXPECT_GT(inside, 1000);
    EXPECT_TRUE(states.count(int(State::Float)));
    EXPECT_TRUE(states.count(int(State::SmallFlap)) || states.count(int(State::LargeFlap)));
}

}  // namespace
}  // namespace wildlife_test
