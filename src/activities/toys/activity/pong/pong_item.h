#pragma once
// The pong table: two sides play pong with a ball between a left and a right paddle. A side is an
// amoeba, whose pong behaviour holds the paddle with its head, or the player, who moves a free
// paddle with one finger. The table owns the rules: whose paddle is whose, the serve, scoring,
// the score and name displays, the count-down before each serve and the championship at three
// points. Everything the rules measure is in the table's own coordinates (x from the left paddle
// to the right one, y along the paddles), so the table may stand turned or scaled.

#include <array>
#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "engine/physics/box_collider2d.h"
#include "engine/render/bounds.h"
#include "engine/ui/text.h"
#include "world/playground/playground_item.h"

class PongBall;
class PongBehavior;
class PongPaddle;

class PongItem : public PlaygroundItem {
public:
    enum class State : int {
        NotInUse = 0,
        WaitingForReady = 1,
        InPlay = 2,
        CountingDown = 3,
        PlayerWonRound = 4,
        PlayerChampion = 5
    };

    // Given by the template.
    std::array<engine::Ref<PongPaddle>, 2> paddles;
    engine::Ref<PongBall> ball;
    engine::Ref<engine::BoxCollider2D> innerArea;
    std::array<engine::Ref<engine::ui::Text>, 2> scoreText;
    std::array<engine::Ref<engine::ui::Text>, 2> nameText;
    engine::Ref<engine::ui::Text> winText;
    Clip countDownAudio;
    float countDownAudioStartTime = 0;
    Clip winAudio;

    State currentState = State::NotInUse;
    static constexpr int scoreToWin = 3;
    engine::Ref<PongPaddle> playerPaddle;
    bool useUserNameForEmptyPaddle = false;
    float paddleSpeed = 15;
    float playerPaddleTargetY = 0;
    float outsideLeftX = 0, outsideRightX = 0;
    float paddleMinY = 0, paddleMaxY = 0;
    float paddleHeight = 0;
    engine::Bounds innerAreaBounds{};
    std::array<int, 2> scores{0, 0};
    std::string scoreFormat = "{0}";
    engine::Ref<engine::AudioSource> audioSource;
    static constexpr float numHeadRadiiForApproachPosition = 7;
    static constexpr float numHeadRadiiForPlayPosition = 1;
    bool leftIsChampion = false;
    bool leftWonRound = false;
    bool hasPreloadedFonts = false;
    // The depth of the table in play (the scene's), behind the amoebas.
    static constexpr float zPosition = 30;

    // The behaviour of the amoeba at slot 0 (left) and slot 1 (right); a slot whose amoeba is
    // gone reads as free.
    PongBehavior* PlayingBehavior(int slot) const;

    // ---- The item
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    bool HandleTouchDown(TouchInfo& info) override;
    void HandleTouchMove(TouchInfo& info) override;
    void HandleTouchUp(TouchInfo& info) override;
    void HandleTouchCancel(TouchInfo& info) override;
    void HandleSingleTap(TouchInfo&) override {}
    bool ActivateBehavior(AmoebaMaker& amoeba, bool userInitiated) override;
    void AddInUse(AmoebaMaker& amoeba) override;
    void RemoveInUse(AmoebaMaker& amoeba) override;
    void SetupForPlacement() override;
    void SetupForPlayground() override;
    void SetPlaygroundPosition(const engine::Vector3& position, bool inPlaygroundMode) override;

    // ---- Questions of the pong behaviour (world points unless said otherwise)
    int GetAmoebaIndex(const AmoebaMaker* amoeba) const;
    PongPaddle* GetPaddleForAmoeba(const AmoebaMaker* amoeba) const;
    engine::Vector3 GetApproachPositionForAmoeba(const AmoebaMaker* amoeba) const;
    engine::Vector3 GetPlayPositionForAmoeba(const AmoebaMaker* amoeba) const;
    engine::Vector3 GetTargetPositionForAmoeba(const AmoebaMaker* amoeba) const;
    // 0 with the ball at the amoeba's own score line, 1 at the far one.
    float GetBallHorzFracDistance(const AmoebaMaker* amoeba) const;
    bool IsBallMovingToward(const AmoebaMaker* amoeba) const;
    bool AmoebaIsChampion(const AmoebaMaker* amoeba) const;
    bool AmoebaWonRound(const AmoebaMaker* amoeba) const;
    void AmoebaPickedUpPaddle(const AmoebaMaker* amoeba);
    bool IsGameInProgress() const {
        return currentState == State::InPlay || currentState == State::CountingDown;
    }
    bool HasChampion() const { return currentState == State::PlayerChampion; }
    bool IsOn() const { return currentState != State::NotInUse; }
    void StartWhenReady() { StartState(State::WaitingForReady); }
    void ResetScore();
    bool UseUserNameForEmptyPaddle() const { return useUserNameForEmptyPaddle; }
    void SetUseUserNameForEmptyPaddle(bool use);
    void ClearPlayerPaddle() { playerPaddle = {}; }
    engine::Vector3 GetUpDirection() const;

    void StartState(State state);
    void UpdatePlayerPaddleTargetPosition(engine::Vector2 screenPosition);
    // Whether the table may count down: every seated amoeba ready, and both seats taken when
    // one of them plays against another amoeba.
    bool ReadyToCountDown() const;
    // Shows the scores; enters PlayerChampion when a side has three points, and says so.
    bool ShowScores();
    void ShowNames();

private:
    struct Slot {
        engine::Ref<AmoebaMaker> amoeba;
        PongBehavior* behavior = nullptr;
    };
    std::array<Slot, 2> playingBehaviors{};

    void TakeMeasures();
    void PreloadFonts();
    void ConstrainPaddles(float step);
    void ScoreIfPastALine();
    void HideBall();
    void PlaceBallForServe();
    void Serve();
    void EnterChampion();
    bool SlotIsFree(int slot) const;
    std::string NameAt(int slot) const;
    int SlotOrLogged(const AmoebaMaker* amoeba) const;
    float SideSign(int slot) const { return slot == 0 ? -1.0f : 1.0f; }
    engine::Vector3 TableToWorld(const engine::Vector3& local) const;
};
