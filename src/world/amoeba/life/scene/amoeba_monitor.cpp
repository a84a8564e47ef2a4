/*
 * Turns one amoeba's state values into flags, coins, further state changes and, after an absence,
 * poo and insects. Each frame Update hands both frame times to UpdateMonitor, which runs the coin
 * countdown, refreshes the flags and, unless the amoeba is paused, gathers time for awards that
 * feed back into the same state values. The work goes through two links, the amoeba and the
 * playground, and a step that needs a missing one is skipped. UpdateAfterLoading stands outside
 * this loop and keeps no record of having run, so a second call would add its items again.
 */
#include "world/amoeba/life/scene/amoeba_monitor.h"

#include <algorithm>
#include <cmath>

#include "base/ui/helpers/string_utility.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "world/amoeba/life/amoeba_life_link.h"
#include "world/amoeba/life/life_links.h"
#include "world/amoeba/life/scene/amoeba_master.h"
#include "world/amoeba/life/scene/amoeba_playground_link.h"

namespace {

// Rounds half to even, as the award counts are rounded.
int RoundHalfToEven(double value) {
    // nearbyint follows the current floating-point rounding mode, by default to nearest with ties
    // to even: 0.5 gives 0, while 1.5 and 2.5 both give 2.
    return static_cast<int>(std::nearbyint(value));
}

}  // namespace

const AmoebaStateDynamics::StateUnits& AmoebaMonitor::regularAwardUnits() {
    static const AmoebaStateDynamics::StateUnits units{{"drt", 0.2f}};
    return units;
}

std::string AmoebaMonitor::EmotionalString(bool isBadMood, bool isBadStress, bool isBadBoredom,
                                           bool isBadDirtiness) {
    // The list is static and reused, so it has to be emptied first, and calls must stay on one
    // thread.
    static std::vector<std::string> emotionalStateStrings;
    emotionalStateStrings.clear();
    if (isBadMood) emotionalStateStrings.emplace_back("sad");
    if (isBadStress) emotionalStateStrings.emplace_back("stressed");
    if (isBadBoredom) emotionalStateStrings.emplace_back("bored");
    if (isBadDirtiness) emotionalStateStrings.emplace_back("dirty");
    return StringUtility::MakeListString(emotionalStateStrings);
}

// Parked amoebas sit in the registry's inactive list and do not count here; without a registry the
// period is asked for 0 amoebas.
float AmoebaMonitor::AwardCoinDuration() const {
    AmoebaMaster* master = const_cast<AmoebaMonitor*>(this)->amoebaMaster();
    const int amoebas = master ? static_cast<int>(master->allControllers.size()) : 0;
    return LifeLinks::PlaygroundCoinsPeriod(amoebas);
}

// Fills only the links still unset, so one assigned beforehand is kept. Start and
// UpdateAfterLoading repeat the search in case it has not succeeded by then.
void AmoebaMonitor::FindLinks() {
    if (!amoeba) amoeba = GetComponentInParent<AmoebaLifeLink>(true);
    if (!playgroundLink) playgroundLink = GetComponentInParent<AmoebaPlaygroundLink>(true);
}

void AmoebaMonitor::Awake() {
    FindLinks();
}

void AmoebaMonitor::Start() {
    FindLinks();
    timeUntilNextAwardCoin = AwardCoinDuration();
    moodInfo = AmoebaStateDynamics::GetStateInfo(AmoebaStateDynamics::AmoebaState::Mood);
    stressInfo = AmoebaStateDynamics::GetStateInfo(AmoebaStateDynamics::AmoebaState::Stress);
    boredomInfo = AmoebaStateDynamics::GetStateInfo(AmoebaStateDynamics::AmoebaState::Boredom);
    hungerInfo = AmoebaStateDynamics::GetStateInfo(AmoebaStateDynamics::AmoebaState::Hunger);
}

