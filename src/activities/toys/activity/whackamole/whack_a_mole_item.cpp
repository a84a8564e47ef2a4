/*
 * Runs a timed mole-hitting game on a board and keeps the bookkeeping for the amoebas that play at
 * it. A game goes from waiting, through a countdown and the timed play, to a short refractory
 * pause; Update() drives this by counting down the three timers, and IsPlaying() reads the same
 * timers to decide whether a hit scores. An amoeba enters through AddInUse(), which ties it to a
 * free mole group, and the position, selection and hit queries then look that tie up, logging an
 * error and returning a fallback if it is missing. Leaving through RemoveInUse() frees the group,
 * though the board may stay passable until the amoeba's body is clear of it.
 */
#include "activities/toys/activity/whackamole/whack_a_mole_item.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "activities/online/account_manager.h"
#include "activities/toys/activity/whackamole/whack_a_mole_behavior.h"
#include "base/shell/input/touch_camera.h"
#include "base/storage/amoeba_file.h"
#include "base/ui/text/text_glyph_preloader.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/number_format.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_sphere.h"

using engine::Vector2;
using engine::Vector3;

// Static, so all boards show and raise the same best score. Start() loads it and GameHasEnded()
// writes it back, in both cases only if there is an account manager.
int WhackAMoleItem::record = 0;
engine::DateTime WhackAMoleItem::recordDate;

// ---- Mole groups

Vector3 WhackAMoleItem::MoleGroup::CenterPosition() const {
    // Averages only the moles that still exist. With none, the result is the zero vector, which is
    // the world origin and not the board's own position.
    Vector3 sum(0.0f);
    int count = 0;
    for (const auto& mole : moles)
        if (const WhackAMoleMole* m = mole.get()) {
            sum += m->transform().position();
            ++count;
        }
    return count > 0 ? sum / float(count) : sum;
}

// Largest collider radius in the group in world units, scaled by x alone, so the colliders are
// taken to be evenly scaled. It is 0 if no mole has a collider, which leaves just the padding in
// GetAmoebaOffsetFromMolePosition().
float WhackAMoleItem::MoleGroup::MoleRadius() const {
    float radius = 0;
    for (const auto& mole : moles)
        if (const WhackAMoleMole* m = mole.get())
            if (const engine::CircleCollider2D* circle = m->moleCollider.get())
                radius = std::max(radius, circle->radius() * circle->transform().lossyScale().x);
    return radius;
}

bool WhackAMoleItem::MoleGroup::CanHit() const {
    for (const auto& mole : moles)
        if (const WhackAMoleMole* m = mole.get(); m && m->CanHit()) return true;
    return false;
}

// Null for an index out of range as well as for a mole that has gone, so callers need one check
// for both.
WhackAMoleMole* WhackAMoleItem::MoleGroup::SelectedMole() const {
    if (selectedMoleIndex < 0 || selectedMoleIndex >= int(moles.size())) return nullptr;
    return moles[size_t(selectedMoleIndex)].get();
}

bool WhackAMoleItem::MoleGroup::SelectMoleToHit() {
    const int n = int(moles.size());
    // A group without moles has nothing to select.
    if (n == 0) return false;
    // Starting at a random mole varies the choice between equal scores, because the strict
    // comparison below keeps the first one met. With four moles, a start of 2 and equal best
    // scores at 1 and 3, the visiting order is 2, 3, 0, 1 and mole 3 wins.
    const int s = engine::Random::Range(0, n);
    selectedMoleIndex = s;
    float best = 0;
    for (int i = 0; i < n; ++i) {
        const int index = (s + i) % n;
        const WhackAMoleMole* mole = moles[size_t(index)].get();
        const float score = mole ? mole->CanHitScore() : 0.0f;
        if (score > best) {
            selectedMoleIndex = index;
            best = score;
        }
    }
    // False means that no mole scored above zero. selectedMoleIndex then still holds the random
    // start, so use the return value, not SelectedMole(), to learn whether there is something to
    // hit.
    return best > 0;
}

