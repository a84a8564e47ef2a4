// The input script: each command read from its line, bad lines stopping the run with the line
// named, and view fractions turned into pixels of the frame they belong to.

#include "startup/input_script.h"

#include <gtest/gtest.h>

#include "engine/core/date_time.h"
#include "engine/input/scripted_input.h"

namespace {

using Kind = InputScript::Action::Kind;

// One line of script with the action it must give. Fields that the command does not use are
// expected to stay at zero, None or empty text.
struct GoodLine {
    const char* line;
    Kind kind;
    int finger;
    float x, y;
    engine::KeyCode key;
    const char* text;
};

TEST(InputScriptTest, EachCommandIsReadFromItsLine) {
    const GoodLine cases[] = {
        {"down 0 0.25 0.75", Kind::Down, 0, 0.25f, 0.75f, engine::KeyCode::None, ""},
        {"move 9 1 0", Kind::Move, 9, 1.0f, 0.0f, engine::KeyCode::None, ""},
        {"up 3", Kind::Up, 3, 0, 0, engine::KeyCode::None, ""},
        {"key escape", Kind::Key, 0, 0, 0, engine::KeyCode::Escape, ""},
        {"key return", Kind::Key, 0, 0, 0, engine::KeyCode::Return, ""},
        {"key backspace", Kind::Key, 0, 0, 0, engine::KeyCode::Backspace, ""},
        {"text Mary  Ann", Kind::Text, 0, 0, 0, engine::KeyCode::None, "Mary  Ann"},
        {"text Zoë", Kind::Text, 0, 0, 0, engine::KeyCode::None, "Zoë"},
        {"shot out/pond.png", Kind::Shot, 0, 0, 0, engine::KeyCode::None, "out/pond.png"},
        {"  down 1 0.5 0.5  \r", Kind::Down, 1, 0.5f, 0.5f, engine::KeyCode::None, ""},
    };
    // Each line is parsed as a whole script, so a single command must give one frame holding one
    // action. The cases also settle that spaces inside a text are kept, while spaces around a line
    // and a trailing carriage return are dropped.
    for (const GoodLine& c : cases) {
        InputScript script;
        std::string error;
        ASSERT_TRUE(InputScript::Parse(c.line, script, error)) << c.line << ": " << error;
        ASSERT_EQ(script.frames.size(), 1u) << c.line;
        ASSERT_EQ(script.frames[0].actions.size(), 1u) << c.line;
        const auto& a = script.frames[0].actions[0];
        EXPECT_EQ(a.kind, c.kind) << c.line;
        EXPECT_EQ(a.finger, c.finger) << c.line;
        EXPECT_FLOAT_EQ(a.x, c.x) << c.line;
        EXPECT_FLOAT_EQ(a.y, c.y) << c.line;
        EXPECT_EQ(a.key, c.key) << c.line;
        EXPECT_EQ(a.text, c.text) << c.line;
    }
}

TEST(InputScriptTest, ABadLineStopsReadingAndNamesItsLine) {
    // Most of these sit just past a limit: finger 10 where 9 is accepted, fractions a little
    // outside 0 to 1, a wait or a clock shift of zero, a pinch of 0 or 601 steps. The pinch around
    // 0.9 fails through its end distance, as 0.9 + 0.4 / 2 = 1.1 puts a finger off the view.
    const char* bad[] = {
        "dwn 0 0.5 0.5",
        "down 0 0.5",
        "down 10 0.5 0.5",
        "down -1 0.5 0.5",
        "down 0 1.01 0.5",
        "down 0 0.5 -0.01",
        "move 0 x 0.5",
        "down 0 nan 0.5",
        "up",
        "up 0 1",
        "key esc",
        "key",
        "text",
        "text ",
        "shot",
        "shot pond.jpg",
        "shot a.png b.png",
        "wait 0",
        "wait -3",
        "wait 1.5",
        "wait",
        "clock 60",
        "clock +",
        "clock +0",
        "clock +-5",
        "clock +soon",
        "clock +1 +2",
        "clock +315360001",
        "pinch 0.5 0.5 0.1 0.4",
        "pinch 0.5 0.5 0.1 0.4 0",
        "pinch 0.5 0.5 0.1 0.4 601",
        "pinch 0.5 0.5 0.1 1.2 10",
        "pinch 0.9 0.5 0.1 0.4 10",
        "wheel",
        "wheel 0",
        "wheel 101",
        "wheel up",
    };
    for (const char* line : bad) {
        InputScript script;
        std::string error;
        const std::string text = std::string("# a comment\n\nwait 2\n") + line + "\nup 0\n";
        EXPECT_FALSE(InputScript::Parse(text, script, error)) << line;
        EXPECT_NE(error.find("line 4"), std::string::npos) << line << ": " << error;
        // A refused script is left empty, so a caller can't play the part that was read before the
        // bad line.
        EXPECT_TRUE(script.frames.empty()) << line;
    }
}

// The run plays two frames past the last command, and frames are counted in an int: the waits
// may reach frame 2147483645 and no further.
TEST(InputScriptTest, WaitsPastTheFrameCountersRangeAreRefusedNamingTheLine) {
    std::string upTo;
    // Many waits are added up because the limit applies to their sum: 214 * 10000000 = 2140000000,
    // and 7483645 more gives 2147483645.
    for (int i = 0; i < 214; ++i) upTo += "wait 10000000\n";  // frame 2140000000
    InputScript script;
    std::string error;
    ASSERT_TRUE(InputScript::Parse(upTo + "wait 7483645\nup 0\n", script, error)) << error;
    EXPECT_EQ(script.LastFrame(), 2147483645);

    // One frame more makes 2147483646, and two frames past that no longer fit an int. The script
    // still holds the frames of the good parse above, so the check for empty frames also shows
    // that a failed parse clears earlier content.
    EXPECT_FALSE(InputScript::Parse(upTo + "wait 7483646\nup 0\n", script, error));
    EXPECT_NE(error.find("input script line 215: "), std::string::npos) << error;
    EXPECT_NE(error.find("wait 7483646"), std::string::npos) << error;
    EXPECT_TRUE(script.frames.empty());
}

TEST(InputScriptTest, WaitsPlaceTheCommandsInTheirFramesAndPositionsBecomePixels) {
    InputScript script;
    std::string error;
    ASSERT_TRUE(InputScript::Parse(
        "down 0 0.25 0.25\nwait 3\nmove 0 0.5 1\nshot a.png\nwait 1\nup 0\nkey tab\n", script, error))
        << error;
    // Only frames with something to do are stored. The waits add up to the frame numbers 0, 0 + 3
    // = 3 and 3 + 1 = 4, and commands with no wait between them share a frame.
    ASSERT_EQ(script.frames.size(), 3u);
    EXPECT_EQ(script.frames[0].frame, 0);
    EXPECT_EQ(script.frames[1].frame, 3);
    EXPECT_EQ(script.frames[2].frame, 4);
    EXPECT_EQ(script.LastFrame(), 4);
    EXPECT_TRUE(script.HasShots());

    engine::ScriptedInput input;
    // Apply queues the touches of one frame in the input and returns the shot paths due in that
    // frame, of which frame 0 has none.
    EXPECT_TRUE(script.Apply(0, input, 1000, 800).empty());
    // y counts from the top in the script and from the bottom in the engine.
    auto first = input.TakeFrame();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].type, engine::InputEvent::Type::TouchDown);
    EXPECT_FLOAT_EQ(first[0].position.x, 250.0f);
    // With a view 800 pixels high, 0.25 from the top is (1 - 0.25) * 800 = 600 from the bottom.
    EXPECT_FLOAT_EQ(first[0].position.y, 600.0f);
    // Frame 1 has no entry in the script, so applying it must do nothing rather than fail.
    EXPECT_TRUE(script.Apply(1, input, 1000, 800).empty());
    EXPECT_TRUE(input.TakeFrame().empty());
    EXPECT_EQ(script.Apply(3, input, 1000, 800), std::vector<std::string>{"a.png"});
    auto moved = input.TakeFrame();
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_FLOAT_EQ(moved[0].position.x, 500.0f);
    // The fraction 1 is the bottom edge of the view, which is pixel 0 in the engine.
    EXPECT_FLOAT_EQ(moved[0].position.y, 0.0f);
    script.Apply(4, input, 1000, 800);
    auto last = input.TakeFrame();
    // Both commands of frame 4 arrive in one frame and in the order in which the script lists
    // them.
    ASSERT_EQ(last.size(), 2u);
    EXPECT_EQ(last[0].type, engine::InputEvent::Type::TouchUp);
    EXPECT_EQ(last[1].type, engine::InputEvent::Type::KeyDown);
    // The key comes up the frame after.
    auto after = input.TakeFrame();
    // Apply was not called again here: the scripted input itself holds the key's release back for
    // the next frame.
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].type, engine::InputEvent::Type::KeyUp);

    // A wait at the end adds no frames: the run still ends one frame after the key.
    ASSERT_TRUE(InputScript::Parse("down 0 0.25 0.25\nwait 4\nkey tab\nwait 60\n", script, error)) << error;
    // The last frame is that of the last command, 4, and not 4 + 60 = 64. The parse reuses the
    // script from above, so the earlier frames must be gone as well.
    EXPECT_EQ(script.LastFrame(), 4);
}

