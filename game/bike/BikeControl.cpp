/*
 * Simulates a two-wheeled bike on wheel colliders that it builds once, turning throttle, brake and
 * steering into torque, brake force and steer angle in the physics step, and drawing lean and
 * wheelie in the frame update. A physics step measures speed and reads input, settles gear and
 * reverse, passes over both wheels to gather rpm and boost torque, and then works out engine speed
 * and drive from those results. wheels[0] is the front wheel and wheels[1] the driven rear one, an
 * order that several methods rely on. Update works with the steer, speed and shifting values that
 * the last step left behind. Both loops return at once until SetUp has set ready_.
 */
#include "game/bike/BikeControl.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "game/bike/WheelSkidmarks.h"

namespace sc {

namespace {

// a + (b − a)·t with t clamped to 0 … 1
float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }
float Towards(float a, float b, float d) { return Mathf::MoveTowards(a, b, d); }

}  // namespace

// ---- set-up -----------------------------------------------------------------------------------

void BikeControl::Awake() { SetUp(); }

void BikeControl::SetUp() {
    if (setUpDone_) return;  // deactivating and reactivating the bike keeps everything
    // Set before the checks, so a bike with missing parts reports the error once and is not tried
    // again.
    setUpDone_ = true;
    const ConnectWheel& cw = bikeWheels.wheels;
    Rigidbody* rb = gameObject()->GetComponent<Rigidbody>();
    if (!cw.wheelFront || !cw.wheelBack || !cw.AxleFront || !cw.AxleBack || !bikeSetting.bikeSteer || !rb) {
        // Without these the bike cannot be built; say so rather than crash the level.
        Log::Error("BikeControl on " + gameObject()->Path() +
                   ": the bike needs its rigid body, front and rear wheels and axles, and bikeSteer; it stays parked");
        return;
    }
    // Gear 0 is reverse and has a negative ratio. The list must not be empty: HandleReverse reads
    // gears[0] and EngineSpeed clamps its index to the list.
    if (bikeSetting.gears.empty()) bikeSetting.gears = {-10.0f, 9.0f, 6.0f, 4.5f, 3.0f, 2.5f};

    if (bikeSetting.automaticGear) NeutralGear = false;
    myBody = rb;
    // The bar's resting rotation, onto which LeanAndHandlebar turns the steer angle.
    SteerRotation = bikeSetting.bikeSteer->localRotation();
    wheels.clear();
    wheels.push_back(SetWheelComponent(cw.wheelFront.Get(), cw.AxleFront.Get(), false, bikeSetting.maxSteerAngle));
    wheels.push_back(SetWheelComponent(cw.wheelBack.Get(), cw.AxleBack.Get(), true, 0.0f));
    for (WheelComponent& w : wheels) {
        Transform* t = w.collider->transform();
        Vector3 lp = t->localPosition();
        lp.x = 0.0f;  // both wheels on the centre line
        t->SetLocalPosition(lp);
    }
    for (WheelComponent& w : wheels) {
        WheelCollider* c = w.collider.Get();
        c->suspensionDistance = bikeWheels.setting.Distance;
        c->suspensionSpring.spring = bikeSetting.springs;
        c->suspensionSpring.damper = bikeSetting.dampers;
        c->radius = bikeWheels.setting.Radius;
        c->mass = bikeWheels.setting.Weight;
        c->forwardFriction.extremumSlip = 0.4f;
        c->forwardFriction.asymptoteSlip = 0.8f;
        c->forwardFriction.asymptoteValue = 0.5f;
        // The front wheel keeps this stiffness; RearGrip overwrites the rear wheel's on each step.
        c->forwardFriction.stiffness = bikeSetting.stiffness;
        c->sidewaysFriction.extremumSlip = 0.2f;
        c->sidewaysFriction.asymptoteSlip = 0.5f;
        c->sidewaysFriction.asymptoteValue = 0.75f;
        c->sidewaysFriction.stiffness = bikeSetting.stiffness;
    }
    // Comes last, so that FixedUpdate and Update can count on both wheels having a record.
    ready_ = true;
}

