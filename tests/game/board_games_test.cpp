// The board toys in the running game (tools/input_scripts/boards.txt): a player with 400 coins
// on the account buys the tic-tac-toe and card match boards in the store, which puts both down in
// the playground; the amoebas play each other at both boards by themselves, each game to its
// result, while the player hides the hints, squashes the insects and taps the poos away; then the
// player taps the tic-tac-toe board and plays it cell by cell against the amoeba the tap called.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "activities/economy/iap_manager.h"
#include "activities/toys/boardgames/card_match_behavior.h"
#include "activities/toys/boardgames/card_match_card.h"
#include "activities/toys/boardgames/card_match_item.h"
#include "activities/toys/boardgames/tic_tac_toe_behavior.h"
#include "activities/toys/boardgames/tic_tac_toe_item.h"
#include "aim_at_items.h"
#include "backend/sql_database.h"
#include "base/shell/screens/dialog_box.h"
#include "base/ui/popup/info_button.h"
#include "base/ui/tutorial/tutorial_popup_panel.h"
#include "engine/core/files.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/collider2d.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform_utility.h"
#include "engine/ui/text.h"
#include "game_run/game_run.h"
#include "game_run/visibility.h"
#include "ledger.h"
#include "script_steps.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/care/poo_item.h"
#include "world/enclosure/enclosure.h"
#include "world/playground/amoeba_playground.h"
#include "world/playground/playground_item_container.h"
#include "world/playground/playground_placement.h"

namespace {

using game_run::GameRun;
using game_run::InPlay;
using game_run::PlaygroundInFront;

// Whether the middle of a UI rectangle stands on the 1280 x 720 view (a popup may still slide in).
bool OnView(const engine::ui::RectTransform& rect) {
    const engine::Rect box = engine::ui::RectTransformUtility::ScreenRect(rect);
    const float x = box.x + box.width / 2, y = box.y + box.height / 2;
    return x > 0 && x < 1280 && y > 0 && y < 720;
}

// A tap in the middle of a UI rectangle.
std::string TapOn(const engine::ui::RectTransform& rect) {
    const engine::Rect box = engine::ui::RectTransformUtility::ScreenRect(rect);
    return "down 0 " + game_run::ScriptPixel(box.x + box.width / 2, box.y + box.height / 2) +
           "\nwait 2\nup 0\n";
}

std::string TapAt(const engine::Vector3& world) {
    return "down 0 " + game_run::ScriptPoint(world) + "\nwait 2\nup 0\n";
}

using game_run::Ledger;

int Marks(const TicTacToeItem& board, TicTacToeItem::SymbolId symbol) {
    int count = 0;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) count += board.SymbolInCell(i, j) == symbol;
    return count;
}

// The first pond, then a start with 400 coins on the account and boards.txt played up to
// `marker`: both boards bought in the store and put down in the playground.
void NewPlayerBuysBothBoards(GameRun& run, const std::string& marker) {
    ASSERT_TRUE(game_run::StartAfterFirstPondWithCoins(run, 400));
    // The rows, the store's Back and the hint's Hide stand where the screens' layout puts them.
    // The playground's store button is tapped once the enclosure's row has opened the playground.
    game_run::ScriptSteps steps("boards.txt", "");
    ASSERT_TRUE(steps.PlayUpTo(run, "# The playground: its store button."));
    ASSERT_TRUE(run.FramesUntil(InPlay, 600));
    ASSERT_TRUE(game_run::PlayStepsAimedAtTexts(run, steps, "# The bought item's hint",
                                                {{"# Tic-Tac-Toe", "Tic-Tac-Toe"},
                                                 {"# Card Match", "Card Match"},
                                                 {"# Back to the playground", "Back"}}));
    // The bought item's hint opens when no banner is on the view: its Hide, once it shows.
    const std::optional<engine::Vector2> hide = game_run::HintButtonWhenSeen(run, "Hide", 60 * 60);
    ASSERT_TRUE(hide) << "the bought item's hint did not open";
    ASSERT_TRUE(steps.PlayStepFirstTapAt(run, *hide));
    ASSERT_TRUE(steps.PlayUpTo(run, marker));
    ASSERT_TRUE(run.FramesUntil(InPlay, 600));
    EXPECT_EQ(Ledger(run.dataFolder()).Column("SELECT sku FROM purchases ORDER BY rowid"),
              (std::vector<std::string>{"item_tictactoe", "item_cardmatch"}));
    EXPECT_EQ(IAPManager::Manager()->NumberOfCoins(), 0);
}

