// The clothes cart of the store's clothes part: an empty cart or one whose entries cost nothing
// cannot be bought, one variant tried on by two amoebas keeps its picture until the last entry
// goes, and tapping another amoeba's entry moves the try-on onto the selected amoeba.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "activities/clothes/amoeba_group_presenter.h"
#include "activities/clothes/clothes_screen_organizer.h"
#include "activities/clothes/clothes_store_templates.h"
#include "activities/economy/inventory_manager.h"
#include "clothes_fixture.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_build.h"
#include "world/amoeba/body/amoeba_maker.h"

namespace {

using Variants = std::vector<ClothesInfo::ClothesVariant*>;

// Builds the store screen from its templates and fills the stage by hand with two amoebas, so
// tests can add and remove try-ons directly and then look at the cart.
class ClothesCart : public clothes_test::ClothesPictures {
protected:
    void SetUp() override {
        ClothesPictures::SetUp();
        managers->AddComponent<InventoryManager>();
        clothes_store_templates::RegisterRows();
        screen = &engine::GameObject::Create("Store");
        engine::ui::RectTransform::Of(*screen);
        organizer = &clothes_store_templates::Build(*screen, *screen);
        game.Step(2);
        stage = organizer->presenter.get();
        ASSERT_NE(stage, nullptr);
        // Two amoebas on the stage, known by their GUIDs (their copies are never drawn).
        for (AmoebaMaker** copy : {&a, &b}) {
            auto& object = engine::GameObject::Create("Copy");
            // Switched off before the component is added, so the copy is at no moment active with
            // an AmoebaMaker on it.
            object.SetActive(false);
            *copy = &object.AddComponent<AmoebaMaker>();
            (*copy)->guid = engine::Guid::NewGuid();
            // The record repeats the copy's GUID because try-ons are added by amoeba but removed
            // by GUID, and both must lead to the same record. The order of adding fixes the
            // indices: a is 0 and b is 1.
            auto info = std::make_shared<AmoebaGroupPresenter::AmoebaInfo>();
            info->guid = (*copy)->guid;
            info->displayAmoeba = engine::Ref<AmoebaMaker>(*copy);
            stage->amoebaInfo.push_back(info);
        }
        hat = Item(R"({"clothesId": "hat", "clothesName": "Hat", "groupId": "hats", "category": "accessories",
                       "cost": 10, "hasVariants": true, "positioning": {"positioningId": "ontop"}})");
        for (const char* id : {"red", "free"}) {
            auto variant = std::make_shared<ClothesInfo::ClothesVariant>(hat.get());
            variant->variantId = id;
            variant->variantName = id;
            // The picture is given directly, so a test can see when it is freed without having one
            // composed first.
            variant->ClothesSprite = SolidSprite(engine::Color::white());
            hat->variants.push_back(variant);
        }
    }
    // The copies are checked for null because SetUp can stop at its assertion on the stage before
    // it makes them. The base class goes last, since its managers serve the screen.
    void TearDown() override {
        engine::Destroy(*screen);
        for (AmoebaMaker* copy : {a, b})
            if (copy) engine::Destroy(copy->gameObject());
        ClothesPictures::TearDown();
    }
    ClothesInfo::ClothesVariant* Red() { return hat->variants[0].get(); }
    // The entries have to be rebuilt before UpdateCart, which brings the rest of the cart into
    // line with them. Tests call this after changing the stage directly.
    void Rebuild() {
        organizer->RepopulateCart();
        organizer->UpdateCart();
    }
    bool FrameShown() const { return organizer->clothesCartContainer->activeSelf(); }

    engine::GameObject* screen = nullptr;
    ClothesScreenOrganizer* organizer = nullptr;
    AmoebaGroupPresenter* stage = nullptr;
    AmoebaMaker* a = nullptr;
    AmoebaMaker* b = nullptr;
    std::shared_ptr<ClothesInfo> hat;
};

