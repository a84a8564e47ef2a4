// The two small widgets of other screens that belong to the intro: the "On"/"Off" text of the
// intro setting and the button that is off while a login runs.

#include <gtest/gtest.h>

#include "activities/online/account_manager.h"
#include "base/online_events/brick_client_manager.h"
#include "base/shell/screens/screen_links.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/preferences.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine_test/headless_engine.h"
#include "startup/backend_link.h"
#include "startup/game_scenes.h"
#include "startup/load_scene_button_enabler.h"
#include "startup/populate_show_intro.h"
#include "startup/startup_manager.h"

namespace {

// The offline flag, the preferences and the links are shared by the whole process. SetUp starts
// from known values and TearDown puts them back, so that no test depends on the one before it.
class IntroSettingWidgetsTest : public engine_test::EngineTest {
protected:
    void SetUp() override {
        // Set before any scene is loaded, so the managers of "Main" come up with it in place.
        BrickClientManager::offline = true;
        engine::Preferences::ResetForTests();
        GameScenes::Register();
    }
    void TearDown() override {
        BrickClientManager::offline = false;
        BackendLink::Clear();
        ScreenLinks::Clear();
        engine::Log::SetEnabled(true);
        engine::Preferences::ResetForTests();
    }
    // A failed ASSERT in this helper only leaves the helper. The calling test carries on after it.
    void LoadMain() {
        ASSERT_TRUE(engine::SceneManager::LoadScene("Main"));
        game.Step();
        ASSERT_NE(StartupManager::Manager(), nullptr);
        ASSERT_NE(AccountManager::Manager(), nullptr);
    }
};

TEST_F(IntroSettingWidgetsTest, ShowIntroTextFollowsTheSettingAndIsOnlyWrittenOnAChange) {
    LoadMain();
    auto& object = engine::GameObject::Create("ShowIntro");
    auto& text = object.AddComponent<engine::ui::Text>();
    object.AddComponent<PopulateShowIntro>();
    // No step has run yet, so the widget must write its text as soon as it is added. With the
    // preferences reset, the intro is on.
    EXPECT_EQ(text.text(), "On");
    // A text the widget would not write itself shows whether the next step wrote to it again.
    text.setText("edited");
    game.Step();
    EXPECT_EQ(text.text(), "edited");  // the setting did not change
    StartupManager::Manager()->SetShowIntroOnStartup(false);
    game.Step();
    EXPECT_EQ(text.text(), "Off");
    // The preference is stored the other way round: an intro that is not shown is kept as
    // skipintro = 1.
    EXPECT_EQ(engine::Preferences::GetInt("skipintro", 0), 1);
}

TEST_F(IntroSettingWidgetsTest, ButtonIsOffWithoutAnAccountManagerAndWhileALoginRuns) {
    // This part has to run before LoadMain, because loading "Main" brings in the account manager.
    auto& orphan = engine::GameObject::Create("Orphan");
    auto& alone = orphan.AddComponent<engine::ui::Button>();
    orphan.AddComponent<LoadSceneButtonEnabler>();
    game.Step();
    EXPECT_FALSE(alone.interactable());

    LoadMain();
    AccountManager& account = *AccountManager::Manager();
    account.isAuthenticating = false;
    auto& object = engine::GameObject::Create("LoadScene");
    auto& button = object.AddComponent<engine::ui::Button>();
    // Switched off by hand first, so that the enabler's first write can be seen.
    button.setInteractable(false);
    object.AddComponent<LoadSceneButtonEnabler>();
    game.Step();
    EXPECT_TRUE(button.interactable());  // always set on the first call
    button.setInteractable(false);
    game.Step();
    EXPECT_FALSE(button.interactable());  // untouched while nothing changes
    account.isAuthenticating = true;
    game.Step();
    // The button was already off, so this alone proves little. The step matters because the
    // enabler takes note of the running login, which makes its end a change that switches the
    // button on again.
    EXPECT_FALSE(button.interactable());
    account.isAuthenticating = false;
    game.Step();
    EXPECT_TRUE(button.interactable());
}

}  // namespace