void AmoebaMonitor::Update() {
    UpdateMonitor(engine::Time::deltaTime(), engine::Time::unscaledDeltaTime());
}

// Coins and flags come before the pause check, so both go on while the amoeba is paused and only
// the award time stands still.
void AmoebaMonitor::UpdateMonitor(float deltaTime, float unscaledDeltaTime) {
    if (!amoeba || !amoeba->IsBuilt() || amoeba->IsDisplayAmoeba()) return;
    UpdateCoinAward(deltaTime, unscaledDeltaTime);
    UpdateBadStates();
    if (amoeba->IsPaused()) return;
    // Taking the smaller frame time keeps a sped-up game from earning faster: at double speed a
    // real 0.02 s frame has a deltaTime of 0.04 but counts as 0.02.
    currentElapsed += std::min(deltaTime, unscaledDeltaTime);
    if (currentElapsed > updateSeparation) {
        // The awards receive the whole time gathered, not a fixed second, so with 1.01 built up
        // the reset to 0 loses nothing.
        AwardPoo(currentElapsed);
        AwardRegular(currentElapsed);
        currentElapsed = 0;
    }
}

void AmoebaMonitor::UpdateBadStates() {
    AmoebaStateDynamics* states = amoeba ? amoeba->StateDynamics() : nullptr;
    if (!states) return;
    // Looks the info up by key when the cached pointer is null, which lets the flags work before
    // Start has run. Dirtiness has no cached pointer and takes this path each time.
    auto bad = [states](const StateInfo* info, std::string_view key) {
        const StateInfo* i = info ? info : AmoebaStateDynamics::GetStateInfo(key);
        return i->IsInBadRange(states->GetStateValue(key, true));
    };
    using S = AmoebaStateDynamics::AmoebaState;
    badMood = bad(moodInfo, S::Mood);
    badStress = bad(stressInfo, S::Stress);
    badBoredom = bad(boredomInfo, S::Boredom);
    badHunger = bad(hungerInfo, S::Hunger);
    badDirtiness = bad(nullptr, S::Dirtiness);
}

void AmoebaMonitor::AwardRegular(float elapsed) {
    if (AmoebaStateDynamics* states = amoeba ? amoeba->StateDynamics() : nullptr)
        states->AddStateUnits(regularAwardUnits(), elapsed, elapsed);
}

void AmoebaMonitor::AwardPoo(float elapsed) {
    AmoebaStateDynamics* states = amoeba ? amoeba->StateDynamics() : nullptr;
    if (!states || !playgroundLink) return;
    const int n = playgroundLink->NumPoosNotIgnored();
    if (n < minPooForAwards) return;
    // With the default limits 7 poos give 0, 9 give 2/5 = 0.4, and 12 or more give 1, so the harm
    // starts from nothing at the minimum and grows with each further poo.
    const float fraction = std::clamp(
        static_cast<float>(n - minPooForAwards) / static_cast<float>(maxPooForAwards - minPooForAwards), 0.0f,
        1.0f);
    const float b = pooMultiplier.ValueInRange(fraction, false);
    states->AddStateUnits(pooAwardUnits, b * elapsed, b * elapsed);
}