// Puts the collider on an object of its own under the bike's root, so moving the axle or spinning
// the drawn wheel does not move the physics wheel.
WheelComponent BikeControl::SetWheelComponent(Transform* wheel, Transform* axle, bool drive, float maxSteer) {
    WheelComponent rec;
    Transform* root = transform();
    GameObject* go = GameObject::Create(wheel->gameObject()->name + kPhysicsWheelSuffix, gameObject()->scene());
    go->layer = gameObject()->layer;
    go->transform()->SetParent(root, false);
    // Placed in world space after parenting, so the collider lands on the drawn wheel whatever the
    // pose of the root.
    go->transform()->SetPosition(wheel->position());
    go->transform()->SetEulerAngles(root->eulerAngles());
    rec.pos_y = go->transform()->localPosition().y;
    WheelCollider* c = go->AddComponent<WheelCollider>();
    rec.drive = drive;
    rec.wheel = wheel;
    rec.axle = axle;
    rec.collider = c;
    rec.maxSteer = maxSteer;
    // The axle's resting place; GroundContact keeps the suspension travel within a range around
    // its height.
    rec.startPos = axle->localPosition();
    rec.rotation = 0.0f;
    return rec;
}

// ---- gearbox ----------------------------------------------------------------------------------

void BikeControl::ShiftUp() {
    // By hand the order is reverse, neutral, 1, 2 and so on, where reverse and neutral are both
    // gear 0 and differ by the NeutralGear flag. The automatic box goes straight from 0 to 1.
    const float now = Time::timeSinceLevelLoad();
    // shiftDelay is the earliest level time at which another shift is accepted.
    if (now < shiftDelay) return;
    // With six ratios the top gear is 5.
    if (currentGear >= static_cast<int>(bikeSetting.gears.size()) - 1) return;
    if (AudioSource* a = bikeSounds.switchGear.Get()) a->Play();
    if (bikeSetting.automaticGear || currentGear != 0) {
        ++currentGear;
    } else if (NeutralGear) {
        currentGear = 1;
        NeutralGear = false;
    } else {
        NeutralGear = true;  // reverse → neutral
    }
    // An upshift blocks further shifts for a second, a downshift for just 0.1 s. shiftTime is not
    // in seconds: EngineSound lowers it by 0.1 per step and holds back the high engine sound until
    // it is 0, here for about ten steps.
    shiftDelay = now + 1.0f;
    shiftTime = 1.0f;
}

void BikeControl::ShiftDown() {
    const float now = Time::timeSinceLevelLoad();
    if (now < shiftDelay) return;
    // Gear 0 without the neutral flag is reverse, the lowest position.
    if (currentGear <= 0 && !NeutralGear) return;
    if (AudioSource* a = bikeSounds.switchGear.Get()) a->Play();
    if (bikeSetting.automaticGear) {
        --currentGear;
    } else if (currentGear == 0) {
        NeutralGear = false;  // neutral → reverse
    } else if (currentGear >= 2) {
        --currentGear;
    } else {
        currentGear = 0;
        NeutralGear = true;  // 1 → neutral
    }
    shiftTime = 2.0f;
    shiftDelay = now + 0.1f;
}

// Runs before HandleReverse may flip the sign of accel, so here a negative value still means that
// the rider pulls back. The first matching case wins even if its inner speed test fails: a bike
// reversing at speed 20 with the throttle open stays in reverse until it has slowed below 5,
// however high the rpm.
void BikeControl::AutomaticGears() {
    if (!bikeSetting.automaticGear) return;
    if (currentGear == 1 && accel < 0) {
        if (speed < 1) ShiftDown();
    } else if (currentGear == 0 && accel > 0) {
        if (speed < 5) ShiftUp();
    } else if (motorRPM > bikeSetting.shiftUpRPM && accel > 0 && speed > 10 && !brake) {
        ShiftUp();
    } else if (motorRPM < bikeSetting.shiftDownRPM && currentGear >= 2) {
        ShiftDown();
    }
}

// ---- physics step -----------------------------------------------------------------------------