TEST(InputScriptTest, TheClockCommandMovesTheDeviceClockInItsFrame) {
    InputScript script;
    std::string error;
    ASSERT_TRUE(InputScript::Parse("wait 2\nclock +7200\nclock +0.25\n", script, error)) << error;
    // Clock commands take no frame of their own, so both land in frame 2 and are applied in order.
    ASSERT_EQ(script.frames.size(), 1u);
    EXPECT_EQ(script.frames[0].frame, 2);
    ASSERT_EQ(script.frames[0].actions.size(), 2u);
    EXPECT_EQ(script.frames[0].actions[0].kind, Kind::Clock);
    EXPECT_DOUBLE_EQ(script.frames[0].actions[0].seconds, 7200.0);

    const engine::DateTime start(2026, 3, 2, 10, 0, 0, 0, engine::DateTimeKind::Utc);
    // The manual clock stands still by itself, so the times below can be compared exactly.
    engine::DateTime::SetDeviceClock(std::make_shared<engine::ManualDeviceClock>(start));
    engine::ScriptedInput input;
    script.Apply(1, input, 1000, 800);
    // Frame 1 comes before the commands, so the clock must not have moved yet.
    EXPECT_EQ(engine::DateTime::UtcNow(), start);
    script.Apply(2, input, 1000, 800);
    // The shifts add up: 7200 s is two hours and 0.25 s is 250 ms, which takes 10:00:00 to
    // 12:00:00.250.
    EXPECT_EQ(engine::DateTime::UtcNow(),
              engine::DateTime(2026, 3, 2, 12, 0, 0, 250, engine::DateTimeKind::Utc));
    // A reset takes the shift away with the clock.
    engine::DateTime::ResetDeviceClock();
    engine::DateTime::SetDeviceClock(std::make_shared<engine::ManualDeviceClock>(start));
    EXPECT_EQ(engine::DateTime::UtcNow(), start);
    // The device clock is shared by the whole process, so it is put back for the tests that
    // follow.
    engine::DateTime::ResetDeviceClock();
}

