#pragma once
// One of the two player slots of a tic-tac-toe board: who holds it (an amoeba, the user or
// nobody), its symbol, the side of the board where its amoeba stands, and the small banner panel
// that shows the slot's name and symbol and pulses while it is the slot's turn. The board reads
// the seated amoeba's playing skill through it.

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/text.h"

class AmoebaMaker;
class TicTacToeItem;
class TicTacToeBehavior;

enum class TicTacToeSymbolId : int { None = 0, X = -1, O = 1 };
enum class TicTacToeBoardPosition : int { None = 0, Left = 1, Right = 2, Bottom = 3 };

class TicTacToePlayerInfo : public engine::Component {
public:
    static constexpr float flashMinAlpha = 0.25f;
    static constexpr float flashAlphaSpeed = 2.0f;

    // Template settings.
    TicTacToeBoardPosition boardPosition = TicTacToeBoardPosition::Bottom;
    engine::Ref<engine::SpriteRenderer> playerImage;
    engine::Ref<engine::ui::Text> playerNameText;
    std::shared_ptr<engine::Sprite> spriteX, spriteO;

    engine::Ref<TicTacToeItem> boardItem;
    bool IsCurrentTurn = false;
    float flashTargetAlpha = 1.0f;

    const std::string& PlayerName() const { return _playerName; }
    void SetPlayerName(const std::string& name);
    TicTacToeSymbolId symbolId() const { return _symbolId; }
    void SetSymbolId(TicTacToeSymbolId id);
    AmoebaMaker* amoeba() const;
    void SetAmoeba(AmoebaMaker* amoeba);
    bool IsUser() const { return _isUser; }
    void SetIsUser(bool isUser);
    // The seated amoeba's behaviour; none once the amoeba is gone.
    TicTacToeBehavior* behavior() const;
    void SetBehavior(TicTacToeBehavior* b) { _behavior = b; }

    bool HasPlayer() const { return amoeba() != nullptr || _isUser; }
    std::shared_ptr<engine::Sprite> playerSprite() const;
    float skillLevel() const;

    void ClearPlayer(bool updateUI);
    void UpdatePlayerUI();
    // The name the panel shows for its player.
    std::string CurrentPlayerName() const;

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    std::string _playerName;
    TicTacToeSymbolId _symbolId = TicTacToeSymbolId::None;
    engine::Ref<AmoebaMaker> _amoeba;
    bool _isUser = false;
    // Owned by the amoeba's behaviour manager: read only while _amoeba is alive.
    TicTacToeBehavior* _behavior = nullptr;
};
