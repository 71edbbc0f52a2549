/*
 * Plugs the game's rules for deaths, shots and the officer's position into the shooter and vehicle
 * kits. Install stores the functions in the kits' hook pointers, and the kits call back through
 * them. The shot rules pass damage to a health component on the struck object; the death rules
 * change the shared game and level state first, then have the level manager check it.
 */
#include "game/combat/CombatHooks.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "game/combat/HelicopterHealthScript.h"
#include "game/level/LevelManager.h"
#include "game/state/GameManager.h"
#include "kits/minimap/MapMarker.h"
#include "kits/shooter/FighterHealth.h"
#include "kits/shooter/Gun.h"
#include "kits/shooter/GunRack.h"
#include "kits/shooter/PlayerHealth.h"
#include "kits/shooter/ShooterHooks.h"
#include "kits/vehicles/VehicleDamage.h"
#include "kits/vehicles/VehicleHooks.h"

namespace sc {

void CombatHooks::Install() {
    ShooterHooks::officerDeath = &CombatHooks::OfficerDeath;
    ShooterHooks::fighterDeath = &CombatHooks::FighterDeath;
    ShooterHooks::bulletHit = &CombatHooks::BulletHit;
    ShooterHooks::fighterShot = &CombatHooks::FighterShot;
    VehicleHooks::threat = &CombatHooks::OfficerPosition;
}

// Returns false and leaves `out` unwritten when there is no level or neither object is active, so
// read `out` only after a true result.
bool CombatHooks::OfficerPosition(Vector3& out) {
    LevelManager* lm = LevelManager::Instance();
    if (!lm) return false;
    // The bike while it is shown, else his body on foot.
    if (GameObject* bike = lm->CurrentBike.Get(); bike && bike->activeInHierarchy()) {
        out = bike->transform()->position();
        return true;
    }
    if (GameObject* root = lm->PlayerMain.Get(); root && root->activeInHierarchy()) {
        out = root->transform()->position();
        return true;
    }
    return false;
}

void CombatHooks::OfficerDeath(PlayerHealth& body) {
    if (body.webPlayer) return;
    // Set before the level check, so that OnLevelCheck runs with the loss already recorded.
    GameManager::Instance()->GameStatus = GameManager::kLoose;
    if (LevelManager* lm = LevelManager::Instance()) lm->OnLevelCheck();
}

void CombatHooks::FighterDeath(FighterHealth& fighter) {
    if (fighter.dead) return;
    // Marked before anything is counted, so a second call for the same fighter returns above and
    // cannot take another objective.
    fighter.dead = true;
    GameManager* gm = GameManager::Instance();
    if (LevelManager* lm = LevelManager::Instance()) {
        lm->Objectives -= 1;
        lm->OnLevelCheck();
    }
    // The stage script watches this one; it follows the check.
    if (gm->isSimpleMode) gm->CarObjectives -= 1;
    if (MapMarker* m = MapMarker::OnOrBelow(fighter.gameObject())) m->Remove();
}

bool CombatHooks::BulletHit(const RaycastHit& hit, Vector3 direction, Gun& gun) {
    Log::Info(kHitLog);
    gun.PushBody(hit, direction);
    GameObject* obj = hit.collider ? hit.collider->gameObject() : nullptr;
    if (!obj) return true;
    if (VehicleDamage* wear = VehicleDamage::OnOrAbove(obj)) wear->ApplyDamage(static_cast<float>(gun.damage));
    // The tag and the layer are separate tests: a helicopter collider with both takes two hits.
    if (obj->CompareTag("Enemy"))
        if (auto* heli = obj->GetComponent<HelicopterHealthScript>()) {
            Log::Info(kHitLog);
            heli->ApplyDamadge(kHelicopterHit);
        }
    // With the default 200 hit points, a helicopter passing both tests loses 50 a bullet and is
    // down after four; passing only one, after eight.
    if (obj->layer == 13) {
        if (auto* fh = obj->GetComponent<FighterHealth>()) {
            // The fighter is told who shot him: the rack's body when the gun sits under a rack,
            // else the gun's own transform.
            GunRack* rack = gun.gameObject()->GetComponentInParent<GunRack>();
            Transform* officer = rack ? rack->Body() : gun.transform();
            fh->ApplyDamage(static_cast<float>(gun.damage), direction, officer->position(), officer, true);
            Log::Info(kHitLog);
        } else if (auto* heli = obj->GetComponent<HelicopterHealthScript>()) {
            Log::Info(kHitLog);
            heli->ApplyDamadge(kHelicopterHit);
        }
    }
    return true;
}

// An amount of 30 costs character 1 the full 30 and character 2 only 20; any other number gives 0.
float CombatHooks::CharacterDamage(int character, float amount) {
    if (character == 1) return amount;
    if (character == 2) return amount / 1.5f;
    return 0;
}

bool CombatHooks::FighterShot(const RaycastHit& hit, float amount, Fighter&) {
    GameObject* obj = hit.collider ? hit.collider->gameObject() : nullptr;
    if (!obj) return false;
    auto* body = obj->GetComponent<PlayerHealth>();
    if (!body) return false;
    if (obj->layer == 11) {
        const float d = CharacterDamage(GameManager::Instance()->CurrentChracter, amount);
        if (d > 0) body->ApplyDamage(d);
        // Still true when the character's share was 0: the hit counts as handled, only without
        // damage.
        return true;
    }
    if (obj->layer == 20) {
        body->ApplyDamage(amount);
        return true;
    }
    return false;
}

}  // namespace sc
