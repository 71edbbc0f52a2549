// BikeDrop: on the root of each player bike; owns getting on (Act → GetIn → In) and getting
// off (BikeExitbtn → GetOut → Out). Each exchange of bodies, cameras and control sets runs
// behind the screen fade:
//   on:  cover 0.2 s, In (swap at 0.3 s), uncover 0.3 s   — clear again 0.8 s after the press
//   off: cover 0.2 s, Out (officer placed at 0.3 s, bike removed 0.5 s later), uncover 5 s
// `opened` is true from an accepted mount to the exit press; `temp` for `waitTime` after a
// mount. Both change at the press, before the sequences run.
#pragma once

#include <vector>

#include "engine/core/Reflect.h"
#include "kits/minimap/MiniMap.h"

namespace sc {

class BikeDrop : public Component {
public:
    std::vector<Ref<GameObject>> BikeRider;  // one per character, index = character number - 1
    Ref<GameObject> BikeCamera;              // the follow camera with its audio listener
    Ref<GameObject> player;                  // the officer's root; written by each mount request
    Ref<Transform> getOutPosition;           // where the officer gets off; made at start if empty
    Ref<GameObject> bikeenter;               // the enter prompt, hidden when the officer is off
    bool opened = false;
    float waitTime = 1;
    bool temp = false;
    Ref<GameObject> VehcileControls;
    Ref<GameObject> HumanControls;
    Ref<MiniMap> map;

    template <class V>
    void Reflect(V& v) {
        v.Field("BikeRider", BikeRider);
        v.Field("BikeCamera", BikeCamera);
        v.Field("player", player);
        v.Field("getOutPosition", getOutPosition);
        v.Field("bikeenter", bikeenter);
        v.Field("opened", opened);
        v.Field("waitTime", waitTime);
        v.Field("temp", temp);
        v.Field("VehcileControls", VehcileControls);
        v.Field("HumanControls", HumanControls);
        v.Field("map", map);
        v.Operation("BikeExitbtn", &BikeDrop::BikeExitbtn);
        v.Operation("GetOut", &BikeDrop::GetOut);
        v.Operation("Act", &BikeDrop::Act);
        v.Operation("GetIn", &BikeDrop::GetIn);
    }

    static constexpr const char* kGetOutName = "Get Out Position";
    static constexpr const char* kBodyName = "FPS Player";

    void Awake() override;
    void Start() override;
    void BikeExitbtn();
    void GetOut();
    // The mount request: the "Act" message, with the officer's root.
    Sequence Act(GameObject* root);
    void GetIn();
    Sequence In();
    Sequence Out();

private:
    GameObject* Rider() const;
    Vector3 GetOutPoint(const Transform& out) const;
    void SetListener(bool on);
};

}  // namespace sc
