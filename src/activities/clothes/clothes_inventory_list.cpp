/*
 * Keeps a set of rows in step with the clothes instances the manager lists as owned. A rebuild
 * detaches the current rows, walks the owned instances to reattach or create a row for each, and
 * destroys what is left over. The selected amoeba decides which rows can be pressed; choosing one
 * either rebuilds the list or only refreshes that state. While being filled, rows call back into
 * the list for their wearer's colour and name, which come from a cache over the saved records.
 */
#include "activities/clothes/clothes_inventory_list.h"

#include <algorithm>

#include "activities/clothes/clothes_manager.h"
#include "base/storage/amoeba_file.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "engine/ui/scroll_rect.h"
#include "world/amoeba/body/amoeba_maker.h"

namespace ui = engine::ui;

void ClothesInventoryList::setCurrentAmoeba(AmoebaMaker* amoeba) {
    currentAmoeba_ = engine::Ref<AmoebaMaker>(amoeba);
    RetryPopulate();
}

// With no amoeba selected, or no instance on the row, the row stays pressable; only a match
// between the instance's wearer and the selected amoeba disables it.
bool ClothesInventoryList::RowEnabled(const ClothesInventoryListButton& row) const {
    const AmoebaMaker* amoeba = currentAmoeba_.get();
    return !amoeba || !row.clothesInstance() || row.clothesInstance()->amoebaGUID != amoeba->guid;
}

void ClothesInventoryList::SetCurrentAmoebaWithoutRepopulate(AmoebaMaker* amoeba) {
    currentAmoeba_ = engine::Ref<AmoebaMaker>(amoeba);
    for (const auto& button : buttons)
        if (auto* row = dynamic_cast<ClothesInventoryListButton*>(button.get()))
            if (ui::Button* main = row->mainButton.get()) main->setInteractable(RowEnabled(*row));
}

void ClothesInventoryList::RetryPopulate() {
    ui::ScrollRect* scroll = optionsList.get();
    ui::RectTransform* content = scroll ? scroll->content.get() : nullptr;
    engine::Transform* parent = content ? &content->transform() : &transform();
    std::vector<engine::Ref<ClothesInventoryListButton>> old;
    for (const auto& button : buttons)
        if (auto* row = dynamic_cast<ClothesInventoryListButton*>(button.get())) {
            old.emplace_back(row);
            row->transform().SetParent(nullptr, false);
        }
    buttons.clear();
    ClothesManager* manager = ClothesManager::Manager();
    if (manager)
        for (const auto& owned : manager->amoebaClothes.ownedClothesInstances) {
            if (!owned) continue;
            ClothesInventoryListButton* row = nullptr;
            // Rows are matched by the identity of the instance object, not by its contents, so an
            // equal instance in a new object gets a new row. Taking the match out of the old list
            // spares it from the destruction at the end.
            auto reuse = std::find_if(old.begin(), old.end(),
                                      [&](const auto& r) { return r && r->clothesInstance() == owned; });
            if (reuse != old.end()) {
                row = reuse->get();
                old.erase(reuse);
                row->transform().SetParent(parent, false);
                row->transform().SetAsLastSibling();
            } else {
                engine::GameObject* object = engine::Templates::Instantiate(buttonPrefab, parent);
                row = object ? object->GetComponent<ClothesInventoryListButton>() : nullptr;
                if (!row) continue;
                object->SetActive(true);
                // Listeners are attached only when a row is created. A reused row still has its
                // own, and adding them again would report each press twice.
                const engine::Ref<ClothesInventoryList> self(this);
                const engine::Ref<ClothesInventoryListButton> pressed(row);
                if (ui::Button* main = row->mainButton.get())
                    main->onClick.AddListener([self, pressed] {
                        if (ClothesInventoryList* list = self.get()) list->OnButtonPressed(pressed.get());
                    });
                if (ui::Button* remove = row->deleteButton.get())
                    remove->onClick.AddListener([self, pressed] {
                        if (ClothesInventoryList* list = self.get())
                            list->OnDeleteButtonPressed(pressed.get());
                    });
            }
            // The list and the show flags must be set before the two setters below, because both
            // refresh the wearer's widgets from them.
            row->owningList = engine::Ref<ClothesInventoryList>(this);
            row->showClothesTitle = false;
            row->showAmoebaName = includeNames;
            row->showAmoebaColor = includeColors;
            row->setOwningAmoebaGUID(owned->amoebaGUID);
            row->setClothesInstance(owned);
            if (ui::Button* main = row->mainButton.get()) main->setInteractable(RowEnabled(*row));
            row->SetSizes(ButtonHeight, FontSize);
            buttons.emplace_back(row);
        }
    for (const auto& row : old)
        if (ClothesInventoryListButton* left = row.get()) engine::Destroy(left->gameObject());
}

ClothesInventoryList::AmoebaInfo ClothesInventoryList::GetAmoebaInfo(const engine::Guid& amoebaGUID) {
    if (auto found = amoebaInfoCache.find(amoebaGUID); found != amoebaInfoCache.end()) return found->second;
    AmoebaInfo info;
    if (includeColors)
        if (auto genetics = AmoebaFile::LoadAmoebaGenetics(amoebaGUID)) {
            const Float4& c = genetics->bodyColor;
            info.bodyColor = engine::Color(c.x, c.y, c.z, c.w);
        }
    if (includeNames)
        if (auto traits = AmoebaFile::LoadAmoebaTraits(amoebaGUID)) info.amoebaName = traits->name;
    // Failed loads are cached too, as a transparent colour or an empty name. The include flags
    // count at the first lookup: an amoeba first read without names keeps an empty one until its
    // entry is erased.
    amoebaInfoCache[amoebaGUID] = info;
    return info;
}