template <class Board>
Board* PlacedBoard() {
    for (Board* board : engine::GameObject::FindObjectsOfType<Board>(false)) {
        PlaygroundItemContainer* box = board->container.get();
        if (box && board->IsInPlaygroundMode() && board->gameObject().activeInHierarchy()) return board;
    }
    return nullptr;
}

bool BothSeatsAmoebas(const TicTacToeItem& board) {
    return board.PlayerAt(0)->amoeba() && board.PlayerAt(1)->amoeba();
}
bool BothSeatsAmoebas(const CardMatchItem& board) {
    return board.PlayerAt(0)->amoeba() && board.PlayerAt(1)->amoeba();
}

// What the amoebas did by themselves at the boards, seen frame by frame.
struct AmoebaGames {
    TicTacToeItem* ticTacToe = nullptr;
    CardMatchItem* cardMatch = nullptr;
    int ticTacToeResults = 0, cardMatchResults = 0;
    std::string ticTacToeResult{}, cardMatchResult{};
    bool ticTacToeFinished = false, cardMatchFinished = false;
    // A card match game of two amoebas ended on the frame just played.
    bool cardMatchJustFinished = false;
    int64_t frameSeen = -1;

    // Once a frame, however often asked.
    void Watch() {
        if (engine::Time::frameCount() == frameSeen) return;
        frameSeen = engine::Time::frameCount();
        const bool ticTacToeNow = BothSeatsAmoebas(*ticTacToe) && ticTacToe->IsFinished();
        if (ticTacToeNow && !ticTacToeFinished) {
            ++ticTacToeResults;
            ticTacToeResult = ticTacToe->resultsText.get()->text();
        }
        ticTacToeFinished = ticTacToeNow;
        const bool cardMatchNow =
            BothSeatsAmoebas(*cardMatch) && cardMatch->currentState == CardMatchItem::GameState::GameFinished;
        cardMatchJustFinished = cardMatchNow && !cardMatchFinished;
        if (cardMatchJustFinished) {
            ++cardMatchResults;
            cardMatchResult = cardMatch->resultText.get()->text();
        }
        cardMatchFinished = cardMatchNow;
    }
    // A turn of two amoebas at card match shown: both cards up, and a pair already found.
    bool CardMatchMidGame() const {
        const auto state = cardMatch->currentState;
        return BothSeatsAmoebas(*cardMatch) &&
               (state == CardMatchItem::GameState::WaitingToHideFailed ||
                state == CardMatchItem::GameState::WaitingToHideSuccess) &&
               cardMatch->PlayerAt(0)->Score() + cardMatch->PlayerAt(1)->Score() >= 1;
    }
};

// Frames until `done`, watching the amoebas' games on each; at most `maxFrames`.
bool WatchUntil(GameRun& run, AmoebaGames& games, const std::function<bool()>& done, int maxFrames) {
    return run.FramesUntil(
        [&] {
            games.Watch();
            return done();
        },
        maxFrames);
}

// What covers the game: a notice with its button, or else the playground's hint; null when nothing.
engine::ui::Button* WhatCovers() {
    for (DialogBox* shown : engine::GameObject::FindObjectsOfType<DialogBox>(false))
        if (shown->gameObject().activeInHierarchy() && shown->buttonYes.get() &&
            shown->buttonYes.get()->gameObject().activeInHierarchy())
            return shown->buttonYes.get();
    AmoebaPlayground* playground = PlaygroundInFront();
    TutorialPopupPanel* hint = playground ? playground->currentTutorialPanel.get() : nullptr;
    if (!hint) return nullptr;
    InfoButton* hide = nullptr;
    for (InfoButton* b : hint->gameObject().GetComponentsInChildren<InfoButton>())
        if (b->buttonID == 2 || !hide) hide = b;
    return hide ? hide->button() : nullptr;
}

