#pragma once
// The templates of the clothes part of the store: the rows of its three lists, the entries of
// the cart and of the purchase confirmation, the stage's vial, and the part itself inside the store's Clothes
// tab (three vial slots, the centre one larger, with name labels; the lists; the cart with its cost and buy
// button).

namespace engine {
class GameObject;
}
class ClothesScreenOrganizer;

namespace clothes_store_templates {

inline constexpr const char* listRowTemplate = "ClothesListRow";
inline constexpr const char* inventoryRowTemplate = "ClothesInventoryRow";
inline constexpr const char* cartEntryTemplate = "ClothesCartEntry";
inline constexpr const char* confirmEntryTemplate = "ClothesConfirmEntry";
// The stage's vial: the amoeba's vial with a coin that shows while its amoeba has try-ons in the
// cart.
inline constexpr const char* stageVialTemplate = "ClothesStageVial";

void RegisterCartEntry(const char* name, bool showLongTitle, bool showDeleteButton);
void RegisterRows();
// Builds the clothes part into the store: `stageParent` holds the stage's cameras and their views
// (a whole-screen object drawn below the store's panels), `container` the tab's contents.
ClothesScreenOrganizer& Build(engine::GameObject& stageParent, engine::GameObject& container);

}  // namespace clothes_store_templates
