// The amoeba's piano: the song texts read as our files write them, the song chosen near the
// skill, the wrong-note shift, the pull-back time, the places at the keyboard for one and two
// players, the player's multipliers and a piano without a usable song.

#include <gtest/gtest.h>

#include <locale>
#include <memory>
#include <string>
#include <vector>

#include "activities/toys/activity/piano/piano_behavior.h"
#include "activities/toys/activity/piano/piano_item.h"
#include "activity_fixture.h"
#include "engine/core/files.h"
#include "engine/core/log.h"

namespace {

using Keys = PianoItem::Keys;
using Song = PianoBehavior::FullSong;
using engine::Vector3;

std::optional<Song> Parse(const std::string& text) {
    return PianoBehavior::ParseSong(TextAsset{"test_song", text});
}

TEST(PianoSongs, SongTextsAreReadAsTheirEdgeCasesSay) {
    struct Case {
        const char* text;
        float tempo, skillLevel;
        std::vector<std::pair<int, int>> notes;  // key, octave
        std::vector<float> durations;
    };
    const Case cases[] = {
        {"tempo = 1.5 # quick\nC1", 1.5f, 0, {{0, 0}}, {1}},
        {"TEMPO=2\nC1", 2, 0, {{0, 0}}, {1}},
        {"skilllevel = 0.4\nC1\ntempo = 0.5", 0.5f, 0.4f, {{0, 0}}, {1}},
        {"c1 C1(2) csh1(0.5)", 1, 0, {{0, 0}, {0, 0}, {1, 0}}, {1, 2, 0.5f}},
        {"C0 C fsh2(0.5)\r\n\tG3", 1, 0, {{0, 0}, {0, 0}, {6, 1}, {7, 2}}, {1, 1, 0.5f, 1}},
        // A two-piece line of another name is a line of notes; its token names no note.
        {"volume=3\nD1", 1, 0, {{2, 0}}, {1}},
        // Digits followed by other characters read as octave 0.
        {"E2x", 1, 0, {{4, 0}}, {1}},
        // Bad pieces are left out; a tempo that is not a positive number is 1.
        {"tempo = 0\nH1 C1(x) D1", 1, 0, {{2, 0}}, {1}},
        {"tempo = -2\nskilllevel = much\nB1", 1, 0, {{11, 0}}, {1}},
        {"tempo = 1,5\nA1", 1, 0, {{9, 0}}, {1}},
    };
    for (const Case& c : cases) {
        const std::optional<Song> song = Parse(c.text);
        ASSERT_TRUE(song.has_value()) << c.text;
        EXPECT_FLOAT_EQ(song->tempo, c.tempo) << c.text;
        EXPECT_FLOAT_EQ(song->skillLevel, c.skillLevel) << c.text;
        ASSERT_EQ(song->notes.size(), c.notes.size()) << c.text;
        for (size_t i = 0; i < c.notes.size(); ++i) {
            EXPECT_EQ(int(song->notes[i].key), c.notes[i].first) << c.text;
            EXPECT_EQ(song->notes[i].octave, c.notes[i].second) << c.text;
            EXPECT_FLOAT_EQ(song->notes[i].duration, c.durations[i]) << c.text;
        }
    }
}

TEST(PianoSongs, AnEmptySongAndBadPiecesAreLoggedWithTheAssetsName) {
    engine::LogCapture log;
    EXPECT_FALSE(Parse("# only a comment\ntempo = 2\nskilllevel = 0.5\n").has_value());
    EXPECT_TRUE(log.Contains("Song is empty: test_song"));
    log.Clear();
    EXPECT_TRUE(Parse("Q1 C1").has_value());
    EXPECT_TRUE(log.Contains("test_song"));
    EXPECT_TRUE(log.Contains("Q1"));
}

// A decimal comma in the program's locale does not change how a song's numbers read.
struct CommaDecimals : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

TEST(PianoSongs, NumbersReadWithADecimalPointUnderACommaLocale) {
    const std::locale before = std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
    const std::optional<Song> song = Parse("tempo = 1.5\nC1(0.25)");
    std::locale::global(before);
    ASSERT_TRUE(song.has_value());
    EXPECT_FLOAT_EQ(song->tempo, 1.5f);
    EXPECT_FLOAT_EQ(song->notes[0].duration, 0.25f);
}

TEST(PianoSongs, TheGamesSixSongsAreValid) {
    const char* names[] = {"bubble_hop", "enclosure_march", "little_steps",
                           "pond_waltz", "sleepy_blob",     "up_and_down"};
    for (const char* name : names) {
        const auto text =
            engine::Files::ReadAllText(std::string(ZINDELO_SOURCE_DIR) + "/assets/piano/" + name + ".txt");
        ASSERT_TRUE(text.has_value()) << name;
        engine::LogCapture log;
        const std::optional<Song> song = PianoBehavior::ParseSong(TextAsset{name, *text});
        ASSERT_TRUE(song.has_value()) << name;
        EXPECT_TRUE(log.entries().empty()) << name << ": " << log.entries().front().message;
        EXPECT_GT(song->tempo, 0) << name;
        // Every note lies on the game's keyboard of 25 keys from C.
        for (const auto& note : song->notes) EXPECT_LE(note.octave * 12 + int(note.key), 24) << name;
    }
}

TEST(PianoSongs, TheSongChoiceStaysAtOrBelowTheSkill) {
    std::vector<Song> songs(4);
    songs[0].skillLevel = 0.9f;
    songs[1].skillLevel = 0.2f;
    songs[2].skillLevel = 0.7f;
    songs[3].skillLevel = 0.5f;
    const auto never = [](float) { return 0.0f; };  // later songs never win the draw
    const auto upper = [](float x) { return x; };   // the draw is its upper end
    // Every song above the skill: the first song tried is played.
    EXPECT_EQ(PianoBehavior::ChooseSongIndex(songs, 0.1f, 2, never), 2);
    EXPECT_EQ(PianoBehavior::ChooseSongIndex(songs, 0.1f, 0, upper), 0);
    // The first eligible from the start is kept when the draws do not prefer another.
    EXPECT_EQ(PianoBehavior::ChooseSongIndex(songs, 0.6f, 2, never), 3);
    // With the draws at their upper ends the song nearest below the skill wins.
    EXPECT_EQ(PianoBehavior::ChooseSongIndex(songs, 0.8f, 0, upper), 2);
    EXPECT_EQ(PianoBehavior::ChooseSongIndex(songs, 1.0f, 1, upper), 0);
}

class PianoBehaviorTest : public activity_test::ActivityTest {
protected:
    PianoItem& MakePiano(Vector3 at = {0, 10, 0}) {
        return MakeItem<PianoItem>(ActivityToyTemplates::PianoTemplate, at);
    }
    static Song OneSong() {
        Song song;
        song.tempo = 1;
        song.notes = {{Keys::C, 0, 1}, {Keys::E, 0, 2}, {Keys::G, 0, 0.5f}};
        return song;
    }
};

TEST_F(PianoBehaviorTest, WithoutAUsableSongTheWeightIsZeroAndABeginEndsAtOnce) {
    PianoItem& piano = MakePiano();
    AmoebaMaker& amoeba = MakeAmoebaAt({0, -30, 0}, 3);
    auto& behavior = Get<PianoBehavior>(amoeba);
    ASSERT_EQ(behavior.pianos.size(), 1u);
    behavior.songs.clear();
    FixWeight(behavior, 1);
    EXPECT_EQ(behavior.GetSelectionWeight(), 0);
    EXPECT_TRUE(piano.ActivateBehavior(amoeba, true));
    game.Step();
    game.Step();
    EXPECT_FALSE(behavior.IsRunning());
    EXPECT_EQ(piano.NumberInUse(), 0);
    // The piano still plays under a finger.
    piano.PlayKey(Keys::D, 0);
    EXPECT_EQ(piano.keys[2].sprite.get()->color, piano.GetKeyColor(Keys::D, true));
}

TEST_F(PianoBehaviorTest, APerfectAmoebaNeverShiftsANoteAndPullsBackForTheNotesLength) {
    MakePiano();
    AmoebaMaker& amoeba = MakeAmoebaAt({0, -30, 0}, 3);
    auto& behavior = Get<PianoBehavior>(amoeba);
    behavior.songs = {OneSong()};
    RunAlone(Manager(amoeba), behavior);
    ASSERT_TRUE(behavior.IsRunning());
    behavior.songPosition = -1;
    std::vector<float> deviations;
    behavior.randomGaussian = [&](float, float deviation) {
        deviations.push_back(deviation);
        return 0.0f;
    };
    ASSERT_TRUE(behavior.AdvanceSongPosition());
    behavior.songAccuracy = 1;
    ASSERT_TRUE(behavior.AdvanceSongPosition());
    EXPECT_EQ(behavior.songCurrentKey, Keys::E);
    EXPECT_FLOAT_EQ(deviations.back(), 0.0f);
    // The pull-back after the note just played (E, two units long).
    behavior.songPosition = 2;
    EXPECT_FLOAT_EQ(behavior.PullBackDurationForSong(), 0.1f * 2 / behavior.tempoScale);
    EXPECT_GE(behavior.tempoScale, 0.4f);
    EXPECT_LE(behavior.tempoScale, 0.5f);
}

TEST_F(PianoBehaviorTest, TheWrongNoteShiftIsTheGaussianDrawRoundedHalfToEven) {
    MakePiano();
    AmoebaMaker& amoeba = MakeAmoebaAt({0, -30, 0}, 3);
    auto& behavior = Get<PianoBehavior>(amoeba);
    Song song;
    song.notes.assign(8, {Keys::E, 1, 1});
    behavior.songs = {song};
    RunAlone(Manager(amoeba), behavior);
    behavior.songPosition = -1;
    struct Case {
        float draw;
        Keys key;
        int octave;
    };
    const Case cases[] = {{0.5f, Keys::E, 1},  {1.5f, Keys::Fsh, 1}, {2.5f, Keys::Fsh, 1},
                          {-0.5f, Keys::E, 1}, {-1.5f, Keys::D, 1},  {0.49f, Keys::E, 1},
                          {8.0f, Keys::C, 2}};
    float deviation = -1;
    for (const Case& c : cases) {
        behavior.randomGaussian = [&](float, float d) {
            deviation = d;
            return c.draw;
        };
        ASSERT_TRUE(behavior.AdvanceSongPosition());
        EXPECT_EQ(behavior.songCurrentKey, c.key) << c.draw;
        EXPECT_EQ(behavior.songCurrentOctave, c.octave) << c.draw;
        const float a = behavior.songAccuracy;
        EXPECT_FLOAT_EQ(deviation, 2.5f * (1 - a) * (1 - a));
    }
}

TEST_F(PianoBehaviorTest, OnePlayerPlaysAtTheMiddleAndTwoAtOneAndTwoThirds) {
    PianoItem& piano = MakePiano();
    AmoebaMaker& first = MakeAmoebaAt({-10, -30, 0}, 3);
    AmoebaMaker& second = MakeAmoebaAt({10, -30, 0}, 3);
    auto& a = Get<PianoBehavior>(first);
    auto& b = Get<PianoBehavior>(second);
    a.songs = b.songs = {OneSong()};
    RunAlone(Manager(first), a);
    EXPECT_FLOAT_EQ(a.SlotFraction(), 0.5f);
    RunAlone(Manager(second), b);
    EXPECT_EQ(piano.NumberInUse(), 2);
    EXPECT_FLOAT_EQ(a.SlotFraction(), 1.0f / 3);
    EXPECT_FLOAT_EQ(b.SlotFraction(), 2.0f / 3);
    const float h = first.amoebaController()->head.get()->naturalTargetScale();
    const Vector3 approach = a.ApproachPosition();
    const Vector3 bottom = piano.KeyboardBottomPosition(1.0f / 3);
    EXPECT_NEAR(approach.x, bottom.x, 1e-4f);
    EXPECT_NEAR(approach.y, bottom.y - 4 * h, 1e-4f);
    EXPECT_NEAR(a.PlayPosition().y, bottom.y - h / 2, 1e-4f);
    // The first leaves: the second moves to the middle.
    Manager(first).EndActiveBehaviors();
    EXPECT_EQ(piano.NumberInUse(), 1);
    EXPECT_FLOAT_EQ(b.SlotFraction(), 0.5f);
    EXPECT_EQ(b.playSlot, 0);
}

TEST_F(PianoBehaviorTest, ThePlayersTouchWithinFiveSecondsMultipliesTheGoodAwards) {
    PianoItem& piano = MakePiano();
    AmoebaMaker& amoeba = MakeAmoebaAt({0, -30, 0}, 3);
    auto& behavior = Get<PianoBehavior>(amoeba);
    behavior.songs = {OneSong()};
    amoeba.cannotGrow = true;  // a growth spurt would end the play
    RunAlone(Manager(amoeba), behavior);
    game.Step();
    EXPECT_FLOAT_EQ(behavior.awardUnitsPerSecondGoodMultiplier, 1.0f);
    TouchHandler::TouchInfo touch(5, Screen(piano.transform().position()), engine::TouchPhase::Began,
                                  &piano.gameObject(), TouchHandler::TouchType::PlaygroundItem, nullptr);
    piano.HandleTouchDown(touch);
    piano.HandleTouchUp(touch);
    game.Step();
    EXPECT_FLOAT_EQ(behavior.awardUnitsPerSecondGoodMultiplier, 2.5f);
    EXPECT_FLOAT_EQ(behavior.awardUnitsPerSecondBadMultiplier, 1.0f);
    game.Advance(5.2f);
    ASSERT_TRUE(behavior.IsRunning());
    EXPECT_GT(piano.TimeSinceLastUserInteraction(), 5.0f);
    EXPECT_FLOAT_EQ(behavior.awardUnitsPerSecondGoodMultiplier, 1.0f);
}

}  // namespace
