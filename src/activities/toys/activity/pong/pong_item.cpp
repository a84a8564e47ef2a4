/*
 * Runs the pong table: who sits at which end, the paddles, the ball, the score and the texts.
 * Update and FixedUpdate drive a cycle of states, from waiting through count-down and serve to a
 * point and back, until one side reaches scoreToWin. Index 0 is the left side and 1 the right in
 * the slots, paddles, scores and texts alike. Positions are worked out in the table's own frame
 * and turned into world space when they go to a physics body or an amoeba. Start takes the
 * measures that the limits and the serve depend on.
 */
#include "activities/toys/activity/pong/pong_item.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "activities/online/account_manager.h"
#include "activities/toys/activity/pong/pong_ball.h"
#include "activities/toys/activity/pong/pong_behavior.h"
#include "activities/toys/activity/pong/pong_paddle.h"
#include "base/shell/input/camera_manager.h"
#include "base/shell/input/touch_camera.h"
#include "base/shell/managers/asset_manager.h"
#include "engine/core/log.h"
#include "engine/core/number_format.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/amoeba/life/amoeba_traits.h"
#include "world/amoeba/life/scene/amoeba_master.h"

using engine::Vector2;
using engine::Vector3;

namespace {

std::string AmoebaName(const AmoebaMaker& amoeba) {
    return amoeba.traits ? amoeba.traits->traitsRawValues.name : std::string();
}

// Gives 0 when the amoeba, its controller or its head is missing, so positions built from it fall
// on the table's edge instead of failing. The cast is there because the controller is fetched
// through a non-const call.
float HeadRadius(const AmoebaMaker* amoeba) {
    AmoebaController* controller = amoeba ? const_cast<AmoebaMaker*>(amoeba)->amoebaController() : nullptr;
    AmoebaSphere* head = controller ? controller->head.get() : nullptr;
    return head ? head->Radius() : 0.0f;
}

// Changes ASCII letters only. Bytes from 0x80 up belong to longer UTF-8 characters, and changing
// one alone could break the character: "Zoé" becomes "ZOé". The casts matter because toupper must
// not be given a negative char.
std::string UpperCase(std::string text) {
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x80) c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

void Show(const engine::Ref<engine::ui::Text>& text, bool shown) {
    if (engine::ui::Text* t = text.get()) t->gameObject().SetActive(shown);
}

}  // namespace

// ---- Slots

PongBehavior* PongItem::PlayingBehavior(int slot) const {
    if (slot < 0 || slot > 1) return nullptr;
    const Slot& entry = playingBehaviors[size_t(slot)];
    // The behaviour is a plain pointer, so it is handed out only while the ref to its amoeba still
    // resolves. A slot whose amoeba is gone, or that has no behaviour, counts as empty everywhere.
    return entry.amoeba.get() ? entry.behavior : nullptr;
}

// Gives 0 for the left end, 1 for the right and -1 for an amoeba without a slot. This is the quiet
// lookup; SlotOrLogged is for callers that expect the amoeba to be seated.
int PongItem::GetAmoebaIndex(const AmoebaMaker* amoeba) const {
    if (!amoeba) return -1;
    for (int slot = 0; slot < 2; ++slot)
        if (PlayingBehavior(slot) && playingBehaviors[size_t(slot)].amoeba.get() == amoeba) return slot;
    return -1;
}

int PongItem::SlotOrLogged(const AmoebaMaker* amoeba) const {
    const int slot = GetAmoebaIndex(amoeba);
    if (slot >= 0) return slot;
    engine::Log::Error(engine::StringFormat("Amoeba {0} is not using this PongItem!",
                                            amoeba ? AmoebaName(*amoeba) : "<null>"));
    return -1;
}

// Free here means free for the player's finger, not unoccupied: an amoeba that is still walking up
// has the slot, but its paddle can be taken until it grips it.
bool PongItem::SlotIsFree(int slot) const {
    const PongBehavior* behavior = PlayingBehavior(slot);
    const PongPaddle* paddle = paddles[size_t(slot)].get();
    return !behavior || !paddle || !behavior->HasPickedUpPaddle(paddle->rb.get());
}

// ---- Start

