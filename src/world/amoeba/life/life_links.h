#pragma once
// What the life model asks of the layers above it (the economy, parental controls, wildlife),
// filled at program start; empty entries give the neutral answer. Tests install their own.

#include <functional>
#include <string_view>

namespace engine {
class Component;
}

struct LifeLinks {
    // ScoreManager.PlaygroundCoinsPeriod: seconds between mood coins for that many active amoebas.
    static inline std::function<float(int numberOfAmoebas)> playgroundCoinsPeriod;
    // ScoreManager.AddScoreWithID: credits a points entry.
    static inline std::function<void(std::string_view scoreID, int amount)> addScoreWithID;
    // Parental controls: whether insect squashing is switched off.
    static inline std::function<bool()> insectSquashingDisabled;
    // InsectMaker.CreateRandomInsect of the insect maker above `from` (the monitor).
    static inline std::function<void(engine::Component& from)> createRandomInsect;

    static float PlaygroundCoinsPeriod(int numberOfAmoebas);
    static void AddScoreWithID(std::string_view scoreID, int amount);
    static bool InsectSquashingDisabled();
    static void CreateRandomInsect(engine::Component& from);
    static void Reset();
};
