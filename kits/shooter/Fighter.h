// Fighter: an enemy fighter on foot. It stands until it sees the officer's body (shown, within
// `sightRange` and `fieldOfView`, nothing in between) or is hurt, then hunts: it turns to him,
// runs in a straight line while farther than `stopDistance` (a ray down keeps its feet on the
// ground, a ray ahead stops it at walls and edges), and while it sees him within
// `shootRange` fires every `fireInterval` seconds. A shot is a ray from its eyes towards his
// chest, spread by `inaccuracy` degrees; its damage is drawn between `damage` and twice that.
// The hit goes to the shot hook, else the officer's body takes it. All fighters register
// themselves in `Registry()`; a dead fighter leaves it.
#pragma once

#include <vector>

#include "engine/core/Reflect.h"

namespace sc {

class Fighter : public Component {
public:
    bool huntPlayer = false;      // sent after the officer
    std::int32_t factionNum = 1;  // 1 keeps to itself until it sees him; 2 is hostile
    Ref<Transform> playerObj;     // the officer's body (found when empty)
    Ref<Transform> target;
    float targetEyeHeight = 0.45f;
    Vector3 lastVisibleTargetPosition;
    float attackRange = 30;  // metres within which a seen officer is attacked
    float sightRange = 30;
    float fieldOfView = 140;  // degrees, whole cone
    float shootRange = 25;
    float stopDistance = 7;
    float runSpeed = 3.5f;
    float walkSpeed = 1.5f;
    float speed = 0;   // now
    float damage = 4;  // each shot takes damage … 2 × damage
    float fireInterval = 1.5f;
    float reactionTime = 0.8f;  // from first sight to the first shot
    float inaccuracy = 3;       // degrees
    float eyeHeight = 1.6f;
    bool attacking = false;
    std::int32_t shotsFired = 0;

    template <class V>
    void Reflect(V& v) {
        v.Field("huntPlayer", huntPlayer);
        v.Field("factionNum", factionNum);
        v.Field("playerObj", playerObj);
        v.Field("target", target);
        v.Field("targetEyeHeight", targetEyeHeight);
        v.Field("lastVisibleTargetPosition", lastVisibleTargetPosition);
        v.Field("attackRange", attackRange);
        v.Field("sightRange", sightRange);
        v.Field("fieldOfView", fieldOfView);
        v.Field("shootRange", shootRange);
        v.Field("stopDistance", stopDistance);
        v.Field("runSpeed", runSpeed);
        v.Field("walkSpeed", walkSpeed);
        v.Field("speed", speed);
        v.Field("damage", damage);
        v.Field("fireInterval", fireInterval);
        v.Field("reactionTime", reactionTime);
        v.Field("inaccuracy", inaccuracy);
        v.Field("eyeHeight", eyeHeight);
        v.Field("attacking", attacking);
        v.Field("shotsFired", shotsFired);
        v.Operation("Attackinbetween", &Fighter::Attackinbetween);
    }

    static std::vector<Ref<Fighter>>& Registry();

    // Turns hostile and runs at the officer from wherever he is.
    void Attackinbetween();
    // Hurt: turns on the attacker.
    void Alert(Transform* attacker, Vector3 attackerPos);
    // Starts the attack routine on the current target.
    void StartAttack();
    // Death: out of the registry, routines over.
    void Stop();
    // One shot at the target now; returns whether the ray hit something.
    bool Shoot();
    bool CanSee(Transform* who) const;
    static int SightMask();

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    Vector3 Eye() const;
    Vector3 Aim(Transform* who) const;
    void Move(Vector3 towards, float dt);
    float fireWait_ = 0;
    bool stopped_ = false;
};

}  // namespace sc
