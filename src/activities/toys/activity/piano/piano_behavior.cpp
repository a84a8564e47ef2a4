/*
 * Lets an amoeba walk to a piano, settle at the keyboard and play a song note by note with its
 * head. Songs are parsed from text assets once, in the constructor, and a list of the pianos in
 * the enclosure is kept up to date through its change events. A session runs as a state machine:
 * approach, prepare, then strike and pull back in turn until the song ends, with Update driving
 * the current state and StartState setting its timer and force. The piano skill decides which
 * songs are in reach, how far notes stray and how uneven the rhythm is. Time spent playing is
 * gathered in totalPlayTime and paid back into that skill.
 */
#include "activities/toys/activity/piano/piano_behavior.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <string>

#include "base/shell/managers/asset_manager.h"
#include "base/ui/helpers/random_number.h"
#include "engine/core/log.h"
#include "engine/core/number_format.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/care/care_behavior_helpers.h"

using engine::Vector3;
using State = PianoBehavior::PianoState;
using Keys = PianoItem::Keys;
using Movement = AmoebaSphere::LocalMovement;

namespace {

// Cuts at any one of the separator characters and drops empty pieces, so runs of spaces or a
// "\r\n" pair give no blank entries. The pieces are views into the text, which must outlive them.
std::vector<std::string_view> Split(std::string_view text, std::string_view separators) {
    std::vector<std::string_view> pieces;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = text.find_first_of(separators, start);
        const std::string_view piece = text.substr(start, end == std::string_view::npos ? end : end - start);
        if (!piece.empty()) pieces.push_back(piece);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return pieces;
}

// The casts to unsigned char matter: isspace is undefined for a negative char, which a non-ASCII
// byte in a song file can be.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// The position in the list becomes the Keys value, so the order here must stay that of the enum:
// "c" gives 0, "dsh" gives 3, "b" gives 11. Sharps are spelt "sh" and flats have no name; another
// spelling gives nullopt.
std::optional<Keys> KeyNamed(std::string_view name) {
    static const std::array<const char*, 12> names = {"c",   "csh", "d",   "dsh", "e",   "f",
                                                      "fsh", "g",   "gsh", "a",   "ash", "b"};
    const std::string lower = Lower(name);
    for (size_t i = 0; i < names.size(); ++i)
        if (lower == names[i]) return Keys(int(i));
    return std::nullopt;
}

}  // namespace

// Weights go by position, in the order of the names below. The table is static because the
// constructor hands on its address, which has to stay valid; the same holds for
// awardUnitsPerSecondTable.
const PianoBehavior::SelectionWeights& PianoBehavior::selectionWeightsTable() {
    // "int", "cur", "phy", "fri", "cre", "moo", "hun", "str", "bor"
    static const SelectionWeights table = CareBehavior::LinearWeights({4, 0, 0, 0, 4, 1, 0, -0.3f, 0.1f});
    return table;
}

const PianoBehavior::StateUnits& PianoBehavior::awardUnitsPerSecondTable() {
    static const StateUnits table{
        {"int", 1.0f}, {"cre", 2.0f}, {"moo", 1.5f}, {"str", -0.5f}, {"bor", -1.0f}};
    return table;
}

const AmoebaStateValues& PianoBehavior::skillValues() {
    static const AmoebaStateValues values = AmoebaStateValues::FromValues({{"int", 0.9f},
                                                                           {"cur", 0.0f},
                                                                           {"phy", 0.1f},
                                                                           {"fri", 0.1f},
                                                                           {"cre", 1.0f},
                                                                           {"moo", 0.0f},
                                                                           {"hun", 0.0f},
                                                                           {"str", 0.0f},
                                                                           {"bor", 0.0f}},
                                                                          engine::Guid());
    return values;
}

