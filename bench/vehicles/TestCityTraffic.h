#pragma once
// The test city's traffic for the frame benchmarks: eight gangster cars driven round the loop
// (two on each side, the same way round, fleeing the bike once it is near), the helicopter on
// its square route and the police bike; the cars' threat is the bike. Returns the bike.

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneLoader.h"
#include "engine/physics/Rigidbody.h"
#include "kits/vehicles/AIDriver.h"
#include "kits/vehicles/PathMover.h"
#include "kits/vehicles/VehicleHooks.h"

namespace sc::bench {

inline GameObject* SpawnTestCityTraffic(const Prefab& car, const Prefab& bikePrefab, std::vector<AIDriver*>& drivers) {
    const std::vector<std::string> loop = {"SW", "J1", "SE", "ES", "EM", "EN", "NE", "J2",
                                           "NW", "WN", "W4", "W3", "W2", "W1", "WS"};
    const Vector3 at[8] = {{-60, 0.9f, -61.75f}, {40, 0.9f, -61.75f}, {101.75f, 0.9f, -30}, {101.75f, 0.9f, 30},
                           {60, 0.9f, 61.75f},   {-40, 0.9f, 61.75f}, {-101.75f, 0.9f, 35}, {-101.75f, 0.9f, -32}};
    const float yaw[8] = {90, 90, 0, 0, -90, -90, 180, 180};
    for (int i = 0; i < 8; ++i) {
        GameObject* g = Instantiate(car, at[i], Quaternion::Euler({0, yaw[i], 0}));
        auto* ai = g->GetComponent<AIDriver>();
        ai->route = loop;
        ai->loop = true;
        ai->fleeDistance = 40;
        drivers.push_back(ai);
    }
    GameObject* heli = GameObject::Create("HeliCarrier");
    heli->transform()->SetPosition({0, 25, 0});
    auto* rb = heli->AddComponent<Rigidbody>();
    rb->SetKinematic(true);
    rb->SetUseGravity(false);
    auto* mover = heli->AddComponent<PathMover>();
    for (Vector3 p : {Vector3{-100, 25, -60}, Vector3{100, 25, -60}, Vector3{100, 25, 60}, Vector3{-100, 25, 60}}) {
        GameObject* m = GameObject::Create("P");
        m->transform()->SetPosition(p);
        mover->points.push_back(Ref<Transform>(m->transform()));
    }
    GameObject* rotor = GameObject::Create("Rotor");
    rotor->transform()->SetParent(heli->transform(), false);
    rotor->AddComponent<Spinner>();
    GameObject* bike = Instantiate(bikePrefab, {0, 1.0f, -20}, Quaternion::identity());
    VehicleHooks::threat = [bike](Vector3& out) {
        out = bike->transform()->position();
        return true;
    };
    return bike;
}

}  // namespace sc::bench
