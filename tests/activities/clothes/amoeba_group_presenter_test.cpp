// The try-on stage's rules on its amoebas' clothes lists: group limits set bought clothes aside
// and bring them back, a new try-on of a group replaces the last one, groups without a limit
// accumulate, and bought clothes move between amoebas, pushing the first of a full group off.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "activities/clothes/amoeba_group_presenter.h"
#include "clothes_fixture.h"

namespace {

using Instance = AmoebaClothes::ClothesInstance;

class TryOnStage : public clothes_test::ClothesPictures {
protected:
    void SetUp() override {
        ClothesPictures::SetUp();
        manager->AddGroupInfo("badges", 3, -1, false);
        manager->AddGroupInfo("wings", 4, 0, false);
        stage = &engine::GameObject::Create("Stage").AddComponent<AmoebaGroupPresenter>();
        for (const engine::Guid& guid : {a, b}) {
            auto info = std::make_shared<AmoebaGroupPresenter::AmoebaInfo>();
            info->guid = guid;
            stage->amoebaInfo.push_back(info);
        }
        stage->createdAmoebas = true;
        hat = Item(R"({"clothesId": "hat", "clothesName": "Hat", "groupId": "hats", "category": "accessories",
                       "cost": 10, "hasVariants": true, "positioning": {"positioningId": "ontop"}})");
        badge = Item(
            R"({"clothesId": "badge", "clothesName": "Badge", "groupId": "badges", "category": "accessories",
                         "cost": 5, "hasVariants": true, "positioning": {"positioningId": "ontop"}})");
        for (auto* item : {hat.get(), badge.get()})
            for (const char* id : {"red", "blue"}) {
                auto variant = std::make_shared<ClothesInfo::ClothesVariant>(item);
                variant->variantId = id;
                variant->variantName = id;
                item->variants.push_back(variant);
            }
        item_wings = Item(
            R"({"clothesId": "wings", "clothesName": "Wings", "groupId": "wings", "category": "accessories",
                              "cost": 5, "positioning": {"positioningId": "ontop"}})");
    }
    void TearDown() override {
        engine::Destroy(stage->gameObject());
        ClothesPictures::TearDown();
    }
    // A bought hat worn by the amoeba, in the owned record and on its list.
    std::shared_ptr<Instance> BoughtHat(const engine::Guid& wearer) {
        auto owned = std::make_shared<Instance>();
        owned->clothesId = "hat";
        owned->variantId = "blue";
        owned->guid = engine::Guid::NewGuid();
        owned->groupId = "hats";
        owned->groupMax = 1;
        owned->amoebaGUID = wearer;
        manager->amoebaClothes.ownedClothesInstances.push_back(owned);
        stage->GetAmoebaInfo(wearer)->currentClothes.push_back(owned);
        return owned;
    }
    static ClothesInfo::ClothesVariant* Variant(ClothesInfo& item, int i) {
        return item.variants[size_t(i)].get();
    }
    AmoebaGroupPresenter::ClothesList& Listed(const engine::Guid& guid) {
        return stage->GetAmoebaInfo(guid)->currentClothes;
    }
    std::vector<ClothesInfo::ClothesVariant*> TryOns(int index) {
        return *stage->GetAllUnboughtVariants(index);
    }

    const engine::Guid a = engine::Guid::NewGuid();
    const engine::Guid b = engine::Guid::NewGuid();
    AmoebaGroupPresenter* stage = nullptr;
    std::shared_ptr<ClothesInfo> hat, badge, item_wings;
};

TEST_F(TryOnStage, ATryOnSetsTheBoughtHatAsideAndTakingItOffWearsItAgain) {
    auto owned = BoughtHat(a);
    ASSERT_TRUE(stage->AddTemporaryVariantForAmoeba(a, Variant(*hat, 0)));
    EXPECT_TRUE(owned->amoebaGUID.IsEmpty()) << "set aside";
    ASSERT_EQ(Listed(a).size(), 2u) << "still listed";
    EXPECT_EQ(stage->GetAmoebaInfo(a)->NumWornLastClothesInGroup("hats", true), 1);
    EXPECT_EQ(TryOns(0), std::vector<ClothesInfo::ClothesVariant*>{Variant(*hat, 0)});

    ASSERT_TRUE(stage->RemoveTemporaryVariantForAmoeba(a, Variant(*hat, 0)));
    EXPECT_EQ(owned->amoebaGUID, a);
    EXPECT_TRUE(TryOns(0).empty());
}

TEST_F(TryOnStage, ASecondVariantReplacesTheFirstAndTheSameOneTwiceAddsNothing) {
    ASSERT_TRUE(stage->AddTemporaryVariantForAmoeba(a, Variant(*hat, 0)));
    ASSERT_TRUE(stage->AddTemporaryVariantForAmoeba(a, Variant(*hat, 1)));
    EXPECT_EQ(TryOns(0), std::vector<ClothesInfo::ClothesVariant*>{Variant(*hat, 1)});
    ASSERT_TRUE(stage->AddTemporaryVariantForAmoeba(a, Variant(*badge, 0)));
    EXPECT_FALSE(stage->AddTemporaryVariantForAmoeba(a, Variant(*hat, 1)));
    // Moved on top, nothing added.
    EXPECT_EQ(TryOns(0), (std::vector<ClothesInfo::ClothesVariant*>{Variant(*badge, 0), Variant(*hat, 1)}));
}

TEST_F(TryOnStage, AGroupWithoutALimitAccumulatesAndBringsNothingBack) {
    stage->allowOnlyOneTemporaryVariantPerGroup = false;
    ASSERT_TRUE(stage->AddTemporaryVariantForAmoeba(a, Variant(*badge, 0)));
    ASSERT_TRUE(stage->AddTemporaryVariantForAmoeba(a, Variant(*badge, 1)));
    EXPECT_EQ(stage->GetAmoebaInfo(a)->NumWornLastClothesInGroup("badges", true), 2);
    ASSERT_TRUE(stage->RemoveTemporaryVariantForAmoeba(a, Variant(*badge, 0)));
    EXPECT_EQ(TryOns(0), std::vector<ClothesInfo::ClothesVariant*>{Variant(*badge, 1)});
}

TEST_F(TryOnStage, AGroupLimitedToNoneRefusesTryOns) {
    auto single = std::make_shared<ClothesInfo::ClothesVariant>(item_wings.get());
    EXPECT_FALSE(stage->AddTemporaryVariantForAmoeba(a, single.get()));
    EXPECT_TRUE(TryOns(0).empty());
}

TEST_F(TryOnStage, MovingABoughtHatPushesTheFirstWornHatOfAFullGroupOff) {
    auto onA = BoughtHat(a);
    auto onB = BoughtHat(b);
    ASSERT_TRUE(stage->AddBoughtClothesForAmoeba(b, onA, true));
    EXPECT_EQ(onA->amoebaGUID, b);
    EXPECT_TRUE(onB->amoebaGUID.IsEmpty()) << "pushed off, worn by nobody";
    EXPECT_TRUE(Listed(a).empty());
    ASSERT_EQ(Listed(b).size(), 1u);
    EXPECT_EQ(Listed(b)[0], onA);
    // Taken off, it stays owned and worn by nobody, even for an amoeba without a vial.
    EXPECT_FALSE(stage->RemoveBoughtClothesForAmoeba(engine::Guid::NewGuid(), onA));
    EXPECT_TRUE(onA->amoebaGUID.IsEmpty());
    EXPECT_EQ(manager->amoebaClothes.ownedClothesInstances.size(), 2u);
}

}  // namespace