// Reads lines that are either a "name = value" setting or a row of notes such as "csh5(0.5)". A
// bad note is logged and left out while the rest of the song is kept; a song left with no notes at
// all gives nullopt, so the player code can count on at least one note.
std::optional<PianoBehavior::FullSong> PianoBehavior::ParseSong(const TextAsset& asset) {
    FullSong song;
    for (std::string_view line : Split(asset.text, "\r\n")) {
        // Everything from '#' on is a remark, which is why a sharp cannot be written with that
        // sign. Without one, find gives npos and the whole line stays.
        line = line.substr(0, line.find('#'));
        const std::vector<std::string_view> setting = Split(line, "=");
        // Only the tempo and skill level names are taken as settings. A line with another name
        // falls through and its words are tried as notes, each unknown one giving a warning.
        if (setting.size() == 2) {
            const std::string name = Lower(Trim(setting[0]));
            if (name == tempoFileTag || name == skillLevelFileTag) {
                const std::optional<float> value = engine::ParseFloat(Trim(setting[1]));
                if (name == tempoFileTag) {
                    // A tempo divides the note times: only a positive finite one is kept.
                    if (value && std::isfinite(*value) && *value > 0) {
                        song.tempo = *value;
                    } else {
                        engine::Log::Warning("Bad tempo in song " + asset.name + ": " +
                                             std::string(Trim(setting[1])));
                        song.tempo = 1;
                    }
                } else if (value && std::isfinite(*value)) {
                    // Unlike a bad tempo, which resets to 1, a bad skill level leaves the value
                    // the song already had.
                    song.skillLevel = *value;
                } else {
                    engine::Log::Warning("Bad skill level in song " + asset.name + ": " +
                                         std::string(Trim(setting[1])));
                }
                continue;
            }
        }
        for (std::string_view token : Split(line, " \t\r\n")) {
            // "csh5(0.5)" gives "csh5" and "0.5". The length must touch its note: in "csh5 (0.5)"
            // the second token is read as a note of its own and rejected.
            const std::vector<std::string_view> parts = Split(token, "()");
            if (parts.empty()) continue;
            const std::string_view pitch = parts[0];
            const size_t digit = pitch.find_first_of("0123456789");
            const std::optional<Keys> key = KeyNamed(pitch.substr(0, digit));
            if (!key) {
                engine::Log::Warning("Unknown note in song " + asset.name + ": " + std::string(token));
                continue;
            }
            SongNote note;
            note.key = *key;
            if (digit != std::string_view::npos) {
                const std::string_view number = pitch.substr(digit);
                int octave = 0;
                const auto [end, error] =
                    std::from_chars(number.data(), number.data() + number.size(), octave);
                // The whole rest of the pitch must be a number. "c5x" or a number too large for an
                // int counts as octave 0, and the note is still kept.
                if (error != std::errc() || end != number.data() + number.size()) octave = 0;
                // Files count octaves from 1 and the piano's keys from 0: "c5" is stored as 4, and
                // both "c1" and "c0" as 0.
                note.octave = octave >= 1 ? octave - 1 : 0;
            }
            if (parts.size() > 1) {
                const std::optional<float> duration = engine::ParseFloat(parts[1]);
                if (!duration || !std::isfinite(*duration)) {
                    engine::Log::Warning("Bad note length in song " + asset.name + ": " + std::string(token));
                    // The note is dropped entirely, so the following notes move up in time. A
                    // negative length does pass here; PullBackDurationForSong later holds the wait
                    // at zero or more.
                    continue;
                }
                note.duration = *duration;
            }
            song.notes.push_back(note);
        }
    }
    if (song.notes.empty()) {
        engine::Log::Warning("Song is empty: " + asset.name);
        return std::nullopt;
    }
    return song;
}

