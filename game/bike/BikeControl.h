#pragma once
// The police motorbike: one rigid body on a steerable front wheel and a driven rear wheel. Holds the
// bike's tuning, builds its physics wheels at set-up, and runs the drive model once per physics step
// and the lean, wheelie and handlebar once per frame. Inputs, gearbox and effects live here too.
//
// Sections: set-up · physics step (inputs, gears, wheel passes, engine) · frame update · effects

#include <array>
#include <vector>

#include "engine/core/Reflect.h"
#include "engine/physics/Rigidbody.h"
#include "game/bike/BikeLights.h"
#include "game/bike/BikeParticles.h"
#include "game/bike/BikeSetting.h"
#include "game/bike/BikeSounds.h"
#include "game/bike/BikeWheels.h"
#include "game/bike/ControlMode.h"
#include "game/bike/WheelComponent.h"

SC_ENUM_RANGE(sc::ControlMode, 1, 2);

namespace sc {

struct Collision;

class BikeControl : public Component {
public:
    ControlMode controlMode = ControlMode::simple;
    bool activeControl = false;
    BikeWheels bikeWheels;
    BikeLights bikeLights;
    BikeSounds bikeSounds;
    BikeParticles bikeParticles;
    std::array<Ref<GameObject>, 4> Particle;
    BikeSetting bikeSetting;
    Quaternion SteerRotation;
    bool grounded = true;
    float MotorRotation = 0.0f;
    bool crash = false;
    float steer = 0.0f;
    bool brake = false;
    float slip = 0.0f;
    bool Backward = false;
    float steer2 = 0.0f;
    float accel = 0.0f;
    bool shifmotor = false;
    float curTorque = 100.0f;
    float powerShift = 100.0f;
    bool shift = false;
    float flipRotate = 0.0f;
    float speed = 0.0f;
    std::vector<float> efficiencyTable{0.6f, 0.65f, 0.7f, 0.75f, 0.8f, 0.85f, 0.9f, 1.0f, 1.0f, 0.95f, 0.8f,
                                       0.7f, 0.6f, 0.5f, 0.45f, 0.4f, 0.36f, 0.33f, 0.3f, 0.2f, 0.1f, 0.05f};
    float efficiencyTableStep = 250.0f;
    float shiftDelay = 0.0f;
    float Pitch = 0.0f;
    float PitchDelay = 0.0f;
    float shiftTime = 0.0f;
    int currentGear = 0;
    bool NeutralGear = true;
    float motorRPM = 0.0f;
    float wantedRPM = 0.0f;
    float w_rotate = 0.0f;
    Ref<Rigidbody> myBody;
    bool shifting = false;
    float Wheelie = 0.0f;
    Quaternion deltaRotation1;
    Quaternion deltaRotation2;
    float accelFwd = 0.0f;
    float accelBack = 0.0f;
    float steerAmount = 0.0f;
    std::vector<WheelComponent> wheels;

    template <class V> void Reflect(V& v) {
        v.Field("controlMode", controlMode);
        v.Field("activeControl", activeControl);
        v.Field("bikeWheels", bikeWheels);
        v.Field("bikeLights", bikeLights);
        v.Field("bikeSounds", bikeSounds);
        v.Field("bikeParticles", bikeParticles);
        v.Field("bikeSetting", bikeSetting);
        v.Field("grounded", grounded);
        v.Field("MotorRotation", MotorRotation);
        v.Field("crash", crash);
        v.Field("steer", steer);
        v.Field("brake", brake);
        v.Field("slip", slip);
        v.Field("Backward", Backward);
        v.Field("steer2", steer2);
        v.Field("accel", accel);
        v.Field("shifmotor", shifmotor);
        v.Field("curTorque", curTorque);
        v.Field("powerShift", powerShift);
        v.Field("shift", shift);
        v.Field("flipRotate", flipRotate);
        v.Field("speed", speed);
        v.Field("efficiencyTable", efficiencyTable);
        v.Field("efficiencyTableStep", efficiencyTableStep);
        v.Field("shiftDelay", shiftDelay);
        v.Field("Pitch", Pitch);
        v.Field("PitchDelay", PitchDelay);
        v.Field("shiftTime", shiftTime);
        v.Field("currentGear", currentGear);
        v.Field("NeutralGear", NeutralGear);
        v.Field("motorRPM", motorRPM);
        v.Field("wantedRPM", wantedRPM);
        v.Field("w_rotate", w_rotate);
        v.Field("shifting", shifting);
        v.Field("Wheelie", Wheelie);
        v.Field("accelFwd", accelFwd);
        v.Field("accelBack", accelBack);
        v.Field("steerAmount", steerAmount);
        v.Operation("ShiftUp", &BikeControl::ShiftUp);
        v.Operation("ShiftDown", &BikeControl::ShiftDown);
    }

