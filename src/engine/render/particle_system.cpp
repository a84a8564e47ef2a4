/*
 * Moves a list of particles forward by the frame time and draws them as quads facing the camera.
 * Update runs Simulate unless paused; a step ages and moves the living particles, drops the dead,
 * emits new ones and then tests the trigger colliders. Positions are stored in world or local
 * space according to simulationSpace, and ToWorld turns them into world space for triggers, bounds
 * and drawing. The inside list holds indices into the particle list, so whatever removes or
 * reorders particles must clear or rebuild it.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/draw_list.h"

namespace engine {

ParticleSystem::ParticleSystem() : random(Random::Shared().NextUInt()) {
    sharedMaterials.push_back(Material::Default());
}

void ParticleSystem::Awake() {
    if (playOnAwake) Play();
}

void ParticleSystem::Play() {
    // Restarts the emission clock after a stop or a finished run; on a system that is still
    // emitting, paused or not, the clock runs on from where it was.
    if (!playing_ || !emitting_) playTime_ = 0;
    playing_ = emitting_ = true;
    paused_ = false;
}

// Without clear, living particles play out and Simulate drops playing_ once none is left.
void ParticleSystem::Stop(bool clear) {
    emitting_ = false;
    if (clear) {
        Clear();
        playing_ = false;
    }
}

// Holds back only Update; a direct Simulate call still advances the particles.
void ParticleSystem::Pause() {
    paused_ = true;
}

void ParticleSystem::Clear() {
    particles_.clear();
    insideIndices_.clear();
}

Vector3 ParticleSystem::ToWorld(const Vector3& p) const {
    return simulationSpace == ParticleSimulationSpace::World ? p : transform().TransformPoint(p);
}

void ParticleSystem::EmitOne() {
    if (int(particles_.size()) >= maxParticles) return;
    const float pi = 3.14159265358979f;
    float arc = std::clamp(shapeArc, 0.0f, 360.0f) * pi / 180.0f;
    // An arc of 90 degrees gives angles from 45 to 135, centred on local up.
    float angle = pi * 0.5f + random.Range(-arc * 0.5f, arc * 0.5f);  // around local up
    Vector3 direction(std::cos(angle), std::sin(angle), 0.0f);
    Particle p;
    p.position = direction * shapeRadius;
    p.velocity = direction * startSpeed;
    if (simulationSpace == ParticleSimulationSpace::World) {
        p.position = transform().TransformPoint(p.position);
        p.velocity = transform().TransformDirection(p.velocity);
    }
    p.startSize = p.size = startSize;
    // Kept above zero because Simulate divides by startLifetime.
    p.startLifetime = p.remainingLifetime = std::max(1e-4f, startLifetime);
    p.startColor = p.color = startColor;
    particles_.push_back(p);
}

void ParticleSystem::Emit(int count) {
    int room = std::max(0, maxParticles - int(particles_.size()));
    for (int i = 0, n = std::min(count, room); i < n; ++i) EmitOne();
}

void ParticleSystem::Simulate(float seconds) {
    if (seconds <= 0) return;
    // Gravity pulls down in world space; a local system gets it turned into its own space.
    Vector3 gravity(0.0f, -9.81f * gravityModifier, 0.0f);
    if (simulationSpace == ParticleSimulationSpace::Local)
        gravity = transform().InverseTransformDirection(gravity);
    for (Particle& p : particles_) {
        p.remainingLifetime -= seconds;
        // Velocity is updated before position, so the new speed already counts in this step.
        p.velocity += gravity * seconds;
        p.position += p.velocity * seconds;
        float life = 1.0f - std::clamp(p.remainingLifetime / p.startLifetime, 0.0f, 1.0f);
        // With startSize 2, endSizeMultiplier 0.5 and half the life gone this gives 2 * (1 - 0.5 *
        // 0.5) = 1.5.
        p.size = p.startSize * (1.0f + (endSizeMultiplier - 1.0f) * life);
        p.color = colorOverLifetimeEnabled ? p.startColor * colorOverLifetime.Evaluate(life) : p.startColor;
    }
    // Dead ones go before emission, so their places are free for births in the same step.
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.remainingLifetime <= 0; }),
                     particles_.end());
    // Particles born in this step start their lives at its end.
    if (playing_ && emitting_) {
        playTime_ += seconds;
        if (!looping && playTime_ >= duration) {
            emitting_ = false;
        } else {
            // Whole particles are born, the fraction carries over; what finds no room is dropped
            // rather than saved up (a huge rate must not overflow the count).
            emitCarry_ += std::max(0.0f, rateOverTime) * seconds;
            float room = float(std::max(0, maxParticles - int(particles_.size())));
            // With room for 3, a carry of 3.9 bears 3 particles and keeps 0.9, while 4.0 or more
            // is cut to 3 and keeps nothing. The negated test also catches a NaN.
            if (!(emitCarry_ < room + 1.0f)) emitCarry_ = room;
            int n = int(emitCarry_);
            emitCarry_ -= float(n);
            Emit(n);
        }
    }
    RunTrigger();
    // Comes last because the trigger may have removed the final particles.
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::RunTrigger() {
    insideIndices_.clear();
    if (!trigger.enabled || trigger.colliders.empty()) return;
    for (size_t i = 0; i < particles_.size(); ++i) {
        Vector3 world = ToWorld(particles_[i].position);
        for (const auto& test : trigger.colliders)
            if (test && test(world, particles_[i].size * 0.5f)) {
                insideIndices_.push_back(i);
                // One hit is enough: each index is listed once, and as i rises the list stays
                // sorted, which the compaction below needs.
                break;
            }
    }
    if (insideIndices_.empty()) return;
    if (trigger.onInside) {
        // The callback gets copies, which are then written back by position; a remainingLifetime
        // of 0 or less set there removes the particle below.
        std::vector<Particle> inside;
        GetTriggerParticles(inside);
        trigger.onInside(inside);
        for (size_t k = 0; k < inside.size() && k < insideIndices_.size(); ++k)
            particles_[insideIndices_[k]] = inside[k];
    }
    if (trigger.killInside)
        for (size_t i : insideIndices_) particles_[i].remainingLifetime = 0;
    // Drop the removed particles and keep the inside list pointing at the survivors.
    std::vector<size_t> survivors;
    // Of particles 0 to 3, with 1 and 3 inside and 1 dead, 0 stays, 2 moves to 1 and 3 moves to 2,
    // so survivors becomes {2}.
    size_t kept = 0, next = 0;
    for (size_t i = 0; i < particles_.size(); ++i) {
        bool inside = next < insideIndices_.size() && insideIndices_[next] == i;
        if (inside) ++next;
        if (particles_[i].remainingLifetime <= 0) continue;
        if (inside) survivors.push_back(kept);
        particles_[kept++] = particles_[i];
    }
    particles_.resize(kept);
    insideIndices_ = std::move(survivors);
}

void ParticleSystem::GetTriggerParticles(std::vector<Particle>& out) const {
    out.clear();
    for (size_t i : insideIndices_)
        if (i < particles_.size()) out.push_back(particles_[i]);
}

void ParticleSystem::Update() {
    if (!paused_) Simulate(Time::deltaTime());
}

void ParticleSystem::SetParticles(std::span<const Particle> particles) {
    // Particles past maxParticles are cut off; a negative limit counts as 0.
    size_t n = std::min(particles.size(), size_t(std::max(0, maxParticles)));
    particles_.assign(particles.begin(), particles.begin() + std::ptrdiff_t(n));
    insideIndices_.clear();
}

void ParticleSystem::GetPositions(std::vector<Vector3>& out) const {
    out.resize(particles_.size());
    for (size_t i = 0; i < particles_.size(); ++i) out[i] = particles_[i].position;
}
void ParticleSystem::SetPositions(std::span<const Vector3> positions) {
    // Extra positions are ignored, and particles past the end of a short span keep theirs.
    for (size_t i = 0; i < positions.size() && i < particles_.size(); ++i)
        particles_[i].position = positions[i];
}
void ParticleSystem::GetSizes(std::vector<float>& out) const {
    out.resize(particles_.size());
    for (size_t i = 0; i < particles_.size(); ++i) out[i] = particles_[i].size;
}
void ParticleSystem::SetSizes(std::span<const float> sizes) {
    for (size_t i = 0; i < sizes.size() && i < particles_.size(); ++i) particles_[i].size = sizes[i];
}
void ParticleSystem::GetRemainingLifetimes(std::vector<float>& out) const {
    out.resize(particles_.size());
    for (size_t i = 0; i < particles_.size(); ++i) out[i] = particles_[i].remainingLifetime;
}
// Particles set to 0 or less stay in the list until the next Simulate step with a positive time.
void ParticleSystem::SetRemainingLifetimes(std::span<const float> lifetimes) {
    for (size_t i = 0; i < lifetimes.size() && i < particles_.size(); ++i)
        particles_[i].remainingLifetime = lifetimes[i];
}

Bounds ParticleSystem::bounds() const {
    if (particles_.empty()) return {transform().position(), Vector3(0.0f)};
    Bounds b{ToWorld(particles_[0].position), Vector3(0.0f)};
    for (const Particle& p : particles_) {
        Vector3 w = ToWorld(p.position);
        b.Encapsulate(w - Vector3(p.size * 0.5f));
        b.Encapsulate(w + Vector3(p.size * 0.5f));
    }
    return b;
}

void ParticleSystem::Collect(DrawList& list, const RenderView& view) {
    if (particles_.empty() || sharedMaterials.empty() || !sharedMaterials[0]) return;
    std::vector<DrawVertex> vertices;
    std::vector<uint32_t> indices;
    vertices.reserve(particles_.size() * 4);
    indices.reserve(particles_.size() * 6);
    for (const Particle& p : particles_) {
        Vector3 c = ToWorld(p.position);
        Vector3 r = view.cameraRight * (p.size * 0.5f), u = view.cameraUp * (p.size * 0.5f);
        // First vertex of this quad; the second quad has k = 4 and indices 4, 5, 6, 4, 6, 7.
        auto k = uint32_t(vertices.size());
        Color32 color = p.color.ToColor32();
        const Vector3 corners[4] = {c - r - u, c + r - u, c + r + u, c - r + u};
        const Vector2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int i = 0; i < 4; ++i) {
            DrawVertex v;
            v.position = corners[i];
            v.uv = uvs[i];
            v.color = color;
            vertices.push_back(v);
        }
        indices.insert(indices.end(), {k, k + 1, k + 2, k, k + 2, k + 3});
    }
    DrawCall call = list.AddGeometry(vertices.data(), vertices.size(), indices.data(), indices.size());
    call.material = sharedMaterials[0].get();
    call.properties = drawBlock();
    // The whole system goes out as one call with one depth, taken from the transform and not from
    // the particles.
    list.Add(*this, view.Depth(transform().position()), call);
}

}  // namespace engine
