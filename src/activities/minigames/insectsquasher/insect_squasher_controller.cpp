/*
 * Runs a round in which insects keep arriving on a field and the player taps them away before too
 * many are alive at once. StartState drives it: the field scales in, a countdown runs, and Playing
 * starts the GenerateInsects routine, which moves to GameEnded itself once the level's limit is
 * reached. Insects circulate between aliveInsects, deadInsects and insectPool, so a squashed one
 * is used again. Update advances elapsed only while Playing, and the coin schedule is measured on
 * that clock. The level and its coin schedule have to be in place before a round begins.
 */
#include "activities/minigames/insectsquasher/insect_squasher_controller.h"

#include <algorithm>
#include <cmath>

#include "activities/minigames/insectsquasher/insect_squasher_field.h"
#include "activities/minigames/insectsquasher/insect_squasher_game_manager.h"
#include "activities/minigames/mini_game_coin_levels.h"
#include "activities/minigames/mini_game_dialogs.h"
#include "activities/minigames/mini_game_menu.h"
#include "activities/minigames/mini_game_round_pieces.h"
#include "activities/minigames/mini_game_tutorial.h"
#include "activities/toys/wildlife/insect_item.h"
#include "base/ui/text/text_glyph_preloader.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/number_format.h"
#include "engine/core/random.h"
#include "engine/core/templates.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/physics2d.h"
#include "engine/services/device/device_info.h"
#include "engine/services/services.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "world/amoeba/behaviour/path_finder.h"

