#include "game/combat/BikeEnter.h"

#include "engine/core/Arg.h"
#include "engine/physics/Collider.h"
#include "game/combat/BikeDrop.h"
#include "game/level/LevelManager.h"
#include "kits/fade/ScreenFade.h"

namespace sc {

void BikeEnter::Start() {
    LevelManager* lm = LevelManager::Instance();
    GameObject* bike = lm ? lm->CurrentBike.Get() : nullptr;
    Vehicle = bike ? bike->transform() : nullptr;
}

void BikeEnter::OnTriggerEnter(Collider& other) {
    if (!other.gameObject()->CompareTag(kBikeTag)) return;
    Vehicle = other.transform();
    if (GameObject* b = BikeEnterBtn.Get()) b->SetActive(true);
}

void BikeEnter::OnTriggerExit(Collider& other) {
    if (!other.gameObject()->CompareTag(kBikeTag)) return;
    Vehicle = nullptr;
    if (GameObject* b = BikeEnterBtn.Get()) b->SetActive(false);
}

BikeDrop* BikeEnter::FindBikeDrop(Transform* from) {
    for (Transform* t = from; t; t = t->parent())
        if (BikeDrop* d = t->gameObject()->GetComponent<BikeDrop>()) return d;
    return nullptr;
}

void BikeEnter::CarEnter() {
    LevelManager* lm = LevelManager::Instance();
    if (lm) lm->IsEqipedMode = false;
    Transform* vehicle = Vehicle.Get();
    // The spawner may press before the trigger has seen the bike it just placed: take the level's.
    if (!vehicle && lm && lm->CurrentBike) vehicle = lm->CurrentBike->transform();
    BikeDrop* drop = vehicle ? FindBikeDrop(vehicle) : nullptr;
    // A bike that is not in the scene (hidden) takes no message, as a missing receiver takes none.
    if (drop && drop->gameObject()->activeInHierarchy()) {
        Transform* root = transform()->parent();
        drop->gameObject()->SendMessage("Act", Arg::ObjectArg(root ? root->gameObject() : nullptr));
    }
    if (GameObject* b = BikeEnterBtn.Get()) b->SetActive(false);
    ScreenFade::Instance()->QueueUncover(2.0f);
}

}  // namespace sc
