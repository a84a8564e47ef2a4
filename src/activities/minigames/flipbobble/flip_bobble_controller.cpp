// The round of Veri vad Uveduz: states, settings, score, coins, texts and life markers.

#include "activities/minigames/flipbobble/flip_bobble_controller.h"

#include <algorithm>
#include <cmath>

#include "activities/minigames/flipbobble/flip_bobble_game_manager.h"
#include "activities/minigames/flipbobble/flip_bobble_item.h"
#include "activities/minigames/mini_game_dialogs.h"
#include "activities/minigames/mini_game_menu.h"
#include "activities/minigames/mini_game_round_pieces.h"
#include "activities/minigames/mini_game_tutorial.h"
#include "base/ui/text/text_glyph_preloader.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/number_format.h"
#include "engine/core/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout_rebuilder.h"

namespace FlipBobbleGame {

// Gives null when there is no manager or it is of another type, so callers check the result.
FlipBobbleGameManager* FlipBobbleController::flipBobbleManager() const {
    return dynamic_cast<FlipBobbleGameManager*>(gameManager());
}

int FlipBobbleController::levelNumber() const {
    return CurrentLevelInfo ? CurrentLevelInfo->levelNumber() : 0;
}

// Picks the level and with it the figure to play. For an unknown number it logs an error and
// leaves the earlier level and figure in place.
void FlipBobbleController::setLevelNumber(int number) {
    FlipBobbleGameManager* manager = flipBobbleManager();
    FlipBobbleLevelInfo* level = manager ? manager->GetFlipBobbleLevelInfo(number) : nullptr;
    if (!level) {
        engine::Log::Error("Could not get level info for level " + std::to_string(number));
        return;
    }
    // Two members, differing only in their first letter, hold the same level and must be set
    // together.
    CurrentLevelInfo = level;
    currentLevelInfo = level;
    bobbleItem = level->bobbleHeadItem;
}

// Whole steps of distance plus extra points: with 25 reached, 10 per point and 5 extra, the score
// is 2 + 5 = 7. It rests on the greatest distance, so falling back does not lower it. The distance
// per point must not be zero.
int FlipBobbleController::CurrentScore() const {
    return int(std::floor(maxDistanceReached / distanceForScore)) + additionalScore;
}

// The figure's remaining boosts serve as lives, so the life markers and the last-life warning
// follow them.
int FlipBobbleController::LivesRemaining() const {
    const FlipBobbleItem* figure = bobbleItem.get();
    return figure ? figure->remainingBoosts() : 0;
}

engine::Vector2 FlipBobbleController::FigurePosition() const {
    const FlipBobbleItem* figure = bobbleItem.get();
    return figure ? figure->GetPosition() : engine::Vector2(0.0f);
}

// ---- Creation

void FlipBobbleController::Awake() {
    MiniGameController::Awake();
    setLevelNumber(0);
    if (engine::ui::Text* record = recordText.get()) initialHighScoreColor = record->color();
    // Collects the figures and switches them all off; ResetGame later switches on the one of the
    // chosen level.
    allBobbleHeads.clear();
    for (FlipBobbleItem* figure : gameObject().GetComponentsInChildren<FlipBobbleItem>(true)) {
        allBobbleHeads.emplace_back(*figure);
        figure->gameObject().SetActive(false);
    }
    if (engine::ui::Text* overlay = playgroundOverlayText.get()) {
        // Only the alpha changes, so the overlay text keeps its colour while it is invisible.
        engine::Color clear = overlay->color();
        clear.a = 0;
        overlay->setColor(clear);
    }
    if (MiniGame::MiniGameTutorialScreen* tutorial = tutorialScreen.get()) {
        // The callbacks look the controller up through this reference each time they run, and do
        // nothing if it yields null.
        engine::Ref<FlipBobbleController> self(*this);
        tutorial->onComplete.push_back([self](MiniGame::MiniGameTutorialScreen*) {
            FlipBobbleController* controller = self.get();
            if (!controller) return;
            if (MiniGame::MiniGameManager* manager = controller->gameManager())
                manager->SetHasSeenTutorial(true);
            // RestartGame has already chosen the level and noted the record before it opened the
            // tutorial, so only its second half is run here.
            controller->RestartGameImmediate();
        });
        tutorial->onStep.push_back([self](MiniGame::MiniGameTutorialScreen*, int order) {
            if (FlipBobbleController* controller = self.get()) controller->TutorialStep(order);
        });
    }
    LoadSettings();
    SetupItemsInfo();
}

// Loading and applying belong together: the figures hold their own copies of these values and
// would otherwise keep the old ones.
void FlipBobbleController::LoadSettings() {
    settings = MiniGameController::LoadSettings<FlipBobbleSettings>();
    ApplyFigureSettings();
}

void FlipBobbleController::ApplyFigureSettings() {
    // Counted afresh on each call, so the maximum can also shrink when new settings give fewer
    // boosts.
    maxLifeMarkers = 0;
    FlipBobbleGameManager* manager = flipBobbleManager();
    const int levels = manager ? manager->NumberOfLevels() : 0;
    for (int n = 0; n < levels; ++n) {
        FlipBobbleLevelInfo* level = manager->GetFlipBobbleLevelInfo(n);
        FlipBobbleItem* figure = level ? level->bobbleHeadItem.get() : nullptr;
        // A level without a figure is logged and skipped, and the rest still get their settings.
        if (!level || !figure) {
            engine::Log::Error("Could not get level info for level " + std::to_string(n));
            continue;
        }
        // These values stay in force for a figure type that has no case below.
        float torqueMultiplier = 1.5f, forceMultiplier = 1.5f;
        int boosts = 5;
        switch (figure->bobbleType) {
            case FlipBobbleItem::BobbleType::Tovak:
                torqueMultiplier = settings.tovakTorqueMultiplier;
                forceMultiplier = settings.tovakForceMultiplier;
                boosts = settings.tovakBoosts;
                break;
            case FlipBobbleItem::BobbleType::Brenn:
                torqueMultiplier = settings.brennTorqueMultiplier;
                forceMultiplier = settings.brennForceMultiplier;
                boosts = settings.brennBoosts;
                break;
            case FlipBobbleItem::BobbleType::Dorvil:
                torqueMultiplier = settings.dorvilTorqueMultiplier;
                forceMultiplier = settings.dorvilForceMultiplier;
                boosts = settings.dorvilBoosts;
                break;
            case FlipBobbleItem::BobbleType::Saskor:
                torqueMultiplier = settings.saskorTorqueMultiplier;
                forceMultiplier = settings.saskorForceMultiplier;
                boosts = settings.saskorBoosts;
                break;
            case FlipBobbleItem::BobbleType::Felmaro:
                torqueMultiplier = settings.felmaroTorqueMultiplier;
                forceMultiplier = settings.felmaroForceMultiplier;
                boosts = settings.felmaroBoosts;
                break;
            default:
                engine::Log::Error("No handler for setting starting boosts and forces for bobble head type " +
                                   std::to_string(int(figure->bobbleType)));
                break;
        }
        figure->boostTorqueMultiplier = torqueMultiplier;
        figure->boostForceMultiplier = forceMultiplier;
        figure->startingBoosts = boosts;
        // The largest stock of any figure: boosts of 5, 3 and 7 give 7. CreateLifeMarker passes it
        // on, so the markers are fitted for the same number whichever figure plays.
        maxLifeMarkers = std::max(maxLifeMarkers, boosts);
    }
}

void FlipBobbleController::Start() {
    if (MiniGame::MiniGameCountdown* c = countdown.get()) c->gameObject().SetActive(false);
    CreateObjectPools();
    ResetGame();
    // Update does nothing outside Playing, so the round stands still until a restart leads through
    // the countdown.
    StartState(GameState::Paused);
    MiniGame::MiniGameManager* manager = gameManager();
    // The comma and the space are needed because numbers are shown with digit grouping and next to
    // words.
    const std::string digits = " 0123456789,";
    // Labels that are missing or have no preloader are passed over.
    const auto preload = [](engine::ui::Text* label, const std::string& glyphs) {
        if (!label) return;
        if (auto* preloader = label->GetComponent<TextGlyphPreloader>()) {
            preloader->loadGlyphs = glyphs;
            preloader->setDelayPreload(false);
        }
    };
    // The record label also shows the level's title, so the titles of the levels are added to its
    // glyphs.
    preload(recordText.get(),
            recordString + digits + (manager ? manager->ConcatGameLevelsTitleStrings() : ""));
    preload(mainText.get(), scoreString + digits);
    preload(coinsText.get(), digits);
    if (engine::ui::Canvas* canvas = manager ? manager->mainCanvas.get() : nullptr)
        engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(
            engine::ui::RectTransform::Of(canvas->gameObject()));
    // Set last, once the pools exist and the first reset is done.
    started_ = true;
}

// ---- Round flow

void FlipBobbleController::RestartGame(int number) {
    // A round broken off midway is reported with its time now, before ResetGame sets the time back
    // to zero.
    if (currentState == GameState::Playing) RegisterMiniGameEnded(elapsed);
    MiniGameController::RestartGame(number);
    if (MiniGame::MiniGameCountdown* c = countdown.get()) c->StopCountdown();
    // A negative number means playing the current level again.
    if (number >= 0) setLevelNumber(number);
    // The record as it stood before the round. UpdateUI compares the score with this copy, so a
    // change of the stored record during the round does not affect the new-record colour.
    startedRecord = CurrentLevelInfo ? CurrentLevelInfo->userRecord : 0;
    MiniGame::MiniGameManager* manager = gameManager();
    MiniGame::MiniGameTutorialScreen* tutorial = tutorialScreen.get();
    // The tutorial is skipped if there is none or if the manager says it has been seen. Without a
    // manager it is shown on every restart.
    if (!tutorial || (manager && manager->HasSeenTutorial())) {
        RestartGameImmediate();
        return;
    }
    StartState(GameState::Paused);
    if (MiniGame::MiniGameMenu* m = menu.get()) m->CollapseAndDisableMenuButtons();
    tutorial->StartTutorial();
}

// The countdown begins inside the callback, whatever result the advert reports.
void FlipBobbleController::RestartGameImmediate() {
    engine::Ref<FlipBobbleController> self(*this);
    LaunchAdIfRequired([self](AdvertisingManager::AdShowResult) {
        if (FlipBobbleController* controller = self.get()) {
            controller->SendGameStartedAnalytics();
            controller->StartState(GameState::CountingDown);
        }
    });
}

void FlipBobbleController::CountdownFinished(MiniGame::MiniGameCountdown*) {
    StartState(GameState::Playing);
}

// Widens the base version with the shared marker count; a null marker is passed back as it is.
MiniGame::MiniGameLifeMarker* FlipBobbleController::CreateLifeMarker() {
    MiniGame::MiniGameLifeMarker* marker = MiniGameController::CreateLifeMarker();
    if (marker) marker->overrideFitNumberInContainer = maxLifeMarkers;
    return marker;
}

void FlipBobbleController::StartState(GameState state) {
    // Set before the switch, so whatever the cases call already sees the new state.
    currentState = state;
    FlipBobbleItem* figure = bobbleItem.get();
    switch (state) {
        case GameState::CountingDown:
            // The reset comes first because it clears the score and time of the last round and
            // leaves the figure paused; the figure moves only when Playing unpauses it.
            ResetGame();
            RegisterMiniGameStarted();
            if (MiniGame::MiniGameMenu* m = menu.get()) m->ExpandMenuButtonsIfNotExpanded(false);
            // Items left from the last round are put away before the first scenery of the new one
            // is placed.
            InactivateAllBackgroundItems();
            InactivateAllForegroundItems();
            CreateInitialBackgroundItems();
            SetupRecordLine();
            if (MiniGame::MiniGameCountdown* c = countdown.get()) {
                c->gameObject().SetActive(true);
                c->StartCountdown();
            }
            break;
        case GameState::Playing:
            if (figure) figure->Unpause();
            break;
        case GameState::Paused:
            if (figure) figure->Pause();
            break;
        case GameState::GameEnded:
            EndRound();
            break;
    }
}

// Brings figure, counters, one-time sound flags, view and item info back to the start of a round.
// It does not change the state.
void FlipBobbleController::ResetGame() {
    FlipBobbleItem* current = bobbleItem.get();
    for (const auto& held : allBobbleHeads)
        if (FlipBobbleItem* figure = held.get()) figure->gameObject().SetActive(figure == current);
    coins = 0;
    coinsUI = 0;
    prevCoinsUI = 0;
    // The argument must be false: the shown and previous counts are both 0 here, so a check for
    // change would leave the last round's number on screen.
    UpdateCoinsUI(false);
    additionalScore = 0;
    maxDistanceReached = 0;
    playedGameWarning = false;
    playedNewRecord = false;
    elapsed = 0;
    // Forgets the tracked pointer, so a touch from the last round is not carried into the new one.
    trackPointerId = emptyPointerId;
    if (current) {
        current->Restart();
        current->Pause();
    }
    ResetView();
    for (GameItemInfo& info : foregroundItemsInfo) info.Reset();
    // Done after the item info has been reset, so that switching the coins off has the last word.
    if (settings.maxCoins < 1) DisableAllCoins();
}

void FlipBobbleController::EndRound() {
    RegisterMiniGameEnded(elapsed);
    if (MiniGame::MiniGameCountdown* c = countdown.get()) c->StopCountdown();
    // Score and record are read before the score is submitted below, so the comparison uses the
    // record from before this result.
    const int score = CurrentScore();
    const int record = CurrentLevelInfo ? CurrentLevelInfo->userRecord : 0;
    std::string message;
    if (score <= record) {
        // The points still needed to beat the record, not to equal it: a score of 8 against 10
        // gives 3. A tie gives 1, which takes the singular.
        const int d = record - score + 1;
        message = engine::StringFormat(missedMessageString, d, d == 1 ? "" : "s");
    }
    PlaySoundEffect(endGameAudio, 1);
    // Coins are awarded before the manager is checked, so this step does not depend on having one.
    AwardCoins(coins);
    MiniGame::MiniGameManager* manager = gameManager();
    if (!manager) return;
    // The message is empty when the record was beaten. It is a local string passed by address,
    // valid only until this method returns.
    if (MiniGame::MiniGameEndScreen* end = manager->endScreen.get())
        end->SetDataAndShow(score > record, CurrentLevelInfo, score, coins, &message);
    // A round with neither points nor coins is not submitted.
    if (score > 0 || coins >= 1) manager->SubmitScore(levelNumber(), score, coins, elapsed);
}

// Stops or resumes the engine's time without touching the round's state. Any scale other than 0
// becomes 0, and resuming gives 1, not the earlier scale.
void FlipBobbleController::TogglePause() {
    const float scale = engine::Time::timeScale() == 0 ? 1.0f : 0.0f;
    engine::Time::setTimeScale(scale);
    engine::Log::Info("Toggle pause " + engine::StringFormat("{0}", scale));
}

// UpdateUI asks for this on each call while the score is above the record; the flag lets the sound
// play once per round.
void FlipBobbleController::PlayNewRecord() {
    if (playedNewRecord) return;
    playedNewRecord = true;
    PlaySoundEffect(newRecordAudio, 1);
}

// ---- Frame

void FlipBobbleController::Update() {
    if (currentState != GameState::Playing) return;
    elapsed += double(engine::Time::deltaTime());
    // The countdown's last word goes once its backdrop has faded.
    if (MiniGame::MiniGameCountdown* c = countdown.get();
        c && c->gameObject().activeSelf() && elapsed > double(MiniGame::MiniGameCountdown::fadeOutDuration))
        c->gameObject().SetActive(false);
    ProcessTouches();
    CreateBackgroundItems();
    CreateForegroundItems();
    // The end is checked last, after this frame's touches and new items have been handled.
    CheckEndOfGame();
}

// ---- Texts and markers

void FlipBobbleController::UpdateUI() {
    const int score = CurrentScore();
    if (engine::ui::Text* label = mainText.get()) {
        const std::string text = engine::StringFormat("{0} {1}", scoreString, score);
        // The text is set only when it differs, as this method builds it anew on each call.
        if (label->text() != text) label->setText(text);
    }
    UpdateCoinsUI(true);
    SetTimeText(timeRemainingText.get(), elapsed);
    const int record = CurrentLevelInfo ? CurrentLevelInfo->userRecord : 0;
    if (engine::ui::Text* label = recordText.get()) {
        // Strictly greater, so equalling the record neither changes the colour nor plays the
        // sound.
        if (score > startedRecord) {
            if (currentState == GameState::Playing) PlayNewRecord();
            label->setColor(newHighScoreColor);
        } else {
            label->setColor(initialHighScoreColor);
        }
        // During play the number follows the score once it passes the record: with a record of 40
        // and a score of 43 it shows 43. After the end it shows the stored record.
        const int shown = currentState == GameState::GameEnded ? record : std::max(score, record);
        const std::string title = CurrentLevelInfo ? CurrentLevelInfo->title() : "";
        SetLevelText(engine::StringFormat("{0} {1} {2:N0}", title, recordString, shown), true);
    }
    UpdateLifeMarkers();
}

// Lets the shown coins count up towards the real number, while a drop is taken over at once. With
// 5 coins, 2 shown, a speed of 4 and a frame of 0.25 seconds, the shown number becomes 3. The
// minimum keeps it from running past the real count.
void FlipBobbleController::UpdateCoinsUI(bool onlyIfChanged) {
    if (coinsUI > float(coins)) {
        coinsUI = float(coins);
    } else if (coinsUI < float(coins)) {
        coinsUI = std::min(float(coins), coinsUI + coinsUISpeed * engine::Time::deltaTime());
        // The sound plays when the rounded number changes, at most once per call. It compares with
        // the previous number, so it must come before that is updated below.
        if (int(std::lround(coinsUI)) != prevCoinsUI) PlaySoundEffect(coinAudio, 1);
    }
    const int shown = int(std::lround(coinsUI));
    if (onlyIfChanged && shown == prevCoinsUI) return;
    prevCoinsUI = shown;
    if (engine::ui::Text* label = coinsText.get()) label->setText(engine::StringFormat("{0:n0}", shown));
}

void FlipBobbleController::SetLevelText(const std::string& text, bool onlyIfChanged) {
    engine::ui::Text* label = recordText.get();
    if (!label || (onlyIfChanged && label->text() == text)) return;
    label->setText(text);
}

void FlipBobbleController::SetTimeText(engine::ui::Text* text, double seconds) {
    if (!text) return;
    // Seconds are rounded to the nearest tick, so a sum of frame times that falls slightly short
    // does not lose one by truncation.
    const std::string shown = TimeString(engine::TimeSpan::FromTicks(
        int64_t(std::llround(seconds * double(engine::TimeSpan::TicksPerSecond)))));
    if (text->text() != shown) text->setText(shown);
}

void FlipBobbleController::UpdateLifeMarkers() {
    const int remaining = LivesRemaining();
    // This method hides the base one of the same name, so the call has to name the class.
    MiniGameController::UpdateLifeMarkers(remaining);
    // Warns once per round, when exactly one boost is left. Gaining boosts and dropping to one
    // again stays silent, since only ResetGame clears the flag.
    if (remaining == 1 && !playedGameWarning) {
        playedGameWarning = true;
        PlaySoundEffect(gameWarningAudio, 1);
    }
}

}  // namespace FlipBobbleGame
