/*
 * Exercises the static file helpers on a real disk, with a temporary folder for the tests that
 * touch files. Environment variables, the chosen data folder, the test hooks and the failure
 * listeners belong to the whole process rather than to a test. Whatever a test sets there must be
 * withdrawn before it ends, by a destructor, a TearDown or a call in the test body. Writes are
 * judged by what is left on disk afterwards, including stray temporary files, and failures by
 * their result, their error text and what a listener heard.
 */
#include "engine/core/files.h"

#include "engine_test/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

namespace {

using engine::Files;
using engine::ListMode;

// Sets an environment variable for one test and puts the old value back afterwards.
class ScopedEnvironment {
public:
    // The old value is copied into a string before the change, because the pointer from getenv may
    // not survive setenv. A variable that was not set leaves old_ empty, so the destructor unsets
    // it again.
    ScopedEnvironment(const char* name, const std::optional<std::string>& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        Apply(value);
    }
    ~ScopedEnvironment() { Apply(old_); }
    // A copy would put the old value back a second time, possibly over a later change.
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    // No value removes the variable, while an empty string sets it to empty; the
    // EmptyEnvironmentIsIgnored case needs that difference. The last argument of setenv makes it
    // replace an existing value.
    void Apply(const std::optional<std::string>& value) {
        if (value)
            setenv(name_, value->c_str(), 1);
        else
            unsetenv(name_);
    }
    // The pointer is kept, not the text, so the name must outlive this object; the tests pass
    // string literals.
    const char* name_;
    std::optional<std::string> old_;
};

struct DataFolderCase {
    const char* name;
    const char* chosen;  // SetDataFolder, relative to the temporary folder; null = none
    // Null leaves the variable unset; "" sets it to an empty string.
    const char* dataDir;
    const char* xdgDataHome;  // "/" + ... is made absolute under the temporary folder
    // Appended to the temporary folder's path without a separator, so it has to begin with "/".
    const char* expected;
};

class DataFolderTest : public ::testing::TestWithParam<DataFolderCase> {
protected:
    // The chosen folder outlives the fixture; an empty string withdraws it, so the next test falls
    // back to the environment.
    void TearDown() override { Files::SetDataFolder(""); }
    engine_test::TempFolder temp;
};

TEST_P(DataFolderTest, FollowsTheOrderOfChoiceAndIsCreated) {
    const auto& c = GetParam();
    // Turns a table entry into a variable's value: null becomes "unset", "/env" becomes the
    // temporary path followed by "/env", and "relative" or "" pass unchanged. An empty string is
    // fine here, as its first character is the terminating zero.
    auto under = [&](const char* relative) -> std::optional<std::string> {
        if (!relative) return std::nullopt;
        return relative[0] == '/' ? temp.path() + relative : std::string(relative);
    };
    // HOME is replaced in all cases, so the fallback lands in the temporary folder and not in the
    // home of whoever runs the tests.
    ScopedEnvironment home("HOME", temp / "home");
    ScopedEnvironment dataDir("ZINDELO_DATA_DIR", under(c.dataDir));
    ScopedEnvironment xdg("XDG_DATA_HOME", under(c.xdgDataHome));
    Files::SetDataFolder(c.chosen ? temp / c.chosen : "");

    // In the XdgDataHome case nothing is chosen and XDG_DATA_HOME is temp + "/xdg", so the answer
    // is temp + "/xdg/zindelo". A folder from the command line or ZINDELO_DATA_DIR is taken as it
    // is, with no "zindelo" added.
    EXPECT_EQ(Files::DataFolder(), temp.path() + c.expected);
    // Nothing in the test makes this folder, so DataFolder itself must have created it.
    EXPECT_TRUE(Files::DirectoryExists(Files::DataFolder()));
}

// Rows run from the strongest source to the weakest. The lambda puts the row's name into the test
// name, so names must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Files, DataFolderTest,
    ::testing::Values(
        DataFolderCase{"CommandLineWins", "arg", "/env", "/xdg", "/arg"},
        DataFolderCase{"EnvironmentNext", nullptr, "/env", "/xdg", "/env"},
        DataFolderCase{"XdgDataHome", nullptr, nullptr, "/xdg", "/xdg/zindelo"},
        DataFolderCase{"RelativeXdgIsIgnored", nullptr, nullptr, "relative", "/home/.local/share/zindelo"},
        DataFolderCase{"HomeLast", nullptr, nullptr, nullptr, "/home/.local/share/zindelo"},
        DataFolderCase{"EmptyEnvironmentIsIgnored", nullptr, "", nullptr, "/home/.local/share/zindelo"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

class AtomicWriteTest : public ::testing::Test {
protected:
    // A hook may capture locals of the test body by reference, so it must be gone before another
    // write could call it.
    void TearDown() override { Files::SetCrashHookForTests(nullptr); }
    engine_test::TempFolder temp;
};

TEST_F(AtomicWriteTest, CrashBeforeTheRenameLeavesTheOldFileWhole) {
    std::string target = temp / "record.dat";
    ASSERT_TRUE(Files::WriteAllText(target, "old contents"));
    std::string hookSaw;
    // The hook is given the final path, not the temporary one. Returning false abandons the write
    // after the temporary file is complete and before it is renamed.
    Files::SetCrashHookForTests([&](const std::string& path) {
        hookSaw = path;
        return false;
    });

    auto result = Files::WriteAllText(target, "new contents that never land");

    EXPECT_FALSE(result);
    EXPECT_FALSE(result.error.empty());
    EXPECT_EQ(hookSaw, target);
    EXPECT_EQ(Files::ReadAllText(target), "old contents");
    // The flushed temporary file is what a real crash would leave behind.
    auto everything = Files::ListFiles(temp.path(), "*");
    ASSERT_EQ(everything.size(), 2u);
    // The list is sorted, and the temporary name comes ahead of "record.dat", hence index 0.
    EXPECT_EQ(Files::ReadAllText(everything[0]), "new contents that never land");
}

TEST_F(AtomicWriteTest, ReplacesTheFileAndLeavesNoTemporaryFile) {
    // Neither "deep" nor "deep/er" exists yet; the first write has to create both.
    std::string target = temp / "deep/er/record.dat";
    ASSERT_TRUE(Files::WriteAllText(target, "first"));
    // The values 0 and 255 show that the data is neither cut at a zero byte nor treated as text.
    ASSERT_TRUE(Files::WriteAllBytes(target, std::vector<uint8_t>{0, 1, 2, 255}));

    EXPECT_EQ(Files::ReadAllBytes(target), (std::vector<uint8_t>{0, 1, 2, 255}));
    EXPECT_EQ(Files::FileSize(target), 4);
    // The search is recursive because a leftover temporary file could lie beside the target, two
    // folders down.
    EXPECT_EQ(Files::ListFiles(temp.path(), "*", ListMode::Recursive), std::vector<std::string>{target});
}

TEST_F(AtomicWriteTest, FailedRenameRemovesTheTemporaryFile) {
    std::string target = temp / "taken";
    // This makes "taken" a folder with something in it, which a rename cannot replace with a file.
    // The write therefore gets as far as its last step and fails there.
    ASSERT_TRUE(Files::CreateDirectory(target + "/inside"));

    auto result = Files::WriteAllText(target, "cannot replace a folder");

    EXPECT_FALSE(result);
    // ListFiles leaves folders out, so "taken" itself does not count and an empty list means the
    // temporary file was removed.
    EXPECT_TRUE(Files::ListFiles(temp.path(), "*").empty());
}

TEST_F(AtomicWriteTest, EmptyFileIsWritten) {
    std::string target = temp / "empty";
    // A null pointer is accepted together with a length of 0. The result is a file of size 0,
    // which differs from the nullopt given for a missing file.
    ASSERT_TRUE(Files::WriteAllBytes(target, nullptr, 0));
    EXPECT_EQ(Files::FileSize(target), 0);
}

TEST_F(AtomicWriteTest, AFailedWriteIsHeardWithItsPathAndAGoodOneIsNot) {
    std::vector<std::pair<std::string, std::string>> heard;
    Files::SetWriteFailureListener(
        [&heard](const std::string& path, const std::string& why) { heard.emplace_back(path, why); });
    // This write has two uses: the listener must stay silent about it, and the file it makes
    // blocks the next path.
    ASSERT_TRUE(Files::WriteAllText(temp / "fine.txt", "saved"));
    std::string blocked = temp / "fine.txt/below.txt";  // a file is in the way of the folder

    EXPECT_FALSE(Files::WriteAllText(blocked, "not saved"));
    // Null removes the listener, so the same failure is now returned but not reported. It also has
    // to go before heard does, since the lambda refers to it.
    Files::SetWriteFailureListener(nullptr);
    EXPECT_FALSE(Files::WriteAllText(blocked, "not heard"));

    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].first, blocked);
    EXPECT_FALSE(heard[0].second.empty());
}

TEST(Files, ReadingAMissingFileGivesNothing) {
    engine_test::TempFolder temp;
    EXPECT_EQ(Files::ReadAllBytes(temp / "missing"), std::nullopt);
    EXPECT_EQ(Files::ReadAllText(temp.path()), std::nullopt);  // a folder is not a file
    EXPECT_EQ(Files::FileSize(temp / "missing"), std::nullopt);
}

// What a read finds: the bytes, nothing there, or something there that cannot be read. The tests
// run as a user whom no permission stops, so "unreadable" is a folder in the file's place or the
// read seam that every read of the class goes through.
TEST(Files, AMissingFileAndAnUnreadableOneAreDifferentAnswers) {
    engine_test::TempFolder temp;
    ASSERT_TRUE(Files::WriteAllText(temp / "saved.dat", "kept"));
    ASSERT_TRUE(Files::WriteAllText(temp / "failing.dat", "kept too"));
    ASSERT_TRUE(Files::CreateDirectory(temp / "folder.dat"));
    ASSERT_TRUE(Files::WriteAllText(temp / "plain", "a file"));
    // A returned text makes the read fail with that error; nullopt lets the read go on to the
    // disk.
    Files::SetReadFailureHookForTests([](const std::string& path) -> std::optional<std::string> {
        if (Files::FileName(path) == "failing.dat") return std::string("Input/output error");
        return std::nullopt;
    });
    std::vector<std::string> heard;
    Files::SetReadFailureListener(
        [&](const std::string& path, const std::string&) { heard.push_back(path); });
    struct Case {
        const char* name;
        engine::ReadOutcome outcome;
    } cases[] = {{"saved.dat", engine::ReadOutcome::Read},
                 {"missing.dat", engine::ReadOutcome::Missing},
                 {"plain/below.dat", engine::ReadOutcome::Missing},  // a file where a folder would be
                 {"failing.dat", engine::ReadOutcome::Unreadable},
                 {"folder.dat", engine::ReadOutcome::Unreadable}};
    // The order of the cases matters, because the listener's record is compared as a sequence
    // below.
    for (const Case& c : cases) EXPECT_EQ(Files::Read(temp / c.name).outcome, c.outcome) << c.name;
    // The file behind "failing.dat" is intact, so once the hook is gone the same path reads
    // normally.
    Files::SetReadFailureHookForTests(nullptr);
    Files::SetReadFailureListener(nullptr);

    // Missing files are not reported: five reads give two entries, one for each unreadable case.
    EXPECT_EQ(heard, (std::vector<std::string>{temp / "failing.dat", temp / "folder.dat"}));
    EXPECT_EQ(Files::ReadAllText(temp / "failing.dat"), "kept too");
    // "kept too" has 8 bytes and the limit is 3, so the read gives no result rather than the first
    // 3 bytes.
    EXPECT_FALSE(Files::ReadAllBytes(temp / "failing.dat", 3, nullptr));  // past the size asked for
}

TEST(Files, NamesPastTheFileSystemsLimitAreRefusedAndTheLongestLegalOneIsWritten) {
    engine_test::TempFolder temp;
    // The limit is for a single name. The whole path is already longer than 255 characters here
    // and must still be accepted.
    const std::string longest = temp / std::string(255, 'n');
    const std::string tooLong = temp / std::string(256, 'n');
    // The temporary name of the longest legal name is cut to fit, and leaves nothing behind.
    ASSERT_TRUE(Files::WriteAllText(longest, "saved"));
    EXPECT_EQ(Files::ReadAllText(longest), "saved");
    EXPECT_EQ(Files::ListFiles(temp.path(), "*"), std::vector<std::string>{longest});

    std::vector<std::string> heard;
    Files::SetWriteFailureListener(
        [&](const std::string& path, const std::string&) { heard.push_back(path); });
    auto refused = Files::WriteAllText(tooLong, "not saved");
    Files::SetWriteFailureListener(nullptr);
    EXPECT_FALSE(refused);
    EXPECT_NE(refused.error.find("longer than the 255"), std::string::npos) << refused.error;
    // A name refused for its length reaches the listener just like a failed disk write.
    EXPECT_EQ(heard, std::vector<std::string>{tooLong});
    EXPECT_TRUE(Files::CheckNameLength(longest));
    EXPECT_FALSE(Files::CheckNameLength(tooLong));
}

TEST(Files, EachDamagedCopyIsKeptUpToTheFiveNewest) {
    engine_test::TempFolder temp;
    const std::string path = temp / "notifications.json";
    std::vector<std::string> asides;
    // Seven rounds exceed the limit of five by two, so the removal of old copies has to happen
    // more than once.
    for (int i = 0; i < 7; ++i) {
        ASSERT_TRUE(Files::WriteAllText(path, "damage " + std::to_string(i)));
        std::string aside;
        // SetAside moves the damaged file away and reports the new path, which frees the original
        // name for the next round.
        ASSERT_TRUE(Files::SetAside(path, &aside));
        // Searching backwards from position 0 can match only at the start, so this is a "starts
        // with" test.
        EXPECT_EQ(aside.rfind(path + ".corrupt-", 0), 0u) << aside;
        asides.push_back(aside);
    }
    EXPECT_FALSE(Files::FileExists(path));
    auto kept = Files::ListFiles(temp.path(), "notifications.json.corrupt-*");
    ASSERT_EQ(kept.size(), 5u);
    // The two oldest went; the newest five hold their own damage.
    for (int i = 0; i < 2; ++i) EXPECT_FALSE(Files::FileExists(asides[size_t(i)])) << i;
    for (int i = 2; i < 7; ++i)
        EXPECT_EQ(Files::ReadAllText(asides[size_t(i)]), "damage " + std::to_string(i));

    // A name near the limit still has its copy, within the limit.
    const std::string longName = temp / std::string(250, 'x');
    ASSERT_TRUE(Files::WriteAllText(longName, "long"));
    std::string aside;
    ASSERT_TRUE(Files::SetAside(longName, &aside));
    // 250 characters and the 9 of ".corrupt-" would already make 259, so the original name has to
    // be shortened in the copy's name.
    EXPECT_LE(Files::FileName(aside).size(), 255u);
    EXPECT_EQ(Files::ReadAllText(aside), "long");
}

class ListingTest : public ::testing::Test {
protected:
    // Names are written out of alphabetical order so that a sorted listing cannot come about by
    // creation order. Writing "sub/deeper/d.dat" also makes its folders.
    void SetUp() override {
        for (const char* name : {"b.dat", "a.dat", "a.txt", "sub/c.dat", "sub/deeper/d.dat", "other/x.png"})
            ASSERT_TRUE(Files::WriteAllText(temp / name, name));
    }
    engine_test::TempFolder temp;
};

TEST_F(ListingTest, MatchesPatternsTopLevelOrRecursiveSorted) {
    struct Case {
        const char* pattern;
        ListMode mode;
        std::vector<std::string> expected;
    };
    // TopLevel leaves out "sub/c.dat" although it matches "*.dat". In "*.p*g" the second star
    // stands for the "n" of "x.png", and a pattern that matches nothing gives an empty list.
    const Case cases[] = {
        {"*.dat", ListMode::TopLevel, {"a.dat", "b.dat"}},
        {"*", ListMode::TopLevel, {"a.dat", "a.txt", "b.dat"}},
        {"?.txt", ListMode::TopLevel, {"a.txt"}},
        {"a*", ListMode::TopLevel, {"a.dat", "a.txt"}},
        {"*.dat", ListMode::Recursive, {"a.dat", "b.dat", "sub/c.dat", "sub/deeper/d.dat"}},
        {"*.p*g", ListMode::Recursive, {"other/x.png"}},
        {"nothing*", ListMode::Recursive, {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> expected;
        // The table holds relative names, while ListFiles returns paths that begin with the folder
        // it was given.
        for (const auto& name : c.expected) expected.push_back(temp / name);
        EXPECT_EQ(Files::ListFiles(temp.path(), c.pattern, c.mode), expected) << c.pattern;
    }
}

TEST_F(ListingTest, ListsFolders) {
    EXPECT_EQ(Files::ListDirectories(temp.path()), (std::vector<std::string>{temp / "other", temp / "sub"}));
    EXPECT_EQ(Files::ListDirectories(temp.path(), "*", ListMode::Recursive),
              (std::vector<std::string>{temp / "other", temp / "sub", temp / "sub/deeper"}));
    // A missing folder lists as empty instead of being an error.
    EXPECT_TRUE(Files::ListFiles(temp / "missing").empty());
}

TEST(Files, PathPieces) {
    struct Case {
        const char* path;
        const char* name;
        const char* stem;
        const char* extension;
        const char* parent;
    };
    // Only the last dot starts an extension, so "archive.tar.gz" splits into "archive.tar" and
    // ".gz". A trailing slash means an empty name. For "name." the dot belongs to neither part, so
    // stem plus extension does not always rebuild the name.
    const Case cases[] = {
        {"a/b.dat", "b.dat", "b", ".dat", "a"},
        {"/x/y/archive.tar.gz", "archive.tar.gz", "archive.tar", ".gz", "/x/y"},
        {"plain", "plain", "plain", "", ""},
        {"/root.txt", "root.txt", "root", ".txt", "/"},
        {"folder/", "", "", "", "folder"},
        {"dots/name.", "name.", "name", "", "dots"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Files::FileName(c.path), c.name) << c.path;
        EXPECT_EQ(Files::FileNameWithoutExtension(c.path), c.stem) << c.path;
        EXPECT_EQ(Files::Extension(c.path), c.extension) << c.path;
        EXPECT_EQ(Files::ParentFolder(c.path), c.parent) << c.path;
    }
}

// A leading slash in the second part does not make it replace the first, doubled slashes inside a
// part are reduced too, and an empty part adds no separator.
TEST(Files, CombineRemovesDoubledSeparators) {
    EXPECT_EQ(Files::Combine("a", "b"), "a/b");
    EXPECT_EQ(Files::Combine("a/", "/b"), "a/b");
    EXPECT_EQ(Files::Combine("/data//x", "users/1"), "/data/x/users/1");
    EXPECT_EQ(Files::Combine("", "b"), "b");
    EXPECT_EQ(Files::Combine("a", ""), "a");
}

TEST(Files, MoveRefusesAnExistingDestination) {
    engine_test::TempFolder temp;
    ASSERT_TRUE(Files::WriteAllText(temp / "staging/amoeba/info.dat", "info"));
    ASSERT_TRUE(Files::WriteAllText(temp / "taken", "keep me"));

    // The destination is a file and the source a folder; the refusal must leave the destination's
    // contents alone.
    EXPECT_FALSE(Files::Move(temp / "staging", temp / "taken"));
    EXPECT_EQ(Files::ReadAllText(temp / "taken"), "keep me");

    // The parent "users" does not exist before the move, so Move has to create it. The whole tree
    // goes along.
    ASSERT_TRUE(Files::Move(temp / "staging", temp / "users/7"));
    EXPECT_EQ(Files::ReadAllText(temp / "users/7/amoeba/info.dat"), "info");
    EXPECT_FALSE(Files::DirectoryExists(temp / "staging"));
    // The source has already been moved away, and a missing source is a failure.
    EXPECT_FALSE(Files::Move(temp / "staging", temp / "elsewhere"));
}

TEST(Files, CopyOverwritesOnlyWhenAsked) {
    engine_test::TempFolder temp;
    ASSERT_TRUE(Files::WriteAllText(temp / "from", "new"));
    ASSERT_TRUE(Files::WriteAllText(temp / "to", "old"));

    EXPECT_FALSE(Files::Copy(temp / "from", temp / "to", false));
    EXPECT_EQ(Files::ReadAllText(temp / "to"), "old");
    EXPECT_TRUE(Files::Copy(temp / "from", temp / "to", true));
    EXPECT_EQ(Files::ReadAllText(temp / "to"), "new");

    ASSERT_TRUE(Files::WriteAllText(temp / "tree/a/b.txt", "leaf"));
    // A folder is copied with everything below it, and the source stays in place.
    EXPECT_TRUE(Files::Copy(temp / "tree", temp / "copy", false));
    EXPECT_EQ(Files::ReadAllText(temp / "copy/a/b.txt"), "leaf");
    EXPECT_EQ(Files::ReadAllText(temp / "tree/a/b.txt"), "leaf");
}

TEST(Files, DeletingWhatIsNotThereSucceeds) {
    engine_test::TempFolder temp;
    EXPECT_TRUE(Files::DeleteFile(temp / "missing"));
    EXPECT_TRUE(Files::DeleteDirectory(temp / "missing", true));

    ASSERT_TRUE(Files::WriteAllText(temp / "full/file", "x"));
    // DeleteFile refuses a folder, and DeleteDirectory without the recursive flag refuses one that
    // is not empty. Both must leave the file inside untouched.
    EXPECT_FALSE(Files::DeleteFile(temp / "full"));
    EXPECT_FALSE(Files::DeleteDirectory(temp / "full", false));
    EXPECT_TRUE(Files::FileExists(temp / "full/file"));
    EXPECT_TRUE(Files::DeleteDirectory(temp / "full", true));
    EXPECT_FALSE(Files::DirectoryExists(temp / "full"));
}

TEST(Files, CreateDirectoryFailsWhenAFileIsInTheWay) {
    engine_test::TempFolder temp;
    ASSERT_TRUE(Files::WriteAllText(temp / "file", "x"));
    auto result = Files::CreateDirectory(temp / "file");
    EXPECT_FALSE(result);
    EXPECT_NE(result.error.find("file"), std::string::npos);
    EXPECT_TRUE(Files::CreateDirectory(temp / "a/b/c"));
    // Asking for a folder that already exists succeeds, so callers need not check first.
    EXPECT_TRUE(Files::CreateDirectory(temp / "a/b/c"));
}

}  // namespace
