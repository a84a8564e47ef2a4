/*
 * Runs a round in which the player taps to raise barriers and collect coins while fish move about
 * a platform, and the score grows with the time survived. StartState is the hub: counting down
 * rebuilds the round with paused fish, the finished countdown sets them moving, and the round ends
 * once as many fish have died as the level has lives. Update advances the clock, and the score,
 * new fish and coins all follow from that clock. Fish and barriers are pooled, and their callbacks
 * move them between the lists kept here.
 */
#include "activities/minigames/stupidfish/stupid_fish_controller.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "activities/minigames/mini_game_coin_levels.h"
#include "activities/minigames/mini_game_dialogs.h"
#include "activities/minigames/mini_game_manager.h"
#include "activities/minigames/mini_game_menu.h"
#include "activities/minigames/mini_game_round_pieces.h"
#include "activities/minigames/mini_game_tutorial.h"
#include "activities/minigames/stupidfish/ground_barrier.h"
#include "activities/minigames/stupidfish/stupid_fish.h"
#include "activities/minigames/stupidfish/stupid_fish_game_manager.h"
#include "base/ui/layout/rect_transform_calculations.h"
#include "base/ui/text/text_glyph_preloader.h"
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

namespace StupidFishGame {

using engine::Vector2;
using engine::Vector3;

// ---- Properties

int StupidFishController::levelNumber() const {
    return CurrentLevelInfo ? CurrentLevelInfo->levelNumber() : 0;
}

// Without a manager of this game's type the level becomes null, and the getters then report level
// 0 and no lives. The two pointers that differ only in case must change together. The coin timings
// are still looked up by the number passed in.
void StupidFishController::setLevelNumber(int number) {
    auto* manager = dynamic_cast<StupidFishGameManager*>(gameManager());
    CurrentLevelInfo = manager ? manager->GetStupidFishLevelInfo(number) : nullptr;
    currentLevelInfo = CurrentLevelInfo;
    UpdateLevelSettings(number);
}

// One point is earned per full secondsPerLevel. With 10 seconds per level, 27 seconds give
// floor(2.7) = 2 points.
int StupidFishController::CurrentScore() const {
    if (elapsed <= 0) return 0;
    return int(std::floor(elapsed / double(secondsPerLevel)));
}

// Measures the time left to the next point: with 10 seconds per level and 27 elapsed it is 10 * 3
// - 27 = 3. The clamp keeps rounding from giving a negative time.
double StupidFishController::DeltaToNextLevel() const {
    return std::max(0.0, double(secondsPerLevel) * double(CurrentScore() + 1) - elapsed);
}

// Clamped at 0, because deaths are counted separately and may exceed the level's lives.
int StupidFishController::LivesRemaining() const {
    const int lives = CurrentLevelInfo ? CurrentLevelInfo->numStartingLives : 0;
    return std::max(lives - numberOfDeadFish, 0);
}

// ---- Creation

void StupidFishController::Awake() {
    MiniGameController::Awake();
    // The settings must be loaded before setLevelNumber, which reads the coin levels from them.
    settings = LoadSettings<StupidFishSettings>();
    // Turns a layer index into a one-bit mask, so layer 5 becomes 32.
    coinLayerMask = 1u << unsigned(coinLayer);
    setLevelNumber(0);
    if (engine::Collider2D* ground = groundCollider.get()) {
        ground->gameObject().SetActive(true);
        // The exact shape is remembered here so that FindClosestGroundPosition can calculate with
        // it. If the ground is neither a circle nor a box, both references stay unset and rays are
        // used.
        if (auto* circle = dynamic_cast<engine::CircleCollider2D*>(ground)) groundCircleCollider = *circle;
        if (auto* box = dynamic_cast<engine::BoxCollider2D*>(ground)) groundBoxCollider = *box;
    }
    // Only the image is switched off. Its rectangle is still needed, as SetupCamera fits the
    // platform into it.
    if (engine::ui::RectTransform* target = groundTargetPosition.get())
        if (auto* image = target->gameObject().GetComponent<engine::ui::Image>()) image->setEnabled(false);
    if (auto* t = recordText.get()) initialHighScoreColor = initialRecordTextColor = t->color();
    if (auto* t = timeRemainingText.get()) initialTimeRemainingTextColor = t->color();
    if (auto* t = scoreText.get()) initialScoreTextColor = t->color();
    if (auto* t = playgroundOverlayText.get()) {
        // The overlay text is made transparent until InitFish gives it back the colour saved here.
        initialPlaygroundOverlayTextColor = t->color();
        engine::Color clear = initialPlaygroundOverlayTextColor;
        clear.a = 0;
        t->setColor(clear);
    }
    // The callback reaches the controller through a Ref and does nothing if that gives null, so it
    // does not depend on a raw pointer staying valid.
    engine::Ref<StupidFishController> self(*this);
    if (auto* tutorial = tutorialScreen.get())
        tutorial->onComplete.push_back([self](MiniGame::MiniGameTutorialScreen*) {
            StupidFishController* controller = self.get();
            if (!controller) return;
            // Marked as seen before the round starts, so that a later RestartGame goes straight to
            // the countdown.
            if (MiniGame::MiniGameManager* manager = controller->gameManager())
                manager->SetHasSeenTutorial(true);
            controller->RestartGameImmediate();
        });
    // Fills the coin pool in advance by adding coins and then hiding them all, so their positions
    // here do not matter.
    for (int i = 0; i < initialCoinsPoolSize; ++i) AddCoin();
    InactivateAllCoins();
}

void StupidFishController::Start() {
    if (auto* c = countdown.get()) c->gameObject().SetActive(false);
    SetupCamera();
    StartState(GameState::Paused);
    MiniGame::MiniGameManager* manager = gameManager();
    // These are the characters the number labels can need: digits, the space between words and the
    // comma that groups thousands. The record label also needs the letters of the level titles.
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
}

void StupidFishController::UpdateLevelSettings(int number) {
    // The list is kept in a local because the reference taken from it must stay valid until all
    // four fields are copied.
    const auto levels = settings.CoinLevels();
    const MiniGame::CoinLevel& level = MiniGame::CoinLevelFor(levels, number);
    levelFirstCoin = level.first;
    levelStartCoin = level.start;
    levelEndCoin = level.end;
    levelEndCoinTime = level.endTime;
}

// ---- The round

void StupidFishController::RestartGame(int number) {
    // A restart in mid-round reports the running round as ended but does not enter GameEnded, so
    // it neither awards coins nor submits a score. It must come first, while elapsed and the level
    // still belong to the old round.
    if (currentState == GameState::Playing) RegisterMiniGameEnded(elapsed);
    MiniGameController::RestartGame(number);
    if (auto* c = countdown.get()) c->StopCountdown();
    // A negative number keeps the current level.
    if (number >= 0) setLevelNumber(number);
    startedRecord = CurrentLevelInfo ? CurrentLevelInfo->userRecord : 0;
    MiniGame::MiniGameManager* manager = gameManager();
    if (!manager || manager->HasSeenTutorial() || !tutorialScreen.get()) {
        RestartGameImmediate();
        return;
    }
    // Lets Update handle touches while the state is Paused, so the player can try out barriers
    // during the tutorial. RestartGameImmediate clears it again.
    canPlaceBarriersWhilePaused = true;
    StartState(GameState::Paused);
    if (auto* m = menu.get()) m->CollapseAndDisableMenuButtons();
    tutorialScreen->StartTutorial();
}

void StupidFishController::RestartGameImmediate() {
    // The countdown starts only from the callback, whatever the advertisement's result. Until then
    // the state stays as it was.
    engine::Ref<StupidFishController> self(*this);
    LaunchAdIfRequired([self](AdvertisingManager::AdShowResult) {
        StupidFishController* controller = self.get();
        if (!controller) return;
        controller->SendGameStartedAnalytics();
        controller->canPlaceBarriersWhilePaused = false;
        controller->StartState(GameState::CountingDown);
    });
}

void StupidFishController::CountdownFinished(MiniGame::MiniGameCountdown*) {
    StartState(GameState::Playing);
}

void StupidFishController::GameCameraChanged(engine::Camera* camera) {
    MiniGameController::GameCameraChanged(camera);
    SetupCamera();
}

void StupidFishController::TogglePause() {
    // This pause works on the time scale alone and leaves currentState as it is, so code that
    // tests for Paused does not notice it.
    const float scale = engine::Time::timeScale() == 0 ? 1.0f : 0.0f;
    engine::Time::setTimeScale(scale);
    engine::Log::Info("Toggle pause " + engine::StringFormat("{0}", scale));
}

void StupidFishController::StartState(GameState state) {
    // The state is set before the switch because code called from there reads it: CreateFish,
    // reached through ResetRound, pauses a new fish unless the state is Playing.
    currentState = state;
    switch (state) {
        case GameState::CountingDown:
            RegisterMiniGameStarted();
            if (auto* c = countdown.get()) {
                c->gameObject().SetActive(true);
                c->StartCountdown();
            }
            if (auto* m = menu.get()) m->ExpandMenuButtonsIfNotExpanded(false);
            ResetRound();
            break;
        case GameState::Playing:
            // The fish were created paused during the countdown and are released here.
            PauseAllFish(false);
            break;
        case GameState::Paused:
            break;
        case GameState::GameEnded: {
            RegisterMiniGameEnded(elapsed);
            if (auto* c = countdown.get()) c->StopCountdown();
            const int score = CurrentScore();
            // The record is copied before SubmitScore, so the end screen compares the score with
            // the record as it stood. If they are equal, the message says how much time was
            // missing for one more point: with 10 seconds per level and 56 elapsed, 4 seconds.
            const int record = CurrentLevelInfo ? CurrentLevelInfo->userRecord : 0;
            std::string message;
            if (score == record)
                message = engine::StringFormat(
                    missedMessageString, TimeString(engine::TimeSpan::FromSeconds(DeltaToNextLevel())), "s");
            PlaySoundEffectWithDelay(endGameAudio, 0.3f, 1.0f);
            AwardCoins(coins);
            MiniGame::MiniGameManager* manager = gameManager();
            if (manager && manager->endScreen.get())
                manager->endScreen->SetDataAndShow(record < score, CurrentLevelInfo, score, coins, &message);
            // A round that brought neither points nor coins is not submitted.
            if (manager && (score > 0 || coins > 0))
                manager->SubmitScore(levelNumber(), score, coins, elapsed);
            break;
        }
    }
}

void StupidFishController::ResetRound() {
    // Only active fish go back to the pool here. A fish that is still dying stays in its own list
    // until FishFinishedDying returns it.
    for (auto& held : activeFish)
        if (StupidFish* fish = held.get()) {
            fish->gameObject().SetActive(false);
            inactiveFish.push_back(held);
        }
    activeFish.clear();
    for (auto* list : {&activeBarriers, &scalingOutBarriers}) {
        for (auto& held : *list)
            if (GroundBarrier* barrier = held.get()) {
                // The callback must not run here: InactivateBarrierCallback erases from the very
                // lists this loop walks through, which would invalidate the iteration.
                barrier->InactivateWithoutCallback();
                inactiveBarriers.push_back(held);
            }
        list->clear();
    }
    ScaleOutAllCoins();
    elapsed = 0;
    lastScoreSoundPlayed = 0;
    InitFish();
    UpdateLevelSettings(levelNumber());
    // Has to follow UpdateLevelSettings, which sets the range for the first coin.
    nextCoinTime = double(levelFirstCoin.RandomValueInRange());
    coins = 0;
}

void StupidFishController::Update() {
    // In the other states, such as the countdown, only the texts and life markers are refreshed.
    if (currentState == GameState::Paused && canPlaceBarriersWhilePaused) {
        ProcessTouches();
    } else if (currentState == GameState::Playing) {
        elapsed += double(engine::Time::deltaTime());
        // The countdown leaves its last word up; it goes once its backdrop has faded.
        if (auto* c = countdown.get(); c && c->gameObject().activeSelf() && c->IsCountdownFinished() &&
                                       elapsed >= double(countdownHideSeconds))
            c->gameObject().SetActive(false);
        ProcessTouches();
        CreateNewFishIfRequired();
        UpdateCoins();
    }
    UpdateTexts();
}

void StupidFishController::UpdateCoins() {
    // The limit is tested against the coins collected in this round, not those lying on the
    // platform.
    if (coins >= settings.maxCoins || elapsed < nextCoinTime) return;
    levelCurrentCoin = MiniGame::CoinGapAt(levelStartCoin, levelEndCoin, levelEndCoinTime, elapsed);
    // The gap is added to the time the coin was due, not to the current time, so late frames do
    // not build up a delay. A coin due at 12.0 and made at 12.3 with a gap of 4 puts the next at
    // 16.0.
    nextCoinTime += double(levelCurrentCoin.RandomValueInRange());
    AddCoin();
}

engine::Bounds2D StupidFishController::GroundBounds() const {
    if (engine::Collider2D* ground = groundCollider.get()) return ground->bounds();
    return {};
}

void StupidFishController::AddCoin() {
    const engine::Bounds2D bounds = GroundBounds();
    const Vector2 centre = bounds.center(), size = bounds.size();
    // The fractions apply to half the ground's size. On a ground 8 wide, a fraction of 0.75 lets x
    // vary by up to 3 on either side of the centre.
    const float qx = size.x * 0.5f * coinPositionHorzFrac, qy = size.y * 0.5f * coinPositionVertFrac;
    const Vector3 position(centre.x + engine::Random::Range(-qx, qx),
                           centre.y + engine::Random::Range(-qy, qy), coinZPosition);
    ScaleInCoin(coinPrefab, itemsContainer.get(), position);
}

void StupidFishController::SetScoreText(engine::ui::Text* text, bool onlyIfChanged) {
    if (!text) return;
    const std::string value = engine::StringFormat("{0} {1:n0}", scoreString, CurrentScore());
    if (!onlyIfChanged || text->text() != value) text->setText(value);
}

void StupidFishController::SetCoinsText(engine::ui::Text* text, bool onlyIfChanged) {
    if (!text) return;
    const std::string value = engine::StringFormat("{0:n0}", coins);
    if (!onlyIfChanged || text->text() != value) text->setText(value);
}

void StupidFishController::SetTimeText(engine::ui::Text* text, double seconds) {
    if (text) text->setText(TimeString(engine::TimeSpan::FromSeconds(seconds)));
}

void StupidFishController::PlayNewRecord() {
    // Sounds at most once a round, until InitFish clears the flag. A starting record of 0 means
    // there was nothing to beat, so it stays silent.
    if (playedNewRecord || startedRecord == 0) return;
    playedNewRecord = true;
    PlaySoundEffect(newRecordAudio, 1.0f);
}

void StupidFishController::UpdateLifeMarkers() {
    const int lives = LivesRemaining();
    MiniGameController::UpdateLifeMarkers(lives);
    // The flag limits the warning to once a round, although this runs every frame. On a level with
    // a single life it plays as soon as InitFish sets up the round.
    if (lives == 1 && !playedGameWarning) {
        playedGameWarning = true;
        PlaySoundEffect(gameWarningAudio, 1.0f);
    }
}

void StupidFishController::UpdateTexts() {
    SetScoreText(scoreText.get(), true);
    SetCoinsText(coinsText.get(), true);
    SetTimeText(timeRemainingText.get(), DeltaToNextLevel());
    // The slider shows the finished part of the current level: with 10 seconds per level and 3
    // left, (10 - 3) / 10 = 0.7. It is set without notifying, so this refresh does not look like
    // user input.
    if (engine::ui::Slider* slider = timeSlider.get())
        slider->SetValueWithoutNotify(
            float((double(secondsPerLevel) - DeltaToNextLevel()) / double(secondsPerLevel)));
    const int score = CurrentScore();
    // Comparing with the last score that sounded gives one sound per increase, even though the
    // score is recalculated every frame.
    if (scoreIncreaseAudio && score > lastScoreSoundPlayed) {
        PlaySoundEffect(scoreIncreaseAudio, 1.0f);
        lastScoreSoundPlayed = score;
    }
    if (engine::ui::Text* record = recordText.get()) {
        // The comparison uses the record from the start of the round, so the new colour stays even
        // if the stored record is raised at the end.
        if (score > startedRecord) {
            if (currentState == GameState::Playing) PlayNewRecord();
            record->setColor(newHighScoreColor);
        } else {
            record->setColor(initialHighScoreColor);
        }
        if (CurrentLevelInfo) {
            // During play the label climbs along with a score that beats the record. After the end
            // it shows the stored value.
            const int value = currentState == GameState::GameEnded
                                  ? CurrentLevelInfo->userRecord
                                  : std::max(score, CurrentLevelInfo->userRecord);
            const std::string line =
                engine::StringFormat("{0} {1} {2:N0}", CurrentLevelInfo->title(), recordString, value);
            if (record->text() != line) record->setText(line);
        }
    } else if (score > startedRecord && currentState == GameState::Playing) {
        // Without a record label the sound must still play, so the check is repeated here.
        PlayNewRecord();
    }
    UpdateLifeMarkers();
}

// ---- Touches

void StupidFishController::ProcessTouches() {
    const bool mobile = engine::Services::Get().device().isMobilePlatform();
    const auto touches = engine::Input::touches();
    // A mobile device never reaches the mouse code below. Elsewhere a frame with touches skips it
    // too, so a tap that is also reported as a click does not raise two barriers.
    if (mobile || !touches.empty()) {
        for (const engine::Touch& touch : touches)
            if (touch.phase == engine::TouchPhase::Began) HandleTouch(touch.position, touch.fingerId);
        return;
    }
    if (engine::Input::GetMouseButtonDown(0)) HandleTouch(engine::Input::mousePosition(), -1);
}

void StupidFishController::HandleTouch(Vector2 touchPos, int) {
    // A tap on a button or other interface element must not raise a barrier behind it.
    if (engine::ui::EventSystem::current().IsPointerOverUI(touchPos)) return;
    MiniGame::MiniGameManager* manager = gameManager();
    engine::Camera* camera = manager ? manager->camera.get() : nullptr;
    if (!camera) return;
    const Vector3 world = camera->ScreenToWorldPoint(Vector3(touchPos, 10));
    Vector2 point(world.x, world.y);
    // Coins are tested at the spot actually touched, before the point is moved onto the platform,
    // and only during play. A tap that collects a coin goes on to raise a barrier as well.
    if (currentState == GameState::Playing)
        coins += ScaleOutOverlappingCoins(Vector3(point, 0), coinLayerMask, coinTag, coinAudio) *
                 settings.coinValue;
    engine::Collider2D* ground = groundCollider.get();
    if (constrainBarriersToPlatform && ground && !ground->OverlapPoint(point))
        point = FindClosestGroundPosition(point);
    NewBarrier(point);
    // Passes the barrier's new position to the physics at once.
    engine::Physics2D::SyncTransforms();
}

// Tries the calculated shapes first and falls back on rays for other colliders. Without any ground
// the point comes back unchanged.
Vector2 StupidFishController::FindClosestGroundPosition(Vector2 worldPos) const {
    if (const auto* box = groundBoxCollider.get()) return FindClosestPositionToCollider(*box, worldPos);
    if (const auto* circle = groundCircleCollider.get())
        return FindClosestPositionToCollider(*circle, worldPos);
    if (const auto* ground = groundCollider.get()) return FindClosestPositionToCollider(*ground, worldPos);
    return worldPos;
}

// Works with the upright rectangle around the transformed corners, so a rotated box counts as that
// rectangle. With x from 0 to 8 and y from 0 to 6, (10, 3) becomes (8, 3) and (10, 9) becomes the
// corner (8, 6).
Vector2 StupidFishController::FindClosestPositionToCollider(const engine::BoxCollider2D& box, Vector2 p) {
    // The box's own corners, without the contact skin that the physics adds to its bounds.
    const engine::Transform& t = box.transform();
    // Starts inside out, so that the first corner replaces both limits. It has to be lowest(), as
    // min() for a float is the smallest positive value.
    engine::Bounds2D b{Vector2(std::numeric_limits<float>::max()),
                       Vector2(std::numeric_limits<float>::lowest())};
    for (float sx : {-0.5f, 0.5f})
        for (float sy : {-0.5f, 0.5f}) {
            const Vector3 corner =
                t.TransformPoint(Vector3(box.offset() + Vector2(sx * box.size().x, sy * box.size().y), 0));
            b.min = Vector2(std::min(b.min.x, corner.x), std::min(b.min.y, corner.y));
            b.max = Vector2(std::max(b.max.x, corner.x), std::max(b.max.y, corner.y));
        }
    const bool xIn = p.x >= b.min.x && p.x <= b.max.x, yIn = p.y >= b.min.y && p.y <= b.max.y;
    auto nearer = [](float v, float lo, float hi) { return std::abs(v - lo) <= std::abs(v - hi) ? lo : hi; };
    if (xIn && yIn) return p;
    if (xIn) return Vector2(p.x, nearer(p.y, b.min.y, b.max.y));
    if (yIn) return Vector2(nearer(p.x, b.min.x, b.max.x), p.y);
    return Vector2(nearer(p.x, b.min.x, b.max.x), nearer(p.y, b.min.y, b.max.y));
}

// Projects the point onto the rim, also when it lies inside, so HandleTouch calls it only for
// points off the ground. With the centre at (0, 0) and radius 3, (6, 8) has length 10 and becomes
// (1.8, 2.4).
Vector2 StupidFishController::FindClosestPositionToCollider(const engine::CircleCollider2D& circle,
                                                            Vector2 p) {
    const engine::Transform& t = circle.transform();
    const Vector3 c3 = t.TransformPoint(Vector3(circle.offset(), 0));
    const Vector2 centre(c3.x, c3.y);
    // Only the x scale is applied, which assumes that the circle is scaled evenly.
    const float radius = circle.radius() * t.lossyScale().x;
    const Vector2 d = p - centre;
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    // At the exact centre there is no direction to follow, and the division below would be by
    // zero.
    if (length <= 0) return centre;
    return centre + d / length * radius;
}

// Approximates the closest point by casting 16 rays, 22.5 degrees apart, and keeping the nearest
// hit. The mask selects the ground's whole layer, not this one collider.
Vector2 StupidFishController::FindClosestPositionToCollider(const engine::Collider2D& collider, Vector2 p) {
    const unsigned mask = 1u << unsigned(collider.gameObject().layer());
    bool found = false;
    float best = 0;
    Vector2 result(0, 0);
    for (int i = 0; i < 16; ++i) {
        const float angle = float(i) * 22.5f * 3.14159265f / 180.0f;
        engine::RaycastHit2D hit = engine::Physics2D::Raycast(p, Vector2(std::cos(angle), std::sin(angle)),
                                                              engine::Physics2D::Infinity, mask);
        if (!hit.collider()) continue;
        const Vector2 d = hit.point - p;
        const float distance = d.x * d.x + d.y * d.y;
        // Squared distances are enough for finding the smallest, so no square root is taken.
        if (!found || distance < best) {
            found = true;
            best = distance;
            result = hit.point;
        }
    }
    return result;
}

GroundBarrier* StupidFishController::NewBarrier(Vector2 worldPos) {
    // New barriers are appended, so the front one is the oldest. ScalingOutBarrierCallback is what
    // takes it out of the active list. The test for an empty list protects front() when
    // maxBarriers is 0.
    if (int(activeBarriers.size()) >= maxBarriers && !activeBarriers.empty())
        if (GroundBarrier* oldest = activeBarriers.front().get()) oldest->BeginScaleOut();
    GroundBarrier* barrier = nullptr;
    // Pool entries whose object no longer exists give null and are dropped on the way.
    while (!inactiveBarriers.empty() && !barrier) {
        barrier = inactiveBarriers.back().get();
        inactiveBarriers.pop_back();
    }
    if (!barrier) {
        if (groundBarrierPrefabs.empty()) {
            engine::Log::Warning("StupidFishController: no barrier templates, no barrier raised");
            return nullptr;
        }
        // The index is used directly, so the upper end of the range has to be exclusive.
        const int index = engine::Random::Range(0, int(groundBarrierPrefabs.size()));
        engine::GameObject* made =
            engine::Templates::Instantiate(groundBarrierPrefabs[size_t(index)], itemsContainer.get());
        barrier = made ? made->GetComponent<GroundBarrier>() : nullptr;
        if (!barrier) return nullptr;
        // Depths are paired with the templates by index, and a template without one gets 0. Depth
        // is set only when a barrier is made, as Restart receives just the flat position.
        const float depth =
            size_t(index) < groundBarrierDepths.size() ? groundBarrierDepths[size_t(index)] : 0.0f;
        made->transform().setPosition(Vector3(worldPos, depth));
        made->transform().setRotation(engine::Quaternion(1, 0, 0, 0));
    }
    engine::Ref<StupidFishController> self(*this);
    barrier->autoInactivatedCallback = [self](GroundBarrier* b) {
        if (auto* c = self.get()) c->InactivateBarrierCallback(b);
    };
    barrier->autoScalingOutCallback = [self](GroundBarrier* b) {
        if (auto* c = self.get()) c->ScalingOutBarrierCallback(b);
    };
    // The barrier is listed and its callbacks are set before Restart, so a callback fired from
    // there already finds it in the active list.
    activeBarriers.emplace_back(*barrier);
    barrier->Restart(worldPos);
    return barrier;
}

namespace {
void RemoveFrom(std::vector<engine::Ref<GroundBarrier>>& list, GroundBarrier* barrier) {
    std::erase_if(list, [barrier](const engine::Ref<GroundBarrier>& held) { return held.get() == barrier; });
}
bool Holds(const std::vector<engine::Ref<GroundBarrier>>& list, GroundBarrier* barrier) {
    return std::any_of(list.begin(), list.end(),
                       [barrier](const engine::Ref<GroundBarrier>& held) { return held.get() == barrier; });
}
}  // namespace

// A barrier belongs to one of the three lists at a time. The Holds check matters because a
// duplicate in the pool would let NewBarrier hand out the same barrier twice.
void StupidFishController::InactivateBarrierCallback(GroundBarrier* barrier) {
    RemoveFrom(activeBarriers, barrier);
    RemoveFrom(scalingOutBarriers, barrier);
    if (!Holds(inactiveBarriers, barrier)) inactiveBarriers.emplace_back(*barrier);
}

// From here on the barrier no longer counts towards maxBarriers, although it has not yet returned
// to the pool.
void StupidFishController::ScalingOutBarrierCallback(GroundBarrier* barrier) {
    RemoveFrom(activeBarriers, barrier);
    RemoveFrom(inactiveBarriers, barrier);
    if (!Holds(scalingOutBarriers, barrier)) scalingOutBarriers.emplace_back(*barrier);
}

void StupidFishController::OnRectTransformDimensionsChange() {
    SetupCamera();
}

void StupidFishController::SetupCamera() {
    engine::Collider2D* ground = groundCollider.get();
    MiniGame::MiniGameManager* manager = gameManager();
    engine::Camera* camera = manager ? manager->camera.get() : nullptr;
    engine::ui::RectTransform* target = groundTargetPosition.get();
    if (!ground || !camera || !target) return;
    const Vector2 size = ground->bounds().size();
    if (size.x == 0 && size.y == 0) return;
    const engine::Rect area = RectTransformCalculations::RectTransformInParent(*target, true);
    const Vector2 centre = area.center(), half(area.width * 0.5f, area.height * 0.5f);
    auto corners = [&](Vector3& low, Vector3& high) {
        low = camera->ViewportToWorldPoint(Vector3(centre - half, 10));
        high = camera->ViewportToWorldPoint(Vector3(centre + half, 10));
    };
    Vector3 low, high;
    corners(low, high);
    // The smaller ratio makes the platform fit in both directions. A platform of 8 x 6 in an area
    // showing 16 x 9 gives ratios 2 and 1.5, so the orthographic size is divided by 1.5 and the
    // area then shows about 10.7 x 6. Running this again gives a ratio of 1 and changes nothing.
    const float ratio = std::min((high.x - low.x) / size.x, (high.y - low.y) / size.y);
    // Written as a negated test so that NaN is rejected along with zero and negative ratios,
    // before the camera size is divided by it.
    if (!(ratio > 0) || !std::isfinite(ratio)) return;
    camera->orthographicSize /= ratio;
    // The corners must be read again, because the new camera size has changed which part of the
    // world the area covers. The platform is then moved to its middle, while the camera stays put.
    corners(low, high);
    engine::Transform& platform = ground->transform();
    const Vector3 middle = (low + high) * 0.5f;
    platform.setPosition(Vector3(middle.x, middle.y, platform.position().z));
    engine::Physics2D::SyncTransforms();
}

// ---- Fish

void StupidFishController::InitFish() {
    if (auto* t = timeRemainingText.get()) t->setColor(initialTimeRemainingTextColor);
    if (auto* t = recordText.get()) t->setColor(initialRecordTextColor);
    if (auto* t = scoreText.get()) t->setColor(initialScoreTextColor);
    if (auto* t = playgroundOverlayText.get()) t->setColor(initialPlaygroundOverlayTextColor);
    playedGameWarning = playedNewRecord = false;
    newFishCreated = numberOfDeadFish = 0;
    startedRecord = CurrentLevelInfo ? CurrentLevelInfo->userRecord : 0;
    startingNumberOfFish = CurrentLevelInfo ? CurrentLevelInfo->numStartingFish : 0;
    const Vector2 size = GroundBounds().size();
    // The ring's radius is a fraction of the ground's shorter side: on 8 x 6 a fraction of 0.25
    // gives 1.5.
    const float r = std::min(size.x, size.y) * startingRadiusFrac;
    const Vector3 centre = groundCollider.get() ? groundCollider->transform().position() : Vector3(0.0f);
    for (int i = 0; i < startingNumberOfFish; ++i) {
        // Spreads the fish evenly and turns each by its own angle, so they all face outwards. Four
        // fish stand at 0, 90, 180 and 270 degrees.
        const float a = 2.0f * 3.14159265358979f * float(i) / float(startingNumberOfFish);
        const Vector3 position = centre + Vector3(std::cos(a), std::sin(a), 0) * r;
        CreateFish(position, a * 180.0f / 3.14159265358979f, true);
    }
    UpdateLifeMarkers();
    engine::Physics2D::SyncTransforms();
}

void StupidFishController::CreateNewFishIfRequired() {
    const float gap = CurrentLevelInfo ? CurrentLevelInfo->secondsBetweenNewFish : 0.0f;
    // A gap of zero or less, or no level at all, means that no fish are added during the round.
    if (!(gap > 0)) return;
    // Counts how many extra fish should exist by now: with a gap of 5 seconds, 12 seconds make 2.
    // If more are due than one frame may create, later frames catch up. The starting fish are not
    // included.
    const double due = std::floor(elapsed / double(gap));
    const Vector3 centre = groundCollider.get() ? groundCollider->transform().position() : Vector3(0.0f);
    for (int made = 0; double(newFishCreated) < due && made < maxNewFishPerFrame; ++made) {
        // Each new fish is turned 30 degrees further than the last, so the directions repeat after
        // 12.
        CreateFish(centre, float(newFishCreated) * 30.0f, true);
        ++newFishCreated;
    }
}

StupidFish* StupidFishController::CreateFish(Vector3 position, float rotation, bool scaleIn) {
    StupidFish* fish = nullptr;
    const engine::Quaternion turn = engine::QuaternionAngleAxis(rotation, Vector3(0, 0, 1));
    while (!inactiveFish.empty() && !fish) {
        fish = inactiveFish.back().get();
        inactiveFish.pop_back();
    }
    if (fish) {
        fish->transform().setPosition(Vector3(position.x, position.y, 0));
        fish->transform().setRotation(turn);
    } else {
        engine::GameObject* made = engine::Templates::Instantiate(fishPrefab, itemsContainer.get());
        fish = made ? made->GetComponent<StupidFish>() : nullptr;
        if (!fish) return nullptr;
        made->transform().setPosition(Vector3(position.x, position.y, 0));
        made->transform().setRotation(turn);
        const float barrierDepth = groundBarrierDepths.empty() ? 0.0f : groundBarrierDepths.front();
        const float groundDepth = groundCollider.get() ? groundCollider->transform().position().z : 0.0f;
        // A dead fish is placed halfway between barrier and ground: depths of -1 and 2 give 0.5.
        // This is set only when the fish is made, and uses the first barrier depth.
        fish->SetWorldZWhenDead((barrierDepth + groundDepth) * 0.5f);
    }
    if (engine::Collider2D* ground = groundCollider.get()) fish->playgroundArea = *ground;
    engine::Ref<StupidFishController> self(*this);
    fish->fishFinishedDyingCallback = [self](StupidFish* f) {
        if (auto* c = self.get()) c->FishFinishedDying(f);
    };
    fish->fishDyingCallback = [self](StupidFish* f) {
        if (auto* c = self.get()) c->FishDying(f);
    };
    // Speeds are set on reused fish too, since a pooled one may last have swum in a different
    // level.
    if (CurrentLevelInfo) {
        fish->speed = CurrentLevelInfo->fishSpeed;
        fish->rotateSpeed = CurrentLevelInfo->fishRotateSpeed;
    }
    fish->Restart(scaleIn);
    // Fish made for the countdown wait here until StartState(Playing) releases them, while those
    // added during play move at once.
    fish->PauseMovements(currentState != GameState::Playing);
    activeFish.emplace_back(*fish);
    return fish;
}

void StupidFishController::PauseAllFish(bool pause) {
    for (auto& held : activeFish)
        if (StupidFish* fish = held.get()) fish->PauseMovements(pause);
}

namespace {
void RemoveFish(std::vector<engine::Ref<StupidFish>>& list, StupidFish* fish) {
    std::erase_if(list, [fish](const engine::Ref<StupidFish>& held) { return held.get() == fish; });
}
}  // namespace

// Deaths after the end of the round are not counted. The fish leaves the active list at once, so
// PauseAllFish no longer reaches it while it dies.
void StupidFishController::FishDying(StupidFish* fish) {
    if (currentState != GameState::GameEnded) ++numberOfDeadFish;
    RemoveFish(activeFish, fish);
    dyingFish.emplace_back(*fish);
    // The test for Playing lets the round end only once, even if several fish die together.
    if (currentState == GameState::Playing && CurrentLevelInfo &&
        numberOfDeadFish >= CurrentLevelInfo->numStartingLives)
        StartState(GameState::GameEnded);
}

// Only now may CreateFish reuse the fish, so it is switched off and removed from the other lists
// before it enters the pool.
void StupidFishController::FishFinishedDying(StupidFish* fish) {
    fish->gameObject().SetActive(false);
    RemoveFish(activeFish, fish);
    RemoveFish(dyingFish, fish);
    inactiveFish.emplace_back(*fish);
}

}  // namespace StupidFishGame
