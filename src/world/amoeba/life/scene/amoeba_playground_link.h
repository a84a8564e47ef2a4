#pragma once
// What the amoebas of a scene need of the playground above them and of its enclosure: banners,
// the playground's list of amoebas, the temporary items (coins, poo), the enclosure's items and
// size and its change notices. The playground implements it on an object above the amoebas;
// tests implement it with a stand-in. Every query has a neutral answer.

#include <string>
#include <vector>

#include "base/shell/screens/on_screen_notifications.h"
#include "engine/core/transform.h"

class AmoebaLifeLink;

class AmoebaPlaygroundLink {
public:
    enum class EnclosureItemKind { PooRobot = 0, Toilet = 1, BirdNest = 2 };
    enum class ChangeType { ItemAdded = 0, ItemRemoved = 1 };

    // Told of every item that enters or leaves the enclosure, by its SKU.
    class ChangeListener {
    public:
        virtual ~ChangeListener() = default;
        virtual void EnclosureChanged(ChangeType type, const std::string& sku) = 0;
    };

    virtual ~AmoebaPlaygroundLink() = default;

    // The playground exists and is enabled; not placing items.
    virtual bool PlaygroundEnabled() const { return true; }
    virtual bool IsPlayMode() const { return true; }
    virtual void ShowNotification(OnScreenNotifications::NotificationID /*id*/,
                                  const std::string& /*extra*/) {}
    // The same banner about one amoeba part (a growth spurt names the amoeba that grows).
    virtual void ShowNotificationAbout(OnScreenNotifications::NotificationID /*id*/,
                                       engine::Component* /*about*/, const std::string& /*extra*/) {}
    virtual void AddAmoebaToData(AmoebaLifeLink& /*amoeba*/) {}
    virtual void RemoveAmoebaFromData(AmoebaLifeLink& /*amoeba*/) {}

    // Temporary items: lying poo no amoeba uses; all active poo; a new coin at a random free
    // place (its drop sound played), a new poo sized for the amoeba. False when none was made.
    virtual int NumPoosNotIgnored() const { return 0; }
    virtual int NumberOfActivePoos() const { return 0; }
    virtual bool NewCoinItem() { return false; }
    virtual bool NewPooItem(AmoebaLifeLink& /*forAmoeba*/) { return false; }

    // The enclosure.
    virtual bool HasEnclosure() const { return false; }
    virtual int CountEnclosureItems(EnclosureItemKind /*kind*/) const { return 0; }
    virtual std::vector<std::string> EnclosureItemSkus() const { return {}; }
    virtual engine::Vector2 EnclosureInnerSize() const { return {0, 0}; }
    virtual void AddChangeListener(ChangeListener* /*listener*/) {}
    virtual void RemoveChangeListener(ChangeListener* /*listener*/) {}
};
