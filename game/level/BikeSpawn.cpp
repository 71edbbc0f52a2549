#include "game/level/BikeSpawn.h"

#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/level/LevelManager.h"
#include "game/state/GameManager.h"

namespace sc {

void BikeSpawn::Start() {
    GameManager* gm = GameManager::Instance();
    // Cut-scene levels get their bike from the director when the cut scene ends.
    if (LevelManager::HasCutScene(gm->isSimpleMode, gm->CurrentLevel)) return;
    StartSpawn();
}

void BikeSpawn::StartSpawn() {
    Spawn();
    if (Button* b = enterbtn.Get())
        b->onClick.Invoke();
    else
        Log::Error("BikeSpawn: no enter button to mount the bike with");
}

void BikeSpawn::Spawn() {
    LevelManager* lm = LevelManager::Instance();
    GameObject* player = lm ? lm->PlayerMain.Get() : nullptr;
    GameObject* vehical = lm ? lm->CurrentBike.Get() : nullptr;
    if (!player || !vehical) {
        Log::Error(std::string("BikeSpawn: no ") + (player ? "current bike" : "player") + " to place the bike beside");
        return;
    }
    const float dis = BikeDistance;
    // The probe marker: above the player root, turned as he is.
    const Vector3 origin = player->transform()->position() + Vector3::up() * Height;
    const Quaternion turn = Quaternion::Euler(player->transform()->eulerAngles());
    const Vector3 right = turn * Vector3::right();
    const Vector3 forward = turn * Vector3::forward();

    float side;
    if (!Physics::Linecast(origin, origin + right * 1.0f, HitRight)) {
        side = dis * 0.5f;
    } else if (!Physics::Linecast(origin, origin - right * dis, HitLeft)) {
        side = -dis * 0.5f;
    } else {
        return;  // walls on both sides: the bike stays where it was
    }
    vehical->SetActive(true);
    vehical->transform()->SetPosition(origin + right * side + Vector3::up() * 2.0f + forward * 3.0f);
    vehical->transform()->SetEulerAngles(player->transform()->eulerAngles());
    // Put down at rest: a bike placed again while it still falls from the last call would keep
    // that speed, and press after press it grows until the bike goes through the street.
    if (Rigidbody* rb = vehical->GetComponent<Rigidbody>()) {
        rb->SetVelocity(Vector3::zero());
        rb->SetAngularVelocity(Vector3::zero());
    }
}

}  // namespace sc
