// The try-on stage's rules on its amoebas' clothes lists: group limits set bought clothes aside
// and bring them back, a new try-on of a group replaces the last one, groups without a limit
// accumulate, and bought clothes move between amoebas, pushing the first of a full group off;
// the slots three amoebas take as each is selected, a try-on whose picture failed keeping its
// amoeba busy until cancelled, and the lists after a purchase.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "activities/clothes/amoeba_group_presenter.h"
#include "clothes_fixture.h"
#include "engine/ui/rect_transform.h"
#include "world/amoeba/body/amoeba_maker.h"

namespace {

using Instance = AmoebaClothes::ClothesInstance;

// Drives AmoebaGroupPresenter on amoeba records made by hand: SetUp adds the groups, two amoebas
// and the items whose variants the tests try on. An amoeba's currentClothes lists bought clothes
// and try-ons together, while the GUID on a bought instance says who wears it, so clothes can be
// listed and yet worn by nobody. What happens on a try-on depends on the group's limit: hats allow
// one, badges any number, wings none. The owned record and the lists share their instances, so a
// change of wearer shows in both.
class TryOnStage : public clothes_test::ClothesPictures {
protected:
    void SetUp() override {
        // The inherited part goes first, because the next lines already use its manager.
        ClothesPictures::SetUp();
        // The numbers after the name are the group's order and its limit: -1 stands for no limit,
        // and 0 for the wings below leaves no place at all.
        manager->AddGroupInfo("badges", 3, -1, false);
        manager->AddGroupInfo("wings", 4, 0, false);
        stage = &engine::GameObject::Create("Stage").AddComponent<AmoebaGroupPresenter>();
        for (const engine::Guid& guid : {a, b}) {
            auto info = std::make_shared<AmoebaGroupPresenter::AmoebaInfo>();
            info->guid = guid;
            stage->amoebaInfo.push_back(info);
        }
        // The two records were pushed by hand, so the stage is told that its amoebas exist
        // already.
        stage->createdAmoebas = true;
        hat = Item(R"({"clothesId": "hat", "clothesName": "Hat", "groupId": "hats", "category": "accessories",
                       "cost": 10, "hasVariants": true, "positioning": {"positioningId": "ontop"}})");
        badge = Item(
            R"({"clothesId": "badge", "clothesName": "Badge", "groupId": "badges", "category": "accessories",
                         "cost": 5, "hasVariants": true, "positioning": {"positioningId": "ontop"}})");
        for (auto* item : {hat.get(), badge.get()})
            for (const char* id : {"red", "blue"}) {
                // A variant is built on a raw pointer to its item, while the item holds the
                // variant by shared_ptr. The fixture keeps the items, and with them the variants,
                // for the whole test.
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
        // The stage goes while the inherited setup it works with still stands.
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
        // The record and the list get the same instance, not copies, so the tests can follow a
        // change of wearer through the returned pointer.
        manager->amoebaClothes.ownedClothesInstances.push_back(owned);
        stage->GetAmoebaInfo(wearer)->currentClothes.push_back(owned);
        return owned;
    }
    // Index 0 is the red variant and 1 the blue one, in the order SetUp adds them. The item keeps
    // the ownership.
    static ClothesInfo::ClothesVariant* Variant(ClothesInfo& item, int i) {
        return item.variants[size_t(i)].get();
    }
    // Gives the live list by reference. The GUID has to belong to an amoeba on the stage, since
    // the record found is used without a check.
    AmoebaGroupPresenter::ClothesList& Listed(const engine::Guid& guid) {
        return stage->GetAmoebaInfo(guid)->currentClothes;
    }
    // The index is the amoeba's place in amoebaInfo: 0 for a, 1 for b.
    std::vector<ClothesInfo::ClothesVariant*> TryOns(int index) {
        return *stage->GetAllUnboughtVariants(index);
    }