// Picks at random among the songs within the player's skill, favouring those closest to it. The
// start must lie in 0 to size - 1, since it is also the answer when every song is too hard, so a
// beginner still plays something. An empty list gives -1.
int PianoBehavior::ChooseSongIndex(const std::vector<FullSong>& list, float accuracy, int start,
                                   const std::function<float(float)>& drawUpTo) {
    const int n = int(list.size());
    if (n == 0) return -1;
    int choice = -1;
    float best = 0;
    for (int i = 0; i < n; ++i) {
        const int index = (start + i) % n;
        const FullSong& song = list[size_t(index)];
        if (song.skillLevel > accuracy) continue;
        const float d = accuracy - song.skillLevel;
        // The first song in reach is taken without a draw; later ones must outdraw the holder. A
        // smaller gap to the skill draws from a wider range: at accuracy 0.8 a song of level 0.8
        // draws up to 1 and one of level 0.3 up to 0.7, so the harder one wins that duel about 65
        // times in 100.
        if (choice < 0 || drawUpTo(1 - 0.6f * d) > drawUpTo(1 - 0.6f * best)) {
            choice = index;
            best = d;
        }
    }
    return choice < 0 ? start : choice;
}

PianoBehavior::PianoBehavior(BehaviorManager& manager) : BaseBehavior(manager) {
    SetBehaviorName("Piano");
    SetSelectionWeights(&selectionWeightsTable());
    SetAwardUnitsPerSecond(&awardUnitsPerSecondTable());
    AddSkill(skillID, skillValues(), skillStartingMaxValue, skillValues(), expertDuration, forgetSeparation,
             forgetSessions, FloatRange(0.05f, 0.15f));
    // Songs that fail to parse are left out, so the list may end up empty; GetSelectionWeight and
    // BeginBehavior both check for that.
    if (AssetManager* assets = AssetManager::Manager())
        for (const TextAsset& text : assets->pianoSongs)
            if (std::optional<FullSong> song = ParseSong(text)) songs.push_back(std::move(*song));
    if (Enclosure* home = enclosure()) {
        home->AddChangeListener<PianoItem>(*this, Enclosure::ChangeListenerType::ItemAdded);
        home->AddChangeListener<PianoItem>(*this, Enclosure::ChangeListenerType::ItemRemoved);
        // The change events tell of later arrivals, so the pianos already standing in the
        // enclosure are gathered here.
        for (PianoItem* piano : home->GetItemsInEnclosure<PianoItem>()) pianos.emplace_back(piano);
    }
}

void PianoBehavior::EnclosureChanged(Enclosure::ChangeListenerType type, PlaygroundItem* item) {
    auto* piano = dynamic_cast<PianoItem*>(item);
    if (!piano) return;
    // Taking the piano out first serves both events: a removal is then complete, and an addition
    // cannot list the same piano twice, which would raise its odds in the random pick. Emptied
    // references go in the same pass.
    std::erase_if(pianos, [&](const auto& r) { return !r.get() || r.get() == piano; });
    if (type == Enclosure::ChangeListenerType::ItemAdded) pianos.emplace_back(piano);
}

void PianoBehavior::Shutdown() {
    BaseBehavior::Shutdown();
    if (Enclosure* home = enclosure()) home->RemoveChangeListener(*this);
}

float PianoBehavior::GetSelectionWeight() {
    // References to pianos that no longer exist are cleared first, or the emptiness check below
    // would count them.
    std::erase_if(pianos, [](const auto& r) { return !r.get(); });
    // Without a song there is nothing to play.
    if (pianos.empty() || songs.empty()) return 0;
    return BaseBehavior::GetSelectionWeight();
}

// Takes the piano named by the session if it can be used, otherwise draws one from the list. The
// draw is made once: if that piano cannot be used either, the session ends at once.
void PianoBehavior::BeginBehavior(std::shared_ptr<BehaviorSessionInfo> sessionInfo) {
    BaseBehavior::BeginBehavior(std::move(sessionInfo));
    totalPlayTime = 0;
    FixAnchors(false);
    pianoItem = {};
    AmoebaMaker* self = amoebaMaker();
    if (BehaviorSessionInfo* session = currentSessionInfo())
        pianoItem = dynamic_cast<PianoItem*>(session->parameters.playgroundItemParam.get());
    std::erase_if(pianos, [](const auto& r) { return !r.get(); });
    PianoItem* piano = pianoItem.get();
    if ((!piano || !self || !piano->CanUse(*self)) && !pianos.empty()) {
        pianoItem = pianos[size_t(engine::Random::Range(0, int(pianos.size())))].get();
        piano = pianoItem.get();
    }
    if (!piano || !self || songs.empty() || !piano->CanUse(*self)) {
        // Cleared before ending, because EndBehavior would otherwise sign this amoeba off a piano
        // it never signed on to.
        pianoItem = {};
        EndBehavior();
        return;
    }
    songPosition = -1;
    // Must be read before AddInUse, which adds this amoeba to the count: the first player gets
    // slot 0, the second slot 1.
    playSlot = piano->NumberInUse();
    piano->AddInUse(*self);
    StartState(State::Approach);
}

