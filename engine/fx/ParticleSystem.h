// Dust, exhaust, sparks and smoke: camera-facing quads. Particles move in world
// space under gravity, fade over their life and are simulated here so headless
// runs count the same particles the window shows.
#pragma once

#include <vector>

#include "engine/core/Reflect.h"

namespace sc {

class ParticleSystem : public Component {
public:
    bool playOnAwake = true;
    float emissionRate = 10;  // per second while emitting
    Color startColor = Color::white();
    float startSize = 0.5f;
    float startSpeed = 2;
    float startLifetime = 1.5f;
    float gravityModifier = 0;
    float spread = 20;  // cone half-angle, degrees, around the object's up axis
    int maxParticles = 500;

    template <class V>
    void Reflect(V& v) {
        v.Field("playOnAwake", playOnAwake);
        v.Field("emissionRate", emissionRate);
        v.Field("startColor", startColor);
        v.Field("startSize", startSize);
        v.Field("startSpeed", startSpeed);
        v.Field("startLifetime", startLifetime);
        v.Field("gravityModifier", gravityModifier);
        v.Field("spread", spread);
        v.Field("maxParticles", maxParticles);
        v.Operation("Play", &ParticleSystem::Play);
        v.Operation("Stop", &ParticleSystem::Stop);
        v.Operation("Clear", &ParticleSystem::Clear);
        v.Operation("Emit", &ParticleSystem::Emit);
    }

    struct Particle {
        Vector3 position, velocity;
        Color color;
        float size, age, lifetime;
    };

    void Play() { emitting_ = true; }
    void Stop() { emitting_ = false; }
    void Clear() { particles_.clear(); }
    void Emit(int count);
    bool isEmitting() const { return emitting_; }
    bool isPlaying() const { return emitting_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }

    void Awake() override;
    void Update() override;

private:
    void Spawn();
    bool emitting_ = false;
    float carry_ = 0;
    std::vector<Particle> particles_;
};

}  // namespace sc