void BikeControl::ReadInputs() {
    if (!activeControl) {
        accel = 0;
        steer = 0;
        shift = false;
        brake = false;
        return;
    }
    if (controlMode == ControlMode::touch) {
        // The forward control wins while it is not 0. Brake and shift are not touched in this
        // mode; they keep what was last written into them from outside.
        accel = accelFwd != 0 ? accelFwd : accelBack;
        steer = Towards(steer, steerAmount, 0.07f);
    } else if (controlMode == ControlMode::simple) {
        accel = 0;
        shift = false;
        brake = false;
        if (crash) {
            steer = 0;
        } else {
            steer = Towards(steer, Input::GetAxis("Horizontal"), 0.1f);
            accel = Input::GetAxis("Vertical");
            brake = Input::GetButton("Jump");
            shift = Input::GetKey("left shift") || Input::GetKey("right shift");
        }
    }
    // Garbage from a control must not reach the physics.
    if (!std::isfinite(accel)) accel = 0;
    if (!std::isfinite(steer)) steer = 0;
    // Clamping would let a NaN through, because its comparisons are all false, so the finite tests
    // have to come first.
    accel = std::clamp(accel, -1.0f, 1.0f);
    steer = std::clamp(steer, -1.0f, 1.0f);
}

void BikeControl::BrakeLights(float dt) {
    (void)dt;
    // The lights also burn when the bike is almost standing. Each step covers a tenth of the
    // remaining way, so from 0 they go to 0.8 and then 1.52.
    const float target = (accel < 0 || speed < 1) ? 8.0f : 0.0f;
    for (auto& l : bikeLights.brakeLights)
        if (Light* light = l.Get()) light->intensity = Lerp(light->intensity, target, 0.1f);
}

// Looks the factor up by rpm without interpolating: at a step of 250, 1300 rpm falls in cell 5.
// Rpm beyond the table uses its last cell, and an empty table leaves the torque unchanged.
float BikeControl::Efficiency() const {
    if (efficiencyTable.empty()) return 1.0f;
    const float step = efficiencyTableStep > 0 ? efficiencyTableStep : 250.0f;
    int cell = static_cast<int>(motorRPM / step);
    cell = std::clamp(cell, 0, static_cast<int>(efficiencyTable.size()) - 1);
    return efficiencyTable[static_cast<size_t>(cell)];
}

void BikeControl::FixedUpdate() {
    if (!ready_) return;
    Rigidbody* body = myBody.Get();
    if (!body) return;
    const float dt = Time::fixedDeltaTime();
    // First, because the steps below decide by this step's speed.
    MeasureSpeedAndHoldBody(*body);
    ReadInputs();
    BrakeLights(dt);
    AutomaticGears();
    HandleReverse();
    FollowWantedRPM();
    // Starts empty on each step and must have been through both wheel passes before EngineSpeed
    // reads it.
    StepSums sums;
    for (size_t i = 0; i < wheels.size(); ++i) WheelPass(i, *body, dt, sums);
    const float ratio = EngineSpeed(sums);
    // The wheel passes have set curTorque, and EngineSpeed has just updated the rpm that
    // Efficiency looks up. In reverse the ratio is negative, which makes the torque drive
    // backwards.
    DrivePass(curTorque * ratio * Efficiency());
    EngineSound();
}

// speed is a magnitude, so it is never negative and does not tell forward from backward; that is
// what Backward and gear 0 are for. While riding, roll is frozen so that the bike cannot tip over.
void BikeControl::MeasureSpeedAndHoldBody(Rigidbody& body) {
    speed = body.velocity().magnitude() * kSpeedPerMetrePerSecond;
    if (crash) {
        body.SetConstraints(RigidbodyConstraints::None);
        body.SetCenterOfMass({0, 0, 0});
    } else {
        body.SetConstraints(RigidbodyConstraints::FreezeRotationZ);
        // Set again on each step, because GroundContact moves the centre of mass while both wheels
        // are in the air.
        body.SetCenterOfMass(bikeSetting.shiftCentre);
    }
}

