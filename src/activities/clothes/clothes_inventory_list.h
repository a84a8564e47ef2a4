#pragma once
// The clothes the player owns, one row per owned instance in the record's order. A row is
// pressed to move the item onto the selected amoeba (a row of what that amoeba already wears
// cannot be pressed) and its remove control takes the item off its wearer. Wearers are read by
// GUID from their saved records, once per amoeba, so items worn in other enclosures show theirs
// too. The list is rebuilt only on request; rows of items it already shows are reused.

#include <map>

#include "activities/clothes/clothes_list_button.h"
#include "activities/economy/store/general_list.h"
#include "engine/core/guid.h"
#include "engine/core/object.h"
#include "engine/render/color.h"
#include "engine/ui/event.h"

#include "world/amoeba/body/amoeba_maker.h"

class ClothesInventoryList : public GeneralList {
public:
    struct AmoebaInfo {
        engine::Color bodyColor{0, 0, 0, 0};
        std::string amoebaName;
    };

    bool includeColors = true;
    bool includeNames = false;
    std::string buttonPrefab;
    engine::ui::Event<ClothesInventoryListButton*> onItemSelected;
    engine::ui::Event<ClothesInventoryListButton*> onItemDelete;
    std::map<engine::Guid, AmoebaInfo> amoebaInfoCache;

    AmoebaMaker* currentAmoeba() const { return currentAmoeba_.get(); }
    void setCurrentAmoeba(AmoebaMaker* amoeba);
    void SetCurrentAmoebaWithoutRepopulate(AmoebaMaker* amoeba);
    AmoebaInfo GetAmoebaInfo(const engine::Guid& amoebaGUID);

    bool CanAutoPopulate() const override { return false; }
    void RetryPopulate() override;
    virtual void OnButtonPressed(ClothesInventoryListButton* button) { onItemSelected.Invoke(button); }
    virtual void OnDeleteButtonPressed(ClothesInventoryListButton* button) { onItemDelete.Invoke(button); }

private:
    bool RowEnabled(const ClothesInventoryListButton& row) const;
    engine::Ref<AmoebaMaker> currentAmoeba_;
};
