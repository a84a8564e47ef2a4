/*
 * Builds a spinning ride from its template and brings it into play step by step, for tests that
 * derive from the fixture. The ride is placed, optionally prepared, switched on, added to the
 * enclosure and set up, with a frame after switching on and another after setup. Tests then step
 * the game until a condition holds and look at single seats.
 */
#pragma once
// The spinning ride from the game's own template in the toys' walled playground.

#include <string>
#include <vector>

#include "../activity/activity_fixture.h"
#include "activities/toys/aquarium/ride/spinning_ride_behavior.h"
#include "activities/toys/aquarium/ride/spinning_ride_item.h"
#include "activities/toys/aquarium/ride/spinning_ride_templates.h"

namespace ride_test {

class RideTest : public activity_test::ToyTest {
protected:
    RideTest() : ToyTest(50) {}
    void RegisterTemplates() override { SpinningRideTemplates::Register(); }
    SpinningRideItem& MakeRide(engine::Vector3 at = {}, void (*prepare)(SpinningRideItem&) = nullptr) {
        engine::GameObject* root = engine::Templates::Instantiate(SpinningRideTemplates::SpinningRideTemplate,
                                                                  &enclosure->transform());
        EXPECT_NE(root, nullptr);
        root->transform().setPosition(at);
        // The search includes inactive objects, since the ride isn't switched on until further
        // down.
        SpinningRideItem* ride = root->GetComponentInChildren<SpinningRideItem>(true);
        // Runs before the ride is switched on, so its changes are already there in the first
        // frame.
        if (prepare) prepare(*ride);
        root->SetActive(true);
        game.Step();
        enclosure->AddTransientPlaygroundItem(*ride, std::string(SpinningRideTemplates::SpinningRideTemplate),
                                              at, false);
        ride->SetupForPlayground();
        game.Step();
        return *ride;
    }
    // Frames until `done` holds, at most `seconds` of them; whether it holds.
    template <class F>
    bool StepUntil(F done, double seconds) {
        for (int frame = 0; frame < int(seconds * 60); ++frame) {
            if (done()) return true;
            game.Step();
        }
        return done();
    }
    static SpinningRideItem::RidingAmoeba& Seat(SpinningRideItem& ride, int i) {
        return ride.ridingAmoebas[size_t(i)];
    }
};

}  // namespace ride_test
