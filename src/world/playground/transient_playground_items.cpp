/*
 * Keeps a pool for each kind of short-lived item, so that items are parked and reused instead of
 * being destroyed and made again. Each row holds an active and an inactive list: NewItemAt takes a
 * parked container, or creates one if none is parked, and lists it as active, and InactivateItem
 * moves it back. Rows are found by SKU or by the item's runtime type, which a sample object in the
 * row stands for. After loading, the active lists are rebuilt from the enclosure's contents. The
 * look-ups search active items only, and creating items needs the inventory link to be installed.
 */
#include "world/playground/transient_playground_items.h"

#include <limits>
#include <map>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/care/fish_food_item.h"
#include "world/care/food_item.h"
#include "world/care/poo_item.h"
#include "world/enclosure/enclosure.h"
#include "world/enclosure/enclosure_links.h"
#include "world/playground/playground_item_container.h"

namespace {

// One registry shared by all instances and built on first use, so it can be filled before any pool
// exists. FillRows reads it, so registering a kind later does not alter rows that are already
// filled.
std::map<std::string, TransientPlaygroundItems::KindProbe>& PoolKinds() {
    static std::map<std::string, TransientPlaygroundItems::KindProbe> kinds;
    return kinds;
}

// Makes a default T that is attached to no game object; the row needs it only for its runtime
// type.
template <class T>
TransientPlaygroundItems::KindProbe ProbeOf() {
    return [] { return std::unique_ptr<PlaygroundItem>(std::make_unique<T>()); };
}

// Leaves out z, so items at different depths compare by their place in the plane. The square is
// enough for comparing and saves the root: from (0, 0) to (3, 4) it is 25.
float DistanceSq(const engine::Vector3& a, const engine::Vector3& b) {
    const float dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}

}  // namespace

TransientPlaygroundItems::TransientItemData::TransientItemData(std::string skuValue, int maxValue,
                                                               bool doNotSerializeValue,
                                                               bool alwaysSkipInitialPoolValue,
                                                               std::string kindNameValue)
    : sku(std::move(skuValue)),
      max(maxValue),
      doNotSerialize(doNotSerializeValue),
      alwaysSkipInitialPool(alwaysSkipInitialPoolValue),
      kindName(std::move(kindNameValue)) {}

// Counts entries, including those whose container has gone, until something erases them from the
// list.
int TransientPlaygroundItems::TransientItemData::ActiveCount() const {
    return int(activeItems.size());
}

// Replaces an earlier probe of the same name. An empty probe makes FillRows fall back to the
// built-in kind, if there is one.
void TransientPlaygroundItems::SetPoolKind(const std::string& kindName, KindProbe probe) {
    PoolKinds()[kindName] = std::move(probe);
}

void TransientPlaygroundItems::ClearPoolKinds() {
    PoolKinds().clear();
}

TransientPlaygroundItems::TransientPlaygroundItems() {
    FillRows();
}

// A copy starts with fresh, empty pools: the parked items belong to the original.
TransientPlaygroundItems::TransientPlaygroundItems(const TransientPlaygroundItems& other)
    : AmoebaObject(other), createFullPool(other.createFullPool) {
    FillRows();
}

void TransientPlaygroundItems::FillRows() {
    items.clear();
    // The columns are SKU, limit of active items, not saved, left out of the initial pool, and
    // kind name. Fish food, for instance, may have 10 active items, is not saved, and is made in
    // advance when a full pool is wanted.
    items.emplace_back("item_foodcapsule", 15, false, true, "FoodCapsuleItem");
    items.emplace_back("item_poo", 12, false, false, "PooItem");
    items.emplace_back("item_coin", 12, false, false, "CoinItem");
    items.emplace_back("item_fishfood", 10, true, false, "FishFoodItem");
    items.emplace_back("item_mpomopoplinsect", 5, false, false, "MpomopoplInsectItem");
    items.emplace_back("item_impapopoplinsect", 3, false, false, "ImpapopoplInsectItem");
    items.emplace_back("item_eggcracked", 10, false, true, "EggCrackedItem");
    // Only these four kinds are known here. The two insects and the cracked egg get a probe only
    // if one was registered under their kind name before the rows are filled.
    const std::map<std::string, KindProbe> builtIn = {{"FoodCapsuleItem", ProbeOf<FoodCapsuleItem>()},
                                                      {"PooItem", ProbeOf<PooItem>()},
                                                      {"CoinItem", ProbeOf<CoinItem>()},
                                                      {"FishFoodItem", ProbeOf<FishFoodItem>()}};
    for (TransientItemData& row : items) {
        // A registered probe goes before the built-in one, so a kind can be replaced by
        // registering another under its name.
        auto registered = PoolKinds().find(row.kindName);
        if (registered != PoolKinds().end() && registered->second)
            row.probe = registered->second();
        else if (auto known = builtIn.find(row.kindName); known != builtIn.end())
            row.probe = known->second();
    }
}

