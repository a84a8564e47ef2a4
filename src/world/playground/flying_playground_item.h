#pragma once
// Visitors that fly over the playground (the alien ship, the butterfly, birds): not placeable
// items, but scene components with a shadow that follows them, a touch that sends the nearest
// amoeba to chase them, and registration with the playground's FlyingPlaygroundItemManager, the
// registry of the flyers present now (the chase behaviour listens to it).

#include <functional>
#include <vector>

#include "base/shell/input/touch_handler.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "world/amoeba/body/amoeba_object.h"
#include "world/amoeba/body/place_links.h"

class AmoebaMaker;
class FlyingPlaygroundItemManager;

class FlyingPlaygroundItem : public AmoebaObject, public TouchHandler::Listener {
public:
    using TouchInfo = TouchHandler::TouchInfo;

    FlyingPlaygroundItem() = default;
    FlyingPlaygroundItem(const FlyingPlaygroundItem&) = default;

    // Whether an amoeba is already chasing this flyer; the default takes any active chase of a
    // flyer as one (the chase behaviour may install a finer test).
    static inline std::function<bool(AmoebaMaker& amoeba, const FlyingPlaygroundItem& flyer)> isChasing;

    engine::Ref<engine::Transform> shadow;
    bool amoebaChaseWhenTouchedDown = true;
    engine::Vector3 shadowOffset{0.0f};
    engine::Ref<FlyingPlaygroundItemManager> manager;

    void AddToFlyingManager();
    void RemoveFromFlyingManager();
    bool StartAmoebaChaseBehavior();
    AmoebaMaker* GetClosestAmoeba(bool notAlreadyChasing);
    static float FixEulerAngle(float angle);

    bool HandleTouchDown(TouchInfo& info) override;
    bool HandleLongPress(TouchInfo&) override { return false; }
    void HandleTouchMove(TouchInfo&) override {}
    void HandleTouchUp(TouchInfo&) override {}
    void HandleTouchCancel(TouchInfo&) override {}
    void HandleSingleTap(TouchInfo&) override {}
    void HandleDoubleTap(TouchInfo&) override {}
    virtual bool ActivateBehavior(AmoebaMaker&) { return false; }
    virtual void SetPlaygroundMode() {}
    virtual void SetPlacementMode() {}

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    bool listeningToTouches = false;
};

class FlyingPlaygroundItemManager : public AmoebaObject, public FlyingItemsLink {
public:
    class FlyingChangeListener {
    public:
        virtual void FlyingItemAdded(FlyingPlaygroundItem* item) = 0;
        virtual void FlyingItemRemoved(FlyingPlaygroundItem* item) = 0;

    protected:
        ~FlyingChangeListener() = default;
    };

    FlyingPlaygroundItemManager() = default;
    FlyingPlaygroundItemManager(const FlyingPlaygroundItemManager&) = default;

    std::vector<engine::Ref<FlyingPlaygroundItem>> activeFlyingItems;
    std::vector<FlyingChangeListener*> listeners;

    void AddFlyingItem(FlyingPlaygroundItem& item);
    void RemoveFlyingItem(FlyingPlaygroundItem& item);
    void AddChangeListener(FlyingChangeListener& listener);
    void RemoveChangeListener(FlyingChangeListener& listener);
    const std::vector<engine::Ref<FlyingPlaygroundItem>>& GetAllFlyingItems() const {
        return activeFlyingItems;
    }
    template <class T>
    void GetAllFlyingItems(std::vector<T*>& list) const {
        for (const auto& ref : activeFlyingItems)
            if (T* typed = dynamic_cast<T*>(ref.get())) list.push_back(typed);
    }
    template <class T>
    T* GetSingleFlyingItem() const {
        for (const auto& ref : activeFlyingItems)
            if (T* typed = dynamic_cast<T*>(ref.get())) return typed;
        return nullptr;
    }
    bool HasItems() const;
    void SetPlaygroundMode();
    void SetPlacementMode();
};
