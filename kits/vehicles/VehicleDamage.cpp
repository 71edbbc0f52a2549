/*
 * Turns hits and crashes into lost health, and throws boxes out as debris. Crashes go through
 * ApplyDamage like other damage, so the smoke and wreck thresholds are tested in one place. The
 * smoking and wrecked flags are set before their effects run and are not cleared here, so each
 * effect happens once.
 */
#include "kits/vehicles/VehicleDamage.h"

#include <algorithm>
#include <random>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/fx/MeshRenderer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "kits/vehicles/VehicleController.h"

namespace sc {

namespace {
constexpr int kIgnoreRaycastLayer = 2;  // debris stops no bullet and no driver's ray
}

void VehicleDamage::ApplyDamage(float amount) {
    // The negated test also turns away a NaN amount, which would otherwise reach health.
    if (!(amount > 0)) return;
    health = std::max(0.0f, health - amount);
    if (!smoking && health < smokeBelow) {
        smoking = true;
        if (GameObject* s = smoke.Get()) s->SetActive(true);
    }
    // Tested apart from the smoke, so one big hit can start the smoke and wreck the vehicle in the
    // same call.
    if (!wrecked && health <= 0) {
        wrecked = true;
        VehicleController::Stop(*gameObject());
        if (GameObject* p = passengers.Get())
            for (Transform* c : p->transform()->children()) c->gameObject()->SetActive(true);
    }
}

void VehicleDamage::OnCollisionEnter(const Collision& c) {
    const float v = c.relativeVelocity.magnitude();
    // Only the excess counts: with the default values a contact at 13 m/s takes (13 - 9) × 25 =
    // 100 health.
    if (v > crashSpeed) ApplyDamage((v - crashSpeed) * crashDamage);
}

// Climbs from the object to its root and returns the nearest match; a null object gives null.
VehicleDamage* VehicleDamage::OnOrAbove(GameObject* g) {
    for (Transform* t = g ? g->transform() : nullptr; t; t = t->parent())
        if (auto* d = t->gameObject()->GetComponent<VehicleDamage>()) return d;
    return nullptr;
}

void DebrisBurst::OnEnable() { Burst(); }

void DebrisBurst::Burst() {
    auto& rng = Engine::Current().Random();
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    const Vector3 at = transform()->position();
    for (int i = 0; i < pieces; ++i) {
        GameObject* g = GameObject::Create("Debris");
        g->layer = kIgnoreRaycastLayer;
        Transform* t = g->transform();
        // The upward part is at least 0.6 before normalizing, so the vector has a length and
        // pieces never start downwards.
        const Vector3 dir = Vector3{u(rng), 0.6f + 0.4f * std::fabs(u(rng)), u(rng)}.normalized();
        t->SetPositionAndRotation(at + dir * 1.5f, Quaternion::Euler({u(rng) * 180, u(rng) * 180, u(rng) * 180}));
        const float s = size * (0.6f + 0.4f * std::fabs(u(rng)));
        t->SetLocalScale({s, s * 0.5f, s * 1.4f});
        auto* mr = g->AddComponent<MeshRenderer>();
        mr->primitive = PrimitiveType::Box;
        mr->color = i % 3 == 0 ? Color{0.9f, 0.45f, 0.1f, 1} : color;  // some still glowing
        g->AddComponent<BoxCollider>();
        auto* rb = g->AddComponent<Rigidbody>();
        rb->SetMass(15);
        rb->SetVelocity(dir * speed * (0.6f + 0.4f * std::fabs(u(rng))));
        rb->SetAngularVelocity({u(rng) * 6, u(rng) * 6, u(rng) * 6});
        Destroy(g, lifetime);
    }
}

}  // namespace sc
