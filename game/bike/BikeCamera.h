#pragma once
// The riding camera. Follows the bike from behind and above, widens its view with speed, pulls in
// when a wall is in the way, switches to the bike's fixed viewpoints, and watches the rider after a
// crash. It also keeps the dashboard up to date and is where the on-screen riding controls land:
// their presses and releases are written into the bike's controller from here.
//
// Sections: start · frame update (keys, dashboard, view) · riding controls · reset and lights

#include <vector>

#include "engine/core/Reflect.h"
#include "engine/physics/Rigidbody.h"
#include "game/bike/BikeControl.h"
#include "game/bike/BikeUIClass.h"

namespace sc {

class BikeCamera : public Component {
public:
    Ref<Transform> target;
    Ref<Transform> BikerMan;
    float smooth = 0.3f;
    float distance = 5.0f;
    float height = 1.0f;
    float Angle = 20.0f;
    std::vector<Ref<Transform>> cameraSwitchView;
    BikeUIClass BikeUI;
    int lineOfSightMask = 0;
    float yVelocity = 0.0f;
    int Switch = 0;
    int gearst = 0;
    float thisAngle = -150.0f;
    float restTime = 0.0f;
    Ref<Rigidbody> myBody;
    Ref<BikeControl> bikeScript;
    int PLValue = 1;

    template <class V> void Reflect(V& v) {
        v.Field("target", target);
        v.Field("BikerMan", BikerMan);
        v.Field("smooth", smooth);
        v.Field("distance", distance);
        v.Field("height", height);
        v.Field("Angle", Angle);
        v.Field("cameraSwitchView", cameraSwitchView);
        v.Field("BikeUI", BikeUI);
        v.Field("lineOfSightMask", lineOfSightMask);
        v.Field("yVelocity", yVelocity);
        v.Field("Switch", Switch);
        v.Field("gearst", gearst);
        v.Field("thisAngle", thisAngle);
        v.Field("restTime", restTime);
        v.Field("PLValue", PLValue);
        v.Operation("BikeAccelForward", &BikeCamera::BikeAccelForward);
        v.Operation("BikeAccelBack", &BikeCamera::BikeAccelBack);
        v.Operation("BikeSteer", &BikeCamera::BikeSteer);
        v.Operation("BikeHandBrake", &BikeCamera::BikeHandBrake);
        v.Operation("BikeShift", &BikeCamera::BikeShift);
        v.Operation("CameraSwitch", &BikeCamera::CameraSwitch);
        v.Operation("RestBike", &BikeCamera::RestBike);
        v.Operation("PoliceLightSwitch", &BikeCamera::PoliceLightSwitch);
    }

    void Start() override;
    void OnEnable() override;
    void Update() override;

    // On-screen riding controls (values as the controller's touch mode expects them).
    void BikeAccelForward(float amount);
    void BikeAccelBack(float amount);
    void BikeSteer(float amount);
    void BikeHandBrake(bool on);
    void BikeShift(bool on);
    void CameraSwitch();
    void RestBike();
    void PoliceLightSwitch();

    // Takes the viewpoints and the rider from the followed bike's settings.
    void TakeViewsFrom(const BikeControl& bike);
    // How far the camera may stand from `pivot` along `direction` before a wall is in the way.
    float LineOfSightDistance(Vector3 pivot, Vector3 direction) const;
    // Puts the camera straight behind and above the bike, at rest.
    void SnapBehind();

private:
    void Fetch();
    void NextView();
    void Dashboard();
    void PlaceCamera(float t);
};

}  // namespace sc
