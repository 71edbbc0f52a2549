/*
 * Turns the followed bike's state into a camera pose and a dashboard once per frame, and carries
 * control values the other way, into the bike's controller. Update looks the controller and body
 * up again from target each frame, so both follow a change of target, and the drawing steps after
 * that rely on bikeScript being set. The camera is placed last, so a view switch shows in the same
 * frame. yVelocity carries the yaw damping from frame to frame and has to be cleared when the
 * camera is snapped into place.
 */
#include "game/bike/BikeCamera.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/fx/Camera.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/bike/PoliceLights.h"
#include "game/level/LevelManager.h"
#include "game/services/AdShow.h"

namespace sc {

namespace {
// Lift of the reset button, in newtons, for one physics step.
constexpr float kResetLift = 500000.0f;
// Seconds until the reset works again; Update counts restTime down by the frame time.
constexpr float kResetCoolDown = 2.0f;
}  // namespace

// ---- start ------------------------------------------------------------------------------------

void BikeCamera::Start() {
    // In a level the director says which bike is ridden; on a test track the scene names it.
    if (LevelManager* lm = LevelManager::Instance(); lm && lm->CurrentBike) target = lm->CurrentBike->transform();
    // Has to follow the choice of target above, since it fills the bikeScript tested on the next
    // line.
    Fetch();
    if (bikeScript) TakeViewsFrom(*bikeScript);
    SnapBehind();
}

// The camera is shown at each mount, behind the cover: it starts right behind the bike instead of
// swinging round from where it last looked while the screen clears.
void BikeCamera::OnEnable() {
    if (target) SnapBehind();
}

// Copies the bike's yaw undamped. With Angle 20 and distance 5 the camera stands about 4.7 behind
// the pivot and 1.7 above it.
void BikeCamera::SnapBehind() {
    if (!target) return;
    Transform* me = transform();
    // Leftover yaw speed would swing the camera away again on the next damped frame.
    yVelocity = 0.0f;
    // The rotation comes first because the backward direction is read from it.
    me->SetEulerAngles({Angle, target->eulerAngles().y, 0.0f});
    const Vector3 direction = me->rotation() * Vector3::back();
    const Vector3 pivot = target->position() + Vector3{0.0f, height, 0.0f};
    me->SetPosition(pivot + direction * LineOfSightDistance(pivot, direction));
}

// Switch is left as it is: an index past the end of the new list falls back to the follow view in
// PlaceCamera.
void BikeCamera::TakeViewsFrom(const BikeControl& bike) {
    cameraSwitchView = bike.bikeSetting.cameraSwitchView;
    BikerMan = bike.bikeSetting.bikerMan;
}

// Both references become null without a target, and their users test for that.
void BikeCamera::Fetch() {
    GameObject* bike = target ? target->gameObject() : nullptr;
    bikeScript = bike ? bike->GetComponent<BikeControl>() : nullptr;
    myBody = bike ? bike->GetComponent<Rigidbody>() : nullptr;
}

// ---- frame update -----------------------------------------------------------------------------

void BikeCamera::Update() {
    const float t = Time::deltaTime();
    if (!target) return;
    if (!BikerMan && bikeScript) BikerMan = bikeScript->bikeSetting.bikerMan;
    Fetch();
    if (!bikeScript) return;  // nothing to ride: the camera stays put

    if (Input::GetKeyDown("g")) RestBike();
    if (Input::GetKeyDown("r")) {
        Engine& e = Engine::Current();
        Scene& active = e.ActiveScene();
        // A scene opened outside the build list has no position; restart it by name.
        if (active.buildIndex() < 0 || !e.LoadScene(active.buildIndex())) e.LoadScene(active.name());
    }
    if (Input::GetKeyDown("e")) PoliceLightSwitch();

    // MoveTowards stops exactly on 0, which the test in RestBike depends on.
    if (restTime != 0.0f) restTime = Mathf::MoveTowards(restTime, 0.0f, t);

    Dashboard();
    // Speed 120 gives 72 degrees; the limit of 90 is reached at speed 300.
    if (Camera* cam = gameObject()->GetComponent<Camera>())
        cam->fieldOfView = std::clamp(bikeScript->speed / 10.0f + 60.0f, 60.0f, 90.0f);

    if (Input::GetKeyDown("c")) NextView();
    PlaceCamera(t);
}

// 0 is the follow view and n stands for cameraSwitchView[n - 1], so three viewpoints run 0, 1, 2,
// 3 and back to 0.
void BikeCamera::NextView() {
    Switch += 1;
    if (Switch > static_cast<int>(cameraSwitchView.size())) Switch = 0;
}

// Uses bikeScript unchecked, because Update has already returned when it is null. Each gauge is
// optional.
void BikeCamera::Dashboard() {
    const BikeControl& b = *bikeScript;
    gearst = b.currentGear;
    if (Text* s = BikeUI.speedText.Get()) s->text = std::to_string(static_cast<int>(b.speed));
    if (Text* g = BikeUI.GearText.Get()) {
        const Color green = Color::green(), red = Color::red(), white = Color::white();
        if (b.bikeSetting.automaticGear) {
            if (gearst >= 1 && b.speed > 1.0f) {
                g->text = std::to_string(gearst);
                g->color = green;
            } else if (b.speed > 1.0f) {
                g->text = "R";
                g->color = red;
            } else {
                g->text = "N";  // standing still reads neutral in any gear
                g->color = white;
            }
        } else if (b.NeutralGear) {
            // Neutral shares gear number 0 with reverse, so the flag is tested before the number.
            g->text = "N";
            g->color = white;
        } else if (b.currentGear != 0) {
            g->text = std::to_string(b.currentGear);
            g->color = green;
        } else {
            g->text = "R";
            g->color = red;
        }
    }
    // 0 rpm gives -175, 3500 gives 0, and from 5300 on the needle stays at 90.
    thisAngle = std::clamp(b.motorRPM / 20.0f - 175.0f, -180.0f, 90.0f);
    if (Image* needle = BikeUI.tachometerNeedle.Get()) needle->transform()->SetRotation(Quaternion::Euler(0, 0, -thisAngle));
    if (Image* bar = BikeUI.barShiftGUI.Get()) bar->transform()->SetLocalScale({b.powerShift / 100.0f, 1.0f, 1.0f});
}

// The cases go by rank: a crash overrides the chosen view, and a fixed viewpoint overrides
// following.
void BikeCamera::PlaceCamera(float t) {
    Transform* me = transform();
    if (bikeScript->crash) {
        // The camera stays where it was and just turns to the rider.
        if (BikerMan) me->LookAt(BikerMan->position());
        return;
    }
    if (Switch >= 1) {
        const size_t i = static_cast<size_t>(Switch - 1);
        if (i < cameraSwitchView.size() && cameraSwitchView[i]) {
            Transform* view = cameraSwitchView[i].Get();
            // The position jumps to the viewpoint while the rotation eases: a 0.02 s frame closes
            // a tenth of the remaining angle.
            me->SetPosition(view->position());
            me->SetRotation(Quaternion::Lerp(me->rotation(), view->rotation(), t * 5.0f));
            return;
        }
        // The viewpoint went away (another bike, another list): follow until the next switch.
    }
    // Damps along the shorter way round, so going from 350 to 10 degrees turns 20, not 340.
    const float yaw = Mathf::SmoothDampAngle(me->eulerAngles().y, target->eulerAngles().y, yVelocity, smooth, t);
    me->SetEulerAngles({Angle, yaw, 0.0f});
    const Vector3 direction = me->rotation() * Vector3::back();
    const Vector3 pivot = target->position() + Vector3{0.0f, height, 0.0f};
    me->SetPosition(pivot + direction * LineOfSightDistance(pivot, direction));
}

// A mask of 0 turns the wall test off. The direction must have unit length for the result to work
// as a distance, as it does in both callers.
float BikeCamera::LineOfSightDistance(Vector3 pivot, Vector3 direction) const {
    if (lineOfSightMask == 0) return distance;
    RaycastHit hit;
    if (Physics::Raycast(pivot, direction, hit, distance, lineOfSightMask, QueryTriggerInteraction::Ignore))
        return hit.distance;
    return distance;
}

// ---- riding controls --------------------------------------------------------------------------

void BikeCamera::BikeAccelForward(float amount) {
    // The value stays in the controller until the next call, so a release has to send 0.
    if (bikeScript) bikeScript->accelFwd = amount;
}
void BikeCamera::BikeAccelBack(float amount) {
    if (bikeScript) bikeScript->accelBack = amount;
}
void BikeCamera::BikeSteer(float amount) {
    // Just a goal: in touch mode the controller moves its steer there by at most 0.07 per physics
    // step, so centre to full lock takes 15 steps.
    if (bikeScript) bikeScript->steerAmount = amount;
}
void BikeCamera::BikeHandBrake(bool on) {
    if (bikeScript) bikeScript->brake = on;
}
void BikeCamera::BikeShift(bool on) {
    if (bikeScript) bikeScript->shift = on;
}

void BikeCamera::CameraSwitch() {
    try {
        AdShow::AdInGame();
    } catch (const std::exception& e) {
        // The view still changes when the host cannot take the notice.
        Log::Warning(std::string("BikeCamera: the in-game notice was not sent: ") + e.what());
    }
    NextView();
}

// ---- reset and lights -------------------------------------------------------------------------

void BikeCamera::RestBike() {
    if (restTime != 0.0f || !myBody) return;
    // The force is the same for any bike, so a lighter one is thrown higher.
    myBody->AddForce(Vector3::up() * kResetLift);
    // Pitch and roll are cleared and the heading is taken from the camera, not from the bike.
    myBody->MoveRotation(Quaternion::Euler(0.0f, transform()->eulerAngles().y, 0.0f));
    restTime = kResetCoolDown;
}

void BikeCamera::PoliceLightSwitch() {
    PoliceLights* lights = target ? target->gameObject()->GetComponent<PoliceLights>() : nullptr;
    if (!lights) return;
    // Flips between 1 and 0. PLValue starts at 1, so the first press switches the lights off.
    PLValue = PLValue + 1 < 2 ? PLValue + 1 : 0;
    if (PLValue == 1) lights->activeLight = true;
    if (PLValue == 0) lights->activeLight = false;
}

}  // namespace sc