void BikeControl::HandleReverse() {
    // Reversing has to begin from near standstill; after that the flag holds while gear 0 stays
    // in.
    if (speed < 1) Backward = true;
    if (currentGear == 0 && Backward) {
        // in reverse, pulling back drives backwards and pushing forward brakes
        if (speed < bikeSetting.gears[0] * -10.0f) accel = -accel;
    } else {
        Backward = false;
    }
}

// Closes a tenth of the gap per step: full throttle from 0 reaches 10% of its goal, then 19%.
// DrivePass cuts the torque of a wheel that turns faster than this.
void BikeControl::FollowWantedRPM() { wantedRPM = accel * kWantedRPMAtFullThrottle * 0.1f + wantedRPM * 0.9f; }

// The order matters: BrakesAndSlip sets the slip that RearGrip divides by, and may put back the
// wheel angle that SpinVisualWheel then turns on from.
void BikeControl::WheelPass(size_t i, Rigidbody& body, float dt, StepSums& sums) {
    WheelComponent& w = wheels[i];
    WheelCollider* c = w.collider.Get();
    if (!c) return;
    const bool rear = i == 1;
    SampleEngineSpeed(w, *c, sums);
    SwapCrashColliders(w, *c);
    BrakesAndSlip(w, *c, rear);
    if (rear) RearGrip(*c);
    Boost(dt);
    SpinVisualWheel(w, *c, dt);
    GroundContact(i, body, dt);
}

void BikeControl::SampleEngineSpeed(const WheelComponent& w, const WheelCollider& c, StepSums& sums) const {
    // With one driven wheel counted is 1, so EngineSpeed has nothing to average.
    if (!w.drive) return;
    // In neutral, or held on the brake in a low gear, the engine follows the throttle instead of
    // the wheel, so it can rev at a standstill.
    if (NeutralGear)
        sums.rpmSum += 2.0f * bikeSetting.idleRPM * accel;
    else if (brake && currentGear <= 1)
        sums.rpmSum += accel * bikeSetting.idleRPM;
    else
        sums.rpmSum += c.rpm();
    ++sums.counted;
}

void BikeControl::SwapCrashColliders(const WheelComponent& w, WheelCollider& c) const {
    // a crashed bike tumbles on its visual wheels' shapes
    Collider* visual = w.wheel ? w.wheel->gameObject()->GetComponent<Collider>() : nullptr;
    // Switched in opposite directions, so the physics wheel and the drawn wheel's shape do not
    // collide at the same time.
    c.SetEnabled(!crash);
    if (visual) visual->SetEnabled(crash);
}

// slip divides the rear grip: 1 is normal, and a larger value lets the rear slide. Pulling back
// brakes both wheels, while the hand brake alone brakes the rear.
void BikeControl::BrakesAndSlip(WheelComponent& w, WheelCollider& c, bool rear) {
    if (!brake && accel >= 0) {
        // With no throttle a small brake torque makes the bike roll out.
        c.brakeTorque = accel == 0 ? kCoastBrakeTorque : 0.0f;
        slip = Lerp(slip, 1.0f, 0.02f);
        w_rotate = w.rotation;
    } else if (accel < 0 || (brake && rear)) {
        if (brake && accel > 0)
            slip = Lerp(slip, bikeSetting.slipBrake, accel * 0.01f);
        else if (speed > 1)
            slip = Lerp(slip, 1.0f, 0.002f);
        else
            slip = Lerp(slip, 1.0f, 0.02f);
        // With nothing wanted, DrivePass gives no torque to a wheel that is turning.
        wantedRPM = 0;
        c.brakeTorque = bikeSetting.brakePower;
        // Returning to the angle saved while rolling keeps the drawn wheel from turning on;
        // SpinVisualWheel adds no more than one step to it.
        w.rotation = w_rotate;
    }
    // otherwise the front wheel on the hand brake keeps its brake torque
}

void BikeControl::RearGrip(WheelCollider& c) const {
    // slip never reaches 0 here, but a scene could store it
    const float grip = bikeSetting.stiffness / std::max(slip, 1e-3f);
    // A slip of 2 halves the stiffness from the settings.
    c.forwardFriction.stiffness = grip;
    c.sidewaysFriction.stiffness = grip;
}