void AmoebaMonitor::UpdateCoinAward(float deltaTime, float unscaledDeltaTime) {
    if (!playgroundLink || !playgroundLink->PlaygroundEnabled()) return;
    AmoebaStateDynamics* states = amoeba ? amoeba->StateDynamics() : nullptr;
    if (!states) return;
    const float dt = std::min(deltaTime, unscaledDeltaTime);
    const float m = states->GetStateValue(AmoebaStateDynamics::AmoebaState::Mood, true);
    // Mood at or below the minimum gives 0 and full mood gives 1; with the default 0.7, a mood of
    // 0.85 gives 0.5.
    const float f = std::clamp((m - minMoodForCoinsAward) / (1 - minMoodForCoinsAward), 0.0f, 1.0f);
    // R(x) = 1 - x with the default range: the share of frame time that does not count down.
    auto R = [this](float x) { return awardCoinAddTimeFracRange.ValueInRange(x, false); };
    // With the default range this subtracts dt * f: at f = 0.5 the countdown runs at half speed,
    // and at f = 0 it stands still.
    timeUntilNextAwardCoin += dt * R(f) - dt;
    // Outside play mode the countdown still falls below zero, and the coins owed are paid on the
    // first frame back in play mode.
    if (!playgroundLink->IsPlayMode() || timeUntilNextAwardCoin >= 0) return;
    const float d = AwardCoinDuration();
    const float c = d + d * R(m);
    // A step of zero or less would never lift the timer, and the loop below would not end.
    if (c <= 0) return;
    while (timeUntilNextAwardCoin < 0) {
        timeUntilNextAwardCoin += c;
        // The timer moves on even when no coin could be made; such a coin is neither counted nor
        // tried again.
        if (playgroundLink->NewCoinItem()) ++coinsAwardedForMoodThisSession_;
    }
    // Carries the overshoot into the next wait: from -0.1 one pass gives c - 0.1, and this line
    // leaves d - 0.1.
    timeUntilNextAwardCoin = d - (c - timeUntilNextAwardCoin);
}

void AmoebaMonitor::UpdateAfterLoading() {
    FindLinks();
    AmoebaStateDynamics* states = amoeba ? amoeba->StateDynamics() : nullptr;
    if (!states) return;
    const double s = states->TimeSinceLastSession();
    if (s < 0) return;
    using Kind = AmoebaPlaygroundLink::EnclosureItemKind;
    const int steps = static_cast<int>(
        std::floor(static_cast<float>(s / static_cast<double>(onLoadAddPooItemsSeparation))));

    // Poo: what the cleaning items took away counts as collected.
    const int a = std::min(onLoadMaxPoos, steps);
    const int robots = playgroundLink ? playgroundLink->CountEnclosureItems(Kind::PooRobot) +
                                            playgroundLink->CountEnclosureItems(Kind::Toilet)
                                      : 0;
    // Each robot or toilet halves the poo left: 3 with one helper is 1.5, rounded to 2, so 1 is
    // scored as collected.
    const int b = RoundHalfToEven(a * std::pow(reducePooOnLoadFactor, robots));
    if (a - b > 0) LifeLinks::AddScoreWithID("collectpoo", a - b);
    for (int i = 0; i < b; ++i)
        if (!playgroundLink || !playgroundLink->NewPooItem(*amoeba)) break;

    // Insects, counting the new poo.
    if (LifeLinks::InsectSquashingDisabled()) return;
    // Has to be read after the loop above, or the poo just added would not attract insects.
    const int poos = playgroundLink ? playgroundLink->NumberOfActivePoos() : 0;
    const float p = std::clamp(static_cast<float>(poos - onLoadMinPooForInsects) * 0.125f, 0.0f, 1.0f);
    const int k =
        static_cast<int>(std::floor(static_cast<float>(s / static_cast<double>(onLoadAddInsectsSeparation))));
    // The product is cut down to a whole number: 8 poos give p = 0.5, so one step gives 1.5 and
    // thus 1 insect, and two steps give 3.
    const int insects =
        std::clamp(static_cast<int>(p * static_cast<float>(k) * static_cast<float>(onLoadMaxInsects)), 0,
                   onLoadMaxInsects);
    const int nests = playgroundLink ? playgroundLink->CountEnclosureItems(Kind::BirdNest) : 0;
    // Each nest halves the insects: 1 insect with one nest is 0.5, which rounds to 0 and is scored
    // as squashed.
    const int c = RoundHalfToEven(insects * std::pow(reduceInsectsOnLoadFactor, nests));
    if (insects - c > 0) LifeLinks::AddScoreWithID("squashinsect", insects - c);
    for (int i = 0; i < c; ++i) LifeLinks::CreateRandomInsect(*this);
}
