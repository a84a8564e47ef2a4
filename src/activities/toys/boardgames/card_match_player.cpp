/*
 * Keeps one seat's occupant, score and turn mark, and redraws its panel after each change. A seat
 * holds the user or an amoeba: seating one drops the other, and the cached behaviour pointer
 * follows the amoeba. Setters store their value first and then call UpdateUI, which copies the
 * stored state into whichever panel parts exist.
 */
#include "activities/toys/boardgames/card_match_player.h"

#include "activities/online/account_manager.h"
#include "activities/toys/boardgames/card_match_behavior.h"
#include "activities/toys/boardgames/card_match_item.h"
#include "engine/core/game_object.h"
#include "engine/core/number_format.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/life/amoeba_traits.h"

AmoebaMaker* CardMatchPlayer::amoeba() const {
    return _amoeba.get();
}

// The raw pointer does not notice when the amoeba goes away, so the reference is tested before the
// pointer is handed out.
CardMatchBehavior* CardMatchPlayer::behavior() const {
    return _amoeba.get() ? _behavior : nullptr;
}

void CardMatchPlayer::Awake() {
    if (!matchItem.get()) matchItem = GetComponentInParent<CardMatchItem>(true);
    UpdateUI();
}

void CardMatchPlayer::UpdateUI() {
    displayedScore = _score;
    if (auto* text = nameText.get()) text->setText(displayedName);
    if (auto* text = scoreText.get()) text->setText(engine::StringFormat("{0:n0}", displayedScore));
    if (auto* mark = currentPlayerObject.get()) mark->SetActive(isCurrentPlayer);
}

void CardMatchPlayer::SetAsCurrentPlayer(bool currentPlayer) {
    isCurrentPlayer = currentPlayer;
    UpdateUI();
}

void CardMatchPlayer::SetScore(int score) {
    _score = score;
    UpdateUI();
}

void CardMatchPlayer::ResetScore() {
    displayedScore = 0;
    _score = 0;
    UpdateUI();
}

void CardMatchPlayer::SetIsUser(bool isUser) {
    _isUser = isUser;
    // Passing false only clears the flag; an amoeba already in the seat stays there.
    if (isUser) {
        SetAmoeba(nullptr);
        _isUser = true;
        _behavior = nullptr;
    }
    displayedName = PlayerName();
    UpdateUI();
}

void CardMatchPlayer::SetAmoeba(AmoebaMaker* amoeba) {
    AmoebaMaker* old = _amoeba.get();
    CardMatchItem* board = matchItem.get();
    // Has to run before _amoeba is overwritten, while the leaving amoeba is still known. Seating
    // the same amoeba again skips it.
    if (old && old != amoeba && board) board->AddIgnoreAmoebaCollisionsUntilExited(*old, true);
    _amoeba = amoeba;
    if (amoeba) {
        _isUser = false;
        BehaviorManager* manager = amoeba->behaviorManager();
        _behavior = manager ? manager->GetBehavior<CardMatchBehavior>() : nullptr;
    } else {
        _behavior = nullptr;
    }
    displayedName = PlayerName();
    if (board) board->SetLayerToIgnoreAmoebaCollisions();
    UpdateUI();
}

void CardMatchPlayer::ClearPlayer() {
    SetAmoeba(nullptr);
    // SetAmoeba(nullptr) leaves the user flag alone, and for a user's seat it has just written the
    // user's name again, so both are cleared here.
    _isUser = false;
    displayedName.clear();
    UpdateUI();
}

void CardMatchPlayer::EndBehavior() {
    AmoebaMaker* seated = amoeba();
    BehaviorManager* manager = seated ? seated->behaviorManager() : nullptr;
    if (!manager) return;
    CardMatchBehavior* running = manager->GetActiveBehavior<CardMatchBehavior>();
    // An amoeba busy with some other behaviour is left undisturbed.
    if (running && running->IsRunning()) manager->EndActiveBehavior<CardMatchBehavior>();
}

std::string CardMatchPlayer::PlayerName() const {
    if (AmoebaMaker* a = amoeba()) return a->traits ? a->traits->traitsRawValues.name : std::string();
    if (_isUser) {
        AccountManager* account = AccountManager::Manager();
        return account ? account->DisplayName : std::string("Player");
    }
    return {};
}

float CardMatchPlayer::Skill() const {
    const CardMatchBehavior* b = behavior();
    const float skill = b ? b->GetSkillLevel() : 0.5f;
    const CardMatchItem* board = matchItem.get();
    // A seat without a behaviour, such as the user's, counts as 0.5. The sum is not clamped: 0.9
    // with an adjustment of 0.2 gives 1.1.
    return skill + (board ? board->SkillAdjustForDifficulty() : 0.0f);
}
