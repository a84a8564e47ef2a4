#pragma once
// One seat of the card match board: the user's, an amoeba's or empty, with its panel showing the
// seat's name, score and whether it is the seat's turn, and the seated amoeba's playing skill.

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"

class AmoebaMaker;
class CardMatchItem;
class CardMatchBehavior;

enum class CardMatchBoardPosition : int { None = 0, Left = 1, Right = 2, Bottom = 3 };

class CardMatchPlayer : public engine::Component {
public:
    // Template settings.
    engine::Ref<engine::ui::Text> nameText, scoreText;
    engine::Ref<engine::GameObject> currentPlayerObject;
    CardMatchBoardPosition boardPosition = CardMatchBoardPosition::Bottom;

    std::string displayedName;
    int displayedScore = 0;
    bool isCurrentPlayer = false;
    engine::Ref<CardMatchItem> matchItem;

    void UpdateUI();
    void SetAsCurrentPlayer(bool currentPlayer);
    int Score() const { return _score; }
    void SetScore(int score);
    void ResetScore();
    bool IsUser() const { return _isUser; }
    void SetIsUser(bool isUser);
    AmoebaMaker* amoeba() const;
    void SetAmoeba(AmoebaMaker* amoeba);
    CardMatchBehavior* behavior() const;
    bool HasPlayer() const { return _isUser || amoeba() != nullptr; }
    void ClearPlayer();
    void EndBehavior();
    std::string PlayerName() const;
    float Skill() const;

    void Awake() override;

private:
    int _score = 0;
    bool _isUser = false;
    engine::Ref<AmoebaMaker> _amoeba;
    // Owned by the amoeba's behaviour manager: read only while _amoeba is alive.
    CardMatchBehavior* _behavior = nullptr;
};
