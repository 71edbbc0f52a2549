/*
 * Plays the effects of a shot from objects that Awake builds up front: one tracer box, two
 * particle bursts and a pool of mark boxes. OnEnable puts the component on the listener list of
 * the guns found under its object, and OnDisable takes it off again. OnGunShot then applies
 * recoil, tracer and impact in that order, and Update only counts tracerLeft_ down to hide the
 * tracer.
 */
#include "kits/shooter/ShotEffects.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/fx/MeshRenderer.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "kits/shooter/FirstPersonController.h"
#include "kits/shooter/GunRack.h"
#include "kits/shooter/ShooterHooks.h"

namespace sc {

ParticleSystem* ShotEffects::MakeBurst(const char* name, Color color, float speed, float gravity) {
    GameObject* g = GameObject::Create(name);
    auto* p = g->AddComponent<ParticleSystem>();
    // Continuous emission is switched off here, so particles come from the Emit calls in
    // OnGunShot.
    p->playOnAwake = false;
    p->Stop();
    p->emissionRate = 0;
    p->startColor = color;
    p->startSize = 0.06f;
    p->startSpeed = speed;
    p->startLifetime = 0.35f;
    p->gravityModifier = gravity;
    p->spread = 55;
    p->maxParticles = 200;
    return p;
}

// A mark is a flat square on the face that was hit. Near a corner or an edge part of it would
// stand out past the face into the air, a black square floating beside the wall: it goes only
// where each of its corners lies on a still face in the same plane (a flush neighbour counts).
bool ShotEffects::MarkFits(Vector3 point, Vector3 normal, Quaternion facing) const {
    const float half = markSize * 0.5f;
    const Vector3 right = facing * Vector3::right(), up = facing * Vector3::up();
    // Each ray starts 0.05 above the face and reaches 0.07, so it finds a surface up to 0.02 below
    // the mark's plane. A hit nearer than 0.03 means something stands out more than 0.02, and the
    // mark is refused.
    constexpr float kLift = 0.05f, kPlane = 0.02f;
    for (const float sx : {-1.0f, 1.0f})
        for (const float sy : {-1.0f, 1.0f}) {
            const Vector3 corner = point + right * (sx * half) + up * (sy * half);
            RaycastHit hit;
            if (!Physics::Raycast(corner + normal * kLift, -normal, hit, kLift + kPlane, Physics::DefaultRaycastLayers,
                                  QueryTriggerInteraction::Ignore))
                return false;
            // A hit with a rigidbody may move away from under the mark. The dot limit of 0.9
            // allows the faces to differ by about 25 degrees.
            if (hit.rigidbody() || hit.distance < kLift - kPlane || Vector3::Dot(hit.normal, normal) < 0.9f) return false;
        }
    return true;
}

void ShotEffects::Awake() {
    GameObject* t = GameObject::Create("ShotTracer");
    auto* mr = t->AddComponent<MeshRenderer>();
    mr->primitive = PrimitiveType::Box;
    mr->color = tracerColor;
    mr->unlit = true;
    mr->castShadows = false;
    t->SetActive(false);
    tracer_.Reset(t);
    sparks_.Reset(MakeBurst("ShotSparks", sparkColor, 4.0f, 1.0f));
    auto* pp = MakeBurst("ShotPuff", puffColor, 1.2f, 0.2f);
    pp->startSize = 0.14f;
    pp->startLifetime = 0.5f;
    puff_.Reset(pp);
    // A negative maxMarks gives an empty pool, which OnGunShot tests for before it takes the index
    // modulo the pool size.
    for (int i = 0; i < std::max(0, maxMarks); ++i) {
        GameObject* m = GameObject::Create("ShotMark");
        auto* r = m->AddComponent<MeshRenderer>();
        r->primitive = PrimitiveType::Box;
        r->color = markColor;
        r->castShadows = false;
        // Thin along local z, the axis LookRotation turns to the face's normal, so the mark lies
        // flat.
        m->transform()->SetLocalScale({markSize, markSize, 0.01f});
        m->SetActive(false);
        marks_.emplace_back(m);
    }
}

void ShotEffects::OnEnable() {
    for (Gun* g : gameObject()->GetComponentsInChildren<Gun>(true)) {
        // A second entry in the list would play the effects twice for one shot.
        if (std::find(g->shotListeners.begin(), g->shotListeners.end(), this) == g->shotListeners.end())
            g->shotListeners.push_back(this);
        guns_.emplace_back(g);
    }
}

void ShotEffects::OnDisable() {
    for (auto& r : guns_)
        if (Gun* g = r.Get()) std::erase(g->shotListeners, static_cast<GunShotListener*>(this));
    guns_.clear();
    // Hidden here at once, since the countdown that would hide it is in Update.
    tracerLeft_ = 0;
    if (GameObject* t = tracer_.Get()) t->SetActive(false);
}

void ShotEffects::OnGunShot(Gun& gun, const GunShot& shot) {
    if (auto* fpc = gameObject()->GetComponent<FirstPersonController>()) fpc->Kick(recoilDegrees);
    // The tracer starts at the muzzle (or just below and right of the eyes) and ends where the
    // bullet did.
    Vector3 muzzle = shot.from + shot.direction * 0.5f;
    if (GameObject* f = gun.muzzleFlash.Get()) muzzle = f->transform()->position();
    const Vector3 end = shot.hit ? shot.ray.point : shot.from + shot.direction * gun.range;
    if (GameObject* t = tracer_.Get()) {
        const Vector3 d = end - muzzle;
        const float len = d.magnitude();
        // Very short tracers are left out, which also keeps the division by len below away from
        // zero.
        if (len > 0.3f) {
            // The box is centred halfway and stretched along z: for a bullet path of 10, its
            // centre is 5 from the muzzle and its z scale is 10.
            t->transform()->SetPositionAndRotation(muzzle + d * 0.5f, Quaternion::LookRotation(d / len));
            t->transform()->SetLocalScale({0.025f, 0.025f, len});
            t->SetActive(true);
            tracerLeft_ = tracerTime;
            ++tracers;
        }
    }
    // A miss has had its recoil and tracer by now; what follows needs a surface.
    if (!shot.hit || !shot.ray.collider) return;
    // Without a usable normal, the face is taken to look straight back along the shot.
    const Vector3 n = shot.ray.normal.sqrMagnitude() > 1e-6f ? shot.ray.normal : -shot.direction;
    const Quaternion facing = Quaternion::FromToRotation(Vector3::up(), n);
    // On the enemy layer the puff flies back towards the shooter, and the return keeps sparks and
    // marks off fighters.
    if (shot.ray.collider->gameObject()->layer == ShooterLayers::kEnemy) {
        if (ParticleSystem* p = puff_.Get()) {
            p->transform()->SetPositionAndRotation(shot.ray.point,
                                                   Quaternion::FromToRotation(Vector3::up(), -shot.direction));
            p->Emit(14);
            ++puffs;
        }
        return;
    }
    if (ParticleSystem* p = sparks_.Get()) {
        p->transform()->SetPositionAndRotation(shot.ray.point + n * 0.02f, facing);
        p->Emit(12);
        ++sparks;
    }
    // Marks stay only on things that do not move.
    if (!shot.ray.rigidbody() && !marks_.empty() && MarkFits(shot.ray.point, n, Quaternion::LookRotation(n))) {
        GameObject* m = marks_[static_cast<size_t>(nextMark_)].Get();
        // The pool is a ring: with 24 marks, slot 23 is followed by slot 0, so the oldest mark is
        // the one moved.
        nextMark_ = (nextMark_ + 1) % static_cast<int>(marks_.size());
        if (m) {
            // Set 0.01 off the face; half the box's thickness is 0.005, so its back stays clear of
            // the surface and does not flicker against it.
            m->transform()->SetPositionAndRotation(shot.ray.point + n * 0.01f, Quaternion::LookRotation(n));
            m->SetActive(true);
        }
    }
}

void ShotEffects::Update() {
    if (tracerLeft_ > 0) {
        tracerLeft_ -= Time::deltaTime();
        if (tracerLeft_ <= 0)
            if (GameObject* t = tracer_.Get()) t->SetActive(false);
    }
}

}  // namespace sc