// ---- The board

WhackAMoleItem::WhackAMoleItem() {
    // ResultMessage() picks an entry by score, one step for each resultMessageStep points, so the
    // order here is the ranking. The last two literals have no comma between them and join into
    // one entry; written as one literal they would contain a trigraph, which older C++ standards
    // replace with another character.
    resultMessages = {"",
                      "Good Job!",
                      "Great!",
                      "Excellent!",
                      "Impressive!",
                      "Wow!",
                      "Amazing!",
                      "Ginormous!",
                      "Mole Guru!",
                      "Captain Smack-A-Mole!",
                      "Mole God!",
                      "Amoeba Master!",
                      "Space General!",
                      "Tyrannosaurus!",
                      "OMG!!",
                      "Unbelievable!",
                      "Insane!",
                      "Super Human!",
                      "Intergalactic!",
                      "Out of this world!",
                      "Huh!!!?"
                      "?!?!?"};
}

void WhackAMoleItem::Awake() {
    PlaygroundItem::Awake();
    SetDraggable(false, false, false, true);
    moles.clear();
    for (WhackAMoleMole* mole : gameObject().GetComponentsInChildren<WhackAMoleMole>(true))
        moles.emplace_back(mole);
    // Each playing amoeba needs a mole group to itself, so the number of groups is the limit.
    maxAmoebasAtOnce = int(moleGroups.size());
    defaultMaxAmoebasAtOnce = maxAmoebasAtOnce;
    if (engine::AudioSource* music = musicAudioSource.get()) AddResumableAudioSource(*music);
}

void WhackAMoleItem::Start() {
    PlaygroundItem::Start();
    if (AccountManager::Manager())
        if (std::optional<WhackAMoleData> saved = AmoebaFile::LoadWhackAMoleData()) {
            // A negative stored value is raised to 0, so that the first finished game can always
            // set a record.
            record = std::max(0, saved->record);
            recordDate = saved->recordDate;
        }
    // With begin false the second argument has no effect: the board is simply left idle with its
    // timers at zero.
    Reset(false, true);
    if (engine::ui::Text* text = resultText.get())
        if (auto* preloader = text->gameObject().GetComponent<TextGlyphPreloader>()) {
            // Collects all texts that UpdateUI() can put into this label, so that their glyphs are
            // loaded ahead of use. The list is handed over before the delay is lifted. A new
            // message for this label belongs in here too.
            std::string glyphs;
            for (const std::string& message : resultMessages) glyphs += message;
            preloader->loadGlyphs = glyphs + waitingForAmoebasString + waitingForAmoebaString;
            preloader->setDelayPreload(false);
        }
    if (engine::ui::Text* text = recordTitle.get())
        if (auto* preloader = text->gameObject().GetComponent<TextGlyphPreloader>()) {
            preloader->loadGlyphs = std::string(recordTitleString) + newRecordTitleString;
            preloader->setDelayPreload(false);
        }
}

bool WhackAMoleItem::IsPlaying() const {
    // A started game is not yet "playing" while it waits for amoebas or counts down, although
    // gameRemain is already full by then. The refractory pause of the previous game also has to be
    // over.
    return gameRemain > 0 && countdownRemain <= 0 && !waitingToStart && refractoryRemain <= 0;
}

// Only arms the game: the timers are filled but stand still until Update() finds the amoebas ready
// and calls StartGame(). A request during a game that has begun is ignored, so it can't wipe the
// running score.
void WhackAMoleItem::RequestNewGame() {
    if (HasBegan) return;
    score = 0;
    lastCountdownAudio = -1;
    HasBegan = true;
    GameEnded = false;
    waitingToStart = true;
    gameRemain = gameDuration;
    countdownRemain = countdownDuration;
    UpdateUI();
}

