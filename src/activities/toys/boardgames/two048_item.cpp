/*
 * Ties the 2048 board to what surrounds its model: saved size and best scores, buttons and texts,
 * placement in a playground, and the player's touches. Best scores are loaded in Awake, before
 * Start restores the saved size and shows the best score for it. The selected size decides Dim()
 * and with it how the cells are read, so a change of size during play has to be followed by
 * RestartGame. A touch is claimed on its way down, turned into a slide once dragged far enough,
 * and released on up or cancel. The sizes share one record of best scores, in which each finds its
 * entry by dimension.
 */
#include "activities/toys/boardgames/two048_item.h"

#include <algorithm>
#include <any>
#include <cmath>

#include "activities/online/account_manager.h"
#include "activities/toys/boardgames/two048_tile.h"
#include "base/shell/constants/global_values.h"
#include "base/shell/input/camera_manager.h"
#include "base/shell/input/touch_camera.h"
#include "base/shell/screens/dialog_box.h"
#include "base/shell/screens/screen_manager.h"
#include "base/storage/amoeba_file.h"
#include "engine/core/log.h"
#include "engine/core/number_format.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "world/playground/amoeba_playground.h"

using engine::Vector2;
using engine::Vector3;
using Direction = Two048Item::SlideDirection;

Two048Item::Two048Item() : slideTouchId(GlobalValues::emptyTouchID) {
    // Saved states and best scores refer to a size by its dimension, not by its place here.
    // defaultDifficulty and the stepping in OnDifficultyPressed do use the place, so reordering
    // the list changes what they pick.
    difficultyInfo = {
        {3, "Mini", nullptr}, {4, "Medium", nullptr}, {5, "Large", nullptr}, {6, "Huge", nullptr}};
}

// The pointer leads into the shared record's vector, which LoadHighScores may extend, so use it at
// once and do not keep it. Null means that no record is loaded or that it has no entry for this
// size.
Two048Item::HighScoreEntry* Two048Item::DifficultyInfo::highScoreEntry() const {
    if (!highScores) return nullptr;
    for (HighScoreEntry& entry : highScores->highScoreEntries)
        if (entry.dim == dim) return &entry;
    return nullptr;
}

// ---- Score and sizes

void Two048Item::setCurrentScore(int score) {
    currentScore_ = score;
    if (engine::ui::Text* text = currentScoreText.get()) text->setText(engine::StringFormat("{0:n0}", score));
}

const Two048Item::DifficultyInfo* Two048Item::currentDifficulty() const {
    if (currentDifficultyIndex < 0 || size_t(currentDifficultyIndex) >= difficultyInfo.size()) return nullptr;
    return &difficultyInfo[size_t(currentDifficultyIndex)];
}

// 0 stands for no selection. TileIndex then rejects all cells, so the lookups need no check of
// their own.
int Two048Item::Dim() const {
    const DifficultyInfo* size = currentDifficulty();
    return size ? size->dim : 0;
}

std::string Two048Item::DimensionsString(int dim) {
    return engine::StringFormat("{0:n0}x{0:n0}", dim);
}

// Returns false for a bad index or the size already selected, which lets a caller leave the
// running game alone. It switches the size, stores it for an owned item and updates the best score
// shown, but does not touch the tiles.
bool Two048Item::SelectDifficulty(int index) {
    if (index < 0 || size_t(index) >= difficultyInfo.size() || index == currentDifficultyIndex) return false;
    currentDifficultyIndex = index;
    const int dim = difficultyInfo[size_t(index)].dim;
    itemState.selectedDim = dim;
    if (engine::ui::Text* text = difficultyText.get()) text->setText(DimensionsString(dim));
    if (ownedInstance)
        AmoebaFile::SavePlaygroundItemState(itemState, ownedInstance->guid, UploadPriority::Never);
    UpdateHighScoreUI();
    return true;
}