void TransientPlaygroundItems::Awake() {
    if (!createFullPool) return;
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].alwaysSkipInitialPool) continue;
        // The whole row is created before anything is parked. Parking each item straight away
        // would make the next call take that same item out of the pool again, and the row would
        // end up with one item instead of, say, 12.
        for (int n = 0; n < items[i].max; ++n) NewItemAt(&items[i], engine::Vector3(0.0f), false, false);
        while (!items[i].activeItems.empty()) {
            PlaygroundItemContainer* container = items[i].activeItems.back().get();
            PlaygroundItem* item = container ? container->playgroundItem.get() : nullptr;
            // InactivateItem erases the entry itself when it succeeds. An entry that cannot be
            // parked is dropped here, as the loop would otherwise meet it again.
            if (!item || !InactivateItem(*item, false)) items[i].activeItems.pop_back();
        }
    }
}

// Parked containers have no parent, so they would not go away together with the enclosure and are
// destroyed here. Those already queued for destruction are passed over. Active items are left
// alone.
void TransientPlaygroundItems::OnDestroy() {
    for (TransientItemData& row : items) {
        for (const auto& ref : row.inactiveItems)
            if (PlaygroundItemContainer* container = ref.get())
                if (!container->gameObject().isDestroyQueued()) engine::Destroy(container->gameObject());
        row.inactiveItems.clear();
    }
}

TransientPlaygroundItems::TransientItemData* TransientPlaygroundItems::RowOf(const std::type_info& kind) {
    for (TransientItemData& row : items)
        if (row.IsKind(kind)) return &row;
    return nullptr;
}

TransientPlaygroundItems::TransientItemData* TransientPlaygroundItems::RowOfItem(const PlaygroundItem& item) {
    // PlaygroundItem is polymorphic, so typeid gives the type of the actual object: a CoinItem
    // passed as a PlaygroundItem still finds the coin row.
    return RowOf(typeid(item));
}

// ---- New and returned items

PlaygroundItemContainer* TransientPlaygroundItems::NewItem(const std::string& sku, engine::Vector3 worldPos,
                                                           bool randomPosition, bool addToEnclosure) {
    for (TransientItemData& row : items)
        if (row.sku == sku) return NewItemAt(&row, worldPos, randomPosition, addToEnclosure);
    return nullptr;
}

PlaygroundItemContainer* TransientPlaygroundItems::NewCoinItem(engine::Vector3 worldPos, bool randomPosition,
                                                               bool addToEnclosure) {
    return NewItem<CoinItem>(worldPos, randomPosition, addToEnclosure);
}

void TransientPlaygroundItems::DropNewCoin() {
    // The zero position is a mere placeholder, as a random place is asked for. At the limit, or
    // when no place is found, there is no coin and no sound.
    PlaygroundItemContainer* container = NewCoinItem(engine::Vector3(0.0f), true, true);
    if (!container) return;
    if (auto* coin = dynamic_cast<CoinItem*>(container->playgroundItem.get())) coin->PlayDropAudio();
}