void PongItem::Awake() {
    PlaygroundItem::Awake();
    if (!audioSource.get()) audioSource = gameObject().GetComponent<engine::AudioSource>();
}

void PongItem::Start() {
    PlaygroundItem::Start();
    PreloadFonts();
    TakeMeasures();
    ShowNames();
    Show(winText, false);
    for (const auto& text : nameText) Show(text, false);
    StartState(State::NotInUse);
}

// Measures in the table's frame, taken once from the placed parts. The scoring lines are the
// paddle faces toward the field: a left paddle at -50 that is 4 wide gives -48, a right one at 50
// gives 48. A missing paddle leaves its line as it was.
void PongItem::TakeMeasures() {
    PongPaddle* left = paddles[0].get();
    PongPaddle* right = paddles[1].get();
    if (left) outsideLeftX = left->transform().localPosition().x + left->PaddleSize().x / 2;
    if (right) outsideRightX = right->transform().localPosition().x - right->PaddleSize().x / 2;
    if (left && left->boxCollider.get())
        paddleHeight = left->boxCollider->size().y * left->transform().localScale().y;
    if (engine::BoxCollider2D* area = innerArea.get()) {
        const Vector3 at = area->transform().localPosition();
        const Vector3 scale = area->transform().localScale();
        innerAreaBounds.center = Vector3(at.x, at.y, 0);
        innerAreaBounds.extents = Vector3(area->size().x * scale.x / 2, area->size().y * scale.y / 2, 0);
    }
    // Limits for a paddle's centre that keep its ends inside the field: a half height of 30 and a
    // paddle of 10 give -25 to 25. The paddle must not be taller than the field, since std::clamp
    // needs the lower limit not to exceed the upper.
    paddleMinY = innerAreaBounds.center.y - innerAreaBounds.extents.y + paddleHeight / 2;
    paddleMaxY = innerAreaBounds.center.y + innerAreaBounds.extents.y - paddleHeight / 2;
}

void PongItem::PreloadFonts() {
    if (hasPreloadedFonts) return;
    hasPreloadedFonts = true;
    // The names are simply run together, because it is their characters that matter for the
    // preload and not the words.
    std::string names;
    if (AmoebaMaster* master = amoebaMaster())
        for (const AmoebaMaster::AmoebaControllerInfo* info : master->allControllers)
            if (auto* amoeba = info ? dynamic_cast<AmoebaMaker*>(info->amoebaMaker) : nullptr)
                names += AmoebaName(*amoeba);
    for (const auto& text : nameText)
        if (engine::ui::Text* t = text.get()) AssetManager::PreloadFontCharacters(*t, names);
    if (engine::ui::Text* t = winText.get()) {
        AssetManager::PreloadFontCharacters(*t, engine::StringFormat("{0} Wins!", names));
        AssetManager::PreloadFontCharacters(*t, "You Win!");
    }
    for (const auto& text : scoreText)
        if (engine::ui::Text* t = text.get()) AssetManager::PreloadFontCharacters(*t, "0123456789,");
}

// ---- Steps

void PongItem::Update() {
    PlaygroundItem::Update();
    switch (currentState) {
        case State::WaitingForReady:
            if (ReadyToCountDown()) StartState(State::CountingDown);
            break;
        case State::InPlay:
            ScoreIfPastALine();
            break;
        // A won round lasts until the next Update. If the point decided the game, ShowScores has
        // already moved the state on to PlayerChampion and this case is not reached.
        case State::PlayerWonRound:
            StartState(State::WaitingForReady);
            break;
        default:
            break;
    }
}

void PongItem::FixedUpdate() {
    PlaygroundItem::FixedUpdate();
    // Runs in every state, so a paddle pushed about while nobody plays is also brought back to its
    // axis.
    ConstrainPaddles(engine::Time::deltaTime());
    if (currentState != State::CountingDown) return;
    // The serve comes with the count-down's go; a clip that cannot play serves at once.
    engine::AudioSource* source = audioSource.get();
    if (!source || !source->isPlaying() || source->time() >= countDownAudioStartTime)
        StartState(State::InPlay);
}