// Runs every frame, so a change in the record shows up without its writer having to tell the
// board. highScoreInUI keeps the text from being set again while the number stays the same.
void Two048Item::UpdateHighScoreUI() {
    const DifficultyInfo* size = currentDifficulty();
    const HighScoreEntry* entry = size ? size->highScoreEntry() : nullptr;
    if (!entry || entry->score == highScoreInUI) return;
    if (engine::ui::Text* text = bestScoreText.get())
        text->setText(engine::StringFormat("{0:n0}", entry->score));
    highScoreInUI = entry->score;
}

void Two048Item::UpdateAndSaveHighScoresIfRequired() {
    const DifficultyInfo* size = currentDifficulty();
    HighScoreEntry* entry = size ? size->highScoreEntry() : nullptr;
    // Equalling the best is no record: with a best of 500, a score of 500 changes nothing and 512
    // is stored.
    if (!entry || entry->score >= currentScore_) return;
    if (engine::ui::Text* text = gameEndedText.get()) text->setText("New Record!");
    entry->score = currentScore_;
    if (size->highScores) AmoebaFile::Save2048HighScores(*size->highScores);
}

void Two048Item::ShowGameEndedOverlay(bool show, const std::string& text) {
    // The start overlay is hidden whether show is true or false, so Start has to call this before
    // it turns that overlay on.
    if (engine::GameObject* overlay = startOverlay.get()) overlay->SetActive(false);
    if (engine::ui::Text* ended = gameEndedText.get()) ended->setText(text);
    if (engine::GameObject* overlay = gameEndedOverlay.get()) overlay->SetActive(show);
}

// ---- Buttons

void Two048Item::OnRestartButtonPressed() {
    // Must come first, because RestartGame sets the score back to 0.
    UpdateAndSaveHighScoresIfRequired();
    RestartGame();
    StartUserInteractionFreezeTime();
}

// Offers the sizes in a dialog or, without one, steps to the next. Outside playground mode the
// press does nothing. The pause for the amoebas starts on the press itself, before a size is
// picked.
void Two048Item::OnDifficultyPressed() {
    if (AmoebaPlayground* playground = amoebaPlayground(); playground && !playground->IsInPlaygroundMode())
        return;
    StartUserInteractionFreezeTime();
    ScreenManager* screens = ScreenManager::Manager();
    if (showDialogForDifficultySelection && screens) {
        DialogBox* dialog = screens->CreateDialogBox(ScreenManager::ScreenGroup::Normal, nullptr,
                                                     "Select the size of the 2048 game", "", "", false);
        if (!dialog) return;
        for (size_t index = 0; index < difficultyInfo.size(); ++index) {
            engine::ui::Button* button = dialog->AddButton(DimensionsString(difficultyInfo[index].dim));
            // The button for the present size gets no listener here, so choosing it leaves the
            // game as it is.
            if (!button || int(index) == currentDifficultyIndex) continue;
            // The click comes later, when the board may be gone, so the listener holds a Ref and
            // tests it before use.
            engine::Ref<Two048Item> board(this);
            const int chosen = int(index);
            button->onClick.AddListener([board, chosen] {
                Two048Item* item = board.get();
                if (!item) return;
                // Has to come before SelectDifficulty: afterwards the score would count for the
                // new size, and 900 points made on 4x4 would be entered under 5x5.
                item->UpdateAndSaveHighScoresIfRequired();
                item->SelectDifficulty(chosen);
                item->RestartGame();
            });
        }
        return;
    }
    // With nothing selected this takes place 1, the 4x4 board; otherwise it goes round, from 6x6
    // back to 3x3.
    const int next =
        currentDifficultyIndex < 0 ? 1 : (currentDifficultyIndex + 1) % int(difficultyInfo.size());
    if (SelectDifficulty(next)) RestartGame();
}

// ---- Creation, start and frames

