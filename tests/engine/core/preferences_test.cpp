/*
 * Checks the static key and value store and the text file behind it. The fixture points the data
 * folder at a temporary folder and resets the store, so the next access loads whatever file is
 * there; tests write that file through Save or by hand and then look at the values, the log and
 * the folder. The file has a header line followed by one line per key with type, key and value
 * separated by tabs. Unreadable content costs the affected keys, and the file as found is kept
 * under another name.
 */
#include "engine/core/preferences.h"

#include "engine/core/log.h"
#include "engine_test/temp_folder.h"

#include <gtest/gtest.h>

namespace {

using engine::Files;
using engine::Preferences;

// Store and data folder are both static, so they are reset around each test. The folder is set
// before the store is reset, so that a load afterwards looks in this test's folder.
class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Files::SetDataFolder(temp.path());
        Preferences::ResetForTests();
    }
    void TearDown() override {
        Preferences::ResetForTests();
        Files::SetDataFolder("");
    }
    engine_test::TempFolder temp;
};

TEST_F(PreferencesTest, ValuesSurviveASaveAndRestart) {
    Preferences::SetInt("skipintro", 1);
    // This is the smallest int. It is spelled as a subtraction because 2147483648 does not fit an
    // int, so negating that literal would not give an int expression.
    Preferences::SetInt("negative", -2147483647 - 1);
    Preferences::SetFloat("volume", 0.1f);
    Preferences::SetString("logintype", "None");
    // Tabs separate fields, line breaks end entries and backslashes begin escapes, so a key or
    // value holding them survives only if Save escapes them and the load undoes it.
    Preferences::SetString("key with\ttab and spaces", "line\nbreak \\ back\\slash \xC2\xB5g\r");
    Preferences::SetString("empty", "");
    ASSERT_TRUE(Preferences::Save());

    // Stands in for a restart: the values read below have to come from the file.
    Preferences::ResetForTests();

    EXPECT_EQ(Preferences::GetInt("skipintro"), 1);
    EXPECT_EQ(Preferences::GetInt("negative"), -2147483647 - 1);
    EXPECT_EQ(Preferences::GetFloat("volume"), 0.1f);
    EXPECT_EQ(Preferences::GetString("logintype"), "None");
    EXPECT_EQ(Preferences::GetString("key with\ttab and spaces"), "line\nbreak \\ back\\slash \xC2\xB5g\r");
    // An empty string is a stored value, not a missing key, so the default must not replace it.
    EXPECT_TRUE(Preferences::HasKey("empty"));
    EXPECT_EQ(Preferences::GetString("empty", "default"), "");
}

TEST_F(PreferencesTest, ReloadDropsWhatWasNotSaved) {
    Preferences::SetInt("kept", 1);
    ASSERT_TRUE(Preferences::Save());
    Preferences::SetInt("kept", 2);
    Preferences::SetInt("lost", 3);

    Preferences::Reload();

    EXPECT_EQ(Preferences::GetInt("kept"), 1);
    EXPECT_FALSE(Preferences::HasKey("lost"));
}

// Values are not converted between types. The int 0 read as a float gives the caller's default of
// 1.0, not 0.0, and a key holds one type at a time.
TEST_F(PreferencesTest, AKeyOfAnotherTypeGivesTheDefault) {
    Preferences::SetString("errordownloading", "user-7");
    Preferences::SetInt("micromusic", 0);
    Preferences::SetFloat("speed", 1.5f);

    EXPECT_EQ(Preferences::GetInt("errordownloading", 5), 5);
    EXPECT_EQ(Preferences::GetFloat("micromusic", 1.0f), 1.0f);
    EXPECT_EQ(Preferences::GetString("speed", "none"), "none");
    EXPECT_EQ(Preferences::GetInt("missing"), 0);
    EXPECT_EQ(Preferences::GetFloat("missing"), 0.0f);
    EXPECT_EQ(Preferences::GetString("missing"), "");

    Preferences::SetInt("errordownloading", 4);  // a new type replaces the old value
    EXPECT_EQ(Preferences::GetInt("errordownloading"), 4);
    EXPECT_EQ(Preferences::GetString("errordownloading", "gone"), "gone");
}

// Deleting an unknown key does no harm. DeleteAll is followed by Save before the Reload, since
// Reload goes back to what the file holds.
TEST_F(PreferencesTest, DeletionsAreSavedToo) {
    Preferences::SetInt("a", 1);
    Preferences::SetInt("b", 2);
    Preferences::SetInt("c", 3);
    Preferences::DeleteKey("b");
    Preferences::DeleteKey("never-there");
    ASSERT_TRUE(Preferences::Save());
    Preferences::Reload();
    EXPECT_TRUE(Preferences::HasKey("a"));
    EXPECT_FALSE(Preferences::HasKey("b"));

    Preferences::DeleteAll();
    ASSERT_TRUE(Preferences::Save());
    Preferences::Reload();
    EXPECT_FALSE(Preferences::HasKey("a"));
    EXPECT_FALSE(Preferences::HasKey("c"));
}