void PongItem::ConstrainPaddles(float step) {
    engine::Transform& table = transform();
    for (const auto& entry : paddles) {
        PongPaddle* paddle = entry.get();
        engine::Rigidbody2D* body = paddle ? paddle->rb.get() : nullptr;
        if (!body) continue;
        // The sideways part is removed in the table's frame and the rest turned back, so the
        // paddle keeps only its motion along its axis, however the table is turned.
        Vector3 velocity = table.InverseTransformVector(Vector3(body->velocity(), 0.0f));
        velocity.x = 0;
        const Vector3 back = table.TransformVector(velocity);
        body->setVelocity(Vector2(back.x, back.y));
        const Vector3 local = paddle->transform().localPosition();
        // A head pulls a held paddle through its joint, which a move of a dynamic body does not
        // overrule, and can drag it against a wall: the paddle is put back on its axis and on the
        // field first.
        const float y = std::clamp(local.y, paddleMinY, paddleMaxY);
        const Vector3 onAxis = TableToWorld(Vector3(paddle->localX(), y, local.z));
        // The position is set outright only when the paddle has left its axis or the field; a
        // paddle in its proper place gets just the MovePosition below.
        if (local.x != paddle->localX() || y != local.y) body->setPosition(Vector2(onAxis.x, onAxis.y));
        body->MovePosition(Vector2(onAxis.x, onAxis.y));
        const Vector3 angles = paddle->transform().localEulerAngles();
        if (angles.z != 0) paddle->transform().setLocalEulerAngles(Vector3(angles.x, angles.y, 0));
    }
    PongPaddle* held = playerPaddle.get();
    engine::Rigidbody2D* body = held ? held->rb.get() : nullptr;
    if (!body) return;
    const Vector3 current = held->transform().localPosition();
    // The touch stores a raw height; it is limited here, so a finger beyond the field brings the
    // paddle to the end of its travel.
    const Vector3 target(held->localX(), std::clamp(playerPaddleTargetY, paddleMinY, paddleMaxY), current.z);
    // Covers a share of the remaining gap each step: with step 0.02 and paddleSpeed 10 the share
    // is 0.2, so a gap of 20 shrinks to 16. The cap at 1 keeps a long step from overshooting the
    // target.
    const Vector3 next = current + (target - current) * std::min(1.0f, step * paddleSpeed);
    const Vector3 world = TableToWorld(next);
    body->MovePosition(Vector2(world.x, world.y));
}

void PongItem::ScoreIfPastALine() {
    PongBall* theBall = ball.get();
    // Each crossing gives one point, because StartState leaves InPlay in the same call and Update
    // then no longer comes here.
    if (!theBall || !theBall->IsInPlay()) return;
    const float x = theBall->transform().localPosition().x;
    // A ball past the left line is a point for the right side, and the other way round.
    // leftWonRound is set before the state changes and later decides the side of the next serve.
    if (x < outsideLeftX) {
        ++scores[1];
        leftWonRound = false;
        StartState(State::PlayerWonRound);
    } else if (x > outsideRightX) {
        ++scores[0];
        leftWonRound = true;
        StartState(State::PlayerWonRound);
    }
}

bool PongItem::ReadyToCountDown() const {
    int occupied = 0;
    bool againstOtherAmoeba = false;
    for (int slot = 0; slot < 2; ++slot) {
        const PongBehavior* behavior = PlayingBehavior(slot);
        if (!behavior) continue;
        ++occupied;
        if (!behavior->IsReady()) return false;
        againstOtherAmoeba = againstOtherAmoeba || behavior->IsAgainstOtherAmoeba();
    }
    // A game between amoebas needs both slots filled, one against the player just one. An amoeba
    // whose invited partner has no slot yet counts 1 where 2 are needed, so the table waits; an
    // empty table counts 0 and never starts.
    return occupied == (againstOtherAmoeba ? 2 : 1);
}

// ---- States

