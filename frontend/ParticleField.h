#pragma once
// The visible particles of one emitter. The engine's particle component holds the settings
// (emitting, rate, start colour, size, speed, lifetime); the front end moves the sprites.
// Visual only: nothing in the game reads these particles back.

#include <cstdint>
#include <random>
#include <vector>

#include "frontend/RenderFrame.h"

namespace sc {

class ParticleField {
public:
    struct Settings {
        Float3 position;
        QuatF rotation;          // particles leave along the emitter's forward (+z) axis
        bool emitting = true;
        float rate = 10;         // particles per second
        Float4 startColour{1, 1, 1, 1};
        float startSize = 0.5f;
        float startSpeed = 2;
        float lifetime = 1.5f;
        float gravity = 0;       // multiplier of 9.81 m/s^2 downwards
        float coneDegrees = 25;
        int maxParticles = 500;
        bool additive = false;
    };

    explicit ParticleField(uint32_t seed = 1) : rng_(seed) {}
    void Step(const Settings& s, float dt);
    void Burst(const Settings& s, int count);
    void AppendTo(std::vector<RenderFrame::Particle>& out) const;
    size_t Alive() const { return particles_.size(); }

private:
    void Spawn(const Settings& s);
    struct P {
        Float3 pos, vel;
        float age, life, size;
        Float4 colour;
        bool additive;
    };
    std::vector<P> particles_;
    float carry_ = 0;  // fractional particle owed from the last steps
    std::mt19937 rng_;
};

}  // namespace sc