// Two fingers down around the centre, apart by the first distance, one step a frame to the
// second, lifted the frame after; what follows comes once they are up.
TEST(InputScriptTest, APinchMovesTwoFingersApartFrameByFrameAndLiftsThem) {
    InputScript script;
    std::string error;
    ASSERT_TRUE(InputScript::Parse("wait 1\npinch 0.5 0.25 0.2 0.6 4\nwheel -1.5\n", script, error)) << error;
    // The pinch has 4 steps but 5 frames, 1 to 5, because the press is a frame of its own. The
    // lift in frame 6 and the wheel in frame 7 make seven.
    ASSERT_EQ(script.frames.size(), 7u);
    for (int step = 0; step <= 4; ++step) {
        SCOPED_TRACE(step);
        const InputScript::Frame& frame = script.frames[size_t(step)];
        EXPECT_EQ(frame.frame, 1 + step);
        ASSERT_EQ(frame.actions.size(), 2u);
        // The distance grows by (0.6 - 0.2) / 4 = 0.1 a step. At step 2 it is 0.4, which puts the
        // fingers at 0.5 - 0.2 = 0.3 and 0.5 + 0.2 = 0.7.
        const float apart = 0.2f + 0.1f * float(step);
        EXPECT_EQ(frame.actions[0].kind, step == 0 ? Kind::Down : Kind::Move);
        EXPECT_EQ(frame.actions[0].finger, 0);
        EXPECT_FLOAT_EQ(frame.actions[0].x, 0.5f - apart / 2);
        EXPECT_EQ(frame.actions[1].finger, 1);
        EXPECT_FLOAT_EQ(frame.actions[1].x, 0.5f + apart / 2);
        EXPECT_FLOAT_EQ(frame.actions[1].y, 0.25f);
    }
    EXPECT_EQ(script.frames[5].frame, 6);
    ASSERT_EQ(script.frames[5].actions.size(), 2u);
    EXPECT_EQ(script.frames[5].actions[0].kind, Kind::Up);
    EXPECT_EQ(script.frames[5].actions[1].kind, Kind::Up);
    EXPECT_EQ(script.frames[6].frame, 7);
    ASSERT_EQ(script.frames[6].actions.size(), 1u);
    EXPECT_EQ(script.frames[6].actions[0].kind, Kind::Wheel);
    // The wheel's amount travels in the same field as the seconds of a clock command, so the kind
    // decides how that number is read.
    EXPECT_DOUBLE_EQ(script.frames[6].actions[0].seconds, -1.5);
}