// Puts the board into a known state from any other. With begin and waitUntilReady it waits as
// after RequestNewGame(), but also drops a game in progress; with begin alone the countdown and
// music start at once; without begin everything stops.
void WhackAMoleItem::Reset(bool begin, bool waitUntilReady) {
    score = 0;
    lastCountdownAudio = -1;
    HasBegan = begin;
    GameEnded = false;
    if (begin) {
        waitingToStart = waitUntilReady;
        gameRemain = gameDuration;
        countdownRemain = countdownDuration;
        if (!waitUntilReady) StartMusic();
    } else {
        StopMusic();
        waitingToStart = false;
        gameRemain = 0;
        countdownRemain = 0;
    }
    UpdateUI();
}

// Fills the timers again and clears waitingToStart, which releases the countdown in Update(). The
// game clock itself follows only when the countdown has reached zero.
void WhackAMoleItem::StartGame() {
    score = 0;
    lastCountdownAudio = -1;
    HasBegan = true;
    GameEnded = false;
    waitingToStart = false;
    gameRemain = gameDuration;
    countdownRemain = countdownDuration;
    StartMusic();
    UpdateUI();
}

void WhackAMoleItem::MoleHit(WhackAMoleMole&) {
    // Touches and pokes outside the timed play are dropped here, so callers need not check the
    // game's state first.
    if (IsPlaying()) ++score;
}

void WhackAMoleItem::PlayCountdownAudio(int n) {
    // Noted before the checks below, so a number counts as announced even if no sound can play.
    // Otherwise Update() would try again on each frame until the number changed.
    lastCountdownAudio = n;
    engine::AudioSource* effects = effectsAudioSource.get();
    const Clip& clip = n < 1 ? countdownGoAudio : countdownStartAudio;
    if (!effects || !clip || !effects->isActiveAndEnabled()) return;
    effects->setClip(clip);
    effects->Play();
}

void WhackAMoleItem::StartMusic() {
    engine::AudioSource* music = musicAudioSource.get();
    // Music that is already playing is left alone and not rewound, so repeated calls are harmless.
    if (!music || music->isPlaying() || !music->isActiveAndEnabled()) return;
    music->setTimeSamples(0);
    music->Play();
}

void WhackAMoleItem::StopMusic() {
    if (engine::AudioSource* music = musicAudioSource.get()) music->Stop();
}

// Called once per game, when the clock runs out. Clearing HasBegan is what lets RequestNewGame()
// accept the next request.
void WhackAMoleItem::GameHasEnded() {
    StopMusic();
    GameEnded = true;
    HasBegan = false;
    ++GamesPlayed;
    // Equalling the record counts too and moves its date to now. A score of 0 therefore also gets
    // saved as long as the record is 0.
    if (score >= record) {
        record = score;
        recordDate = engine::DateTime::Now();
        if (AccountManager::Manager()) {
            WhackAMoleData data;
            data.record = record;
            data.recordDate = recordDate;
            AmoebaFile::SaveWhackAMoleData(data);
        }
    }
    refractoryRemain = refractoryDuration;
}

std::string WhackAMoleItem::ResultMessage() const {
    if (resultMessages.empty()) return "";
    // Integer division makes the steps: 0 to 4 points give entry 0, and 12 points give 12 / 5 = 2,
    // "Great!". The clamp holds scores of 100 and more at the last entry, index 20.
    const int index = std::clamp(score / resultMessageStep, 0, int(resultMessages.size()) - 1);
    return resultMessages[size_t(index)];
}

