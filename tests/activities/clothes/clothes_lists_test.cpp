// The clothes store's lists: items that are not active or not shown get no row, an item whose
// variants are all inactive opens an empty list, and the owned clothes' rows show no title, no
// wearer for an item nobody wears, and no names unless the list loads them.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "activities/clothes/clothes_general_list.h"
#include "activities/clothes/clothes_inventory_list.h"
#include "activities/clothes/clothes_list_button.h"
#include "activities/clothes/clothes_store_templates.h"
#include "activities/economy/inventory_item.h"
#include "activities/economy/inventory_manager.h"
#include "base/records/genetics_values.h"
#include "base/records/traits_values.h"
#include "clothes_fixture.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace {

using Instance = AmoebaClothes::ClothesInstance;
using Json = nlohmann::json;

// Adds the inventory and the row templates to the base fixture. Tests fill the catalogue or the
// owned clothes directly, build a list on its own object and read back the rows it made.
class ClothesLists : public clothes_test::ClothesPictures {
protected:
    void SetUp() override {
        ClothesPictures::SetUp();
        // The base SetUp must run first, because it creates the managers' object that this
        // component joins. That object owns the inventory, so the pointer is valid until the base
        // TearDown destroys it.
        inventory = &managers->AddComponent<InventoryManager>();
        // Lists name their row template by string, so the templates are registered before a test
        // builds a list.
        clothes_store_templates::RegisterRows();
        game.Step(1);
    }
    // The catalogue as the backend answers it: these items, in this order.
    void Catalogue(const Json& items) {
        // The reply goes straight into the manager's handler, so the catalogue fills within this
        // call although the fixture runs offline.
        BackendEventResponse reply;
        reply.ScriptData = {{"clothes", items}};
        manager->HandlePopulateClothesResponse(&reply);
    }
    static Json Item(const std::string& id, bool active = true) {
        // The id doubles as the name and no sort order is given, so items made here tie on sort
        // order and fall back to the order of their ids.
        return {{"clothesId", id},     {"clothesName", id},
                {"groupId", "hats"},   {"category", "accessories"},
                {"cost", 10},          {"active", active},
                {"hasVariants", true}, {"positioning", {{"positioningId", "ontop"}}}};
    }
    template <class List>
    List& MakeList(const std::string& rowTemplate) {
        // The list sits on an object of its own, outside the managers, so TearDown does not take
        // it along and each test destroys it.
        auto& object = engine::GameObject::Create("List");
        auto& list = object.AddComponent<List>();
        list.buttonPrefab = rowTemplate;
        return list;
    }
    static std::vector<std::string> ItemRows(const GeneralList& list) {
        std::vector<std::string> ids;
        // Buttons of another type, or without clothes, are passed over, so the result holds just
        // the ids of item rows, in display order.
        for (const auto& button : list.buttons)
            if (auto* row = dynamic_cast<ClothesListButton*>(button.get()); row && row->Clothes())
                ids.push_back(row->Clothes()->clothesId);
        return ids;
    }
    // A bought hat, worn by `wearer` (or nobody).
    std::shared_ptr<Instance> Own(const engine::Guid& wearer) {
        // The instance goes directly into the owned list, with no purchase and no catalogue entry
        // behind it. An empty guid stands for nobody.
        auto owned = std::make_shared<Instance>();
        owned->clothesId = "hat";
        owned->variantId = "red";
        owned->clothesName = "Hat";
        owned->variantName = "Red";
        owned->groupId = "hats";
        owned->guid = engine::Guid::NewGuid();
        owned->amoebaGUID = wearer;
        manager->amoebaClothes.ownedClothesInstances.push_back(owned);
        return owned;
    }
    // The amoeba's saved genetics and traits, as a playground amoeba leaves them.
    static void SavedAmoeba(const engine::Guid& guid, const std::string& name) {
        GeneticsValues genes;
        genes.bodyColor = Float4(0.2f, 0.6f, 0.9f, 1.0f);
        TraitsValues traits;
        traits.name = name;
        // The records hold bare pointers to the two locals above, which therefore have to outlive
        // both saves. A failing ASSERT here leaves this helper, not the test that called it.
        AmoebaFile::AmoebaRecords records;
        records.guid = guid;
        records.genetics = &genes;
        records.traits = &traits;
        ASSERT_TRUE(AmoebaFile::SaveAmoebaGenetics(records, UploadPriority::Never));
        ASSERT_TRUE(AmoebaFile::SaveAmoebaTraits(records, UploadPriority::Never));
        AmoebaFile::FlushPendingSaves();
    }
    // A missing component counts as not shown. The object's own flag is read, so a hidden parent
    // would go unnoticed.
    static bool Shown(const engine::Component* component) {
        return component && component->gameObject().activeSelf();
    }

