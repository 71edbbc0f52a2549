// FirstPersonController: the officer's body on foot. It sits on an object with a Rigidbody
// (rotation frozen) and a capsule whose foot is the object's origin; its camera and audio
// listener are children of that object.
//
// - Walks with the "Vertical" axis (forward, back) and strafes with "Horizontal"; turns with the
//   keys "q" and "e". The on-screen controls feed the same three values through Forward, Strafe
//   and Turn (press sends -1 or 1, release 0); the larger of screen and keyboard wins.
// - Looks up with "t" and down with "g" (screen: Look, -1 up, 1 down); the eyes tilt by
//   `pitch`, within `maxPitch` either way, so the guns can reach a helicopter overhead.
// - Mouse look (`mouseLook`): while the body is out and the game runs it asks for the mouse
//   and turns by its motion, `MouseSensitivity` degrees per pixel, up and down swapped by
//   `InvertMouseY`.
// - Kick (a shot's recoil) lifts the eyes; they settle back at `recoilRecovery` degrees a second.
// - Only the horizontal velocity is set; gravity keeps the body on the ground. A ray from the
//   capsule's middle tells `grounded`; "Jump" lifts it only from the ground.
// - carryParent: the parent object travels with the body (yaw included) and the body stays at
//   its parent's origin, so whatever else hangs under the parent (a trigger, a marker) goes
//   where the officer goes, and the parent's pose is the officer's.
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"

namespace sc {

class Rigidbody;

class FirstPersonController : public Component {
public:
    float walkSpeed = 4.0f;    // m/s
    float turnSpeed = 120.0f;  // degrees per second
    float jumpSpeed = 4.5f;    // m/s upwards
    float groundProbe = 1.1f;  // ray length from 0.9 m above the foot
    bool carryParent = true;
    Ref<Transform> eyes;  // the camera; kept level with the body
    bool grounded = false;
    float pitch = 0;        // degrees, positive looks down
    float pitchSpeed = 60;  // degrees per second
    float maxPitch = 60;
    bool mouseLook = true;
    float MouseSensitivity = 0.12f;  // degrees per pixel
    bool InvertMouseY = false;
    // The player's mouse settings, the same for every body of the running engine.
    static inline EngineValue<float> MouseSensitivityScale{1.0f};
    static inline EngineValue<bool> InvertMouseSetting{false};
    float recoilRecovery = 30;  // degrees per second

    template <class V>
    void Reflect(V& v) {
        v.Field("walkSpeed", walkSpeed);
        v.Field("turnSpeed", turnSpeed);
        v.Field("jumpSpeed", jumpSpeed);
        v.Field("groundProbe", groundProbe);
        v.Field("carryParent", carryParent);
        v.Field("eyes", eyes);
        v.Field("grounded", grounded);
        v.Field("pitch", pitch);
        v.Field("pitchSpeed", pitchSpeed);
        v.Field("maxPitch", maxPitch);
        v.Field("mouseLook", mouseLook);
        v.Field("MouseSensitivity", MouseSensitivity);
        v.Field("InvertMouseY", InvertMouseY);
        v.Field("recoilRecovery", recoilRecovery);
        v.Operation("Forward", &FirstPersonController::Forward);
        v.Operation("Strafe", &FirstPersonController::Strafe);
        v.Operation("Turn", &FirstPersonController::Turn);
        v.Operation("Look", &FirstPersonController::Look);
    }

    // On-screen controls: -1 … 1, 0 on release.
    void Forward(float amount) { screenForward_ = Clamp(amount); }
    void Strafe(float amount) { screenStrafe_ = Clamp(amount); }
    void Turn(float amount) { screenTurn_ = Clamp(amount); }
    void Look(float amount) { screenLook_ = Clamp(amount); }

    // Recoil: the eyes go up by `degrees` and settle back.
    void Kick(float degrees) { recoil_ += degrees; }
    float recoil() const { return recoil_; }
    // Heading of the body, degrees about world up.
    float yaw() const { return yaw_; }

    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void Update() override;

private:
    static float Clamp(float v) { return v < -1 ? -1 : (v > 1 ? 1 : v); }
    static float Stronger(float a, float b) { return (a < 0 ? -a : a) >= (b < 0 ? -b : b) ? a : b; }
    void Carry();
    void AimEyes();

    float screenForward_ = 0, screenStrafe_ = 0, screenTurn_ = 0, screenLook_ = 0;
    float yaw_ = 0;
    float recoil_ = 0;
};

}  // namespace sc