TEST_F(ClothesCart, AnEmptyCartOrOneOfNoCostCannotBeBought) {
    Rebuild();
    EXPECT_EQ(organizer->NumCartItems(), 0);
    EXPECT_EQ(organizer->CurrentCostString(), "Empty");
    EXPECT_FALSE(organizer->buyButton->interactable());
    EXPECT_FALSE(FrameShown());

    // A variant whose own cost is 0 and whose item's cost change takes it to 0.
    ClothesInfo::ClothesVariant* free = hat->variants[1].get();
    free->cost = 0;
    // An own cost of 0 does not count as a price, so the item's 10 applies and the change takes it
    // to 10 - 10 = 0.
    free->deltaCost = -10;
    ASSERT_EQ(free->VariantCost(), 0);
    ASSERT_TRUE(stage->AddTemporaryVariantForAmoeba(a, free));
    Rebuild();
    EXPECT_EQ(organizer->NumCartItems(), 1);
    EXPECT_TRUE(FrameShown());
    // The text follows the total and not the number of entries: one free entry still reads
    // "Empty", although the cart's frame is shown.
    EXPECT_EQ(organizer->CurrentCostString(), "Empty");
    EXPECT_FALSE(organizer->buyButton->interactable());

    // Bought for 10 coins on the other amoeba: 10.
    ASSERT_TRUE(stage->AddTemporaryVariantForAmoeba(b, Red()));
    Rebuild();
    // The free entry stays in the cart beside the paid one and adds nothing: 0 + 10 = 10.
    EXPECT_EQ(organizer->NumCartItems(), 2);
    EXPECT_EQ(organizer->CurrentCostString(), "10");
    EXPECT_TRUE(organizer->buyButton->interactable());
}

// Both entries use the one picture held by the variant. Freeing it with the first removal would
// take it from the amoeba still wearing it.
TEST_F(ClothesCart, OneVariantOnTwoAmoebasKeepsItsPictureUntilTheLastEntryGoes) {
    ASSERT_TRUE(stage->AddTemporaryVariantForAmoeba(a, Red()));
    ASSERT_TRUE(stage->AddTemporaryVariantForAmoeba(b, Red()));
    Rebuild();
    ASSERT_EQ(organizer->NumCartItems(), 2);
    EXPECT_EQ(organizer->clothesCartButtons[0]->owningAmoeba(), a);
    EXPECT_EQ(organizer->clothesCartButtons[1]->owningAmoeba(), b);

    ASSERT_TRUE(stage->RemoveTemporaryVariantForAmoeba(a->guid, Red()));
    Rebuild();
    ASSERT_EQ(organizer->NumCartItems(), 1);
    EXPECT_NE(Red()->ClothesSprite, nullptr) << "b still wears it";
    ASSERT_TRUE(stage->RemoveTemporaryVariantForAmoeba(b->guid, Red()));
    Rebuild();
    EXPECT_EQ(organizer->NumCartItems(), 0);
    EXPECT_EQ(Red()->ClothesSprite, nullptr) << "freed with the last entry";
}

TEST_F(ClothesCart, TappingAnotherAmoebasEntryMovesTheTryOnToTheSelectedAmoeba) {
    // With a selected, an entry of b can be tapped, while an entry of a cannot.
    organizer->SelectClothesAmoeba(a, true, false);
    ASSERT_TRUE(stage->AddTemporaryVariantForAmoeba(b, Red()));
    Rebuild();
    ASSERT_EQ(organizer->NumCartItems(), 1);
    ClothesCartButton* entry = organizer->clothesCartButtons[0].get();
    EXPECT_TRUE(entry->interactable()) << "another amoeba's entry";

    // The click updates the stage and rebuilds the cart by itself, so no Rebuild follows. The
    // checks below read the button from the list again, because the old pointer need not belong to
    // the new entry.
    organizer->OnCartEntryClicked(entry);
    EXPECT_EQ(*stage->GetAllUnboughtVariants(0), Variants{Red()});
    EXPECT_TRUE(stage->GetAllUnboughtVariants(1)->empty());
    ASSERT_EQ(organizer->NumCartItems(), 1);
    EXPECT_EQ(organizer->clothesCartButtons[0]->owningAmoeba(), a);
    EXPECT_FALSE(organizer->clothesCartButtons[0]->interactable()) << "the selected amoeba's entry";
}

}  // namespace