void PongItem::StartState(State state) {
    // Leaving NotInUse begins a new game, so the old score is cleared. This has to look at the old
    // state, before it is overwritten below.
    if (currentState == State::NotInUse) {
        scores = {0, 0};
        ShowScores();
    }
    // Set before the switch because a case can start a further state: PlayerWonRound may lead to
    // PlayerChampion through ShowScores. Setting it afterwards would overwrite that newer state.
    currentState = state;
    switch (state) {
        case State::NotInUse:
            HideBall();
            useUserNameForEmptyPaddle = false;
            break;
        case State::WaitingForReady:
            for (const auto& text : nameText) Show(text, true);
            Show(winText, false);
            HideBall();
            break;
        case State::CountingDown:
            PlaceBallForServe();
            // With no usable source nothing plays, and FixedUpdate then serves on its next step
            // instead of waiting for the clip.
            if (engine::AudioSource* source = audioSource.get(); source && source->isActiveAndEnabled()) {
                source->Stop();
                source->setClip(countDownAudio);
                source->Play();
            }
            break;
        case State::InPlay:
            Serve();
            break;
        case State::PlayerWonRound:
            ShowScores();
            break;
        case State::PlayerChampion:
            EnterChampion();
            break;
    }
}

void PongItem::HideBall() {
    PongBall* theBall = ball.get();
    if (!theBall) return;
    theBall->SetBallInPlay(false);
    theBall->gameObject().SetActive(false);
}

void PongItem::PlaceBallForServe() {
    PongBall* theBall = ball.get();
    if (!theBall) return;
    theBall->SetBallInPlay(false);
    theBall->gameObject().SetActive(true);
    const Vector3 centre = innerAreaBounds.center, extent = innerAreaBounds.extents;
    // The ball is placed halfway out on the side of the one who lost the round, and Serve sends it
    // across the middle toward the winner. With the centre at 0 and a half width of 80, a round
    // won by the left puts it at 40.
    const float x = centre.x + extent.x * 0.5f * (leftWonRound ? 1.0f : -1.0f);
    // The radius is taken off first so that the ball does not start inside a wall: a half height
    // of 30 and a radius of 2 give heights from -28 to 28.
    const float y = centre.y + (extent.y - theBall->Radius()) * engine::Random::Range(-1.0f, 1.0f);
    const Vector3 local(x, y, theBall->transform().localPosition().z);
    theBall->transform().setLocalPosition(local);
    if (engine::Rigidbody2D* body = theBall->rb.get()) {
        const Vector3 world = TableToWorld(local);
        // The body is placed as well as the transform, in world space, and its speed cleared, so
        // the ball rests there during the count-down.
        body->setPosition(Vector2(world.x, world.y));
        body->setVelocity(Vector2(0.0f));
    }
}

void PongItem::Serve() {
    PongBall* theBall = ball.get();
    if (!theBall) return;
    theBall->SetBallInPlay(true);
    // The side was chosen by PlaceBallForServe, so the direction is read back from the position:
    // left of the centre goes right, anything else goes left.
    theBall->initialMovementToRight = theBall->transform().localPosition().x < innerAreaBounds.center.x;
    if (engine::Rigidbody2D* body = theBall->rb.get()) {
        // The push along the table is at most as large as the one across it, 0.1 against 0.1, so a
        // serve leaves at no more than 45 degrees.
        const Vector2 push(theBall->initialMovementToRight ? 0.1f : -0.1f, 0.0f);
        body->AddForce(push + Vector2(0, 1) * engine::Random::Range(-0.1f, 0.1f));
    }
}

void PongItem::EnterChampion() {
    // Without a side at scoreToWin there is no champion to show, and the table goes back to
    // NotInUse.
    if (scores[0] < scoreToWin && scores[1] < scoreToWin) {
        StartState(State::NotInUse);
        return;
    }
    leftIsChampion = scores[0] >= scoreToWin;
    HideBall();
    const int winner = scores[0] < scoreToWin ? 1 : 0;
    // A winning end without an amoeba belongs to the player, which is what selects the second
    // message.
    const AmoebaMaker* amoeba =
        PlayingBehavior(winner) ? playingBehaviors[size_t(winner)].amoeba.get() : nullptr;
    const std::string message = amoeba ? engine::StringFormat("{0} Wins!", AmoebaName(*amoeba)) : "You Win!";
    if (engine::ui::Text* text = winText.get()) text->setText(UpperCase(message));
    Show(winText, true);
    for (const auto& text : nameText) Show(text, false);
    if (engine::AudioSource* source = audioSource.get(); source && source->isActiveAndEnabled() && winAudio) {
        source->Stop();
        source->setClip(winAudio);
        source->Play();
    }
}

