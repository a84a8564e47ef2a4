#pragma once
// The maker of the enclosure's insects and swarms, found by the scene objects above or on them,
// and the two crawling insect kinds that the pools keep. It sits on the playground's root.
//
// Insects come to a neglected playground: one every 120 seconds of wall-clock time, sooner when
// more than seven poos lie about, and a whole swarm (both pools filled) once ten or more poos have
// stayed uncleaned for about 20 seconds; after a swarm there is a quiet time of 180 seconds. The
// poo is counted every 5 seconds of unscaled time, so the game's time scale does not hurry it.
// Reaching ten poos raises the swarm warning banner, and a swarm asks the playground for its hint.
// The insects themselves are in wildlife/insect_item.h; their draws come from the wildlife's own
// stream (wildlife/wildlife_random.h).

#include <memory>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "activities/toys/wildlife/insect_item.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/date_time.h"
#include "world/amoeba/body/amoeba_object.h"

class PlaygroundItemContainer;

class InsectMaker : public AmoebaObject {
public:
    InsectMaker() = default;
    InsectMaker(const InsectMaker&) = default;

    // ---- Template values
    // Played when an insect is created.
    std::shared_ptr<engine::AudioClip> generateAudio;
    // The poo count above which single insects come sooner.
    int minPooForReducingInterval = 7;

    // ---- Fixed values
    static constexpr float updateInterval = 5;
    static constexpr float baseInsectCreationInterval = 120;
    static constexpr float maxReduceIntervalFrac = 0.5f;
    static constexpr int minPoosForSwarmInvasion = 10;
    static constexpr float swarmInvasionDuration = 20;
    static constexpr float minTimeBetweenSwarms = 180;
    // The poo count at which the speed-up is largest (the poo pool's maximum).
    static constexpr int maxPooForReducingInterval = 12;

    // The insect kinds, in this order.
    static const std::vector<const std::type_info*> insectItemTypes;

    // ---- Runtime state (read by tests and the scene's own components)
    float nextUpdateRemain = 0;
    engine::DateTime nextInsectTime;
    float swarmInvasionRemain = swarmInvasionDuration;
    int lastNumberOfPoos = 0;
    int64_t lastNumberOfPoosFrame = -1;
    float noSwarmRemain = -1;

    // Resets the single-insect timer and makes one insect, with the creation sound; whether one
    // was made.
    bool CreateInsect();
    // One insect of a random kind at a random free place of the enclosure, from the playground's
    // pools (the next kind when one kind's pool is full); none while parental controls switch
    // insect squashing off, without pools, or when every pool is full.
    PlaygroundItemContainer* CreateRandomInsect();
    // Fills the insect pools, starts the quiet time and asks for the swarm hint.
    void CreateInsectSwarm();
    // 0 up to `minPooForReducingInterval` poos, rising to 0.5 at 12: the share of the next
    // insect's interval that each check takes away.
    float GetCurrentPooFrac() const;
    // Whether a pool of any insect kind has an active insect (false without pools).
    bool PlaygroundHasActiveInsects();
    // The check every 5 seconds: the poo count, the warning, the swarm countdown and the speed-up.
    void UpdateNextInsectTime();

    // Whether an item class is one of the insect kinds (exactly).
    static bool CheckIfRecognizedInsectItemType(std::type_index type);
    // The insects' item templates and their pool kinds, the pools' insect test and the amoebas'
    // insect-avoid behaviour.
    static void RegisterInsectItems();
    // The insect maker on the playground's template (its root), and the playground's question
    // whether insects are about, through the playground's links.
    static void AddToPlaygroundTemplate();
    // Both of the above, and the life model's question for a random insect.
    static void Register();

    void Start() override;
    void Update() override;

private:
    static engine::DateTime Now();
};