    // An amoeba that is only its GUID (never woken: its object is off).
    AmoebaMaker& Amoeba(const engine::Guid& guid) {
        auto& object = engine::GameObject::Create("Amoeba " + guid.ToString());
        // The object is switched off before the maker is added; on an active object the new
        // component could wake.
        object.SetActive(false);
        auto& maker = object.AddComponent<AmoebaMaker>();
        maker.guid = guid;
        return maker;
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
    // The count leaves out clothes set aside: the list holds two hats, but just the try-on is
    // worn, which keeps to the limit of one.
    EXPECT_EQ(stage->GetAmoebaInfo(a)->NumWornLastClothesInGroup("hats", true), 1);
    EXPECT_EQ(TryOns(0), std::vector<ClothesInfo::ClothesVariant*>{Variant(*hat, 0)});

    ASSERT_TRUE(stage->RemoveTemporaryVariantForAmoeba(a, Variant(*hat, 0)));
    // Taking the try-on off frees the one place for hats, and the bought hat gets it back. This
    // works because it stayed on the list while it was set aside.
    EXPECT_EQ(owned->amoebaGUID, a);
    EXPECT_TRUE(TryOns(0).empty());
}

TEST_F(TryOnStage, ASecondVariantReplacesTheFirstAndTheSameOneTwiceAddsNothing) {
    ASSERT_TRUE(stage->AddTemporaryVariantForAmoeba(a, Variant(*hat, 0)));
    ASSERT_TRUE(stage->AddTemporaryVariantForAmoeba(a, Variant(*hat, 1)));
    // A full group does not refuse the second variant: blue takes the place of red, so one hat is
    // left.
    EXPECT_EQ(TryOns(0), std::vector<ClothesInfo::ClothesVariant*>{Variant(*hat, 1)});
    ASSERT_TRUE(stage->AddTemporaryVariantForAmoeba(a, Variant(*badge, 0)));
    // False means that nothing was added, not that nothing changed: the blue hat moves from before
    // the badge to after it.
    EXPECT_FALSE(stage->AddTemporaryVariantForAmoeba(a, Variant(*hat, 1)));
    // Moved on top, nothing added.
    EXPECT_EQ(TryOns(0), (std::vector<ClothesInfo::ClothesVariant*>{Variant(*badge, 0), Variant(*hat, 1)}));
}

TEST_F(TryOnStage, AGroupWithoutALimitAccumulatesAndBringsNothingBack) {
    // With the one-per-group rule off, the group's own limit decides, and for badges that is -1.
    stage->allowOnlyOneTemporaryVariantPerGroup = false;
    ASSERT_TRUE(stage->AddTemporaryVariantForAmoeba(a, Variant(*badge, 0)));
    ASSERT_TRUE(stage->AddTemporaryVariantForAmoeba(a, Variant(*badge, 1)));
    EXPECT_EQ(stage->GetAmoebaInfo(a)->NumWornLastClothesInGroup("badges", true), 2);
    ASSERT_TRUE(stage->RemoveTemporaryVariantForAmoeba(a, Variant(*badge, 0)));
    // Taking the red badge off leaves the blue one alone; no bought clothes were set aside, so
    // none return.
    EXPECT_EQ(TryOns(0), std::vector<ClothesInfo::ClothesVariant*>{Variant(*badge, 1)});
}

TEST_F(TryOnStage, AGroupLimitedToNoneRefusesTryOns) {
    // The wings item has no variants, so the test makes and owns one itself. With a limit of 0 it
    // is refused even though the amoeba wears nothing.
    auto single = std::make_shared<ClothesInfo::ClothesVariant>(item_wings.get());
    EXPECT_FALSE(stage->AddTemporaryVariantForAmoeba(a, single.get()));
    EXPECT_TRUE(TryOns(0).empty());
}

TEST_F(TryOnStage, MovingABoughtHatPushesTheFirstWornHatOfAFullGroupOff) {
    auto onA = BoughtHat(a);
    auto onB = BoughtHat(b);
    // Amoeba b already wears its one hat, so onB has to go before onA fits. Unlike a hat set aside
    // by a try-on, it leaves the list as well: one entry remains, and that is onA.
    ASSERT_TRUE(stage->AddBoughtClothesForAmoeba(b, onA, true));
    EXPECT_EQ(onA->amoebaGUID, b);
    EXPECT_TRUE(onB->amoebaGUID.IsEmpty()) << "pushed off, worn by nobody";
    EXPECT_TRUE(Listed(a).empty());
    ASSERT_EQ(Listed(b).size(), 1u);
    EXPECT_EQ(Listed(b)[0], onA);
    // Taken off, it stays owned and worn by nobody, even for an amoeba without a vial.
    EXPECT_FALSE(stage->RemoveBoughtClothesForAmoeba(engine::Guid::NewGuid(), onA));
    // The call returns false for a GUID that is not on the stage, yet it clears the wearer all the
    // same.
    EXPECT_TRUE(onA->amoebaGUID.IsEmpty());
    EXPECT_EQ(manager->amoebaClothes.ownedClothesInstances.size(), 2u);
}

TEST_F(TryOnStage, ThreeAmoebasTakeTheSlotsTheirSelectionGives) {
    const engine::Guid c = engine::Guid::NewGuid();
    auto info = std::make_shared<AmoebaGroupPresenter::AmoebaInfo>();
    info->guid = c;
    // The third amoeba gets index 2, which puts index 1 in the centre.
    stage->amoebaInfo.push_back(info);
    std::vector<engine::ui::RectTransform*> slots;
    for (int i = 0; i < 3; ++i) {
        auto& slot = engine::GameObject::Create("Slot " + std::to_string(i), &stage->transform());
        slots.push_back(&engine::ui::RectTransform::Of(slot));
        stage->vialPositions.emplace_back(slots.back());
    }
    // The starting layout has to be kept before the first selection, as later selections are
    // worked out from it.
    stage->initialVialPositions = stage->vialPositions;
    // The copies are only looked at, never drawn.
    std::vector<AmoebaMaker*> copies;
    for (const auto& entry : stage->amoebaInfo) {
        copies.push_back(&Amoeba(entry->guid));
        entry->displayAmoeba = engine::Ref<AmoebaMaker>(copies.back());
    }
    // Entry i of the result is the slot amoeba i stands in. A rect that is none of the slots would
    // give 3, which no case expects.
    auto slotsNow = [&] {
        std::vector<int> taken;
        for (const auto& rect : stage->vialPositions)
            taken.push_back(int(std::find(slots.begin(), slots.end(), rect.get()) - slots.begin()));
        return taken;
    };
    ASSERT_EQ(stage->CenterVialIndex(), 1);
    EXPECT_EQ(stage->SelectedAmoeba(), copies[1]) << "the scene's order: amoeba 1 in the centre";

    struct Case {
        int selected;
        std::vector<int> slots;
    };
    // A selection swaps the chosen amoeba with the centre one, counted from the starting layout 0,
    // 1, 2 and not from the current one. After {1, 0, 2}, choosing amoeba 2 gives {0, 2, 1}; a
    // swap on top of the last layout would give {2, 0, 1}. Choosing it again changes nothing, and
    // choosing amoeba 1 restores the start.
    for (const Case& step :
         {Case{0, {1, 0, 2}}, Case{2, {0, 2, 1}}, Case{2, {0, 2, 1}}, Case{1, {0, 1, 2}}}) {
        SCOPED_TRACE("amoeba " + std::to_string(step.selected) + " selected");
        stage->SelectAmoeba(copies[size_t(step.selected)], false);
        EXPECT_EQ(slotsNow(), step.slots);
        EXPECT_EQ(stage->SelectedAmoebaIndex(), step.selected);
        EXPECT_EQ(stage->SelectedAmoeba(), copies[size_t(step.selected)]);
    }
    // The slots are children of the stage and go with it in TearDown; the copies have no parent
    // and are destroyed here.
    for (AmoebaMaker* copy : copies) engine::Destroy(copy->gameObject());
}

TEST_F(TryOnStage, ATryOnWithoutAPictureKeepsItsAmoebaBusyUntilCancelled) {
    // The maker carries the GUID of a, which ties it to that amoeba's record on the stage.
    AmoebaMaker& amoeba = Amoeba(a);
    ClothesInfo::ClothesVariant* red = Variant(*hat, 0);
    ASSERT_TRUE(stage->StartedLoadingVariant(&amoeba, red));
    EXPECT_FALSE(stage->CanModifyAmoeba(&amoeba));
    EXPECT_FALSE(stage->StartedLoadingVariant(&amoeba, Variant(*hat, 1))) << "one at a time";
    // Finishing without a picture reports failure but does not end the wait; the cancel below is
    // what frees the amoeba.
    EXPECT_FALSE(stage->FinishedLoadingVariant(&amoeba, red)) << "no picture";
    EXPECT_FALSE(stage->CanModifyAmoeba(&amoeba)) << "still busy";
    EXPECT_TRUE(TryOns(0).empty());

    ASSERT_TRUE(stage->UserRequestedCancel(&amoeba));
    EXPECT_TRUE(stage->CanModifyAmoeba(&amoeba));
    // The picture that comes after the cancel adds nothing.
    red->ClothesSprite = SolidSprite(engine::Color::white());
    // The variant has its picture now, but the cancel ended the load it belonged to, so there is
    // nothing left to finish.
    EXPECT_FALSE(stage->FinishedLoadingVariant(&amoeba, red));
    EXPECT_TRUE(TryOns(0).empty());
    red->ClothesSprite.reset();
    engine::Destroy(amoeba.gameObject());
}

TEST_F(TryOnStage, AfterAPurchaseTheListsHoldOnlyWhatTheAmoebasOwnAndWear) {
    auto owned = BoughtHat(a);
    ASSERT_TRUE(stage->AddTemporaryVariantForAmoeba(a, Variant(*hat, 0)));
    ASSERT_TRUE(stage->AddTemporaryVariantForAmoeba(b, Variant(*badge, 1)));
    ASSERT_TRUE(owned->amoebaGUID.IsEmpty()) << "set aside by the try-on";
    // Bought in the meantime: a badge for b.
    auto bought = std::make_shared<Instance>();
    bought->clothesId = "badge";
    bought->variantId = "blue";
    bought->guid = engine::Guid::NewGuid();
    bought->groupId = "badges";
    bought->amoebaGUID = b;
    // The badge goes into the owned record alone and not onto b's list, so it can get there just
    // through the rebuild.
    manager->amoebaClothes.ownedClothesInstances.push_back(bought);

    // The lists are built anew from the owned record by wearer. The set-aside hat has an empty
    // GUID and matches no amoeba, and try-ons are not in the record, so both drop out.
    stage->RepopulateLastClothes();
    EXPECT_TRUE(Listed(a).empty()) << "neither the try-on nor the set-aside hat";
    ASSERT_EQ(Listed(b).size(), 1u);
    EXPECT_EQ(Listed(b)[0], bought);
    EXPECT_TRUE(TryOns(0).empty());
    EXPECT_TRUE(TryOns(1).empty());
}

}  // namespace