// ---- Displays

bool PongItem::ShowScores() {
    for (int slot = 0; slot < 2; ++slot)
        if (engine::ui::Text* text = scoreText[size_t(slot)].get())
            text->setText(engine::StringFormat(scoreFormat, scores[size_t(slot)]));
    // Showing the score is also the test for the end of the game, and the result tells whether a
    // side has won. The state check keeps a display during PlayerChampion from entering that state
    // a second time.
    if (scores[0] < scoreToWin && scores[1] < scoreToWin) return false;
    if (currentState != State::PlayerChampion) StartState(State::PlayerChampion);
    return true;
}

std::string PongItem::NameAt(int slot) const {
    if (PlayingBehavior(slot)) return AmoebaName(*playingBehaviors[size_t(slot)].amoeba.get());
    // The user's name is shown only opposite an amoeba; at a table with both ends empty neither
    // side gets a name.
    const bool anyOccupied = PlayingBehavior(0) || PlayingBehavior(1);
    if (!useUserNameForEmptyPaddle || !anyOccupied) return {};
    AccountManager* account = AccountManager::Manager();
    return account ? account->FirstWordOfDisplayName() : std::string();
}

void PongItem::ShowNames() {
    for (int slot = 0; slot < 2; ++slot)
        if (engine::ui::Text* text = nameText[size_t(slot)].get()) text->setText(NameAt(slot));
}

void PongItem::ResetScore() {
    // The score is cleared before it is shown, since ShowScores would otherwise take an old
    // winning score for a new champion.
    scores = {0, 0};
    ShowScores();
}

void PongItem::SetUseUserNameForEmptyPaddle(bool use) {
    useUserNameForEmptyPaddle = use;
    ShowNames();
}

// ---- Touch

bool PongItem::HandleTouchDown(TouchInfo& info) {
    PlaygroundItem::HandleTouchDown(info);
    if (TouchCamera* camera = touchCamera()) camera->StealTouchID(info.pointerID);
    if (currentState == State::NotInUse) StartState(State::WaitingForReady);
    playerPaddle = {};
    // The player gets the paddle that no amoeba holds, or, if both are free, the one on the
    // touched side. If both are held, playerPaddle stays empty and the touch moves nothing.
    // Without a camera the touch counts as the centre, which gives the right paddle.
    const bool leftFree = SlotIsFree(0), rightFree = SlotIsFree(1);
    if (rightFree && !leftFree) {
        playerPaddle = paddles[1];
    } else if (leftFree && !rightFree) {
        playerPaddle = paddles[0];
    } else if (leftFree && rightFree) {
        float x = innerAreaBounds.center.x;
        if (engine::Camera* camera = CameraManager::main()) {
            const Vector3 world = camera->ScreenToWorldPoint(Vector3(info.touchPosition, 0.0f));
            x = transform().InverseTransformPoint(world).x;
        }
        playerPaddle = x < innerAreaBounds.center.x ? paddles[0] : paddles[1];
    }
    UpdatePlayerPaddleTargetPosition(info.touchPosition);
    // Comes after the paddle is chosen, because AddInUse reads playerPaddle to put the amoeba at
    // the other end.
    if (amoebaMaster() && inUseByAmoebas.empty())
        if (AmoebaMaker* closest = GetClosestAmoeba(nullptr, nullptr, false))
            ActivateBehavior(*closest, true);
    return true;
}

void PongItem::HandleTouchMove(TouchInfo& info) {
    PlaygroundItem::HandleTouchMove(info);
    UpdatePlayerPaddleTargetPosition(info.touchPosition);
}

void PongItem::HandleTouchUp(TouchInfo& info) {
    PlaygroundItem::HandleTouchUp(info);
    playerPaddle = {};
}

void PongItem::HandleTouchCancel(TouchInfo& info) {
    PlaygroundItem::HandleTouchCancel(info);
    playerPaddle = {};
}

