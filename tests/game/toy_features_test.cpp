// Each toy and board game comes into the game through the one entry of its folder in the toy
// list: called alone, the entry builds the toy's behaviour in the amoebas' catalogue and adds its
// exposure row, and in the running game the toy's row reads in the store, chosen by the player.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "activities/economy/inventory_manager.h"
#include "activities/economy/store/store_items_list.h"
#include "activities/economy/store/store_screen.h"
#include "aim_at_items.h"
#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "engine/ui/text.h"
#include "game_run/game_run.h"
#include "game_run/store_rows.h"
#include "game_run/visibility.h"
#include "ledger.h"
#include "online_play.h"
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
        for (const auto* rows : {&rows_, &feedingRows_})
            for (const BehaviorCatalogue::Row& row : *rows)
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

}  // namespace
