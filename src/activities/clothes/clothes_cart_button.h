#pragma once
// One entry of the clothes cart: a try-on of a variant by one amoeba of the store's stage, with
// the variant's picture (a body skin inside a round mask), a dot of the amoeba's body colour and
// the cost, or the item and variant names in the long form. Tapping it moves the try-on to the
// selected amoeba; its delete control takes it out of the cart.

#include "activities/clothes/clothes_info.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/event.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

#include "world/amoeba/body/amoeba_maker.h"

class ClothesCartButton : public engine::Component {
public:
    engine::Ref<engine::ui::Image> icon;
    engine::Ref<engine::ui::Text> text;
    engine::Ref<engine::ui::Image> amoebaColorIcon;
    engine::Ref<engine::ui::Button> mainButton, deleteButton;
    engine::Ref<engine::ui::RectTransform> maskedContainer, unmaskedContainer;

    engine::ui::Event<ClothesCartButton*> onClothesCartClicked;
    engine::ui::Event<ClothesCartButton*> onClothesCartDelete;

    bool showLongTitle() const { return showLongTitle_; }
    void setShowLongTitle(bool show);
    AmoebaMaker* owningAmoeba() const { return owningAmoeba_.get(); }
    void setOwningAmoeba(AmoebaMaker* amoeba);
    ClothesInfo::ClothesVariant* Variant() const { return variant_; }
    void setVariant(ClothesInfo::ClothesVariant* variant);
    int VariantCost() const { return variant_ ? variant_->VariantCost() : 0; }
    bool interactable() const;
    void setInteractable(bool on);

    void Populate();
    void UpdateTitle();
    bool AssignClothesSpriteIfAvailable();
    void SetSizes(float buttonHeight, int fontSize);
    void OnButtonPressed() { onClothesCartClicked.Invoke(this); }
    void OnDeleteButtonPressed() { onClothesCartDelete.Invoke(this); }

    void Awake() override;
    void Start() override { Populate(); }
    void Update() override;

private:
    bool showLongTitle_ = false;
    engine::Ref<AmoebaMaker> owningAmoeba_;
    ClothesInfo::ClothesVariant* variant_ = nullptr;
};