void PongItem::UpdatePlayerPaddleTargetPosition(Vector2 screenPosition) {
    engine::Camera* camera = CameraManager::main();
    if (!camera) return;
    const Vector3 world = camera->ScreenToWorldPoint(Vector3(screenPosition, 0.0f));
    // Only the height is stored; ConstrainPaddles moves the paddle there over the following
    // physics steps.
    playerPaddleTargetY = transform().InverseTransformPoint(world).y;
}

// ---- Users

bool PongItem::ActivateBehavior(AmoebaMaker& amoeba, bool userInitiated) {
    if (!CanUse(amoeba)) return false;
    BehaviorManager* manager = amoeba.behaviorManager();
    return manager && manager->ReplaceActiveBehaviors<PongBehavior>(userInitiated, this, true);
}

void PongItem::AddInUse(AmoebaMaker& amoeba) {
    // An amoeba that already has a slot keeps it, so a repeated call changes nothing.
    if (GetAmoebaIndex(&amoeba) >= 0) return;
    int chosen = !PlayingBehavior(0) ? 0 : (!PlayingBehavior(1) ? 1 : -1);
    // With both ends empty, the amoeba goes opposite the paddle the player holds, or to a random
    // end if none is held. With one end taken, the free one has been chosen above.
    if (chosen == 0 && !PlayingBehavior(1)) {
        const auto randomSlot = [] { return engine::Random::Range(0, 2) == 0 ? 1 : 0; };
        if (!playerPaddle.get())
            chosen = randomSlot();
        else if (paddles[0].get() == playerPaddle.get())
            chosen = 1;
        else if (paddles[1].get() != playerPaddle.get())
            chosen = randomSlot();
    }
    // A full table returns before the base records the user, so IsInUseByAmoeba can tell the
    // caller that no place was given.
    if (chosen < 0) return;
    PlaygroundItem::AddInUse(amoeba);
    BehaviorManager* manager = amoeba.behaviorManager();
    playingBehaviors[size_t(chosen)] = {&amoeba, manager ? manager->GetBehavior<PongBehavior>() : nullptr};
    ShowScores();
    ShowNames();
}

void PongItem::RemoveInUse(AmoebaMaker& amoeba) {
    PlaygroundItem::RemoveInUse(amoeba);
    for (Slot& slot : playingBehaviors)
        if (slot.amoeba.get() == &amoeba) {
            slot = {};
            ShowNames();
        }
    // The table goes idle only when the last amoeba has left; while one remains the state is kept,
    // and that amoeba's own behaviour decides whether to end.
    if (!PlayingBehavior(0) && !PlayingBehavior(1)) StartState(State::NotInUse);
}

void PongItem::SetupForPlacement() {
    PlaygroundItem::SetupForPlacement();
    playerPaddle = {};
    if (engine::AudioSource* source = audioSource.get()) source->Stop();
    StartState(State::NotInUse);
}

void PongItem::SetupForPlayground() {
    PlaygroundItem::SetupForPlayground();
    playerPaddle = {};
    if (engine::AudioSource* source = audioSource.get()) source->Stop();
    StartState(State::NotInUse);
}

void PongItem::SetPlaygroundPosition(const Vector3& position, bool inPlaygroundMode) {
    // In play the table lies behind the amoebas, so that the ones playing it are seen over it.
    PlaygroundItem::SetPlaygroundPosition(
        Vector3(position.x, position.y, inPlaygroundMode ? zPosition : position.z), inPlaygroundMode);
}

// ---- Questions of the behaviour

Vector3 PongItem::TableToWorld(const Vector3& local) const {
    return transform().TransformPoint(local);
}

PongPaddle* PongItem::GetPaddleForAmoeba(const AmoebaMaker* amoeba) const {
    const int slot = SlotOrLogged(amoeba);
    return slot >= 0 ? paddles[size_t(slot)].get() : nullptr;
}

