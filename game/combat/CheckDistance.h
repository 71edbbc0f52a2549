// CheckDistance: on each gangster vehicle (also the enemy helicopter's carrier). Every frame it
// measures to the officer (the level's bike while it is shown, else his body on foot):
// - first chapter, closer than `Dis`: the catch (ChaseComplete), once: behind a short fade the
//   vehicle is stopped, its map marker goes and its gangsters appear (a quad's rider gets off);
// - second chapter, closer than `Dis`: only the helicopter's attack is armed;
// - bus level: measured to the bus instead, and it is the bus that stops.
// A helicopter carrier runs the gun cycle (ShootGunHelicopter at once and every 2 s): armed,
// one shot in two is fired at the officer's body, 8 hit points for the first officer, 5 for
// the second, none for the others; every fired shot shows the muzzle flash.
#pragma once

#include "engine/core/Reflect.h"

namespace sc {

enum class EnemyVehicalType { Car = 0, ATV = 1, Helecopter = 2, Bike = 3 };

class CheckDistance : public Component {
public:
    EnemyVehicalType m_VehicalType = EnemyVehicalType::Car;
    Ref<Transform> Player;
    Ref<Transform> PlayerBike;
    float Dis = 20;
    Ref<GameObject> Gangsters;
    Ref<GameObject> HelicopterGun;
    bool isbusLevel = false;
    bool isHelicopter = false;
    Ref<GameObject> Bus;
    Ref<GameObject> Biker;
    Ref<GameObject> Helecopter;
    bool helicopterChase = false;
    bool isout = false;

    template <class V>
    void Reflect(V& v) {
        v.Field("m_VehicalType", m_VehicalType);
        v.Field("Player", Player);
        v.Field("PlayerBike", PlayerBike);
        v.Field("Dis", Dis);
        v.Field("Gangsters", Gangsters);
        v.Field("HelicopterGun", HelicopterGun);
        v.Field("isbusLevel", isbusLevel);
        v.Field("isHelicopter", isHelicopter);
        v.Field("Bus", Bus);
        v.Field("Biker", Biker);
        v.Field("Helecopter", Helecopter);
        v.Field("helicopterChase", helicopterChase);
        v.Field("isout", isout);
        v.Operation("ChaseComplete", &CheckDistance::ChaseComplete);
        v.Operation("ShootGunHelicopter", &CheckDistance::ShootGunHelicopter);
    }

    static constexpr float kGunPeriod = 2.0f;
    static constexpr float kGunRange = 150.0f;
    static constexpr const char* kGunCycle = "ShootGunHelicopter";

    void Start() override;
    void Update() override;
    void ChaseComplete();
    Sequence Out();
    void ShootGunHelicopter();
    // Where the officer is: the bike while it is shown, else his body.
    Vector3 OfficerPosition() const;
    // Hit points a helicopter hit takes from this officer.
    static float HelicopterDamage(int character);
};

}  // namespace sc

SC_ENUM_NAMES(sc::EnemyVehicalType, "Car", "ATV", "Helecopter", "Bike");
