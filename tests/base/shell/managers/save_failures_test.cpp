// Saves that failed: counted when under the data folder, told to the player once.

#include "base/shell/managers/save_failures.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "base/shell/screens/save_failure_notice.h"
#include "engine/core/files.h"
#include "engine/core/game_object.h"
#include "engine_test/headless_engine.h"

namespace {

using engine::Files;

// SaveFailures is used through static calls, so what it has counted outlives a single test.
// Clearing it before watching starts and again after watching stops keeps one test's failures out
// of the next one's counts.
class SaveFailuresTest : public engine_test::EngineTest {
protected:
    void SetUp() override {
        SaveFailures::Reset();
        SaveFailures::Watch();
    }
    void TearDown() override {
        SaveFailures::StopWatching();
        SaveFailures::Reset();
    }
    // A file where a folder of saves should be: nothing below it can be written.
    std::string Blocked(const std::string& base) {
        // The plain file takes the name that the returned path needs as a folder. This setup write
        // has to succeed, or the later failure would prove nothing.
        EXPECT_TRUE(Files::WriteAllText(Files::Combine(base, "amoebas"), "in the way"));
        return Files::Combine(base, "amoebas/states.dat");
    }
};

TEST_F(SaveFailuresTest, AFailedWriteUnderTheDataFolderCountsAndIsToldOnce) {
    EXPECT_FALSE(Files::WriteAllText(Blocked(Files::DataFolder()), "state"));
    // The file left by Blocked still stands in the way, so this path fails as well. Its different
    // name shows below that the message keeps the first failure's name, states.dat, while the
    // count goes up to 2.
    EXPECT_FALSE(Files::WriteAllText(Files::Combine(Files::DataFolder(), "amoebas/other.dat"), "state"));

    EXPECT_EQ(SaveFailures::count(), 2);
    std::string message;
    ASSERT_TRUE(SaveFailures::TakeMessageToTell(message));
    EXPECT_NE(message.find("could not be saved (states.dat)"), std::string::npos) << message;
    EXPECT_FALSE(SaveFailures::TakeMessageToTell(message));
    EXPECT_FALSE(SaveFailures::hasMessageToTell());
}

TEST_F(SaveFailuresTest, AnUnreadableSaveIsToldOnceAndTheSavesItRefusesAddNoSecondMessage) {
    const std::string states = Files::Combine(Files::DataFolder(), "amoebas/states.dat");
    const std::string traits = Files::Combine(Files::DataFolder(), "amoebas/traits.dat");
    ASSERT_TRUE(Files::CreateDirectory(states));  // a folder in the file's place
    ASSERT_TRUE(Files::CreateDirectory(traits));
    EXPECT_FALSE(Files::Read(states));
    EXPECT_FALSE(Files::Read(traits));
    // Reports a failure directly, with no write attempted. It counts, but its reason must not
    // reach the player, because the same file was already announced as unreadable.
    Files::ReportWriteFailure(states, "it is kept as it is");
    // A real failure in another folder, also named states.dat. With the refusal above it makes a
    // count of 2, and it is the one that supplies the second message.
    EXPECT_FALSE(Files::WriteAllText(Blocked(Files::Combine(Files::DataFolder(), "other")), "state"));

    EXPECT_EQ(SaveFailures::unreadableCount(), 2);
    EXPECT_EQ(SaveFailures::count(), 2);
    std::vector<std::string> told;
    // Taking a message uses it up, so the loop ends once nothing is left to tell. Two unreadable
    // files and two failed saves give two messages, one of each kind.
    for (std::string message; SaveFailures::TakeMessageToTell(message);) told.push_back(message);
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[0].rfind("Your saved game could not be read (states.dat): ", 0), 0u) << told[0];
    EXPECT_EQ(told[1].rfind("Your game could not be saved (states.dat): ", 0), 0u) << told[1];
    EXPECT_EQ(told[1].find("kept as it is"), std::string::npos) << told[1];
}

TEST_F(SaveFailuresTest, WritesOutsideTheDataFolderAreNotSaves) {
    engine_test::TempFolder elsewhere;
    // The write fails for the same reason as in the other tests, so only the location can explain
    // the count of 0.
    EXPECT_FALSE(Files::WriteAllText(Blocked(elsewhere.path()), "a picture"));
    EXPECT_EQ(SaveFailures::count(), 0);
    EXPECT_FALSE(SaveFailures::hasMessageToTell());
}

TEST_F(SaveFailuresTest, AHeadlessRunPrintsTheFirstFailureOnceAsAnErrorLine) {
    engine::GameObject::Create("Notice").AddComponent<SaveFailureNotice>();
    EXPECT_FALSE(Files::WriteAllText(Blocked(Files::DataFolder()), "state"));
    EXPECT_FALSE(Files::WriteAllText(Files::Combine(Files::DataFolder(), "amoebas/more.dat"), "state"));

    testing::internal::CaptureStderr();
    // Several frames pass on purpose: two failures over three frames must still print a single
    // line, which the newline count below checks.
    game.Step(3);
    const std::string printed = testing::internal::GetCapturedStderr();

    EXPECT_EQ(printed.rfind("Error: Your game could not be saved (states.dat): ", 0), 0u) << printed;
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
}

}  // namespace
