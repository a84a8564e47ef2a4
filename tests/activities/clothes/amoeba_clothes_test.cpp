// The clothes the player owns: the wearing order, what an amoeba wears of each kind, the
// full-body skin composite, buying a variant (its own picture file), clothes.dat read back with
// its fix-ups, and removing an amoeba's clothes or all of them.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "activities/clothes/amoeba_clothes.h"
#include "base/storage/backend_serializer.h"
#include "clothes_fixture.h"
#include "engine/core/log.h"

namespace {

using clothes_test::ClothesPictures;
using engine::Color;
using engine::Guid;
using Instance = AmoebaClothes::ClothesInstance;

// Tests the owned clothes on two records: the fixture's own one, filled through Own with pictures
// held in memory, and the manager's, used where buying and removing are checked. The wearer's GUID
// on an instance decides whose it is, an empty one meaning nobody; groupOrder and groupSubOrder
// give the wearing order, and groupIsBodyTexture parts skins from accessories. Composites are
// judged by their pixels or raw bytes. Tests that read a file back flush the pending saves first,
// since a save may not be on disk yet.
class OwnedClothes : public ClothesPictures {
protected:
    // An instance worn by `wearer` with a solid picture in memory.
    std::shared_ptr<Instance> Own(const std::string& id, const Guid& wearer, int order, int subOrder,
                                  bool skin, Color color = Color::white()) {
        auto instance = std::make_shared<Instance>();
        instance->clothesId = id;
        // A GUID of its own keeps instances with the same id apart. It also names the picture
        // file, though Own writes none.
        instance->guid = Guid::NewGuid();
        instance->amoebaGUID = wearer;
        instance->groupOrder = order;
        instance->groupSubOrder = subOrder;
        instance->groupIsBodyTexture = skin;
        // The size matches the 256 by 256 full-body composite, and one solid colour lets a single
        // centre pixel tell which skin lies on top.
        auto texture = engine::Texture2D::Create(256, 256);
        texture->Fill(color.ToColor32());
        texture->Apply();
        instance->clothesTexture = texture;
        clothes.ownedClothesInstances.push_back(instance);
        return instance;
    }
    // Reduces a list to its ids, so that one comparison covers both the members and their order.
    static std::vector<std::string> Ids(const AmoebaClothes::InstanceList& list) {
        std::vector<std::string> ids;
        for (const auto& instance : list) ids.push_back(instance->clothesId);
        return ids;
    }