TEST(InputScriptTest, ATapLooksForItsNameInItsFrameAndLiftsThreeFramesLater) {
    InputScript script;
    std::string error;
    ASSERT_TRUE(InputScript::Parse("wait 2\ntap  Zork Ball \nkey escape\n", script, error)) << error;
    // The tap gives two entries, the press in frame 2 and the lift in frame 5. The key needs no
    // wait of its own and still comes after the lift, in frame 6.
    ASSERT_EQ(script.frames.size(), 3u);
    EXPECT_EQ(script.frames[0].frame, 2);
    ASSERT_EQ(script.frames[0].actions.size(), 1u);
    EXPECT_EQ(script.frames[0].actions[0].kind, Kind::Tap);
    EXPECT_EQ(script.frames[0].actions[0].finger, 0);
    // Spaces around the name are dropped, while the one inside it belongs to the name.
    EXPECT_EQ(script.frames[0].actions[0].text, "Zork Ball");
    EXPECT_EQ(script.frames[1].frame, 5);
    ASSERT_EQ(script.frames[1].actions.size(), 1u);
    EXPECT_EQ(script.frames[1].actions[0].kind, Kind::Up);
    EXPECT_EQ(script.frames[1].actions[0].finger, 0);
    EXPECT_EQ(script.frames[2].frame, 6);
    EXPECT_EQ(script.frames[2].actions[0].kind, Kind::Key);
    // A name is required, and spaces alone are none. The command word has to match whole, so
    // "taps" is not read as a tap.
    for (const char* bad : {"tap", "tap   ", "taps OK"}) {
        InputScript refused;
        EXPECT_FALSE(InputScript::Parse(bad, refused, error)) << bad;
    }
}

// A tap that may find nothing, as for a hint that may or may not have come: it takes the frames
// of a tap, and on a view with nothing named so it touches nothing and is not told as missed,
// where a plain tap is.
TEST(InputScriptTest, ATapIfShownTakesATapsFramesAndMissesNothingWhenItsNameIsNotOnTheView) {
    InputScript script;
    std::string error;
    ASSERT_TRUE(InputScript::Parse("wait 2\ntapif  Hide \ntap Hide\n", script, error)) << error;
    // Each of the two commands gives a press and a lift entry. The lift of the first is in the
    // script even when its press finds nothing, so the timing of what follows does not depend on
    // the view.
    ASSERT_EQ(script.frames.size(), 4u);
    EXPECT_EQ(script.frames[0].frame, 2);
    ASSERT_EQ(script.frames[0].actions.size(), 1u);
    EXPECT_EQ(script.frames[0].actions[0].kind, Kind::Tap);
    EXPECT_EQ(script.frames[0].actions[0].text, "Hide");
    EXPECT_EQ(script.frames[1].frame, 5);
    EXPECT_EQ(script.frames[1].actions[0].kind, Kind::Up);
    EXPECT_EQ(script.frames[2].frame, 6);

    engine::ScriptedInput input;
    std::string missed;
    // No view is set up here, so neither name can be found. Both commands have the kind Tap, and
    // they differ only in whether the miss is written to this string.
    script.Apply(2, input, 1000, 800, &missed);
    EXPECT_EQ(missed, "");
    EXPECT_TRUE(input.TakeFrame().empty()) << "no touch";
    script.Apply(6, input, 1000, 800, &missed);
    // The message repeats the command with its name, so that a failed run tells which tap found
    // nothing.
    EXPECT_EQ(missed, "tap Hide: nothing on the view is named so");
    EXPECT_TRUE(input.TakeFrame().empty());
    for (const char* bad : {"tapif", "tapif   ", "tapifs OK"}) {
        InputScript refused;
        EXPECT_FALSE(InputScript::Parse(bad, refused, error)) << bad;
    }
}