namespace InsectSquasherGame {

using engine::Vector2;
using engine::Vector3;

namespace {

// Used by StartState's log line for a state without a case. The switch has no default, so a value
// outside the listed states falls through to "unknown".
const char* StateName(InsectSquasherController::GameState state) {
    switch (state) {
        case InsectSquasherController::GameState::Paused:
            return "Paused";
        case InsectSquasherController::GameState::ScaleBeforeCountDown:
            return "ScaleBeforeCountDown";
        case InsectSquasherController::GameState::CountDown:
            return "CountDown";
        case InsectSquasherController::GameState::Playing:
            return "Playing";
        case InsectSquasherController::GameState::Tutorial:
            return "Tutorial";
        case InsectSquasherController::GameState::GameEnded:
            return "GameEnded";
    }
    return "unknown";
}

}  // namespace

// ---- Properties

void InsectSquasherController::SetCurrentLevelInfo(InsectSquasherLevelInfo* level) {
    // A null level clears both pointers and stops there: the starting record, the sound flag and
    // the coin schedule keep their former values.
    currentLevel_ = level;
    currentLevelInfo = level;
    if (!level) return;
    // Kept apart from the level's own userRecord, because Update colours the record line by the
    // record that stood when the level was chosen.
    startingRecord = level->userRecord;
    playedNewRecord = false;
    CopyLevelCoinSchedule();
}

void InsectSquasherController::CopyLevelCoinSchedule() {
    // LoadSettings can run before a level is chosen, as in Awake. Nothing is copied then, and
    // SetCurrentLevelInfo calls this again once there is a level.
    if (!currentLevel_) return;
    // The list stays in a named local so that a reference into it would remain valid while the
    // four values are copied out.
    const auto levels = settings.CoinLevels();
    const MiniGame::CoinLevel& level = MiniGame::CoinLevelFor(levels, currentLevel_->levelNumber());
    levelFirstCoin = level.first;
    levelStartCoin = level.start;
    levelEndCoin = level.end;
    levelEndCoinTime = level.endTime;
}

void InsectSquasherController::SetCurrentScore(int score) {
    _score = score;
    if (engine::ui::Text* text = scoreText.get()) text->setText(engine::StringFormat(scoreString, _score));
}

void InsectSquasherController::setCoins(int value) {
    _coins = value;
    if (engine::ui::Text* text = coinsText.get()) text->setText(engine::StringFormat("{0:n0}", _coins));
}

// Lives are the free places on the field, not a counter of their own: with maxInsects 5 and 3
// insects alive, 2 remain, and squashing one makes it 3. A batch can overshoot the limit, say 7
// alive of 5, hence the floor at 0. Without a level the result is 0.
int InsectSquasherController::LivesRemaining() const {
    const int allowed = currentLevel_ ? currentLevel_->maxInsects : 0;
    return std::max(allowed - int(aliveInsects.size()), 0);
}

void InsectSquasherController::UpdateLifeMarkers() {
    MiniGameController::UpdateLifeMarkers(LivesRemaining());
}

// Gives null when there is no manager or it is of another type, so callers check the result.
InsectSquasherGameManager* InsectSquasherController::Manager() const {
    return dynamic_cast<InsectSquasherGameManager*>(gameManager());
}

std::string InsectSquasherController::MissedRecordMessage(const std::string& format, int record, int score) {
    if (score > record) return "";
    // Counts the points needed to beat the record, not to equal it. Record 10 and score 10 give 1
    // with an empty plural ending; score 7 gives 4 with "s". A score above the record has already
    // returned an empty message.
    const int missedBy = record - score + 1;
    return engine::StringFormat(format, missedBy, missedBy == 1 ? "" : "s");
}

// ---- Creation

void InsectSquasherController::Awake() {
    MiniGameController::Awake();
    // Settings come before the level, since choosing the level copies its coin schedule out of
    // them.
    LoadSettings();
    if (InsectSquasherGameManager* manager = Manager())
        SetCurrentLevelInfo(manager->GetInsectSquasherLevelInfo(0));
    if (engine::ui::RectTransform* target = innerFieldTargetPosition.get())
        if (auto* image = target->gameObject().GetComponent<engine::ui::Image>()) image->setEnabled(false);
    // Coins are scaled in at the origin merely so that they exist before the first round, and are
    // all inactivated after the loop. The loop also records the layer and tag that HandleTouch
    // later searches by; without a coin template both keep their initial values.
    if (!coinPrefab.empty()) {
        for (int i = 0; i < initialCoinsPoolSize; ++i)
            if (MiniGame::MiniGameCoin* coin = ScaleInCoin(coinPrefab, &transform(), Vector3(0, 0, 0))) {
                // The coins under a tap are found by the template's layer and tag.
                coinLayerMask = 1u << unsigned(coin->gameObject().layer());
                coinTag = coin->gameObject().tag();
            }
        InactivateAllCoins();
    }
}

void InsectSquasherController::LoadSettings() {
    settings = MiniGameController::LoadSettings<InsectSquasherSettings>();
    CopyLevelCoinSchedule();
}

void InsectSquasherController::Start() {
    PerformLayout();
    // The callback holds a Ref instead of this, so it can tell when the controller is gone and do
    // nothing.
    engine::Ref<InsectSquasherController> self(*this);
    if (MiniGame::MiniGameTutorialScreen* tutorial = tutorialScreen.get())
        tutorial->onComplete.push_back([self](MiniGame::MiniGameTutorialScreen*) {
            InsectSquasherController* controller = self.get();
            if (!controller) return;
            if (MiniGame::MiniGameManager* manager = controller->gameManager())
                manager->SetHasSeenTutorial(true);
            // The seen flag has to be set first, or RestartGame would lead straight back into the
            // tutorial. The -1 keeps the current level.
            controller->RestartGame(-1);
        });
    if (MiniGame::MiniGameCountdown* c = countdown.get()) c->gameObject().SetActive(false);
    SetCurrentScore(0);
    setCoins(0);
    // Taken before Update first recolours the line, as this is the colour it returns to while the
    // starting record stands.
    if (engine::ui::Text* record = recordText.get()) initialRecordColor = record->color();
    StartState(GameState::Paused);

    InsectSquasherGameManager* manager = Manager();
    const int levels = manager ? manager->NumberOfLevels() : 0;
    for (int n = 0; n < levels; ++n)
        if (InsectSquasherLevelInfo* level = manager->GetInsectSquasherLevelInfo(n))
            if (InsectSquasherField* field = level->field.get()) {
                engine::Transform& t = field->transform();
                const Vector3 at = t.position();
                // Only the depth changes; each field keeps its x and y.
                t.setPosition(Vector3(at.x, at.y, fieldZPosition));
            }

    // The comma is here because counts are written with grouped thousands, as in 12,345.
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

    // Replaces the level 0 that Awake chose, and must come before ShowCurrentField, which shows
    // the field of the current level.
    SetCurrentLevelInfo(manager ? manager->GetInsectSquasherLevelInfo(initialField) : nullptr);
    ShowCurrentField();
}

// ---- The round

void InsectSquasherController::RestartGame(int levelNumber) {
    // A restart in mid-round reports the abandoned round with the time it reached; elapsed is not
    // zeroed until RestartGameImmediate's callback.
    if (gameState == GameState::Playing) RegisterMiniGameEnded(elapsed);
    MiniGameController::RestartGame(levelNumber);
    if (MiniGame::MiniGameCountdown* c = countdown.get()) c->StopCountdown();
    for (const auto& ref : aliveInsects)
        if (InsectItem* insect = ref.get()) {
            // These insects go back to the pool directly, with no squash and no score. Those
            // already squashed are not in this list; their own ScaleOutSquashed routine returns
            // them.
            insect->gameObject().SetActive(false);
            insectPool.push_back(ref);
        }
    aliveInsects.clear();
    // A negative number means "play the current level again", so the level is left as it is.
    if (levelNumber >= 0)
        if (InsectSquasherGameManager* manager = Manager())
            SetCurrentLevelInfo(manager->GetInsectSquasherLevelInfo(levelNumber));
    MiniGame::MiniGameManager* manager = gameManager();
    if (manager && manager->HasSeenTutorial())
        RestartGameImmediate();
    else
        StartState(GameState::Tutorial);
}

void InsectSquasherController::RestartGameImmediate() {
    engine::Ref<InsectSquasherController> self(*this);
    // Everything that begins the round waits in this callback, so the clock and the state change
    // only once the advertising step has reported back, whatever its result.
    LaunchAdIfRequired([self](AdvertisingManager::AdShowResult) {
        InsectSquasherController* controller = self.get();
        if (!controller) return;
        controller->elapsed = 0;
        controller->SendGameStartedAnalytics();
        controller->StartState(GameState::ScaleBeforeCountDown);
    });
}

void InsectSquasherController::CountdownFinished(MiniGame::MiniGameCountdown*) {
    StartState(GameState::Playing);
}

void InsectSquasherController::StartState(GameState state) {
    // Set before the entry work below, so code called from a case already sees the new state.
    gameState = state;
    switch (state) {
        case GameState::Paused:
            break;
        case GameState::ScaleBeforeCountDown:
            SetCurrentScore(0);
            setCoins(0);
            ScaleOutAllCoins();
            // Due time on the elapsed clock, which RestartGameImmediate has just set to 0. A draw
            // of 4 puts the first coin 4 seconds into play, as the countdown does not advance that
            // clock.
            nextCoinTime = double(levelFirstCoin.RandomValueInRange());
            ScaleInCurrentFieldAndStart();
            StopGenerateInsects();
            break;
        case GameState::CountDown:
            RegisterMiniGameStarted();
            if (MiniGame::MiniGameCountdown* c = countdown.get()) {
                c->gameObject().SetActive(true);
                c->StartCountdown();
            }
            if (MiniGame::MiniGameMenu* m = menu.get()) m->ExpandMenuButtonsIfNotExpanded(false);
            break;
        case GameState::Playing:
            StartGenerateInsects();
            break;
        case GameState::Tutorial:
            if (MiniGame::MiniGameMenu* m = menu.get()) m->CollapseAndDisableMenuButtons();
            if (MiniGame::MiniGameTutorialScreen* screen = tutorialScreen.get()) screen->StartTutorial();
            break;
        case GameState::GameEnded:
            EndOfRound();
            break;
        default:
            engine::Log::Info(std::string("No case statement for state ") + StateName(state));
            break;
    }
}

void InsectSquasherController::StartGenerateInsects() {
    // Stopping first keeps it to one generator at a time; two would fill the field at double pace.
    StopGenerateInsects();
    generateRoutine_ = StartRoutine(GenerateInsects());
}

void InsectSquasherController::StopGenerateInsects() {
    if (generateRoutine_) StopRoutine(generateRoutine_);
    generateRoutine_ = {};
}

// Takes an insect from the pool if it can, the last one returned first, and otherwise makes one
// from a random template. Returns null when there are no templates or the chosen one holds no
// insect, so the caller has to check.
InsectItem* InsectSquasherController::NextInsect(Vector3 at, float angle) {
    const engine::Quaternion rotation = engine::QuaternionAngleAxis(angle, Vector3(0, 0, 1));
    while (!insectPool.empty()) {
        engine::Ref<InsectItem> ref = insectPool.back();
        insectPool.pop_back();
        InsectItem* insect = ref.get();
        // A pooled insect may have been destroyed in the meantime; its entry is dropped and the
        // next one tried.
        if (!insect) continue;
        insect->transform().SetPositionAndRotation(at, rotation);
        insect->gameObject().SetActive(true);
        return insect;
    }
    if (insectPrefabs.empty()) return nullptr;
    const std::string& name = insectPrefabs[size_t(engine::Random::Range(0, int(insectPrefabs.size())))];
    engine::GameObject* object = engine::Templates::Instantiate(name, &transform());
    InsectItem* insect = object ? object->GetComponentInChildren<InsectItem>(true) : nullptr;
    if (!insect) {
        engine::Log::Error("InsectSquasherController: no insect template " + name);
        // Removes the useless instance, which would otherwise stay under the controller.
        if (object) engine::Destroy(*object);
        return nullptr;
    }
    // A playground insect comes in its pool's container and finds its way around the enclosure;
    // on the field it stands alone under the controller and wanders inside its movement box. The
    // empty container stays put away (its item would go with it).
    if (&insect->gameObject() != object) {
        insect->transform().SetParent(&transform(), true);
        object->SetActive(false);
    }
    // Destroyed at once, so that the finder is gone before the insect is activated below.
    if (PathFinder* finder = insect->pathFinder()) engine::DestroyImmediate(*finder);
    insect->transform().SetPositionAndRotation(at, rotation);
    insect->gameObject().SetActive(true);
    return insect;
}

// Places a batch, checks the limit, waits, and repeats with a shorter wait. The level is read once
// at the start, so a change of level needs a new routine.
engine::Routine InsectSquasherController::GenerateInsects() {
    const InsectSquasherLevelInfo* level = currentLevel_;
    float separation = level ? level->initialGenerationTime : 1;
    engine::Bounds movement = innerFieldBounds;
    // Enlarges or shrinks a copy about its centre: a half-width of 5 with a factor of 1.2 becomes
    // 6. The field's own bounds stay unchanged.
    movement.extents *= expandBoundsForInsectMovement;
    while (true) {
        const int count = level ? level->insectsPerGeneration : 1;
        for (int i = 0; i < count; ++i) {
            const Vector3 at = GetRandomPositionForGameItem();
            const float angle = engine::Random::Range(0.0f, 360.0f);
            InsectItem* insect = NextInsect(at, angle);
            // An insect that could not be made is skipped, and the rest of the batch still
            // arrives.
            if (!insect) continue;
            insect->nonPathFinderBounds = movement;
            insect->Regenerate();
            insect->SetupForPlayground();
            PlayRandomInsectGenerateClip();
            aliveInsects.emplace_back(*insect);
        }
        // Checked after the whole batch, so the round ends when the limit is reached, not when it
        // is passed, and the count may then lie above it.
        if (int(aliveInsects.size()) >= (level ? level->maxInsects : 5)) {
            // The handle is cleared before the state changes because EndOfRound calls
            // StopGenerateInsects, which would otherwise stop this routine while it is still
            // running.
            generateRoutine_ = {};
            StartState(GameState::GameEnded);
            co_return;
        }
        co_await engine::WaitSeconds{separation};
        // The wait shrinks by a fixed step down to a floor. With the values used when there is no
        // level it goes 1, 0.95, 0.9 and so on, and stays at 0.5.
        separation = std::max(separation - (level ? level->deltaGenerationTime : 0.05f),
                              level ? level->minGenerationTime : 0.5f);
    }
}

void InsectSquasherController::HandleTouch(Vector2 screenPos) {
    if (engine::ui::EventSystem::current().IsPointerOverUI(screenPos)) return;
    MiniGame::MiniGameManager* manager = gameManager();
    engine::Camera* camera = manager ? manager->camera.get() : nullptr;
    if (!camera) return;
    const Vector3 world = camera->ScreenToWorldPoint(Vector3(screenPos, 10));
    const Vector2 point(world.x, world.y);
    // One tap can squash several insects, since every collider under the point is examined.
    for (engine::Collider2D* collider : engine::Physics2D::OverlapPointAll(point, insectLayerMask)) {
        engine::GameObject& hit = collider->gameObject();
        engine::Transform* parent = hit.transform().parent();
        for (const auto& ref : aliveInsects) {
            InsectItem* insect = ref.get();
            if (!insect) continue;
            // The collider may sit on the insect's own object or on a direct child of it.
            if (&insect->gameObject() == &hit || (parent && &insect->transform() == parent)) {
                SquashInsect(insect, true);
                // Leaving the loop is required: SquashInsect has just erased from aliveInsects,
                // which invalidates the iteration.
                break;
            }
        }
    }
    if (gameState == GameState::Playing)
        setCoins(coins() + ScaleOutOverlappingCoins(Vector3(point, 0), coinLayerMask, coinTag, coinAudio) *
                               settings.coinValue);
}

void InsectSquasherController::SquashInsect(InsectItem* insect, bool addToScore) {
    if (!insect) return;
    if (addToScore) {
        SetCurrentScore(CurrentScore() + 1);
        const int record = currentLevel_ ? currentLevel_->userRecord : 0;
        // Equalling the record is not enough: with a record of 10 the sound comes at the 11th
        // point, and the flag keeps later points silent.
        if (CurrentScore() > record && !playedNewRecord) {
            PlaySoundEffect(newRecordAudio, 1.0f);
            playedNewRecord = true;
        }
    }
    insect->SquashInsect(true);
    // The insect leaves the living at once, so its place on the field is free again before it has
    // finished scaling out.
    std::erase_if(aliveInsects, [insect](const engine::Ref<InsectItem>& ref) { return ref.get() == insect; });
    deadInsects.emplace_back(*insect);
    StartRoutine(ScaleOutSquashed(engine::Ref<InsectItem>(*insect)));
}

// Takes the Ref by value, so the routine owns its copy across the waits and can notice if the
// insect is destroyed meanwhile.
engine::Routine InsectSquasherController::ScaleOutSquashed(engine::Ref<InsectItem> insect) {
    co_await engine::WaitSeconds{delayToScaleOutInsect};
    if (InsectItem* item = insect.get()) item->BeginScalingOut(true);
    while (insect.get() && insect->gameObject().activeSelf()) co_await engine::NextFrame();
    // If the insect is gone, both sides of the comparison are null, and this clears out the dead
    // entries instead.
    std::erase_if(deadInsects,
                  [&insect](const engine::Ref<InsectItem>& ref) { return ref.get() == insect.get(); });
    // Pooled only once its object is inactive, so NextInsect cannot hand out an insect that is
    // still shrinking.
    if (insect.get()) insectPool.push_back(insect);
}

void InsectSquasherController::AddCoinsIfRequired() {
    // The limit applies to coins collected. Reaching it stops new coins from appearing, while
    // those already on the field can still be tapped and carry the total past it.
    if (coins() >= settings.maxCoins) return;
    const double now = elapsed;
    if (nextCoinTime > now) return;
    levelCurrentCoin = MiniGame::CoinGapAt(levelStartCoin, levelEndCoin, levelEndCoinTime, now);
    // Counted from the previous due time, not from now, so a late frame does not shift the
    // schedule: due at 5 with a gap of 3 gives 8, even if this frame falls at 5.02. At most one
    // coin is added per frame.
    nextCoinTime += double(levelCurrentCoin.RandomValueInRange());
    AddCoin();
}

MiniGame::MiniGameCoin* InsectSquasherController::AddCoin() {
    if (coinPrefab.empty()) return nullptr;
    return ScaleInCoin(coinPrefab, &transform(), GetRandomPositionForGameItem());
}

void InsectSquasherController::PlayRandomInsectGenerateClip() {
    if (insectGenerateClips.empty()) return;
    PlaySoundEffect(insectGenerateClips[size_t(engine::Random::Range(0, int(insectGenerateClips.size())))],
                    1.0f);
}

void InsectSquasherController::EndOfRound() {
    const double seconds = elapsed;
    RegisterMiniGameEnded(seconds);
    if (MiniGame::MiniGameCountdown* c = countdown.get()) c->StopCountdown();
    StopGenerateInsects();
    StopScaleInCurrentField();
    if (MiniGame::MiniGameCountdown* c = countdown.get()) c->gameObject().SetActive(false);
    const int score = CurrentScore();
    // Read once, before SubmitScore, so the message and the new-record flag are both judged
    // against the same earlier value.
    const int record = currentLevel_ ? currentLevel_->userRecord : 0;
    const std::string message = MissedRecordMessage(missedRecordString, record, score);
    PlaySoundEffect(gameEndAudio, 1.0f);
    AwardCoins(coins());
    MiniGame::MiniGameManager* manager = gameManager();
    if (manager && manager->endScreen.get())
        manager->endScreen->SetDataAndShow(score > record, currentLevel_, score, coins(), &message);
    // A round with neither points nor coins is not submitted.
    if (manager && currentLevel_ && (score > 0 || coins() >= 1))
        manager->SubmitScore(currentLevel_->levelNumber(), score, coins(), seconds);
}

// ---- Every frame

void InsectSquasherController::ReadTouches() {
    const bool mobile = engine::Services::Get().device().isMobilePlatform();
    const auto touches = engine::Input::touches();
    if (mobile || !touches.empty()) {
        for (const engine::Touch& touch : touches)
            if (touch.phase == engine::TouchPhase::Began) HandleTouch(touch.position);
        // Returns without looking at the mouse, so a touch that the platform also reports as a
        // click is not handled twice.
        return;
    }
    if (engine::Input::GetMouseButtonDown(0)) HandleTouch(engine::Input::mousePosition());
}

void InsectSquasherController::Update() {
    UpdateLifeMarkers();
    if (gameState == GameState::Playing) {
        AddCoinsIfRequired();
        if (gameState == GameState::Playing) {
            elapsed += double(engine::Time::deltaTime());
            // The countdown leaves its last word up; it goes half a second into the round.
            if (MiniGame::MiniGameCountdown* c = countdown.get();
                c && c->gameObject().activeSelf() && c->IsCountdownFinished() && elapsed >= 0.5)
                c->gameObject().SetActive(false);
            ReadTouches();
        }
    }
    if (engine::ui::Text* record = recordText.get(); record && currentLevel_) {
        // Shows the running score as soon as it passes the stored record, without waiting for the
        // round to end.
        const int best = std::max(currentLevel_->userRecord, CurrentScore());
        const std::string line = engine::StringFormat(recordString, best, currentLevel_->title());
        // Text is set only when it differs, which spares the label an update every frame.
        if (record->text() != line) record->setText(line);
        // Compared with startingRecord, not userRecord: having started at 10 and reached 12, the
        // line keeps the new colour even once the level's stored record becomes 12.
        record->setColor(CurrentScore() > startingRecord ? newHighScoreColor : initialRecordColor);
    }
}

}  // namespace InsectSquasherGame
