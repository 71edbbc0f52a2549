#include "kits/shooter/FirstPersonController.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace sc {

void FirstPersonController::OnEnable() {
    // Whoever placed the body last (a dismount, the content) sets the heading.
    yaw_ = transform()->eulerAngles().y;
    Carry();
}

void FirstPersonController::OnDisable() {
    // A button released while the body was away must not keep it walking.
    screenForward_ = screenStrafe_ = screenTurn_ = screenLook_ = 0;
}

void FirstPersonController::Carry() {
    Transform* t = transform();
    const Quaternion heading = Quaternion::Euler({0, yaw_, 0});
    Transform* parent = carryParent ? t->parent() : nullptr;
    if (parent) {
        const Vector3 at = t->position();
        parent->SetPositionAndRotation(at, heading);
        t->SetLocalPosition(Vector3::zero());
        t->SetLocalRotation(Quaternion::identity());
    } else {
        t->SetRotation(heading);
    }
}

void FirstPersonController::FixedUpdate() {
    // Carry keeps the body's heading in yaw_; a new one means someone placed the body (a dismount).
    yaw_ = transform()->eulerAngles().y;
    const float dt = Time::fixedDeltaTime();
    float turn = screenTurn_;
    if (Input::GetKey("q")) turn = Stronger(turn, -1);
    if (Input::GetKey("e")) turn = Stronger(turn, 1);
    yaw_ += Clamp(turn) * turnSpeed * dt;
    float look = screenLook_;
    if (Input::GetKey("t")) look = Stronger(look, -1);
    if (Input::GetKey("g")) look = Stronger(look, 1);
    pitch += Clamp(look) * pitchSpeed * dt;
    pitch = pitch < -maxPitch ? -maxPitch : (pitch > maxPitch ? maxPitch : pitch);
    Carry();

    const Vector3 foot = transform()->position();
    // The body's own layer is left out: the ray starts inside its capsule.
    const int mask = Physics::DefaultRaycastLayers & ~(1 << gameObject()->layer);
    grounded = Physics::Raycast(foot + Vector3::up() * 0.9f, Vector3::down(), groundProbe, mask,
                                QueryTriggerInteraction::Ignore);

    Rigidbody* body = gameObject()->GetComponent<Rigidbody>();
    if (!body) return;
    const float forward = Clamp(Stronger(screenForward_, Input::GetAxis("Vertical")));
    const float strafe = Clamp(Stronger(screenStrafe_, Input::GetAxis("Horizontal")));
    Vector3 move = Quaternion::Euler({0, yaw_, 0}) * Vector3(strafe, 0, forward);
    if (move.sqrMagnitude() > 1) move = move.normalized();
    Vector3 v = body->velocity();
    v.x = move.x * walkSpeed;
    v.z = move.z * walkSpeed;
    if (grounded && Input::GetButtonDown("Jump")) v.y = jumpSpeed;
    body->SetVelocity(v);
    AimEyes();
}

void FirstPersonController::AimEyes() {
    if (Transform* e = eyes.Get()) e->SetRotation(Quaternion::Euler({pitch - recoil_, yaw_, 0}));
}

void FirstPersonController::Update() {
    const float dt = Time::deltaTime();
    // A heading set from outside since the last step counts from now.
    yaw_ = transform()->eulerAngles().y;
    if (recoil_ > 0) recoil_ = recoil_ > recoilRecovery * dt ? recoil_ - recoilRecovery * dt : 0;
    // Paused (time stands still) or in a menu, the pointer is the player's again.
    if (mouseLook && Time::timeScale() > 0) {
        Input::RequestMouseLook();
        const Vector2 d = Input::MouseDelta();
        if (d.x != 0 || d.y != 0) {
            // The player's settings scale the content's sensitivity and may swap up and down.
            const float k = MouseSensitivity * MouseSensitivityScale.get();
            yaw_ += d.x * k;
            pitch += d.y * k * ((InvertMouseY != InvertMouseSetting.get()) ? -1.0f : 1.0f);
            pitch = pitch < -maxPitch ? -maxPitch : (pitch > maxPitch ? maxPitch : pitch);
            Carry();
        }
    }
    AimEyes();
}

}  // namespace sc
