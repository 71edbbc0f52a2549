/*
 * Keeps the helicopter's hit points and runs its destruction. ApplyDamadge only subtracts; Update
 * notices the result, sets `helicopterDestroy` so the sequence runs once, and schedules the
 * objective count and the removal. The muzzle flash runs apart from this on its own timer.
 */
#include "game/combat/HelicopterHealthScript.h"

#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "game/level/LevelManager.h"
#include "game/state/GameManager.h"
#include "kits/minimap/MapMarker.h"
#include "kits/vehicles/VehicleController.h"

namespace sc {

void HelicopterHealthScript::ApplyDamadge(float damadge) {
    if (helicopterDestroy) return;
    helicopterHealth -= damadge;
}

void HelicopterHealthScript::stratFlush() {
    if (GameObject* f = flush.Get()) f->SetActive(true);
    Invoke([this] { WaitToDestroyFlush(); }, kFlushTime, "WaitToDestroyFlush");
}

void HelicopterHealthScript::WaitToDestroyFlush() {
    if (GameObject* f = flush.Get()) f->SetActive(false);
}

// Walks up from the body itself and returns the nearest object with a VehicleController in the
// first chapter, or with a Rigidbody otherwise; null when none is found.
GameObject* HelicopterHealthScript::FindCarrier() const {
    const bool firstChapter = GameManager::Instance()->isSimpleMode;
    for (Transform* t = transform(); t; t = t->parent()) {
        GameObject* g = t->gameObject();
        if (firstChapter ? g->GetComponent<VehicleController>() != nullptr : g->GetComponent<Rigidbody>() != nullptr)
            return g;
    }
    return nullptr;
}

void HelicopterHealthScript::Update() {
    if (helicopterHealth > 0 || helicopterDestroy) return;
    helicopterDestroy = true;
    // Searched upward while the body is still attached, since the marker may sit on the carrier.
    if (MapMarker* m = MapMarker::OnOrAbove(gameObject())) m->Remove();
    Invoke([this] { WaitToDestroy(); }, kCountDelay, "WaitToDestroy");
    // Must come before the detach, which cuts the parent chain this search climbs, and before a
    // Rigidbody is added to the body.
    GameObject* carrier = FindCarrier();
    transform()->SetParent(nullptr, true);
    // The body itself is never its own carrier once it has broken away.
    if (carrier && carrier != gameObject()) Destroy(carrier);
    // Has to stay longer than kCountDelay: the count at 3 s is a timer of this component, which is
    // gone at 4 s.
    Destroy(gameObject(), kRemoveDelay);
    Rigidbody* body = gameObject()->GetComponent<Rigidbody>();
    if (!body) body = gameObject()->AddComponent<Rigidbody>();
    body->SetKinematic(false);
    body->SetUseGravity(true);
    body->SetMass(kFallingMass);
    if (GameObject* e = Explosion.Get()) e->SetActive(true);
}

void HelicopterHealthScript::WaitToDestroy() {
    GameManager* gm = GameManager::Instance();
    if (LevelManager* lm = LevelManager::Instance()) {
        lm->Objectives -= 1;
        lm->OnLevelCheck();
    }
    if (gm->isSimpleMode) gm->CarObjectives -= 1;
}

}  // namespace sc