// Returns the container, now listed as active, or null without an inventory, at the limit, or when
// no item or random place can be had. A random place also needs an enclosure to search in.
PlaygroundItemContainer* TransientPlaygroundItems::NewItemAt(TransientItemData* row, engine::Vector3 worldPos,
                                                             bool randomPosition, bool addToEnclosure) {
    if (!row) return nullptr;
    EnclosureInventory* inventory = EnclosureLinks::Inventory();
    if (!inventory) return nullptr;
    // Parked items do not count: with 12 coins active the next is refused, however many are
    // parked. The test is >= because AddTransientItemToPlayground adds without checking the limit,
    // so a row can hold more than its maximum.
    if (row->ActiveCount() >= row->max) {
        engine::Log::Info("Reached maximum of " + std::to_string(row->max) + " for item " + row->kindName +
                          ". Item was not added.");
        return nullptr;
    }
    Enclosure* home = enclosure();
    // Captures by reference, so it uses worldPos as it stands when called, after the search for a
    // random place. Without addToEnclosure the container is only given its parents and worldPos is
    // not applied.
    auto enter = [&](PlaygroundItemContainer& container, PlaygroundItem& item) {
        if (!home) return;
        if (addToEnclosure)
            home->AddTransientPlaygroundItem(item, row->sku, worldPos, !row->doNotSerialize);
        else
            home->AssignParents(container);
    };
    PlaygroundItemContainer* container = nullptr;
    if (row->inactiveItems.empty()) {
        container = inventory->CreatePlaygroundItemContainerFromSKU(row->sku);
        PlaygroundItem* item = container ? container->playgroundItem.get() : nullptr;
        if (!item) {
            // A container without an item is of no use to the pool and is removed at once.
            if (container) engine::DestroyImmediate(container->gameObject());
            return nullptr;
        }
        // The new item is parked rather than destroyed when there is no room for it, so the next
        // call can take it from the pool.
        if (randomPosition && !(home && home->FindRandomLocationForItem(*item, worldPos))) {
            InactivateItem(*item, true);
            return nullptr;
        }
        enter(*container, *item);
    } else {
        container = row->inactiveItems.back().get();
        PlaygroundItem* item = container ? container->playgroundItem.get() : nullptr;
        if (!item) {
            // A parked item that its owner destroyed is dropped from the pool.
            row->inactiveItems.pop_back();
            // Each round drops one dead entry, so this ends at a live parked item or, once the
            // list is empty, creates a new one.
            return NewItemAt(row, worldPos, randomPosition, addToEnclosure);
        }
        // Searched before the entry is taken off the list: without a place the item simply stays
        // parked.
        if (randomPosition && !(home && home->FindRandomLocationForItem(*item, worldPos))) return nullptr;
        row->inactiveItems.pop_back();
        // Parking kept the item where it had rolled to, off its place in its container; the
        // container is put where the item is to lie, so the item takes its own place first.
        item->transform().setLocalPosition(container->initialLocalItemPosition);
        if (addToEnclosure) {
            enter(*container, *item);
        } else {
            if (home) home->AssignParents(*container);
            container->ResetScale();
        }
        // The container stays switched off, as parking left it: in play the item stands outside
        // it, and its trigger box would block placement where nothing is. The placement switches
        // it on for edit mode.
        item->gameObject().SetActive(true);
    }
    // Listed only at the end, so a call that fails leaves the number of active items unchanged.
    row->activeItems.emplace_back(container);
    return container;
}

// Returns false and changes nothing if the item's type has no row or the item has no container.
// Otherwise the item ends up parked. Callers that park several items pass save as false and save
// once afterwards.
bool TransientPlaygroundItems::InactivateItem(PlaygroundItem& item, bool save) {
    TransientItemData* row = RowOfItem(item);
    if (!row) {
        engine::Log::Error(std::string("No data for transient item of type ") + typeid(item).name());
        return false;
    }
    PlaygroundItemContainer* container = item.container.get();
    if (!container) {
        engine::Log::Error("Could not inactivate item: " + item.gameObject().name());
        return false;
    }
    auto& active = row->activeItems;
    auto it = std::find_if(active.begin(), active.end(), [&](const engine::Ref<PlaygroundItemContainer>& r) {
        return r.get() == container;
    });
    // A container missing from the active list is logged but parked all the same. NewItemAt relies
    // on this for a new item without a place, which it hands over before listing it.
    if (it != active.end())
        active.erase(it);
    else
        engine::Log::Error("Could not inactivate item: " + container->sku());
    if (Enclosure* home = enclosure()) home->RemoveTransientPlaygroundItem(*container, false);
    container->gameObject().SetActive(false);
    // The item must be back under its container before the container moves, or it would be left
    // behind in the enclosure. It keeps its world position while changing parent: an item that
    // rolled 3 units to the right of its container is parked with that offset, which NewItemAt
    // undoes on reuse. The container is then detached, so the enclosure no longer carries it
    // along.
    item.transform().SetParent(&container->transform(), true);
    container->transform().SetParent(nullptr, true);
    const engine::Vector3 at = container->transform().position();
    container->transform().setPosition({parkedX, parkedY, at.z});
    item.gameObject().SetActive(false);
    row->inactiveItems.emplace_back(container);
    item.Unuse();
    if (save) SaveEnclosureRecord();
    return true;
}

