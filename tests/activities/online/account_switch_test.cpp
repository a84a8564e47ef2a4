// Switching the account writes the old account's pending saves into the old account's folder.

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

#include "activities/online/account_manager.h"
#include "base/storage/amoeba_file.h"
#include "engine/core/background_writer.h"
#include "engine/core/files.h"
#include "engine_test/temp_folder.h"

namespace {

// Checks two rules of the account: a switch finishes the pending saves of the old account before
// the root folder changes, and the question about e-mails is asked in one state only. The small
// record here is what the first test saves. That test blocks the background writer through a hook,
// releases it and switches at once, then looks in both accounts' folders. The second test runs a
// table of logins and answers on a fresh account each time.
struct Note {
    static constexpr std::string_view RecordClassName = "Test+Note";
    int32_t versionCode = 1;
    std::string text;
    template <class Visitor>
    void VisitFields(Visitor& v) {
        v.Field("versionCode", versionCode);
        v.Field("text", text);
    }
};

TEST(AccountSwitch, WritesTheOldAccountsPendingSavesFirst) {
    engine_test::TempFolder temp;
    engine::Files::SetDataFolder(temp.path());
    AccountManager account;
    account.userId = "12345";
    account.loginType = LoginType::Facebook;

    // Hold the writer before its rename, so the save is still on its way when the switch comes.
    std::mutex mutex;
    std::condition_variable opened;
    bool open = false;
    engine::Files::SetCrashHookForTests([&](const std::string&) {
        std::unique_lock lock(mutex);
        // The wait tests the flag, so it does not matter whether the writer gets here before or
        // after the gate opens.
        opened.wait(lock, [&] { return open; });
        return true;
    });
    ASSERT_TRUE(AmoebaFile::SaveUserInfoRecord(Note{.text = "old"}, "note.dat", UploadPriority::Never));
    {
        std::lock_guard lock(mutex);
        open = true;
    }
    opened.notify_all();
    // Must wait for the writer: afterwards nothing is pending, note.dat lies under 12345, and the
    // current root is already 777.
    account.SwitchAccount("777", LoginType::Facebook);
    EXPECT_EQ(engine::BackgroundWriter::Shared().pendingCount(), 0u);
    EXPECT_TRUE(engine::Files::FileExists(temp.path() + "/p2/12345/userinfo/note.dat"));
    EXPECT_FALSE(engine::Files::FileExists(temp.path() + "/p2/777/userinfo/note.dat"));
    EXPECT_EQ(AmoebaFile::CurrentRoot(), temp.path() + "/p2/777");
    // The hook refers to locals of this test, so it is removed before they go out of scope.
    engine::Files::SetCrashHookForTests(nullptr);
}

}  // namespace

// Only a linked player who has neither answered nor opted in is still to be asked about e-mails.
TEST(AccountRecord, OnlyALinkedPlayerWhoNeitherAnsweredNorOptedInIsAskedAboutEmails) {
    engine_test::TempFolder temp;
    engine::Files::SetDataFolder(temp.path());
    const struct {
        LoginType login;
        bool optedIn, asked, expected;
    } cases[] = {{LoginType::Facebook, false, false, true},
                 {LoginType::Facebook, true, false, false},
                 {LoginType::Facebook, false, true, false},
                 {LoginType::Device, false, false, false},
                 {LoginType::None, false, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "login " << int(c.login) << ", opted in " << c.optedIn << ", asked " << c.asked);
        AccountManager account;
        account.userId = "12345";
        account.loginType = LoginType::Facebook;
        // The setters run under a Facebook login in each case, and the login of the case is put in
        // just before the question. The cases thus differ only in what the table lists.
        account.SetEmailOptIn(c.optedIn, false);
        // The account keeps the opposite of "asked": for the first row, asked false stores true,
        // and the expected answer is true.
        account.SetShouldAskForEmailOptIn(!c.asked);
        account.loginType = c.login;
        EXPECT_EQ(account.ShouldAskForEmailOptIn(), c.expected);
    }
}
