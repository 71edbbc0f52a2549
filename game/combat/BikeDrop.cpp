#include <algorithm>

#include "game/combat/BikeDrop.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/core/ProjectSettings.h"
#include "engine/physics/Physics.h"
#include "game/level/LevelManager.h"
#include "game/state/GameManager.h"
#include "kits/fade/ScreenFade.h"

namespace sc {
namespace {
void Show(const Ref<GameObject>& g, bool on) {
    if (GameObject* o = g.Get()) o->SetActive(on);
}
}  // namespace

GameObject* BikeDrop::Rider() const {
    const int i = GameManager::Instance()->CurrentChracter - 1;
    if (i < 0 || i >= static_cast<int>(BikeRider.size())) {
        // A character without a model on this bike: ride without one rather than index past the list.
        Log::Warning("BikeDrop: no rider model for character " + std::to_string(i + 1) + " on " + gameObject()->name);
        return nullptr;
    }
    return BikeRider[static_cast<size_t>(i)].Get();
}

void BikeDrop::SetListener(bool on) {
    if (GameObject* cam = BikeCamera.Get())
        if (AudioListener* l = cam->GetComponent<AudioListener>()) l->SetEnabled(on);
}

// A bike shown by the spawner stands parked until the mount's swap, behind the cover, seats the
// rider: the officer next to it must not see himself already in the saddle.
void BikeDrop::Awake() {
    if (opened) return;
    for (auto& r : BikeRider) Show(r, false);
}

void BikeDrop::Start() {
    SetListener(false);
    if (!getOutPosition) {
        GameObject* marker = GameObject::Create(kGetOutName, gameObject()->scene());
        marker->transform()->SetParent(transform(), false);
        marker->transform()->SetLocalPosition({3, 2, -3});
        marker->transform()->SetLocalRotation(Quaternion::identity());
        getOutPosition = marker->transform();
    }
    Show(VehcileControls, false);
}

// ---- getting on

Sequence BikeDrop::Act(GameObject* root) {
    player = root;
    if (opened || temp) co_return;  // riding, or just mounted
    GetIn();
    opened = true;
    temp = true;
    co_await Wait(waitTime);
    temp = false;
}

void BikeDrop::GetIn() {
    ScreenFade* fade = ScreenFade::Instance();
    fade->QueueCover(0.2f);
    fade->QueueStart(
        this, [this] { return In(); }, "In");
    fade->QueueUncover(0.3f);
    Log::Info("show");
}

Sequence BikeDrop::In() {
    co_await Wait(0.3f);
    if (GameObject* r = Rider()) r->SetActive(true);
    Show(BikeCamera, true);
    Show(VehcileControls, true);
    Show(HumanControls, false);
    if (MiniMap* m = map.Get()) m->SetTarget(gameObject());
    if (GameObject* p = player.Get()) {
        p->transform()->SetParent(transform(), true);
        p->SetActive(false);
    }
    SetListener(true);
}

// ---- getting off

// The getting-off point, unless a wall or a car stands between the bike and it (parked against
// a wall, he would land inside it or behind it): then the same point on the bike's other side,
// then straight behind the bike, and walled in all round where he sat.
Vector3 BikeDrop::GetOutPoint(const Transform& out) const {
    const Transform* bike = transform();
    const Vector3 local = bike->InverseTransformPoint(out.position());
    int mask = Physics::DefaultRaycastLayers;
    for (const char* own : {"Rider", "Bike", "Player", "PlayerExtra"}) {
        const int layer = LayerMask::NameToLayer(own);
        if (layer >= 0) mask &= ~(1 << layer);
    }
    const Vector3 from = bike->position() + Vector3::up() * 1.0f;
    for (Vector3 l : {local, Vector3{-local.x, local.y, local.z}, Vector3{0, local.y, local.z - 1.0f}}) {
        const Vector3 at = bike->TransformPoint(l);
        // To his chest there: the point itself floats above the ground.
        const Vector3 chest{at.x, from.y, at.z};
        RaycastHit hit;
        if (!Physics::Linecast(from, chest, hit, mask)) return at;
    }
    // Walled in on every side: where he sat. Inside a wall the push out could take him down
    // through the street.
    const Vector3 seat = bike->position();
    return {seat.x, std::max(seat.y, out.position().y), seat.z};
}

void BikeDrop::BikeExitbtn() {
    // Nobody on the bike (a second tap while getting off): a second dismount queued behind the
    // first would hide the bike under a mount pressed meanwhile and leave the officer nowhere.
    if (!opened) return;
    if (LevelManager* lm = LevelManager::Instance()) {
        lm->IsEqipedMode = true;
        // "Get off and fight" is done once he is off; it must not hang over the fight.
        if (GameObject* hint = lm->playerInstruction.Get()) hint->SetActive(false);
    }
    GetOut();
    temp = false;
    opened = false;
}

void BikeDrop::GetOut() {
    ScreenFade* fade = ScreenFade::Instance();
    fade->QueueCover(0.2f);
    fade->QueueStart(
        this, [this] { return Out(); }, "Out");
    fade->QueueUncover(5.0f);
}

Sequence BikeDrop::Out() {
    co_await Wait(0.3f);
    Show(VehcileControls, false);
    Show(HumanControls, true);
    GameObject* p = player.Get();
    Transform* body = p ? p->transform()->Find(kBodyName) : nullptr;
    if (MiniMap* m = map.Get()) m->SetTarget(body ? body->gameObject() : nullptr);
    Show(BikeCamera, false);
    if (p) {
        p->transform()->SetParent(nullptr, true);
        if (body) {
            if (Transform* out = getOutPosition.Get()) body->SetPosition(GetOutPoint(*out));
            body->SetEulerAngles(transform()->eulerAngles());
        }
        p->SetActive(true);
    }
    co_await Wait(0.5f);
    Show(HumanControls, true);
    SetListener(false);
    if (GameObject* r = Rider()) r->SetActive(false);
    Show(bikeenter, false);
    // A mount pressed during this dismount waits behind it in the fade queue: the bike stays
    // for it, or the officer would be left on foot with a bike that counts as ridden.
    if (opened) co_return;
    gameObject()->SetActive(false);
}

}  // namespace sc