bool Covered() {
    AmoebaPlayground* playground = PlaygroundInFront();
    return WhatCovers() || (playground && playground->currentTutorialPanel.get());
}

// Hides the playground's hint and closes a notice when one covers the game; false when one stays.
bool HideWhatCovers(GameRun& run) {
    for (int tries = 0; tries < 8; ++tries) {
        if (!Covered()) return true;
        engine::ui::Button* button = WhatCovers();
        if (!button) return false;
        const engine::ui::RectTransform& rect = engine::ui::RectTransform::Of(button->gameObject());
        run.FramesUntil([&] { return OnView(rect); }, 120);
        if (!run.Play(TapOn(rect))) return false;
        run.Frames(60);
    }
    return false;
}

// What the player tidies away while the amoebas play (poo brings insects, and an insect near an
// amoeba calls it away from its game), clear of the boards.
std::optional<engine::Vector3> SomethingToTidy(const std::vector<PlaygroundItem*>& boards) {
    std::vector<const engine::GameObject*> keepOff;
    for (PlaygroundItem* board : boards) keepOff.push_back(&board->container.get()->gameObject());
    return game_run::SomethingToTidyOff(keepOff);
}

// One tap on what there is to tidy; false when the run refused it.
bool Tidy(GameRun& run, const std::vector<PlaygroundItem*>& boards) {
    const std::optional<engine::Vector3> at = SomethingToTidy(boards);
    return !at || run.Play(TapAt(*at));
}

