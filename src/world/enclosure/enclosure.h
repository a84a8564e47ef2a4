#pragma once
// The one enclosure shown in a playground scene. It owns the enclosure's saved record (its model,
// name, dates, the placement of every item and its daily events), instantiates the model,
// recreates the saved items (permanent ones from the inventory's templates, transient ones through
// the pools), keeps the live list of items in the enclosure, adds and removes items, tells its
// listeners of every item that enters or leaves, links the enclosure to its group of amoebas,
// saves the record and finds free spots for new items.
//
// A temporary enclosure (asked for by its walls) never saves anything, never becomes the last
// enclosure shown, sets items up for play directly and marks no owned instance as contained in it.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "base/records/enclosure_meta_data.h"
#include "base/records/single_owned_item_instance.h"
#include "base/records/upload_priority.h"
#include "engine/core/date_time.h"
#include "engine/core/guid.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "world/amoeba/body/amoeba_object.h"
#include "world/amoeba/body/place_links.h"
#include "world/amoeba/life/amoeba_group.h"
#include "world/playground/playground_item.h"

class PlaygroundItemContainer;
class PlaygroundPlacement;
class EnclosureMaker;
class AmoebaMaker;

class Enclosure : public AmoebaObject, public EnclosureLink {
public:
    using EnclosureMetaData = ::EnclosureMetaData;
    using EnclosureItem = ::EnclosureItem;
    using EnclosureEvent = ::EnclosureEvent;
    using OwnedInstance = std::shared_ptr<SingleOwnedItemInstance>;

    // The amoeba's listener of item notices (world/amoeba/body/place_links.h).
    using ChangeListenerType = EnclosureChangeListener::ChangeType;
    using ChangeListener = EnclosureChangeListener;
    enum class RandomPositionSizeType { Circle = 0, Box = 1, Capsule = 2 };

    // The enclosure's own listening, which keeps the live item list.
    class SelfListener final : public ChangeListener {
    public:
        explicit SelfListener(Enclosure& owner) : owner_(&owner) {}
        void EnclosureChanged(ChangeListenerType type, PlaygroundItem* item) override;

    private:
        Enclosure* owner_;
    };

    Enclosure();
    Enclosure(const Enclosure&) = default;

    float enclosureZPosition = 20.0f;
    unsigned randomPositionLayerMask = 0;
    EnclosureMetaData enclosureMetaData;
    engine::Ref<PlaygroundPlacement> placement;
    engine::Ref<engine::GameObject> enclosureObject;
    bool temporaryEnclosure = false;
    static constexpr float randomLocationPadding = 20.0f;
    static constexpr int randomLocationAttempts = 50;

    // ---- Loading and creating
    void LoadEnclosureFromDisk(const engine::Guid& enclosureGUID);
    void CreateInitialEnclosure(const std::string& enclosureSKU, const engine::Guid& enclosureGUID);
    void InstantiateEnclosure();
    void RecreateAllPlaygroundItems();
    void CleanupInventory();

    // ---- Items
    EnclosureItem* AddPlaygroundItem(const OwnedInstance& ownedInstance, const engine::Vector3& position,
                                     bool saveEnclosure);
    void AddPlaygroundItem(PlaygroundItemContainer& container);
    PlaygroundItemContainer* AddTransientPlaygroundItem(const std::string& sku,
                                                        const engine::Vector3& position, bool saveEnclosure);
    void AddTransientPlaygroundItem(PlaygroundItem& item, const std::string& sku,
                                    const engine::Vector3& position, bool saveEnclosure);
    EnclosureItem* InitializeNewPlaygroundItem(PlaygroundItemContainer& container,
                                               const engine::Vector3& position, const std::string& sku,
                                               bool saveEnclosure);
    void AssignParents(PlaygroundItemContainer& container);
    void RemovePlaygroundItem(PlaygroundItemContainer& container, bool permanent, bool removeFromInventory,
                              bool save);
    void RemoveTransientPlaygroundItem(PlaygroundItemContainer& container, bool destroy);
    void RemoveAllNonContainedPlaygroundItems(bool save);
    // An item used up in play (an egg hatched, a nest piece built in, a nest replaced): it leaves
    // the enclosure and, when owned, the inventory, and is destroyed with its container.
    void ConsumePlaygroundItem(PlaygroundItem& item);
    void SetIsInEnclosure(bool inEnclosure, PlaygroundItem& item);

