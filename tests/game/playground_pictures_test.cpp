// The playground's pictures decoded ahead when a reminder opens it: the entry takes them as its
// files give them, a game that ends while they are decoded stops their workers, the pictures of
// an enclosure's own items are among them, and one the start had loaded already is kept for the
// entry rather than dropped and decoded again. The same pictures decoded while the home screen is
// in front: the playground its list opens takes them, and a player who goes elsewhere, or stays on
// the home screen for minutes, leaves nothing held.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine_test/temp_folder.h"
#include "game_run/game_run.h"
#include "game_run/visibility.h"
#include "online_play.h"
#include "sprite_files.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/enclosure/amoeba_pond.h"
#include "world/playground/playground_pictures.h"

namespace {

using game_run::GameRun;

// The new player's first pond played, then the game left: the enclosure a reminder opens.
std::string PlayedFirstPond(GameRun& run) {
    run.Start();
    const bool played = run.PlayFirstPond();
    const std::string enclosure = played ? run.FirstEnclosure() : std::string();
    run.Quit();
    return enclosure;
}

TEST(PlaygroundPictures, AReminderEntryTakesThePicturesItsFilesGiveAndAQuitWhileTheyAreDecodedStopsThem) {
    GameRun run;
    const std::string enclosure = PlayedFirstPond(run);
    ASSERT_FALSE(enclosure.empty());

    // Ended a frame after the start has begun decoding the playground's pictures.
    run.Start("screen=playground;enclosure=" + enclosure);
    run.Frames(2);
    run.Quit();

    run.Start("screen=playground;enclosure=" + enclosure);
    ASSERT_TRUE(run.FramesUntil(game_run::InPlay, 1800));
    game_run::ExpectEachSpriteIsItsFile(PlaygroundPictures::OfEveryEntry());
}

TEST(PlaygroundPictures, NameThePicturesOfTheItemsAnEnclosureHolds) {
    GameRun run;
    run.Start();
    const std::vector<std::string> names = PlaygroundPictures::OfEveryEntry();
    for (const char* item : {"items/bed_ring", "items/ball_striped", "items/ball_zork"}) {
        SCOPED_TRACE(item);
        EXPECT_NE(std::find(names.begin(), names.end(), item), names.end());
    }
    run.Quit();
}

TEST(PlaygroundPictures, APictureTheStartLoadedBeforeTheReminderEntryIsTheOneTheEntryTakes) {
    GameRun run;
    const std::string enclosure = PlayedFirstPond(run);
    ASSERT_FALSE(enclosure.empty());

    run.Start("screen=playground;enclosure=" + enclosure);
    run.Frames(2);
    // The amoebas' dirt is loaded by the main scene's templates before the playground's pictures
    // are named; only a weak hold here, so that the test keeps nothing alive itself.
    const std::weak_ptr<engine::Sprite> loaded = AssetFolder::LoadedSprite("amoeba/dirt").sprite;
    ASSERT_FALSE(loaded.expired());
    ASSERT_TRUE(run.FramesUntil(game_run::InPlay, 1800));
    const std::shared_ptr<engine::Sprite> taken = AssetFolder::LoadedSprite("amoeba/dirt").sprite;
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken, loaded.lock());
    game_run::ExpectEachSpriteIsItsFile({"amoeba/dirt"});
    run.Quit();
}