TEST(BoardGames, BothBoardsAreBoughtInTheStoreAndPlayed) {
    GameRun run;
    NewPlayerBuysBothBoards(run, "# Card match's level");
    run.Frames(30);
    TicTacToeItem* ticTacToe = PlacedBoard<TicTacToeItem>();
    CardMatchItem* cardMatch = PlacedBoard<CardMatchItem>();
    ASSERT_NE(ticTacToe, nullptr);
    ASSERT_NE(cardMatch, nullptr);
    EXPECT_EQ(cardMatch->cards.size(), 16u) << "a new board: 4 x 4";
    // Both boards stand in the enclosure and the amoebas' games know them. The ten minutes on
    // the home screen grew the babies to five spheres: no growth ends a game for hours.
    for (AmoebaMaker* amoeba : game_run::LiveAmoebas()) {
        EXPECT_EQ(amoeba->behaviorManager()->GetBehavior<TicTacToeBehavior>()->allBoards.size(), 1u);
        EXPECT_EQ(amoeba->behaviorManager()->GetBehavior<CardMatchBehavior>()->allBoards.size(), 1u);
        EXPECT_EQ(amoeba->numberOfSpheres(), 5);
    }

    // The card match board's button offers the three levels; the script's taps stand where this
    // run put the board, and the test taps where the button and "Easy" stand.
    game_run::ScriptSteps script("boards.txt", "# Card match's level");
    const engine::Vector3 button = cardMatch->difficultyButton.get()->transform().position();
    ASSERT_TRUE(script.SkipTo("# Easy"));
    ASSERT_TRUE(run.Play(TapAt(button)));
    DialogBox* dialog = nullptr;
    ASSERT_TRUE(run.FramesUntil(
        [&] {
            for (DialogBox* shown : engine::GameObject::FindObjectsOfType<DialogBox>(false))
                if (shown->messageText.get() &&
                    shown->messageText.get()->text() == "Select Your Card Match Difficulty Level")
                    dialog = shown;
            return dialog != nullptr;
        },
        60));
    std::vector<std::string> levels;
    std::string easy;
    for (engine::ui::Button* choice :
         dialog->buttonContainer.get()->gameObject().GetComponentsInChildren<engine::ui::Button>(false)) {
        levels.push_back(DialogBox::LabelOf(choice));
        if (levels.back() == "Easy") easy = TapOn(engine::ui::RectTransform::Of(choice->gameObject()));
    }
    EXPECT_EQ(levels, (std::vector<std::string>{"Easy", "Medium", "Hard"}));
    ASSERT_FALSE(easy.empty());
    ASSERT_TRUE(script.SkipTo("# The amoebas play each other"));
    ASSERT_TRUE(run.Play(easy));
    run.Frames(30);
    EXPECT_EQ(cardMatch->cards.size(), 9u);
    EXPECT_EQ(cardMatch->difficultyText.get()->text(), "Easy");
    // The label's glyphs are rendered at about the size the view shows them: rendered at four
    // times that size and shrunk, the strokes of the "E" fell between the pixels ("Lasy").
    const auto& label = engine::ui::RectTransform::Of(cardMatch->difficultyText.get()->gameObject());
    const float shown = engine::ui::RectTransformUtility::ScreenRect(label).height / label.rect().height;
    EXPECT_GT(shown, 0.7f);
    EXPECT_LT(shown, 1.5f);

    // The amoebas choose the boards by themselves and play each other, a game at each board to its
    // result. Meanwhile the player hides the hints and notices that come and keeps the playground
    // clean. The pictures, each taken while nothing covers the game: a card match turn mid-game
    // (both cards up, a pair found), then the end of a card match game with its result.
    AmoebaGames games;
    games.ticTacToe = ticTacToe;
    games.cardMatch = cardMatch;
    const std::vector<PlaygroundItem*> boards{ticTacToe, cardMatch};
    ASSERT_TRUE(script.SkipTo("# The playground's hint"));
    bool midGameShot = false, resultShot = false;
    const int64_t watchFrom = engine::Time::frameCount();
    while (!resultShot || games.ticTacToeResults == 0) {
        ASSERT_LT(engine::Time::frameCount() - watchFrom, 54000)
            << "card match results " << games.cardMatchResults << ", tic-tac-toe results "
            << games.ticTacToeResults;
        const auto moment = [&] {
            return (!midGameShot && games.CardMatchMidGame()) ||
                   (midGameShot && !resultShot && games.cardMatchJustFinished);
        };
        const bool waited = WatchUntil(
            run, games, [&] { return moment() || SomethingToTidy(boards); }, 30);
        if (waited && moment() && !Covered()) {
            if (!midGameShot) {
                for (int seat = 0; seat < 2; ++seat) {
                    auto* behavior = cardMatch->PlayerAt(seat)
                                         ->amoeba()
                                         ->behaviorManager()
                                         ->GetActiveBehavior<CardMatchBehavior>();
                    ASSERT_NE(behavior, nullptr);
                    EXPECT_TRUE(behavior->isAgainstOtherAmoeba);
                }
                ASSERT_TRUE(run.Play("shot boards_cardmatch.png\n"));
                midGameShot = true;
            } else {
                EXPECT_TRUE(games.cardMatchResult == "Tie!" || games.cardMatchResult.ends_with(" wins!"))
                    << games.cardMatchResult;
                EXPECT_TRUE(cardMatch->resultText.get()->gameObject().activeInHierarchy());
                ASSERT_TRUE(run.Play("shot boards_cardmatch_result.png\n"));
                resultShot = true;
            }
            continue;
        }
        ASSERT_TRUE(HideWhatCovers(run));
        ASSERT_TRUE(Tidy(run, boards));
    }
    EXPECT_TRUE(games.ticTacToeResult == "Tie!" || games.ticTacToeResult.ends_with(" wins!"))
        << games.ticTacToeResult;

    // The player at tic-tac-toe, once the amoebas have left it: the hints that came meanwhile are
    // hidden, then a tap on the idle board calls the closest amoeba: O against the player's X.
    ASSERT_TRUE(script.SkipTo("# The player at tic-tac-toe"));
    for (int tries = 0; ticTacToe->IsPlaying() || Covered(); ++tries) {
        ASSERT_LT(tries, 1200) << "the amoebas did not leave tic-tac-toe";
        WatchUntil(
            run, games, [&] { return !ticTacToe->IsPlaying(); }, 30);
        ASSERT_TRUE(HideWhatCovers(run));
        ASSERT_TRUE(Tidy(run, boards));
    }
    const auto cell = [&](int i, int j) {
        return ticTacToe->gridArea.get()->transform().TransformPoint(ticTacToe->MarkPosAtCell(i, j));
    };
    // A board just left rests a moment and takes no call: the player taps again a second later.
    for (int taps = 0; !ticTacToe->IsPlaying(); ++taps) {
        ASSERT_LT(taps, 6) << "no tap on the idle board called an amoeba" << game_run::Doings();
        ASSERT_TRUE(HideWhatCovers(run));
        ASSERT_TRUE(run.Play(TapAt(cell(1, 1))));
        if (!run.FramesUntil([&] { return ticTacToe->IsPlaying(); }, 60)) run.Frames(60);
    }
    TicTacToePlayerInfo* user =
        ticTacToe->PlayerAt(0)->IsUser() ? ticTacToe->PlayerAt(0) : ticTacToe->PlayerAt(1);
    TicTacToePlayerInfo* amoeba =
        user == ticTacToe->PlayerAt(0) ? ticTacToe->PlayerAt(1) : ticTacToe->PlayerAt(0);
    ASSERT_TRUE(user->IsUser());
    ASSERT_NE(amoeba->amoeba(), nullptr);
    EXPECT_EQ(user->symbolId(), TicTacToeItem::SymbolId::X);
    EXPECT_EQ(amoeba->symbolId(), TicTacToeItem::SymbolId::O);

    // The player's taps, the middle first, then the corners and the edges: each tap in the
    // player's turn on a free cell draws an X there; a tap in the amoeba's turn draws nothing.
    // The amoeba plays its O between them; the game ends on a line or a full grid.
    const int order[9][2] = {{1, 1}, {0, 0}, {2, 0}, {0, 2}, {2, 2}, {1, 0}, {0, 1}, {2, 1}, {1, 2}};
    int userMarks = 0;
    bool ticTacToeShot = false, triedOutOfTurn = false;
    // Whoever begins is drawn; when the amoeba begins it may win on its third O, after the
    // player's second X, so the picture is taken a mark earlier.
    std::optional<bool> amoebaBegan;
    for (int turn = 0; turn < 9 && !ticTacToe->IsFinished(); ++turn) {
        ASSERT_TRUE(run.FramesUntil(
            [&] { return ticTacToe->IsFinished() || ticTacToe->currentPlayer() == user; }, 3000))
            << "the amoeba's turn did not end; O marks " << Marks(*ticTacToe, TicTacToeItem::SymbolId::O);
        if (ticTacToe->IsFinished()) break;
        ASSERT_TRUE(HideWhatCovers(run));
        ASSERT_TRUE(Tidy(run, boards));
        if (!amoebaBegan) amoebaBegan = Marks(*ticTacToe, TicTacToeItem::SymbolId::O) > 0;
        if (!ticTacToeShot && userMarks == (*amoebaBegan ? 1 : 2)) {
            ASSERT_TRUE(run.Play("shot boards_tictactoe.png\n"));
            ticTacToeShot = true;
        }
        for (const auto& at : order) {
            if (ticTacToe->SymbolInCell(at[0], at[1]) != TicTacToeItem::SymbolId::None) continue;
            const int xs = Marks(*ticTacToe, TicTacToeItem::SymbolId::X);
            ASSERT_TRUE(run.Play(TapAt(cell(at[0], at[1]))));
            EXPECT_EQ(Marks(*ticTacToe, TicTacToeItem::SymbolId::X), xs + 1);
            userMarks += Marks(*ticTacToe, TicTacToeItem::SymbolId::X) - xs;
            break;
        }
        if (!triedOutOfTurn && !ticTacToe->IsFinished()) {
            // A tap on a free cell in the amoeba's turn draws nothing.
            for (const auto& at : order)
                if (ticTacToe->SymbolInCell(at[0], at[1]) == TicTacToeItem::SymbolId::None) {
                    const int xs = Marks(*ticTacToe, TicTacToeItem::SymbolId::X);
                    ASSERT_TRUE(run.Play(TapAt(cell(at[0], at[1]))));
                    EXPECT_EQ(Marks(*ticTacToe, TicTacToeItem::SymbolId::X), xs);
                    triedOutOfTurn = true;
                    break;
                }
        }
    }
    EXPECT_TRUE(ticTacToeShot);
    EXPECT_GE(userMarks, amoebaBegan.value_or(false) ? 2 : 3);
    ASSERT_TRUE(ticTacToe->IsFinished());
    run.Frames(30);
    ASSERT_TRUE(HideWhatCovers(run));
    ASSERT_TRUE(ticTacToe->IsFinished());
    ASSERT_TRUE(run.Play("shot boards_tictactoe_result.png\n"));
    const std::string result = ticTacToe->resultsText.get()->text();
    EXPECT_TRUE(result == "Tie!" || result.ends_with(" wins!")) << result;
    EXPECT_TRUE(ticTacToe->resultsText.get()->gameObject().activeInHierarchy());
    EXPECT_EQ(run.shots().size(), 4u + 5u) << "the first pond's and the boards' pictures";
    game_run::KeepPictures(run, "boards_");
}

