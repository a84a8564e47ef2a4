// The parental lock as a family meets it: a data folder whose parental settings (an old file that
// still keeps the passcode's bare digest) limit play and leave none today. The game starts into
// the lock screen over the home screen, tells when play may resume, lets the parent through to
// the settings with the passcode, and lifts itself when the next day comes.

#include <gtest/gtest.h>

#include <string>

#include "activities/parental/parental_controls_lock_screen.h"
#include "activities/parental/parental_controls_manager.h"
#include "activities/parental/parental_controls_screen.h"
#include "activities/parental/parental_controls_temporary_play_time_screen.h"
#include "activities/parental/parental_controls_unlock_screen.h"
#include "base/storage/amoeba_file.h"
#include "engine/core/date_time.h"
#include "engine/core/files.h"
#include "game_run/game_run.h"
#include "online_play.h"
#include "parental_on_backend.h"

namespace {

using namespace online_play;
using engine::DateTime;
using Group = ScreenManager::ScreenGroup;

ScreenBase* ParentalInFront() {
    ScreenManager* screens = ScreenManager::Manager();
    return screens ? screens->CurrentTopmostScreen(Group::ParentalControls) : nullptr;
}

template <class T>
T* ParentalScreen() {
    return dynamic_cast<T*>(ParentalInFront());
}

// The first object of that name under the screen, at any depth.
engine::Transform* FindDeep(engine::Transform& parent, const std::string& name) {
    for (int i = 0; i < parent.childCount(); ++i) {
        engine::Transform* child = parent.GetChild(i);
        if (child->gameObject().name() == name) return child;
        if (engine::Transform* found = FindDeep(*child, name)) return found;
    }
    return nullptr;
}

std::string TapKeys(ScreenBase& screen, const std::string& digits) {
    std::string script;
    for (char digit : digits) {
        engine::Transform* key = FindDeep(screen.transform(), std::string("Key") + digit);
        if (!key) {
            ADD_FAILURE() << "no key " << digit;
            return script;
        }
        script += TapOn(engine::ui::RectTransform::Of(key->gameObject())) + "wait 3\n";
    }
    return script;
}

TEST(ParentalLock, NoPlayTodayLocksTheGameOverTheHomeScreenUntilTomorrow) {
    GameRun run;
    run.Start();
    ASSERT_TRUE(run.PlayFirstPond());
    ParentalControlsSettings stored;
    stored.passcodeHash = "e10adc3949ba59abbe56e057f20f883e";  // the digest of 123456
    stored.email = "parent@example.com";
    stored.limitPlayTime = true;
    stored.daySettings[size_t(DateTime::Now().DayOfWeek())].maxPlayTime = 0;
    ASSERT_NO_FATAL_FAILURE(game_run::KeepParentalSettingsAndQuit(run, stored));

    run.Start();
    ParentalControlsLockScreen* lock = nullptr;
    ASSERT_TRUE(run.FramesUntil(
        [&] { return (lock = ParentalScreen<ParentalControlsLockScreen>()) != nullptr; }, 1800))
        << Stack();
    EXPECT_EQ(lock->assignedOrder(), 16383);
    // The playground the game starts in is closed back to the home screen.
    ASSERT_TRUE(run.FramesUntil([] { return HomeInFront() != nullptr; }, 600)) << Stack();
    const std::string tomorrow = DateTime::Now().Date().AddDays(1).ToString("dddd");
    EXPECT_EQ(lock->messageText->text(), "You can play again " + tomorrow + " at 12:00 AM.");
    // The digest left the file when the game read it.
    auto bytes = engine::Files::ReadAllBytes(AmoebaFile::CurrentRoot() + "/userinfo/pc.dat");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()).find("e10adc3949ba59abbe56e057f20f883e"),
              std::string::npos);

    // "Start Play Time" behind the passcode grants the picker's 15 minutes: the lock lifts, and
    // comes back when they are over.
    engine::Transform* start = FindDeep(lock->transform(), "StartPlayTime");
    ASSERT_NE(start, nullptr);
    ASSERT_TRUE(run.Play(TapOn(engine::ui::RectTransform::Of(start->gameObject()))));
    auto* gate = ParentalScreen<ParentalControlsUnlockScreen>();
    ASSERT_NE(gate, nullptr);
    ASSERT_TRUE(run.Play(TapKeys(*gate, "123456")));
    run.Frames(3);
    auto* extra = ParentalScreen<ParentalControlsTemporaryPlayTimeScreen>();
    ASSERT_NE(extra, nullptr);
    ASSERT_TRUE(run.Play(TapOn(extra->okButton)));
    ASSERT_TRUE(run.FramesUntil([] { return ParentalInFront() == nullptr; }, 30));
    EXPECT_TRUE(ParentalControlsManager::Manager()->IsInTemporaryPlayTime());
    run.PassTime(16 * 60, 60);
    ASSERT_TRUE(run.FramesUntil(
        [&] { return (lock = ParentalScreen<ParentalControlsLockScreen>()) != nullptr; }, 60));

    // A wrong passcode, then the right one, opens the settings above the lock.
    engine::Transform* settings = FindDeep(lock->transform(), "Settings");
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(run.Play(TapOn(engine::ui::RectTransform::Of(settings->gameObject()))));
    auto* unlock = ParentalScreen<ParentalControlsUnlockScreen>();
    ASSERT_NE(unlock, nullptr);
    ASSERT_TRUE(run.Play(TapKeys(*unlock, "111111")));
    EXPECT_EQ(unlock->titleText->text(), "Invalid Passcode");
    run.Frames(40);
    ASSERT_TRUE(run.Play(TapKeys(*unlock, "123456")));
    run.Frames(3);
    ASSERT_NE(ParentalScreen<ParentalControlsScreen>(), nullptr);
    // Tomorrow comes while the settings are open: the lock waits until they are closed.
    const double toMidnight = (DateTime::Now().Date().AddDays(1) - DateTime::Now()).TotalSeconds();
    run.PassTime(toMidnight + 60, 600);
    run.Frames(2);
    EXPECT_TRUE(ParentalControlsManager::Manager()->IsLocked());
    EXPECT_NE(ParentalScreen<ParentalControlsScreen>(), nullptr);
    ASSERT_TRUE(run.Play("key escape\nwait 3\n"));
    ASSERT_TRUE(run.FramesUntil([] { return ParentalInFront() == nullptr; }, 30));
    EXPECT_FALSE(ParentalControlsManager::Manager()->IsLocked());
    EXPECT_NE(HomeInFront(), nullptr) << Stack();
}

}  // namespace
