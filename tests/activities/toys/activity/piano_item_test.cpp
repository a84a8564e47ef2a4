// The piano's keyboard: the keys built from the first note with their octaves, black keys over
// white ones, fingers and slides, the pool of five sources, the errors of an amoeba's strike and
// the shifting of notes on the keyboard.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "activities/toys/activity/piano/piano_item.h"
#include "activity_fixture.h"

namespace {

using Keys = PianoItem::Keys;
using engine::Vector2;
using engine::Vector3;

class PianoItemTest : public activity_test::ActivityTest {
protected:
    PianoItem& MakePiano(void (*prepare)(PianoItem&) = nullptr) {
        return MakeItem<PianoItem>(ActivityToyTemplates::PianoTemplate, {0, 0, 0}, prepare);
    }
    static void OneOctaveFromC(PianoItem& piano) {
        piano.firstKey = Keys::C;
        piano.numberOfWhiteKeys = 7;
    }
    static void WithClips(PianoItem& piano) {
        piano.audio.clear();
        for (int i = 0; i < 25; ++i) piano.audio.push_back(Clip("key" + std::to_string(i)));
    }
    static std::vector<std::string> Notes(const PianoItem& piano) {
        static const char* names[] = {"C", "Csh", "D", "Dsh", "E", "F", "Fsh", "G", "Gsh", "A", "Ash", "B"};
        std::vector<std::string> notes;
        for (const auto& k : piano.keys)
            notes.push_back(std::string(names[int(k.key)]) + std::to_string(k.octave));
        return notes;
    }
    // The keys lit by a press since the last frame, in keyboard order.
    static std::vector<std::string> Lit(const PianoItem& piano) {
        std::vector<std::string> lit;
        const auto all = Notes(piano);
        for (size_t i = 0; i < piano.keys.size(); ++i) {
            const auto& k = piano.keys[i];
            if (k.sprite.get()->color == piano.GetKeyColor(k.key, true)) lit.push_back(all[i]);
        }
        return lit;
    }
    static void Unlight(PianoItem& piano) {
        for (auto& k : piano.keys) k.sprite.get()->color = k.naturalColor;
    }
    TouchHandler::TouchInfo Finger(PianoItem& piano, int id, Vector3 at) {
        TouchHandler::TouchInfo info(id, Screen(at), engine::TouchPhase::Began, &piano.gameObject(),
                                     TouchHandler::TouchType::PlaygroundItem, nullptr);
        info.touchPosition = info.touchDownPosition;
        return info;
    }
    static Vector3 KeyAt(const PianoItem& piano, Keys key, int octave, float upFrac = 0) {
        const auto& entry = piano.keys[size_t(piano.KeyIndex(key, octave))];
        const Vector3 local =
            entry.sprite.get()->transform().localPosition() + Vector3(0, entry.size.y * upFrac, 0);
        return piano.keyArea.get()->transform().TransformPoint(local);
    }
};

TEST_F(PianoItemTest, KeysAreCountedFromTheFirstNoteAndTheOctaveTurnsAtEveryC) {
    PianoItem& fromC = MakePiano(&OneOctaveFromC);
    EXPECT_EQ(Notes(fromC), (std::vector<std::string>{"C0", "Csh0", "D0", "Dsh0", "E0", "F0", "Fsh0", "G0",
                                                      "Gsh0", "A0", "Ash0", "B0"}));
    PianoItem& fromA = MakePiano([](PianoItem& p) {
        p.firstKey = Keys::A;
        p.numberOfWhiteKeys = 7;
    });
    EXPECT_EQ(Notes(fromA), (std::vector<std::string>{"A-1", "Ash-1", "B-1", "C0", "Csh0", "D0", "Dsh0", "E0",
                                                      "F0", "Fsh0", "G0"}));
    // White keys share the area's width; black keys are 0.6 of a white key and lie in front.
    const float width = fromC.keyArea.get()->size().x;
    EXPECT_FLOAT_EQ(fromC.whiteKeyDim.x, width / 7);
    EXPECT_FLOAT_EQ(fromC.blackKeyDim.x, width / 7 * 0.6f);
    EXPECT_FLOAT_EQ(fromC.keys[1].sprite.get()->transform().localPosition().z, -0.002f);
    EXPECT_FLOAT_EQ(fromC.keys[0].sprite.get()->transform().localPosition().z, -0.001f);
    // The game's piano: two octaves and a top C, a clip for every key.
    PianoItem& full = MakePiano();
    ASSERT_EQ(full.keys.size(), 25u);
    EXPECT_EQ(Notes(full).back(), "C2");
}

TEST_F(PianoItemTest, TheTopOfAWhiteKeyUnderABlackKeyPlaysTheBlackKey) {
    PianoItem& piano = MakePiano(&OneOctaveFromC);
    const float w = piano.whiteKeyDim.x;
    const Vector3 cRightTop = KeyAt(piano, Keys::C, 0, 0.4f) + Vector3(w * 0.45f, 0, 0);
    const Vector3 cRightLow = KeyAt(piano, Keys::C, 0, -0.4f) + Vector3(w * 0.45f, 0, 0);
    const Vector3 dLeftTop = KeyAt(piano, Keys::D, 0, 0.4f) - Vector3(w * 0.45f, 0, 0);
    ASSERT_NE(piano.GetKeyEntryFromWorldPosition(cRightTop), nullptr);
    EXPECT_EQ(piano.GetKeyEntryFromWorldPosition(cRightTop)->key, Keys::Csh);
    EXPECT_EQ(piano.GetKeyEntryFromWorldPosition(dLeftTop)->key, Keys::Csh);
    EXPECT_EQ(piano.GetKeyEntryFromWorldPosition(cRightLow)->key, Keys::C);
    EXPECT_EQ(piano.GetKeyEntryFromWorldPosition(KeyAt(piano, Keys::E, 0, 0.4f))->key, Keys::E);
    EXPECT_EQ(piano.GetKeyEntryFromWorldPosition(KeyAt(piano, Keys::C, 0, 2)), nullptr);
}

TEST_F(PianoItemTest, FingersPlayTogetherAndASlideSoundsEachNewKeyOnce) {
    PianoItem& piano = MakePiano(&OneOctaveFromC);
    auto first = Finger(piano, 1, KeyAt(piano, Keys::C, 0, -0.3f));
    auto second = Finger(piano, 2, KeyAt(piano, Keys::G, 0, -0.3f));
    piano.HandleTouchDown(first);
    piano.HandleTouchDown(second);
    EXPECT_EQ(Lit(piano), (std::vector<std::string>{"C0", "G0"}));
    EXPECT_EQ(piano.touchEntries.size(), 2u);

    // The first finger slides over D, E, F and back to F: four new keys, F once.
    Unlight(piano);
    for (Keys key : {Keys::C, Keys::D, Keys::E, Keys::F, Keys::F}) {
        first.touchPosition = Screen(KeyAt(piano, key, 0, -0.3f));
        piano.HandleTouchMove(first);
    }
    EXPECT_EQ(Lit(piano), (std::vector<std::string>{"D0", "E0", "F0"}));
    piano.HandleTouchUp(first);
    piano.HandleTouchUp(second);
    EXPECT_TRUE(piano.touchEntries.empty());

    // Sliding over five keys sounds five.
    Unlight(piano);
    auto slide = Finger(piano, 3, KeyAt(piano, Keys::C, 0, -0.3f));
    piano.HandleTouchDown(slide);
    for (Keys key : {Keys::D, Keys::E, Keys::F, Keys::G}) {
        slide.touchPosition = Screen(KeyAt(piano, key, 0, -0.3f));
        piano.HandleTouchMove(slide);
    }
    EXPECT_EQ(Lit(piano).size(), 5u);
    piano.HandleTouchCancel(slide);

    // A finger that starts beside the keys plays nothing when it slides onto them.
    Unlight(piano);
    auto beside = Finger(piano, 4, KeyAt(piano, Keys::C, 0, 3));
    piano.HandleTouchDown(beside);
    beside.touchPosition = Screen(KeyAt(piano, Keys::D, 0, -0.3f));
    piano.HandleTouchMove(beside);
    EXPECT_TRUE(Lit(piano).empty());
}

TEST_F(PianoItemTest, ASixthNoteOnAFullPoolTakesOneOfTheFiveSources) {
    PianoItem& piano = MakePiano(&WithClips);
    ASSERT_EQ(piano.audioSources.size(), 5u);
    for (int i = 0; i < 5; ++i) piano.PlayKey(piano.keys[size_t(i)]);
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(piano.audioSources[size_t(i)].get()->isPlaying());
        EXPECT_EQ(piano.audioSources[size_t(i)].get()->clip(), piano.keys[size_t(i)].audio);
    }
    piano.randomValue = [] { return 0.5f; };
    piano.PlayKey(piano.keys[7]);
    EXPECT_EQ(piano.audioSources[2].get()->clip(), piano.keys[7].audio);
    EXPECT_TRUE(piano.audioSources[2].get()->isPlaying());
    EXPECT_EQ(piano.audioSources[1].get()->clip(), piano.keys[1].audio);
}