void Two048Item::LoadHighScores() {
    // Without an account manager no record is loaded, and the code that shows or stores best
    // scores then finds no entry and does nothing.
    if (!AccountManager::Manager()) return;
    const std::string root = AmoebaFile::CurrentRoot();
    // A record read under another storage root is dropped, so that its scores are not mixed with
    // those of the present one.
    if (root != highScoresRoot) highScores.reset();
    if (!highScores) {
        highScoresRoot = root;
        std::optional<HighScores> loaded = AmoebaFile::Load2048HighScores();
        highScores = std::make_shared<HighScores>(loaded ? *loaded : HighScores{});
    }
    for (DifficultyInfo& size : difficultyInfo) {
        size.highScores = highScores;
        // Gives a size missing from the record an entry with score 0, so that a first result has
        // something to beat. A failed load ends up here too, with an empty record.
        if (!size.highScoreEntry()) highScores->highScoreEntries.push_back(HighScoreEntry{0, size.dim, 0});
    }
}

void Two048Item::Awake() {
    PlaygroundItem::Awake();
    LoadHighScores();
    if (!audioSource.get()) audioSource = GetComponent<engine::AudioSource>();
    setCurrentScore(0);
}

void Two048Item::LoadItemState() {
    std::optional<Two048ItemState> loaded;
    if (ownedInstance) {
        AmoebaFile::ItemStateRecords().Register<Two048ItemState>();
        // The pointer form of any_cast gives null for a record of another type instead of
        // throwing, and the default state is used.
        if (std::optional<std::any> record = AmoebaFile::LoadPlaygroundItemState(ownedInstance->guid))
            if (const Two048ItemState* state = std::any_cast<Two048ItemState>(&*record)) loaded = *state;
    }
    itemState = loaded ? *loaded : Two048ItemState{};
    const bool known =
        std::any_of(difficultyInfo.begin(), difficultyInfo.end(),
                    [this](const DifficultyInfo& size) { return size.dim == itemState.selectedDim; });
    // A stored dimension that is not on offer, such as 8, is replaced by the default one.
    if (!known) itemState.selectedDim = difficultyInfo[size_t(defaultDifficulty)].dim;
    for (size_t index = 0; index < difficultyInfo.size(); ++index)
        if (difficultyInfo[index].dim == itemState.selectedDim) {
            SelectDifficulty(int(index));
            break;
        }
    if (currentDifficultyIndex < 0) SelectDifficulty(defaultDifficulty);
}

void Two048Item::Start() {
    PlaygroundItem::Start();
    LoadItemState();
    ShowGameEndedOverlay(false, "");
    // No game runs yet. Marking it as ended blocks slides and lets the first tap start one through
    // HandleSingleTap.
    gameEnded = true;
    if (engine::GameObject* overlay = startOverlay.get()) overlay->SetActive(true);
    if (engine::ui::Button* button = restartButton.get())
        button->onClick.AddListener(*this, &Two048Item::OnRestartButtonPressed);
    if (engine::ui::Button* button = difficultyButton.get())
        button->onClick.AddListener(*this, &Two048Item::OnDifficultyPressed);
}

void Two048Item::Update() {
    PlaygroundItem::Update();
    if (gameEnded && gameEndedLockRemain > 0) gameEndedLockRemain -= engine::Time::deltaTime();
    UpdateHighScoreUI();
}

// ---- Modes

void Two048Item::SetupForPlacement() {
    PlaygroundItem::SetupForPlacement();
    if (engine::ui::Button* button = restartButton.get()) button->setInteractable(false);
    if (engine::ui::Button* button = difficultyButton.get()) button->setInteractable(false);
}

void Two048Item::SetupForPlayground() {
    PlaygroundItem::SetupForPlayground();
    if (engine::ui::Button* button = restartButton.get()) button->setInteractable(true);
    if (engine::ui::Button* button = difficultyButton.get()) button->setInteractable(true);
}

void Two048Item::SetPlaygroundPosition(const Vector3& position, bool inPlaygroundMode) {
    Vector3 placed = position;
    // Whatever depth the caller passes, the board stays at its own zPosition in playground mode.
    if (inPlaygroundMode) placed.z = zPosition;
    PlaygroundItem::SetPlaygroundPosition(placed, inPlaygroundMode);
}

// ---- The player's touch play

