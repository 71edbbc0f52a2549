// Fighter: an enemy fighter on foot, with a small state machine.
//
// - Idle: stands until it sees the officer's shown body (within `sightRange`, inside
//   `fieldOfView`, nothing solid in between) or is hurt or sent (`huntPlayer`).
// - Alert: turns to him for `reactionTime` seconds before it moves or fires.
// - Hunt: walks the navigation mesh (the engine's NavWorld crowd, which keeps a group apart) to
//   where it sees him or last saw him, around buildings and containers.
// - Attack: seeing him within `shootRange`, it keeps about `stopDistance` away (closes in when far,
//   backs off when near), strafes from side to side and fires every `fireInterval`. Each shot is a
//   ray from the eyes at his chest, off by up to `inaccuracy` + `aimErrorPerMetre` × distance
//   degrees; its damage is drawn between `damage` and twice that; the hit goes to the shot hook,
//   else the officer's body takes it. Losing sight of him for `loseSightTime` sends it hunting
//   again; a fighter that cannot see him never fires.
// - Cover: hurt below `coverBelow` hit points, after its reaction time it runs to the nearest spot of the mesh that a
// wall
//   or container hides from him, waits there `coverTime` seconds and hunts again.
//
// Without a navigation mesh it runs at him in a straight line (a ray down keeps its feet on the
// ground, a ray ahead stops it at walls). All fighters register in `Registry()`; a dead fighter
// leaves it.
#pragma once

#include <vector>

#include "engine/core/Reflect.h"

namespace sc {

enum class FighterState { Idle, Alert, Hunt, Attack, Cover, Dead };

class Fighter : public Component {
public:
    bool huntPlayer = false;      // sent after the officer
    std::int32_t factionNum = 1;  // 1 keeps to itself until it sees him; 2 is hostile
    Ref<Transform> playerObj;     // the officer's body (found when empty)
    Ref<Transform> target;
    float targetEyeHeight = 0.45f;
    Vector3 lastVisibleTargetPosition;
    float attackRange = 30;  // metres within which a known officer is chased
    float sightRange = 30;
    float fieldOfView = 140;  // degrees, whole cone
    float shootRange = 25;
    float stopDistance = 7;  // the distance it keeps in a fight
    float runSpeed = 3.5f;
    float walkSpeed = 1.5f;
    float strafeSpeed = 1.8f;
    float strafeInterval = 1.6f;  // seconds between changes of side, on average
    float speed = 0;              // now
    float damage = 4;             // each shot takes damage … 2 × damage
    float fireInterval = 1.5f;
    float reactionTime = 0.8f;  // from first sight to moving and the first shot
    float inaccuracy = 3;       // degrees
    float aimErrorPerMetre = 0.12f;
    float loseSightTime = 1.5f;
    float coverBelow = 50;  // hit points under which it takes cover when hurt
    float coverTime = 3;
    float eyeHeight = 1.6f;
    FighterState state = FighterState::Idle;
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
        v.Field("strafeSpeed", strafeSpeed);
        v.Field("strafeInterval", strafeInterval);
        v.Field("speed", speed);
        v.Field("damage", damage);
        v.Field("fireInterval", fireInterval);
        v.Field("reactionTime", reactionTime);
        v.Field("inaccuracy", inaccuracy);
        v.Field("aimErrorPerMetre", aimErrorPerMetre);
        v.Field("loseSightTime", loseSightTime);
        v.Field("coverBelow", coverBelow);
        v.Field("coverTime", coverTime);
        v.Field("eyeHeight", eyeHeight);
        v.Field("state", state);
        v.Field("attacking", attacking);
        v.Field("shotsFired", shotsFired);
        v.Operation("Attackinbetween", &Fighter::Attackinbetween);
    }

    static std::vector<Ref<Fighter>>& Registry();

    // Turns hostile and runs at the officer from wherever he is.
    void Attackinbetween();
    // Hurt: turns on the attacker; low on hit points, it takes cover.
    void Alert(Transform* attacker, Vector3 attackerPos);
    void Hurt(float hitPointsLeft);
    // Starts the fight on the current target (after the reaction time).
    void StartAttack();
    // Death: out of the registry and the crowd, routines over.
    void Stop();
    // One shot at the target now; returns whether the ray hit something.
    bool Shoot();
    bool CanSee(Transform* who) const;
    static int SightMask();
    // Aim error in degrees at a distance.
    float AimError(float distance) const { return inaccuracy + aimErrorPerMetre * distance; }
    // Whether it moves on the navigation mesh now.
    bool OnMesh() const { return agent_ >= 0; }
    Vector3 coverPoint() const { return coverPoint_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    Vector3 Eye() const;
    Vector3 Aim(Transform* who) const;
    Transform* FindOfficer();
    // Whether nothing solid stands between a spot (at eye height) and the officer's chest.
    bool ClearShot(Vector3 from, Transform* who) const;
    void Enter(FighterState s);
    // Walks towards a point at a speed: along the mesh when there is one, else straight.
    void GoTo(Vector3 point, float speed, float dt);
    void Halt();
    void FollowAgent();
    void Face(Vector3 point, float dt);
    void MoveStraight(Vector3 towards, float dt);
    bool FindCover(Vector3 threat, Vector3& out) const;
    bool EnsureAgent();
    void DropAgent();

    float fireWait_ = 0;
    float stateTime_ = 0;
    float unseenTime_ = 0;
    float strafeLeft_ = 0;
    float strafeSide_ = 1;
    float repathWait_ = 0;
    float coverWait_ = 0;
    bool stopped_ = false;
    bool wantsCover_ = false;
    bool coverTaken_ = false;
    bool coverReached_ = false;
    int agent_ = -1;
    std::uint32_t agentMesh_ = 0;
    Vector3 requested_{1e9f, 0, 0};
    Vector3 coverPoint_;
};

}  // namespace sc

SC_ENUM_NAMES(sc::FighterState, "Idle", "Alert", "Hunt", "Attack", "Cover", "Dead");
