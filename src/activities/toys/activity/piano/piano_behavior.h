#pragma once
// "Piano": an amoeba crawls to its place below the keyboard, waits a moment wagging its tail,
// picks a song that suits its piano skill and plays it note by note, pushing its head onto each
// key and pulling back for the note's length. Its learned skill "piano" sets the songs it may
// choose, the wrong notes and keys, and how even its timing is. Songs are the asset manager's
// song texts, parsed once when the behaviour is made.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "activities/toys/activity/piano/piano_item.h"
#include "base/geometry/float_range.h"
#include "base/shell/managers/asset_records.h"
#include "engine/core/object.h"
#include "world/amoeba/behaviour/base_behavior.h"
#include "world/enclosure/enclosure.h"

class PianoBehavior : public BaseBehavior, public Enclosure::ChangeListener {
public:
    using FloatRange = Range::FloatRange;
    enum class PianoState : int {
        Approach = 0,
        PreparePlay = 1,
        PlayNote = 2,
        PlayPullBack = 3,
        EndPlay = 4
    };

    struct SongNote {
        PianoItem::Keys key = PianoItem::Keys::C;
        int octave = 0;
        float duration = 1;
    };
    struct FullSong {
        std::vector<SongNote> notes;
        float tempo = 1;
        float skillLevel = 0;
    };

    static constexpr float maxSqrDistanceForTarget = 25.0f;
    static constexpr float maxSqrDistanceForNote = 9.0f;
    static constexpr float maxNoteErrorStdDev = 2.5f;
    static constexpr float playSongPullbackWorstNegativeRange = 0.3f;
    static constexpr float playSongPullbackWorstPositiveRange = 0.3f;
    static constexpr float songNoteDurationMul = 0.1f;
    static constexpr float applyMultiplierIfLastInteractionBelow = 5.0f;
    static constexpr std::string_view tempoFileTag = "tempo";
    static constexpr std::string_view skillLevelFileTag = "skilllevel";
    static constexpr std::string_view skillID = "piano";
    static constexpr double expertDuration = 600;
    static constexpr float skillStartingMaxValue = 0.65f;
    static constexpr double forgetSessions = 2;
    static constexpr double forgetSeparation = 43200;

    explicit PianoBehavior(BehaviorManager& manager);

    std::vector<FullSong> songs;
    std::vector<engine::Ref<PianoItem>> pianos;
    engine::Ref<PianoItem> pianoItem;
    PianoState currentState = PianoState::Approach;
    float currentStateRemain = 0;
    FullSong currentSong;
    int songPosition = -1;
    PianoItem::Keys songCurrentKey = PianoItem::Keys::C;
    int songCurrentOctave = 0;
    float songAccuracy = 0;
    float tempoScale = 1;
    float currentForce = 0;
    engine::Vector3 pullBackDirection{0.0f};
    int playSlot = 0;
    float totalPlayTime = 0;

    FloatRange preparePlayDurationRange{1.0f, 2.0f};
    FloatRange playSongNoteMaximumRange{3.0f, 4.0f};
    FloatRange endPlayDurationRange{2.0f, 3.5f};
    FloatRange tempoScaleRange{0.4f, 0.5f};
    FloatRange playNoteForceRange{3.0f, 3.5f};
    FloatRange playPullBackForceRange{0.8f, 1.0f};

    // The normal draw of the wrong-note shift (mean, deviation); the game's own by default.
    std::function<float(float, float)> randomGaussian;

    static const SelectionWeights& selectionWeightsTable();
    static const StateUnits& awardUnitsPerSecondTable();
    static const AmoebaStateValues& skillValues();

    // One song text; none when it holds no note. Bad pieces are logged with the asset's name and
    // left out; they never stop the parse.
    static std::optional<FullSong> ParseSong(const TextAsset& asset);
    // The song to play at this skill, visiting the list from `start`; `drawUpTo(x)` is a uniform
    // draw in 0..x.
    static int ChooseSongIndex(const std::vector<FullSong>& songs, float accuracy, int start,
                               const std::function<float(float)>& drawUpTo);

    void BeginBehavior(std::shared_ptr<BehaviorSessionInfo> sessionInfo) override;
    void EndBehavior() override;
    void Update() override;
    float GetSelectionWeight() override;
    void Shutdown() override;
    void EnclosureChanged(Enclosure::ChangeListenerType type, PlaygroundItem* item) override;

    void StartState(PianoState state);
    void AdvanceState();
    bool AdvanceSongPosition();
    float PullBackDurationForSong() const;
    float SlotFraction();
    engine::Vector3 ApproachPosition();
    engine::Vector3 PlayPosition();

private:
    void UpdateCurrentState();
    void MoveHeadTo(engine::Vector3 target);
};