TEST(InputScriptTest, AScrollIsFiveDragsOf31FramesAndTheNextCommandComes155FramesLater) {
    InputScript script;
    std::string error;
    ASSERT_TRUE(InputScript::Parse("wait 2\nscroll  Fish Aquarium \nkey escape\n", script, error)) << error;
    std::vector<int> presses, lifts;
    int moves = 0;
    for (const InputScript::Frame& f : script.frames)
        for (const InputScript::Action& a : f.actions) {
            if (a.kind != Kind::Scroll) continue;
            EXPECT_EQ(a.text, "Fish Aquarium");
            // The step modulo 100 gives the place within a drag: 0 is the press, 99 the lift, and
            // anything else a move between them.
            if (a.step % 100 == 0)
                presses.push_back(f.frame);
            else if (a.step % 100 == 99)
                lifts.push_back(f.frame);
            else
                ++moves;
        }
    // Presses are 31 frames apart, and each lift comes 30 frames after its press, so the next drag
    // begins in the frame after a lift.
    EXPECT_EQ(presses, (std::vector<int>{2, 33, 64, 95, 126}));
    EXPECT_EQ(lifts, (std::vector<int>{32, 63, 94, 125, 156}));
    // Each drag has 11 moves between press and lift, so not every one of its frames moves the
    // finger.
    EXPECT_EQ(moves, 5 * 11);
    ASSERT_FALSE(script.frames.empty());
    // Five drags of 31 frames make 155, and 2 + 155 = 157.
    EXPECT_EQ(script.frames.back().frame, 157);
    EXPECT_EQ(script.frames.back().actions.at(0).kind, Kind::Key);
    for (const char* bad : {"scroll", "scroll   ", "scrolls Crayon"}) {
        InputScript refused;
        EXPECT_FALSE(InputScript::Parse(bad, refused, error)) << bad;
    }
}

TEST(InputScriptTest, AnAimTakesNoFrameAndExpectsItsThingWhereTheNextDownTouchesOrWhereItSays) {
    InputScript script;
    std::string error;
    ASSERT_TRUE(
        InputScript::Parse("wait 2\naim  Zork Ball \nwait 5\ndown 0 0.25 0.75\nup 0\n"
                           "aim Pachinko 0.5 0.125\naim off\n",
                           script, error))
        << error;
    // The first aim stays in frame 2, where it was written, and does not wait for its down in
    // frame 7.
    ASSERT_EQ(script.frames.size(), 2u);
    EXPECT_EQ(script.frames[0].frame, 2);
    ASSERT_EQ(script.frames[0].actions.size(), 1u);
    const InputScript::Action& aim = script.frames[0].actions[0];
    EXPECT_EQ(aim.kind, Kind::Aim);
    EXPECT_EQ(aim.text, "Zork Ball");
    // This aim has no position of its own, so the parser looks ahead and copies the one of the
    // next down, 0.25 and 0.75, across the wait between them.
    EXPECT_FLOAT_EQ(aim.x, 0.25f);
    EXPECT_FLOAT_EQ(aim.y, 0.75f);
    EXPECT_EQ(script.frames[1].frame, 7);
    // Down, up, the placed aim and "aim off" all share frame 7, which is why the placed aim is at
    // index 2.
    ASSERT_EQ(script.frames[1].actions.size(), 4u);
    EXPECT_EQ(script.frames[1].actions[0].kind, Kind::Down);
    const InputScript::Action& placed = script.frames[1].actions[2];
    EXPECT_EQ(placed.kind, Kind::Aim);
    EXPECT_EQ(placed.text, "Pachinko");
    EXPECT_FLOAT_EQ(placed.x, 0.5f);
    EXPECT_FLOAT_EQ(placed.y, 0.125f);
    // "aim off" needs no down after it and arrives as an ordinary aim whose text is "off", so a
    // thing of that name can't be aimed at without a position.
    EXPECT_EQ(script.frames[1].actions[3].text, "off");
    // An aim without a position is refused when no down follows it, since it has nowhere to point.
    // With a position, the fractions must lie within the view, which 1.5 does not.
    for (const char* bad :
         {"aim", "aim   ", "aims OK\ndown 0 0.5 0.5", "aim OK\nup 0", "aim OK 0.5 1.5\nwait 2"}) {
        InputScript refused;
        EXPECT_FALSE(InputScript::Parse(bad, refused, error)) << bad;
        EXPECT_NE(error.find("line "), std::string::npos) << bad << ": " << error;
    }
    // Where both fractions read the same, the name is still all that stands before them.
    InputScript alike;
    ASSERT_TRUE(InputScript::Parse("aim Head 0.5 0.5\ndown 0 0.5 0.5\nup 0\n", alike, error)) << error;
    ASSERT_FALSE(alike.frames.empty());
    ASSERT_FALSE(alike.frames[0].actions.empty());
    EXPECT_EQ(alike.frames[0].actions[0].kind, Kind::Aim);
    EXPECT_EQ(alike.frames[0].actions[0].text, "Head");
}

TEST(InputScriptTest, AMissingFileIsAnError) {
    InputScript script;
    std::string error;
    EXPECT_FALSE(InputScript::Load("/nonexistent/folder/script.txt", script, error));
    // The message carries the path, so whoever started the run can see which file could not be
    // read.
    EXPECT_NE(error.find("/nonexistent/folder/script.txt"), std::string::npos);
}

}  // namespace