// shifmotor locks the boost once the reserve is empty and releases it when more than 20 is back,
// so holding the button does not make it stutter. With two passes per step the reserve loses 20 a
// second and regains 10: a full one lasts about 5 seconds, and an empty one unlocks after about 2.
void BikeControl::Boost(float dt) {
    // runs in both wheel passes: the reserve drains and refills twice per step
    if (shift && currentGear >= 2 && speed > 50 && shifmotor) {
        shifting = true;
        if (powerShift == 0) shifmotor = false;
        powerShift = Towards(powerShift, 0.0f, 10.0f * dt);
        curTorque = powerShift > 0 ? bikeSetting.shiftPower : bikeSetting.bikePower;
        BoostEffects(true, dt);
    } else {
        shifting = false;
        if (powerShift > 20) shifmotor = true;
        powerShift = Towards(powerShift, 100.0f, 5.0f * dt);
        curTorque = bikeSetting.bikePower;
        BoostEffects(false, dt);
    }
}

void BikeControl::SpinVisualWheel(WheelComponent& w, const WheelCollider& c, float dt) const {
    // One rpm is 6 degrees a second, so 300 rpm over a step of 0.02 s turns the wheel by 36
    // degrees. The wrap keeps the angle from growing without limit.
    w.rotation = Mathf::Repeat(w.rotation + dt * c.rpm() * 360.0f / 60.0f, 360.0f);
    if (w.wheel) w.wheel->SetLocalRotation(Quaternion::Euler(w.rotation, 0, 0));
}

// Moves the drawn axle to match the suspension, switches the ground effects, and adjusts the
// body's drag and balance for riding or flying.
void BikeControl::GroundContact(size_t i, Rigidbody& body, float dt) {
    WheelComponent& w = wheels[i];
    WheelCollider* c = w.collider.Get();
    if (!w.axle) return;
    const bool rear = i == 1;
    const float travel = bikeWheels.setting.Distance;
    Vector3 lp = w.axle->localPosition();
    WheelHit hit;
    // a front wheel in a wheelie counts as in the air
    const bool touching = c->GetGroundHit(hit) && (rear || Wheelie == 0);
    if (touching) {
        SurfaceEffect(i, hit, dt);
        // the drawn wheel rests on the contact point, within the suspension travel
        const float d = Vector3::Dot(w.wheel->position() - hit.point, transform()->up());
        // d is the wheel centre's height above the contact along the bike's up axis. With d at
        // 0.40 and a radius of 0.35 the axle drops by 0.05.
        lp.y = std::clamp(lp.y - (d - c->radius), w.startPos.y - travel, w.startPos.y + travel);
        body.SetAngularDrag(crash ? 0.0f : 10.0f);
        // Both passes write this and the rear one comes last, so after the step it holds the rear
        // wheel's result.
        grounded = true;
        SkidEmitter(i, true);
    } else {
        grounded = false;
        SkidEmitter(i, false);
        SurfaceEffectOff(i);
        // Without contact the wheel hangs at the bottom of its travel.
        lp.y = w.startPos.y - travel;
        // Asks the colliders directly, since a front wheel in a wheelie also ends up here while it
        // may still touch the ground. With both off the ground, each pass adds the downward pull,
        // so it acts twice per step.
        if (!wheels[0].collider->isGrounded() && !wheels[1].collider->isGrounded()) {
            body.SetCenterOfMass({0, 0.2f, 0});
            body.SetAngularDrag(1.0f);
            body.AddForce({0, -kAirPullForce, 0});
        }
    }
    w.axle->SetLocalPosition(lp);
}

float BikeControl::EngineSpeed(const StepSums& sums) {
    const BikeSetting& bs = bikeSetting;
    float rpmSum = sums.rpmSum;
    if (sums.counted >= 2) rpmSum /= static_cast<float>(sums.counted);
    // Has to come before the gear is used as an index.
    currentGear = std::clamp(currentGear, 0, static_cast<int>(bs.gears.size()) - 1);
    const float ratio = bs.gears[static_cast<size_t>(currentGear)];
    // The magnitude keeps rpm positive in reverse. Wheel rpm 500 at ratio 3 asks for 1500; from
    // 1000 the engine moves a twentieth of the way, to 1025.
    motorRPM = motorRPM * 0.95f + std::fabs(rpmSum * ratio) * 0.05f;
    // Dropping back instead of holding at the limit makes the engine bounce off it.
    if (motorRPM > kLimiterRPM) motorRPM = kLimiterDropRPM;
    // A NaN passes the limiter test and would stay in the running average for good.
    if (!std::isfinite(motorRPM)) motorRPM = bs.idleRPM;
    return ratio;
}

