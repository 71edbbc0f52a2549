/*
 * Simulates an emitter's sprites: Step ages, moves and expires them, then spawns by rate, while
 * Burst spawns at once under the same cap. AppendTo derives size and fade from age. Colour, size
 * and lifetime are fixed at spawn; gravity is read afresh each Step.
 */
#include "frontend/ParticleField.h"

#include <algorithm>
#include <cmath>

namespace sc {

void ParticleField::Spawn(const Settings& s) {
    if (static_cast<int>(particles_.size()) >= std::max(s.maxParticles, 0)) return;
    std::uniform_real_distribution<float> u(0, 1);
    float cone = std::clamp(s.coneDegrees, 0.0f, 180.0f) * 3.14159265f / 180.0f;
    // The square root keeps directions from bunching on the axis: with a 25 degree cone, a draw of
    // 0.25 gives 12.5 degrees.
    float theta = cone * std::sqrt(u(rng_)), phi = 6.2831853f * u(rng_);
    Float3 local{std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi), std::cos(theta)};
    Float3 dir = s.rotation.Rotate(local);
    float speed = s.startSpeed * (0.8f + 0.4f * u(rng_));
    float life = std::max(0.05f, s.lifetime * (0.8f + 0.4f * u(rng_)));
    particles_.push_back({s.position, dir * speed, 0, life, std::max(s.startSize, 0.01f), s.startColour, s.additive});
}

void ParticleField::Step(const Settings& s, float dt) {
    // Written negated so a NaN dt is refused too.
    if (!(dt > 0)) return;
    dt = std::min(dt, 0.25f);  // a long hitch should not dump seconds of smoke at once
    for (auto& p : particles_) {
        p.age += dt;
        p.vel.y -= 9.81f * s.gravity * dt;
        p.pos = p.pos + p.vel * dt;
    }
    // Expiring before spawning frees room under the cap, and keeps age below life for AppendTo.
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(), [](const P& p) { return p.age >= p.life; }),
                     particles_.end());
    if (s.emitting && s.rate > 0 && std::isfinite(s.rate)) {
        // At rate 10 and dt 0.05, one particle leaves every second step.
        carry_ += std::min(s.rate, 5000.0f) * dt;
        while (carry_ >= 1) {
            Spawn(s);
            carry_ -= 1;
        }
    } else {
        carry_ = 0;
    }
}

void ParticleField::Burst(const Settings& s, int count) {
    for (int i = 0; i < count; ++i) Spawn(s);
}

void ParticleField::AppendTo(std::vector<RenderFrame::Particle>& out) const {
    for (const auto& p : particles_) {
        float t = p.age / p.life;
        Float4 c = p.colour;
        c.w *= 1 - t * t;  // fade out towards the end of life
        // At half life: 1.5 times the size, 75% of the alpha.
        out.push_back({p.pos, p.size * (1 + t), c, p.additive});
    }
}

}  // namespace sc
