// The player's saved data when one file of a real data folder (the one the first pond leaves) is
// damaged, missing or cannot be read. "Cannot be read" is the file layer's read seam, which every
// read of the game goes through: the tests run as a user whom no file permission stops.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "backend/sql_database.h"
#include "base/shell/managers/save_failures.h"
#include "base/shell/screens/screen_manager.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine_test/temp_folder.h"
#include "game_run/game_run.h"
#include "game_run/visibility.h"
#include "startup/first_login_screen.h"
#include "startup/launch_payload.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/playground/amoeba_playground.h"

namespace {

namespace fs = std::filesystem;
using engine::Files;
using game_run::GameRun;

// The data folder the first pond leaves, made once for the file's tests.
const std::string& FirstPondFolder() {
    static engine_test::TempFolder kept;
    static bool made = false;
    if (!made) {
        made = true;
        GameRun run;
        run.Start();
        EXPECT_TRUE(run.PlayFile(game_run::InputScriptPath("first_pond.txt")));
        EXPECT_TRUE(run.FramesUntil([] { return game_run::InPlay(); }, 600));
        run.Frames(60);
        run.Quit();
        fs::copy(run.dataFolder(), kept.path(),
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
    return kept.path();
}

// The first file of that name under the device account's root.
std::string FindRecord(const std::string& dataFolder, const std::string& name) {
    auto found = Files::ListFiles(dataFolder + "/p2/0", name, engine::ListMode::Recursive);
    return found.empty() ? std::string() : found.front();
}

// The first pond's folder copied into this run's data folder; the path of its record of that kind.
std::string FirstPondCopy(GameRun& run, const std::string& kind) {
    fs::copy(FirstPondFolder(), run.dataFolder(),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    return FindRecord(run.dataFolder(), kind);
}

// The start from a reminder of the first pond's enclosure: straight into its playground, where
// every record of the enclosure and its amoebas is read.
std::string IntoThePlayground(const std::string& dataFolder) {
    auto enclosures = Files::ListDirectories(dataFolder + "/p2/0/enclosures");
    EXPECT_EQ(enclosures.size(), 1u);
    auto guid = engine::Guid::Parse(enclosures.empty() ? "" : Files::FileName(enclosures[0]));
    return guid ? LaunchPayload::MakeEnclosurePayload(*guid) : std::string();
}

std::vector<uint8_t> Bytes(const std::string& path) {
    return Files::ReadAllBytes(path).value_or(std::vector<uint8_t>());
}

// The file's bytes as they are on disk, past the file layer's read seam.
std::vector<uint8_t> BytesOnDisk(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A run on a copy of the first pond's folder, with one file hurt before the start.
class SavedDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::copy(FirstPondFolder(), run.dataFolder(),
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
    void TearDown() override { Files::SetReadFailureHookForTests(nullptr); }
    // Starts, plays 300 frames and quits; what the run printed on standard error.
    std::string Play() {
        testing::internal::CaptureStderr();
        run.Start();
        run.Frames(300);
        run.Quit();
        return testing::internal::GetCapturedStderr();
    }
    GameRun run;
};

// The records of a first pond's folder, one of each kind.
const char* const recordKinds[] = {"genetics.dat",  "traits.dat",         "states.dat",
                                   "enclosure.dat", "enclosureshape.dat", "group.dat",
                                   "launches.dat",  "privacy.dat",        "accountvalid.dat"};
// Those whose owner starts afresh when it finds none: the enclosure and group records are the
// enclosure and the group themselves, and without one there is nothing to make afresh.
bool RemadeWhenMissing(const std::string& kind) {
    return kind != "enclosure.dat" && kind != "group.dat";
}

TEST_F(SavedDataTest, EachRecordThatCannotBeReadIsLeftAsItIsAndTold) {
    for (const char* kind : recordKinds) {
        SCOPED_TRACE(kind);
        GameRun fresh;
        const std::string path = FirstPondCopy(fresh, kind);
        ASSERT_FALSE(path.empty());
        const auto before = Bytes(path);
        Files::SetReadFailureHookForTests([path](const std::string& p) -> std::optional<std::string> {
            if (p == path) return std::string("Input/output error");
            return std::nullopt;
        });
        // A run of 300 frames, and a restart that meets the file as it was (into the same
        // enclosure: a run without one to show begins another).
        const std::string payload = IntoThePlayground(fresh.dataFolder());
        for (int start = 0; start < 2; ++start) {
            SCOPED_TRACE(start == 0 ? "the first run" : "the restart");
            testing::internal::CaptureStderr();
            fresh.Start(payload);
            fresh.Frames(300);
            fresh.Quit();
            const std::string printed = testing::internal::GetCapturedStderr();
            // The restart may open another enclosure, which does not read the record.
            if (start == 0) {
                EXPECT_NE(
                    printed.find(std::string("Error: Your saved game could not be read (") + kind + ")"),
                    std::string::npos)
                    << printed.substr(0, 2000);
            }
            EXPECT_EQ(BytesOnDisk(path), before);
        }
        Files::SetReadFailureHookForTests(nullptr);

        EXPECT_EQ(Bytes(path), before);
        EXPECT_TRUE(Files::ListFiles(Files::ParentFolder(path), std::string(kind) + ".corrupt-*").empty());
    }
}

TEST_F(SavedDataTest, EachMissingRecordIsWrittenAfresh) {
    for (const char* kind : recordKinds) {
        SCOPED_TRACE(kind);
        GameRun fresh;
        const std::string path = FirstPondCopy(fresh, kind);
        ASSERT_FALSE(path.empty());
        ASSERT_TRUE(Files::DeleteFile(path));
        fresh.Start(IntoThePlayground(fresh.dataFolder()));
        fresh.Frames(300);
        fresh.Quit();
        if (RemadeWhenMissing(kind)) {
            EXPECT_TRUE(Files::FileExists(path));
        }
        EXPECT_EQ(SaveFailures::unreadableCount(), 0);
    }
}

TEST_F(SavedDataTest, EachDamagedRecordIsSetAsideLoggedAndWrittenAfresh) {
    for (const char* kind : recordKinds) {
        SCOPED_TRACE(kind);
        GameRun fresh;
        const std::string path = FirstPondCopy(fresh, kind);
        ASSERT_FALSE(path.empty());
        auto damaged = Bytes(path);
        damaged.resize(damaged.size() / 2);
        ASSERT_TRUE(Files::WriteAllBytes(path, damaged));
        testing::internal::CaptureStderr();
        fresh.Start(IntoThePlayground(fresh.dataFolder()));
        fresh.Frames(300);
        fresh.Quit();
        const std::string printed = testing::internal::GetCapturedStderr();

        auto aside = Files::ListFiles(Files::ParentFolder(path), std::string(kind) + ".corrupt-*");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(Bytes(aside[0]), damaged);
        if (RemadeWhenMissing(kind)) {
            EXPECT_TRUE(Files::FileExists(path));
        }
        EXPECT_NE(printed.find("Moved the damaged file " + path + " aside"), std::string::npos);
    }
}

TEST_F(SavedDataTest, AFolderWhereARecordGoesIsToldAndCountsAsAFailedSave) {
    const std::string path = FindRecord(run.dataFolder(), "launches.dat");
    ASSERT_FALSE(path.empty());
    ASSERT_TRUE(Files::DeleteFile(path));
    ASSERT_TRUE(Files::CreateDirectory(path));
    const std::string printed = Play();
    EXPECT_TRUE(Files::DirectoryExists(path));
    EXPECT_NE(printed.find("Error: Your saved game could not be read (launches.dat)"), std::string::npos)
        << printed.substr(0, 2000);
    // The program's exit status follows this count.
    EXPECT_GT(SaveFailures::count(), 0);
}

// The first pond's enclosure, by its GUID folder's name.
std::string EnclosureGuid(const std::string& dataFolder) {
    auto enclosures = Files::ListDirectories(dataFolder + "/p2/0/enclosures");
    return enclosures.empty() ? std::string() : Files::FileName(enclosures[0]);
}

// Starts into the enclosure's playground and sees its two amoebas there.
void SeesTheEnclosureWithItsAmoebas(GameRun& run, const std::string& guid) {
    auto parsed = engine::Guid::Parse(guid);
    ASSERT_TRUE(parsed);
    run.Start(LaunchPayload::MakeEnclosurePayload(*parsed));
    ASSERT_TRUE(run.FramesUntil(game_run::InPlay, 600));
    run.Frames(60);
    AmoebaPlayground* playground = game_run::PlaygroundInFront();
    ASSERT_NE(playground, nullptr);
    EXPECT_EQ(playground->enclosureGUID.ToString(), guid);
    const std::vector<AmoebaMaker*> amoebas = game_run::LiveAmoebas();
    EXPECT_EQ(amoebas.size(), 2u);
    for (AmoebaMaker* amoeba : amoebas) EXPECT_TRUE(game_run::Seen(amoeba->gameObject()));
    run.Quit();
}

// The owned-item record of the enclosure is what makes it the player's: one that cannot be opened
// is kept as it is through a run and a restart, the player is told, and once it reads again the
// enclosure and its amoebas are back.
TEST_F(SavedDataTest, AnEnclosureWhoseOwnedItemRecordCannotBeReadIsKeptWithItsAmoebas) {
    const std::string guid = EnclosureGuid(run.dataFolder());
    ASSERT_FALSE(guid.empty());
    const std::string path = run.dataFolder() + "/p2/0/inventory/" + guid + ".dat";
    ASSERT_TRUE(Files::FileExists(path));
    const auto before = BytesOnDisk(path);
    ASSERT_FALSE(before.empty());
    const auto enclosureFiles =
        Files::ListFiles(run.dataFolder() + "/p2/0/enclosures/" + guid, "*", engine::ListMode::Recursive);
    const auto amoebaFolders = Files::ListDirectories(run.dataFolder() + "/p2/0/amoebas");
    ASSERT_EQ(amoebaFolders.size(), 2u);
    Files::SetReadFailureHookForTests([path](const std::string& p) -> std::optional<std::string> {
        if (p == path) return std::string("Permission denied");
        return std::nullopt;
    });
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start == 0 ? "the first run" : "the restart");
        testing::internal::CaptureStderr();
        run.Start(IntoThePlayground(run.dataFolder()));
        run.Frames(300);
        run.Quit();
        const std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_EQ(BytesOnDisk(path), before);
        EXPECT_NE(printed.find("Error: Your saved game could not be read (" + guid + ".dat)"),
                  std::string::npos)
            << printed.substr(0, 2000);
        EXPECT_NE(printed.find(path), std::string::npos) << "the log names the file";
        for (const std::string& file : enclosureFiles) EXPECT_TRUE(Files::FileExists(file)) << file;
        EXPECT_EQ(Files::ListDirectories(run.dataFolder() + "/p2/0/amoebas"), amoebaFolders);
    }
    Files::SetReadFailureHookForTests(nullptr);
    SeesTheEnclosureWithItsAmoebas(run, guid);
}

// A folder where the enclosure's record goes is a record that cannot be read: the enclosure, its
// shape and its amoebas stay, and are back once the record is. (Without an enclosure to show, the
// run begins a new one beside it.)
TEST_F(SavedDataTest, AFolderWhereTheEnclosureRecordGoesKeepsTheEnclosure) {
    const std::string guid = EnclosureGuid(run.dataFolder());
    ASSERT_FALSE(guid.empty());
    const std::string folder = run.dataFolder() + "/p2/0/enclosures/" + guid;
    const std::string record = folder + "/enclosure.dat";
    const auto recordBytes = Bytes(record);
    const auto shape = Bytes(folder + "/enclosureshape.dat");
    const auto amoebaFolders = Files::ListDirectories(run.dataFolder() + "/p2/0/amoebas");
    ASSERT_EQ(amoebaFolders.size(), 2u);
    ASSERT_FALSE(recordBytes.empty());
    ASSERT_FALSE(shape.empty());
    ASSERT_TRUE(Files::DeleteFile(record));
    ASSERT_TRUE(Files::CreateDirectory(record));
    const std::string printed = Play();
    EXPECT_TRUE(Files::DirectoryExists(record));
    EXPECT_EQ(Bytes(folder + "/enclosureshape.dat"), shape);
    EXPECT_TRUE(Files::FileExists(run.dataFolder() + "/p2/0/inventory/" + guid + ".dat"));
    for (const std::string& amoeba : amoebaFolders) EXPECT_TRUE(Files::DirectoryExists(amoeba)) << amoeba;
    EXPECT_NE(printed.find("Error: Your saved game could not be read (enclosure.dat)"), std::string::npos)
        << printed.substr(0, 2000);
    EXPECT_EQ(printed.find("Deleting enclosure"), std::string::npos) << printed.substr(0, 2000);
    ASSERT_TRUE(Files::DeleteDirectory(record, true));
    ASSERT_TRUE(Files::WriteAllBytes(record, recordBytes));
    SeesTheEnclosureWithItsAmoebas(run, guid);
}

int Players(const std::string& dataFolder) {
    std::string error;
    auto db = backend::SqlDatabase::OpenSqlite(dataFolder + "/backend.sqlite", error);
    if (!db) return -1;
    std::vector<backend::SqlRow> rows;
    if (!db->Exec("SELECT COUNT(*) FROM players", {}, &rows, error) || rows.empty() || !rows[0][0]) return -1;
    return std::stoi(*rows[0][0]);
}

bool LogInPromptInFront() {
    ScreenManager* screens = ScreenManager::Manager();
    return screens &&
           dynamic_cast<FirstLoginScreen*>(screens->CurrentTopmostScreen(ScreenManager::ScreenGroup::Normal));
}

TEST_F(SavedDataTest, AnUnreadableDeviceCredentialMakesNoNewPlayerAndAsksToLogIn) {
    const std::string credential = run.dataFolder() + "/device_credential.json";
    ASSERT_TRUE(Files::FileExists(credential));
    const auto before = Bytes(credential);
    const int players = Players(run.dataFolder());
    ASSERT_GE(players, 1);
    for (bool readable : {true, false}) {
        SCOPED_TRACE(readable ? "readable" : "unreadable");
        Files::SetReadFailureHookForTests(
            [credential, readable](const std::string& p) -> std::optional<std::string> {
                if (!readable && p == credential) return std::string("Input/output error");
                return std::nullopt;
            });
        run.Start();
        const bool prompted = run.FramesUntil(LogInPromptInFront, 600);
        run.Frames(120);
        run.Quit();
        Files::SetReadFailureHookForTests(nullptr);
        EXPECT_EQ(prompted, !readable);
        EXPECT_EQ(Players(run.dataFolder()), players);
        EXPECT_EQ(Bytes(credential), before);
    }
}

}  // namespace
