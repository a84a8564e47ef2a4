// What the amoebas of the scene ask of their playground: the temporary items of its pools, the
// enclosure's items, its inner size and its item notices, passed on by SKU.

#include <algorithm>

#include "world/amoeba/body/amoeba_maker.h"
#include "world/care/bird_nest_item.h"
#include "world/care/poo_item.h"
#include "world/care/poo_robot_item.h"
#include "world/care/toilet_item.h"
#include "world/enclosure/enclosure.h"
#include "world/enclosure/enclosure_maker.h"
#include "world/playground/amoeba_playground.h"
#include "world/playground/coin_items.h"
#include "world/playground/playground_item_container.h"
#include "world/playground/transient_playground_items.h"

// Looked up afresh on each call and null when there are no pools, so the callers here turn null
// into 0 or false.
TransientPlaygroundItems* AmoebaPlayground::Pools() const {
    return GetComponentInChildren<TransientPlaygroundItems>(true);
}

// ---- Temporary items

int AmoebaPlayground::NumPoosNotIgnored() const {
    TransientPlaygroundItems* pools = Pools();
    return pools ? pools->NumPoosNotIgnored() : 0;
}

int AmoebaPlayground::NumberOfActivePoos() const {
    TransientPlaygroundItems* pools = Pools();
    return pools ? pools->NumberOfActiveItems<PooItem>(false) : 0;
}

bool AmoebaPlayground::NewCoinItem() {
    TransientPlaygroundItems* pools = Pools();
    PlaygroundItemContainer* container =
        pools ? pools->NewItem<CoinItem>(engine::Vector3(0.0f), true, true) : nullptr;
    // Success means that a container was made; if its item is not a CoinItem, only the sound is
    // left out.
    if (!container) return false;
    if (auto* coin = dynamic_cast<CoinItem*>(container->playgroundItem.get())) coin->PlayDropAudio();
    return true;
}

bool AmoebaPlayground::NewPooItem(AmoebaLifeLink& forAmoeba) {
    auto* amoeba = dynamic_cast<AmoebaMaker*>(&forAmoeba);
    TransientPlaygroundItems* pools = Pools();
    // The order matters: both pointers are tested before they are dereferenced. This also creates
    // the poo, so it is not a mere query.
    return amoeba && pools && PooItem::NewPooForAmoebaAfterTimeAway(*pools, *amoeba) != nullptr;
}

// ---- The enclosure

int AmoebaPlayground::CountEnclosureItems(EnclosureItemKind kind) const {
    const Enclosure* enclosure = GetEnclosure();
    if (!enclosure) return 0;
    switch (kind) {
        case EnclosureItemKind::PooRobot:
            return int(enclosure->GetItemsInEnclosure<PooRobotItem>().size());
        case EnclosureItemKind::Toilet:
            return int(enclosure->GetItemsInEnclosure<ToiletItem>().size());
        case EnclosureItemKind::BirdNest:
            return int(enclosure->GetItemsInEnclosure<BirdNestItem>().size());
    }
    // Reached only by a value outside the kinds above.
    return 0;
}

// One entry per item, with repeats: two items of one SKU give it twice. Items without a container
// are left out, so the list can be shorter than the enclosure's.
std::vector<std::string> AmoebaPlayground::EnclosureItemSkus() const {
    std::vector<std::string> skus;
    if (const Enclosure* enclosure = GetEnclosure())
        for (PlaygroundItem* item : enclosure->GetAllItemsInEnclosure())
            if (PlaygroundItemContainer* container = item->container.get()) skus.push_back(container->sku());
    return skus;
}

engine::Vector2 AmoebaPlayground::EnclosureInnerSize() const {
    EnclosureMaker* walls = GetEnclosureMaker();
    // Without walls the size is (0, 0), so test it before dividing by it.
    return walls ? engine::Vector2(walls->InnerWidth(), walls->InnerHeight()) : engine::Vector2(0, 0);
}

// ---- Item notices

void AmoebaPlayground::AddChangeListener(AmoebaPlaygroundLink::ChangeListener* listener) {
    if (!listener) return;
    // Dead entries go before the duplicate test: a new listener may be allocated at the address of
    // a destroyed one, and the stale entry would make it look already added.
    std::erase_if(itemNoticeListeners_, [](const ItemNoticeListener& l) { return !l.Alive(); });
    for (const ItemNoticeListener& l : itemNoticeListeners_)
        if (l.listener == listener) return;
    // A listener that is a component is watched through the ref. For any other the ref is empty,
    // the flag records that this is normal, and it must call RemoveChangeListener before it dies.
    auto* component = dynamic_cast<engine::Component*>(listener);
    itemNoticeListeners_.push_back(
        {listener, engine::Ref<engine::Component>(component), component != nullptr});
    // Tried with each new listener, so if there was no enclosure the first time, a later listener
    // makes up for it.
    ListenToEnclosure();
}

void AmoebaPlayground::RemoveChangeListener(AmoebaPlaygroundLink::ChangeListener* listener) {
    // Matches by address; an unknown listener removes nothing. The playground stays registered
    // with the enclosure even when the list becomes empty.
    std::erase_if(itemNoticeListeners_,
                  [listener](const ItemNoticeListener& l) { return l.listener == listener; });
}

// The playground listens to its enclosure once the first amoeba part asks for notices.
void AmoebaPlayground::ListenToEnclosure() {
    // Guards against registering twice with the enclosure.
    if (listenedEnclosure_) return;
    Enclosure* enclosure = GetEnclosure();
    if (!enclosure) return;
    enclosure->AddChangeListener(*this, EnclosureChangeListener::ChangeType::ItemAdded);
    enclosure->AddChangeListener(*this, EnclosureChangeListener::ChangeType::ItemRemoved);
    listenedEnclosure_ = enclosure;
}

void AmoebaPlayground::StopListeningToEnclosure() {
    // Unregisters from the remembered enclosure, the one that was registered with, and not from
    // whatever GetEnclosure gives now.
    if (Enclosure* enclosure = listenedEnclosure_.get()) enclosure->RemoveChangeListener(*this);
    listenedEnclosure_ = nullptr;
    // Amoeba parts have to add themselves again to hear further notices.
    itemNoticeListeners_.clear();
}

void AmoebaPlayground::EnclosureChanged(EnclosureChangeListener::ChangeType type, PlaygroundItem* item) {
    PlaygroundItemContainer* container = item ? item->container.get() : nullptr;
    if (!container) return;
    // An own copy, so the text stays valid even if a listener destroys the item.
    const std::string sku = container->sku();
    using Notice = AmoebaPlaygroundLink::ChangeType;
    // Two outcomes suffice because ListenToEnclosure registers for just these two kinds.
    const Notice change =
        type == EnclosureChangeListener::ChangeType::ItemAdded ? Notice::ItemAdded : Notice::ItemRemoved;
    // Over a copy: a listener may come or go while it is told.
    const std::vector<ItemNoticeListener> listeners = itemNoticeListeners_;
    // Alive is asked right before each call, since an earlier listener may have destroyed a later
    // one. A listener added during the round first hears the next notice.
    for (const ItemNoticeListener& l : listeners)
        if (l.Alive()) l.listener->EnclosureChanged(change, sku);
}
