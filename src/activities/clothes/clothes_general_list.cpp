/*
 * Fills the store's lists with rows made from a template and reports presses on them together with
 * the selected amoeba. The top-level list waits for the catalogue and then makes one row for each
 * item that is active and on sale. The variants list loads its item's details through a callback
 * and makes its rows when the answer comes. Both show a loader or an error while they have nothing
 * to list. Callbacks hold references that are checked on use, since a list or row may be gone by
 * then.
 */
#include "activities/clothes/clothes_general_list.h"

#include "activities/clothes/amoeba_group_presenter.h"
#include "activities/clothes/clothes_manager.h"
#include "activities/economy/inventory_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/templates.h"
#include "engine/ui/scroll_rect.h"
#include "world/amoeba/body/amoeba_maker.h"

namespace ui = engine::ui;

// ---- Base

void ClothesGeneralList::OnButtonPressed(ClothesListButton* button) {
    onItemSelected.Invoke(button, currentAmoeba.get());
}

ClothesListButton* ClothesGeneralList::CreateRow() {
    ui::ScrollRect* scroll = optionsList.get();
    ui::RectTransform* content = scroll ? scroll->content.get() : nullptr;
    engine::GameObject* object =
        engine::Templates::Instantiate(buttonPrefab, content ? &content->transform() : &transform());
    ClothesListButton* row = object ? object->GetComponent<ClothesListButton>() : nullptr;
    if (!row) return nullptr;
    object->SetActive(true);
    // The listener calls the virtual OnButtonPressed, so a row of the variants list runs that
    // list's own override.
    if (ui::Button* button = row->mainButton.get()) {
        const engine::Ref<ClothesGeneralList> self(this);
        const engine::Ref<ClothesListButton> pressed(row);
        button->onClick.AddListener([self, pressed] {
            if (ClothesGeneralList* list = self.get()) list->OnButtonPressed(pressed.get());
        });
    }
    return row;
}

// ---- The items on sale

void ClothesTopLevelList::RetryPopulate() {
    if (ClothesManager* manager = ClothesManager::Manager()) manager->ForceRetryPopulate();
    PopulateList(nullptr);
}

void ClothesTopLevelList::PopulateList(ClothesInfo*) {
    // Once filled, the list ignores further calls, including those from RetryPopulate.
    if (isClothesPopulated) return;
    ClothesManager* manager = ClothesManager::Manager();
    if (manager && manager->HasClothes() && manager->HasPopulated() && !manager->HasPopulateError()) {
        HideMessages(nullptr);
        ClearAllButtons();
        InventoryManager* inventory = InventoryManager::Manager();
        if (inventory)
            for (const auto& item : inventory->availableClothesItems) {
                if (!item || !item->showInStore) continue;
                ClothesInfo* clothes = manager->GetClothesInfo(*item);
                if (!clothes || !clothes->active) continue;
                ClothesListButton* row = CreateRow();
                if (!row) continue;
                row->setClothes(clothes);
                buttons.emplace_back(row);
                row->SetSizes(ButtonHeight, FontSize);
            }
        // With no row made the flag stays false, so CanAutoPopulate still allows another attempt.
        isClothesPopulated = !buttons.empty();
    } else if (manager && manager->HasPopulateError()) {
        ShowError(true, loadErrorMessage);
    } else {
        ShowLoader(true);
    }
}

// ---- One item's variants

bool ClothesVariantsList::CanAutoPopulate() const {
    // A visible error stops automatic attempts, so a failing load is not repeated until something
    // asks for it.
    return clothesInfo && buttons.empty() && !IsErrorVisible() &&
           (clothesInfo->HasPopulatedVariantDetails || clothesInfo->CanPopulate());
}

void ClothesVariantsList::PopulateList(ClothesInfo* clothes) {
    if (!clothes) return;
    if (clothes == clothesInfo && clothes->HasPopulatedVariantDetails && !buttons.empty()) {
        engine::Log::Info("Already populated");
        HideMessages(nullptr);
        return;
    }
    // Only a repeated request for the same item is dropped here. Opening another item during a
    // load goes on and takes over the list.
    if (clothes == clothesInfo && !clothes->HasPopulatedVariantDetails && isPopulating) {
        engine::Log::Info("Population in progress");
        return;
    }
    clothesInfo = clothes;
    if (ui::Text* title = titleText.get()) title->setText(clothes->clothesName);
    if (!clothes->CanPopulate() && !clothes->HasPopulatedVariantDetails) {
        ShowLoader(true);
        return;
    }
    // Set before the request: if the callback ran at once, setting it afterwards would leave the
    // list marked as loading for good.
    isPopulating = true;
    ClearAllButtons();
    ShowLoader(true);
    if (ui::ScrollRect* scroll = optionsList.get()) scroll->setVerticalNormalizedPosition(0.0f);
    const engine::Ref<ClothesVariantsList> self(this);
    clothes->PopulateVariants([self](ClothesInfo* loaded) {
        if (ClothesVariantsList* list = self.get()) list->VariantsPopulated(loaded);
    });
}

void ClothesVariantsList::VariantsPopulated(ClothesInfo* clothes) {
    // An answer for an item the player has left is ignored. If A is loading and B is opened, A's
    // answer must neither add rows under B's title nor clear the flag that now belongs to B.
    if (!clothes || clothes != clothesInfo) return;
    isPopulating = false;
    if (!buttons.empty()) return;
    if (clothes->ErrorPopulatingVariants) {
        ShowError(true, loadErrorMessage);
        return;
    }
    HideMessages(nullptr);
    if (clothes->HasPopulatedVariantDetails) {
        for (const auto& variant : clothes->variants) {
            if (!variant || !variant->active) continue;
            ClothesListButton* row = CreateRow();
            if (!row) continue;
            row->setVariant(variant.get());
            row->SetSizes(ButtonHeight, FontSize);
            buttons.emplace_back(row);
        }
        return;
    }
    // Neither details nor an error came back. Offline the loader stays, as the load may still
    // succeed later; with a connection the error is shown.
    if (!IsConnected())
        ShowLoader(true);
    else
        ShowError(true, loadErrorMessage);
}

void ClothesVariantsList::OnButtonPressed(ClothesListButton* button) {
    if (!button) return;
    AmoebaGroupPresenter* stage = presenter.get();
    if (stage && !stage->CanModifyAmoeba(currentAmoeba.get())) return;
    // The selection is reported at once, the picture later. The second event is sent whether or
    // not the sprite was made, as the result flag is not looked at, and its row or amoeba may be
    // null by then.
    onItemSelected.Invoke(button, currentAmoeba.get());
    ClothesInfo::ClothesVariant* variant = button->Variant();
    if (!variant) return;
    const engine::Ref<AmoebaMaker> pressedFor = currentAmoeba;
    const engine::Ref<ClothesVariantsList> self(this);
    const engine::Ref<ClothesListButton> row(button);
    variant->GenerateSprite([self, row, pressedFor](ClothesInfo::ClothesVariant*, bool) {
        if (ClothesVariantsList* list = self.get())
            list->onClothesVariantCreated.Invoke(row.get(), pressedFor.get());
    });
}

void ClothesVariantsList::OnTitlePressed() {
    if (ClothesManager* manager = ClothesManager::Manager())
        manager->CleanupAllButTopLevelPreviewTextures(nullptr);
    ClearAllButtons();
    // Forgetting the item makes a late answer fail the check in VariantsPopulated, so no rows
    // appear after the player has gone back.
    clothesInfo = nullptr;
    if (ui::Text* title = titleText.get()) title->setText("");
    onBackPressed.Invoke(this);
}