bool Two048Item::PlayAreaWorldRect(Vector3& center, Vector3& extents) const {
    const engine::BoxCollider2D* area = playArea.get();
    if (!area) return false;
    const engine::Transform& t = area->transform();
    const Vector2 size = area->size();
    const Vector3 lo = t.TransformPoint(Vector3(area->offset() - size / 2.0f, 0.0f));
    const Vector3 hi = t.TransformPoint(Vector3(area->offset() + size / 2.0f, 0.0f));
    center = (lo + hi) / 2.0f;
    // A mirrored scale can swap the two corners, so the half sizes are made positive. The
    // rectangle lies along the world axes and fits a play area that is not rotated.
    extents = glm::abs(hi - lo) / 2.0f;
    return true;
}

bool Two048Item::ScreenPointInPlayArea(Vector2 screen) const {
    engine::Camera* camera = CameraManager::main();
    Vector3 center, extents;
    if (!camera || !PlayAreaWorldRect(center, extents)) return false;
    const Vector3 world = camera->ScreenToWorldPoint(Vector3(screen, 0.0f));
    return std::abs(world.x - center.x) <= extents.x && std::abs(world.y - center.y) <= extents.y;
}

bool Two048Item::HandleTouchDown(TouchInfo& info) {
    if (IsInPlaygroundMode())
        if (TouchCamera* camera = touchCamera()) camera->StealTouchID(info.pointerID);
    // The first pointer to go down inside the play area owns the slide; a second finger is ignored
    // until that one is released.
    if (slideTouchId == GlobalValues::emptyTouchID && ScreenPointInPlayArea(info.touchDownPosition))
        slideTouchId = info.pointerID;
    return PlaygroundItem::HandleTouchDown(info);
}

void Two048Item::HandleTouchMove(TouchInfo& info) {
    if (gameEnded) {
        slideTouchId = GlobalValues::emptyTouchID;
    } else if (info.pointerID == slideTouchId) {
        // The drag is measured from where it went down, and the longer axis decides. The threshold
        // is a share of the screen width for both axes: at 1000 pixels and a share of 0.05 it is
        // 50, so (60, -20) slides right and (30, -40) does nothing yet.
        const Vector2 d = info.touchPosition - info.touchDownPosition;
        engine::Camera* camera = CameraManager::main();
        const float t = float(camera ? camera->pixelWidth() : 0) * slideThresholdFrac;
        Direction direction = Direction::None;
        if (std::abs(d.x) > std::abs(d.y)) {
            if (d.x < -t) direction = Direction::Left;
            if (d.x > t) direction = Direction::Right;
        } else {
            if (d.y < -t) direction = Direction::Down;
            if (d.y > t) direction = Direction::Up;
        }
        // Only a slide that moved something holds the amoebas back. While tiles still glide,
        // BeginSlide returns before it lets go of the touch, so a drag that is held tries again on
        // its next movement.
        if (direction != Direction::None && BeginSlide(direction)) StartUserInteractionFreezeTime();
    }
    PlaygroundItem::HandleTouchMove(info);
}

void Two048Item::HandleTouchUp(TouchInfo& info) {
    // Another finger lifting must not end the drag that owns the slide.
    if (info.pointerID == slideTouchId) slideTouchId = GlobalValues::emptyTouchID;
    PlaygroundItem::HandleTouchUp(info);
}

void Two048Item::HandleTouchCancel(TouchInfo& info) {
    if (info.pointerID == slideTouchId) slideTouchId = GlobalValues::emptyTouchID;
    PlaygroundItem::HandleTouchCancel(info);
}

void Two048Item::HandleSingleTap(TouchInfo& info) {
    PlaygroundItem::HandleSingleTap(info);
    // Serves both the first start and a new game after the end. The lock keeps a tap made in the
    // heat of play from wiping the final board at once. The tap need not be on the play area; one
    // beside it also calls the closest amoeba.
    if (gameEnded && gameEndedLockRemain <= 0) RestartGame();
    if (!ScreenPointInPlayArea(info.touchDownPosition))
        if (AmoebaMaker* closest = GetClosestAmoeba(nullptr, nullptr, false))
            ActivateBehavior(*closest, true);
}
