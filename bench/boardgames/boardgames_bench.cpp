// Cost of the board toys' choices against one physics step of a playground with three amoebas,
// measured in the same run: the tic-tac-toe move choice over every position an amoeba can meet
// (BM_GetMovePositionAllPositions, one call per position, averaged per call by the counter), and
// the card match choice of an amoeba's two cards on a 5 x 5 board (BM_CalculateTurn5x5), against
// BM_PhysicsStepThreeAmoebas, one physics step of that playground after a frame.

#include <benchmark/benchmark.h>

#include <array>
#include <set>
#include <string>
#include <vector>

#include "activities/toys/boardgames/board_game_items.h"
#include "activities/toys/boardgames/card_match_item.h"
#include "activities/toys/boardgames/tic_tac_toe_item.h"
#include "amoeba_scene.h"
#include "bench_saves.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/templates.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/physics_module.h"
#include "engine/physics/rigidbody2d.h"
#include "stand_in_inventory/stand_in_inventory.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/life/scene/amoeba_master.h"
#include "world/enclosure/enclosure.h"
#include "world/enclosure/enclosure_links.h"
#include "world/playground/transient_playground_items.h"

namespace {

using Symbol = TicTacToeItem::SymbolId;

// Every position of a game in which X and O take turns from an empty grid and nobody has a line
// yet, with the side to move (X opens), as nine cells.
struct Position {
    std::array<Symbol, 9> cells;
    Symbol toMove;
};

bool HasLine(const std::array<Symbol, 9>& c) {
    static const int lines[8][3] = {{0, 3, 6}, {1, 4, 7}, {2, 5, 8}, {0, 1, 2},
                                    {3, 4, 5}, {6, 7, 8}, {0, 4, 8}, {2, 4, 6}};
    for (const auto& l : lines)
        if (c[size_t(l[0])] != Symbol::None && c[size_t(l[0])] == c[size_t(l[1])] &&
            c[size_t(l[1])] == c[size_t(l[2])])
            return true;
    return false;
}

void Collect(std::array<Symbol, 9>& cells, Symbol toMove, std::set<std::array<int, 9>>& seen,
             std::vector<Position>& out) {
    std::array<int, 9> key{};
    int empty = 0;
    for (size_t n = 0; n < 9; ++n) {
        key[n] = int(cells[n]);
        empty += cells[n] == Symbol::None;
    }
    if (!seen.insert(key).second || HasLine(cells) || empty == 0) return;
    out.push_back({cells, toMove});
    for (size_t n = 0; n < 9; ++n)
        if (cells[n] == Symbol::None) {
            cells[n] = toMove;
            Collect(cells, Symbol(-int(toMove)), seen, out);
            cells[n] = Symbol::None;
        }
}

// Three amoebas of seven body spheres (fixed genes, seed 7) in a walled 140 x 140 box with a
// tic-tac-toe board and a 5 x 5 card match board from the game's templates, every body awake: the
// playground whose physics step is the reference.
struct BoardScene : amoeba_scene::AmoebaScene {
    BoardScene() {
        engine::Log::SetEnabled(false);
        engine::Physics2D::setGravity({0, 0});
        EnclosureLinks::SetInventory(&inventory);
        BoardGameItems::Register();
        auto& playgroundObject = engine::GameObject::Create("Playground");
        playgroundObject.AddComponent<AmoebaMaster>();
        auto& enclosureObject = engine::GameObject::Create("Enclosure", &playgroundObject.transform());
        enclosure = &enclosureObject.AddComponent<Enclosure>();
        playgroundObject.AddComponent<TransientPlaygroundItems>();
        Box(enclosureObject, {0, 70, 0}, {140, 2});
        Box(enclosureObject, {0, -70, 0}, {140, 2});
        Box(enclosureObject, {70, 0, 0}, {2, 140});
        Box(enclosureObject, {-70, 0, 0}, {2, 140});
        Frames(1);
        const GeneticsValues genes = amoeba_scene::BaseGenes();
        for (float x : {-40.0f, 0.0f, 40.0f}) AddAmoeba(enclosure->transform(), {x, -50, 0}, genes);
        GrowTo(7, 30);
        ticTacToe = MakeBoard<TicTacToeItem>(BoardGameItems::TicTacToeTemplate, {-35, 30, 0});
        cardMatch = MakeBoard<CardMatchItem>(BoardGameItems::CardMatchTemplate, {35, 30, 0});
        cardMatch->UpdateDifficultyLevelWithNewGame(2);
        for (AmoebaMaker* amoeba : {amoebas[0], amoebas[1]}) {
            amoeba->behaviorManager()->EndActiveBehaviors();
            amoeba->behaviorManager()->StartBlankBehavior(false, 1e9);
            cardMatch->AddInUse(*amoeba);
        }
        Frames(30);
        for (auto* body : playgroundObject.GetComponentsInChildren<engine::Rigidbody2D>(true))
            body->setSleepMode(engine::RigidbodySleepMode2D::NeverSleep);
        std::array<Symbol, 9> empty{};
        empty.fill(Symbol::None);
        std::set<std::array<int, 9>> seen;
        Collect(empty, Symbol::X, seen, positions);
    }
    static void Box(engine::GameObject& parent, engine::Vector3 at, engine::Vector2 size) {
        auto& box = engine::GameObject::Create("Box", &parent.transform());
        box.transform().setPosition(at);
        box.AddComponent<engine::BoxCollider2D>().setSize(size);
    }
    template <class Board>
    Board* MakeBoard(std::string_view name, engine::Vector3 at) {
        engine::GameObject* root = engine::Templates::Instantiate(name, &enclosure->transform());
        root->transform().setPosition(at);
        root->SetActive(true);
        Board* board = root->GetComponentInChildren<Board>(true);
        Frames(1);
        enclosure->AddTransientPlaygroundItem(*board, std::string(name), at, false);
        Frames(1);
        return board;
    }
    void SetPosition(const Position& p) {
        ticTacToe->ClearMarks();
        for (int index = 0; index < 9; ++index) {
            int i = 0, j = 0;
            TicTacToeItem::MarkIndexToCell(index, i, j);
            if (p.cells[size_t(index)] != Symbol::None)
                ticTacToe->AddMark(p.cells[size_t(index)], i, j, true);
        }
    }

