// Renaming an amoeba: the possessive title, the save past a copy's flags, the event and the push.

#include <string>
#include <vector>

#include "screens_fixture.h"
#include "world/amoeba/life/amoeba_traits.h"

namespace {

// Opens the rename screen on an amoeba with no saves pending and an empty upload log, so whatever
// is logged later comes from the rename. Server pushes and name events are collected in two lists.
// A test sets the input text, presses OK or Cancel, steps so that the screen can close, and
// flushes pending saves before counting uploads.
class ChangeAmoebaNameTest : public screens_fixture::ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        manager = &Manager({ChangeAmoebaNameScreen::TemplateName});
        // The link is static while the lambda holds this fixture, so it must not be called after
        // the test has ended.
        AmoebaScreenLinks::pushToServer = [this](UploadPriority p) { pushes.push_back(p); };
    }
    ChangeAmoebaNameScreen* Open(AmoebaMaker& amoeba) {
        auto* screen =
            manager->CreateActiveScreen<ChangeAmoebaNameScreen>(ScreenManager::ScreenGroup::Normal, true);
        EXPECT_NE(screen, nullptr);
        screen->setSelectedAmoeba(&amoeba);
        screen->onNameChanged.AddListener([this](const std::string& name) { names.push_back(name); });
        // Gives the screen a frame to fill its title and input from the chosen amoeba.
        game.Step();
        return screen;
    }
    AmoebaMaker& Named(const std::string& name) {
        AmoebaMaker& amoeba = MakeAmoeba();
        amoeba.traits->traitsRawValues.name = name;
        // The flush comes before the clearing; a save still pending from making the amoeba would
        // otherwise be counted as the rename's.
        AmoebaFile::FlushPendingSaves();
        uploads.entries.clear();
        return amoeba;
    }
    ScreenManager* manager = nullptr;
    std::vector<UploadPriority> pushes;
    std::vector<std::string> names;
};

TEST_F(ChangeAmoebaNameTest, TheTitleTakesThePossessiveOfTheName) {
    // A name ending in s takes only the apostrophe. An empty name gets no possessive, which leaves
    // two spaces in the title.
    const std::pair<std::string, std::string> cases[] = {
        {"Bob", "Change Bob's name"}, {"Lois", "Change Lois' name"}, {"", "Change  name"}};
    for (const auto& [name, title] : cases) {
        auto* screen = Open(Named(name));
        EXPECT_EQ(screen->titleText->text(), title) << name;
        EXPECT_EQ(screen->nameInput->text(), name);
        // Closed before the next case, so that each name gets a screen of its own.
        screen->OnCancelButtonPressed();
        game.Step();
    }
}

TEST_F(ChangeAmoebaNameTest, TheSameNameSavesNothingAndCloses) {
    AmoebaMaker& amoeba = Named("Bob");
    auto* screen = Open(amoeba);
    screen->nameInput->setText("Bob");
    screen->OnOKButtonPressed();
    game.Step();
    AmoebaFile::FlushPendingSaves();
    EXPECT_EQ(uploads.Count("traits.dat"), 0);
    EXPECT_TRUE(names.empty());
    EXPECT_TRUE(pushes.empty());
    // One screen stays in the group once the rename screen has closed.
    EXPECT_EQ(manager->NumActiveScreen(ScreenManager::ScreenGroup::Normal), 1);
}

TEST_F(ChangeAmoebaNameTest, ANewNameOfADisplayCopyIsSavedHighAndPushed) {
    AmoebaMaker& amoeba = Named("Bob");
    // These flags keep a copy from being saved or sent, yet a rename by the player goes past both.
    amoeba.doNotSerialize = amoeba.doNotUpdateServer = true;
    auto* screen = Open(amoeba);
    screen->nameInput->setText("bob");  // case counts
    screen->OnOKButtonPressed();
    game.Step();
    AmoebaFile::FlushPendingSaves();
    ASSERT_EQ(uploads.Count("traits.dat"), 1);
    for (const auto& e : uploads.entries)
        if (e.fileName == "traits.dat") {
            EXPECT_EQ(e.priority, UploadPriority::High);
        }
    // Read back from the file by guid, which proves the name was stored and not only changed in
    // memory.
    EXPECT_EQ(AmoebaFile::LoadAmoebaTraits(amoeba.guid)->name, "bob");
    EXPECT_EQ(names, std::vector<std::string>{"bob"});
    EXPECT_EQ(pushes, std::vector<UploadPriority>{UploadPriority::High});
    EXPECT_EQ(manager->NumActiveScreen(ScreenManager::ScreenGroup::Normal), 1);
}

}  // namespace