    InventoryManager* inventory = nullptr;
};

TEST_F(ClothesLists, ItemsNotActiveOrNotShownInTheStoreGetNoRow) {
    Catalogue(Json::array({Item("shown"), Item("inactive", false), Item("hidden"), Item("last")}));
    // All four items reach the inventory, the inactive one included, so it is the list that leaves
    // rows out.
    ASSERT_EQ(inventory->availableClothesItems.size(), 4u);
    for (const auto& item : inventory->availableClothesItems)
        if (item->sku == "hidden") item->showInStore = false;
    auto& list = MakeList<ClothesTopLevelList>(clothes_store_templates::listRowTemplate);
    // The reply named "shown" before "last". With equal sort orders the names decide, so "last"
    // comes first.
    list.PopulateList(nullptr);
    // In catalogue order: sort order, then name.
    EXPECT_EQ(ItemRows(list), (std::vector<std::string>{"last", "shown"}));
    EXPECT_TRUE(list.isClothesPopulated);
    engine::Destroy(list.gameObject());
}

TEST_F(ClothesLists, AnItemWhoseVariantsAreAllInactiveOpensAnEmptyList) {
    Catalogue(Json::array({Item("hat")}));
    ClothesInfo& hat = *manager->clothes.at(0);
    for (const char* id : {"red", "blue"}) {
        auto variant = std::make_shared<ClothesInfo::ClothesVariant>(&hat);
        variant->variantId = id;
        variant->active = false;
        hat.variants.push_back(variant);
    }
    // Marks the variants as already fetched, so the list works with the two inactive ones instead
    // of needing a request that cannot be made offline.
    hat.HasPopulatedVariantDetails = true;
    auto& list = MakeList<ClothesVariantsList>(clothes_store_templates::listRowTemplate);
    list.PopulateList(&hat);
    EXPECT_TRUE(list.buttons.empty());
    // An empty result is a finished one: the list is neither still loading nor showing an error.
    EXPECT_FALSE(list.isPopulating);
    EXPECT_FALSE(list.IsErrorVisible());
    EXPECT_EQ(list.clothesInfo, &hat);
    engine::Destroy(list.gameObject());
}

TEST_F(ClothesLists, OwnedRowsShowTheirWearerOnlyWhenWornAndNamesOnlyWhenLoaded) {
    const engine::Guid wearer = engine::Guid::NewGuid();
    SavedAmoeba(wearer, "Blobby");
    auto worn = Own(wearer);
    auto unworn = Own(engine::Guid());
    struct Case {
        bool includeNames;
        std::string name;
    };
    // Each case builds a new list, so names loaded in the first round cannot show up in the
    // second.
    for (const Case& c : {Case{true, "Blobby"}, Case{false, ""}}) {
        SCOPED_TRACE(c.includeNames ? "names loaded" : "names not loaded");
        auto& list = MakeList<ClothesInventoryList>(clothes_store_templates::inventoryRowTemplate);
        list.includeNames = c.includeNames;
        list.RetryPopulate();
        ASSERT_EQ(list.buttons.size(), 2u);
        // Rows follow the order in which the clothes were added, worn first. The check on the
        // instance below confirms it before the rows are compared.
        auto* wornRow = dynamic_cast<ClothesInventoryListButton*>(list.buttons[0].get());
        auto* unwornRow = dynamic_cast<ClothesInventoryListButton*>(list.buttons[1].get());
        ASSERT_TRUE(wornRow && unwornRow);
        ASSERT_EQ(wornRow->clothesInstance(), worn);
        for (auto* row : {wornRow, unwornRow}) EXPECT_FALSE(Shown(row->text.get())) << "no title";

        EXPECT_TRUE(Shown(wornRow->amoebaColorIcon.get()));
        EXPECT_TRUE(Shown(wornRow->deleteButton.get()));
        EXPECT_EQ(wornRow->AmoebaName(), c.name);
        // With names off the text is hidden and the name empty, while the colour icon and the
        // delete button still show for the worn hat.
        EXPECT_EQ(Shown(wornRow->amoebaNameText.get()), c.includeNames);
        // The names are not even read.
        EXPECT_EQ(list.amoebaInfoCache.at(wearer).amoebaName, c.name);

        EXPECT_FALSE(Shown(unwornRow->amoebaColorIcon.get()));
        EXPECT_FALSE(Shown(unwornRow->deleteButton.get()));
        EXPECT_FALSE(Shown(unwornRow->amoebaNameText.get()));
        EXPECT_EQ(unwornRow->AmoebaName(), "");
        // An unworn item has nothing to take off, yet its row can still be pressed.
        EXPECT_TRUE(unwornRow->mainButton->interactable());
        engine::Destroy(list.gameObject());
    }
}

}  // namespace