    void ShiftUp();
    void ShiftDown();
    WheelComponent SetWheelComponent(Transform* wheel, Transform* axle, bool drive, float maxSteer);
    bool ready() const { return ready_; }

    void Awake() override;
    void FixedUpdate() override;
    void Update() override;
    void OnCollisionEnter(const Collision& collision) override;

    // Suffix of the physics wheel objects made at set-up ("wheelFront_PhysicsWheel").
    static constexpr const char* kPhysicsWheelSuffix = "_PhysicsWheel";

    // The drive model's fixed figures (docs/bike-drive.md). Bike content tunes power, brakes and
    // gears around them; changing one changes how every bike rides.
    static constexpr float kSpeedPerMetrePerSecond = 2.7f;  // dashboard speed = body speed (m/s) × this
    static constexpr float kWantedRPMAtFullThrottle = 5500.0f;
    static constexpr float kLimiterRPM = 5500.0f;         // above this the engine speed is thrown back...
    static constexpr float kLimiterDropRPM = 5200.0f;     // ...to this
    static constexpr float kCoastBrakeTorque = 3000.0f;   // each wheel, throttle closed
    static constexpr float kOverLimitBrakeTorque = 2000.0f;  // driven wheel, at the speed limit
    static constexpr float kAirPullForce = 10000.0f;      // newtons down while both wheels are off the road

private:
    // Values of one physics step shared by its stages.
    struct StepSums {
        float rpmSum = 0.0f;  // rotation speeds of the driven wheels counted
        int counted = 0;
    };

    void SetUp();
    // physics step, in order
    void MeasureSpeedAndHoldBody(Rigidbody& body);
    void ReadInputs();
    void BrakeLights(float dt);
    void AutomaticGears();
    void HandleReverse();
    void FollowWantedRPM();
    void WheelPass(size_t i, Rigidbody& body, float dt, StepSums& sums);
    void SampleEngineSpeed(const WheelComponent& w, const WheelCollider& c, StepSums& sums) const;
    void SwapCrashColliders(const WheelComponent& w, WheelCollider& c) const;
    void BrakesAndSlip(WheelComponent& w, WheelCollider& c, bool rear);
    void RearGrip(WheelCollider& c) const;
    void Boost(float dt);
    void SpinVisualWheel(WheelComponent& w, const WheelCollider& c, float dt) const;
    void GroundContact(size_t i, Rigidbody& body, float dt);
    float EngineSpeed(const StepSums& sums);  // returns the gear ratio used
    void DrivePass(float torque);
    // frame update, in order
    void ManualGearKeys();
    void LeanAndHandlebar(float t);
    void RaiseOrLowerWheelie(float t);
    void Upright();
    void BoostEffects(bool active, float dt);
    void SurfaceEffect(size_t i, const WheelHit& hit, float dt);
    void SurfaceEffectOff(size_t i);
    void SkidEmitter(size_t i, bool on);
    void EngineSound();
    float Efficiency() const;

    bool setUpDone_ = false;
    bool ready_ = false;
};

}  // namespace sc
