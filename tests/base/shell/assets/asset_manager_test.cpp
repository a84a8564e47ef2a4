/*
 * Tests loading from the built asset folder and the manager that fills its lists from it, measures
 * fonts and warms up sprites and effects over several frames. The loader tests need the asset
 * folder but no manager. The manager tests share a fixture that builds the manager on an inactive
 * object, lets a test change its fields and then activates it. Warm-up waits until CanPreload is
 * set and advances as the test steps the game. Hooks and templates are static, so the fixture
 * clears them after each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/shell/managers/asset_folder.h"
#include "base/shell/managers/asset_manager.h"
#include "base/shell/screens/screen_templates.h"
#include "engine/core/files.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/templates.h"
#include "engine/core/time.h"
#include "engine/input/screen.h"
#include "engine/render/font.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite.h"
#include "engine/render/texture_2d.h"
#include "engine/ui/image.h"
#include "engine_test/headless_engine.h"

namespace {

// The build writes the made assets next to the programs; the tests find them from there.
TEST(AssetFolderTest, LoadsTheMadeAssetsByName) {
    ASSERT_FALSE(AssetFolder::Path().empty()) << "the build's asset step has not run";
    // The folder is part of the key but not of the resulting name.
    const SpriteAsset frame = AssetFolder::LoadSprite("ui/dialog_frame");
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame.name, "dialog_frame");
    EXPECT_EQ(frame.sprite->rect().width, 96.0f);
    // Compares pointers, not pictures: the second load has to return the very sprite that frame
    // still holds.
    EXPECT_EQ(AssetFolder::LoadSprite("ui/dialog_frame").sprite, frame.sprite) << "loaded once, shared";

    // A clip set is asked for by its base name and gathers the numbered clips, here starting with
    // purr_1.
    const auto purr = AssetFolder::LoadClipSet("amoeba/purr");
    ASSERT_EQ(purr.size(), 3u);
    EXPECT_EQ(purr[0]->name(), "purr_1");
    EXPECT_GT(purr[0]->length(), 0.5f);

    const auto names = AssetFolder::LoadText("names/female_first_names");
    ASSERT_TRUE(names);
    // The line break in the search makes the name end its line, so a longer name beginning with
    // the same letters does not count.
    EXPECT_NE(names->text.find("Emma\n"), std::string::npos);
}

// A folder's pictures are decoded together; each is the picture its own file holds, as a sprite
// loaded alone would be, in name order, and loaded once.
TEST(AssetFolderTest, AFolderLoadedAtOnceHoldsEachFilesOwnPictureInNameOrder) {
    ASSERT_FALSE(AssetFolder::Path().empty()) << "the build's asset step has not run";
    engine::Resources::UnloadUnusedAssets();  // nothing of the folder is left loaded from before
    const std::vector<SpriteAsset> icons = AssetFolder::LoadSprites("store");
    // Keeps the loop below from passing on an empty or nearly empty folder.
    ASSERT_GE(icons.size(), 10u);
    for (size_t i = 0; i < icons.size(); ++i) {
        SCOPED_TRACE(icons[i].name);
        ASSERT_TRUE(icons[i]);
        if (i > 0) {
            // Strictly rising names also rule out the same picture appearing twice.
            EXPECT_LT(icons[i - 1].name, icons[i].name);
        }
        const auto bytes = engine::Files::ReadAllBytes(
            engine::Files::Combine(AssetFolder::Path(), "sprites/store/" + icons[i].name + ".png"));
        ASSERT_TRUE(bytes);
        // Decodes the same file by itself, as the reference for the picture that came out of the
        // joint load.
        const auto alone = engine::Texture2D::FromImageBytes(*bytes);
        ASSERT_TRUE(alone);
        // The pixels are reached through Texture2D, so the sprite's texture is cast to it first.
        const auto* texture = dynamic_cast<const engine::Texture2D*>(icons[i].sprite->texture().get());
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->width(), alone->width());
        EXPECT_EQ(texture->height(), alone->height());
        EXPECT_EQ(texture->format(), alone->format());
        // Compares the raw pixels, so a picture that ended up under another file's name fails even
        // when the sizes agree.
        EXPECT_TRUE(std::ranges::equal(texture->GetRawTextureData(), alone->GetRawTextureData()));
        EXPECT_EQ(icons[i].sprite->rect().width, float(alone->width()));
        EXPECT_EQ(icons[i].sprite->pixelsPerUnit(), 100.0f);
        // Loading the sprite singly afterwards must find the one the folder load made, so both
        // ways share what is loaded.
        EXPECT_EQ(AssetFolder::LoadSprite("store/" + icons[i].name).sprite, icons[i].sprite);
    }
}

// A missing asset is no fatal error: each loader returns the empty value of its own kind and logs
// the name as it was asked for.
TEST(AssetFolderTest, MissingAssetsAreLoggedAndEmpty) {
    engine::LogCapture log;
    EXPECT_FALSE(AssetFolder::LoadSprite("ui/no_such_sprite"));
    EXPECT_EQ(AssetFolder::LoadClip("amoeba/no_such_clip"), nullptr);
    EXPECT_TRUE(AssetFolder::LoadClipSet("amoeba/nothing").empty());
    EXPECT_FALSE(AssetFolder::LoadText("names/nobody"));
    EXPECT_TRUE(log.Contains("Missing sprite asset: ui/no_such_sprite"));
    EXPECT_TRUE(log.Contains("Missing text asset: names/nobody"));
}

class AssetManagerTest : public engine_test::EngineTest {
protected:
    // These statics outlive a test. The warm-up test's name hook refers to a local vector, so a
    // hook left in place would write to a vector that is gone.
    void TearDown() override {
        AssetManager::initializeNameGenerator = nullptr;
        AssetManager::nameGeneratorInitialized = nullptr;
        AssetManager::ClearWarmUpTemplates();
        engine::Templates::Clear();
    }
    // Adds the component while the object is inactive, so that setUp can change its fields before
    // activation starts the manager. Calling setUp afterwards would be too late for the queue and
    // the fonts. Without a setUp the defaults stand.
    AssetManager& Make(const std::function<void(AssetManager&)>& setUp = {}) {
        auto& go = engine::GameObject::Create("Assets");
        go.SetActive(false);
        auto& manager = go.AddComponent<AssetManager>();
        if (setUp) setUp(manager);
        go.SetActive(true);
        return manager;
    }
};

TEST_F(AssetManagerTest, FillsItsListsFromTheAssetFolder) {
    auto& assets = Make();
    EXPECT_EQ(AssetManager::Manager(), &assets);
    for (const auto* set :
         {&assets.amoebaClipPurr, &assets.amoebaClipHappy, &assets.amoebaClipAngry, &assets.amoebaClipExcited,
          &assets.amoebaClipCurious, &assets.amoebaClipEffort, &assets.amoebaClipEating})
        EXPECT_EQ(set->size(), 3u);
    EXPECT_GE(assets.pianoSongs.size(), 5u);
    ASSERT_TRUE(assets.maleNamesAsset && assets.lastNamesAsset);
    EXPECT_TRUE(assets.babysitGiveCoinsDisabled);
    EXPECT_EQ(assets.GetGenderIcon(AssetManager::genderFemale), assets.femaleIcon.sprite);
    EXPECT_EQ(assets.GetGenderIcon(1), assets.maleIcon.sprite);
    // Filling the lists is not the warm-up; the manager counts as loaded only when that has ended.
    EXPECT_FALSE(assets.isSingletonLoaded);
    // The weight is half the number of queued sprites, so a queue of 200 weighs 100.
    EXPECT_FLOAT_EQ(assets.singletonLoadingWeight, float(assets.initialTotalSpritesToPreload()) * 0.5f);
}

TEST_F(AssetManagerTest, IconLookUpsStripFolderAndExtensionAndFallBackAsAsked) {
    auto& assets = Make();
    // The folder and ".png" are dropped before the search, which leaves item_foodapple. The second
    // argument chooses between the unknown badge and null when nothing matches.
    const auto apple = assets.GetStoreIcon("icons/item_foodapple.png", false);
    ASSERT_NE(apple, nullptr);
    EXPECT_EQ(assets.GetStoreIcon("item_nothing", true), assets.unknownBadge.sprite);
    EXPECT_EQ(assets.GetStoreIcon("item_nothing", false), nullptr);
    EXPECT_EQ(assets.GetBadgeIcon("badge_none"), assets.unknownBadge.sprite);
    EXPECT_EQ(assets.GetTutorialIcon("item_foodapple"), apple) << "falls back on the store icons";
    EXPECT_EQ(assets.GetTutorialIcon("item_nothing"), nullptr) << "never the unknown badge";

    // An empty slot at the front makes the search meet it before the apple. It must be logged and
    // passed over, not end the search.
    assets.storeIcons.insert(assets.storeIcons.begin(), SpriteAsset{});
    engine::LogCapture log;
    EXPECT_EQ(assets.GetStoreIcon("item_foodapple", false), apple);
    EXPECT_TRUE(log.Contains("Found null Sprite while searching for: item_foodapple"));
}

TEST_F(AssetManagerTest, FontSizeIsTheLargestWhoseLineFitsTheHeightFraction) {
    // Set before the manager is made, because the fonts are measured against the height of the
    // screen at that time.
    engine::Screen::SetResolution(600, 1000);
    auto& assets = Make();
    const auto* title = assets.GetFontInfo(AssetManager::FontType::Title);
    ASSERT_NE(title, nullptr);
    ASSERT_TRUE(title->font);
    // The title takes 0.05 of the height: 0.05 × 1000 = 50 pixels.
    EXPECT_FLOAT_EQ(assets.FontTypeScreenHeight(AssetManager::FontType::Title), 50.0f);
    EXPECT_GT(title->fontSize, 20);
    EXPECT_LE(title->font->lineHeight(title->fontSize), 50);
    // Tests two sizes up, so a result one step below the very largest fitting size still passes.
    EXPECT_GT(title->font->lineHeight(title->fontSize + 2), 50);
}

// The title's slot is 0.05 of the screen height: 36 pixels on a 1280 x 720 screen.
TEST_F(AssetManagerTest, FontsAreMeasuredForTheScreenOfTheRunAndAgainAfterAResize) {
    engine::Screen::SetResolution(1280, 720);
    auto& assets = Make();
    const auto* title = assets.GetFontInfo(AssetManager::FontType::Title);
    ASSERT_TRUE(title && title->font);
    EXPECT_LE(title->font->lineHeight(title->fontSize), 36);
    EXPECT_GT(title->font->lineHeight(title->fontSize + 2), 36);
    // A copy is needed, because title points at the manager's own entry and that changes with the
    // resize below.
    const int landscapeSize = title->fontSize;

    engine::Screen::SetResolution(720, 1280);
    // The manager takes up the new resolution during a step, so without one the old size would
    // still stand.
    game.Step();

    // 64 pixels of slot now.
    EXPECT_GT(title->fontSize, landscapeSize);
    EXPECT_LE(title->font->lineHeight(title->fontSize), 64);
    EXPECT_GT(title->font->lineHeight(title->fontSize + 2), 64);
}

// The styles' fonts are measured side by side; each style gets the size, and each font the
// atlas, that measuring the styles one after another on fonts of their own gives.
TEST_F(AssetManagerTest, FontsMeasuredSideBySideComeOutAsMeasuredOneAfterAnother) {
    engine::Screen::SetResolution(1280, 720);
    const std::string regularPath = engine::Font::SystemFontPath("DejaVuSans.ttf");
    const std::string boldPath = engine::Font::SystemFontPath("DejaVuSans-Bold.ttf");
    // Builds the same four styles on whichever pair of fonts is given. Two styles share each font,
    // so styles measured side by side also meet in one atlas.
    auto styles = [](std::shared_ptr<engine::Font> regular, std::shared_ptr<engine::Font> bold) {
        using Type = AssetManager::FontType;
        return std::vector<AssetManager::FontInfo>{
            {bold, engine::FontStyle::Normal, 0.05f, Type::Title, 0},
            {regular, engine::FontStyle::Normal, 0.035f, Type::Content, 0},
            {regular, engine::FontStyle::Italic, 0.028f, Type::SubContent, 0},
            {bold, engine::FontStyle::Normal, 0.04f, Type::Button, 0}};
    };
    const auto regular = engine::Font::Load(regularPath), bold = engine::Font::Load(boldPath);
    // Both fonts come from the system, so a machine without them skips the test.
    if (!regular || !bold) GTEST_SKIP() << "no system font";
    auto& assets = Make([&](AssetManager& m) { m.cachedFontDefinitions = styles(regular, bold); });

    // Loaded a second time so that the reference has atlases of its own; measuring on the
    // manager's fonts would compare an atlas with itself.
    const auto aloneRegular = engine::Font::Load(regularPath), aloneBold = engine::Font::Load(boldPath);
    std::map<AssetManager::FontType, AssetManager::FontInfo> alone;
    for (const AssetManager::FontInfo& info : styles(aloneRegular, aloneBold)) alone[info.fontType] = info;
    // Measures one style after another, in the order of the FontType values by which the map is
    // sorted.
    for (auto& [type, info] : alone) info.Preload(nullptr, nullptr, true);

    for (const auto& [type, info] : alone) {
        SCOPED_TRACE(int(type));
        const AssetManager::FontInfo* measured = assets.GetFontInfo(type);
        ASSERT_NE(measured, nullptr);
        EXPECT_GT(measured->fontSize, 10);
        EXPECT_EQ(measured->fontSize, info.fontSize);
    }
    for (const auto& [font, fontAlone] : {std::pair{regular, aloneRegular}, std::pair{bold, aloneBold}}) {
        EXPECT_EQ(font->atlas()->width(), fontAlone->atlas()->width());
        EXPECT_EQ(font->atlas()->height(), fontAlone->atlas()->height());
        // Equal pixels mean that the glyphs were also placed at the same spots, which depends on
        // the order in which they were added.
        EXPECT_TRUE(
            std::ranges::equal(font->atlas()->GetRawTextureData(), fontAlone->atlas()->GetRawTextureData()));
    }
}

TEST_F(AssetManagerTest, WarmUpRunsAtMostFourBatchesThenReportsLoaded) {
    engine::Templates::Register("warm image",
                                [](engine::GameObject& root) { root.AddComponent<engine::ui::Image>(); });
    engine::Templates::Register(
        "warm effect", [](engine::GameObject& root) { root.AddComponent<engine::ParticleSystem>(); });
    const SpriteAsset sprite = AssetFolder::LoadSprite("ui/button");
    std::vector<std::string> handedOver;
    // The hook gets the female, male and last names in that order. An absent asset is noted as an
    // empty name, so the comparison at the end would show it.
    AssetManager::initializeNameGenerator = [&](const TextAsset* f, const TextAsset* m, const TextAsset* l) {
        for (const TextAsset* t : {f, m, l}) handedOver.push_back(t ? t->name : "");
    };
    auto& assets = Make([&](AssetManager& m) {
        // A hundred extra slots make the queue far longer than four batches can empty, so it is
        // the batch limit that ends the warm-up.
        m.preloadSprites.assign(100, sprite);
        m.preloadImagePrefabs = {"warm image"};
        m.preloadParticleSystems = {"warm effect", "warm effect"};
    });
    const int total = assets.initialTotalSpritesToPreload();
    // Preloads, genders, store (one per row of the item table, and the "Free Coins!" row's coin),
    // health and hint icons, the twenty level badges, the unknown and not-available badges,
    // babysitting.
    EXPECT_EQ(total, 100 + 2 + 56 + 1 + 4 + 23 + 20 + 2 + 4) << "empty slots count too";
    // CanPreload is still off, so these steps must leave the queue alone.
    game.Step(3);
    EXPECT_EQ(int(assets.spritesStillToPreload()), total) << "nothing happens before its turn";

    double clock = 0;
    // The time moves only when it is read, so the size of a batch depends on the number of
    // readings and not on the speed of the machine.
    engine::Time::SetRealClock([&] { return clock += 0.004; });  // each look at the clock costs 4 ms
    assets.CanPreload = true;
    std::vector<int> queued;
    std::vector<float> percent;
    // The frame limit makes a warm-up that never ends fail the check below instead of hanging the
    // test.
    for (int frame = 0; frame < 8 && !assets.isSingletonLoaded; ++frame) {
        game.Step();
        queued.push_back(int(assets.spritesStillToPreload()));
        percent.push_back(assets.singletonLoadingPercentComplete);
    }
    ASSERT_TRUE(assets.isSingletonLoaded);
    EXPECT_EQ(queued.size(), 5u) << "four batches, then the finish";
    // Each batch takes 15 sprites: a queue of 212 goes to 197 after the first and to 152 after the
    // fourth.
    EXPECT_EQ(queued[0], total - 15);
    EXPECT_EQ(queued[3], total - 60);
    // Sprites make up 90 of the 100 points. 60 of 212 gives about 25.5, and the finish then jumps
    // to 100 with sprites still queued.
    EXPECT_NEAR(percent[3], 60.0f / float(total) * 90.0f, 1e-3f) << "no names yet, 90 for the sprites";
    EXPECT_EQ(assets.singletonLoadingPercentComplete, 100.0f);
    EXPECT_EQ(handedOver, (std::vector<std::string>{"female_first_names", "male_first_names", "last_names"}));
}

TEST_F(AssetManagerTest, WithoutEffectCopiesTheWarmUpEndsAtOnce) {
    // The named template is not registered, so no effect copy can be made and there is nothing to
    // spread over frames.
    auto& assets = Make([](AssetManager& m) { m.preloadParticleSystems = {"missing template"}; });
    assets.CanPreload = true;
    game.Step();
    EXPECT_TRUE(assets.isSingletonLoaded);
    EXPECT_EQ(int(assets.spritesStillToPreload()), assets.initialTotalSpritesToPreload()) << "none warmed up";
    // This test sets no name hook, yet the names must count as handed over, or loading would not
    // be complete.
    EXPECT_TRUE(assets.namesHandedOver());
    EXPECT_EQ(assets.singletonLoadingPercentComplete, 100.0f);
}

TEST_F(AssetManagerTest, TheGamesTemplateWarmsUpInTheShellsImageOnItsOwnCanvas) {
    ScreenTemplates::Register();  // brings the warm-up image
    engine::Templates::Register(
        "later effect", [](engine::GameObject& root) { root.AddComponent<engine::ParticleSystem>(); });
    // The effect has to be added before the template is instantiated, since BuildTemplate runs at
    // that point and puts the added names into the manager's list.
    AssetManager::AddWarmUpEffectTemplate("later effect");
    engine::Templates::Register("Assets", AssetManager::BuildTemplate);
    engine::GameObject* made = engine::Templates::Instantiate("Assets");
    ASSERT_NE(made, nullptr);
    auto* assets = made->GetComponent<AssetManager>();
    ASSERT_NE(assets, nullptr);
    EXPECT_EQ(assets->preloadImagePrefabs, std::vector<std::string>{ScreenTemplates::warmUpImage});
    EXPECT_EQ(assets->preloadParticleSystems, std::vector<std::string>{"later effect"});
    engine::Transform* canvas = made->transform().Find("PreloadCanvas");
    ASSERT_NE(canvas, nullptr);
    // Kept for the comparison at the end, which shows that the queue really went down.
    const size_t queued = assets->spritesStillToPreload();
    ASSERT_GT(queued, 0u);

    assets->CanPreload = true;
    // Each batch's sprites are shown in copies of the warm-up image under the canvas.
    int shown = 0;
    for (int frame = 0; frame < 10 && !assets->isSingletonLoaded; ++frame) {
        game.Step();
        // Looks after each step, because the canvas is hidden at the end. An image that stays for
        // several frames is counted again each time, so only a total above zero has a meaning.
        for (int i = 0; i < canvas->childCount(); ++i)
            if (auto* image = canvas->GetChild(i)->gameObject().GetComponent<engine::ui::Image>();
                image && image->sprite)
                ++shown;
    }

    EXPECT_GT(shown, 0);
    EXPECT_LT(assets->spritesStillToPreload(), queued);

    EXPECT_TRUE(assets->isSingletonLoaded);
    // The canvas is switched off when loading ends, so the warm-up images do not stay on the
    // screen.
    EXPECT_FALSE(canvas->gameObject().activeSelf());
}

TEST_F(AssetManagerTest, SecondCopyDestroysItselfQuietly) {
    auto& first = Make();
    // Capturing starts after the first manager is made, so only what the second one logs can fail
    // the test.
    engine::LogCapture log;
    Make();
    game.Step();
    // The newcomer has to give way: code that already holds the first manager must find it still
    // in place.
    EXPECT_EQ(AssetManager::Manager(), &first);
    EXPECT_FALSE(log.Contains("ERROR: Found multiple copies of"));
}

}  // namespace