void WhackAMoleItem::UpdateUI() {
    if (engine::ui::Text* text = scoreText.get()) {
        // One label serves both the countdown and the score. Rounding up shows 3 for 2.4
        // seconds-worth left of "3" down to just above 2, and never 0 before the countdown is
        // over.
        const int shown = countdownRemain > 0 ? int(std::ceil(countdownRemain)) : score;
        text->setText(engine::StringFormat("{0:n0}", shown));
    }
    if (engine::ui::Text* text = recordText.get()) text->setText(engine::StringFormat("{0:n0}", record));
    // The record is raised only at the end of a game, so the new title appears while the running
    // score is above the old best. Once GameHasEnded() has made the two equal, the plain title
    // returns.
    if (engine::ui::Text* text = recordTitle.get())
        text->setText(score > record ? newRecordTitleString : recordTitleString);
    if (engine::ui::Text* text = resultText.get()) {
        if (waitingToStart)
            text->setText(NumberInUse() < 2 ? waitingForAmoebaString : waitingForAmoebasString);
        else
            text->setText(ResultMessage());
    }
    // The game-over text and the time slider are opposites, both switched by gameRemain.
    // SetActive() is called only on a change, since this method runs on each frame.
    if (engine::ui::Text* text = gameOverText.get())
        if (text->gameObject().activeSelf() != (gameRemain <= 0))
            text->gameObject().SetActive(gameRemain <= 0);
    if (engine::ui::Slider* slider = timeSlider.get()) {
        if (slider->gameObject().activeSelf() != (gameRemain > 0))
            slider->gameObject().SetActive(gameRemain > 0);
        // Set without notifying, because this only displays the time and should not look like
        // input to the slider's listeners.
        if (gameRemain > 0) slider->SetValueWithoutNotify(std::clamp(gameRemain / gameDuration, 0.0f, 1.0f));
    }
}

void WhackAMoleItem::Update() {
    PlaygroundItem::Update();
    if (IsInPlaygroundMode()) {
        const float dt = engine::Time::deltaTime();
        if (waitingToStart) {
            // Starts out true, so a board with no amoebas starts its game right away for the
            // player alone. Otherwise each amoeba must have this behaviour active and be standing
            // in its waiting state; a single one still approaching holds up all.
            bool ready = true;
            for (AmoebaUser& user : amoebaUsers) {
                AmoebaMaker* amoeba = user.amoeba.get();
                BehaviorManager* manager = amoeba ? amoeba->behaviorManager() : nullptr;
                WhackAMoleBehavior* behavior =
                    manager ? manager->GetActiveBehavior<WhackAMoleBehavior>() : nullptr;
                if (!behavior || !behavior->IsReadyToStart()) {
                    ready = false;
                    break;
                }
            }
            if (ready) StartGame();
        }
        // This block stands before the countdown block, so the frame that ends the countdown takes
        // nothing off the game time. While the game waits, countdownRemain is still full and keeps
        // the clock stopped.
        if (gameRemain > 0 && countdownRemain <= 0) {
            gameRemain -= dt;
            if (gameRemain <= 0) {
                gameRemain = 0;
                GameHasEnded();
                // Number 0 plays the "go" sound as the closing signal, unless it was the last one
                // announced.
                if (lastCountdownAudio != 0) PlayCountdownAudio(0);
            } else {
                // Each number from 4 down to 1 is announced once: at 3.9 s left the value is 4,
                // and the following frames find it in lastCountdownAudio until 3.0 s is reached.
                const int n = int(std::ceil(gameRemain));
                if (n <= countdownToEndDuration && n != lastCountdownAudio) PlayCountdownAudio(n);
            }
        }
        if (refractoryRemain > 0) refractoryRemain -= dt;
        if (!waitingToStart && countdownRemain > 0) {
            // The countdown runs at twice real time, so its 3 steps take 1.5 seconds. It announces
            // 3, 2 and 1 and then 0, the "go" sound.
            countdownRemain -= countdownSpeed * dt;
            const int n = int(std::ceil(countdownRemain));
            if (n != lastCountdownAudio) PlayCountdownAudio(n);
            // Forgets the "go" just played. If 0 stayed stored, the check at the end of the game
            // could take the closing signal as already played.
            if (countdownRemain <= 0) lastCountdownAudio = -1;
        }
        CheckExitingAmoebas();
    }
    UpdateUI();
}

// ---- Amoebas

