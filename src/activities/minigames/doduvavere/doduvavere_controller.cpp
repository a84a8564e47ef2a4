// The Doduvavere round: states, the per-frame loop, lives, score, coins, labels, sounds and the
// settings record.

#include "activities/minigames/doduvavere/doduvavere_controller.h"

#include <algorithm>
#include <cmath>

#include "activities/minigames/doduvavere/doduvavere_ball.h"
#include "activities/minigames/doduvavere/doduvavere_creation_sequence.h"
#include "activities/minigames/doduvavere/doduvavere_explosion.h"
#include "activities/minigames/doduvavere/doduvavere_game_item.h"
#include "activities/minigames/doduvavere/doduvavere_game_manager.h"
#include "activities/minigames/doduvavere/doduvavere_laser.h"
#include "activities/minigames/mini_game_coin_levels.h"
#include "activities/minigames/mini_game_dialogs.h"
#include "activities/minigames/mini_game_menu.h"
#include "activities/minigames/mini_game_round_pieces.h"
#include "activities/minigames/mini_game_tutorial.h"
#include "base/ui/text/text_glyph_preloader.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/number_format.h"
#include "engine/core/random.h"
#include "engine/core/templates.h"
#include "engine/core/time.h"
#include "engine/physics/physics2d.h"
#include "engine/ui/image.h"

