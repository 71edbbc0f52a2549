// VehicleController: a gangster car, van, bus or quad as a rigid body on our suspension wheels.
// `wheels` come in left/right pairs, front pair first; the front pair steers. Each physics step:
// - steering turns the front wheels towards `steer` × a limit that falls with speed (full lock
//   `maxSteerAngle` at a standstill, `highSpeedSteerAngle` from `steerFalloffSpeed` on);
// - the engine's torque goes through an automatic gearbox (`gearRatios` × `finalDrive`) to the
//   driven wheels, fading out towards `maxRpm` and cut above `topSpeed`;
//   a negative throttle brakes while rolling forward and reverses from a standstill;
// - `brake` presses every wheel's brake; anti-roll bars push each axle's wheels towards the same
//   compression so that ordinary cornering does not tip the body over.
// `wheelMeshes` (same order) are drawn where their wheels are, steered and spinning.
// Without wheels it is the simple mover of a carrier: the body's speed is pulled along its
// heading towards `throttle` × `maxSpeed` (a kinematic body is moved by hand).
//
// Stop(vehicle) is the stop the game asks for: driver off, controller off, body kinematic; after it
// the vehicle stands still and no longer reacts to forces. SetDrive switches driver and controller.
#pragma once

#include <vector>

#include "engine/core/Reflect.h"
#include "engine/physics/WheelCollider.h"

namespace sc {

class Rigidbody;

enum class DriveWheels { Rear = 0, Front = 1, All = 2 };

class VehicleController : public Component {
public:
    std::vector<Ref<WheelCollider>> wheels;
    std::vector<Ref<Transform>> wheelMeshes;
    DriveWheels drive = DriveWheels::Rear;
    float engineTorque = 220;  // N·m at the crank
    std::vector<float> gearRatios{3.2f, 2.1f, 1.5f, 1.1f, 0.85f};
    float finalDrive = 3.6f;
    float reverseRatio = 3.0f;
    float idleRpm = 900;
    float maxRpm = 6500;
    float shiftUpRpm = 5600;
    float shiftDownRpm = 2600;
    float topSpeed = 30;           // m/s
    float reverseTopSpeed = 6;     // m/s
    float brakeTorque = 2500;      // per wheel, N·m
    float maxSteerAngle = 34;      // degrees at a standstill
    float highSpeedSteerAngle = 7; // degrees from steerFalloffSpeed on
    float steerFalloffSpeed = 28;  // m/s
    float steerRate = 140;         // degrees per second the front wheels turn
    float antiRoll = 9000;         // N per metre of compression difference across an axle
    float downforce = 2;           // N per (m/s)², keeps a fast car planted

    // Simple mover (no wheels).
    float maxSpeed = 12;
    float acceleration = 6;
    float turnRate = 60;

    // Inputs, set by a driver.
    float throttle = 0;  // -1 … 1
    float steer = 0;     // -1 … 1 of the limit at this speed
    float brake = 0;     // 0 … 1

    // Read-outs.
    float speed = 0;  // along the heading now, m/s
    std::int32_t gear = 1;  // 1… forward, -1 reverse
    float engineRpm = 0;

    template <class V>
    void Reflect(V& v) {
        v.Field("wheels", wheels);
        v.Field("wheelMeshes", wheelMeshes);
        v.Field("drive", drive);
        v.Field("engineTorque", engineTorque);
        v.Field("gearRatios", gearRatios);
        v.Field("finalDrive", finalDrive);
        v.Field("reverseRatio", reverseRatio);
        v.Field("idleRpm", idleRpm);
        v.Field("maxRpm", maxRpm);
        v.Field("shiftUpRpm", shiftUpRpm);
        v.Field("shiftDownRpm", shiftDownRpm);
        v.Field("topSpeed", topSpeed);
        v.Field("reverseTopSpeed", reverseTopSpeed);
        v.Field("brakeTorque", brakeTorque);
        v.Field("maxSteerAngle", maxSteerAngle);
        v.Field("highSpeedSteerAngle", highSpeedSteerAngle);
        v.Field("steerFalloffSpeed", steerFalloffSpeed);
        v.Field("steerRate", steerRate);
        v.Field("antiRoll", antiRoll);
        v.Field("downforce", downforce);
        v.Field("maxSpeed", maxSpeed);
        v.Field("acceleration", acceleration);
        v.Field("turnRate", turnRate);
        v.Field("throttle", throttle);
        v.Field("steer", steer);
        v.Field("brake", brake);
        v.Field("speed", speed);
        v.Field("gear", gear);
        v.Field("engineRpm", engineRpm);
    }

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void LateUpdate() override;

    bool onWheels() const { return !wheels.empty(); }
    // The steering limit at a speed, degrees.
    float SteerLimit(float atSpeed) const;
    // Distance between the front and the rear axle (2.6 m without wheels).
    float wheelbase() const { return wheelbase_; }
    int groundedWheels() const;

    // The game's stop of a vehicle: driver and controller off, body kinematic.
    static void Stop(GameObject& vehicle);
    // Drive on or off (driver and controller; the body is left as it is).
    static void SetDrive(GameObject& vehicle, bool on);

private:
    void MoveSimple(Rigidbody& body, float dt);
    void DriveWheelsStep(Rigidbody& body, float dt);
    void Park();

    std::vector<Quaternion> meshRest_;  // each mesh's turn on the car at rest, less the wheel's
    float steerAngle_ = 0;
    float wheelbase_ = 2.6f;
    float shiftWait_ = 0;
};

}  // namespace sc

SC_ENUM_NAMES(sc::DriveWheels, "Rear", "Front", "All");