void PianoBehavior::EndBehavior() {
    if (PianoItem* piano = pianoItem.get())
        if (AmoebaMaker* self = amoebaMaker()) piano->RemoveInUse(*self);
    pianoItem = {};
    // Covers a session broken off in the middle of a song. After a normal finish the EndPlay state
    // has already paid the time in and zeroed it, so it is not counted twice.
    if (totalPlayTime > 0) {
        AddSkillExperience(skillID, totalPlayTime);
        totalPlayTime = 0;
    }
    BaseBehavior::EndBehavior();
}

void PianoBehavior::Update() {
    BaseBehavior::Update();
    // The base update may have ended the behaviour, so nothing below may run on a finished
    // session.
    if (!IsRunning()) return;
    PianoItem* piano = pianoItem.get();
    // The piano can vanish while it is being played. UpdateCurrentState relies on this check, as
    // its PlayNote case uses the pointer without testing it.
    if (!piano) {
        EndBehavior();
        return;
    }
    // At the keys the head moves little on purpose: the stuck watchdog waits while it plays.
    if (currentState != State::Approach) timeSinceLastSuccessful = 0;
    if (piano->TimeSinceLastUserInteraction() < applyMultiplierIfLastInteractionBelow)
        UseDefaultPlayerInteractionMultipliers();
    else
        ResetAwardUnitsPerSecondMultipliers();
    UpdateCurrentState();
}

// ---- Places

float PianoBehavior::SlotFraction() {
    // Shares the keyboard evenly among its players: one stands at 1/2, two at 1/3 and 2/3. When
    // others leave and the slot falls outside the count, it is lowered and stored, so a lone
    // player left in slot 1 moves to slot 0 and the middle.
    PianoItem* piano = pianoItem.get();
    const int n = piano ? piano->NumberInUse() : 1;
    int slot = playSlot;
    if (slot >= n) {
        slot = std::max(0, n - 1);
        playSlot = slot;
    }
    return float(slot + 1) / float(n + 1);
}

Vector3 PianoBehavior::ApproachPosition() {
    PianoItem* piano = pianoItem.get();
    AmoebaSphere* head = headSphere();
    if (!piano) return Vector3(0.0f);
    const float h = head ? head->naturalTargetScale() : 0.0f;
    // Waits four head sizes out from the keyboard's lower edge, against the play direction;
    // PlayPosition stands half a head size out. For a head of size 2 that is 8 units and then 1.
    return piano->KeyboardBottomPosition(SlotFraction()) - piano->GetPlayDirection() * (4 * h);
}

Vector3 PianoBehavior::PlayPosition() {
    PianoItem* piano = pianoItem.get();
    AmoebaSphere* head = headSphere();
    if (!piano) return Vector3(0.0f);
    const float h = head ? head->naturalTargetScale() : 0.0f;
    return piano->KeyboardBottomPosition(SlotFraction()) - piano->GetPlayDirection() * (h / 2);
}

// ---- Songs

