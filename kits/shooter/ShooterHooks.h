// ShooterHooks: the points where a game puts its own rules into the kit's combat. Each is empty
// until the game installs it; an empty hook leaves the kit's own behaviour alone.
//
// - officerDeath: first thing in the officer's death.
// - fighterDeath: first thing in a fighter's death.
// - bulletHit: one hit of the officer's gun; returns true when it has dealt with the damage
//   (the kit then only adds its push and impact).
// - fighterShot: one shot of a fighter that hit something, with the drawn amount; returns true
//   when it has dealt with the damage.
//
// The hooks are the running engine's: each engine starts with them empty. The kit's random numbers
// (fighters' aim and damage draws) come from the engine's one seeded generator, so runs repeat.
#pragma once

#include <functional>
#include <random>

#include "engine/core/Engine.h"
#include "engine/physics/RaycastHit.h"

namespace sc {

class PlayerHealth;
class FighterHealth;
class Gun;
class Fighter;

struct ShooterHooks {
    static inline EngineValue<std::function<void(PlayerHealth&)>> officerDeath;
    static inline EngineValue<std::function<void(FighterHealth&)>> fighterDeath;
    static inline EngineValue<std::function<bool(const RaycastHit&, Vector3 direction, Gun&)>> bulletHit;
    static inline EngineValue<std::function<bool(const RaycastHit&, float amount, Fighter&)>> fighterShot;

    static void Clear() {
        officerDeath = nullptr;
        fighterDeath = nullptr;
        bulletHit = nullptr;
        fighterShot = nullptr;
    }

    static std::mt19937& Rng() { return Engine::Current().Random(); }
    static void Seed(unsigned s) { Engine::Current().Seed(s); }
    // Uniform in [lo, hi].
    static float Range(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(Rng()); }
    // Uniform whole number in [lo, hi].
    static int RangeInt(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(Rng()); }
};

// The kit's layer convention.
namespace ShooterLayers {
constexpr int kPlayer = 11;
constexpr int kPlayerExtra = 20;
constexpr int kRider = 12;
constexpr int kEnemy = 13;
constexpr int kBike = 10;
}  // namespace ShooterLayers

}  // namespace sc