TEST_F(PianoItemTest, KeysBeyondTheClipsStaySilentAndThePoolHasAtLeastOneSource) {
    PianoItem& piano = MakePiano([](PianoItem& p) {
        p.audio.assign(1, Clip("only"));
        p.numberOfAudioSources = 0;
    });
    ASSERT_EQ(piano.audioSources.size(), 1u);
    engine::LogCapture log;
    piano.PlayKey(piano.keys[3]);
    piano.PlayKey(piano.keys[4]);
    EXPECT_FALSE(piano.audioSources[0].get()->isPlaying());
    int logged = 0;
    for (const auto& entry : log.entries()) logged += entry.message.find("no clip") != std::string::npos;
    EXPECT_EQ(logged, 1);
    piano.PlayKey(piano.keys[0]);
    EXPECT_TRUE(piano.audioSources[0].get()->isPlaying());
}

TEST_F(PianoItemTest, AnErrorStrikesTheNeighbouringKeyOfItsKindExceptAtTheEnds) {
    PianoItem& piano = MakePiano(&OneOctaveFromC);
    const Vector3 right = piano.keyArea.get()->transform().position() + Vector3(20, 0, 0);
    const Vector3 left = piano.keyArea.get()->transform().position() - Vector3(20, 0, 0);
    struct Case {
        Keys key;
        Vector3 from;
        float draw;  // both draws of the strike
        std::vector<std::string> lit;
    };
    const Case cases[] = {
        {Keys::C, right, 0.9f, {"D0"}},       // white next to black: the next white
        {Keys::E, right, 0.9f, {"F0"}},       // white next to white
        {Keys::Csh, left, 0.9f, {"C0"}},      // black: the next key
        {Keys::D, left, 0.5f, {"C0", "D0"}},  // below 0.8: the wrong key and the right one
        {Keys::B, right, 0.9f, {"B0"}},       // the last key going right
        {Keys::C, left, 0.9f, {"C0"}},        // the first key going left
    };
    for (const Case& c : cases) {
        Unlight(piano);
        piano.randomValue = [&] { return c.draw; };
        piano.PlayKeyWithErrors(c.key, 0, c.from, 0.0f);
        EXPECT_EQ(Lit(piano), c.lit) << int(c.key);
    }
    // A draw within the accuracy strikes the key itself; a note off the keyboard, the last key.
    Unlight(piano);
    piano.randomValue = [] { return 0.3f; };
    piano.PlayKeyWithErrors(Keys::E, 0, right, 0.3f);
    EXPECT_EQ(Lit(piano), (std::vector<std::string>{"E0"}));
    Unlight(piano);
    piano.PlayKeyWithErrors(Keys::E, 4, right, 1.0f);
    EXPECT_EQ(Lit(piano), (std::vector<std::string>{"B0"}));
}