bool WhackAMoleItem::ActivateBehavior(AmoebaMaker& amoeba, bool userInitiated) {
    BehaviorManager* manager = amoeba.behaviorManager();
    return manager && manager->ReplaceActiveBehaviors<WhackAMoleBehavior>(userInitiated, this, true);
}

void WhackAMoleItem::ActivateWithClosestAmoeba(bool userInitiated, AmoebaMaker* excludeAmoebaA,
                                               AmoebaMaker* excludeAmoebaB) {
    if (AmoebaMaker* closest = GetClosestAmoeba(excludeAmoebaA, excludeAmoebaB, false))
        ActivateBehavior(*closest, userInitiated);
}

// The pointer goes into the amoebaUsers vector, so it is valid only until an entry is added or
// erased. Look it up again after such a change.
WhackAMoleItem::AmoebaUser* WhackAMoleItem::GetAmoebaUser(const AmoebaMaker& amoeba) {
    for (AmoebaUser& user : amoebaUsers)
        if (user.amoeba.get() == &amoeba) return &user;
    return nullptr;
}

float WhackAMoleItem::HeadRadius(AmoebaMaker& amoeba) const {
    AmoebaController* controller = amoeba.amoebaController();
    AmoebaSphere* head = controller ? controller->head.get() : nullptr;
    return head ? head->Radius() : 0.0f;
}

// Gives the amoeba the nearest mole group that no one holds. If there is none, it returns without
// calling the base class, so the amoeba is not counted as in use and the later queries find no
// AmoebaUser.
void WhackAMoleItem::AddInUse(AmoebaMaker& amoeba) {
    // An amoeba that is still pulling its body out of the board can't join again until
    // CheckExitingAmoebas() has dropped it.
    for (const auto& exiting : exitingAmoebas)
        if (exiting.get() == &amoeba) return;
    if (GetAmoebaUser(amoeba)) {
        engine::Log::Error("Amoeba already has AmoebaUser assigned for it!");
        return;
    }
    AmoebaController* controller = amoeba.amoebaController();
    AmoebaSphere* head = controller ? controller->head.get() : nullptr;
    const Vector3 from = head ? head->transform().position() : amoeba.transform().position();
    MoleGroup* nearest = nullptr;
    float nearestSq = std::numeric_limits<float>::infinity();
    for (MoleGroup& group : moleGroups) {
        bool taken = false;
        for (const AmoebaUser& user : amoebaUsers) taken = taken || user.moleGroup == &group;
        if (taken) continue;
        const Vector3 c = group.CenterPosition();
        // Squared distance in the board's plane; comparing needs no square root, and z is left
        // out.
        const float d = (c.x - from.x) * (c.x - from.x) + (c.y - from.y) * (c.y - from.y);
        if (d < nearestSq) {
            nearestSq = d;
            nearest = &group;
        }
    }
    if (!nearest) return;
    // The entry points into moleGroups, so that vector must not be resized or reordered while
    // amoebas are playing.
    amoebaUsers.push_back({&amoeba, nearest, false});
    PlaygroundItem::AddInUse(amoeba);
}

void WhackAMoleItem::RemoveInUse(AmoebaMaker& amoeba) {
    PlaygroundItem::RemoveInUse(amoeba);
    if (AmoebaUser* user = GetAmoebaUser(amoeba)) {
        bool exiting = false;
        for (const auto& e : exitingAmoebas) exiting = exiting || e.get() == &amoeba;
        // The amoeba may still overlap the board it was allowed to pass through. Moving it to the
        // exiting list keeps the board passable for it; making the board solid at once would have
        // the two collide while overlapping. This must be read before the entry is erased below.
        if (user->ignoreCollisions && !exiting) exitingAmoebas.emplace_back(&amoeba);
        std::erase_if(amoebaUsers, [&](const AmoebaUser& u) { return u.amoeba.get() == &amoeba; });
        UpdateAllowableCollisions();
    }
    // Also drops entries whose amoeba no longer exists, since they would keep their mole group
    // taken.
    std::erase_if(amoebaUsers, [](const AmoebaUser& u) { return !u.amoeba.get(); });
    if (amoebaUsers.empty()) {
        // The player plays alone once the amoebas have gone.
        if (waitingToStart && IsInPlaygroundMode()) StartGame();
        waitingToStart = false;
    }
}

