#pragma once
// A CPU particle system: emission (bursts and a rate), lifetime, start size and speed, gravity,
// colour over life, world or local simulation space and a maximum count; particles are drawn as
// camera-facing quads with the renderer's material. Callers read and write particles in bulk
// and a trigger module reports particles inside listed colliders (each collider is a test
// function, so any shape or physics query can serve).

#include <functional>
#include <span>
#include <vector>

#include "engine/core/random.h"
#include "engine/render/gradient.h"
#include "engine/render/renderer.h"

namespace engine {

enum class ParticleSimulationSpace { Local, World };

struct Particle {
    Vector3 position{0.0f};  // in the simulation space
    Vector3 velocity{0.0f};
    float startSize = 1.0f;
    float size = 1.0f;
    float startLifetime = 1.0f;
    float remainingLifetime = 1.0f;
    Color startColor = Color::white();
    Color color = Color::white();
};

class ParticleSystem final : public Renderer {
public:
    ParticleSystem();

    // Main settings.
    float duration = 5.0f;
    bool looping = true;
    bool playOnAwake = true;
    float startLifetime = 5.0f;
    float startSpeed = 5.0f;
    float startSize = 1.0f;
    Color startColor = Color::white();
    float gravityModifier = 0.0f;  // times (0, -9.81, 0)
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    int maxParticles = 1000;
    // Emission: particles per second while playing; start directions are spread over the arc
    // (degrees, centred on the object's up) from a circle of `shapeRadius`.
    float rateOverTime = 10.0f;
    float shapeArc = 360.0f;
    float shapeRadius = 0.0f;
    // Colour over life, evaluated at 1 - remaining / start lifetime and multiplied with the
    // particle's start colour; off by default.
    bool colorOverLifetimeEnabled = false;
    Gradient colorOverLifetime;
    // Size over life multiplier from 1 at birth to this at death.
    float endSizeMultiplier = 1.0f;

    // Trigger module.
    using ColliderTest = std::function<bool(const Vector3& worldPosition, float radius)>;
    struct Trigger {
        bool enabled = false;
        std::vector<ColliderTest> colliders;
        bool killInside = false;
        // Called after each step with the particles inside any collider; changes are written back
        // (set remainingLifetime to 0 to remove one).
        std::function<void(std::vector<Particle>& inside)> onInside;
    } trigger;

    void Play();
    void Stop(bool clear = false);
    void Pause();
    void Clear();
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return playing_ && emitting_; }
    // Emits at once, even when stopped.
    void Emit(int count);
    // Advances the simulation (Update calls it with the frame's scaled time).
    void Simulate(float seconds);

    int particleCount() const { return int(particles_.size()); }
    std::span<const Particle> particles() const { return particles_; }
    void GetParticles(std::vector<Particle>& out) const { out = particles_; }
    // Replaces the particles (keeping at most maxParticles).
    void SetParticles(std::span<const Particle> particles);
    // Bulk access by field, in particle order.
    void GetPositions(std::vector<Vector3>& out) const;
    void SetPositions(std::span<const Vector3> positions);  // up to particleCount() of them
    void GetSizes(std::vector<float>& out) const;
    void SetSizes(std::span<const float> sizes);
    void GetRemainingLifetimes(std::vector<float>& out) const;
    void SetRemainingLifetimes(std::span<const float> lifetimes);
    // Particles inside the trigger colliders at the last step.
    void GetTriggerParticles(std::vector<Particle>& out) const;

    void Awake() override;
    void Update() override;
    Bounds bounds() const override;
    void Collect(DrawList& list, const RenderView& view) override;

    // The generator behind emission (seeded from the engine's shared stream at creation).
    RandomStream random;

private:
    void EmitOne();
    Vector3 ToWorld(const Vector3& p) const;
    void RunTrigger();

    std::vector<Particle> particles_;
    std::vector<size_t> insideIndices_;
    bool playing_ = false;
    bool emitting_ = false;
    bool paused_ = false;
    float playTime_ = 0;
    float emitCarry_ = 0;
};

}  // namespace engine