    StandInInventory inventory;
    Enclosure* enclosure = nullptr;
    TicTacToeItem* ticTacToe = nullptr;
    CardMatchItem* cardMatch = nullptr;
    std::vector<Position> positions;
    // Last, so that the folder is made after the other members and goes before them.
    bench_support::BenchSaves saves{"zindelo_boards_bench_"};
};

BoardScene& Scene() {
    static BoardScene scene;
    return scene;
}

void BM_PhysicsStepThreeAmoebas(benchmark::State& state) {
    BoardScene& scene = Scene();
    auto& physics = scene.engine->RequireModule<engine::PhysicsModule>();
    for (auto _ : state) {
        state.PauseTiming();
        scene.Frames(1);
        state.ResumeTiming();
        physics.FixedStep(engine::Time::fixedDeltaTime());
    }
}
BENCHMARK(BM_PhysicsStepThreeAmoebas)->Unit(benchmark::kMicrosecond);

void BM_GetMovePositionAllPositions(benchmark::State& state) {
    BoardScene& scene = Scene();
    size_t calls = 0;
    for (auto _ : state) {
        for (const Position& p : scene.positions) {
            state.PauseTiming();
            scene.SetPosition(p);
            state.ResumeTiming();
            benchmark::DoNotOptimize(scene.ticTacToe->GetMovePosition(p.toMove));
            ++calls;
        }
    }
    state.counters["positions"] = double(scene.positions.size());
    state.counters["perCall"] =
        benchmark::Counter(double(calls), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_GetMovePositionAllPositions)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CalculateTurn5x5(benchmark::State& state) {
    BoardScene& scene = Scene();
    CardMatchItem& board = *scene.cardMatch;
    // Half the cards seen, so that the memory strategies have something to search.
    for (size_t n = 0; n < board.cards.size(); n += 2) board.cards[n].get()->flippedNumbers.push_back(int(n));
    board.NumberOfFlips = int(board.cards.size());
    for (auto _ : state) {
        board.currentTurnCards.clear();
        board.CalculateTurn();
        benchmark::DoNotOptimize(board.currentTurnCards.size());
    }
}
BENCHMARK(BM_CalculateTurn5x5)->Unit(benchmark::kMicrosecond);

}  // namespace
