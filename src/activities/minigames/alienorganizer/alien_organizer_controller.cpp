/*
 * Runs timed rounds of the minigame as a small state machine. RestartGame picks the field and
 * leads either to the tutorial or, through an ad step, to the CountDown state, which resets score,
 * coins and clock; CountdownFinished then starts Playing. Update lowers the remaining time while
 * Playing, refreshes the texts and slider, and enters GameEnded when time runs out, where
 * EndOfRound pays out and submits. The current field and level info are shared by these steps, so
 * ShowField must set them before a round takes its duration and record from them.
 */
#include "activities/minigames/alienorganizer/alien_organizer_controller.h"

#include <algorithm>
#include <cmath>

#include "activities/minigames/alienorganizer/alien_organizer_controls.h"
#include "activities/minigames/alienorganizer/alien_organizer_field.h"
#include "activities/minigames/alienorganizer/alien_organizer_game_manager.h"
#include "activities/minigames/mini_game_dialogs.h"
#include "activities/minigames/mini_game_menu.h"
#include "activities/minigames/mini_game_round_pieces.h"
#include "activities/minigames/mini_game_tutorial.h"
#include "activities/toys/wildlife/alien_ship_item.h"
#include "base/ui/text/text_glyph_preloader.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/number_format.h"
#include "engine/core/random.h"
#include "engine/core/time.h"