    // ---- Listeners: for one exact item class, or for any item (itemType empty).
    void AddChangeListener(ChangeListener& listener, ChangeListenerType changeListenerType,
                           std::optional<std::type_index> itemType = std::nullopt) override;
    template <class T>
    void AddChangeListener(ChangeListener& listener, ChangeListenerType changeListenerType) {
        AddChangeListener(listener, changeListenerType, std::type_index(typeid(T)));
    }
    void RemoveChangeListener(ChangeListener& listener) override;
    // Any-item listeners first, in registration order, then those of the item's exact class. The
    // lists are walked over a copy, so a listener may add or remove listeners meanwhile; a
    // listener that is a destroyed scene component is skipped.
    void NotifyChangeListeners(ChangeListenerType changeListenerType, PlaygroundItem* item);
    // Registrations of outside listeners over all lists (a listener in two lists counts twice).
    size_t ListenerCount() const;

    // ---- Saving
    void SaveEnclosureMetaData(bool updateLastActiveDate, UploadPriority uploadPriority);
    void SaveEnclosure(bool updateLastActiveDate, UploadPriority uploadPriority);
    void UpdateDataFromAmoebaGroup();
    void AddAmoebaToEnclosureGroup(const engine::Guid& amoebaGUID, bool save);
    void AddAmoebaToEnclosureGroup(AmoebaMaker& amoeba, bool save);
    AmoebaGroup* amoebaGroup() { return amoebaGroup_.get(); }
    void setAmoebaGroup(std::shared_ptr<AmoebaGroup> group);
    // Renames the enclosure after the group's amoebas; without a group, after the saved group of
    // amoebaGroupGUID.
    void UpdateNameFromGroup(AmoebaGroup* group);
    void SetAsLastEnclosureDisplayed();
    static engine::Guid GetLastEnclosureDisplayed();

    // ---- Queries
    int CountItemsInEnclosure(const std::string& sku) const;
    template <class T>
    std::vector<T*> GetItemsInEnclosure() const {
        std::vector<T*> found;
        for (const auto& item : itemsInEnclosure_)
            if (T* typed = dynamic_cast<T*>(item.get())) found.push_back(typed);
        return found;
    }
    std::vector<PlaygroundItem*> GetAllItemsInEnclosure() const;
    std::vector<engine::Guid> GetPlaygroundItemGUIDs() const override;
    engine::GameObject* GetEnclosureObject() const { return enclosureObject.get(); }
    engine::GameObject* GetBackground();
    EnclosureMaker* enclosureMaker();
    // A free spot inside the walls for the item, by its first circle, box or capsule collider.
    bool FindRandomLocationForItem(PlaygroundItem& item, engine::Vector3& worldPos);
    // The entry of a container, or null.
    EnclosureItem* FindEntry(const PlaygroundItemContainer& container);
    static PlaygroundItemContainer* ItemContainer(const EnclosureItem& entry);
    // Copies the live item's place, rotation and scale into its entry.
    void RefreshEntryFromScene(EnclosureItem& entry) { UpdateFromSceneObject(entry); }

    void Awake() override;

private:
    struct Registration {
        ChangeListener* listener = nullptr;
        engine::Ref<engine::Component> component;
        bool isComponent = false;
        bool Alive() const { return !isComponent || component.get() != nullptr; }
    };
    using Registrations = std::vector<Registration>;

    static Registration MakeRegistration(ChangeListener& listener);
    static void AddUnique(Registrations& list, ChangeListener& listener);
    static void CallAll(const Registrations& snapshot, ChangeListenerType type, PlaygroundItem* item);
    void ItemEntered(PlaygroundItem* item);
    void ItemLeft(PlaygroundItem* item);
    void SetEntryContainer(EnclosureItem& entry, PlaygroundItemContainer* container);
    void UpdateFromSceneObject(EnclosureItem& entry);
    void UpdateFromData(EnclosureItem& entry);
    void RemoveEntry(const PlaygroundItemContainer& container);
    void DropFromPlacement(PlaygroundItem* item);

    std::unordered_map<std::type_index, Registrations> specificItemAddedListeners;
    std::unordered_map<std::type_index, Registrations> specificItemRemovedListeners;
    Registrations anyItemAddedListeners;
    Registrations anyItemRemovedListeners;
    std::vector<engine::Ref<PlaygroundItem>> itemsInEnclosure_;
    std::shared_ptr<AmoebaGroup> amoebaGroup_;
    engine::Ref<EnclosureMaker> enclosureMaker_;
    std::shared_ptr<SelfListener> selfListener_;
};