// Takes in an item that already exists, whether parked, active or not listed at all, and adds it
// to the enclosure where it stands. Kinds without a row are refused.
void TransientPlaygroundItems::AddTransientItemToPlayground(PlaygroundItemContainer& container) {
    PlaygroundItem* item = container.playgroundItem.get();
    if (!item) return;
    TransientItemData* row = RowOfItem(*item);
    if (!row) {
        engine::Log::Error("Only pooled items can be added as transient items: " + container.sku());
        return;
    }
    // Left in the inactive list, the container could be handed out a second time by NewItemAt
    // while it is in play.
    std::erase_if(row->inactiveItems,
                  [&](const engine::Ref<PlaygroundItemContainer>& r) { return r.get() == &container; });
    const bool active =
        std::any_of(row->activeItems.begin(), row->activeItems.end(),
                    [&](const engine::Ref<PlaygroundItemContainer>& r) { return r.get() == &container; });
    // A container that is already active is not listed twice, since a duplicate would use up
    // another place under the limit.
    if (!active) row->activeItems.emplace_back(&container);
    item->gameObject().SetActive(true);
    if (Enclosure* home = enclosure())
        home->AddTransientPlaygroundItem(*item, row->sku, item->transform().position(), !row->doNotSerialize);
}

// Sorts the loaded items into the rows. Items with an ownedInstance are not pooled and stay as
// they are; the others are either listed as active or removed from the enclosure. The lists are
// cleared first, so a repeated call does not enter items twice. Without an enclosure they stay
// empty.
void TransientPlaygroundItems::PopulateFromPlaygroundAfterLoading() {
    for (TransientItemData& row : items) row.activeItems.clear();
    Enclosure* home = enclosure();
    if (!home) return;
    // The hook is optional; when it is not installed, insects are kept.
    const bool noSquashing =
        EnclosureLinks::shouldDisableInsectSquashing && EnclosureLinks::shouldDisableInsectSquashing();
    for (PlaygroundItem* item : home->GetAllItemsInEnclosure()) {
        if (item->ownedInstance) continue;
        PlaygroundItemContainer* container = item->container.get();
        if (!container) continue;
        TransientItemData* row = RowOfItem(*item);
        if (!row) {
            engine::Log::Error(
                "Existing item in playground with sku " + container->sku() +
                " cannot be added as a transient item since it does not exist in our items dictionary");
            home->RemoveTransientPlaygroundItem(*container, true);
        } else if (noSquashing && IsInsectRow(*row)) {
            // Stands after the test for a missing row, because IsInsectRow needs one.
            home->RemoveTransientPlaygroundItem(*container, true);
        } else if (row->ActiveCount() < row->max && !row->doNotSerialize) {
            // Fills the row in the order the enclosure returns its items: of 14 loaded coins the
            // first 12 are kept and the other 2 removed. Kinds that are not saved are removed even
            // when there is room.
            row->activeItems.emplace_back(container);
        } else {
            home->RemoveTransientPlaygroundItem(*container, true);
        }
    }
}

// ---- Look-ups

engine::Vector3 TransientPlaygroundItems::HeadPosition(AmoebaMaker& amoeba) {
    AmoebaController* controller = amoeba.amoebaController();
    AmoebaSphere* head = controller ? controller->head.get() : nullptr;
    // Without a controller or head the amoeba's own position stands in, so callers get a usable
    // point in each case.
    return head ? head->transform().position() : amoeba.transform().position();
}

// A null canUse switches the filter off, so each live item is a candidate. The comparison is
// strict, so of two items equally far away the one listed first wins. Returns null if nothing
// qualifies.
PlaygroundItem* TransientPlaygroundItems::ClosestTo(TransientItemData* row, const engine::Vector3& worldPos,
                                                    AmoebaMaker* canUse) {
    if (!row) return nullptr;
    PlaygroundItem* best = nullptr;
    float bestSq = std::numeric_limits<float>::infinity();
    for (const auto& ref : row->activeItems) {
        PlaygroundItemContainer* container = ref.get();
        PlaygroundItem* item = container ? container->playgroundItem.get() : nullptr;
        if (!item || (canUse && !item->CanUse(*canUse))) continue;
        const float sq = DistanceSq(item->transform().position(), worldPos);
        if (sq < bestSq) {
            bestSq = sq;
            best = item;
        }
    }
    return best;
}

