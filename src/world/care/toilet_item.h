#pragma once
// The toilet the player buys and places ("item_toilet"): a bowl with a seat, a drain and a lever.
// Amoebas watch it, press its lever, back onto its seat, poo into the water and climb off (the
// poo behaviour); a tap flushes it unless the flush sound still plays. It keeps the list of poo
// lying in the enclosure and gives the poo behaviour the places and directions it steers by.

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "engine/physics/collider2d.h"
#include "engine/render/bounds.h"
#include "world/care/toilet_main_bowl.h"
#include "world/enclosure/enclosure.h"
#include "world/playground/playground_item.h"

class PooItem;

class ToiletItem : public PlaygroundItem, public Enclosure::ChangeListener {
public:
    ToiletItem() = default;
    ToiletItem(const ToiletItem& other)
        : PlaygroundItem(other),
          Enclosure::ChangeListener(),
          flushAudio(other.flushAudio),
          flushLever(other.flushLever),
          mainBowl(other.mainBowl),
          audioSource(other.audioSource),
          colliders(other.colliders) {}
    ~ToiletItem() override = default;

    Clip flushAudio;
    engine::Ref<engine::Collider2D> flushLever;
    engine::Ref<ToiletMainBowl> mainBowl;
    engine::Ref<engine::AudioSource> audioSource;
    std::vector<engine::Ref<PooItem>> pooInPlayground;
    std::vector<engine::Ref<engine::Collider2D>> colliders;

    void FlushToilet();
    bool ActivateBehavior(AmoebaMaker& amoeba, bool userInitiated) override;
    bool ActivateWithClosestAmoeba(bool userInitiated);
    int NumberOfPoos() const;
    bool IsFlushing() const;
    PooItem* GetPooItem(engine::GameObject* object) const;
    engine::Bounds GetBounds() const;

    // Seat, forwarded to the bowl.
    bool CanSitOnBowl(AmoebaMaker& amoeba) const;
    bool SitAmoeba(AmoebaMaker& amoeba);
    bool RegisterForFutureSitting(AmoebaMaker& amoeba);
    void UnsitAmoeba(AmoebaMaker& amoeba);
    void UnsitCurrentAmoebaWhenReady(AmoebaMaker& amoeba);
    bool IsSittingAmoeba(const AmoebaMaker& amoeba) const;
    bool IsOutsideOfBowl(AmoebaMaker& amoeba) const;

    // Where the poo behaviour steers (planar world positions and directions).
    engine::Vector3 FlushLeverPosition() const;
    engine::Vector3 FlushAmoebaPosition(AmoebaMaker& amoeba) const;
    engine::Vector3 PrepareToPooAmoebaPosition(AmoebaMaker& amoeba) const;
    engine::Vector3 PrepareToPooAxis(AmoebaMaker& amoeba) const;
    engine::Vector3 PooTailPosition(AmoebaMaker& amoeba) const;
    engine::Vector3 MoveOffSeatPosition(AmoebaMaker& amoeba, bool useAlternatePosition) const;
    engine::Vector3 AwayFromToiletDirection(AmoebaMaker& amoeba) const;

    void HandleSingleTap(TouchInfo& info) override;
    void SetupForPlacement() override;
    void SetupForPlayground() override;
    void EnclosureChanged(Enclosure::ChangeListenerType type, PlaygroundItem* item) override;

    void Awake() override;
    void OnDestroy() override;

private:
    void ResetBowl();
    engine::Ref<Enclosure> subscribedEnclosure;
};