// Recomputes the board's layer from both lists, so it must be called after a change to either.
// There is room for three amoebas, and current players take their places before exiting ones.
void WhackAMoleItem::UpdateAllowableCollisions() {
    if (!IsInPlaygroundMode()) return;
    AmoebaMaker* through[3] = {nullptr, nullptr, nullptr};
    int count = 0;
    for (const AmoebaUser& user : amoebaUsers)
        if (user.ignoreCollisions && user.amoeba.get() && count < 3) through[count++] = user.amoeba.get();
    for (const auto& exiting : exitingAmoebas)
        if (exiting.get() && count < 3) through[count++] = exiting.get();
    if (engine::Collider2D* board = boardCollider.get())
        board->gameObject().setLayer(LayerToIgnoreCollisionsWithAmoebas(through[0], through[1], through[2]));
}

// Drops exiting amoebas that no longer exist or no longer touch the board; without a board
// collider all are dropped. The layer is worked out again only if one was removed.
void WhackAMoleItem::CheckExitingAmoebas() {
    engine::Collider2D* board = boardCollider.get();
    const size_t before = exitingAmoebas.size();
    std::erase_if(exitingAmoebas, [&](const engine::Ref<AmoebaMaker>& r) {
        AmoebaMaker* amoeba = r.get();
        return !amoeba || !board || !amoeba->HasAmoebaOverlap(*board);
    });
    if (exitingAmoebas.size() != before) UpdateAllowableCollisions();
}

void WhackAMoleItem::IgnoreCollisionsWithAmoeba(AmoebaMaker& amoeba, bool ignore) {
    AmoebaUser* user = GetAmoebaUser(amoeba);
    if (!user) {
        engine::Log::Error("IgnoreCollisionsWithAmoeba called with no AmoebaUser");
        return;
    }
    user->ignoreCollisions = ignore;
    UpdateAllowableCollisions();
}

Vector3 WhackAMoleItem::AxisDirection(AmoebaMaker& amoeba) {
    AmoebaUser* user = GetAmoebaUser(amoeba);
    if (!user) {
        engine::Log::Error("AxisDirection called with no AmoebaUser");
        return Vector3(1, 0, 0);
    }
    // amoebaDirection points from the holes out to the amoeba's side, so its negative is the way
    // the amoeba should face, towards the holes.
    return -Vector3(user->moleGroup->amoebaDirection, 0.0f);
}

Vector3 WhackAMoleItem::GetApproachPosition(AmoebaMaker& amoeba) {
    return GetAmoebaOffsetFromEdgePosition(amoeba, 8 * HeadRadius(amoeba));
}

Vector3 WhackAMoleItem::GetPlayPosition(AmoebaMaker& amoeba) {
    return GetAmoebaOffsetFromMolePosition(amoeba, 2 * HeadRadius(amoeba));
}

Vector3 WhackAMoleItem::GetBackupPosition(AmoebaMaker& amoeba) {
    return GetAmoebaOffsetFromEdgePosition(amoeba, 200);
}