void BikeControl::DrivePass(float torque) {
    const BikeSetting& bs = bikeSetting;
    for (WheelComponent& w : wheels) {
        WheelCollider* c = w.collider.Get();
        if (!c) continue;
        if (w.drive) {
            if (std::fabs(c->rpm()) > std::fabs(wantedRPM)) {
                c->motorTorque = 0;
            } else if (brake || accel == 0 || NeutralGear) {
                c->motorTorque = 0;
            } else if ((speed < bs.LimitForwardSpeed && currentGear > 0) ||
                       (speed < bs.LimitBackwardSpeed && currentGear == 0)) {
                // Nine tenths of the last torque is kept, so it builds up over several steps: an
                // input of 10 gives 10, 19, 27.1 and tends towards 100.
                c->motorTorque = torque + 0.9f * c->motorTorque;  // an increment, not a target
            } else {
                c->motorTorque = 0;
                // Lasts for this step; BrakesAndSlip normally sets the brake torque anew in the
                // next one.
                c->brakeTorque = kOverLimitBrakeTorque;
            }
        }
        // the steering lock shrinks with speed
        const float lock = std::clamp(speed / bs.maxSteerAngle, 1.0f, std::max(bs.maxSteerAngle, 1.0f));
        // With maxSteerAngle 30, speed 90 divides the lock by 3 and full steering gives 10
        // degrees. The divisor never falls below 1, so slow riding gets the whole angle. The rear
        // wheel has a maxSteer of 0 and stays straight.
        c->steerAngle = steer * (w.maxSteer / lock);
    }
}

// ---- frame update -----------------------------------------------------------------------------

void BikeControl::Update() {
    if (!ready_) return;
    const float t = Time::deltaTime();
    ManualGearKeys();
    LeanAndHandlebar(t);
    if (crash) {
        // crashed: straight body, no wheelie, no uprighting
        if (Transform* mainBody = bikeSetting.MainBody.Get()) mainBody->SetLocalRotation(Quaternion::identity());
        // GroundContact treats the front wheel as airborne while this is not 0.
        Wheelie = 0;
        return;
    }
    const float roll = transform()->eulerAngles().z;
    flipRotate = (roll > 90 && roll < 270) ? 180.0f : 0.0f;  // upside down stays upside down
    RaiseOrLowerWheelie(t);
    Upright();
}

// Read per frame, because a key press is reported for a single frame and a physics step could miss
// it.
void BikeControl::ManualGearKeys() {
    if (!activeControl || bikeSetting.automaticGear) return;
    if (Input::GetKeyDown("page up")) ShiftUp();
    if (Input::GetKeyDown("page down")) ShiftDown();
}

void BikeControl::LeanAndHandlebar(float t) {
    const BikeSetting& bs = bikeSetting;
    // Smoothed twice: steer2 follows the steering, and the lean follows steer2 more slowly. The
    // lean grows with speed up to 100: with maxSteerAngle 30 and maxTurn 1.5, full steering at
    // speed 50 settles at 22.5 degrees.
    steer2 = Mathf::LerpAngle(steer2, -steer * bs.maxSteerAngle, t * 10.0f);
    MotorRotation = Mathf::LerpAngle(MotorRotation, steer2 * bs.maxTurn * std::clamp(speed / 100.0f, 0.0f, 1.0f), t * 5.0f);
    // Built from the resting rotation each time, so the turn does not add up over frames.
    if (Transform* bar = bs.bikeSteer.Get())
        if (!wheels.empty() && wheels[0].collider)
            bar->SetLocalRotation(SteerRotation * Quaternion::Euler(0, wheels[0].collider->steerAngle, 0));
}