    AmoebaClothes clothes;
    Guid amoeba = Guid::NewGuid();
    Guid other = Guid::NewGuid();
};

TEST_F(OwnedClothes, WornClothesComeByGroupOrderThenSubOrderThenAsBought) {
    Own("sub2", amoeba, 3, 2, false);
    Own("order5", amoeba, 5, 0, false);
    Own("sub1", amoeba, 3, 1, false);
    Own("notMine", other, 0, 0, false);
    Own("order1", amoeba, 1, 0, false);
    Own("sub1again", amoeba, 3, 1, false);
    // notMine has the lowest order, 0, and would lead the list if the wearer were not checked.
    // sub1 and sub1again tie at 3/1 and stay as bought, which needs a stable sort; sub2 was bought
    // first but follows them, because its sub-order is 2.
    EXPECT_EQ(Ids(clothes.ClothesWornByAmoeba(amoeba, true, true)),
              (std::vector<std::string>{"order1", "sub1", "sub1again", "sub2", "order5"}));
    // The static sort picks by wearer as well: of six instances just the one worn by the other
    // amoeba comes back.
    EXPECT_EQ(Ids(AmoebaClothes::SlowStableSortedCopy(clothes.ownedClothesInstances, other)),
              (std::vector<std::string>{"notMine"}));
}

TEST_F(OwnedClothes, WornClothesOfTheKindsAsked) {
    Own("skin", amoeba, 0, 0, true);
    Own("hat", amoeba, 2, 0, false);
    struct Case {
        bool skins, accessories;
        std::vector<std::string> worn;
    };
    // The two flags work independently, and with both off the list is empty rather than
    // unfiltered. With both on, the skin leads because its order 0 is below the hat's 2.
    for (const Case& c : {Case{true, false, {"skin"}}, Case{false, true, {"hat"}},
                          Case{true, true, {"skin", "hat"}}, Case{false, false, {}}})
        EXPECT_EQ(Ids(clothes.ClothesWornByAmoeba(amoeba, c.skins, c.accessories)), c.worn)
            << c.skins << c.accessories;
}

TEST_F(OwnedClothes, TheFullBodySkinDrawsTheSkinsInWearingOrder) {
    // An amoeba without clothes gets a transparent sprite of full size, not a null pointer.
    auto nothing = clothes.CreateFullBodySkinTexture(amoeba);
    ASSERT_NE(nothing, nullptr);
    EXPECT_EQ(nothing->rect().width, 256.0f);
    EXPECT_EQ(nothing->rect().height, 256.0f);
    EXPECT_EQ(At(*nothing, 128, 128).a, 0);

    // The skins are bought in the order 5, 1, 3. Drawn that way, white would end on top; sorted by
    // groupOrder, blue is drawn last and covers the others. The green hat at order 9 would hide
    // them all if accessories were drawn too.
    Own("five", amoeba, 5, 0, true, Color::blue());
    Own("one", amoeba, 1, 0, true, Color::red());
    Own("hat", amoeba, 9, 0, false, Color::green());
    Own("three", amoeba, 3, 0, true, Color::white());
    auto skin = clothes.CreateFullBodySkinTexture(amoeba);
    EXPECT_EQ(At(*skin, 128, 128), engine::Color32(0, 0, 255, 255)) << "order 5 over 1 and 3; no accessory";

    // A skin whose picture is neither in memory nor on disk is left out.
    clothes.ownedClothesInstances.front()->ClearTexture();
    // The cleared skin is "five", the first one bought, and Own wrote no file it could be read
    // from. The highest skin left is "three", so the centre turns white.
    EXPECT_EQ(At(*clothes.CreateFullBodySkinTexture(amoeba), 128, 128), engine::Color32(255, 255, 255, 255));
}

// With no skin worn, the full-body skin is what a composite with nothing drawn into it reads
// back: the same size, sprite and bytes, whatever else the owned clothes hold.
TEST_F(OwnedClothes, WithoutASkinWornTheFullBodySkinIsAnEmptyCompositeByteForByte) {
    struct Case {
        const char* name;
        // A null wearer stands for nobody and is turned into the empty GUID in the loop.
        std::vector<std::pair<Guid*, bool>> owned;  // wearer and whether it is a skin
    };
    const std::vector<Case> cases = {
        {"nothing owned", {}},
        {"only a hat", {{&amoeba, false}}},
        {"a skin another amoeba wears, a hat of its own", {{&other, true}, {&amoeba, false}}},
        {"a skin nobody wears", {{nullptr, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clothes of the case before would otherwise still be owned in this one.
        clothes.ownedClothesInstances.clear();
        Guid nobody = Guid::Empty();
        for (const auto& [wearer, skin] : c.owned)
            Own("piece", wearer ? *wearer : nobody, 1, 0, skin, Color::red());

        // The reference takes a render target and turns it into a sprite with no drawing in
        // between, so any difference must come from CreateFullBodySkinTexture.
        auto target = manager->PrepareRenderTexture();
        const auto drawn = manager->CreateSpriteAndCleanup(target, engine::SpriteMeshType::FullRect);
        const auto skin = clothes.CreateFullBodySkinTexture(amoeba);
        ASSERT_NE(drawn, nullptr);
        ASSERT_NE(skin, nullptr);
        EXPECT_EQ(skin->rect().width, 256.0f);
        EXPECT_EQ(skin->rect().height, 256.0f);
        EXPECT_EQ(skin->rect(), drawn->rect());
        EXPECT_EQ(skin->pivot(), drawn->pivot());
        EXPECT_EQ(skin->pixelsPerUnit(), drawn->pixelsPerUnit());
        const auto* a = dynamic_cast<const engine::Texture2D*>(skin->texture().get());
        const auto* b = dynamic_cast<const engine::Texture2D*>(drawn->texture().get());
        // dynamic_cast gives null for a texture of another type, and the assertion stops the test
        // before either pointer is read.
        ASSERT_TRUE(a && b);
        EXPECT_EQ(a->format(), b->format());
        EXPECT_EQ(a->hasMipmaps(), b->hasMipmaps());
        // std::ranges::equal also fails when the lengths differ, so this covers the amount of data
        // as well as its content.
        EXPECT_TRUE(std::ranges::equal(a->GetRawTextureData(), b->GetRawTextureData()));
        // The empty composite is transparent white. A check of alpha alone would also accept
        // transparent black.
        EXPECT_EQ(At(*skin, 128, 128), engine::Color32(255, 255, 255, 0));
    }
}

TEST_F(OwnedClothes, ABoughtVariantKeepsACopyOfItsCompositeInItsOwnFile) {
    auto item =
        Item(R"({"clothesId": "hat", "clothesName": "Hat", "clothesDescription": "Tall", "groupId": "hats",
        "category": "accessories", "hasVariants": true, "variants": [{"variantId": "red", "variantName": "Red",
        "positioning": {"pos": ["0", "1", "0"], "size": ["2", "1", "1"], "rotation": ["0", "0", "0"]}}]})");
    ClothesInfo::ClothesVariant& variant = *item->variants.at(0);
    variant.ClothesSprite = SolidSprite(Color::red(), 256);
    // The 4 becomes the groupSubOrder. Neither the item's JSON nor this call gives a group order
    // or a body-texture flag; those two values come with the group "hats".
    auto bought = manager->amoebaClothes.AddClothesVariant(&variant, amoeba, 4, true);
    ASSERT_NE(bought, nullptr);
    EXPECT_EQ(bought->FullClothesId(), "hat-red");
    EXPECT_EQ(bought->groupId, "hats");
    EXPECT_EQ(bought->groupOrder, 2);
    EXPECT_FALSE(bought->groupIsBodyTexture);
    EXPECT_EQ(bought->groupSubOrder, 4);
    EXPECT_EQ(bought->clothesDescription, "Tall");
    EXPECT_EQ(bought->originalVariantJSON, variant.originalJSON);
    EXPECT_NE(bought->guid, Guid::Empty());
    ASSERT_TRUE(bought->positioning);
    EXPECT_EQ(bought->positioning->equationSizeX, "2");
    EXPECT_TRUE(manager->amoebaClothes.requiresClothesTextureUpload);
    EXPECT_TRUE(bought->ClothesImageFileExists());
    EXPECT_EQ(std::filesystem::path(bought->ClothesImagePath()).filename(), bought->guid.ToString() + ".png");

    // The store frees the composite; the instance keeps its picture, and reads it from its file.
    variant.ClearVariantSprite();
    EXPECT_EQ(At(*bought->LoadSprite(), 10, 10), engine::Color32(255, 0, 0, 255));
    // With the picture in memory dropped, the red pixel read next can come from nowhere but the
    // file named after the GUID.
    bought->ClearTexture();
    EXPECT_FALSE(bought->HasCreatedTexture());
    EXPECT_EQ(At(*bought->LoadSprite(), 10, 10), engine::Color32(255, 0, 0, 255));
}

TEST_F(OwnedClothes, TheRecordIsReadBackWithItsFixUps) {
    auto worn = Own("lost", amoeba, 7, 2, true);
    // The group table has no such group, so loading has to rely on the order, limit and skin flag
    // saved on the instance itself.
    worn->groupId = "lostgroup";
    worn->groupMax = 3;
    worn->clothesUploadId = "up-1";
    worn->positioning.emplace();
    worn->positioning->equationX = "eyeRadius * 2";
    // Saved as true although the instance has no picture file to upload; the value read back below
    // shows that loading does not trust the stored flag.
    clothes.requiresClothesTextureUpload = true;
    clothes.SaveToDisk();
    // Without the flush the load below could run before the record is on disk.
    AmoebaFile::FlushPendingSaves();

    std::optional<AmoebaClothes> read = AmoebaFile::LoadAmoebaClothesFromDisk<AmoebaClothes>();
    ASSERT_TRUE(read);
    // Guards the front() that follows, which is undefined on an empty vector.
    ASSERT_EQ(read->ownedClothesInstances.size(), 1u);
    const Instance& back = *read->ownedClothesInstances.front();
    EXPECT_EQ(back.guid, worn->guid);
    EXPECT_EQ(back.amoebaGUID, amoeba);
    EXPECT_EQ(back.clothesUploadId, "up-1");
    // Its group is unknown: the saved copies stay, and the table learns the group from them.
    EXPECT_EQ(back.groupOrder, 7);
    EXPECT_EQ(back.groupMax, 3);
    EXPECT_TRUE(back.groupIsBodyTexture);
    // The lookup goes to the manager's table, not to the loaded record: reading the clothes
    // changes that table too.
    const auto* learnt = manager->GetGroupInfo("lostgroup");
    ASSERT_NE(learnt, nullptr);
    EXPECT_EQ(learnt->order, 7);
    EXPECT_TRUE(learnt->isBodyTexture);
    ASSERT_TRUE(back.positioning);
    EXPECT_EQ(back.positioning->equationX, "eyeRadius * 2");
    EXPECT_TRUE(back.positioning->HasEquations());
    EXPECT_FALSE(back.hasClothesImageFile());
    // Recomputed: one instance has an upload id but no picture on disk.
    EXPECT_FALSE(read->requiresClothesTextureUpload);
    // An upload id without a local file means there is a picture to fetch. With no file there is
    // nothing to send, so the stored upload flag of true has become false.
    EXPECT_TRUE(read->requiresClothesTextureDownload);

    // The cloud copy leaves the three private fields out.
    const nlohmann::json cloud = BackendSerializer::ObjectToBackendData(*read);
    // contains looks for the key itself, so a flag sent along as false would fail here as well.
    EXPECT_FALSE(cloud.contains("requiresClothesTextureUpload"));
    EXPECT_FALSE(cloud.contains("nextUploadDownloadAttempt"));
    EXPECT_TRUE(cloud.contains("ownedClothesInstances"));
}

TEST_F(OwnedClothes, RemovingAnAmoebasClothesOrAllOfThem) {
    // Starting from an empty record makes the counts below depend on the two instances added here.
    manager->amoebaClothes = AmoebaClothes();
    AmoebaClothes& owned = manager->amoebaClothes;
    for (const char* id : {"a", "b"}) {
        auto instance = std::make_shared<Instance>();
        instance->clothesId = id;
        instance->guid = Guid::NewGuid();
        // Going through std::string compares the text; two const char pointers would be compared
        // by address.
        instance->amoebaGUID = std::string(id) == "a" ? amoeba : other;
        owned.ownedClothesInstances.push_back(instance);
    }
    owned.DestroyClothesForAmoeba(amoeba);
    EXPECT_TRUE(owned.ClothesWornByAmoeba(amoeba, true, true).empty());
    EXPECT_EQ(Ids(owned.ClothesWornByAmoeba(other, true, true)), (std::vector<std::string>{"b"}));
    // The test makes no save call of its own, so the single instance found on disk shows that
    // DestroyClothesForAmoeba stores the record itself.
    AmoebaFile::FlushPendingSaves();
    EXPECT_EQ(AmoebaFile::LoadAmoebaClothesFromDisk<AmoebaClothes>()->ownedClothesInstances.size(), 1u);

    // Saving the groups before the wipe means that the listing below would show any file this
    // leaves in the clothes folder.
    AmoebaFile::SaveClothesGroups(*manager->clothesGroups);
    AmoebaFile::FlushPendingSaves();
    owned.DeleteAllClothes();
    // The wipe also ends in a pending save: after the flush clothes.dat is there again or still,
    // and nothing else is.
    AmoebaFile::FlushPendingSaves();
    EXPECT_TRUE(owned.ownedClothesInstances.empty());
    std::vector<std::string> files;
    const std::string folder = AmoebaFile::CurrentRoot() + "/clothes";
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        files.push_back(entry.path().filename());
    EXPECT_EQ(files, (std::vector<std::string>{"clothes.dat"}));
}

}  // namespace