namespace AlienOrganizerGame {

// ---- Settings

namespace {

// Reads into a copy, so a failed read or a negative number leaves the caller's value as it was.
// Zero is accepted.
bool ReadCount(const nlohmann::json& data, std::string_view key, int32_t& value) {
    int32_t read = value;
    if (!MiniGame::MiniGameSettings::GetInt(data, key, read)) return false;
    if (read < 0) {
        engine::Log::Warning("AlienOrganizerSettings: " + std::string(key) + " is negative");
        return false;
    }
    value = read;
    return true;
}

const char* StateName(AlienOrganizerController::GameState state) {
    switch (state) {
        case AlienOrganizerController::GameState::Paused:
            return "Paused";
        case AlienOrganizerController::GameState::CountDown:
            return "CountDown";
        case AlienOrganizerController::GameState::Playing:
            return "Playing";
        case AlienOrganizerController::GameState::Tutorial:
            return "Tutorial";
        case AlienOrganizerController::GameState::GameEnded:
            return "GameEnded";
    }
    return "unknown";
}

}  // namespace

// The chain stops at the first key that fails, and keys before it have already been stored. A
// false result therefore doesn't mean that the settings are unchanged.
bool AlienOrganizerController::AlienOrganizerSettings::ProcessData(const nlohmann::json& data) {
    if (!MiniGameSettings::ProcessData(data)) return false;
    return ReadCount(data, "level0Coins", level0Coins) && ReadCount(data, "level1Coins", level1Coins) &&
           ReadCount(data, "level2Coins", level2Coins) && ReadCount(data, "coinValue", coinValue);
}

// ---- Properties

void AlienOrganizerController::SetCurrentScore(int score) {
    _score = score;
    if (engine::ui::Text* text = scoreText.get()) text->setText(engine::StringFormat(scoreString, _score));
}

// The n0 format groups thousands, so 1234 shows as "1,234"; this is why the glyphs preloaded in
// Start include a comma. The value is kept even when there is no text to show it.
void AlienOrganizerController::setCoins(int value) {
    _coins = value;
    if (engine::ui::Text* text = coinsText.get()) text->setText(engine::StringFormat("{0:n0}", _coins));
}

AlienOrganizerField* AlienOrganizerController::CurrentField() const {
    return currentField_.get();
}

// Null when there is no manager or it is of another type, so callers have to check the result.
AlienOrganizerGameManager* AlienOrganizerController::Manager() const {
    return dynamic_cast<AlienOrganizerGameManager*>(gameManager());
}

// Depends on the current field, so the answer can change when ShowField switches levels. Without a
// field a round lasts 45 seconds.
float AlienOrganizerController::GameDuration() const {
    if (const AlienOrganizerField* field = currentField_.get()) return field->gameDuration;
    return 45;
}

// Tells how many more points would have beaten the record, not merely equalled it. With a record
// of 10 and a score of 7 the number is 10 - 7 + 1 = 4. A tie gives 1, which also drops the plural
// "s". A score above the record gives an empty message.
std::string AlienOrganizerController::MissedRecordMessage(const std::string& format, int record, int score) {
    if (score > record) return "";
    const int missedBy = record - score + 1;
    return engine::StringFormat(format, missedBy, missedBy == 1 ? "" : "s");
}

// ---- Creation

void AlienOrganizerController::Awake() {
    MiniGameController::Awake();
}

void AlienOrganizerController::Start() {
    engine::Ref<AlienOrganizerController> self(*this);
    if (MiniGame::MiniGameTutorialScreen* tutorial = tutorialScreen.get())
        tutorial->onComplete.push_back([self](MiniGame::MiniGameTutorialScreen*) {
            // The callback can outlive the controller, so it goes through the reference and gives
            // up if the controller is gone.
            AlienOrganizerController* controller = self.get();
            if (!controller) return;
            // The tutorial must be marked as seen before the restart, or RestartGame would lead
            // straight back into the Tutorial state. The -1 keeps the current field instead of
            // choosing a level.
            if (MiniGame::MiniGameManager* manager = controller->gameManager())
                manager->SetHasSeenTutorial(true);
            controller->RestartGame(-1);
        });
    // Loaded before any items are created, so that each field already has its coin count when
    // CreateItems runs.
    LoadSettings();
    if (MiniGame::MiniGameCountdown* c = countdown.get()) c->gameObject().SetActive(false);
    SetCurrentScore(0);
    setCoins(0);
    // The colour must be saved before ShowField, which sets the record text back to
    // initialRecordColor.
    if (engine::ui::Text* record = recordText.get()) initialRecordColor = record->color();
    ShowField(initialField);
    if (AlienOrganizerField* field = currentField_.get()) field->CreateItems();
    PlaceShipAtStart(currentField_.get());
    if (AlienOrganizerControls* c = controls.get()) c->ImmediateCenter();

    MiniGame::MiniGameManager* manager = gameManager();
    // The space and comma are there along with the digits because formatted numbers and lines use
    // them.
    const std::string digits = " 0123456789,";
    auto preload = [](engine::ui::Text* text, const std::string& glyphs) {
        if (!text) return;
        if (auto* preloader = text->gameObject().GetComponent<TextGlyphPreloader>()) {
            preloader->loadGlyphs = glyphs;
            preloader->setDelayPreload(false);
        }
    };
    preload(recordText.get(),
            recordString + digits + (manager ? manager->ConcatGameLevelsTitleStrings() : ""));
    preload(scoreText.get(), scoreString + digits);
    preload(coinsText.get(), digits);
    StartState(GameState::Paused);
}

// Copies the coin counts from the settings into the fields, matching them by level index. A level
// of another type is logged and skipped.
void AlienOrganizerController::LoadSettings() {
    settings = MiniGameController::LoadSettings<AlienOrganizerSettings>();
    MiniGame::MiniGameManager* manager = gameManager();
    const int levels = manager ? manager->NumberOfLevels() : 0;
    for (int n = 0; n < levels; ++n) {
        auto* level = dynamic_cast<AlienOrganizerLevelInfo*>(manager->GetLevelInfo(n));
        if (!level) {
            engine::Log::Info("Found null level number " + std::to_string(n) +
                              " in AlienOrganizerController");
            continue;
        }
        AlienOrganizerField* field = level->field.get();
        int coins = 0;
        switch (n) {
            case 0:
                coins = settings.level0Coins;
                break;
            case 1:
                coins = settings.level1Coins;
                break;
            case 2:
                coins = settings.level2Coins;
                break;
            // A level from index 3 on has no setting, so its field gets 0 coins, replacing
            // whatever count it had.
            default:
                engine::Log::Info("No coin settings for Zorev Oderudidu level number " + std::to_string(n));
                break;
        }
        if (field) field->numberOfCoins = coins;
    }
    if (tutorialLevelInfo)
        if (AlienOrganizerField* field = tutorialLevelInfo->field.get())
            field->numberOfCoins = settings.tutorialCoins;
}

// ---- The round

void AlienOrganizerController::PlaceShipAtStart(AlienOrganizerField* field) {
    AlienShipItem* ship = alienShip.get();
    if (field && ship) field->PositionAtAlienStart(ship->transform());
}

void AlienOrganizerController::ShowField(int levelNumber) {
    AlienOrganizerGameManager* manager = Manager();
    if (!manager) {
        engine::Log::Error("AlienOrganizerController: the game manager is not an AlienOrganizerGameManager");
        return;
    }
    CurrentLevelInfo = manager->ShowField(levelNumber);
    currentLevelInfo = CurrentLevelInfo;
    // A level without a field leaves an empty reference here rather than the previous level's
    // field, and GameDuration then falls back to its default.
    currentField_ = CurrentLevelInfo && CurrentLevelInfo->field.get() ? CurrentLevelInfo->field
                                                                      : engine::Ref<AlienOrganizerField>();
    // A snapshot for the record text's colour: Update compares the score with this value and not
    // with the level's userRecord, which may change later.
    startingRecord = CurrentLevelInfo ? CurrentLevelInfo->userRecord : 0;
    if (engine::ui::Text* record = recordText.get()) record->setColor(initialRecordColor);
    playedNewRecord = false;
    // One above the first value to beep at, since Update looks at this value minus one. With a
    // duration of 3 it starts at 4, and the beeps come as the remaining time reaches 3, 2, 1 and
    // 0.
    lastEndOfGameCountdownValue = endOfGameCountDownDuration + 1;
    PlaceShipAtStart(currentField_.get());
}

void AlienOrganizerController::RestartGame(int levelNumber) {
    // Closes a round that is cut short, with the time played so far: 45 seconds with 30 remaining
    // counts as 15. This has to come before ShowField, because GameDuration would then answer for
    // the new field.
    if (gameState == GameState::Playing) RegisterMiniGameEnded(double(GameDuration()) - remain);
    MiniGameController::RestartGame(levelNumber);
    if (levelNumber >= 0) ShowField(levelNumber);
    if (tutorialLevelInfo)
        if (AlienOrganizerField* tutorial = tutorialLevelInfo->field.get()) tutorial->ShowField(false);
    if (MiniGame::MiniGameCountdown* c = countdown.get()) c->StopCountdown();
    MiniGame::MiniGameManager* manager = gameManager();
    if (manager && !manager->HasSeenTutorial()) {
        StartState(GameState::Tutorial);
        return;
    }
    // Entering the tutorial hides all fields, and a restart with -1 skips ShowField, so the
    // current field may need to be switched on again here.
    if (AlienOrganizerField* field = currentField_.get(); field && !field->gameObject().activeSelf())
        field->gameObject().SetActive(true);
    RestartGameImmediate();
}

// The round begins in the callback, not on return from this method. Until it runs, gameState keeps
// its old value.
void AlienOrganizerController::RestartGameImmediate() {
    engine::Ref<AlienOrganizerController> self(*this);
    LaunchAdIfRequired([self](AdvertisingManager::AdShowResult) {
        AlienOrganizerController* controller = self.get();
        if (!controller) return;
        if (MiniGame::MiniGameMenu* m = controller->menu.get()) m->ExpandMenuButtonsIfNotExpanded(false);
        controller->SendGameStartedAnalytics();
        controller->StartState(GameState::CountDown);
    });
}

void AlienOrganizerController::CountdownFinished(MiniGame::MiniGameCountdown*) {
    StartState(GameState::Playing);
}

// The state is stored before its entry work runs, so anything called from the cases below already
// sees the new one. Paused and Playing need no entry work, as Update acts on gameState itself.
void AlienOrganizerController::StartState(GameState state) {
    gameState = state;
    switch (state) {
        case GameState::Paused:
        case GameState::Playing:
            break;
        case GameState::CountDown: {
            RegisterMiniGameStarted();
            SetCurrentScore(0);
            setCoins(0);
            // The clock is filled here but doesn't move until Playing, so the countdown costs no
            // playing time.
            remain = double(GameDuration());
            AlienOrganizerField* field = currentField_.get();
            if (field) field->CreateItems();
            PlaceShipAtStart(field);
            if (AlienShipItem* ship = alienShip.get()) ship->StartPlayerControlled();
            if (MiniGame::MiniGameCountdown* c = countdown.get()) {
                // Start and EndOfRound switch the countdown object off, so it has to be active
                // again before it is started.
                c->gameObject().SetActive(true);
                c->StartCountdown();
            }
            if (AlienOrganizerControls* c = controls.get()) c->numSkipCenterCameraFrames = 2;
            if (MiniGame::MiniGameMenu* m = menu.get()) m->ExpandMenuButtonsIfNotExpanded(false);
            break;
        }
        case GameState::Tutorial: {
            if (AlienOrganizerGameManager* manager = Manager()) manager->HideAllFields();
            if (MiniGame::MiniGameMenu* m = menu.get()) m->CollapseAndDisableMenuButtons();
            AlienOrganizerField* tutorial = tutorialLevelInfo ? tutorialLevelInfo->field.get() : nullptr;
            if (tutorial) {
                tutorial->ShowField(true);
                tutorial->CreateItems();
                PlaceShipAtStart(tutorial);
            }
            if (AlienShipItem* ship = alienShip.get()) ship->StartPlayerControlled();
            if (MiniGame::MiniGameTutorialScreen* screen = tutorialScreen.get()) screen->StartTutorial();
            break;
        }
        case GameState::GameEnded:
            EndOfRound();
            break;
        default:
            engine::Log::Info(std::string("No case statement for state ") + StateName(state));
            break;
    }
}

void AlienOrganizerController::EndOfRound() {
    // The last frame can take remain slightly below zero, so the duration may come out a little
    // longer than the field's own.
    const double duration = double(GameDuration()) - remain;
    RegisterMiniGameEnded(duration);
    if (MiniGame::MiniGameCountdown* c = countdown.get()) {
        c->StopCountdown();
        c->gameObject().SetActive(false);
    }
    const int score = CurrentScore();
    // Record, message and end screen are all worked out before SubmitScore, so they compare the
    // score with the record as it stood before this round was submitted.
    const int record = CurrentLevelInfo ? CurrentLevelInfo->userRecord : 0;
    const std::string message = MissedRecordMessage(missedRecordString, record, score);
    PlaySoundEffect(gameEndAudio, 1.0f);
    AwardCoins(coins());
    MiniGame::MiniGameManager* manager = gameManager();
    if (manager && manager->endScreen.get())
        manager->endScreen->SetDataAndShow(record < score, CurrentLevelInfo, score, coins(), &message);
    // A round with neither points nor coins is not submitted.
    if (manager && CurrentLevelInfo && (score > 0 || coins() > 0))
        manager->SubmitScore(CurrentLevelInfo->levelNumber(), score, coins(), duration);
}

// The sound plays on the first point above the record, for example at 11 when the record is 10,
// and playedNewRecord keeps it from repeating with each later point. Tutorial captures don't
// count.
void AlienOrganizerController::AddScore() {
    if (gameState == GameState::Tutorial) return;
    SetCurrentScore(CurrentScore() + 1);
    const int record = CurrentLevelInfo ? CurrentLevelInfo->userRecord : 0;
    if (CurrentScore() > record && !playedNewRecord) {
        PlaySoundEffect(newRecordAudio, 1.0f);
        playedNewRecord = true;
    }
}

void AlienOrganizerController::AddCoins() {
    if (gameState == GameState::Tutorial) return;
    setCoins(coins() + settings.coinValue);
    PlaySoundEffect(coinClip, 1.0f);
}

void AlienOrganizerController::PlayRandomCaptureClip() {
    // Without this check an empty list would still be indexed. The size is passed as the upper
    // bound, so Range must exclude it.
    if (captureClips.empty()) return;
    PlaySoundEffect(captureClips[size_t(engine::Random::Range(0, int(captureClips.size())))], 1.0f);
}

void AlienOrganizerController::Update() {
    const double duration = double(GameDuration());
    if (gameState == GameState::Playing) remain -= double(engine::Time::deltaTime());
    // The slider shows the elapsed share: with a duration of 60 and 45 remaining it stands at
    // 0.25. The check on duration avoids a division by zero.
    if (engine::ui::Slider* slider = timeSlider.get())
        slider->SetValueWithoutNotify(
            duration > 0 ? float(std::clamp((duration - remain) / duration, 0.0, 1.0)) : 0);
    if (engine::ui::Text* text = remainText.get())
        text->setText(TimeString(engine::TimeSpan::FromSeconds(std::max(remain, 0.0))));
    if (engine::ui::Text* record = recordText.get(); record && CurrentLevelInfo) {
        const int best = std::max(CurrentLevelInfo->userRecord, CurrentScore());
        const std::string line = engine::StringFormat(recordString, best, CurrentLevelInfo->title());
        // The text is set only when the line has changed, while the colour is applied on each
        // frame.
        if (record->text() != line) record->setText(line);
        record->setColor(CurrentScore() > startingRecord ? newHighScoreColor : initialRecordColor);
    }
    // The display above is refreshed in every state; what follows belongs to a running round.
    if (gameState != GameState::Playing) return;
    // The countdown leaves its last word up; it goes half a second into the round.
    if (MiniGame::MiniGameCountdown* c = countdown.get();
        c && c->gameObject().activeSelf() && c->IsCountdownFinished() && duration - remain >= 0.5)
        c->gameObject().SetActive(false);
    // At most one beep is played per frame, and each moves the threshold down by one, so no value
    // sounds twice. The final sound takes over once the threshold reaches 0.
    const int next = lastEndOfGameCountdownValue - 1;
    if (remain <= double(next)) {
        lastEndOfGameCountdownValue = next;
        PlaySoundEffect(next < 1 ? endOfGameCountdownFinalAudio : endOfGameCountdownAudio, 1.0f);
    }
    // Comes after the beep check, so the final sound is started before the round ends. Leaving
    // Playing here also stops the clock, so EndOfRound isn't entered again on the next frame.
    if (remain <= 0) StartState(GameState::GameEnded);
}

}  // namespace AlienOrganizerGame
