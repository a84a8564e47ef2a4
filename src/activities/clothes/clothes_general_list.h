#pragma once
// The clothes store's catalogue lists: the base of a list of clothes rows, the top-level list of
// the clothes items on sale (filled once, as soon as the catalogue is there) and the variants
// list of the item the player opened, whose title is the way back. A press on a variant starts
// its picture for the amoeba selected at that moment and reports when the picture is made.

#include <string>

#include "activities/clothes/clothes_info.h"
#include "activities/clothes/clothes_list_button.h"
#include "activities/economy/store/general_list.h"
#include "engine/core/object.h"
#include "engine/ui/event.h"
#include "engine/ui/text.h"

#include "world/amoeba/body/amoeba_maker.h"
class AmoebaGroupPresenter;

class ClothesGeneralList : public GeneralList {
public:
    static constexpr const char* loadErrorMessage = "Error loading. Connect to the Internet and try again.";

    std::string buttonPrefab;
    engine::ui::Event<ClothesListButton*, AmoebaMaker*> onItemSelected;
    engine::Ref<AmoebaMaker> currentAmoeba;
    ClothesInfo* clothesInfo = nullptr;

    void RetryPopulate() override { PopulateList(clothesInfo); }
    virtual void OnButtonPressed(ClothesListButton* button);
    virtual void PopulateList(ClothesInfo*) {}

protected:
    // A new row under the list's content, its button bound to OnButtonPressed.
    ClothesListButton* CreateRow();
};

class ClothesTopLevelList : public ClothesGeneralList {
public:
    bool isClothesPopulated = false;

    bool CanAutoPopulate() const override { return !isClothesPopulated; }
    void RetryPopulate() override;
    void PopulateList(ClothesInfo* ignored) override;
};

class ClothesVariantsList : public ClothesGeneralList {
public:
    engine::ui::Event<ClothesGeneralList*> onBackPressed;
    engine::ui::Event<ClothesListButton*, AmoebaMaker*> onClothesVariantCreated;
    engine::Ref<engine::ui::Text> titleText;
    engine::Ref<AmoebaGroupPresenter> presenter;

    bool CanAutoPopulate() const override;
    void OnButtonPressed(ClothesListButton* button) override;
    void PopulateList(ClothesInfo* clothes) override;
    void OnTitlePressed();

private:
    void VariantsPopulated(ClothesInfo* clothes);
};
