#pragma once
// The rows of the clothes store's lists. A catalogue row shows a clothes item or one of its
// variants: its name, its preview tinted with the preview's colour and its tag icon. An inventory
// row shows an owned instance: its picture (a body skin inside a round mask), a dot of its
// wearer's body colour, the wearer's name and a control that takes it off. Rows whose picture is
// not there yet ask for it again every frame while their icon is hidden.

#include <memory>
#include <string>

#include "activities/clothes/amoeba_clothes.h"
#include "activities/clothes/clothes_info.h"
#include "activities/economy/store/general_list.h"
#include "engine/core/guid.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

class ClothesInventoryList;

class ClothesListButton : public GeneralListButton {
public:
    engine::Ref<engine::ui::Image> tagImage;

    ClothesInfo::ClothesVariant* Variant() const { return variant_; }
    void setVariant(ClothesInfo::ClothesVariant* variant);
    ClothesInfo* Clothes() const { return clothes_; }
    void setClothes(ClothesInfo* clothes);
    std::string Title() const;

    void Populate();
    // The preview shown when there is one; false while it is missing.
    bool AssignPreviewIfAvailable();

    void Update() override;

private:
    ClothesInfo::ClothesVariant* variant_ = nullptr;
    ClothesInfo* clothes_ = nullptr;
};

class ClothesInventoryListButton : public GeneralListButton {
public:
    engine::Ref<ClothesInventoryList> owningList;
    engine::Ref<engine::ui::Image> amoebaColorIcon;
    engine::Ref<engine::ui::Button> deleteButton;
    engine::Ref<engine::ui::Text> amoebaNameText;
    engine::Ref<engine::GameObject> loader;
    engine::Ref<engine::ui::RectTransform> maskedContainer, unmaskedContainer;
    bool showClothesTitle = true;
    bool showAmoebaName = true;
    bool useFullTitle = false;
    bool showAmoebaColor = true;
    std::string fullAmoebaName;

    const std::shared_ptr<AmoebaClothes::ClothesInstance>& clothesInstance() const {
        return clothesInstance_;
    }
    void setClothesInstance(std::shared_ptr<AmoebaClothes::ClothesInstance> instance);
    const engine::Guid& owningAmoebaGUID() const { return owningAmoebaGUID_; }
    void setOwningAmoebaGUID(const engine::Guid& guid);

    std::string Title() const { return useFullTitle ? FullTitle() : ShortTitle(); }
    std::string FullTitle() const;
    std::string ShortTitle() const;
    std::string Description() const;
    const std::string& AmoebaName() const { return fullAmoebaName; }
    std::shared_ptr<engine::Sprite> ClothesSprite() const;

    void Populate();
    void RefreshWearer();
    void Update() override;

private:
    bool AssignSpriteIfAvailable();

    std::shared_ptr<AmoebaClothes::ClothesInstance> clothesInstance_;
    engine::Guid owningAmoebaGUID_;
};
