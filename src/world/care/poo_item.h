#pragma once
// A poo in the enclosure, kept in the pools under "item_poo" (at most twelve lying about). The
// amoeba that made it pushes it out of its tail for half a second on one physics layer, after which
// it lies on another; it starts ten times heavier and eases back to its own mass. The player taps
// it away, the poo robot sucks it in and the toilet flushes it; each counts one collected poo.
// While the toilet bowl holds or drags it, or another feature carries it, it is ignored: seekers of
// poo pass it over.

#include <memory>
#include <vector>

#include "base/geometry/float_range.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/object.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "world/playground/playground_item.h"

class AmoebaMaker;
class AmoebaSphere;
class TransientPlaygroundItems;

class PooItem : public PlaygroundItem {
public:
    using FloatRange = Range::FloatRange;

    PooItem() = default;
    PooItem(const PooItem&) = default;

    // Template settings: the layers while pushed out and afterwards (masks), the sounds.
    int initialLayer = 0;
    int finalLayer = 0;
    std::vector<Clip> pooSounds;
    float pooVolume = 1;

    engine::Ref<engine::CircleCollider2D> collider;
    static constexpr int MaxPoosInPlayground = 12;
    bool isIgnored = false;
    bool makeTriggerForFirstFrame = true;
    int triggerFramesCount = 0;
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    engine::Ref<AmoebaSphere> expelSphere;
    float expelRemain = -1;
    static constexpr float expelDuration = 0.5f;
    FloatRange scaleRange{0.028f, 0.032f};
    FloatRange allowableRelativeScaleRange{0.28f, 0.4f};
    float finalizeLayerDurationFrac = 0.95f;
    FloatRange expelForce{4, 0.1f};
    int initialLayerNumber = 0, finalLayerNumber = 0;
    float initialPooMass = 1;
    static constexpr float startMassMul = 10;
    static constexpr float massDuration = 1.5f;
    float massRemain = -1;

    AmoebaMaker* expelAmoeba() const;
    void setExpelAmoeba(AmoebaMaker* amoeba) { InitWithAmoeba(amoeba); }

    void InitWithAmoeba(AmoebaMaker* amoeba);
    void ScaleForAmoeba(AmoebaMaker& amoeba);
    void ApplyClampedRelativeScale(float scale);
    engine::Vector3 GetPooStartPositionWithAmoeba(AmoebaMaker& amoeba) const;
    // Back to the pool, saving, and one collected poo; nothing for a poo already back in its pool
    // (a flush end and a shrink-out may both reach it in one frame).
    void RemovePoo();
    void PlayRandomPooSound();
    // A poo for the amoeba after time away: taken from the pool at a random free place, added to
    // the enclosure and sized for the amoeba; null when the pool is full or no place was found.
    static PooItem* NewPooForAmoebaAfterTimeAway(TransientPlaygroundItems& pool, AmoebaMaker& amoeba);

    bool HandleTouchDown(TouchInfo& info) override;
    void HandleSingleTap(TouchInfo& info) override;
    void ScalingOutComplete() override;
    bool ActivateBehavior(AmoebaMaker&, bool) override { return true; }
    void SetupForPlacement() override;
    void SetupForPlayground() override;
    void Regenerate() override;
    void Unuse() override;

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    // The poo is among its pool's active items.
    bool IsHandedOut();

private:
    // Switches the container's box on in the player's edit mode and off otherwise.
    void SwitchContainerBox();

    engine::Ref<AmoebaMaker> expelAmoeba_;
};
