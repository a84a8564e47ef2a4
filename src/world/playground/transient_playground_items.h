#pragma once
// The pools of the playground's temporary items: food pellets, poo, coins, fish food, the two
// insect kinds and egg shell halves. They have no inventory record and come and go often, so each
// kind keeps a list of active items (in the enclosure) and of parked ones (hidden far away, ready
// for reuse, last in first out), with a most-at-once per kind. New and reused items join the
// enclosure record; a loaded enclosure's transient items are re-adopted; behaviours, toys and the
// amoeba monitor find pellets, poo, coins and insects here.
//
// Kinds are the items' exact classes. The insects' and the shell halves' classes live in other
// subsystems: their rows are named, and the class behind a name is registered with SetPoolKind.
// A row whose class is not registered still makes its items by SKU, but no item is taken for it.

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "world/amoeba/body/amoeba_object.h"
#include "world/amoeba/body/place_links.h"
#include "world/playground/flying_playground_item.h"
#include "world/playground/picked_up_items.h"
#include "world/playground/playground_item.h"

class AmoebaMaker;
class Enclosure;
class PooItem;

class TransientPlaygroundItems : public AmoebaObject, public TransientItemsLink {
public:
    // Makes a stand-in of the pooled class: its exact type and base classes tell the pool's kind.
    using KindProbe = std::function<std::unique_ptr<PlaygroundItem>()>;
    using Containers = std::vector<engine::Ref<PlaygroundItemContainer>>;

    struct TransientItemData {
        std::string sku;
        Containers activeItems;
        Containers inactiveItems;
        int max = 0;
        bool doNotSerialize = false;
        bool alwaysSkipInitialPool = false;
        std::string kindName;
        std::shared_ptr<PlaygroundItem> probe;  // none: the class is not registered

        TransientItemData(std::string skuValue, int maxValue, bool doNotSerializeValue,
                          bool alwaysSkipInitialPoolValue, std::string kindNameValue);
        bool IsKind(const std::type_info& type) const { return probe && typeid(*probe) == type; }
        template <class T>
        bool IsKindOrDerived() const {
            return probe && dynamic_cast<T*>(probe.get()) != nullptr;
        }
        int ActiveCount() const;
    };

    // Where parked items stand (x and y; z is kept).
    static constexpr float parkedX = -100000.0f;
    static constexpr float parkedY = -100000.0f;

    // Names the class behind a named row (a new pool component takes it up when it is made).
    static void SetPoolKind(const std::string& kindName, KindProbe probe);
    static void ClearPoolKinds();

    TransientPlaygroundItems();
    TransientPlaygroundItems(const TransientPlaygroundItems& other);

    bool createFullPool = true;
    std::vector<TransientItemData> items;

    // ---- New and returned items
    template <class T>
    PlaygroundItemContainer* NewItem(engine::Vector3 worldPos, bool randomPosition, bool addToEnclosure) {
        return NewItemAt(RowOf(typeid(T)), worldPos, randomPosition, addToEnclosure);
    }
    PlaygroundItemContainer* NewItem(const std::type_info& kind, engine::Vector3 worldPos,
                                     bool randomPosition, bool addToEnclosure) {
        return NewItemAt(RowOf(kind), worldPos, randomPosition, addToEnclosure);
    }
    PlaygroundItemContainer* NewItem(const std::string& sku, engine::Vector3 worldPos, bool randomPosition,
                                     bool addToEnclosure);
    // A new coin (kept for the amoeba body's coin drops).
    PlaygroundItemContainer* NewCoinItem(engine::Vector3 worldPos, bool randomPosition, bool addToEnclosure);
    // A coin at a random free place of the enclosure, with its drop sound (an amoeba that grows).
    void DropNewCoin() override;
    bool InactivateItem(PlaygroundItem& item, bool save);
    void AddTransientItemToPlayground(PlaygroundItemContainer& container);
    void PopulateFromPlaygroundAfterLoading();