// Searches like ClosestTo but filters by isIgnored, which only PooItem has, hence the cast instead
// of the shared method.
PooItem* TransientPlaygroundItems::GetClosestPooNotIgnored(const engine::Vector3& worldPos) {
    TransientItemData* row = RowOf(typeid(PooItem));
    if (!row) return nullptr;
    PooItem* best = nullptr;
    float bestSq = std::numeric_limits<float>::infinity();
    for (const auto& ref : row->activeItems) {
        PlaygroundItemContainer* container = ref.get();
        auto* poo = container ? dynamic_cast<PooItem*>(container->playgroundItem.get()) : nullptr;
        if (!poo || poo->isIgnored) continue;
        const float sq = DistanceSq(poo->transform().position(), worldPos);
        if (sq < bestSq) {
            bestSq = sq;
            best = poo;
        }
    }
    return best;
}

// Counts by IsInUse and does not look at isIgnored, so the number can differ from what
// GetClosestPooNotIgnored would consider.
int TransientPlaygroundItems::NumPoosNotIgnored() {
    TransientItemData* row = RowOf(typeid(PooItem));
    if (!row) return 0;
    int count = 0;
    for (const auto& ref : row->activeItems)
        if (PlaygroundItemContainer* container = ref.get())
            if (PlaygroundItem* item = container->playgroundItem.get(); item && !item->IsInUse()) ++count;
    return count;
}

PlaygroundItem* TransientPlaygroundItems::RandomOf(TransientItemData* row) {
    if (!row || row->activeItems.empty()) return nullptr;
    // Relies on Range leaving out its upper bound: with 3 entries the index is 0, 1 or 2. If the
    // chosen entry's container has gone, the result is null and no other entry is tried.
    const int index = engine::Random::Range(0, row->ActiveCount());
    PlaygroundItemContainer* container = row->activeItems[size_t(index)].get();
    return container ? container->playgroundItem.get() : nullptr;
}

std::vector<PlaygroundItem*> TransientPlaygroundItems::WithinRange(TransientItemData& row,
                                                                   const engine::Vector3& worldPos,
                                                                   float radius) {
    std::vector<PlaygroundItem*> found;
    for (const auto& ref : row.activeItems) {
        PlaygroundItemContainer* container = ref.get();
        PlaygroundItem* item = container ? container->playgroundItem.get() : nullptr;
        // The edge belongs to the range: with a radius of 5, an item offset by (3, 4) gives 25 >=
        // 25 and is included.
        if (item && radius * radius >= DistanceSq(item->transform().position(), worldPos))
            found.push_back(item);
    }
    return found;
}

// Parks entries from the front of the list, up to count, or all of them if count is negative. Dead
// entries are erased without being counted: with count 2 and the entries dead, A, B, C it returns
// 2 and leaves C.
int TransientPlaygroundItems::InactivateFirst(TransientItemData* row, int count, bool save) {
    if (!row) return 0;
    int done = 0;
    while (!row->activeItems.empty() && (count < 0 || done < count)) {
        PlaygroundItemContainer* container = row->activeItems.front().get();
        PlaygroundItem* item = container ? container->playgroundItem.get() : nullptr;
        if (!item) {
            row->activeItems.erase(row->activeItems.begin());
            continue;
        }
        if (InactivateItem(*item, false))
            ++done;
        else
            row->activeItems.erase(row->activeItems.begin());
    }
    if (done > 0 && save) SaveEnclosureRecord();
    return done;
}

// Without a probe or the type hook a row does not count as insects, so neither RemoveAllInsects
// nor the sorting after loading removes its items on that ground.
bool TransientPlaygroundItems::IsInsectRow(const TransientItemData& row) const {
    return row.probe && EnclosureLinks::isInsectItemType &&
           EnclosureLinks::isInsectItemType(typeid(*row.probe));
}

void TransientPlaygroundItems::RemoveAllInsects() {
    int removed = 0;
    // Passes false for each row, so that clearing several kinds writes the record once, and only
    // if something was parked.
    for (TransientItemData& row : items)
        if (IsInsectRow(row)) removed += InactivateFirst(&row, -1, false);
    if (removed > 0) SaveEnclosureRecord();
}

void TransientPlaygroundItems::SaveEnclosureRecord() {
    if (Enclosure* home = enclosure()) home->SaveEnclosureMetaData(true, UploadPriority::Low);
}