Vector3 PongItem::GetApproachPositionForAmoeba(const AmoebaMaker* amoeba) const {
    // An amoeba without a slot is logged and then treated as the left one, so that the index stays
    // valid.
    const int slot = std::max(0, SlotOrLogged(amoeba));
    const Vector3 centre = innerAreaBounds.center, extent = innerAreaBounds.extents;
    const float r = HeadRadius(amoeba);
    // The goal lies on the table's middle line, beyond the end by a number of head radii: a half
    // width of 80, a radius of 5 and a factor of 4 put it 100 from the centre.
    return TableToWorld(Vector3(centre.x + SideSign(slot) * (extent.x + numHeadRadiiForApproachPosition * r),
                                centre.y, centre.z));
}

Vector3 PongItem::GetPlayPositionForAmoeba(const AmoebaMaker* amoeba) const {
    const int slot = std::max(0, SlotOrLogged(amoeba));
    PongPaddle* paddle = paddles[size_t(slot)].get();
    const float r = HeadRadius(amoeba);
    if (!paddle) return transform().position();
    // Measured from the paddle's outer edge, so the head stops behind the paddle with room that
    // grows with its size.
    const Vector3 edge = slot == 0 ? paddle->GetWorldLeftPosition() : paddle->GetWorldRightPosition();
    const Vector3 outward = slot == 0 ? -transform().right() : transform().right();
    return edge + outward * r * numHeadRadiiForPlayPosition;
}

Vector3 PongItem::GetTargetPositionForAmoeba(const AmoebaMaker* amoeba) const {
    const int slot = std::max(0, SlotOrLogged(amoeba));
    const Vector3 centre = innerAreaBounds.center, extent = innerAreaBounds.extents;
    const PongBall* theBall = ball.get();
    const PongPaddle* paddle = paddles[size_t(slot)].get();
    const float ballY = theBall ? theBall->transform().localPosition().y : centre.y;
    const float paddleZ = paddle ? paddle->transform().localPosition().z : 0.0f;
    // Across the table the target stays at the amoeba's own end; only the height follows the ball,
    // or rests at the centre when there is no ball.
    return TableToWorld(Vector3(centre.x + SideSign(slot) * extent.x, ballY, paddleZ));
}

float PongItem::GetBallHorzFracDistance(const AmoebaMaker* amoeba) const {
    const PongBall* theBall = ball.get();
    const float width = outsideRightX - outsideLeftX;
    // The width test avoids a division by zero. The 0 given back means the ball is at the amoeba's
    // own line, so its reaction limits are met.
    if (!theBall || width == 0) return 0;
    // Distance as a share of the width: with lines at -48 and 48 and the ball at 24, (24 + 48) /
    // 96 = 0.75 for the left amoeba and 0.25 for the right one.
    const float f = std::clamp((theBall->transform().localPosition().x - outsideLeftX) / width, 0.0f, 1.0f);
    return GetAmoebaIndex(amoeba) == 0 ? f : 1 - f;
}

bool PongItem::IsBallMovingToward(const AmoebaMaker* amoeba) const {
    const PongBall* theBall = ball.get();
    const engine::Rigidbody2D* body = theBall ? theBall->rb.get() : nullptr;
    if (!body) return false;
    const float vx = body->velocity().x;
    return GetAmoebaIndex(amoeba) == 0 ? vx < 0 : vx > 0;
}

bool PongItem::AmoebaIsChampion(const AmoebaMaker* amoeba) const {
    if (!HasChampion())
        engine::Log::Error("AmoebaIsChampion should only be called when HasChampion returns true.");
    const int slot = GetAmoebaIndex(amoeba);
    // An amoeba without a slot is never champion, whichever side won.
    return (slot == 0 && leftIsChampion) || (slot == 1 && !leftIsChampion);
}

bool PongItem::AmoebaWonRound(const AmoebaMaker* amoeba) const {
    const int slot = GetAmoebaIndex(amoeba);
    return (slot == 0 && leftWonRound) || (slot == 1 && !leftWonRound);
}

void PongItem::AmoebaPickedUpPaddle(const AmoebaMaker* amoeba) {
    const int slot = GetAmoebaIndex(amoeba);
    // If the player was dragging this paddle, it is taken from them, so that finger and head do
    // not both pull on it.
    if (slot >= 0 && playerPaddle.get() && playerPaddle.get() == paddles[size_t(slot)].get())
        playerPaddle = {};
}

Vector3 PongItem::GetUpDirection() const {
    return transform().up();
}
