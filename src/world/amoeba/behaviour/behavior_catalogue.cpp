#include "world/amoeba/behaviour/behavior_catalogue.h"

#include "world/amoeba/behaviour/generic_behaviors.h"

namespace {
using Types = BehaviorManager::BehaviorTypes;
using Row = BehaviorCatalogue::Row;

BehaviorCatalogue::Factory Unbuilt(std::string name) {
    return [name](BehaviorManager& m) { return std::make_unique<UnbuiltBehavior>(m, name); };
}
template <class T>
BehaviorCatalogue::Factory Make() {
    return [](BehaviorManager& m) { return std::make_unique<T>(m); };
}

std::vector<Row> FirstRows() {
    const std::vector<Types> P{Types::playing}, PS{Types::playing, Types::stressRelief},
        S{Types::stressRelief}, F{Types::feeding}, EP{Types::explore, Types::playing}, E{Types::escape};
    std::vector<Row> rows{
        {"Chase Ball", PS, {}},
        {"Poke Amoeba", P, Make<PokeAmoebaBehavior>()},
        {"Puff", S, Make<PuffBehavior>()},
        {"Phone", P, {}},
        {"Watch TV", P, {}},
        {"Spinning Ride", P, {}},
        {"Bobble Head", P, {}},
        {"Draw", P, {}},
        {"Piano", P, {}},
        {"Microscope", P, {}},
        {"Dance", P, {}},
        {"Snail", P, {}},
        {"Pong", P, {}},
        {"Sleep On Nest", P, {}},
        {"Build Nest", P, {}},
        {"Pachinko", P, {}},
        {"TicTacToe", P, {}},
        {"Spray Bottle", P, {}},
        {"Card Match", P, {}},
        {"Desk", P, {}},
        {"Whack-A-Mole", P, {}},
        {"2048", P, {}},
        {"Bubble Blower", P, {}},
        {"Lay Egg", P, {}},
        {"Care Egg", P, {}},
        {"Move Egg To Nest", P, {}},
        {"Punching Bag", PS, {}},
        {"Eat Food", F, {}},
        {"Explore Item", EP, {}},
        {"Explore Amoeba", EP, {}},
        {"Lunge Escape", E, Make<LungeEscapeBehavior>()},
        {"Backup Escape", E, Make<BackupEscapeBehavior>()},
        {"Insect Avoid", E, {}},
        {"Read Book", P, {}},
        {"Explore Zork", P, {}},
        {"Aquarium", P, {}},
        {"Follow Amoeba", P, Make<FollowAmoebaBehavior>()},
        {"Poo", PS, {}},
        {"Chase Flying", P, {}},
    };
    for (Row& row : rows)
        if (!row.factory) row.factory = Unbuilt(row.displayName);
    return rows;
}

std::vector<Row> FirstFeedingOnlyRows() {
    return {{"Seek Pellet", {Types::feeding}, Unbuilt("Seek Pellet")}};
}

std::vector<Row>& MutableRows() {
    static std::vector<Row> rows = FirstRows();
    return rows;
}
std::vector<Row>& MutableFeedingOnlyRows() {
    static std::vector<Row> rows = FirstFeedingOnlyRows();
    return rows;
}
}  // namespace

const std::vector<Row>& BehaviorCatalogue::Rows() {
    return MutableRows();
}
const std::vector<Row>& BehaviorCatalogue::FeedingOnlyRows() {
    return MutableFeedingOnlyRows();
}

bool BehaviorCatalogue::SetFactory(std::string_view displayName, Factory factory) {
    bool found = false;
    for (auto* rows : {&MutableRows(), &MutableFeedingOnlyRows()})
        for (Row& row : *rows)
            if (row.displayName == displayName) {
                row.factory = factory;
                found = true;
            }
    return found;
}

void BehaviorCatalogue::Reset() {
    MutableRows() = FirstRows();
    MutableFeedingOnlyRows() = FirstFeedingOnlyRows();
}
