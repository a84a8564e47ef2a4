/*
 * Keeps two tables of behaviour rows, one for ordinary amoebas and one for feeding-only ones, each
 * created on first use and open to change afterwards. Registration swaps the factory inside an
 * existing row, while a feature inserts a row of its own by place. A manager walks its table once,
 * when it builds its behaviours, so later changes do not reach that manager.
 */
#include "world/amoeba/behaviour/behavior_catalogue.h"

#include <algorithm>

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
    // The world's own rows; each toy adds its own at its place between them.
    std::vector<Row> rows{
        {"Chase Ball", PS, {}, 10},
        {"Poke Amoeba", P, Make<PokeAmoebaBehavior>(), 20},
        {"Puff", S, Make<PuffBehavior>(), 30},
        {"Sleep On Nest", P, {}, 140},
        {"Build Nest", P, {}, 150},
        {"Spray Bottle", P, {}, 180},
        {"Lay Egg", P, {}, 240},
        {"Care Egg", P, {}, 250},
        {"Move Egg To Nest", P, {}, 260},
        {"Eat Food", F, {}, 280},
        {"Explore Item", EP, {}, 290},
        {"Explore Amoeba", EP, {}, 300},
        {"Lunge Escape", E, Make<LungeEscapeBehavior>(), 310},
        {"Backup Escape", E, Make<BackupEscapeBehavior>(), 320},
        {"Explore Zork", P, {}, 350},
        {"Follow Amoeba", P, Make<FollowAmoebaBehavior>(), 370},
        {"Poo", PS, {}, 380},
        {"Chase Flying", P, {}, 390},
    };
    // Rows written with {} hold an empty factory; filling it here lets a manager build such a row
    // before a class registers for it.
    for (Row& row : rows)
        if (!row.factory) row.factory = Unbuilt(row.displayName);
    return rows;
}

std::vector<Row> FirstFeedingOnlyRows() {
    return {{"Seek Pellet", {Types::feeding}, Unbuilt("Seek Pellet"), 10}};
}

// A function-local static is built at the first call, so classes can register during program start
// whatever order the source files initialise in.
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
                // Copied, not moved: the search goes on through both tables, and a second row of
                // that name needs the factory too.
                row.factory = factory;
                found = true;
            }
    return found;
}

void BehaviorCatalogue::AddRow(Row row) {
    std::vector<Row>& rows = MutableRows();
    std::erase_if(rows, [&](const Row& other) { return other.displayName == row.displayName; });
    // Needs the rows sorted by place, which this insertion keeps: a new row of place 150 lands
    // after Build Nest (150) and before Spray Bottle (180).
    auto after = std::upper_bound(rows.begin(), rows.end(), row.place,
                                  [](int place, const Row& other) { return place < other.place; });
    rows.insert(after, std::move(row));
}

void BehaviorCatalogue::Reset() {
    MutableRows() = FirstRows();
    MutableFeedingOnlyRows() = FirstFeedingOnlyRows();
}