// A point beyond the board's edge on the group's side, level with the group's centre. For
// direction (0, -1), a 6 by 4 board at the origin, a group centre of (1, -1) and padding 2, x
// stays 1 and y is -2 - 2 = -4.
Vector3 WhackAMoleItem::GetAmoebaOffsetFromEdgePosition(AmoebaMaker& amoeba, float padding) {
    AmoebaUser* user = GetAmoebaUser(amoeba);
    if (!user) {
        engine::Log::Error("GetAmoebaOffsetFromEdgePosition called with no AmoebaUser");
        return transform().position();
    }
    const Vector2 d = user->moleGroup->amoebaDirection;
    const Vector3 c = user->moleGroup->CenterPosition();
    engine::Collider2D* board = boardCollider.get();
    const Vector2 size = board ? board->bounds().size() : Vector2(0.0f);
    const Vector3 b = board ? board->transform().position() : transform().position();
    // Rounding turns the direction into a side of the board, so a slightly tilted one such as
    // (0.1, -0.99) still counts as straight down. The padding further on uses the unrounded
    // direction.
    const float rx = std::round(d.x), ry = std::round(d.y);
    const Vector2 e(b.x + rx * size.x / 2, b.y + ry * size.y / 2);
    const float x = ry != 0 ? c.x : e.x;
    const float y = rx != 0 ? c.y : e.y;
    return Vector3(x + d.x * padding, y + d.y * padding, 0);
}

// Measured from the group's centre, not the board's edge, so the result can lie over the board.
// Adding the mole radius makes the padding count from the rim of a hole.
Vector3 WhackAMoleItem::GetAmoebaOffsetFromMolePosition(AmoebaMaker& amoeba, float padding) {
    AmoebaUser* user = GetAmoebaUser(amoeba);
    if (!user) {
        engine::Log::Error("GetAmoebaOffsetFromMolePosition called with no AmoebaUser");
        return transform().position();
    }
    const MoleGroup& group = *user->moleGroup;
    return group.CenterPosition() + Vector3(group.amoebaDirection, 0.0f) * (group.MoleRadius() + padding);
}

bool WhackAMoleItem::IsPastBackupPosition(AmoebaMaker& amoeba) {
    AmoebaUser* user = GetAmoebaUser(amoeba);
    if (!user) {
        engine::Log::Error("IsPastBackupPosition called with no AmoebaUser");
        return false;
    }
    const Vector2 d = user->moleGroup->amoebaDirection;
    // Half a head radius further out than GetPlayPosition(), so an amoeba standing at its play
    // position doesn't yet count as backed away. With mole radius 1 and head radius 0.5 the play
    // position is 2 from the centre and this line is at 2.25.
    const Vector3 p = GetAmoebaOffsetFromMolePosition(amoeba, 2.5f * HeadRadius(amoeba));
    AmoebaController* controller = amoeba.amoebaController();
    AmoebaSphere* head = controller ? controller->head.get() : nullptr;
    const Vector3 h = head ? head->transform().position() : amoeba.transform().position();
    // Only one axis is compared, x before y, and the sign of the direction tells which side is
    // "past". A zero direction has no side and counts as past, so a caller waiting for this isn't
    // held up.
    if (d.x > 0) return h.x > p.x;
    if (d.x < 0) return h.x < p.x;
    if (d.y > 0) return h.y > p.y;
    if (d.y < 0) return h.y < p.y;
    return true;
}

// World position of the selected mole's collider. Call SelectMoleToHit() first; with no usable
// selection this falls back to the board's own position.
Vector3 WhackAMoleItem::GetPokePosition(AmoebaMaker& amoeba) {
    AmoebaUser* user = GetAmoebaUser(amoeba);
    if (!user) {
        engine::Log::Error("GetPokePosition called with no AmoebaUser");
        return transform().position();
    }
    WhackAMoleMole* mole = user->moleGroup->SelectedMole();
    engine::CircleCollider2D* circle = mole ? mole->moleCollider.get() : nullptr;
    if (!circle) {
        engine::Log::Error("No selected mole in GetPokePosition");
        return transform().position();
    }
    return circle->transform().position();
}

bool WhackAMoleItem::CanHitMole(AmoebaMaker& amoeba) {
    AmoebaUser* user = GetAmoebaUser(amoeba);
    if (!user) {
        engine::Log::Error("CanHitMole called with no AmoebaUser");
        return false;
    }
    return user->moleGroup->CanHit();
}

