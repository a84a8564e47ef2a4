#pragma once
// The bubble blower: a fish figure that, switched on by a tap or by its first amoeba, sways from
// side to side and blows bubbles for 30 seconds. The bubbles are its particle emitter's
// particles: every frame it finds the bubble nearest each playing amoeba, pops bubbles that a
// finger touches or an amoeba bites, and plays a pop when bubbles disappear. BubbleBlowerBehavior
// chases the nearest bubble and asks for the pop.

#include <array>
#include <limits>
#include <span>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "engine/render/particle_system.h"
#include "world/playground/playground_item.h"

class BubbleBlowerItem : public PlaygroundItem {
public:
    static constexpr float rotationSpeed = 130;
    static constexpr float onDuration = 30;
    static constexpr int maxTouches = 10;

    struct AmoebaUser {
        engine::Ref<AmoebaMaker> amoeba;
        engine::Vector3 closestPosition{0.0f};
        bool hasClosestPosition = false;
        float closestDist = std::numeric_limits<float>::infinity();
        float closestRadius = 0;
        bool popNextFrame = false;
        void ResetBubble() {
            closestDist = std::numeric_limits<float>::infinity();
            hasClosestPosition = false;
            closestRadius = 0;
        }
    };

    // Template settings.
    engine::Ref<engine::Transform> fishTransform, fishShadowTransform;
    engine::Ref<engine::ParticleSystem> particleSystem;
    engine::Ref<engine::AudioSource> audioSource;
    std::vector<Clip> popClips;
    Clip onClip, offClip;

    float onRemain = 0;
    float lowerLimit = 110, upperLimit = 250;
    bool increasing = true;
    // Work buffers of the bubble pass, each as long as the emitter's particles.
    std::vector<engine::Vector3> positions;
    std::vector<float> xs, ys, sizes, lifetimes;
    std::vector<unsigned char> poppedFlags;
    int previousCount = 0;
    std::array<engine::Vector3, maxTouches> worldTouches{};
    std::array<int, maxTouches> worldTouchesId{};
    std::vector<AmoebaUser> amoebaUsers;
    float rotation = 0;
    engine::Vector3 initialFishLocalPosition{0.0f};

    bool IsOn() const { return isOn_; }
    void SetOn(bool on, bool playAudio);
    void ApplyRotation(float rot);
    // One frame's bubbles against this frame's new touches (read from the input) and the users.
    void HandleBubbles();
    // The same against the given touches (world points and their pointer ids).
    void HandleBubbles(std::span<const engine::Vector3> touches, std::span<const int> touchIds);
    void PlayPopSound();
    // The sway of one frame of `deltaTime` seconds.
    void Sway(float deltaTime);

    // ---- For the behaviour
    AmoebaUser* GetUser(const AmoebaMaker& amoeba);
    bool HasClosestBubble(const AmoebaMaker& amoeba);
    engine::Vector3 GetClosestBubblePosition(const AmoebaMaker& amoeba);
    float GetClosestBubbleRadius(const AmoebaMaker& amoeba);
    void PopNextFrame(const AmoebaMaker& amoeba);

    bool ActivateBehavior(AmoebaMaker& amoeba, bool userInitiated) override;
    void HandleSingleTap(TouchInfo& info) override;
    void SetupForPlacement() override;
    void AddInUse(AmoebaMaker& amoeba) override;
    void RemoveInUse(AmoebaMaker& amoeba) override;
    void MovePositionOnBar(bool onBar) override;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnEnable() override;

private:
    int GatherTouches();
    bool isOn_ = false;
    bool started_ = false;
};
