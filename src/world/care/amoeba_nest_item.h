#pragma once
// A nest that amoebas build from pieces of material. It takes over the unit of each piece dropped
// onto it (at most five), records each unit's placement in its config string so that the nest is
// rebuilt on the next start, becomes a sleep place once it holds four units, and pushes away poo
// that lands on it.

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/spring_joint2d.h"
#include "world/care/nest_material_unit.h"
#include "world/care/sleep_playground_item.h"
#include "world/playground/playground_item.h"

class NestMaterialItem;

class AmoebaNestItem : public PlaygroundItem, public SleepPlaygroundItem {
public:
    static constexpr const char* SKU = "item_amoebanest";

    // A poo held on a weak spring while it is pushed out and shrinks away.
    struct AttachedPoo {
        engine::Ref<PlaygroundItem> poo;
        engine::Ref<engine::SpringJoint2D> joint;
    };

    AmoebaNestItem() = default;
    AmoebaNestItem(const AmoebaNestItem&) = default;

    // Unit kinds (unitIDs) saved units are rebuilt from.
    std::vector<std::string> materialUnits;
    std::vector<engine::Ref<NestMaterialUnit>> ownedUnits;
    static constexpr float attachedPoosForce = 10;
    static constexpr float zPosition = 20;
    static constexpr int MaxNumberOfMaterials = 5;
    static constexpr int NumberOfMaterialsForSleeping = 4;
    engine::Ref<engine::CircleCollider2D> _circleCollider;
    int numberOfMaterials = 0;
    static constexpr float materialsZOffset = -0.001f;
    SleepingAmoebas sleepers;
    std::vector<AttachedPoo> attachedPoos;
    bool makeMainColliderTrigger = true;

    engine::CircleCollider2D* circleCollider() const { return _circleCollider.get(); }
    bool CanAcceptMaterial() const { return numberOfMaterials < MaxNumberOfMaterials; }

    void ProcessConfigString();
    void AddToConfigString(NestMaterialUnit& unit);
    void MakePartOfNest(NestMaterialItem& material);
    void AttachPoo(PlaygroundItem& poo);
    void DetachAllPoos();
    // One nest record: "1,id,x,y,sx,sy,angle", numbers in the shortest form that reads back.
    static std::string UnitRecord(const NestMaterialUnit& unit);
    // Whether an item is poo (the pools' poo items).
    static bool IsPoo(PlaygroundItem& item);

    // Sleep place.
    float Radius() override;
    bool CanSleepOnNest() override { return numberOfMaterials > NumberOfMaterialsForSleeping - 1; }
    void RemoveSleeping(AmoebaMaker& amoeba) override { sleepers.Remove(amoeba); }
    void AddSleeping(AmoebaMaker& amoeba) override { sleepers.Add(amoeba); }
    PlaygroundItem* playgroundItem() override { return this; }
    engine::Vector3 GetSleepPosition(AmoebaMaker& amoeba) override {
        return SleepingAmoebas::SleepPosition(transform().position(), amoeba);
    }
    int NumSleeping() override { return sleepers.Count(); }
    AmoebaMaker* GetOtherSleepingAmoeba(AmoebaMaker* amoeba) override { return sleepers.Other(amoeba); }

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void HandleSingleTap(TouchInfo& info) override;
    bool ActivateBehavior(AmoebaMaker& amoeba, bool userInitiated) override;
    void SetupForPlacement() override;
    void SetupForPlayground() override;
    void SetPlaygroundPosition(const engine::Vector3& position, bool inPlaygroundMode) override;
    void RemoveInUse(AmoebaMaker& amoeba) override;

protected:
    void OwnedInstanceInitialized() override;
    void HandleBeginDrag() override;
    void HandleEndDrag() override;

private:
    void SetUnitCollidersEnabled(bool enabled);
    void SetMainColliderTrigger(bool trigger);
};