bool WhackAMoleItem::SelectMoleToHit(AmoebaMaker& amoeba) {
    AmoebaUser* user = GetAmoebaUser(amoeba);
    if (!user) {
        engine::Log::Error("SelectMoleToHit called with no AmoebaUser");
        return false;
    }
    return user->moleGroup->SelectMoleToHit();
}

WhackAMoleMole* WhackAMoleItem::SelectedMole(AmoebaMaker& amoeba) {
    AmoebaUser* user = GetAmoebaUser(amoeba);
    if (!user) {
        engine::Log::Error("SelectedMole called with no AmoebaUser");
        return nullptr;
    }
    return user->moleGroup->SelectedMole();
}

bool WhackAMoleItem::HasSelectedMole(AmoebaMaker& amoeba) {
    AmoebaUser* user = GetAmoebaUser(amoeba);
    if (!user) {
        engine::Log::Error("HasSelectedMole called with no AmoebaUser");
        return false;
    }
    return user->moleGroup->SelectedMole() != nullptr;
}

// Compares by identity with the selected mole only, so touching a neighbouring mole of the same
// group gives false.
bool WhackAMoleItem::IsSelectedMoleCollider(AmoebaMaker& amoeba, const engine::Collider2D& collider) {
    AmoebaUser* user = GetAmoebaUser(amoeba);
    if (!user) {
        engine::Log::Error("IsMoleCollider called with no AmoebaUser");
        return false;
    }
    WhackAMoleMole* mole = user->moleGroup->SelectedMole();
    return mole && mole->moleCollider.get() == &collider;
}

void WhackAMoleItem::TriggerHit(AmoebaMaker& amoeba) {
    AmoebaUser* user = GetAmoebaUser(amoeba);
    if (!user) {
        engine::Log::Error("TriggerHit called with no AmoebaUser");
        return;
    }
    if (WhackAMoleMole* mole = user->moleGroup->SelectedMole()) mole->TriggerHit();
    // Index 0 is the default and a real mole, not a mark for "none". SelectedMole() can thus still
    // return a mole after a hit, and the next poke needs a fresh SelectMoleToHit().
    user->moleGroup->selectedMoleIndex = 0;
}

bool WhackAMoleItem::HasAmoebaOverlap(AmoebaMaker& amoeba) {
    engine::Collider2D* board = boardCollider.get();
    return board && amoeba.HasAmoebaOverlap(*board);
}

// ---- Touches and modes

bool WhackAMoleItem::HandleTouchDown(TouchInfo& info) {
    // Takes the touch over from the camera before the base class handles it, so that hitting moles
    // doesn't also move the view.
    if (IsInPlaygroundMode())
        if (TouchCamera* camera = touchCamera()) camera->StealTouchID(info.pointerID);
    return PlaygroundItem::HandleTouchDown(info);
}

void WhackAMoleItem::HandleSingleTap(TouchInfo& info) {
    // Also true while the game waits or counts down, so further amoebas can be called in then. Up
    // to two present players are excluded, so that the tap reaches a new one; the base class gets
    // the tap in either case.
    if (!IsPlaying() && refractoryRemain <= 0) {
        AmoebaMaker* first = amoebaUsers.size() > 0 ? amoebaUsers[0].amoeba.get() : nullptr;
        AmoebaMaker* second = amoebaUsers.size() > 1 ? amoebaUsers[1].amoeba.get() : nullptr;
        ActivateWithClosestAmoeba(true, first, second);
    }
    PlaygroundItem::HandleSingleTap(info);
}

void WhackAMoleItem::SetupForPlacement() {
    PlaygroundItem::SetupForPlacement();
    // The list is tied to play on the board, so it is emptied when the board is being placed, and
    // the game is stopped with it.
    exitingAmoebas.clear();
    Reset(false, true);
}

void WhackAMoleItem::SetupForPlayground() {
    PlaygroundItem::SetupForPlayground();
    exitingAmoebas.clear();
    // Comes after the base class's setup because it does nothing outside playground mode. With the
    // exiting list just emptied, the layer depends on the current players alone.
    UpdateAllowableCollisions();
}