    // ---- Look-ups
    TransientItemData* GetItemData(const std::type_info& kind) { return RowOf(kind); }
    template <class T>
    TransientItemData* GetItemData() {
        return RowOf(typeid(T));
    }
    template <class T>
    T* GetClosestItem(AmoebaMaker& amoeba, bool checkCanUse) {
        return dynamic_cast<T*>(
            ClosestTo(RowOf(typeid(T)), HeadPosition(amoeba), checkCanUse ? &amoeba : nullptr));
    }
    template <class T>
    T* GetClosestItem(const engine::Vector3& worldPos) {
        return dynamic_cast<T*>(ClosestTo(RowOf(typeid(T)), worldPos, nullptr));
    }
    PlaygroundItem* GetClosestItem(const std::type_info& kind, const engine::Vector3& worldPos) {
        return ClosestTo(RowOf(kind), worldPos, nullptr);
    }
    PooItem* GetClosestPooNotIgnored(const engine::Vector3& worldPos);
    int NumPoosNotIgnored();
    template <class T>
    T* GetRandomItem() {
        return dynamic_cast<T*>(RandomOf(RowOf(typeid(T))));
    }
    template <class T>
    void GetAllItemsWithinRange(std::vector<T*>& found, const engine::Vector3& worldPos, float radius) {
        found.clear();
        TransientItemData* row = RowOf(typeid(T));
        if (!row) return;
        for (PlaygroundItem* item : WithinRange(*row, worldPos, radius))
            if (T* typed = dynamic_cast<T*>(item)) found.push_back(typed);
    }
    template <class T>
    Containers* GetAllActiveItems() {
        TransientItemData* row = RowOf(typeid(T));
        return row ? &row->activeItems : nullptr;
    }
    template <class T>
    int NumberOfActiveItems(bool derivedClasses) {
        if (!derivedClasses) {
            TransientItemData* row = RowOf(typeid(T));
            return row ? row->ActiveCount() : 0;
        }
        int count = 0;
        for (const TransientItemData& row : items)
            if (row.IsKindOrDerived<T>()) count += row.ActiveCount();
        return count;
    }
    template <class T>
    bool HasActiveItems() {
        TransientItemData* row = RowOf(typeid(T));
        return row && row->ActiveCount() > 0;
    }
    template <class T>
    int AdditionalAllowableActiveItems() {
        TransientItemData* row = RowOf(typeid(T));
        return row ? row->max - row->ActiveCount() : 0;
    }
    template <class T>
    int GetMaxItems() {
        TransientItemData* row = RowOf(typeid(T));
        return row ? row->max : 0;
    }
    template <class T>
    int GetMaxItemsOfSubclasses() {
        int sum = 0;
        for (const TransientItemData& row : items)
            if (row.IsKindOrDerived<T>()) sum += row.max;
        return sum;
    }
    template <class T>
    int InactivateAllItems(bool save) {
        return InactivateFirst(RowOf(typeid(T)), -1, save);
    }
    int InactivateAllItems(const std::type_info& kind, bool save) {
        return InactivateFirst(RowOf(kind), -1, save);
    }
    template <class T>
    int InactivateItems(int count, bool save) {
        if (count < 1) return 0;
        return InactivateFirst(RowOf(typeid(T)), count, save);
    }
    void RemoveAllInsects();

    void Awake() override;
    void OnDestroy() override;

private:
    void FillRows();
    TransientItemData* RowOf(const std::type_info& kind);
    TransientItemData* RowOfItem(const PlaygroundItem& item);
    PlaygroundItemContainer* NewItemAt(TransientItemData* row, engine::Vector3 worldPos, bool randomPosition,
                                       bool addToEnclosure);
    PlaygroundItem* ClosestTo(TransientItemData* row, const engine::Vector3& worldPos, AmoebaMaker* canUse);
    PlaygroundItem* RandomOf(TransientItemData* row);
    std::vector<PlaygroundItem*> WithinRange(TransientItemData& row, const engine::Vector3& worldPos,
                                             float radius);
    int InactivateFirst(TransientItemData* row, int count, bool save);
    bool IsInsectRow(const TransientItemData& row) const;
    void SaveEnclosureRecord();
    static engine::Vector3 HeadPosition(AmoebaMaker& amoeba);
};