bool PianoBehavior::AdvanceSongPosition() {
    PianoItem* piano = pianoItem.get();
    if (songs.empty()) return false;
    // A negative position means no song is under way. The song is chosen here, and copied, with
    // the skill read afresh and one tempo scale drawn for the whole piece.
    if (songPosition < 0) {
        StartAwardingStateUnits();
        songAccuracy = MarkStartOfSkillSessionWithNewSkillLevel(skillID);
        const int start = engine::Random::Range(0, int(songs.size()));
        const int index = ChooseSongIndex(songs, songAccuracy, start,
                                          [](float upTo) { return engine::Random::Range(0.0f, upTo); });
        currentSong = songs[size_t(index)];
        tempoScale = tempoScaleRange.RandomValueInRange() * currentSong.tempo;
    }
    // From -1 the first call lands on note 0. Going past the last note returns false, and the
    // callers then go to EndPlay.
    ++songPosition;
    if (songPosition >= int(currentSong.notes.size())) return false;
    const SongNote& note = currentSong.notes[size_t(songPosition)];
    songCurrentKey = note.key;
    songCurrentOctave = note.octave;
    // The spread of wrong keys falls with the square of what is left to learn: at accuracy 0 it is
    // the full maximum, at 0.5 a quarter of it, and at 1 it is zero, so the right key is hit.
    const float deviation = maxNoteErrorStdDev * (1 - songAccuracy) * (1 - songAccuracy);
    const float draw =
        randomGaussian ? randomGaussian(0, deviation) : RandomNumber::RandomGaussian(0, deviation);
    // Rounded to the nearest key, halves to the even one.
    const int shift = int(std::nearbyint(draw));
    if (piano) piano->ShiftNote(shift, songCurrentKey, songCurrentOctave);
    return true;
}

float PianoBehavior::PullBackDurationForSong() const {
    if (currentSong.notes.empty() || tempoScale <= 0) return 0;
    // The position has already moved on to the next note when the pull-back starts, so the note
    // just struck is one behind: after note 0 the position is 1 and the length of note 0 is used.
    const int index = std::clamp(songPosition - 1, 0, int(currentSong.notes.size()) - 1);
    const float d = currentSong.notes[size_t(index)].duration;
    const float spread = 1 - songAccuracy;
    // The timing error shrinks to nothing at full accuracy. It is added before the division by the
    // tempo, so a fast song shortens the error along with the note.
    const float e = engine::Random::Range(-playSongPullbackWorstNegativeRange * spread,
                                          playSongPullbackWorstPositiveRange * spread);
    return std::max(0.0f, (songNoteDurationMul * d + e) / tempoScale);
}

// ---- States

void PianoBehavior::StartState(PianoState state) {
    currentState = state;
    AmoebaSphere* head = headSphere();
    switch (state) {
        case State::Approach:
            FixAnchors(false);
            StartAutoEndBehavior(-1);
            break;
        case State::PreparePlay:
            FixAnchors(false);
            // Here -1 means that the settling time has not begun; UpdateCurrentState draws it once
            // the head has arrived.
            currentStateRemain = -1;
            IgnoreAutoEndBehavior();
            break;
        case State::PlayNote:
            if (head) head->EndMoveTo(false);
            // Speed left over from the pull-back or the approach would otherwise carry the head
            // off its way to the key.
            ClearAllVelocities();
            FixAnchors(false);
            // This is the longest time the head may take to reach the key, shorter in a faster
            // song. When it runs out, the amoeba goes back to the approach.
            currentStateRemain = playSongNoteMaximumRange.RandomValueInRange() / tempoScale;
            currentForce = playNoteForceRange.RandomValueInRange();
            break;
        case State::PlayPullBack: {
            FixAnchors(true);
            currentStateRemain = PullBackDurationForSong();
            currentForce = playPullBackForceRange.RandomValueInRange();
            AmoebaController* controller = amoebaController();
            // Fixed once, as the reverse of where the head faces now, so turning during the
            // pull-back does not bend its path.
            pullBackDirection = controller ? -controller->HeadUnitForward() : Vector3(0.0f);
            break;
        }
        case State::EndPlay:
            FixAnchors(false);
            if (head) head->EndMoveTo(false);
            currentStateRemain = endPlayDurationRange.RandomValueInRange();
            if (totalPlayTime > 0) {
                AddSkillExperience(skillID, totalPlayTime);
                totalPlayTime = 0;
            }
            break;
    }
}