// The made assets copied into a folder of the test's own; the made assets are in use again after
// the test.
class CopiedAssets {
public:
    CopiedAssets() : made_(AssetFolder::Path()) {
        std::filesystem::copy(
            made_, folder_.path(),
            std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    }
    ~CopiedAssets() { AssetFolder::SetPath(made_); }
    CopiedAssets(const CopiedAssets&) = delete;
    CopiedAssets& operator=(const CopiedAssets&) = delete;

    void Use() const { AssetFolder::SetPath(folder_.path()); }
    std::filesystem::path Sprite(const std::string& name) const {
        return std::filesystem::path(folder_.path()) / "sprites" / (name + ".png");
    }

private:
    std::string made_;
    engine_test::TempFolder folder_;
};

// The home screen's row of the one enclosure, once the home screen lists it and has settled.
EnclosureAmoebasListEntry* SettledRow(GameRun& run) {
    EnclosureAmoebasListEntry* row = nullptr;
    const bool listed = run.FramesUntil(
        [&] {
            AmoebaHomeScreen* home = online_play::HomeInFront();
            auto rows = home && home->amoebasList ? home->amoebasList->Rows()
                                                  : std::vector<EnclosureAmoebasListEntry*>{};
            row = rows.size() == 1 ? rows[0] : nullptr;
            return row != nullptr;
        },
        900);
    if (!listed) return nullptr;
    run.Frames(30);
    return row;
}

TEST(PlaygroundPictures, AnEntryFromTheHomeScreenTakesThePicturesDecodedWhileTheHomeScreenWasInFront) {
    const CopiedAssets assets;
    GameRun run;
    ASSERT_TRUE(run.StartAfterFirstPond([&] { assets.Use(); }));
    // Ended in the home screen's first frames, while they are decoded.
    ASSERT_TRUE(run.FramesUntil([] { return online_play::HomeInFront() != nullptr; }, 900))
        << online_play::Stack();
    run.Frames(1);
    EXPECT_TRUE(PlaygroundPicturesAhead::Held());
    run.Quit();
    EXPECT_FALSE(PlaygroundPicturesAhead::Held());

    run.Start();
    EnclosureAmoebasListEntry* row = SettledRow(run);
    ASSERT_NE(row, nullptr) << online_play::Stack();
    EXPECT_TRUE(game_run::Seen(row->gameObject())) << "the enclosure's row on the home screen";
    ASSERT_TRUE(PlaygroundPicturesAhead::Held());
    PlaygroundPicturesAhead::AwaitDecoding();

    // The files of the pictures not loaded yet are taken away: the playground can only have them
    // from what was decoded while the home screen was in front.
    const engine_test::TempFolder aside;
    std::vector<std::string> away;
    for (const std::string& name : PlaygroundPictures::OfEveryEntry()) {
        if (AssetFolder::LoadedSprite(name) || std::find(away.begin(), away.end(), name) != away.end())
            continue;
        const std::filesystem::path file = assets.Sprite(name),
                                    kept = std::filesystem::path(aside.path()) / name;
        std::filesystem::create_directories(kept.parent_path());
        std::filesystem::rename(file, kept);
        away.push_back(name);
    }
    for (const char* name : {"enclosure_background", "amoeba/dirt", "items/bed_ring"}) {
        SCOPED_TRACE(name);
        EXPECT_NE(std::find(away.begin(), away.end(), name), away.end()) << "not loaded on the home screen";
    }

    engine::LogCapture log;
    ASSERT_TRUE(run.Play(online_play::TapOn(engine::ui::RectTransform::Of(row->gameObject()))));
    ASSERT_TRUE(run.FramesUntil(game_run::InPlay, 900)) << online_play::Stack();
    EXPECT_FALSE(log.Contains("Missing sprite asset")) << "a picture read from its file at the entry";
    std::vector<std::string> taken;
    for (const std::string& name : away)
        if (AssetFolder::LoadedSprite(name)) taken.push_back(name);
    for (const char* name : {"enclosure_background", "amoeba/dirt", "items/bed_ring"}) {
        SCOPED_TRACE(name);
        EXPECT_NE(std::find(taken.begin(), taken.end(), name), taken.end()) << "taken by the entry";
    }
    for (AmoebaMaker* amoeba : game_run::LiveAmoebas()) EXPECT_TRUE(game_run::Seen(amoeba->gameObject()));

    // The playground has started: what it did not take is let go.
    run.Frames(11);
    EXPECT_FALSE(PlaygroundPicturesAhead::Held());

    for (const std::string& name : away)
        std::filesystem::rename(std::filesystem::path(aside.path()) / name, assets.Sprite(name));
    game_run::ExpectEachSpriteIsItsFile(taken);
    run.Quit();
}

// A player who leaves the home screen for anything but a playground, or who stays on it for over
// two minutes, leaves none of the playground's pictures held.
TEST(PlaygroundPictures, AHomeScreenLeftForElsewhereOrLeftAloneForMinutesHoldsNothing) {
    struct Case {
        const char* name;
        std::function<void(GameRun&, AmoebaHomeScreen&)> away;
    };
    const Case cases[] = {
        {"the pond",
         [](GameRun& run, AmoebaHomeScreen& home) {
             ASSERT_TRUE(run.Play(online_play::TapOn(home.catchAmoebasButton)));
             ASSERT_TRUE(
                 run.FramesUntil([] { return dynamic_cast<AmoebaPond*>(game_run::ScreenInFront()); }, 300))
                 << online_play::Stack();
         }},
        {"two minutes on the home screen",
         [](GameRun& run, AmoebaHomeScreen&) {
             run.UseFrameTime(1.0f);
             run.Frames(121);
             EXPECT_NE(online_play::HomeInFront(), nullptr) << online_play::Stack();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameRun run;
        ASSERT_TRUE(run.StartAfterFirstPond());
        ASSERT_NE(SettledRow(run), nullptr) << online_play::Stack();
        ASSERT_TRUE(PlaygroundPicturesAhead::Held());
        c.away(run, *online_play::HomeInFront());
        if (HasFatalFailure()) return;
        run.Frames(1);
        EXPECT_FALSE(PlaygroundPicturesAhead::Held());
        run.Quit();
    }
}

}  // namespace
