/*
 * Runs an armed opponent that notices the officer, hunts him, shoots, strafes and once per fight
 * may run for cover. Update drives it: FollowAgent first copies the navigation agent's position
 * onto the body, then sight and timers are refreshed, and the current state chooses a move and
 * perhaps a shot. GoTo only sets the agent's destination, so that movement shows in a later
 * Update; without a mesh it walks straight instead. Alert, Hurt and Attackinbetween push it into
 * the fight from outside, and Stop ends it. An x of 1e9 in requested_ means that no destination
 * has been asked for.
 */
#include "kits/shooter/Fighter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/nav/NavWorld.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "kits/shooter/FighterBody.h"
#include "kits/shooter/PlayerHealth.h"
#include "kits/shooter/ShooterHooks.h"

namespace sc {

namespace {
Vector3 Flat(Vector3 v) { return {v.x, 0, v.z}; }
constexpr float kRepathSeconds = 0.5f;
}  // namespace

std::vector<Ref<Fighter>>& Fighter::Registry() {
    struct Roster {
        std::vector<Ref<Fighter>> all;
    };
    return Engine::Current().Service<Roster>().all;
}

// Fighters and riders do not block these rays, but the player's layers stay in, because CanSee and
// Shoot must be able to hit him. Callers that test for walls or ground take the player's layers
// out themselves.
int Fighter::SightMask() {
    using namespace ShooterLayers;
    return Physics::DefaultRaycastLayers & ~(1 << kEnemy) & ~(1 << kRider);
}

void Fighter::Awake() {
    auto& r = Registry();
    // References whose fighter is gone are dropped before this one joins, so the list does not
    // grow with dead entries.
    r.erase(std::remove_if(r.begin(), r.end(), [](const Ref<Fighter>& f) { return !f; }), r.end());
    r.emplace_back(this);
}

// The far-off point makes the next GoTo see a changed destination and send it to the agent at
// once.
void Fighter::OnEnable() { requested_ = {1e9f, 0, 0}; }

void Fighter::OnDisable() { DropAgent(); }

// Stop calls this too, so it must bear running twice: DropAgent leaves agent_ at -1 and the second
// erase finds nothing of this fighter.
void Fighter::OnDestroy() {
    DropAgent();
    auto& r = Registry();
    r.erase(std::remove_if(r.begin(), r.end(), [this](const Ref<Fighter>& f) { return !f || f.Get() == this; }),
            r.end());
}

// Final: with stopped_ set, Alert, Hurt, StartAttack and Update return at once. The fighter also
// leaves the roster here, without waiting for its object to be destroyed.
void Fighter::Stop() {
    stopped_ = true;
    attacking = false;
    huntPlayer = false;
    speed = 0;
    state = FighterState::Dead;
    StopAllSequences();
    CancelInvoke();
    OnDestroy();
    SetEnabled(false);
}

Vector3 Fighter::Eye() const { return transform()->position() + Vector3::up() * eyeHeight; }

Vector3 Fighter::Aim(Transform* who) const {
    // The officer's body has its origin at the feet: aim at the chest.
    return who->position() + who->up() * std::max(targetEyeHeight, 1.2f);
}

// The cheap tests (active, range, angle) come before the ray. The lower distance limit also keeps
// the division by dist away from zero.
bool Fighter::CanSee(Transform* who) const {
    if (!who || !who->gameObject()->activeInHierarchy()) return false;
    const Vector3 eye = Eye();
    const Vector3 to = Aim(who) - eye;
    const float dist = to.magnitude();
    if (dist > sightRange || dist < 1e-3f) return false;
    const Vector3 flat = Flat(to);
    // The angle is measured on the ground plane to either side, so a field of view of 90 accepts
    // 45 degrees left or right. A target straight above or below has no such angle and skips the
    // test, as does a fighter already attacking.
    if (flat.sqrMagnitude() > 1e-4f && Vector3::Angle(transform()->forward(), flat) > fieldOfView * 0.5f && !attacking)
        return false;
    RaycastHit hit;
    // The ray runs half a metre past the aim point so that it can meet the body there. Hitting
    // nothing counts as not seen, and whatever is hit first must be the target or one of its
    // children.
    if (!Physics::Raycast(eye, to / dist, hit, dist + 0.5f, SightMask(), QueryTriggerInteraction::Ignore)) return false;
    for (Transform* t = hit.transform(); t; t = t->parent())
        if (t == who) return true;
    return false;
}

// Tests a standing place, not only the present one: from is a point at the feet. The player's own
// layers are ignored and the ray ends 0.3 m short, so only something in between spoils the shot.
bool Fighter::ClearShot(Vector3 from, Transform* who) const {
    const Vector3 eye = from + Vector3::up() * eyeHeight;
    const Vector3 to = Aim(who) - eye;
    const float dist = to.magnitude();
    if (dist < 1e-3f) return true;
    const int mask = SightMask() & ~(1 << ShooterLayers::kPlayer) & ~(1 << ShooterLayers::kPlayerExtra);
    return !Physics::Raycast(eye, to / dist, dist - 0.3f, mask, QueryTriggerInteraction::Ignore);
}

// A target already chosen wins over the remembered player, and the scene is searched only when
// both are empty. The result is kept in playerObj to spare the next search.
Transform* Fighter::FindOfficer() {
    if (Transform* t = target.Get()) return t;
    if (Transform* p = playerObj.Get()) return p;
    if (auto* p = FindObjectOfType<PlayerHealth>(true)) {
        playerObj.Reset(p->transform());
        return p->transform();
    }
    return nullptr;
}

void Fighter::Attackinbetween() {
    factionNum = 2;
    Transform* who = playerObj.Get();
    if (!who)
        if (auto* p = FindObjectOfType<PlayerHealth>(true)) who = p->transform();
    target.Reset(who);
    if (who) {
        float height = 1.8f;
        if (auto* cap = who->gameObject()->GetComponent<CapsuleCollider>()) height = cap->height;
        // A 1.8 m capsule gives 0.45 here. Aim raises that to its floor of 1.2, while the last
        // seen position below uses 0.45 as it is.
        targetEyeHeight = height * 0.25f;
        lastVisibleTargetPosition = who->position() + who->up() * targetEyeHeight;
    }
    // Update treats a target beyond attackRange as not present and waits, so this large value lets
    // the hunt start from far away.
    attackRange = 2048;
    StartAttack();
    speed = runSpeed;
}

// A null attacker keeps the old target but still gives a position to go to. The range only ever
// widens here: hit from 40 m with a range of 30, it becomes 45.
void Fighter::Alert(Transform* attacker, Vector3 attackerPos) {
    if (stopped_) return;
    if (attacker) target.Reset(attacker);
    lastVisibleTargetPosition = attackerPos;
    factionNum = 2;
    StartAttack();
    // Hurt from afar: he knows where the officer is.
    attackRange = std::max(attackRange, Vector3::Distance(transform()->position(), attackerPos) + 5);
}

void Fighter::Hurt(float hitPointsLeft) {
    if (stopped_ || hitPointsLeft <= 0) return;
    if (auto* body = gameObject()->GetComponent<FighterBody>()) body->Flinch();
    // Once a fight: the first time it falls low, it looks for cover.
    // It takes a moment to decide to run.
    if (hitPointsLeft < coverBelow && !coverTaken_) {
        // Update acts on this when coverWait_ has run out and the Alert state is over. coverTaken_
        // stays set even if no cover is then found, so the chance is used up either way.
        wantsCover_ = coverTaken_ = true;
        coverWait_ = reactionTime;
    }
}

void Fighter::StartAttack() {
    // Repeated alarms during a fight do not restart the reaction wait.
    if (stopped_ || attacking) return;
    attacking = true;
    // This runs down during Alert as well, so the reaction time is not waited out a second time
    // before the first shot.
    fireWait_ = reactionTime;
    Enter(FighterState::Alert);
}

void Fighter::Enter(FighterState s) {
    state = s;
    stateTime_ = 0;
    // With no strafe time left, the first sideways move picks a side and a fresh interval at once.
    if (s == FighterState::Attack) strafeLeft_ = 0;
}

// True means that the ray hit something, a wall included, not that the officer was hurt.
// shotsFired counts misses too.
bool Fighter::Shoot() {
    Transform* who = target.Get();
    if (!who) return false;
    ++shotsFired;
    const Vector3 eye = Eye();
    const Vector3 to = Aim(who) - eye;
    Vector3 dir = to.normalized();
    // Farther off, the aim wanders more.
    const float error = AimError(to.magnitude());
    if (error > 0) {
        // Pitch and yaw each wander by up to error degrees either way. The spread is applied in
        // the aim's own frame, so it is the same whichever way the fighter faces.
        const Quaternion spread =
            Quaternion::Euler(ShooterHooks::Range(-error, error), ShooterHooks::Range(-error, error), 0);
        dir = (Quaternion::LookRotation(dir) * spread) * Vector3::forward();
    }
    if (auto* body = gameObject()->GetComponent<FighterBody>()) body->Recoil();
    RaycastHit hit;
    if (!Physics::Raycast(eye, dir, hit, shootRange * 2, SightMask(), QueryTriggerInteraction::Ignore)) return false;
    const float amount = ShooterHooks::Range(damage, damage * 2);
    // A hook that returns true has dealt with the hit itself, so the damage below is not applied
    // as well.
    if (ShooterHooks::fighterShot && ShooterHooks::fighterShot(hit, amount, *this)) return true;
    if (auto* p = hit.collider->gameObject()->GetComponentInParent<PlayerHealth>()) p->ApplyDamage(amount);
    return true;
}

// ---- moving

bool Fighter::EnsureAgent() {
    NavWorld* nav = NavWorld::CurrentOrNull();
    if (!nav || !nav->HasMesh()) {
        agent_ = -1;
        return false;
    }
    // An agent index belongs to the mesh generation it was made on. After a rebuild the old index
    // is given up and a new agent is added where the body stands.
    if (agent_ >= 0 && agentMesh_ == nav->generation()) return true;
    NavAgentParams p;
    p.maxSpeed = runSpeed;
    if (auto* cap = gameObject()->GetComponent<CapsuleCollider>()) p.radius = std::max(0.3f, cap->radius);
    agent_ = nav->AddAgent(transform()->position(), p);
    agentMesh_ = nav->generation();
    // The new agent has no destination yet, so the remembered one must not make GoTo think it was
    // already sent.
    requested_ = {1e9f, 0, 0};
    return agent_ >= 0;
}

void Fighter::DropAgent() {
    // An index from an earlier generation is only forgotten; removing it from the present mesh
    // could take away another agent.
    if (agent_ >= 0)
        if (NavWorld* nav = NavWorld::CurrentOrNull(); nav && nav->generation() == agentMesh_) nav->RemoveAgent(agent_);
    agent_ = -1;
}

void Fighter::FollowAgent() {
    if (agent_ < 0) return;
    NavWorld* nav = NavWorld::CurrentOrNull();
    if (!nav || nav->generation() != agentMesh_) {
        agent_ = -1;
        return;
    }
    Transform* t = transform();
    const Vector3 at = nav->AgentPosition(agent_);
    // Put somewhere by hand (a level's start, a test): the agent goes there too.
    if (Vector3::Distance(Flat(at), Flat(t->position())) > 2.0f) {
        // The index is taken again from the result, and the destination is cleared so that the
        // next GoTo plans from the new place.
        agent_ = nav->PlaceAgent(agent_, t->position());
        requested_ = {1e9f, 0, 0};
        return;
    }
    // The mesh lies up to a cell above the ground: the feet go down to what is really there.
    Vector3 feet = at;
    RaycastHit ground;
    const int mask = SightMask() & ~(1 << ShooterLayers::kPlayer) & ~(1 << ShooterLayers::kPlayerExtra);
    // The ray starts 0.6 m above the agent and is 1.2 m long: for an agent at height 2.0 it finds
    // ground from 2.6 down to 1.4. With none there, the agent's own height stands.
    if (Physics::Raycast(at + Vector3::up() * 0.6f, Vector3::down(), ground, 1.2f, mask,
                         QueryTriggerInteraction::Ignore))
        feet.y = ground.point.y;
    t->SetPosition(feet);
    const Vector3 v = nav->AgentVelocity(agent_);
    speed = Flat(v).magnitude();
    // In a fight the heading is left to Face, so that a strafing fighter keeps looking at its
    // target.
    if (!attacking && speed > 0.3f) t->SetRotation(Quaternion::LookRotation(Flat(v).normalized()));
}

void Fighter::GoTo(Vector3 point, float moveSpeed, float dt) {
    if (EnsureAgent()) {
        NavWorld& nav = *NavWorld::CurrentOrNull();
        nav.SetMaxSpeed(agent_, moveSpeed);
        repathWait_ -= dt;
        // A new path is asked for when the goal has moved more than 0.75 m, or every half second
        // otherwise, not in each frame. A refused point leaves requested_ alone, so a distant goal
        // is tried again next frame.
        if (Vector3::Distance(point, requested_) > 0.75f || repathWait_ <= 0) {
            if (nav.SetTarget(agent_, point)) requested_ = point;
            repathWait_ = kRepathSeconds;
        }
        return;
    }
    speed = moveSpeed;
    MoveStraight(point, dt);
}

void Fighter::Halt() {
    if (agent_ >= 0) {
        // Sends the stop once, not in every halted frame. It relies on FollowAgent, earlier in the
        // same Update, having cleared agent_ if the mesh was gone.
        if (requested_.x < 1e8f) NavWorld::CurrentOrNull()->Stop(agent_);
        requested_ = {1e9f, 0, 0};
    }
    speed = 0;
}

void Fighter::Face(Vector3 point, float dt) {
    Transform* t = transform();
    const Vector3 flat = Flat(point - t->position());
    if (flat.sqrMagnitude() < 1e-4f) return;
    const Quaternion want = Quaternion::LookRotation(flat.normalized());
    // At 60 frames a second this is at most 9 degrees a frame, so a half turn takes a third of a
    // second.
    t->SetRotation(Quaternion::RotateTowards(t->rotation(), want, 540.0f * dt));
}

// Moves by the speed field, which the caller must set first. It turns before testing the distance,
// so it faces the goal even when it is already close enough to stand.
void Fighter::MoveStraight(Vector3 towards, float dt) {
    Transform* t = transform();
    Vector3 flat = Flat(towards - t->position());
    const float dist = flat.magnitude();
    if (dist < 1e-3f) return;
    flat = flat / dist;
    t->SetRotation(Quaternion::LookRotation(flat));
    if (dist <= stopDistance || speed <= 0) return;
    // The step is cut so that it ends at stopDistance: at 10 m with a stop distance of 9, it moves
    // 1 m at most.
    const float step = std::min(speed * dt, dist - stopDistance);
    const Vector3 chest = t->position() + Vector3::up() * 1.0f;
    const int mask = SightMask() & ~(1 << ShooterLayers::kPlayer);
    // A wall ahead: stand and shoot from here.
    if (Physics::Raycast(chest, flat, step + 0.4f, mask, QueryTriggerInteraction::Ignore)) return;
    const Vector3 next = t->position() + flat * step;
    RaycastHit ground;
    // No ground under the next step (an edge): stay.
    if (!Physics::Raycast(next + Vector3::up() * 1.0f, Vector3::down(), ground, 3.0f, mask,
                          QueryTriggerInteraction::Ignore))
        return;
    t->SetPosition({next.x, ground.point.y, next.z});
}

bool Fighter::FindCover(Vector3 threat, Vector3& out) const {
    NavWorld* nav = NavWorld::CurrentOrNull();
    if (!nav || !nav->HasMesh()) return false;
    const Vector3 at = transform()->position();
    const Vector3 eye = threat + Vector3::up() * 1.5f;
    const int mask = SightMask() & ~(1 << ShooterLayers::kPlayer) & ~(1 << ShooterLayers::kPlayerExtra);
    float best = 1e9f;
    // Rings of spots around it; the nearest one a solid thing hides from the threat's eyes.
    for (float radius : {2.5f, 5.0f, 8.0f, 12.0f}) {
        for (int i = 0; i < 16; ++i) {
            const float a = static_cast<float>(i) * 6.2831853f / 16.0f;
            Vector3 spot;
            if (!nav->NearestPoint(at + Vector3(std::sin(a), 0, std::cos(a)) * radius, spot, 1.0f)) continue;
            const Vector3 chest = spot + Vector3::up() * 1.1f;
            const Vector3 to = chest - eye;
            const float len = to.magnitude();
            if (len < 1.0f) continue;
            // Here a hit is what is wanted: something solid stands between the threat's eyes and
            // the chest. A free line means an exposed spot.
            if (!Physics::Raycast(eye, to / len, len - 0.2f, mask, QueryTriggerInteraction::Ignore)) continue;
            const float d = Vector3::Distance(spot, at);
            if (d >= best) continue;
            // Only a spot it can walk to: a strip of mesh cut off behind a building is no cover.
            std::vector<Vector3> path;
            // The path search comes last, so it runs only for spots that are hidden and nearer
            // than the best so far. A path ending more than 0.5 m short counts as unreachable.
            if (!nav->FindPath(at, spot, path) || path.empty() ||
                Vector3::Distance(Flat(path.back()), Flat(spot)) > 0.5f)
                continue;
            best = d;
            out = spot;
        }
        if (best < 1e8f) return true;
    }
    return false;
}

// ---- thinking

void Fighter::Update() {
    if (stopped_) return;
    const float dt = Time::deltaTime();
    if (dt <= 0) return;
    stateTime_ += dt;
    // Comes before any decision, so that sight and distances below use this frame's position and a
    // stale agent is already dropped.
    FollowAgent();
    Transform* who = FindOfficer();
    if (state == FighterState::Idle) {
        if (who && (huntPlayer || CanSee(who))) {
            target.Reset(who);
            factionNum = 2;
            StartAttack();
            if (huntPlayer) speed = runSpeed;
        }
        return;
    }
    who = target.Get();
    if (!who) return;
    auto* health = who->gameObject()->GetComponent<PlayerHealth>();
    // The state is left as it is, and the fighter just stands while its target is dead.
    if (health && health->dead) {
        Halt();
        return;
    }
    fireWait_ -= dt;
    const bool seen = CanSee(who);
    if (seen) {
        lastVisibleTargetPosition = Aim(who);
        unseenTime_ = 0;
    } else {
        unseenTime_ += dt;
    }
    const Vector3 me = transform()->position();
    const Vector3 him = who->position();
    const float dist = Vector3::Distance(me, him);
    // A hidden body (riding the bike) is waited for where it was last seen.
    const bool present = who->gameObject()->activeInHierarchy() && dist <= attackRange;

    coverWait_ -= dt;
    // Alert is allowed to finish first. The wish is spent whether or not a spot is found; without
    // one the current state carries on.
    if (wantsCover_ && state != FighterState::Alert && coverWait_ <= 0) {
        wantsCover_ = false;
        if (FindCover(him, coverPoint_)) {
            Enter(FighterState::Cover);
            coverReached_ = false;
        }
    }

    switch (state) {
        case FighterState::Alert:
            Halt();
            Face(him, dt);
            if (stateTime_ >= reactionTime)
                Enter(seen && dist <= shootRange ? FighterState::Attack : FighterState::Hunt);
            break;
        case FighterState::Hunt: {
            if (seen && dist <= shootRange) {
                Enter(FighterState::Attack);
                break;
            }
            if (!present) {
                Halt();
                break;
            }
            // Long out of sight, it goes where he is now (it hears him), else where it last saw him.
            const Vector3 goal = seen || unseenTime_ > loseSightTime * 2 ? him : lastVisibleTargetPosition;
            GoTo(goal, runSpeed, dt);
            if (seen) Face(him, dt);
            break;
        }
        case FighterState::Attack: {
            Face(him, dt);
            // With loseSightTime at 3, it holds the attack for 3 s unseen, then hunts at the last
            // seen place, and after 6 s heads for where he really is.
            if (unseenTime_ > loseSightTime) {
                Enter(FighterState::Hunt);
                break;
            }
            if (!OnMesh() && !EnsureAgent()) {
                speed = runSpeed;
                if (present) MoveStraight(him, dt);
            } else {
                const Vector3 toHim = Flat(him - me).normalized();
                // With stopDistance at 10 it closes in beyond 14 m, backs off under 6 m and
                // strafes between. The gap between the limits keeps it from switching back and
                // forth around one distance.
                if (dist > stopDistance * 1.4f) {
                    GoTo(him, runSpeed, dt);
                } else if (dist < stopDistance * 0.6f) {
                    GoTo(me - toHim * 3.0f, walkSpeed, dt);
                } else {
                    strafeLeft_ -= dt;
                    if (strafeLeft_ <= 0) {
                        strafeSide_ = -strafeSide_;
                        // The random factor varies the rhythm: an interval of 2 s becomes 1.2 to
                        // 2.8 s.
                        strafeLeft_ = strafeInterval * ShooterHooks::Range(0.6f, 1.4f);
                    }
                    const Vector3 right = Vector3::Cross(Vector3::up(), toHim);
                    // Only sideways steps that keep him in sight: a corner ends the strafe.
                    Vector3 step = me + right * (strafeSide_ * 2.0f);
                    // A blocked side is swapped for the other, and if that is blocked too the
                    // fighter stands still.
                    if (!ClearShot(step, who)) {
                        strafeSide_ = -strafeSide_;
                        step = me + right * (strafeSide_ * 2.0f);
                    }
                    if (ClearShot(step, who))
                        GoTo(step, strafeSpeed, dt);
                    else
                        Halt();
                }
            }
            // fireWait_ keeps falling while he is hidden, so a shot can follow in the very frame
            // he comes back into view.
            if (seen && dist <= shootRange && fireWait_ <= 0) {
                Shoot();
                fireWait_ = fireInterval;
            }
            break;
        }
        case FighterState::Cover:
            if (!coverReached_) {
                // There, or given up on after a few seconds of running.
                if (Vector3::Distance(Flat(me), Flat(coverPoint_)) < 0.8f || stateTime_ > 6.0f) {
                    coverReached_ = true;
                    // coverTime is counted from arrival, not from the start of the run. After 6 s
                    // of running it holds wherever it has got to.
                    stateTime_ = 0;
                } else {
                    GoTo(coverPoint_, runSpeed, dt);
                }
            } else {
                Halt();
                Face(him, dt);
                if (stateTime_ > coverTime) Enter(FighterState::Hunt);
            }
            break;
        default:
            break;
    }
}

}  // namespace sc
