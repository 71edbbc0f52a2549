// StartEnemy: on a group of gangster fighters. The first frame the officer (the bike while it
// is shown, else his body) is closer than 50 m, every active fighter of the group is sent
// after him (StartHunt) and the component switches itself off.
#pragma once

#include "engine/core/Reflect.h"

namespace sc {

class StartEnemy : public Component {
public:
    Ref<Transform> Player;
    Ref<Transform> PlayerBike;
    bool starthunt = false;

    template <class V>
    void Reflect(V& v) {
        v.Field("Player", Player);
        v.Field("PlayerBike", PlayerBike);
        v.Field("starthunt", starthunt);
        v.Operation("StartHunt", &StartEnemy::StartHunt);
    }

    static constexpr float kWakeDistance = 50.0f;

    void Start() override;
    void Update() override;
    bool CalculateDistance(Transform* from) const;
    void StartHunt();
};

}  // namespace sc
