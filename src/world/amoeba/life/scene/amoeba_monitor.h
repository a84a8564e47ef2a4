#pragma once
// Watches one amoeba's state values in the playground and turns them into consequences: the five
// bad-state flags, mood coins dropped into the enclosure, the steady rise of dirtiness, the harm
// of lying poo, and after time away the poo and insects that appeared meanwhile.

#include <string>
#include <vector>

#include "base/geometry/float_range.h"
#include "world/amoeba/body/amoeba_object.h"
#include "world/amoeba/life/amoeba_state_dynamics.h"

class AmoebaLifeLink;
class AmoebaMaster;
class AmoebaPlaygroundLink;

class AmoebaMonitor : public AmoebaObject {
public:
    using StateInfo = AmoebaStateDynamics::AmoebaStateInfo;

    static constexpr float updateSeparation = 1.0f;
    static constexpr int onLoadMinPooForInsects = 4;
    static constexpr int onLoadMaxPooForInsects = 12;
    static constexpr int onLoadMaxInsects = 3;
    static constexpr float onLoadAddInsectsSeparation = 72000;
    static constexpr float onLoadAddPooItemsSeparation = 72000;
    static constexpr int onLoadMaxPoos = 4;
    static constexpr float reducePooOnLoadFactor = 0.5f;
    static constexpr float reduceInsectsOnLoadFactor = 0.5f;
    static constexpr int maxPooForAwards = 12;

    static const AmoebaStateDynamics::StateUnits& regularAwardUnits();

    float currentElapsed = 0;
    float minMoodForCoinsAward = 0.7f;
    AmoebaStateDynamics::StateUnits pooAwardUnits{{"moo", -0.5f}, {"str", 0.5f}, {"drt", 2.0f}};
    Range::FloatRange pooMultiplier{0, 1};
    int minPooForAwards = 7;
    Range::FloatRange awardCoinAddTimeFracRange{1, 0};
    float timeUntilNextAwardCoin = 0;
    const StateInfo* moodInfo = nullptr;
    const StateInfo* stressInfo = nullptr;
    const StateInfo* boredomInfo = nullptr;
    const StateInfo* hungerInfo = nullptr;
    bool badMood = false, badStress = false, badBoredom = false, badHunger = false, badDirtiness = false;

    // Found above the monitor at Awake when left unset.
    AmoebaLifeLink* amoeba = nullptr;
    AmoebaPlaygroundLink* playgroundLink = nullptr;

    int CoinsAwardedForMoodThisSession() const { return coinsAwardedForMoodThisSession_; }
    bool IsBadMood() const { return badMood; }
    bool IsBadStress() const { return badStress; }
    bool IsBadBoredom() const { return badBoredom; }
    bool IsBadHunger() const { return badHunger; }
    bool IsBadDirtiness() const { return badDirtiness; }

    // "sad", "stressed", "bored", "dirty" of the set flags, joined as a list.
    static std::string EmotionalString(bool isBadMood, bool isBadStress, bool isBadBoredom,
                                       bool isBadDirtiness);
    // The playground's coin period for the active amoebas of the registry.
    float AwardCoinDuration() const;

    // The poo and insects of the time away; once per amoeba after the enclosure loaded.
    void UpdateAfterLoading();

    // One frame of the monitor: coins, flags and (unpaused) the 1 s awards.
    void UpdateMonitor(float deltaTime, float unscaledDeltaTime);
    void UpdateCoinAward(float deltaTime, float unscaledDeltaTime);
    void UpdateBadStates();
    void AwardRegular(float elapsed);
    void AwardPoo(float elapsed);

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void FindLinks();
    int coinsAwardedForMoodThisSession_ = 0;
};
