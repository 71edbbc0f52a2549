// CombatHooks: the game's rules inside the shooter kit's combat.
// - The officer's death loses the level (unless the body's web-player option is set).
// - A fighter's first death counts one objective, then the level check, then (first chapter)
//   one kill of the stage; its map marker goes at once.
// - The officer's bullets: the kit's push, then fighters on the enemy layer take the gun's
//   damage and the helicopter 25 (once for its "Enemy" tag, once for the enemy layer).
// - A fighter's shot on the officer's layer-11 body is softened by the chosen character.
#pragma once

#include "engine/physics/RaycastHit.h"

namespace sc {

class PlayerHealth;
class FighterHealth;
class Gun;
class Fighter;

struct CombatHooks {
    static constexpr const char* kHitLog = "Hit the Enemy---->>>>>";
    static constexpr float kHelicopterHit = 25;

    // Puts the rules into the kit (done with the game's type registration).
    static void Install();

    static void OfficerDeath(PlayerHealth& body);
    static void FighterDeath(FighterHealth& fighter);
    static bool BulletHit(const RaycastHit& hit, Vector3 direction, Gun& gun);
    static bool FighterShot(const RaycastHit& hit, float amount, Fighter& shooter);
    // What a fighter's shot of `amount` does to the officer's layer-11 body for a character.
    static float CharacterDamage(int character, float amount);
    // Whom gangster drivers flee and the helicopter hovers by: the shown bike, else the officer.
    static bool OfficerPosition(Vector3& out);
};

}  // namespace sc
