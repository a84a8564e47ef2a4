// Growing the enclosure: the size table, the purchase, the new walls and the store entry.

#include "enclosure_scene_fixture.h"
#include "world/enclosure/expand_enclosure_item.h"

using engine::Guid;

namespace {

class Counter final : public EnclosureMaker::EnclosureSizeChangedListener {
public:
    void EnclosureSizeChanged(EnclosureMaker&) override { ++told; }
    int told = 0;
};

class Expansion : public EnclosureSceneTest {
protected:
    Enclosure& Scene() {
        Enclosure& home = MakeScene();
        home.CreateInitialEnclosure("enclosure_basic", Guid());
        return home;
    }
    // The entry must be in the inventory, as the result is dereferenced unchecked.
    EnclosureInventory::StoreEntry& Entry() { return *inventory.GetStoreEntry("custom_expandenclosure"); }
};

TEST_F(Expansion, TheSizesFollowTheTable) {
    struct Case {
        float width, height;
        const char* next;
    };
    // Small is 280 x 220, Medium 300 x 300, Large 380 x 320 and Mega 400 x 400. The 290 x 200 case
    // fits none of them: Small is lower in width, so Medium comes next.
    const Case cases[] = {{240, 180, "Small"}, {280, 220, "Medium"}, {300, 300, "Large"},
                          {380, 320, "Mega"},  {290, 200, "Medium"}, {400, 400, nullptr}};
    for (const Case& c : cases) {
        const auto next = ExpandEnclosureItem::GetNextLargerSize(c.width, c.height);
        if (!c.next) {
            EXPECT_FALSE(next) << c.width;
            continue;
        }
        ASSERT_TRUE(next) << c.width;
        EXPECT_EQ(next->name, c.next) << c.width;
    }
}

TEST_F(Expansion, TheStoreEntryShowsTheCurrentAndTheNextSize) {
    Scene();
    ASSERT_TRUE(Entry().showInStore);
    // Lengths are shown at ten times their value in the game, so a width of 240 reads as 2,400.
    EXPECT_EQ(Entry().description,
              "Grow your enclosure from 2,400 x 1,800 \u00b5m to 2,800 x 2,200 \u00b5m: Small.");
}

TEST_F(Expansion, ABrokenStoreTextKeepsTheCatalogueText) {
    Scene();
    // No value answers to this placeholder, so the formatting fails and the text is shown as it
    // stands.
    Entry().originalDescription = "Grow to {7}";
    walls->UpdateStoreExpandEnclosureEntry();
    EXPECT_EQ(Entry().description, "Grow to {7}");
    EXPECT_TRUE(log.Contains("Could not create new description: True"));
}

TEST_F(Expansion, BuyingGrowsTheWallsAndTellsEachListenerOnce) {
    Enclosure& home = Scene();
    Counter counter;
    walls->AddEnclosureSizeChangedListener(counter);
    // Adding the same listener twice must not make it hear of a change twice.
    walls->AddEnclosureSizeChangedListener(counter);
    auto& object = engine::GameObject::Create("Expand", &home.transform());
    auto& item = object.AddComponent<ExpandEnclosureItem>();
    uploads.entries.clear();
    EXPECT_TRUE(item.PerformCustomPurchase());
    EXPECT_EQ(walls->InnerWidth(), 280.0f);
    EXPECT_EQ(walls->InnerHeight(), 220.0f);
    EXPECT_EQ(counter.told, 1);
    EXPECT_TRUE(log.Contains("Expanding enclosure from 240 x 180 to 280 x 220"));
    // The save is held back until it is flushed, so the upload can only be looked up after this.
    AmoebaFile::FlushPendingSaves();
    EXPECT_EQ(LastUpload("enclosureshape.dat")->priority, UploadPriority::High);
    EXPECT_EQ(home.enclosureMetaData.items.size(), 3u);
    // From 280 the width goes to 300, 380 and 400. At the largest size the entry leaves the store
    // and a further purchase fails.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(item.PerformCustomPurchase());
    EXPECT_EQ(walls->InnerWidth(), 400.0f);
    EXPECT_FALSE(Entry().showInStore);
    EXPECT_FALSE(item.PerformCustomPurchase());
    // The counter lives on the stack, so it must be taken off the list before the walls are left
    // with a dangling reference.
    walls->RemoveEnclosureSizeChangedListener(counter);
}

TEST_F(Expansion, AShrinkIsRefused) {
    Scene();
    // The height would grow, but one smaller side is enough to refuse the whole change.
    walls->ExpandEnclosure(200, 300);
    EXPECT_TRUE(
        log.Contains("ExpandEnclosure should only be called to increase the size of the enclosure: "
                     "Original dimensions: 240 x 180, Requested new: 200 x 300"));
    EXPECT_EQ(walls->InnerWidth(), 240.0f);
}

}  // namespace
