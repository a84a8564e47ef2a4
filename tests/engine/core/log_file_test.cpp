/*
 * Checks that the log file lives in the data folder: the folder is set first, then Open creates
 * log.txt there, and lines logged before Close reach it. The data folder is static state shared
 * with other tests, so both tests reset it at the end.
 */
#include "engine/core/log_file.h"

#include "engine/core/log.h"
#include "engine_test/temp_folder.h"

#include <gtest/gtest.h>

namespace {

using engine::Files;

TEST(LogFile, AppendsTheLogToTheDataFolder) {
    engine_test::TempFolder temp;
    Files::SetDataFolder(temp / "data");
    ASSERT_TRUE(engine::LogFile::Open());
    EXPECT_EQ(engine::LogFile::Path(), temp / "data/log.txt");

    engine::Log::Info("first line");
    engine::Log::Error("second line");
    // Closing ends the copying to the file. The next Info call must leave no trace in the text
    // read below.
    engine::LogFile::Close();
    engine::Log::Info("not in the file");

    auto text = Files::ReadAllText(temp / "data/log.txt");
    ASSERT_TRUE(text);
    EXPECT_NE(text->find("first line"), std::string::npos);
    EXPECT_NE(text->find("second line"), std::string::npos);
    EXPECT_EQ(text->find("not in the file"), std::string::npos);
    Files::SetDataFolder("");
}

TEST(LogFile, OpenFailsWhenTheFileCannotBeMade) {
    engine_test::TempFolder temp;
    Files::SetDataFolder(temp.path());
    ASSERT_TRUE(Files::CreateDirectory(temp / "log.txt"));  // a folder where the file should go
    EXPECT_FALSE(engine::LogFile::Open());
    Files::SetDataFolder("");
}

}  // namespace
