// BikeEnter: on a direct child of the officer's root, with a trigger volume that travels with
// him. A collider tagged "Bike" entering shows the enter button and becomes the bike to enter;
// leaving hides the button and forgets the bike. CarEnter (the button, or the spawner pressing
// it) sends the bike's BikeDrop the "Act" message with the officer's root.
#pragma once

#include "engine/core/Reflect.h"

namespace sc {

class BikeDrop;

class BikeEnter : public Component {
public:
    Ref<GameObject> BikeEnterBtn;
    Ref<Transform> Vehicle;  // the bike to enter

    template <class V>
    void Reflect(V& v) {
        v.Field("BikeEnterBtn", BikeEnterBtn);
        v.Field("Vehicle", Vehicle);
        v.Operation("CarEnter", &BikeEnter::CarEnter);
    }

    static constexpr const char* kBikeTag = "Bike";

    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void CarEnter();

    // The BikeDrop on the object or its nearest ancestor that has one (hidden ones too).
    static BikeDrop* FindBikeDrop(Transform* from);
};

}  // namespace sc