namespace DoduvavereGame {

// ---- Properties

int DoduvavereController::levelNumber() const {
    return CurrentLevelInfo ? CurrentLevelInfo->levelNumber() : 0;
}

void DoduvavereController::setLevelNumber(int value) {
    MiniGame::MiniGameManager* manager = gameManager();
    // A missing manager or a level info of another type gives null, which the rest of the class
    // reads as zero lives and a record of zero.
    CurrentLevelInfo = manager ? dynamic_cast<DoduvavereLevelInfo*>(manager->GetLevelInfo(value)) : nullptr;
    // Two fields hold the level, so change it through this setter to keep them in step.
    currentLevelInfo = CurrentLevelInfo;
}

int DoduvavereController::LivesRemaining() const {
    const int lives = CurrentLevelInfo ? CurrentLevelInfo->numStartingLives : 0;
    // Clamped because several items can be lost in one frame: with 3 lives, 2 lost items leave 1,
    // and 4 leave 0 rather than -1.
    return std::max(lives - numberOfDeadItems, 0);
}

// Seconds until the elapsed time reaches one secondsPerLevel more than the score accounts for.
// With 10 seconds per level, a score of 2 and 25 seconds elapsed, the result is 10 * 3 - 25 = 5;
// once that time has passed it stays at 0.
double DoduvavereController::DeltaToNextLevel() const {
    return std::max(0.0, double(secondsPerLevel) * (CurrentScore() + 1) - elapsedSeconds);
}

// Null when the ground is missing or has another shape, so callers must test the result.
engine::BoxCollider2D* DoduvavereController::groundBoxCollider() const {
    return dynamic_cast<engine::BoxCollider2D*>(groundCollider.get());
}

engine::CircleCollider2D* DoduvavereController::groundCircleCollider() const {
    return dynamic_cast<engine::CircleCollider2D*>(groundCollider.get());
}

DoduvavereGameManager* DoduvavereController::Manager() const {
    return dynamic_cast<DoduvavereGameManager*>(gameManager());
}

// ---- Scene steps

void DoduvavereController::Awake() {
    MiniGameController::Awake();
    LoadSettings();
    setLevelNumber(0);
    if (engine::Collider2D* ground = groundCollider.get()) ground->gameObject().SetActive(true);
    if (engine::ui::RectTransform* target = groundTargetPosition.get())
        if (auto* image = target->gameObject().GetComponent<engine::ui::Image>()) image->setEnabled(false);
    auto colourOf = [](const engine::Ref<engine::ui::Text>& text) {
        return text.get() ? text.get()->color() : engine::Color::white();
    };
    // The record label's colour is kept twice: InitItems restores one copy, and UpdateUI uses the
    // other while the record is unbeaten.
    initialHighScoreColor = initialRecordTextColor = colourOf(recordText);
    initialTimeRemainingTextColor = colourOf(timeRemainingText);
    initialScoreTextColor = colourOf(scoreText);
    initialCoinsTextColor = colourOf(coinsText);
    initialPlaygroundOverlayTextColor = colourOf(playgroundOverlayText);
    // The overlay stays transparent until InitItems restores its colour for a round, so the colour
    // must be saved above before its alpha is cleared.
    if (engine::ui::Text* overlay = playgroundOverlayText.get()) {
        engine::Color clear = overlay->color();
        clear.a = 0;
        overlay->setColor(clear);
    }
    if (MiniGame::MiniGameTutorialScreen* screen = tutorialScreen.get()) {
        // The tutorial screen keeps these callbacks, so they hold a reference they can test
        // instead of a bare this, which could outlive the controller.
        engine::Ref<DoduvavereController> self(*this);
        screen->onComplete.push_back([self](MiniGame::MiniGameTutorialScreen*) {
            DoduvavereController* controller = self.get();
            if (!controller) return;
            if (MiniGame::MiniGameManager* manager = controller->gameManager())
                manager->SetHasSeenTutorial(true);
            // Goes straight to the immediate restart, as RestartGame is what led to the tutorial.
            controller->RestartGameImmediate();
        });
        screen->onStep.push_back([self](MiniGame::MiniGameTutorialScreen* shown, int order) {
            if (DoduvavereController* controller = self.get()) controller->TutorialStep(shown, order);
        });
    }
    engine::Transform* container = itemsContainer.get() ? itemsContainer.get() : &transform();
    // Fills the explosion pool ahead of play. The first failure ends the loop, since the remaining
    // passes would use the same prefab.
    for (int i = 0; i < initialInactiveExplosions; ++i) {
        engine::GameObject* made = engine::Templates::Instantiate(explosionPrefab, container);
        auto* explosion = made ? made->GetComponent<DoduvavereExplosion>() : nullptr;
        if (!explosion) break;
        made->SetActive(false);
        inactiveExplosions.emplace_back(*explosion);
    }
}

void DoduvavereController::Start() {
    if (MiniGame::MiniGameCountdown* c = countdown.get()) c->gameObject().SetActive(false);
    SetupCamera();
    SetupGameItems();
    // Nothing plays until RestartGame is called; Start only leaves the board ready.
    StartState(GameState::Paused);
    userTouchInfo.clear();
    for (int i = 0; i < numberOfTouches; ++i) {
        auto slot = std::make_shared<UserTouchInfo>();
        slot->gameController = *this;
        userTouchInfo.push_back(slot);
    }
    Preload();
    // From here on, OnRectTransformDimensionsChange may set up the camera again.
    started_ = true;
}

// Creates one explosion and one laser ahead of time, far above the top of the camera's view, and
// hands each label's preloader the characters that label can show. Text added to a label's format
// needs its characters added here too.
void DoduvavereController::Preload() {
    MiniGame::MiniGameManager* manager = gameManager();
    engine::Camera* camera = manager ? manager->camera.get() : nullptr;
    engine::Vector3 point = camera ? camera->ViewportToWorldPoint({0.5f, 1, 0}) : transform().position();
    point.y += 10000;
    // The label is given the plus sign, the comma and all ten digits, so that it has used each of
    // them before a real score appears.
    if (DoduvavereExplosion* explosion = CreateExplosion(nullptr, 0, point))
        if (engine::ui::Text* label = explosion->scoreText.get()) label->setText("+,1234567890");
    if (DoduvavereLaser* laser = CreateLaser(point)) laser->StopAudio();
    const std::string digits = " 0123456789,";
    if (engine::ui::Text* text = recordText.get())
        if (auto* preloader = text->gameObject().GetComponent<TextGlyphPreloader>()) {
            preloader->loadGlyphs =
                recordString + digits + (manager ? manager->ConcatGameLevelsTitleStrings() : "");
            preloader->setDelayPreload(false);
        }
    if (engine::ui::Text* text = scoreText.get())
        if (auto* preloader = text->gameObject().GetComponent<TextGlyphPreloader>())
            preloader->loadGlyphs = scoreString + digits;
    if (engine::ui::Text* text = coinsText.get())
        if (auto* preloader = text->gameObject().GetComponent<TextGlyphPreloader>())
            preloader->loadGlyphs = digits;
}

void DoduvavereController::LoadSettings() {
    // The qualification is needed, because this method hides the base class's template of the same
    // name.
    settings = MiniGameController::LoadSettings<DoduvavereSettings>();
}

// ---- Round flow

void DoduvavereController::RestartGame(int level) {
    // A round cut short by a restart is still registered as ended, with the time it had reached.
    // This must come before the state changes and the clock is reset.
    if (IsPlaying()) RegisterMiniGameEnded(elapsedSeconds);
    MiniGameController::RestartGame(level);
    if (MiniGame::MiniGameCountdown* c = countdown.get()) c->StopCountdown();
    // A negative level replays the current one.
    if (level >= 0) setLevelNumber(level);
    startedRecord = CurrentLevelInfo ? CurrentLevelInfo->userRecord : 0;
    MiniGame::MiniGameManager* manager = gameManager();
    // Without a manager the tutorial is shown as well. When it completes, the callback added in
    // Awake starts the round.
    if (manager && manager->HasSeenTutorial()) {
        RestartGameImmediate();
        return;
    }
    StartState(GameState::Paused);
    if (MiniGame::MiniGameMenu* m = menu.get()) m->CollapseAndDisableMenuButtons();
    if (MiniGame::MiniGameTutorialScreen* screen = tutorialScreen.get()) screen->StartTutorial();
}

// The state changes only when the advert callback arrives. Its result is ignored, so the round
// starts whatever the outcome.
void DoduvavereController::RestartGameImmediate() {
    engine::Ref<DoduvavereController> self(*this);
    LaunchAdIfRequired([self](AdvertisingManager::AdShowResult) {
        if (DoduvavereController* controller = self.get()) {
            controller->SendGameStartedAnalytics();
            controller->StartState(GameState::CountingDown);
        }
    });
}

void DoduvavereController::CountdownFinished(MiniGame::MiniGameCountdown*) {
    StartState(GameState::Playing);
}

void DoduvavereController::GameCameraChanged(engine::Camera* gameCamera) {
    MiniGameController::GameCameraChanged(gameCamera);
    SetupCamera();
}

// Tells how many more points would have beaten the record, not merely equalled it. A score of 7
// against a record of 10 gives 4 and a plural "s"; 10 against 10 gives 1 and no "s". A beaten
// record gives an empty message.
std::string DoduvavereController::MissedMessage(const std::string& format, int score, int record) {
    if (score > record) return "";
    const int missedBy = record - score + 1;
    return engine::StringFormat(format, missedBy, missedBy == 1 ? "" : "s");
}

void DoduvavereController::StartState(GameState state) {
    // The state is set before the entry work below, so anything called from there already sees the
    // new state.
    currentState = state;
    switch (state) {
        case GameState::CountingDown: {
            const int number = levelNumber();
            if (number == 1)
                PopulateLevel1();
            else if (number == 2)
                PopulateLevel2();
            else {
                // Level 0 arrives here quietly; any other number without a population is logged
                // and plays as level 0.
                if (number != 0)
                    engine::Log::Warning("No population for level " + std::to_string(number) +
                                         ", defaulting to level 0");
                PopulateLevel0();
            }
            RegisterMiniGameStarted();
            if (MiniGame::MiniGameCountdown* c = countdown.get()) c->StartCountdown();
            if (MiniGame::MiniGameMenu* m = menu.get()) m->ExpandMenuButtonsIfNotExpanded(false);
            // Must follow the population above, since InitItems resets whatever creationSequences
            // holds at that moment.
            ResetGame();
            break;
        }
        case GameState::GameEnded: {
            RegisterMiniGameEnded(elapsedSeconds);
            if (MiniGame::MiniGameCountdown* c = countdown.get()) c->StopCountdown();
            // The record and score are read before SubmitScore is called, so the message and the
            // end screen compare this round with the record as it stood until then.
            const int record = CurrentLevelInfo ? CurrentLevelInfo->userRecord : 0;
            const int score = CurrentScore();
            const std::string message = MissedMessage(missedMessageString, score, record);
            PlaySoundEffectWithDelay(endGameAudio, 0.3f, 1);
            AwardCoins(coins);
            MiniGame::MiniGameManager* manager = gameManager();
            if (manager)
                if (MiniGame::MiniGameEndScreen* end = manager->endScreen.get())
                    end->SetDataAndShow(score > record, CurrentLevelInfo, score, coins, &message);
            // A round with neither points nor coins is not submitted.
            if (manager && (score >= 1 || coins >= 1))
                manager->SubmitScore(levelNumber(), score, coins, elapsedSeconds);
            break;
        }
        case GameState::Playing:
        case GameState::Paused:
            break;
    }
}

// Returns active items and balls to their inactive lists for reuse, then clears the clock, score
// and coins. Items already dying are left in their own list; HandleItems moves them over once they
// are dead.
void DoduvavereController::ResetGame() {
    for (auto& [type, collection] : gameItems) {
        for (const auto& held : collection.activeItems)
            if (DoduvavereGameItem* item = held.get()) {
                item->gameObject().SetActive(false);
                collection.inactiveItems.push_back(held);
            }
        collection.activeItems.clear();
    }
    for (const auto& held : balls)
        if (DoduvavereBall* ball = held.get()) {
            ball->gameObject().SetActive(false);
            inactiveBalls.push_back(held);
        }
    balls.clear();
    elapsed = engine::TimeSpan::Zero();
    elapsedSeconds = 0;
    setCurrentScore(0);
    coins = 0;
    InitItems();
}

void DoduvavereController::InitItems() {
    auto restore = [](const engine::Ref<engine::ui::Text>& text, const engine::Color& colour) {
        if (engine::ui::Text* t = text.get()) t->setColor(colour);
    };
    restore(timeRemainingText, initialTimeRemainingTextColor);
    restore(recordText, initialRecordTextColor);
    restore(scoreText, initialScoreTextColor);
    restore(coinsText, initialCoinsTextColor);
    restore(playgroundOverlayText, initialPlaygroundOverlayTextColor);
    playedGameWarning = false;
    playedNewRecord = false;
    // The lost items and the warning flag must be cleared before UpdateLifeMarkers runs below; a
    // count left from the last round would show too few lives. On a level with a single life, the
    // warning sounds right there.
    numberOfDeadItems = 0;
    startedRecord = CurrentLevelInfo ? CurrentLevelInfo->userRecord : 0;
    for (const auto& sequence : creationSequences) sequence->Reset();
    UpdateLifeMarkers();
    // Lets physics queries see the current transforms at once, without waiting for the next
    // physics step.
    engine::Physics2D::SyncTransforms();
}

// Advances the round according to its state, then does the upkeep below the switch in every state,
// so items and explosions go on finishing after the round has ended.
void DoduvavereController::Update() {
    switch (currentState) {
        case GameState::CountingDown:
            // The board fills during the countdown, but touches are not processed and the clock
            // stands still.
            CreateNewItems();
            break;
        case GameState::Paused:
            // Touches are handled here too, because the tutorial is shown in the paused state.
            ProcessTouches();
            break;
        case GameState::Playing:
            // The frame's own length, unrounded: a round's seconds add up to its real length.
            elapsedSeconds += double(engine::Time::deltaTime());
            elapsed = engine::TimeSpan::FromSeconds(elapsedSeconds);
            // The countdown's last word goes once its backdrop has faded.
            if (MiniGame::MiniGameCountdown* c = countdown.get();
                c && c->gameObject().activeSelf() &&
                elapsedSeconds > double(MiniGame::MiniGameCountdown::fadeOutDuration))
                c->gameObject().SetActive(false);
            ProcessTouches();
            CreateNewItems();
            break;
        case GameState::GameEnded:
            break;
    }
    TransferInactiveExplosions();
    HandleItems();
    HandleBalls();
}

// Labels are written after the frame's updates, so they show the score and lives those updates
// left behind.
void DoduvavereController::LateUpdate() {
    UpdateUI();
}

// Moves items from active to dying to inactive. Both loops erase while walking the list, so the
// index advances only when an entry stays; advancing after an erase would skip the next item.
void DoduvavereController::HandleItems() {
    for (auto& [type, collection] : gameItems) {
        for (size_t i = 0; i < collection.activeItems.size();) {
            DoduvavereGameItem* item = collection.activeItems[i].get();
            if (!item) {
                collection.activeItems.erase(collection.activeItems.begin() + long(i));
                continue;
            }
            if (item->IsDead()) {
                collection.inactiveItems.push_back(collection.activeItems[i]);
                collection.activeItems.erase(collection.activeItems.begin() + long(i));
                continue;
            }
            // The ScalingOut test keeps an item that is already dying from costing a life when it
            // drops below the line. Falls outside play still kill the item but cost nothing.
            if (!item->ScalingOut() && item->diesWhenOffOfPlatform &&
                item->transform().position().y < deathLine) {
                item->StartDying();
                PlayRandomDeathSound();
                if (IsPlaying()) ++numberOfDeadItems;
            }
            // Tested again after the fall check, so an item that has just begun to scale out
            // changes lists in the same pass and is not counted next frame.
            if (item->ScalingOut()) {
                collection.dyingItems.push_back(collection.activeItems[i]);
                collection.activeItems.erase(collection.activeItems.begin() + long(i));
                continue;
            }
            ++i;
        }
        for (size_t i = 0; i < collection.dyingItems.size();) {
            DoduvavereGameItem* item = collection.dyingItems[i].get();
            if (!item || item->IsDead()) {
                // An item destroyed in the meantime is dropped; only a living object goes back for
                // reuse.
                if (item) collection.inactiveItems.push_back(collection.dyingItems[i]);
                collection.dyingItems.erase(collection.dyingItems.begin() + long(i));
                continue;
            }
            ++i;
        }
    }
    // Checked once all the lists are settled, and only during play. Entering GameEnded awards
    // coins and submits the score, so it must not be repeated on every later frame.
    if (IsPlaying()) CheckEndOfGame();
}

void DoduvavereController::ItemStartedDying(DoduvavereGameItem* item) {
    if (!item) return;
    // Points and coins count only during play, while the explosion appears in any state.
    if (IsPlaying()) {
        setCurrentScore(CurrentScore() + item->score);
        if (item->awardCoins) coins += settings.coinValue;
    }
    CreateExplosion(item, item->score);
}

void DoduvavereController::CheckEndOfGame() {
    const int lives = CurrentLevelInfo ? CurrentLevelInfo->numStartingLives : 0;
    // Compared with >= because one frame can lose several items and step past the exact count.
    // With 3 lives, the third lost item ends the round; with no level info the limit is 0 and the
    // round ends at the first check.
    if (numberOfDeadItems >= lives) StartState(GameState::GameEnded);
}

void DoduvavereController::EndGame() {
    StartState(GameState::GameEnded);
}

// Works on the engine's time scale and leaves currentState alone. Any running scale becomes 0, and
// 0 becomes 1, so a slowed speed of 0.5 comes back as 1.
void DoduvavereController::TogglePause() {
    const float scale = engine::Time::timeScale() == 0 ? 1.0f : 0.0f;
    engine::Time::setTimeScale(scale);
    engine::Log::Info("Toggle pause " + engine::FormatFloat(scale));
}

// ---- Labels and sounds

void DoduvavereController::SetLevelText(engine::ui::Text* text, bool onlyIfChanged) {
    if (!text) return;
    // The format groups thousands, so 1234 appears as 1,234.
    const std::string shown = engine::StringFormat("{0} {1:n0}", scoreString, CurrentScore());
    // UpdateUI runs every frame, so an unchanged label can be left untouched.
    if (!onlyIfChanged || text->text() != shown) text->setText(shown);
}

void DoduvavereController::SetTimeText(engine::ui::Text* text, engine::TimeSpan span) {
    if (text) text->setText(TimeString(span));
}

void DoduvavereController::UpdateUI() {
    SetLevelText(scoreText.get(), true);
    if (engine::ui::Text* text = coinsText.get()) text->setText(engine::StringFormat("{0:n0}", coins));
    SetTimeText(timeRemainingText.get(), elapsed);
    const int userRecord = CurrentLevelInfo ? CurrentLevelInfo->userRecord : 0;
    // Compared with the record from the start of the round, not the current one, so the label
    // keeps its new-record colour even if the stored record rises when the score is submitted.
    if (CurrentScore() > startedRecord) {
        if (IsPlaying()) PlayNewRecord();
        if (engine::ui::Text* text = recordText.get()) text->setColor(newHighScoreColor);
    } else if (engine::ui::Text* text = recordText.get()) {
        text->setColor(initialHighScoreColor);
    }
    if (engine::ui::Text* text = recordText.get()) {
        // During play the label follows the score past the record: a record of 10 and a score of
        // 12 show 12. Once the round has ended it shows the stored record.
        const int shown =
            currentState == GameState::GameEnded ? userRecord : std::max(CurrentScore(), userRecord);
        text->setText(engine::StringFormat(
            "{0} {1} {2:N0}", CurrentLevelInfo ? CurrentLevelInfo->title() : "", recordString, shown));
    }
    UpdateLifeMarkers();
}

void DoduvavereController::UpdateLifeMarkers() {
    MiniGameController::UpdateLifeMarkers(LivesRemaining());
    // This runs every frame, so the flag limits the warning to once a round; InitItems clears it.
    if (LivesRemaining() == 1 && !playedGameWarning) {
        playedGameWarning = true;
        PlaySoundEffect(gameWarningAudio, 1);
    }
}

void DoduvavereController::PlayNewRecord() {
    // A starting record of 0 means there is nothing to beat, so the sound is skipped.
    if (playedNewRecord || startedRecord == 0) return;
    playedNewRecord = true;
    PlaySoundEffect(newRecordAudio, 1);
}

void DoduvavereController::PlayRandomDeathSound() {
    if (deathSounds.empty()) return;
    PlaySoundEffect(deathSounds[size_t(engine::Random::Range(0, int(deathSounds.size())))], 1);
}

// ---- Focus

void DoduvavereController::OnDisable() {
    // Touches in progress are dropped, since their end may never be reported to a disabled
    // component.
    CancelTouches();
}

// The argument is ignored: gaining focus cancels touches just as losing it does.
void DoduvavereController::OnApplicationFocus(bool) {
    CancelTouches();
}

void DoduvavereController::OnRectTransformDimensionsChange() {
    // A size change can arrive before Start has prepared the scene; Start sets up the camera
    // itself.
    if (started_) SetupCamera();
}

}  // namespace DoduvavereGame