void PianoBehavior::AdvanceState() {
    switch (currentState) {
        case State::Approach:
            StartState(State::PreparePlay);
            break;
        case State::PreparePlay:
            // Forces a new choice of song. It also applies after a missed note, which leads back
            // through the approach, so the broken song is not resumed.
            songPosition = -1;
            if (AdvanceSongPosition())
                StartState(State::PlayNote);
            else
                StartState(State::EndPlay);
            break;
        case State::PlayNote:
            StartState(State::PlayPullBack);
            break;
        case State::PlayPullBack:
            // No note is chosen here: the next one was set when the last key was struck.
            StartState(State::PlayNote);
            break;
        case State::EndPlay:
            EndBehavior();
            break;
    }
}

void PianoBehavior::MoveHeadTo(Vector3 target) {
    if (AmoebaSphere* head = headSphere())
        head->MoveToTargetPosition(target, true, -1.0f, AmoebaSphere::LocomotionStyle::InchWorm, true);
}

void PianoBehavior::UpdateCurrentState() {
    PianoItem* piano = pianoItem.get();
    AmoebaSphere* head = headSphere();
    AmoebaController* controller = amoebaController();
    const float dt = engine::Time::deltaTime();
    const float mass = controller ? controller->totalMass : 0.0f;
    switch (currentState) {
        case State::Approach: {
            // Worked out anew each frame, so the amoeba follows a piano that is moved and shifts
            // along when the number of players changes.
            const Vector3 target = ApproachPosition();
            MoveHeadTo(target);
            if (SqrMagnitudeToPosition(target) < maxSqrDistanceForTarget) AdvanceState();
            break;
        }
        case State::PreparePlay: {
            const Vector3 target = PlayPosition();
            MoveHeadTo(target);
            // Stops at exactly 0, which keeps a finished countdown apart from the -1 that means
            // not started and lets the test for 0 below succeed. It runs on even if the head
            // drifts out of range, but the state advances only with the head in place.
            if (currentStateRemain >= 0) currentStateRemain = std::max(0.0f, currentStateRemain - dt);
            if (SqrMagnitudeToPosition(target) < maxSqrDistanceForTarget) {
                if (head) head->EndMoveTo(false);
                if (currentStateRemain == -1) {
                    currentStateRemain = preparePlayDurationRange.RandomValueInRange();
                    FixAnchors(true);
                    if (head) head->StartLocalMovement(Movement::WagTail);
                } else if (currentStateRemain == 0) {
                    if (head) head->EndLocalMovement(Movement::WagTail);
                    AdvanceState();
                }
            }
            break;
        }
        case State::PlayNote: {
            totalPlayTime += dt;
            const Vector3 key = piano->KeyboardKeyPosition(songCurrentKey, songCurrentOctave);
            // The force is multiplied by the amoeba's total mass, so that heavy and light ones
            // speed up alike.
            if (head)
                head->MoveToTargetPosition(key, false, currentForce * mass,
                                           AmoebaSphere::LocomotionStyle::Direct, true);
            if (SqrMagnitudeToPosition(key) < maxSqrDistanceForNote) {
                piano->PlayKeyWithErrors(songCurrentKey, songCurrentOctave,
                                         head ? head->transform().position() : key, songAccuracy);
                // The next note is fetched at the moment of the strike, before the pull-back.
                // After the last note there is no pull-back and the closing rest starts directly.
                if (AdvanceSongPosition())
                    AdvanceState();
                else
                    StartState(State::EndPlay);
            } else {
                currentStateRemain -= dt;
                if (currentStateRemain <= 0) StartState(State::Approach);
            }
            break;
        }
        case State::PlayPullBack:
            totalPlayTime += dt;
            if (head)
                head->MoveToTargetDirection(pullBackDirection, false, currentForce * mass,
                                            AmoebaSphere::LocomotionStyle::Direct, true);
            currentStateRemain -= dt;
            if (currentStateRemain <= 0) AdvanceState();
            break;
        case State::EndPlay:
            currentStateRemain -= dt;
            if (currentStateRemain <= 0) AdvanceState();
            break;
    }
}
