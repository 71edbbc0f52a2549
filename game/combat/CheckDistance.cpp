/*
 * Decides when a chase ends and what follows. Update compares a distance with Dis; in simple mode
 * or on a bus level, coming within it calls ChaseComplete, which queues Out behind the screen fade
 * to stop the vehicle and bring out the gangsters. Otherwise it only sets helicopterChase, the
 * flag that lets the gun cycle begun in Start shoot.
 */
#include "game/combat/CheckDistance.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/combat/HelicopterHealthScript.h"
#include "game/level/LevelManager.h"
#include "game/state/GameManager.h"
#include "kits/fade/ScreenFade.h"
#include "kits/minimap/MapMarker.h"
#include "kits/shooter/PlayerHealth.h"
#include "kits/shooter/ShooterHooks.h"
#include "kits/vehicles/VehicleController.h"

namespace sc {

namespace {
// A hidden bike counts as none, so a non-null result stands for an officer who is riding.
GameObject* ShownBike() {
    LevelManager* lm = LevelManager::Instance();
    GameObject* bike = lm ? lm->CurrentBike.Get() : nullptr;
    return bike && bike->activeInHierarchy() ? bike : nullptr;
}
}  // namespace

void CheckDistance::Start() {
    LevelManager* lm = LevelManager::Instance();
    GameObject* bike = lm ? lm->CurrentBike.Get() : nullptr;
    PlayerBike.Reset(bike ? bike->transform() : nullptr);
    if (isHelicopter) {
        // The cycle runs from the start, but each call does nothing until helicopterChase is set.
        InvokeRepeating([this] { ShootGunHelicopter(); }, 0, kGunPeriod, kGunCycle);
        return;
    }
    Transform* g = transform()->Find("Gangsters");
    Gangsters.Reset(g ? g->gameObject() : nullptr);
}

// The bike comes first because mounting deactivates the officer's own root. The last fallback
// would measure as distance 0, so Update returns before its distance check when there is neither
// bike nor body.
Vector3 CheckDistance::OfficerPosition() const {
    if (GameObject* bike = ShownBike()) return bike->transform()->position();
    if (Transform* p = Player.Get()) return p->position();
    return transform()->position();
}

void CheckDistance::Update() {
    if (m_VehicalType == EnemyVehicalType::Helecopter && helicopterChase)
        if (GameObject* h = Helecopter.Get()) h->transform()->LookAt(OfficerPosition());
    if (isbusLevel) {
        // Here the distance runs from this object to the bus, and the officer plays no part.
        GameObject* bus = Bus.Get();
        if (bus && Vector3::Distance(transform()->position(), bus->transform()->position()) < Dis) ChaseComplete();
        return;
    }
    // Without a body or a shown bike there is no officer to measure to.
    if (!ShownBike() && !Player) return;
    if (Vector3::Distance(transform()->position(), OfficerPosition()) < Dis) {
        if (!GameManager::Instance()->isSimpleMode)
            helicopterChase = true;
        else
            ChaseComplete();
    }
}

void CheckDistance::ChaseComplete() {
    // Update calls this again in each frame spent within range; the latch, set before anything is
    // queued, keeps it to one fade and one Out.
    if (isout) return;
    isout = true;
    ScreenFade* fade = ScreenFade::Instance();
    fade->QueueCover(0.2f);
    fade->QueueStart(
        this, [this] { return Out(); }, "Out");
    fade->QueueUncover(5.0f);
    LevelManager* lm = LevelManager::Instance();
    // IsEqipedMode is cleared on mounting and set on getting off, so the hints to dismount appear
    // only for an officer still on the bike.
    if (lm && !lm->IsEqipedMode) {
        if (GameObject* a = lm->arrow.Get()) a->SetActive(true);
        if (GameObject* i = lm->playerInstruction.Get()) i->SetActive(true);
    }
}

Sequence CheckDistance::Out() {
    co_await Wait(0.1f);
    if (isbusLevel) {
        if (GameObject* bus = Bus.Get()) VehicleController::Stop(*bus);
    } else {
        VehicleController::Stop(*gameObject());
        if (MapMarker* m = MapMarker::OnOrAbove(gameObject())) m->Remove();
    }
    switch (m_VehicalType) {
        case EnemyVehicalType::Car:
            if (GameObject* g = Gangsters.Get())
                for (Transform* c : g->transform()->children()) c->gameObject()->SetActive(true);
            break;
        case EnemyVehicalType::ATV:
            if (GameObject* g = Gangsters.Get())
                for (Transform* c : g->transform()->children()) {
                    // Biker disappears as the gangsters appear, and only if Gangsters has at least
                    // one child.
                    if (GameObject* b = Biker.Get()) b->SetActive(false);
                    c->gameObject()->SetActive(true);
                }
            break;
        case EnemyVehicalType::Helecopter:
            // Caught while the officer is already on foot: the attack stays unarmed.
            if (ShownBike()) helicopterChase = true;
            break;
        case EnemyVehicalType::Bike:
            break;
    }
}

// Damage per hit by character number; 0 for other numbers makes the caller skip ApplyDamage.
float CheckDistance::HelicopterDamage(int character) {
    if (character == 1) return 8;
    if (character == 2) return 5;
    return 0;
}

void CheckDistance::ShootGunHelicopter() {
    GameManager* gm = GameManager::Instance();
    // Stops later calls only; the current one still runs on.
    if (gm->GameStatus == GameManager::kLoose) CancelInvoke(kGunCycle);
    if (!helicopterChase) return;
    const int r = ShooterHooks::RangeInt(1, 2);
    GameObject* gun = HelicopterGun.Get();
    Transform* officer = Player.Get();
    if (!gun || !officer) return;
    const Vector3 from = gun->transform()->position();
    // Unit length, so kGunRange is a true distance.
    const Vector3 dir = (officer->position() - from).normalized();
    RaycastHit hit;
    // Trigger volumes (the officer's bike-enter zone) do not stop a bullet.
    const bool hitSomething =
        Physics::Raycast(from, dir, hit, kGunRange, Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore);
    if (r != 2 || !hitSomething) return;
    Log::Info(hit.name() + "------->>>>>>>> Player name");
    if (hit.tag() == "Player") {
        Log::Info("Hit the Player---->>>>>2");
        const float d = HelicopterDamage(gm->CurrentChracter);
        if (d > 0)
            if (auto* body = hit.collider->gameObject()->GetComponent<PlayerHealth>()) body->ApplyDamage(d);
    }
    // Reached whatever the ray struck, not just the player.
    if (auto* heli = gameObject()->GetComponentInChildren<HelicopterHealthScript>()) heli->stratFlush();
}

}  // namespace sc