void BikeControl::RaiseOrLowerWheelie(float t) {
    const BikeSetting& bs = bikeSetting;
    // Limits the value from the last frame, so a rise below can pass maxWheelie until the next
    // call.
    Wheelie = std::clamp(Wheelie, 0.0f, bs.maxWheelie);
    if (shifting) {
        // boost only starts above speed 50; a bike stopped dead mid-boost must not divide by zero
        Wheelie += bs.speedWheelie * t / (std::max(speed, 1.0f) / 50.0f);
    } else {
        Wheelie = Towards(Wheelie, 0.0f, 2.0f * bs.speedWheelie * t * 1.3f);
    }
}

// Relies on the flipRotate that Update has just set. A roll of 10 is turned back by 10; a roll of
// 200 has flipRotate 180 and is turned back by 20, leaving the bike upside down.
void BikeControl::Upright() {
    // the body's remaining roll is removed; lean and wheelie are drawn on the visual body only
    const float z = transform()->localEulerAngles().z;
    deltaRotation1 = Quaternion::Euler(-Wheelie, 0, MotorRotation + flipRotate - z);
    deltaRotation2 = Quaternion::Euler(0, 0, flipRotate - z);
    if (Rigidbody* body = myBody.Get()) body->MoveRotation(body->rotation() * deltaRotation2);
    if (Transform* mainBody = bikeSetting.MainBody.Get()) mainBody->SetLocalRotation(deltaRotation1);
}

void BikeControl::OnCollisionEnter(const Collision&) {
    if (AudioSource* a = bikeSounds.lowCrash.Get()) a->Play();
}

// ---- effects ----------------------------------------------------------------------------------

void BikeControl::BoostEffects(bool active, float dt) {
    AudioSource* nitro = bikeSounds.nitro.Get();
    ParticleSystem* ex[2] = {bikeParticles.shiftParticle1.Get(), bikeParticles.shiftParticle2.Get()};
    if (active) {
        if (nitro) {
            nitro->volume = Lerp(nitro->volume, 1.0f, dt * 10.0f);
            if (!nitro->isPlaying()) nitro->Play();
        }
        for (ParticleSystem* p : ex)
            if (p) p->emissionRate = Lerp(p->emissionRate, powerShift > 0 ? 50.0f : 0.0f, dt * 10.0f);
    } else {
        if (nitro) {
            nitro->volume = Towards(nitro->volume, 0.0f, dt * 2.0f);
            // The linear fade above reaches exactly 0, which a proportional one would not, so this
            // test does come true.
            if (nitro->volume == 0 && nitro->isPlaying()) nitro->Stop();
        }
        for (ParticleSystem* p : ex)
            if (p) p->emissionRate = Lerp(p->emissionRate, 0.0f, dt * 10.0f);
    }
}

// Creates one effect object per wheel at its first contact and uses it again from then on. Without
// a template there are no surface effects.
void BikeControl::SurfaceEffect(size_t i, const WheelHit& hit, float dt) {
    GameObject* tmpl = bikeParticles.brakeParticleTemplate.Get();
    if (!tmpl || i >= Particle.size()) return;
    WheelComponent& w = wheels[i];
    if (!Particle[i]) {
        GameObject* p = Instantiate(tmpl, w.wheel->position(), Quaternion::identity(), transform());
        p->name = "WheelParticle";
        p->SetActive(true);
        if (!p->GetComponent<AudioSource>()) {
            AudioSource* a = p->AddComponent<AudioSource>();
            a->playOnAwake = false;
            a->loop = true;
        }
        Particle[i] = p;
    }
    GameObject* p = Particle[i].Get();
    AudioSource* audio = p->GetComponent<AudioSource>();
    ParticleSystem* ps = p->GetComponent<ParticleSystem>();
    const float side = std::fabs(hit.sidewaysSlip);
    bool surface = false;
    const std::string touchedTag = hit.collider ? hit.collider->gameObject()->tag : std::string();
    // The loop does not stop at a match, so with two entries for the same tag the later one
    // decides.
    for (const HitGround& h : bikeSetting.hitGround) {
        if (h.tag != touchedTag) continue;
        surface = h.grounded;
        if (audio) {
            if ((brake || side > 0.5f) && speed > 1)
                audio->clip = h.brakeSound;
            else if (audio->clip != h.groundSound && !audio->isPlaying())
                audio->clip = h.groundSound;
        }
        if (ps) ps->startColor = h.brakeColor;
    }
    const bool skidding = (brake || side > 0.6f) && speed > 1;
    // Rolling on a surface marked as grounded comes before the skid test, so there a sideways
    // slide above speed 5 without the brake gets the rolling effect at half volume.
    if (surface && speed > 5 && !brake) {
        if (ps) ps->Play();
        if (audio) {
            audio->volume = 0.5f;
            if (!audio->isPlaying()) audio->Play();
        }
    } else if (skidding && (accel < 0 || i == 1)) {
        if (audio && !audio->isPlaying()) audio->Play();
        if (ps) ps->Play();
        // Skids grow louder with speed: half volume at 30, full from 60 on.
        if (audio) audio->volume = std::clamp(speed / 60.0f, 0.0f, 1.0f);
    } else if (skidding) {
        // front wheel on the hand brake or sliding while not braking: leave it as it is
    } else {
        if (ps) ps->Stop();
        if (audio) audio->volume = Lerp(audio->volume, 0.0f, dt * 10.0f);
    }
}

