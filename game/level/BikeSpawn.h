#pragma once
// BikeSpawn: puts the level's bike beside the officer and presses the mount button for him. It
// sits on the level director's object. The bike goes half its side distance to the right, or to
// the left when a wall is within 1 m on the right; with both sides blocked it stays where it was.

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/physics/RaycastHit.h"
#include "engine/ui/Button.h"

namespace sc {

class BikeSpawn : public Component {
public:
    float BikeDistance = 4;  // metres to the side
    float Height = 1;        // metres above the player root where the probes start
    RaycastHit HitRight;     // results of the last probes
    RaycastHit HitLeft;
    Ref<Button> enterbtn;    // bound by the content to the mount

    template <class V>
    void Reflect(V& v) {
        v.Field("BikeDistance", BikeDistance);
        v.Field("Height", Height);
        v.Field("enterbtn", enterbtn);
        v.Operation("StartSpawn", &BikeSpawn::StartSpawn);
        v.Operation("Spawn", &BikeSpawn::Spawn);
    }

    void Start() override;
    // Spawn, then the mount button's click as if the player had pressed it.
    void StartSpawn();
    void Spawn();
};

}  // namespace sc
