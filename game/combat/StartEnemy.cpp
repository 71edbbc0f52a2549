/*
 * Wakes a group of fighters when the officer comes near. Start takes the bike and body from the
 * level, Update measures to one of them each frame, and StartHunt does the waking and ends the
 * updates.
 */
#include "game/combat/StartEnemy.h"

#include "game/level/LevelManager.h"
#include "kits/shooter/Fighter.h"

namespace sc {

void StartEnemy::Start() {
    LevelManager* lm = LevelManager::Instance();
    if (!lm) return;
    PlayerBike.Reset(lm->CurrentBike ? lm->CurrentBike->transform() : nullptr);
    Player.Reset(lm->PlayerMain ? lm->PlayerMain->transform() : nullptr);
}

// A null `from` counts as out of range, and exactly 50 m does not wake the group yet.
bool StartEnemy::CalculateDistance(Transform* from) const {
    return from && Vector3::Distance(transform()->position(), from->position()) < kWakeDistance;
}

void StartEnemy::Update() {
    if (starthunt) return;
    Transform* bike = PlayerBike.Get();
    // Chosen anew each frame, because the officer may get on or off the bike while approaching.
    Transform* from = bike && bike->gameObject()->activeInHierarchy() ? bike : Player.Get();
    if (CalculateDistance(from)) {
        StartHunt();
        starthunt = true;
    }
}

void StartEnemy::StartHunt() {
    LevelManager* lm = LevelManager::Instance();
    if (lm && !lm->IsEqipedMode) {
        if (GameObject* a = lm->arrow.Get()) a->SetActive(true);
        if (GameObject* i = lm->playerInstruction.Get()) i->SetActive(true);
    }
    // Only fighters shown now: those that appear later are not woken by this group.
    for (Fighter* f : gameObject()->GetComponentsInChildren<Fighter>(false)) {
        if (!f->isActiveAndEnabled()) continue;
        f->huntPlayer = true;
        f->Attackinbetween();
    }
    SetEnabled(false);
}

}  // namespace sc