// The player against an amoeba at card match, to the game's end: once the amoebas have left the
// board, a tap on it takes a seat for the player and calls the closest amoeba to the other. In the
// player's turns the player's taps turn two cards (the player remembers every card seen, so turns
// the pair it knows, else a card not seen yet and, when its match was seen, that match); in the
// amoeba's turns the amoeba turns its own. The board shows the result when the last pair is found.
TEST(BoardGames, ThePlayerPlaysCardMatchAgainstAnAmoebaToItsEnd) {
    GameRun run;
    NewPlayerBuysBothBoards(run, "# Card match's level");
    run.Frames(30);
    TicTacToeItem* ticTacToe = PlacedBoard<TicTacToeItem>();
    CardMatchItem* cardMatch = PlacedBoard<CardMatchItem>();
    ASSERT_NE(cardMatch, nullptr);
    AmoebaGames games{ticTacToe, cardMatch};
    const std::vector<PlaygroundItem*> boards{ticTacToe, cardMatch};
    // The player reaches for the board when nothing lies over the view, a banner neither, and the
    // board takes taps again a moment after the amoebas' game.
    const auto boardTakesTaps = [&] { return cardMatch->refractoryRemain <= 0; };
    for (int tries = 0; cardMatch->IsPlaying() || cardMatch->NumMissingPlayers() < 2 || Covered() ||
                        game_run::BannerShown() || !boardTakesTaps();
         ++tries) {
        ASSERT_LT(tries, 2400) << "the amoebas did not leave card match";
        WatchUntil(
            run, games, [&] { return !cardMatch->IsPlaying() && cardMatch->NumMissingPlayers() == 2; }, 30);
        ASSERT_TRUE(HideWhatCovers(run));
        ASSERT_TRUE(Tidy(run, boards));
        run.FramesUntil([&] { return !game_run::BannerShown() && boardTakesTaps(); }, 60);
    }
    ASSERT_TRUE(run.Play(TapAt(engine::Vector3(cardMatch->contentsCollider.get()->bounds().center(), 0))));
    ASSERT_TRUE(run.FramesUntil([&] { return cardMatch->IsPlaying(); }, 60 * 20));
    ASSERT_TRUE(cardMatch->HasUserPlayer());
    AmoebaMaker* opponent = nullptr;
    for (int seat = 0; seat < 2; ++seat)
        if (AmoebaMaker* amoeba = cardMatch->PlayerAt(seat)->amoeba()) opponent = amoeba;
    ASSERT_NE(opponent, nullptr);

    // Faces the player has seen, by card: a card's match is known once both were seen face up.
    std::vector<CardMatchCard*> seen;
    const auto remember = [&] {
        for (const auto& ref : cardMatch->flippedCards)
            if (CardMatchCard* card = ref.get();
                card && std::find(seen.begin(), seen.end(), card) == seen.end())
                seen.push_back(card);
    };
    const auto known = [&](CardMatchCard* card) {
        return std::find(seen.begin(), seen.end(), card) != seen.end();
    };
    const auto next = [&]() -> CardMatchCard* {
        std::vector<CardMatchCard*> up;
        for (const auto& ref : cardMatch->flippedCards) up.push_back(ref.get());
        // A card an amoeba lies over takes no tap of the player's (the amoeba takes it): the
        // player turns another one, or waits for the amoeba to move off.
        const auto clear = [](CardMatchCard* card) {
            const engine::Vector2 at(card->FaceObject()->transform().position());
            for (AmoebaMaker* amoeba : game_run::LiveAmoebas())
                for (const auto& sphere : amoeba->amoebaController()->spheres())
                    if (sphere.get() &&
                        glm::distance(at, engine::Vector2(sphere.get()->transform().position())) <
                            sphere.get()->Radius() + 2)
                        return false;
            return true;
        };
        const auto free = [&](CardMatchCard* card) {
            return card && !card->IsHidden() && std::find(up.begin(), up.end(), card) == up.end() &&
                   clear(card);
        };
        if (up.size() == 1) {
            CardMatchCard* match = up[0] ? up[0]->matchingCard.get() : nullptr;
            if (free(match) && known(match)) return match;
        } else {
            for (CardMatchCard* card : seen)
                if (free(card) && free(card->matchingCard.get()) && known(card->matchingCard.get()))
                    return card;
        }
        for (const auto& ref : cardMatch->cards)
            if (free(ref.get()) && !known(ref.get())) return ref.get();
        for (const auto& ref : cardMatch->cards)
            if (free(ref.get())) return ref.get();
        return nullptr;
    };
    int playerFlips = 0;
    bool opponentSeen = false;
    const int64_t from = engine::Time::frameCount();
    while (!cardMatch->IsFinished()) {
        ASSERT_LT(engine::Time::frameCount() - from, 60 * 60 * 10) << "the game did not end";
        ASSERT_TRUE(cardMatch->HasUserPlayer()) << "the player's seat was lost";
        WatchUntil(
            run, games,
            [&] {
                remember();
                return cardMatch->IsFinished() ||
                       (cardMatch->IsUsersTurn() &&
                        cardMatch->currentState == CardMatchItem::GameState::WaitingForSelection &&
                        cardMatch->flippedCards.size() < 2) ||
                       Covered();
            },
            60);
        if (cardMatch->IsFinished()) break;
        ASSERT_TRUE(HideWhatCovers(run));
        if (!opponentSeen && !cardMatch->IsUsersTurn()) {
            EXPECT_TRUE(game_run::Seen(opponent->gameObject())) << "the amoeba at the board";
            opponentSeen = true;
        }
        if (!cardMatch->IsUsersTurn() ||
            cardMatch->currentState != CardMatchItem::GameState::WaitingForSelection)
            continue;
        CardMatchCard* card = next();
        if (!card) {
            // Every card left lies under an amoeba for now.
            run.Frames(30);
            continue;
        }
        const size_t up = cardMatch->flippedCards.size();
        ASSERT_TRUE(run.Play(TapAt(card->FaceObject()->transform().position()) + "wait 2\n"));
        remember();
        EXPECT_EQ(cardMatch->flippedCards.size(), up + 1)
            << "the player's tap turns " << card->GridPosition();
        ++playerFlips;
    }
    EXPECT_GE(playerFlips, 2);
    EXPECT_TRUE(opponentSeen);
    run.Frames(60);
    ASSERT_TRUE(HideWhatCovers(run));
    engine::ui::Text* result = cardMatch->resultText.get();
    ASSERT_NE(result, nullptr);
    ASSERT_TRUE(result->gameObject().activeInHierarchy());
    EXPECT_TRUE(result->text() == "Tie!" || result->text().ends_with(" wins!")) << result->text();
    EXPECT_TRUE(game_run::Legible(*result));
    EXPECT_TRUE(game_run::Seen(cardMatch->gameObject()));
}

}  // namespace
