#pragma once
// The catalogue of behaviours that every amoeba's manager builds, in the order of the choice.
// Each row names a behaviour, the lists it is filed under, how to make it and its place: the rows
// stand in the order of their places. The world's own rows are here (the playground's items, eggs
// and nests, food and hygiene, visitors), and their classes register into them at program start;
// until a row is registered it makes an unbuilt behaviour: the display name, weight 0, ending as
// soon as it begins. A toy adds its own row from its folder's register function, at its place.
//
// The places of the world's rows: Chase Ball 10, Poke Amoeba 20, Puff 30, Sleep On Nest 140,
// Build Nest 150, Spray Bottle 180, Lay Egg 240, Care Egg 250, Move Egg To Nest 260, Eat Food 280,
// Explore Item 290, Explore Amoeba 300, Lunge Escape 310, Backup Escape 320, Explore Zork 350,
// Follow Amoeba 370, Poo 380, Chase Flying 390; the toys take the free tens between them. A new
// toy takes a free place: the order of the rows is the order of the random choice, so a place
// taken twice or moved changes every seeded run.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "world/amoeba/behaviour/base_behavior.h"
#include "world/amoeba/behaviour/behavior_manager.h"

// A row that no layer has registered yet.
class UnbuiltBehavior : public BaseBehavior {
public:
    UnbuiltBehavior(BehaviorManager& manager, std::string name) : BaseBehavior(manager) {
        SetBehaviorName(std::move(name));
    }
    float GetSelectionWeight() override { return 0; }
    void BeginBehavior(std::shared_ptr<BehaviorSessionInfo> sessionInfo) override {
        BaseBehavior::BeginBehavior(std::move(sessionInfo));
        EndBehavior();
    }
};

class BehaviorCatalogue {
public:
    using Factory = std::function<std::unique_ptr<BaseBehavior>(BehaviorManager&)>;
    struct Row {
        std::string displayName;
        std::vector<BehaviorManager::BehaviorTypes> lists;
        Factory factory;
        int place = 0;
    };

    // The rows of an ordinary amoeba, and of a feeding-only one.
    static const std::vector<Row>& Rows();
    static const std::vector<Row>& FeedingOnlyRows();

    // Puts class T into the row of that display name; false when no row has it.
    template <class T>
    static bool Register(std::string_view displayName) {
        return SetFactory(displayName, [](BehaviorManager& m) { return std::make_unique<T>(m); });
    }
    static bool SetFactory(std::string_view displayName, Factory factory);
    // A feature's own row, made of class T, at its place among the rows: after the rows of a lower
    // or the same place. A row of that name already there is taken out first.
    template <class T>
    static void Add(int place, std::string_view displayName,
                    std::vector<BehaviorManager::BehaviorTypes> lists) {
        AddRow({std::string(displayName), std::move(lists),
                [](BehaviorManager& m) { return std::make_unique<T>(m); }, place});
    }
    static void AddRow(Row row);
    // The world's rows back to their first form, and no row of a feature (tests).
    static void Reset();
};
