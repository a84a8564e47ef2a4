/*
 * Forwards each call to its installed hook, or without one does nothing or returns 0 or false.
 */
#include "world/amoeba/life/life_links.h"

float LifeLinks::PlaygroundCoinsPeriod(int numberOfAmoebas) {
    return playgroundCoinsPeriod ? playgroundCoinsPeriod(numberOfAmoebas) : 0.0f;
}

void LifeLinks::AddScoreWithID(std::string_view scoreID, int amount) {
    if (addScoreWithID) addScoreWithID(scoreID, amount);
}

bool LifeLinks::InsectSquashingDisabled() {
    return insectSquashingDisabled && insectSquashingDisabled();
}

void LifeLinks::CreateRandomInsect(engine::Component& from) {
    if (createRandomInsect) createRandomInsect(from);
}

// The hooks are static and shared by the whole program, so they stay installed until replaced or
// cleared here.
void LifeLinks::Reset() {
    playgroundCoinsPeriod = nullptr;
    addScoreWithID = nullptr;
    insectSquashingDisabled = nullptr;
    createRandomInsect = nullptr;
}
