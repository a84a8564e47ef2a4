// Each toy and board game comes into the game through the one entry of its folder in the toy
// list: called alone, the entry builds the toy's behaviour in the amoebas' catalogue and adds its
// exposure row, and in the running game the toy's row reads in the store, chosen by the player.
// A toy planted by the tests (planted_toy/) comes in the same way: its folder's store row and its
// one entry bring it into the item table, the catalogue, the exposure table and the store.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "activities/economy/inventory_manager.h"
#include "activities/economy/store/store_items_list.h"
#include "activities/economy/store/store_screen.h"
#include "aim_at_items.h"
#include "backend/purchase_service.h"
#include "base/online_events/brick_client_manager.h"
#include "engine/core/files.h"
#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "engine/render/image_codec.h"
#include "engine/ui/text.h"
#include "engine_test/temp_folder.h"
#include "game_run/game_run.h"
#include "game_run/store_rows.h"
#include "game_run/visibility.h"
#include "ledger.h"
#include "online_play.h"
#include "planted_toy/planted_toy.h"
#include "startup/toy_features.h"
#include "world/amoeba/behaviour/behavior_catalogue.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/life/scene/amoeba_exposure_info.h"

namespace {

using game_run::GameRun;

// How a toy stimulates an amoeba: the start of its forward duration, the start of its top
// contribution and the end of its worn-off one.
struct Exposure {
    float forwardFrom, maxFrom, minTo;
};

struct ToyCase {
    const char* feature;
    const char* sku;         // or the template of a visitor
    const char* storeTitle;  // empty: not sold in the store
    const char* behaviour;   // empty: the amoebas have no behaviour of their own for it
    std::optional<Exposure> exposure;
};

const ToyCase toyCases[] = {
    {"board games", "item_tictactoe", "Tic-Tac-Toe", "TicTacToe", std::nullopt},
    {"board games", "item_cardmatch", "Card Match", "Card Match", std::nullopt},
    {"2048", "item_2048", "2048", "2048", std::nullopt},
    {"pong", "item_pong", "Pong", "Pong", Exposure{259200, 2, 1.75f}},
    {"whack-a-mole and piano", "item_whackamole", "Whack-A-Mole", "Whack-A-Mole", std::nullopt},
    {"whack-a-mole and piano", "item_piano", "Piano", "Piano", Exposure{259200, 1.5f, 1.25f}},
    {"microscope", "item_microscope", "Microscope", "Microscope", std::nullopt},
    {"television", "item_tv", "Television", "Watch TV", Exposure{259200, 1.5f, 1.25f}},
    {"desk", "item_officedesk", "Office Desk", "Desk", std::nullopt},
    {"drawing book", "item_drawingbook", "Drawing Book", "Draw", Exposure{259200, 1.5f, 1.5f}},
    {"drawing book", "item_crayon", "Crayon", "", Exposure{259200, 0.3f, 0.25f}},
    {"book", "item_book", "Book", "Read Book", Exposure{259200, 1, 0.75f}},
    {"phone", "item_phone", "Phone", "Phone", Exposure{259200, 1, 1}},
    {"aquarium", "item_fishaquarium", "Fish Aquarium", "Aquarium", std::nullopt},
    {"pachinko", "item_pachinko", "Pachinko", "Pachinko", Exposure{259200, 1.5f, 1.25f}},
    {"punching bag", "item_pokerbag", "Punching Bag", "Punching Bag", Exposure{172800, 0.3f, 0.25f}},
    {"rotating gate and cube", "item_rotatinggate", "Rotating Gate", "", Exposure{172800, 0.3f, 0.25f}},
    {"rotating gate and cube", "item_rotatingcube", "Rotating Cube", "", Exposure{172800, 0.3f, 0.25f}},
    // Its worn-off range falls to 0.1, below its lower end.
    {"boombox", "item_boombox", "Boombox", "Dance", Exposure{259200, 1, 0.1f}},
    {"bobble head", "item_bobblehead", "Bobble Head", "Bobble Head", std::nullopt},
    {"bubble blower", "item_bubbleblower", "Bubble Blower", "Bubble Blower", std::nullopt},
    {"spinning ride", "item_spinningride", "Spinning Ride", "Spinning Ride", std::nullopt},
    {"snails", "item_snail", "Snail", "Snail", std::nullopt},
    {"snails", "item_zork", "Zork", "", std::nullopt},
    {"wildlife", "item_hummingbirdfeeder", "Hummingbird Feeder", "", std::nullopt},
    {"wildlife", "visitor_hummingbird", "", "", std::nullopt},
    {"alien ship", "visitor_alienship", "", "", std::nullopt},
    {"insects", "item_mpomopoplinsect", "", "Insect Avoid", std::nullopt},
};

// The catalogue and the exposure table as the game had them, put back at the end of the test
// whatever it did to them.
class SavedTables {
public:
    SavedTables()
        : rows_(BehaviorCatalogue::Rows()),
          feedingRows_(BehaviorCatalogue::FeedingOnlyRows()),
          exposure_(AmoebaExposureInfo::itemExposureInfo()) {}
    ~SavedTables() {
        BehaviorCatalogue::Reset();
        for (const BehaviorCatalogue::Row& row : rows_) BehaviorCatalogue::AddRow(row);
        for (const BehaviorCatalogue::Row& row : feedingRows_)
            BehaviorCatalogue::SetFactory(row.displayName, row.factory);
        AmoebaExposureInfo::Reset();
        for (const auto& [sku, info] : exposure_) AmoebaExposureInfo::Register(sku, info);
    }

private:
    std::vector<BehaviorCatalogue::Row> rows_, feedingRows_;
    std::vector<std::pair<std::string, ItemExposureInfo>> exposure_;
};

// Whether the catalogue's row of that name makes the behaviour itself, not the stand-in of a row
// nobody registered; false without the row.
bool Built(const std::string& name, BehaviorManager& manager) {
    for (const BehaviorCatalogue::Row& row : BehaviorCatalogue::Rows())
        if (row.displayName == name) {
            std::unique_ptr<BaseBehavior> made = row.factory(manager);
            return made && !dynamic_cast<UnbuiltBehavior*>(made.get());
        }
    return false;
}

const ToyFeature* FeatureNamed(const std::string& name) {
    for (const ToyFeature& feature : ToyFeatures::List())
        if (feature.name == name) return &feature;
    return nullptr;
}

TEST(ToyFeatures, EachToysOneEntryBuildsItsBehaviourAndExposureRowAndItsStoreRowIsChosen) {
    GameRun run;
    ASSERT_TRUE(game_run::StartAfterFirstPondWithCoins(run, 0));
    online_play::IntoTheEnclosure(run);
    ASSERT_TRUE(game_run::InPlay());
    std::vector<BehaviorManager*> managers = engine::GameObject::FindObjectsOfType<BehaviorManager>(false);
    ASSERT_FALSE(managers.empty());
    BehaviorManager& manager = *managers.front();

    // Every entry of the list has its cases, and every case its entry.
    for (const ToyFeature& feature : ToyFeatures::List()) {
        bool covered = false;
        for (const ToyCase& toy : toyCases) covered |= feature.name == toy.feature;
        EXPECT_TRUE(covered) << feature.name;
    }
    {
        SavedTables saved;
        for (const ToyCase& toy : toyCases) {
            SCOPED_TRACE(toy.sku);
            const ToyFeature* feature = FeatureNamed(toy.feature);
            ASSERT_NE(feature, nullptr) << toy.feature;
            BehaviorCatalogue::Reset();
            AmoebaExposureInfo::Reset();
            const std::string behaviour = toy.behaviour;
            if (!behaviour.empty()) {
                EXPECT_FALSE(Built(behaviour, manager));
            }
            EXPECT_EQ(AmoebaExposureInfo::Find(toy.sku), nullptr);

            feature->registerToy();
            EXPECT_TRUE(engine::Templates::Has(toy.sku));
            if (!behaviour.empty()) {
                EXPECT_TRUE(Built(behaviour, manager)) << behaviour;
            }
            const ItemExposureInfo* exposure = AmoebaExposureInfo::Find(toy.sku);
            ASSERT_EQ(exposure != nullptr, toy.exposure.has_value());
            if (!exposure) continue;
            EXPECT_FLOAT_EQ(exposure->fullForwardDuration.a, toy.exposure->forwardFrom);
            EXPECT_FLOAT_EQ(exposure->maxContribution.a, toy.exposure->maxFrom);
            EXPECT_FLOAT_EQ(exposure->minContribution.b, toy.exposure->minTo);
            EXPECT_FLOAT_EQ(exposure->fullBackwardDuration.a, 86400);
            EXPECT_FLOAT_EQ(exposure->additionalMinContributionK.a, 0.08f);
        }
    }
    // The whole game's tables are back: the world's rows and every toy's.
    EXPECT_TRUE(Built("Chase Ball", manager));
    EXPECT_TRUE(Built("Pong", manager));
    EXPECT_NE(AmoebaExposureInfo::Find("item_redball"), nullptr);
    EXPECT_NE(AmoebaExposureInfo::Find("item_pong"), nullptr);

    // The store from the playground's store button: each toy sold is a row the player brings
    // wholly into view and chooses, its title read in the details.
    game_run::CloseShownHints(run);
    ASSERT_TRUE(run.Play("down 0 0.935 0.2853\nwait 3\nup 0\nwait 120\n"));
    ASSERT_TRUE(run.FramesUntil([] { return game_run::FilledStoreList() != nullptr; }, 1200));
    for (const ToyCase& toy : toyCases) {
        if (std::string(toy.storeTitle).empty()) continue;
        SCOPED_TRACE(toy.sku);
        EXPECT_TRUE(game_run::TapStoreRow(run, toy.storeTitle, 0.4f));
        StoreItemsList* list = game_run::FilledStoreList();
        ASSERT_NE(list, nullptr);
        run.Frames(10);
        EXPECT_EQ(list->detailTitleText->text(), toy.storeTitle);
        EXPECT_TRUE(game_run::Legible(*list->detailTitleText));
    }
}

TEST(ToyFeatures, TheToysRowsStandAmongTheWorldsInTheOrderOfTheChoice) {
    GameRun run;
    run.Start();
    run.Frames(2);
    // Once the program has started, every toy's row stands at its place among the world's, in
    // the order of the random choice, each filed under its lists.
    using T = BehaviorManager::BehaviorTypes;
    using Lists = std::vector<T>;
    const Lists P{T::playing}, PS{T::playing, T::stressRelief}, S{T::stressRelief}, F{T::feeding},
        EP{T::explore, T::playing}, E{T::escape};
    const std::vector<std::pair<std::string, Lists>> expected = {
        {"Chase Ball", PS},   {"Poke Amoeba", P},
        {"Puff", S},          {"Phone", P},
        {"Watch TV", P},      {"Spinning Ride", P},
        {"Bobble Head", P},   {"Draw", P},
        {"Piano", P},         {"Microscope", P},
        {"Dance", P},         {"Snail", P},
        {"Pong", P},          {"Sleep On Nest", P},
        {"Build Nest", P},    {"Pachinko", P},
        {"TicTacToe", P},     {"Spray Bottle", P},
        {"Card Match", P},    {"Desk", P},
        {"Whack-A-Mole", P},  {"2048", P},
        {"Bubble Blower", P}, {"Lay Egg", P},
        {"Care Egg", P},      {"Move Egg To Nest", P},
        {"Punching Bag", PS}, {"Eat Food", F},
        {"Explore Item", EP}, {"Explore Amoeba", EP},
        {"Lunge Escape", E},  {"Backup Escape", E},
        {"Insect Avoid", E},  {"Read Book", P},
        {"Explore Zork", P},  {"Aquarium", P},
        {"Follow Amoeba", P}, {"Poo", PS},
        {"Chase Flying", P},
    };
    std::vector<std::pair<std::string, Lists>> rows;
    for (const BehaviorCatalogue::Row& row : BehaviorCatalogue::Rows())
        rows.emplace_back(row.displayName, row.lists);
    EXPECT_EQ(rows, expected);
}

// The lines of a text file; none when it cannot be read.
std::vector<std::string> Lines(const char* path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The inventory of the start just made reads the item table with the planted toy's row: set on
// the inventory before it loads.
void UsePlantedItemTable(GameRun& run) {
    const std::optional<std::string> table = engine::Files::ReadAllText(ZINDELO_PLANTED_STORE_TABLE);
    ASSERT_TRUE(table.has_value());
    ASSERT_TRUE(run.FramesUntil([] { return InventoryManager::Manager() != nullptr; }, 600));
    InventoryManager* inventory = InventoryManager::Manager();
    ASSERT_FALSE(inventory->isSingletonLoaded) << "the inventory loaded before the table was given";
    inventory->storeItemsAsset = *table;
}

TEST(ToyFeatures, APlantedToysFolderAndOneEntryBringItIntoTheStoreTheCatalogueAndTheExposureTable) {
    // The build gathers the toy's row into the item table at its place, 375: after 2048's row
    // (370) and before the television's (380); the rest of the table is the game's own.
    const std::vector<std::string> game = Lines(ZINDELO_STORE_TABLE),
                                   planted = Lines(ZINDELO_PLANTED_STORE_TABLE);
    ASSERT_EQ(planted.size(), game.size() + 1);
    size_t at = 0;
    while (at < game.size() && game[at].rfind("item_tv\t", 0) != 0) ++at;
    ASSERT_LT(at, game.size());
    EXPECT_EQ(game[at - 1].substr(0, 9), "item_2048");
    EXPECT_EQ(planted[at],
              "item_plantedtoy\t\tSTOREITEM\tDigital\tToys\tPlanted Toy\t\tY\titem_plantedtoy\t\t"
              "A toy that only the tests plant.\t");
    std::vector<std::string> others = planted;
    others.erase(others.begin() + std::ptrdiff_t(at));
    EXPECT_EQ(others, game);
    // The server's copy holds its price and its place in the store.
    const std::optional<std::string> serverTable =
        engine::Files::ReadAllText(ZINDELO_PLANTED_SERVER_STORE_TABLE);
    ASSERT_TRUE(serverTable.has_value());
    std::vector<backend::StoreCatalogueItem> plantedItems;
    for (backend::StoreCatalogueItem& item : backend::StoreCatalogue::ItemsOfTable(*serverTable))
        if (item.sku == "item_plantedtoy") plantedItems.push_back(std::move(item));
    ASSERT_EQ(plantedItems.size(), 1u);
    EXPECT_EQ(plantedItems[0].price, 70);
    EXPECT_EQ(plantedItems[0].order, 5);

    SavedTables saved;
    ASSERT_EQ(AmoebaExposureInfo::Find("item_plantedtoy"), nullptr);
    PlantedToy::Register();
    EXPECT_TRUE(engine::Templates::Has("item_plantedtoy"));
    // Its behaviour's row stands at its place, 255: after the care of an egg (250) and before the
    // move of an egg to its nest (260).
    const std::vector<BehaviorCatalogue::Row>& rows = BehaviorCatalogue::Rows();
    size_t row = 0;
    while (row < rows.size() && rows[row].displayName != "Planted Toy") ++row;
    ASSERT_LT(row, rows.size());
    ASSERT_GT(row, 0u);
    ASSERT_LT(row + 1, rows.size());
    EXPECT_EQ(rows[row - 1].displayName, "Care Egg");
    EXPECT_EQ(rows[row + 1].displayName, "Move Egg To Nest");
    const ItemExposureInfo* exposure = AmoebaExposureInfo::Find("item_plantedtoy");
    ASSERT_NE(exposure, nullptr);
    EXPECT_FLOAT_EQ(exposure->maxContribution.a, 0.3f);
    EXPECT_FLOAT_EQ(exposure->minContribution.b, 0.25f);

    // The first pond over the game's own tables; then the game over the tests' item table, its
    // in-process server selling the planted row.
    GameRun run;
    run.Start();
    ASSERT_TRUE(run.PlayFirstPond());
    run.Frames(60);
    run.Quit();
    {
        nlohmann::json item = {{"sku", plantedItems[0].sku},
                               {"name", plantedItems[0].name},
                               {"description", plantedItems[0].description},
                               {"price", plantedItems[0].price},
                               {"order", plantedItems[0].order}};
        std::ofstream out(run.dataFolder() + "/" + BrickClientManager::inProcessSettingsFile);
        out << nlohmann::json{{"storeCatalogue", {{"items", {item}}}}}.dump();
    }
    run.Start();
    UsePlantedItemTable(run);
    online_play::IntoTheEnclosure(run);
    ASSERT_TRUE(game_run::InPlay());
    std::vector<BehaviorManager*> managers = engine::GameObject::FindObjectsOfType<BehaviorManager>(false);
    ASSERT_FALSE(managers.empty());
    // The amoebas' managers of the running game build it from its row.
    std::unique_ptr<BaseBehavior> made;
    for (const BehaviorCatalogue::Row& entry : BehaviorCatalogue::Rows())
        if (entry.displayName == "Planted Toy") made = entry.factory(*managers.front());
    EXPECT_NE(dynamic_cast<PlantedToy::PlantedToyBehavior*>(made.get()), nullptr);

    // In the store from the playground's store button, the planted toy's row is chosen and its
    // title and price read in the details.
    game_run::CloseShownHints(run);
    ASSERT_TRUE(run.Play("down 0 0.935 0.2853\nwait 3\nup 0\nwait 120\n"));
    ASSERT_TRUE(run.FramesUntil([] { return game_run::FilledStoreList() != nullptr; }, 1200));
    EXPECT_TRUE(game_run::TapStoreRow(run, "Planted Toy", 0.4f));
    StoreItemsList* list = game_run::FilledStoreList();
    ASSERT_NE(list, nullptr);
    run.Frames(10);
    EXPECT_EQ(list->detailTitleText->text(), "Planted Toy");
    EXPECT_TRUE(game_run::Legible(*list->detailTitleText));
    EXPECT_NE(list->detailPriceText->text().find("70"), std::string::npos) << list->detailPriceText->text();
    EXPECT_TRUE(game_run::Legible(*list->detailPriceText));
}

// A toy's art lies in its folder and registers its place: the tests' asset maker, built with the
// planted toy's art file beside the toys' own, draws that art at its place, 2055: after the office
// desk's art (2050) and before the aquarium's (2060). All else it writes is the game's asset folder,
// in its order, and the store icon of the planted row.
TEST(ToyFeatures, APlantedToysArtFileIsDrawnByTheAssetMakerAtItsPlace) {
    const engine_test::TempFolder folder;
    const std::string assets = folder / "assets";
    const std::string command = std::string("ASAN_OPTIONS=detect_leaks=0 '") + ZINDELO_PLANTED_MAKE_ASSETS +
                                "' '" + assets + "' '" + ZINDELO_TEXT_ASSETS + "' '" +
                                ZINDELO_PLANTED_STORE_TABLE + "' > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    const std::vector<std::string> game = Lines(ZINDELO_ASSET_FOLDER "/zindelo_assets.txt"),
                                   planted = Lines((assets + "/zindelo_assets.txt").c_str());
    ASSERT_FALSE(game.empty());
    const auto at = std::find(planted.begin(), planted.end(), "sprites/items/plantedtoy.png");
    ASSERT_NE(at, planted.end());
    ASSERT_GT(at - planted.begin(), 0);
    EXPECT_EQ(*(at - 1), "sounds/items/desk_bell.wav");
    ASSERT_LT(at + 2, planted.end());
    EXPECT_EQ(*(at + 1), "sounds/items/plantedtoy_squeak.wav");
    EXPECT_EQ(*(at + 2), "sprites/items/aquarium_tank.png");

    std::vector<std::string> rest;
    for (const std::string& file : planted)
        if (file.find("plantedtoy") == std::string::npos) rest.push_back(file);
    EXPECT_EQ(rest, game);
    EXPECT_NE(std::find(planted.begin(), planted.end(), "sprites/store/item_plantedtoy.png"), planted.end());

    // The picture is the one the toy's file draws, 48 by 40 pixels.
    std::string error;
    const std::optional<std::vector<uint8_t>> png =
        engine::codec::ReadImageFile(assets + "/sprites/items/plantedtoy.png", error);
    ASSERT_TRUE(png.has_value()) << error;
    int width = 0, height = 0;
    ASSERT_TRUE(engine::codec::ReadImageSize(*png, width, height, error)) << error;
    EXPECT_EQ(width, 48);
    EXPECT_EQ(height, 40);
}

// A mini game's art lies in its folder as a toy's does and registers its place: in the game's
// asset folder each game's pictures and sounds stand between those of the pieces at the
// places next to its own (the bonus pachinko 2100, Doduvavere 2200, Veri vad Uveduz 2300 before
// the bobble head's 2310, Vevidi Zaru 2500 after the mini games' shared art, Zorev Oderudidu 2600,
// Dovora Rarezava 2700 before the zork's 2710).
TEST(MiniGameFeatures, EachGamesArtFromItsFolderIsDrawnAtItsPlace) {
    struct Case {
        const char* before;
        const char* first;
        const char* last;
        const char* after;
    };
    const Case cases[] = {
        {"sounds/items/rotating_click.wav", "sprites/minigames/pachinko_pin.png",
         "sounds/minigames/pachinko_count.wav", "sprites/minigames/doduvavere_board.png"},
        {"sounds/minigames/pachinko_count.wav", "sprites/minigames/doduvavere_board.png",
         "sounds/minigames/doduvavere_record.wav", "sprites/flipbobble/tovak_torso.png"},
        {"sounds/minigames/doduvavere_record.wav", "sprites/flipbobble/tovak_torso.png",
         "sounds/flipbobble/end_game.wav", "sprites/items/bobblehead.png"},
        {"sounds/minigames/coin.wav", "sprites/stupidfish/platform.png", "sounds/stupidfish/end.wav",
         "sprites/alienorganizer/ground.png"},
        {"sounds/stupidfish/end.wav", "sprites/alienorganizer/ground.png", "sounds/alienorganizer/end.wav",
         "sprites/insectsquasher/ground.png"},
        {"sounds/alienorganizer/end.wav", "sprites/insectsquasher/ground.png",
         "sounds/insectsquasher/end.wav", "sprites/items/zork_body.png"},
    };
    const std::vector<std::string> files = Lines(ZINDELO_ASSET_FOLDER "/zindelo_assets.txt");
    for (const Case& each : cases) {
        SCOPED_TRACE(each.first);
        const auto first = std::find(files.begin(), files.end(), each.first);
        const auto last = std::find(files.begin(), files.end(), each.last);
        ASSERT_NE(first, files.end());
        ASSERT_NE(last, files.end());
        ASSERT_TRUE(first > files.begin() && last + 1 < files.end() && first <= last);
        EXPECT_EQ(*(first - 1), each.before);
        EXPECT_EQ(*(last + 1), each.after);
    }
}

}  // namespace