TEST_F(PreferencesTest, ADamagedFileIsMovedAsideAndTheStoreStartsEmpty) {
    // None of these texts leaves a usable key. In order they have no valid header, a value that is
    // no int, no final line break, an unknown type, an unknown escape, too few fields, and no
    // content at all.
    const char* damaged[] = {
        "not a preferences file\n",
        "zindelo preferences 1\nint\tskipintro\tone\n",
        "zindelo preferences 1\nint\tskipintro\t1",  // cut off
        "zindelo preferences 1\nbool\tflag\ttrue\n",
        "zindelo preferences 1\nstring\tname\tbad\\escape\n",
        "zindelo preferences 1\nint\tmissing value\n",
        "",
    };
    for (const char* contents : damaged) {
        // A new folder for each case keeps the count of files moved aside at exactly one.
        engine_test::TempFolder folder;
        Files::SetDataFolder(folder.path());
        Preferences::ResetForTests();
        ASSERT_TRUE(Files::WriteAllText(Preferences::FilePath(), contents));
        engine::LogCapture log;

        // This first access triggers the load, so the file must be written and the log capture
        // running before it.
        EXPECT_FALSE(Preferences::HasKey("skipintro")) << contents;

        EXPECT_TRUE(log.Contains("damaged")) << contents;
        EXPECT_FALSE(Files::FileExists(Preferences::FilePath())) << contents;
        auto aside = Files::ListFiles(folder.path(), "preferences.txt.corrupt-*");
        ASSERT_EQ(aside.size(), 1u) << contents;
        EXPECT_EQ(Files::ReadAllText(aside[0]), contents);

        // The next save starts a fresh file and leaves the damaged one alone.
        Preferences::SetInt("skipintro", 1);
        ASSERT_TRUE(Preferences::Save());
        Preferences::Reload();
        EXPECT_EQ(Preferences::GetInt("skipintro"), 1);
        EXPECT_EQ(Files::ReadAllText(aside[0]), contents);
    }
}

TEST_F(PreferencesTest, ADamagedLineCostsOnlyItsOwnKey) {
    const std::string contents =
        "zindelo preferences 1\n"
        "int\tskipintro\t1\n"
        "int\tramwarning\tone\n"
        "string\tlogintype\tDevice\n"
        "bool\tflag\ttrue\n"
        "float\tvolume\t0.5\n";
    ASSERT_TRUE(Files::WriteAllText(Preferences::FilePath(), contents));
    engine::LogCapture log;

    EXPECT_EQ(Preferences::GetInt("skipintro"), 1);
    EXPECT_EQ(Preferences::GetString("logintype"), "Device");
    EXPECT_EQ(Preferences::GetFloat("volume"), 0.5f);
    EXPECT_FALSE(Preferences::HasKey("ramwarning"));
    EXPECT_FALSE(Preferences::HasKey("flag"));

    EXPECT_TRUE(log.Contains("lines 3, 5 cannot be read"));
    auto aside = Files::ListFiles(temp.path(), "preferences.txt.corrupt-*");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(Files::ReadAllText(aside[0]), contents);

    // The good keys are in the file again, without another save.
    Preferences::ResetForTests();
    EXPECT_EQ(Preferences::GetInt("skipintro"), 1);
    EXPECT_EQ(Preferences::GetString("logintype"), "Device");
    // Still one: the second load found a readable file and moved nothing aside.
    EXPECT_EQ(Files::ListFiles(temp.path(), "preferences.txt.corrupt-*").size(), 1u);
}

TEST_F(PreferencesTest, ACutOffLastLineIsNotTrusted) {
    // "int skipintro 12" cut after the 1 would read as 1.
    ASSERT_TRUE(Files::WriteAllText(Preferences::FilePath(),
                                    "zindelo preferences 1\nint\tvolume\t3\nint\tskipintro\t1"));
    engine::LogCapture log;
    EXPECT_EQ(Preferences::GetInt("volume"), 3);
    EXPECT_FALSE(Preferences::HasKey("skipintro"));
    EXPECT_TRUE(log.Contains("cut off"));
}

// A missing file is the normal first start and logs nothing, unlike a file that exists but is
// empty, which counts as damaged.
TEST_F(PreferencesTest, NoFileIsAnEmptyStoreWithoutComplaint) {
    engine::LogCapture log;
    EXPECT_FALSE(Preferences::HasKey("skipintro"));
    EXPECT_TRUE(log.entries().empty());
}

}  // namespace