TEST_F(PianoItemTest, ShiftingANoteMovesItBySemitonesAndKeepsItOnTheKeyboard) {
    PianoItem& octave = MakePiano(&OneOctaveFromC);
    PianoItem& full = MakePiano();
    struct Case {
        PianoItem* piano;
        Keys key;
        int octave, shift;
        Keys wantKey;
        int wantOctave;
    };
    const Case cases[] = {
        {&octave, Keys::C, 0, -1, Keys::C, 0},  // below the first key: the first key
        {&octave, Keys::B, 0, 1, Keys::B, 0},   // above the last key: the last key
        {&octave, Keys::D, 0, 2, Keys::E, 0},
        {&octave, Keys::E, 0, 0, Keys::E, 0},
        {&full, Keys::C, 0, 13, Keys::Csh, 1},
        {&full, Keys::C, 1, -1, Keys::B, 0},   // -1 gives B an octave down
        {&full, Keys::C, 1, -12, Keys::C, 0},  // -12 gives C an octave down
        {&full, Keys::D, 1, -15, Keys::C, 0},  // B an octave below the keyboard: the first key
        {&full, Keys::A, 1, 5, Keys::C, 2},    // the clamp to the top C
    };
    for (const Case& c : cases) {
        Keys key = c.key;
        int oct = c.octave;
        c.piano->ShiftNote(c.shift, key, oct);
        EXPECT_EQ(key, c.wantKey) << int(c.key) << " " << c.shift;
        EXPECT_EQ(oct, c.wantOctave) << int(c.key) << " " << c.shift;
    }
}

}  // namespace
