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
        EXPECT_TRUE(Files::WriteAllText(Files::Combine(base, "amoebas"), "in the way"));
        return Files::Combine(base, "amoebas/states.dat");
    }
};

TEST_F(SaveFailuresTest, AFailedWriteUnderTheDataFolderCountsAndIsToldOnce) {
    EXPECT_FALSE(Files::WriteAllText(Blocked(Files::DataFolder()), "state"));
    EXPECT_FALSE(Files::WriteAllText(Files::Combine(Files::DataFolder(), "amoebas/other.dat"), "state"));

    EXPECT_EQ(SaveFailures::count(), 2);
    std::string message;
    ASSERT_TRUE(SaveFailures::TakeMessageToTell(message));
    EXPECT_NE(message.find("could not be saved (states.dat)"), std::string::npos) << message;
    EXPECT_FALSE(SaveFailures::TakeMessageToTell(message));
    EXPECT_FALSE(SaveFailures::hasMessageToTell());
}

TEST_F(SaveFailuresTest, WritesOutsideTheDataFolderAreNotSaves) {
    engine_test::TempFolder elsewhere;
    EXPECT_FALSE(Files::WriteAllText(Blocked(elsewhere.path()), "a picture"));
    EXPECT_EQ(SaveFailures::count(), 0);
    EXPECT_FALSE(SaveFailures::hasMessageToTell());
}

TEST_F(SaveFailuresTest, AHeadlessRunPrintsTheFirstFailureOnceAsAnErrorLine) {
    engine::GameObject::Create("Notice").AddComponent<SaveFailureNotice>();
    EXPECT_FALSE(Files::WriteAllText(Blocked(Files::DataFolder()), "state"));
    EXPECT_FALSE(Files::WriteAllText(Files::Combine(Files::DataFolder(), "amoebas/more.dat"), "state"));

    testing::internal::CaptureStderr();
    game.Step(3);
    const std::string printed = testing::internal::GetCapturedStderr();

    EXPECT_EQ(printed.rfind("Error: Your game could not be saved (states.dat): ", 0), 0u) << printed;
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
}

}  // namespace
