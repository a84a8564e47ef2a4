#pragma once
// The whack-a-mole board: holes in mole groups, one group per playing amoeba, each played from
// one side of the board. A timed game of 20 s follows a countdown of three, two, one and go;
// every hit, by the player's touch or an amoeba's poke, scores one point for the board's shared
// score, and the best score ever reached with its date is kept for the account. A tap while no
// game runs calls the nearest free amoeba.

#include <cstdint>
#include <string>
#include <vector>

#include "activities/toys/activity/whackamole/whack_a_mole_mole.h"
#include "base/records/whack_a_mole_records.h"
#include "engine/audio/audio_source.h"
#include "engine/core/date_time.h"
#include "engine/core/object.h"
#include "engine/physics/collider2d.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "world/playground/playground_item.h"

class WhackAMoleItem : public PlaygroundItem {
public:
    using WhackAMoleData = ::WhackAMoleData;

    struct MoleGroup {
        std::vector<engine::Ref<WhackAMoleMole>> moles;
        engine::Vector2 amoebaDirection{0.0f};
        int selectedMoleIndex = 0;

        engine::Vector3 CenterPosition() const;
        float MoleRadius() const;
        bool CanHit() const;
        WhackAMoleMole* SelectedMole() const;
        void Reset() { selectedMoleIndex = 0; }
        // `randomIndex(n)`: a uniform index in 0..n-1.
        bool SelectMoleToHit();
    };

    struct AmoebaUser {
        engine::Ref<AmoebaMaker> amoeba;
        MoleGroup* moleGroup = nullptr;
        bool ignoreCollisions = false;
    };

    static constexpr float gameDuration = 20.0f;
    static constexpr float countdownDuration = 3.0f;
    static constexpr float countdownSpeed = 2.0f;
    static constexpr int countdownToEndDuration = 4;
    static constexpr float refractoryDuration = 2.0f;
    static constexpr int resultMessageStep = 5;
    static constexpr const char* waitingForAmoebaString = "Waiting for Amoeba";
    static constexpr const char* waitingForAmoebasString = "Waiting for Amoebas";
    static constexpr const char* recordTitleString = "Record";
    static constexpr const char* newRecordTitleString = "New Record!";

    // Template settings.
    std::vector<MoleGroup> moleGroups;
    engine::Ref<engine::Collider2D> boardCollider;
    engine::Ref<engine::ui::Text> scoreText, recordText, recordTitle, resultText, gameOverText;
    engine::Ref<engine::ui::Slider> timeSlider;
    engine::Ref<engine::AudioSource> musicAudioSource, effectsAudioSource;
    Clip countdownStartAudio, countdownGoAudio;

    // Run-time state.
    std::vector<engine::Ref<WhackAMoleMole>> moles;
    std::vector<AmoebaUser> amoebaUsers;
    std::vector<engine::Ref<AmoebaMaker>> exitingAmoebas;
    int score = 0;
    float gameRemain = 0;
    float countdownRemain = 0;
    float refractoryRemain = 0;
    bool waitingToStart = false;
    int lastCountdownAudio = -1;
    bool HasBegan = false;
    bool GameEnded = false;
    int64_t GamesPlayed = 0;
    std::vector<std::string> resultMessages;
    // Shared by every board: the best score and when it was reached.
    static int record;
    static engine::DateTime recordDate;

    WhackAMoleItem();

    bool IsPlaying() const;
    bool IsRefractory() const { return refractoryRemain > 0; }
    void RequestNewGame();
    void Reset(bool begin, bool waitUntilReady);
    void MoleHit(WhackAMoleMole& mole);
    void PlayCountdownAudio(int n);
    void StartMusic();
    void StopMusic();
    void GameHasEnded();
    void UpdateUI();
    void UpdateAllowableCollisions();
    std::string ResultMessage() const;

    bool ActivateBehavior(AmoebaMaker& amoeba, bool userInitiated) override;
    void ActivateWithClosestAmoeba(bool userInitiated, AmoebaMaker* excludeAmoebaA,
                                   AmoebaMaker* excludeAmoebaB);

    // ---- For the behaviour
    AmoebaUser* GetAmoebaUser(const AmoebaMaker& amoeba);
    void AddInUse(AmoebaMaker& amoeba) override;
    void RemoveInUse(AmoebaMaker& amoeba) override;
    void IgnoreCollisionsWithAmoeba(AmoebaMaker& amoeba, bool ignore);
    engine::Vector3 AxisDirection(AmoebaMaker& amoeba);
    engine::Vector3 GetApproachPosition(AmoebaMaker& amoeba);
    engine::Vector3 GetPlayPosition(AmoebaMaker& amoeba);
    engine::Vector3 GetBackupPosition(AmoebaMaker& amoeba);
    engine::Vector3 GetAmoebaOffsetFromEdgePosition(AmoebaMaker& amoeba, float padding);
    engine::Vector3 GetAmoebaOffsetFromMolePosition(AmoebaMaker& amoeba, float padding);
    bool IsPastBackupPosition(AmoebaMaker& amoeba);
    engine::Vector3 GetPokePosition(AmoebaMaker& amoeba);
    bool CanHitMole(AmoebaMaker& amoeba);
    bool SelectMoleToHit(AmoebaMaker& amoeba);
    WhackAMoleMole* SelectedMole(AmoebaMaker& amoeba);
    bool HasSelectedMole(AmoebaMaker& amoeba);
    bool IsSelectedMoleCollider(AmoebaMaker& amoeba, const engine::Collider2D& collider);
    void TriggerHit(AmoebaMaker& amoeba);
    bool HasAmoebaOverlap(AmoebaMaker& amoeba);

    bool HandleTouchDown(TouchInfo& info) override;
    void HandleSingleTap(TouchInfo& info) override;
    void SetupForPlacement() override;
    void SetupForPlayground() override;

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void StartGame();
    void CheckExitingAmoebas();
    float HeadRadius(AmoebaMaker& amoeba) const;
};
