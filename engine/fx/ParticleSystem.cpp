/*
 * Simulates particles on the CPU, one step per Update: spawn what the emission rate owes, move
 * everything, then drop the expired. Emit also spawns while the system is stopped.
 */
#include "engine/fx/ParticleSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace sc {

void ParticleSystem::Awake() {
    if (playOnAwake) emitting_ = true;
    particles_.reserve(static_cast<size_t>(std::max(0, maxParticles)));
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) Spawn();
}

void ParticleSystem::Spawn() {
    // At the limit new particles are dropped, not queued; Update still lowers carry_, so no burst
    // follows later.
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    auto& rng = Engine::Current().Random();
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    float a = spread * Mathf::Deg2Rad;
    // Sideways parts reach at most sin(spread), about 0.34 at 20 degrees, against 1 upwards.
    Vector3 localDir = Vector3{u(rng) * std::sin(a), 1.0f, u(rng) * std::sin(a)}.normalized();
    Vector3 dir = transform()->TransformDirection(localDir);
    particles_.push_back({transform()->position(), dir * startSpeed, startColor, startSize, 0, startLifetime});
}

void ParticleSystem::Update() {
    float dt = Time::deltaTime();
    if (emitting_ && emissionRate > 0) {
        // Keeps the fraction between frames: at 10 per second and 0.016 s each frame adds 0.16, so
        // the seventh reaches 1.12, spawns one and leaves 0.12.
        carry_ += emissionRate * dt;
        while (carry_ >= 1) {
            Spawn();
            carry_ -= 1;
        }
    }
    Vector3 g{0, -9.81f * gravityModifier, 0};
    for (auto& p : particles_) {
        p.age += dt;
        p.velocity += g * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

}  // namespace sc