void BikeControl::SurfaceEffectOff(size_t i) {
    // Before a wheel's first contact there is no effect object yet, and nothing happens.
    if (i >= Particle.size()) return;
    if (GameObject* p = Particle[i].Get())
        if (ParticleSystem* ps = p->GetComponent<ParticleSystem>()) ps->Stop();
}

void BikeControl::SkidEmitter(size_t i, bool on) {
    WheelCollider* c = wheels[i].collider.Get();
    if (!c) return;
    if (WheelSkidmarks* e = c->gameObject()->GetComponent<WheelSkidmarks>()) e->SetEnabled(on);
}

void BikeControl::EngineSound() {
    const BikeSetting& bs = bikeSetting;
    const float span = bs.shiftUpRPM - bs.idleRPM;
    // Idle rpm gives 1.2 and shiftUpRPM gives 2.2. With idle at 1000 and shift-up at 5000, 3000
    // rpm gives 1.7.
    Pitch = std::clamp(1.2f + (motorRPM - bs.idleRPM) / (span != 0 ? span : 1.0f), 1.0f, 10.0f);
    shiftTime = Towards(shiftTime, 0.0f, 0.1f);
    AudioSource* idle = bikeSounds.IdleEngine.Get();
    AudioSource* low = bikeSounds.LowEngine.Get();
    AudioSource* high = bikeSounds.HighEngine.Get();
    // The exact comparison works because the clamp returns its lower limit itself. That happens
    // when rpm lies a fifth of the span or more below idle.
    if (Pitch == 1.0f || currentGear == 0) {
        if (idle) idle->volume = Lerp(idle->volume, 0.2f, 0.1f);
        if (low) low->volume = Lerp(low->volume, 0.05f, 0.1f);
        if (high) high->volume = Lerp(high->volume, 0.0f, 0.1f);
        return;
    }
    // The idle sound fades as the pitch rises; its goal reaches 0 at 1.8.
    if (idle) idle->volume = Lerp(idle->volume, 1.8f - Pitch, 0.1f);
    // The high sound needs rising revs or open throttle and no recent shift; otherwise the low one
    // takes over.
    if ((Pitch > PitchDelay || accel > 0) && shiftTime == 0) {
        if (low) low->volume = Lerp(low->volume, 0.0f, 0.2f);
        if (high) high->volume = Lerp(high->volume, 0.2f, 0.2f);
    } else {
        if (low) low->volume = Lerp(low->volume, 0.1f, 0.2f);
        if (high) high->volume = Lerp(high->volume, 0.0f, 0.2f);
    }
    if (high) high->pitch = Pitch;
    if (low) low->pitch = Pitch;
    // Stored after the comparison above, so the next step can tell whether the revs are rising.
    PitchDelay = Pitch;
}

}  // namespace sc
