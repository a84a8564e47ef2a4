/*
 * Keeps a slot's occupant, symbol and banner in step. The setters for the amoeba, the user flag
 * and the symbol store their value and then call UpdatePlayerUI, which works out the name and
 * picture afresh from that state. Emptying a slot goes through SetAmoeba too, so a leaving amoeba
 * gets the same collision handling as a replaced one. Each frame the banner's alpha moves towards
 * a target that flips between two ends during the slot's turn.
 */
#include "activities/toys/boardgames/tic_tac_toe_player_info.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "activities/online/account_manager.h"
#include "activities/toys/boardgames/tic_tac_toe_behavior.h"
#include "activities/toys/boardgames/tic_tac_toe_item.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/life/amoeba_traits.h"

AmoebaMaker* TicTacToePlayerInfo::amoeba() const {
    return _amoeba.get();
}

TicTacToeBehavior* TicTacToePlayerInfo::behavior() const {
    return _amoeba.get() ? _behavior : nullptr;
}

void TicTacToePlayerInfo::SetPlayerName(const std::string& name) {
    _playerName = name;
    if (auto* text = playerNameText.get()) text->setText(name);
}

void TicTacToePlayerInfo::SetSymbolId(TicTacToeSymbolId id) {
    _symbolId = id;
    UpdatePlayerUI();
}

void TicTacToePlayerInfo::SetAmoeba(AmoebaMaker* amoeba) {
    AmoebaMaker* old = _amoeba.get();
    TicTacToeItem* board = boardItem.get();
    // Seating the same amoeba again does not count as leaving.
    if (old && old != amoeba && board) board->AddIgnoreAmoebaCollisionsUntilExited(*old, true);
    _amoeba = amoeba;
    BehaviorManager* manager = amoeba ? amoeba->behaviorManager() : nullptr;
    _behavior = manager ? manager->GetBehavior<TicTacToeBehavior>() : nullptr;
    if (board) board->SetLayerToIgnoreAmoebaCollisions();
    UpdatePlayerUI();
}

void TicTacToePlayerInfo::SetIsUser(bool isUser) {
    _isUser = isUser;
    if (isUser) _behavior = nullptr;
    UpdatePlayerUI();
}

std::shared_ptr<engine::Sprite> TicTacToePlayerInfo::playerSprite() const {
    if (_symbolId == TicTacToeSymbolId::O) return spriteO;
    if (_symbolId == TicTacToeSymbolId::X) return spriteX;
    return nullptr;
}

// The user and an empty slot count as 0.5. A seated amoeba without its behaviour gets the same
// value, but is logged.
float TicTacToePlayerInfo::skillLevel() const {
    if (!amoeba()) return 0.5f;
    if (TicTacToeBehavior* b = behavior()) return b->GetSkillLevel();
    engine::Log::Error("Trying to get tic-tac-toe skill level on amoeba but behavior is not set");
    return 0.5f;
}

// SetAmoeba refreshes the panel while _isUser still has its old value, which can write the user's
// name back. The flag, name and text are therefore cleared after it.
void TicTacToePlayerInfo::ClearPlayer(bool updateUI) {
    SetAmoeba(nullptr);
    _isUser = false;
    _behavior = nullptr;
    _playerName.clear();
    if (auto* text = playerNameText.get()) text->setText("");
    if (updateUI) UpdatePlayerUI();
}

// A seated amoeba takes precedence over the user flag.
std::string TicTacToePlayerInfo::CurrentPlayerName() const {
    if (AmoebaMaker* a = amoeba()) return a->traits ? a->traits->traitsRawValues.name : std::string();
    if (_isUser) {
        AccountManager* account = AccountManager::Manager();
        return account ? account->FirstWordOfDisplayName() : std::string("User");
    }
    return {};
}

void TicTacToePlayerInfo::UpdatePlayerUI() {
    SetPlayerName(CurrentPlayerName());
    if (auto* image = playerImage.get()) {
        image->gameObject().SetActive(HasPlayer());
        if (HasPlayer()) image->sprite = playerSprite();
    }
}

void TicTacToePlayerInfo::Awake() {
    if (!boardItem.get()) boardItem = GetComponentInParent<TicTacToeItem>(true);
}

void TicTacToePlayerInfo::Start() {
    ClearPlayer(true);
    UpdatePlayerUI();
}

void TicTacToePlayerInfo::Update() {
    engine::SpriteRenderer* image = playerImage.get();
    if (!image) return;
    engine::Color color = image->color;
    // Outside its turn the picture fades back to full alpha and is then left alone.
    if (!IsCurrentTurn) {
        flashTargetAlpha = 1.0f;
        if (std::abs(color.a - 1.0f) <= std::numeric_limits<float>::epsilon()) return;
    }
    // At 2 per second, the way from 1 down to 0.25 takes 0.375 seconds. The min and max below keep
    // a long frame from overshooting the target.
    const float step = flashAlphaSpeed * engine::Time::deltaTime();
    float alpha = color.a < flashTargetAlpha ? std::min(color.a + step, flashTargetAlpha)
                                             : std::max(color.a - step, flashTargetAlpha);
    if (IsCurrentTurn && std::abs(alpha - flashTargetAlpha) < 0.01f) {
        alpha = flashTargetAlpha;
        // 0.625 is the midpoint of 0.25 and 1, so it tells which end was reached: from 0.25 the
        // next target is 1, and from 1 it is 0.25.
        flashTargetAlpha = flashTargetAlpha < 0.625f ? 1.0f : flashMinAlpha;
    }
    color.a = alpha;
    image->color = color;
}
