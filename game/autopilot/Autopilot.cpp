#include "game/autopilot/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/nav/NavWorld.h"
#include "engine/core/ProjectSettings.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "game/bike/BikeControl.h"
#include "game/combat/CheckDistance.h"
#include "game/combat/HelicopterHealthScript.h"
#include "game/level/LevelManager.h"
#include "game/state/GameManager.h"
#include "kits/shooter/FighterHealth.h"
#include "kits/shooter/FirstPersonController.h"
#include "kits/shooter/GunRack.h"
#include "kits/vehicles/RoadGraph.h"
#include "kits/vehicles/VehicleDamage.h"

namespace sc {

namespace {

constexpr float kRadToDeg = 57.29578f;

// Vehicle: to be caught by riding up to it. Wreck: a getaway to be shot to pieces (its crew comes
// out when it breaks down).
// Escort: the bus of a bus level, kept close while the gang's cars come at it (they are caught
// where they reach the bus, not by the officer).
enum class Kind { Vehicle, Fighter, Helicopter, Wreck, Escort };

Vector3 Flat(Vector3 v) { return {v.x, 0, v.z}; }

// Signed angle in degrees from a to b around the up axis (positive turns right).
float YawBetween(Vector3 a, Vector3 b) {
    float ya = std::atan2(a.x, a.z) * kRadToDeg, yb = std::atan2(b.x, b.z) * kRadToDeg;
    float d = yb - ya;
    while (d > 180) d -= 360;
    while (d < -180) d += 360;
    return d;
}

float Clamp1(float v) { return std::max(-1.0f, std::min(1.0f, v)); }

}  // namespace

struct Autopilot::Target {
    Kind kind;
    Vector3 position;
    std::string name;
    Transform* transform = nullptr;
    Vector3 velocity;
};

namespace {

// Nothing but the target (or a part of it) between the eye and the aim point.
bool ClearShot(Vector3 eye, Vector3 aim, const Transform* target) {
    RaycastHit hit;
    if (!Physics::Linecast(eye, aim, hit, GunRack::HitMask())) return true;
    for (const Transform* t = hit.transform(); t; t = t->parent())
        if (t == target) return true;
    return false;
}

}  // namespace

void Autopilot::SetStatus(const std::string& s) {
    if (s == status) return;
    status = s;
    Log::Info("autopilot: " + s);
}

void Autopilot::Hold(const char* key, bool down) {
    auto it = std::find(held_.begin(), held_.end(), key);
    if (down && it == held_.end()) {
        Input::PressKey(key);
        held_.emplace_back(key);
    } else if (!down && it != held_.end()) {
        Input::ReleaseKey(key);
        held_.erase(it);
    }
}

void Autopilot::ReleaseAll() {
    for (const auto& k : held_) Input::ReleaseKey(k);
    held_.clear();
    Input::SetAxis("Horizontal", 0);
    Input::SetAxis("Vertical", 0);
}

void Autopilot::OnDisable() { ReleaseAll(); }

namespace {

// Everything solid but the officer, his bike and the riders.
int SolidMask() {
    int mask = Physics::DefaultRaycastLayers;
    for (const char* own : {"Rider", "Bike", "Player", "PlayerExtra"}) {
        const int layer = LayerMask::NameToLayer(own);
        if (layer >= 0) mask &= ~(1 << layer);
    }
    return mask;
}

// Whether the spot the bike is called to (beside him, a few metres ahead) is clear ground, with
// nothing (a car just stopped, a wall) in the way.
bool RoomForBike(const Transform* officer) {
    const Vector3 feet = officer->position();
    const Vector3 origin = feet + Vector3::up();
    const Vector3 fwd = Flat(officer->forward()).normalized(), right = Flat(officer->right()).normalized();
    const int mask = SolidMask();
    RaycastHit hit;
    for (Vector3 to : {fwd * 5.5f, right * 3.0f, fwd * 4.5f + right * 2.5f, fwd * 4.5f - right * 1.5f})
        if (Physics::Linecast(origin, origin + to, hit, mask)) return false;
    const Vector3 spot = origin + fwd * 3 + right * 2;
    if (!Physics::Raycast(spot + Vector3::up() * 2, Vector3::down(), hit, 4.5f, mask, QueryTriggerInteraction::Ignore))
        return false;  // no ground there
    return hit.normal.y > 0.9f && std::fabs(hit.point.y - feet.y) < 0.6f;
}

}  // namespace

bool Autopilot::CallBike() {
    // The enter button at a parked bike, else the call button; one tap, and again only if the
    // bike has not come in a while (the walls may leave it no room beside him).
    if (tapWait_ > 0) return false;
    if (Tap("/HUD/Controls/OnFoot/EnterBtn")) {
        tapWait_ = 3;
        return false;
    }
    // The bike comes down beside him: first turn until that spot is free (not on a stopped car).
    auto* body = FindObjectOfType<FirstPersonController>();
    if (body && roomTime_ < 4 && !RoomForBike(body->transform())) {
        roomTime_ += Time::deltaTime();
        Hold("q", false);
        Hold("e", true);
        Input::SetAxis("Vertical", 0);
        Input::SetAxis("Horizontal", 0);
        SetStatus("turning to make room for the bike");
        return true;
    }
    Hold("e", false);
    roomTime_ = 0;
    if (Tap("/HUD/Controls/OnFoot/BikeSpawn")) tapWait_ = 3;
    return false;
}

bool Autopilot::Tap(const char* path) {
    GameObject* go = GameObject::Find(path);
    if (!go || !go->activeInHierarchy()) return false;
    auto* b = go->GetComponent<Button>();
    if (!b || !b->IsUsable()) return false;
    // As a finger gives it: press, release, click.
    b->PointerDown();
    b->PointerUp();
    b->Click();
    return true;
}

Vector3 Autopilot::OfficerPosition() const {
    if (auto* body = FindObjectOfType<FirstPersonController>(); body && body->gameObject()->activeInHierarchy())
        return body->transform()->position();
    LevelManager* lm = LevelManager::Instance();
    if (GameObject* bike = lm ? lm->CurrentBike.Get() : nullptr) return bike->transform()->position();
    return {};
}

void Autopilot::Update() {
    LevelManager* lm = LevelManager::Instance();
    if (!lm || lm->OutcomeStarted() || lm->Leaving()) {
        ReleaseAll();
        SetStatus("waiting for the level");
        // The outcome panels stop time: read them in real time, then choose as a player would.
        if (afterOutcome != 0 && lm && !lm->Leaving()) {
            panelTime_ += Time::unscaledDeltaTime();
            if (panelTime_ >= readTime * 2) {
                const bool again = afterOutcome == 2;
                if ((again && (Tap("/HUD/LevelComplete/Retry") || Tap("/HUD/LevelFailed/Retry") ||
                               Tap("/HUD/FinalComplete/Menu"))) ||
                    (!again && (Tap("/HUD/LevelComplete/Next") || Tap("/HUD/FinalComplete/Next") ||
                                Tap("/HUD/LevelFailed/Retry"))))
                    panelTime_ = 0;
            }
        }
        return;
    }
    const float dt = Time::deltaTime();
    tapWait_ -= dt;
    // Panels are read, then closed as a player would.
    for (const char* panel : {"/HUD/InstructionPanel/Close", "/HUD/Tutorial/Msg1/Done", "/HUD/Tutorial/Msg2/Done",
                              "/HUD/Tutorial/Msg3/Done", "/HUD/Tutorial/Msg4/Done", "/HUD/Tutorial/Msg5/Done",
                              "/HUD/Tutorial/Msg6/Done", "/HUD/Tutorial/Msg7/Done"}) {
        GameObject* go = GameObject::Find(panel);
        if (!go || !go->activeInHierarchy()) continue;
        panelTime_ += dt;
        if (panelTime_ >= readTime && Tap(panel)) panelTime_ = 0;
    }

    auto& levels = lm->ActiveLevels();
    if (lm->Current < 1 || lm->Current > static_cast<int>(levels.size())) return;
    GameObject* root = levels[static_cast<size_t>(lm->Current - 1)].LevelObject.Get();
    if (!root || !root->activeInHierarchy()) return;

    std::vector<Target> targets;
    const bool firstChapter = GameManager::Instance()->isSimpleMode;
    bool escorting = false;
    for (auto* cd : root->GetComponentsInChildren<CheckDistance>()) {
        if (!cd->enabled() || cd->isout || cd->isHelicopter || !firstChapter) continue;
        Vector3 vel;
        if (cd->isbusLevel) {
            GameObject* bus = cd->Bus.Get();
            if (escorting || !bus || !bus->activeInHierarchy()) continue;
            escorting = true;
            if (auto* rb = bus->GetComponent<Rigidbody>()) vel = rb->velocity();
            targets.push_back({Kind::Escort, bus->transform()->position(), bus->name, bus->transform(), vel});
            continue;
        }
        if (auto* rb = cd->gameObject()->GetComponent<Rigidbody>()) vel = rb->velocity();
        targets.push_back({Kind::Vehicle, cd->transform()->position(), cd->gameObject()->name, cd->transform(), vel});
    }
    for (auto* f : root->GetComponentsInChildren<FighterHealth>()) {
        if (f->dead) continue;
        targets.push_back({Kind::Fighter, f->transform()->position(), f->gameObject()->name, f->transform(), {}});
    }
    for (auto* v : root->GetComponentsInChildren<VehicleDamage>()) {
        // A getaway with a crew inside: the second chapter's officer shoots it until it breaks down.
        GameObject* crew = v->passengers.Get();
        if (v->wrecked || !crew || firstChapter || crew->transform()->childCount() == 0) continue;
        Vector3 vel;
        if (auto* rb = v->gameObject()->GetComponent<Rigidbody>()) vel = rb->velocity();
        targets.push_back({Kind::Wreck, v->transform()->position(), v->gameObject()->name, v->transform(), vel});
    }
    for (auto* h : root->GetComponentsInChildren<HelicopterHealthScript>()) {
        if (h->helicopterDestroy) continue;
        targets.push_back({Kind::Helicopter, h->transform()->position(), h->gameObject()->name, h->transform(), {}});
    }

    // On foot whenever the officer's body is out (some levels start him on foot).
    auto* body = FindObjectOfType<FirstPersonController>();
    if (body && body->gameObject()->activeInHierarchy()) {
        ridingTime_ = 0;
        stoppingTime_ = 0;
        onFootTime_ += dt;
        Walk(targets);
    } else {
        onFootTime_ = 0;
        ridingTime_ += dt;
        Ride(targets);
    }
}

namespace {

// Where to steer on the roads: a point `ahead` metres along the way to `goal` (straight on at
// each junction without one), how far off the next sharp turn is, and whether the way ends there.
struct RoadAim {
    bool ok = false;
    Vector3 point;
    float cornerIn = 1e9f;   // metres to the next turn sharper than 35°
    float cornerAngle = 0;   // degrees of that turn
    bool deadEnd = false;    // the way runs out at that point (no goal, nowhere to go on)
    float remaining = 1e9f;  // metres of road left to where it comes nearest the goal
};

// A flat direction turned by `degrees` (positive to the right).
Vector3 Turned(Vector3 d, float degrees) {
    const float a = std::atan2(d.x, d.z) + degrees / kRadToDeg;
    return {std::sin(a), 0, std::cos(a)};
}

// Something solid (not ground: a ramp or a kerb's slope is ridden over) within `reach` along d,
// other than the target itself.
bool SomethingAhead(Vector3 from, Vector3 d, float reach, const Transform* target) {
    RaycastHit hit;
    if (!Physics::Raycast(from, d, hit, reach, SolidMask(), QueryTriggerInteraction::Ignore)) return false;
    if (hit.normal.y > 0.6f) return false;
    for (const Transform* t = hit.transform(); t; t = t->parent())
        if (t == target) return false;
    return true;
}

constexpr float kCornerReach = 7;  // metres from a sharp corner at which the aim goes round it

RoadAim AimAlongRoads(const RoadGraph& g, Vector3 pos, Vector3 fwd, const Vector3* goal, float ahead) {
    RoadAim aim;
    float tBike = 0;
    const int from = g.NearestLink(pos, fwd, tBike);
    if (from < 0) return aim;
    std::vector<int> route{from};
    float tEnd = g.link(from).length;
    if (goal) {
        float tGoal = 0;
        const int to = g.NearestLink(*goal, {}, tGoal);
        if (to < 0) return aim;
        // The bike keeps to no lane: the target is reached along its lane or the one beside it,
        // and turning round is worth it when the way ahead goes all round the blocks.
        struct Way {
            std::vector<int> links;
            float tStart, tEnd, length;
        };
        auto wayBetween = [&](int a, float ta, int b, float tb, Way& w) {
            w.links = {a};
            w.tStart = ta;
            w.tEnd = tb;
            if (a == b && tb >= ta) {
                w.length = tb - ta;
                return true;
            }
            auto rest = g.ShortestPath(g.link(a).to, g.link(b).from);
            if (rest.empty() && g.link(a).to != g.link(b).from) return false;
            w.length = g.link(a).length - ta + tb;
            for (int li : rest) w.length += g.link(li).length;
            w.links.insert(w.links.end(), rest.begin(), rest.end());
            w.links.push_back(b);
            return true;
        };
        Way best, w;
        best.length = 1e30f;
        const int rto = g.link(to).reverse, rfrom = g.link(from).reverse;
        for (int s = 0; s < (rfrom >= 0 ? 2 : 1); ++s) {
            const int a = s == 0 ? from : rfrom;
            const float ta = s == 0 ? tBike : g.link(from).length - tBike;
            const float turnRound = s == 0 ? 0.0f : 45.0f;  // metres a U-turn is worth
            for (int e = 0; e < (rto >= 0 ? 2 : 1); ++e) {
                const int b = e == 0 ? to : rto;
                const float tb = e == 0 ? tGoal : g.link(to).length - tGoal;
                if (wayBetween(a, ta, b, tb, w) && w.length + turnRound < best.length) {
                    best = w;
                    best.length += turnRound;
                }
            }
        }
        if (best.links.empty()) return aim;
        route = best.links;
        tBike = best.tStart;
        tEnd = best.tEnd;
    } else {
        // Straight on: at each node the road that turns least, never back the way it came.
        while (route.size() < 6) {
            const auto& l = g.link(route.back());
            int next = -1;
            float bestDot = -0.2f;  // no hairpins
            for (int o : g.node(l.to).out) {
                if (o == l.reverse) continue;
                const float d = Vector3::Dot(g.link(o).dir, l.dir);
                if (d > bestDot) bestDot = d, next = o;
            }
            if (next < 0) {
                aim.deadEnd = true;
                break;
            }
            route.push_back(next);
        }
    }
    if (goal) {
        aim.remaining = route.size() == 1 ? tEnd - tBike : g.link(route[0]).length - tBike + tEnd;
        for (size_t i = 1; i + 1 < route.size(); ++i) aim.remaining += g.link(route[i]).length;
    }
    // Walk the route from the bike's place: the aim point, then the first sharp turn.
    float walked = 0, t = tBike;
    bool placed = false;
    for (size_t i = 0; i < route.size(); ++i) {
        const auto& l = g.link(route[i]);
        const bool last = i + 1 == route.size();
        const float stop = last && (goal || aim.deadEnd) ? std::min(l.length, tEnd) : l.length;
        const float room = std::max(0.0f, stop - t);
        if (!placed && (walked + room >= ahead || last)) {
            aim.point = g.LanePoint(route[i], std::min(stop, t + (ahead - walked)));
            placed = true;
        }
        walked += room;
        t = 0;
        if (last) {
            if (aim.deadEnd) aim.cornerIn = walked, aim.cornerAngle = 180;
            break;
        }
        const float turn = std::fabs(YawBetween(l.dir, g.link(route[i + 1]).dir));
        if (turn > 35) {
            aim.cornerIn = walked;
            aim.cornerAngle = turn;
            // Not through the block on the inside: the corner itself is aimed at until it is near.
            if (!placed && walked > kCornerReach) {
                aim.point = g.LanePoint(route[i], stop);
                placed = true;
            }
            if (placed) break;
        }
    }
    aim.ok = placed;
    return aim;
}

}  // namespace

void Autopilot::Ride(const std::vector<Target>& targets) {
    LevelManager* lm = LevelManager::Instance();
    GameObject* bikeObject = lm->CurrentBike.Get();
    if (!bikeObject || !bikeObject->activeInHierarchy()) {
        ReleaseAll();
        SetStatus("waiting for the bike");
        return;
    }
    Transform* bike = bikeObject->transform();
    auto* body = bikeObject->GetComponent<Rigidbody>();
    const float speed = body ? Flat(body->velocity()).magnitude() : 0;  // m/s
    const Vector3 pos = bike->position();
    Vector3 fwd = Flat(bike->forward());
    const float dt = Time::deltaTime();

    // Vehicles to catch first; then the nearest fighter, helicopter or getaway, to get off near it.
    const Target* best = nullptr;
    float bestDist = 1e9f;
    // A crew just let out next to him comes before the next vehicle.
    auto onWheels = [](const Target& t) { return t.kind == Kind::Vehicle || t.kind == Kind::Escort; };
    const bool vehicles = std::any_of(targets.begin(), targets.end(), onWheels);
    const bool crewClose = std::any_of(targets.begin(), targets.end(), [&](const Target& t) {
        return t.kind == Kind::Fighter && (Flat(t.position) - Flat(pos)).magnitude() < crewRange;
    });
    for (const auto& t : targets) {
        if (vehicles && !crewClose && !onWheels(t)) continue;
        if (crewClose && onWheels(t)) continue;
        float d = (Flat(t.position) - Flat(pos)).magnitude();
        if (d < bestDist) bestDist = d, best = &t;
    }
    if (best) goal = best->position, goalVelocity = best->velocity;
    // A getaway is met where it is going: the officer gets off in its way, a few seconds ahead
    // of it, and it drives up to him (its drivers stop for what stands in the road).
    if (best && best->kind == Kind::Wreck && Flat(best->velocity).magnitude() > 2) {
        meet_ = best->position + Flat(best->velocity) * 2.5f;
        bestDist = (Flat(meet_) - Flat(pos)).magnitude();
    } else if (best && best->kind == Kind::Escort) {
        // Behind the bus, near enough to be at its side when a car comes at it.
        meet_ = best->position - Flat(best->transform->forward()).normalized() * 12.0f;
        bestDist = (Flat(meet_) - Flat(pos)).magnitude();
    } else if (best) {
        meet_ = best->position;
    }
    // Where to steer: along the roads while far, straight at it (where it will be) when near.
    const float ahead = std::max(lookAhead, speed * 0.9f);
    Vector3 aim = pos + fwd * ahead;
    float cornerIn = 1e9f, cornerAngle = 0;
    const RoadNetwork* net = RoadNetwork::Find();
    const RoadGraph* graph = net && net->graph() && !net->graph()->links().empty() ? net->graph() : nullptr;
    // Standing still with somewhere to go (the way led round into a dead end, the road lost):
    // ride straight at it for a while.
    if (best && speed < 1.0f) standTime_ += dt;
    else standTime_ = 0;
    if (standTime_ > 4) directTime_ = 5, standTime_ = 0;
    if (directTime_ > 0) directTime_ -= dt;
    RoadAim road;
    if (graph) {
        Vector3 goal = best ? meet_ : Vector3{};
        road = AimAlongRoads(*graph, pos, fwd, best ? &goal : nullptr, ahead);
    }
    // Off the road (a meadow, a yard behind a fence): where the roads come nearest, straight on
    // over open ground, else get off and walk.
    const bool roadEnds = best && road.ok && road.remaining < 20 && bestDist > 20;
    // Straight lines are ridden only over open ground: nothing at head height, nor low down
    // (planters, fences, a traffic island's posts).
    const Vector3 low{0, -0.4f, 0};
    const bool lineClear = best && ClearShot(pos + Vector3::up(), meet_ + Vector3::up(), best->transform) &&
                           ClearShot(pos + low, Vector3{meet_.x, std::max(meet_.y, pos.y), meet_.z} + low, best->transform);
    if (roadEnds && lineClear) directTime_ = std::max(directTime_, 1.0f);
    if (best && !onWheels(*best)) {
        const float getOff = best->kind == Kind::Helicopter ? getOffRange * 2.5f : getOffRange;
        // Once braking to get off, it gets off: a getaway speeding up moves the meeting point
        // away, and riding on again from a standstill loses more.
        // A getaway close by is shot at from here, whether it comes at him or drives off.
        const float near = std::min(bestDist, (Flat(best->position) - Flat(pos)).magnitude());
        stoppingTime_ = near < getOff * 2 ? stoppingTime_ - dt : 0;
        if (near < getOff || (roadEnds && !lineClear && bestDist < 75)) stoppingTime_ = 3;
        if (stoppingTime_ > 0) {
            Hold("left shift", false);
            Input::SetAxis("Horizontal", 0);
            // Braking: the brake held at a standstill backs the bike up, so only while it rolls
            // on, and a little throttle to stop it rolling back.
            const float rolling = body ? Vector3::Dot(Flat(body->velocity()), fwd.normalized()) : 0;
            Input::SetAxis("Vertical", rolling > 1.0f ? -1.0f : rolling < -0.5f ? 0.5f : 0.0f);
            SetStatus("getting off near " + best->name);
            // One tap, as a thumb gives it; again only if nothing came of it.
            if (speed <= 1.5f && tapWait_ <= 0 && Tap("/HUD/Controls/Riding/BikeExit")) tapWait_ = 1.5f;
            return;
        }
    }

    // Stuck against something: back out with the wheel turned the other way.
    if (reverseTime_ > 0) {
        reverseTime_ -= dt;
        Input::SetAxis("Vertical", -1);
        Input::SetAxis("Horizontal", reverseSteer_);
        Hold("left shift", false);
        SetStatus("backing out");
        return;
    }

    // Straight at it when near and nothing solid stands between (a building on the corner).
    const bool direct = best && (directTime_ > 0 || !road.ok || (bestDist <= directRange && lineClear));
    if (direct) {
        aim = meet_ + best->velocity * std::min(1.5f, bestDist / std::max(speed, 5.0f));
    } else if (road.ok) {
        aim = road.point;
        cornerIn = road.cornerIn;
        cornerAngle = road.cornerAngle;
    }

    // A post, a parked car, the corner of a wall on the way to the aim point: felt for ahead, low
    // down, and passed by the nearest clear line beside it.
    if (const Vector3 way = Flat(aim) - Flat(pos); way.magnitude() > 0.5f) {
        const Transform* own = best ? best->transform : nullptr;
        const float feel = std::clamp(speed * 1.2f, 6.0f, 30.0f);
        bool turned = false;
        const Vector3 dir = way.normalized();
        for (float off : {0.0f, 12.0f, -12.0f, 24.0f, -24.0f, 36.0f, -36.0f}) {
            const Vector3 d = Turned(dir, off);
            if (!SomethingAhead(pos + Vector3{0, -0.4f, 0}, d, feel, own)) {
                if (off != 0) aim = pos + d * way.magnitude();
                turned = off != 0;
                break;
            }
        }
        if (turned) SetStatus("round something in the way");
    }
    float angle = YawBetween(fwd, Flat(aim) - Flat(pos));
    float steer = Clamp1(angle / 25.0f);
    // As fast as the next turn allows: braking at about 6 m/s² to take it at a speed that suits it.
    // A dead end with nowhere to go is stopped at; one to turn round in is taken at walking pace.
    float cornerSpeed = cornerAngle >= 170 ? (best ? 4.0f : 0.0f) : cornerAngle > 60 ? 9.0f : 16.0f;
    if (!best && cornerSpeed > 0) cornerSpeed = std::min(cornerSpeed, 9.0f);
    const float allowed = std::sqrt(cornerSpeed * cornerSpeed + 2 * 6.0f * std::max(0.0f, cornerIn - 4));
    float cap = best ? allowed : std::min(allowed, 9.0f);  // nothing to chase: ride on gently
    if (best && !onWheels(*best) && bestDist < 60) cap = std::min(cap, 6 + bestDist * 0.5f);
    // A car is caught on coming near; it then stops where it is, perhaps just before a corner:
    // come up on it no more than a little faster than it goes, to stop behind it.
    if (best && best->kind == Kind::Vehicle)
        cap = std::min(cap, Flat(best->velocity).magnitude() + 10 + std::sqrt(2 * 6.0f * std::max(0.0f, bestDist - 20)));
    // Keeping with the bus: its speed, a little more to close up.
    if (best && best->kind == Kind::Escort && bestDist < 40)
        cap = std::min(cap, Flat(best->velocity).magnitude() + std::max(0.0f, bestDist - 2) * 0.4f);
    if (std::fabs(angle) > 70) cap = std::min(cap, 5.0f);  // turning round: slowly, on the spot
    float throttle = std::fabs(angle) < 35 ? 1.0f : 0.45f;
    if (speed > cap + 1.5f) throttle = -1;  // brake into the turn
    else if (speed > cap) throttle = 0;

    if (speed < 1.0f && throttle > 0) {
        stuckTime_ += dt;
        if (stuckTime_ > 2.5f && ridingTime_ > 4) {
            stuckTime_ = 0;
            // Backing out again where the last try left it: wedged. Set it upright with the reset
            // button; still wedged after that, get off and call it back to open ground.
            backOuts_ = Vector3::Distance(pos, backOutAt_) < 1.5f ? backOuts_ + 1 : 0;
            backOutAt_ = pos;
            if (backOuts_ == 2) Tap("/HUD/Controls/Riding/Reset");
            if (backOuts_ >= 4 && Tap("/HUD/Controls/Riding/BikeExit")) {
                backOuts_ = 0;
                tapWait_ = 1.5f;
                return;
            }
            // Brake until it stands and the box is in reverse, then back away.
            reverseTime_ = 3.0f;
            reverseSteer_ = angle > 0 ? -1.0f : 1.0f;
        }
    } else {
        stuckTime_ = 0;
    }
    Input::SetAxis("Vertical", throttle);
    Input::SetAxis("Horizontal", steer);
    Hold("left shift", best && throttle > 0.9f && std::fabs(angle) < 10 && bestDist > 30 && speed > 12 &&
                           cap > speed + 5);
    if (!best) {
        SetStatus("riding on");
        return;
    }
    SetStatus((best->kind == Kind::Vehicle ? "chasing " : best->kind == Kind::Escort ? "escorting " : "riding to ") + best->name + ", " +
              std::to_string(static_cast<int>(bestDist / 50) * 50) + "+ m away at " +
              std::to_string(static_cast<int>(speed * 3.6f / 20) * 20) + "+ km/h");
}

void Autopilot::Walk(const std::vector<Target>& targets) {
    Hold("left shift", false);
    auto* body = FindObjectOfType<FirstPersonController>();
    auto* rack = body ? body->gameObject()->GetComponent<GunRack>() : nullptr;
    if (!body || !rack) {
        ReleaseAll();
        return;
    }
    Transform* eyes = rack->Eyes();
    const Vector3 pos = body->transform()->position();
    const Vector3 eye = eyes ? eyes->position() : pos + Vector3{0, 1.6f, 0};

    const Target* best = nullptr;
    float bestDist = 1e9f;
    for (const auto& t : targets) {
        if (t.kind == Kind::Vehicle || t.kind == Kind::Escort) continue;
        float d = (t.position - pos).magnitude();
        if (d < bestDist) bestDist = d, best = &t;
    }
    if (best) goal = best->position, goalVelocity = best->velocity;
    fireCooldown_ -= Time::deltaTime();
    if (!best) {
        Hold("f", false);
        Hold("q", false);
        Hold("e", false);
        Hold("t", false);
        Hold("g", false);
        Input::SetAxis("Vertical", 0);
        // Nothing left to shoot here: back on the bike for what remains (after a look round).
        if (onFootTime_ > 1.5f && !CallBike()) SetStatus("calling the bike");
        return;
    }
    // Too far to walk to (a getaway driving off, a fight down the street): ride there.
    const bool far = best->kind == Kind::Wreck ? bestDist > 45 : bestDist > 80;
    if (far && onFootTime_ > 1.5f) {
        // Nothing to shoot meanwhile; and no reload key now: on the bike that comes, R restarts.
        Hold("f", false);
        Input::SetAxis("Vertical", 0);
        Input::SetAxis("Horizontal", 0);
        if (!CallBike()) SetStatus("calling the bike to ride to " + best->name);
        return;
    }

    // Aim at the chest of a fighter, the body of a helicopter.
    Vector3 aimPoint = best->position + Vector3{0, best->kind == Kind::Fighter ? 1.2f : best->kind == Kind::Wreck ? 0.8f : 0.5f, 0};
    Vector3 to = aimPoint - eye;
    float flat = Flat(to).magnitude();
    float yawErr = YawBetween(Flat(body->transform()->forward()), Flat(to));
    float wantPitch = -std::atan2(to.y, std::max(flat, 0.01f)) * kRadToDeg;  // positive looks down
    float pitchErr = wantPitch - body->pitch;
    Hold("e", yawErr > 1.2f);
    Hold("q", yawErr < -1.2f);
    Hold("g", pitchErr > 1.5f);
    Hold("t", pitchErr < -1.5f);

    const bool clear = ClearShot(eye, aimPoint, best->transform);
    // A car or a helicopter is hit anywhere on its body: the cone is what it covers, from here
    // (a getaway going past does not wait for a perfect aim).
    const float halfBody = best->kind == Kind::Wreck ? 1.6f : best->kind == Kind::Helicopter ? 2.5f : 0.0f;
    const float cone = std::max(fireCone, std::atan2(halfBody, std::max(bestDist, 1.0f)) * kRadToDeg * 0.8f);
    const bool aimed = clear && std::fabs(yawErr) < cone && std::fabs(pitchErr) < std::max(fireCone * 1.5f, cone * 0.6f);
    // Something in the way (a car, a wall): step aside until the line is clear, the other way
    // after a while.
    if (!clear) {
        // Each turn the other way goes further, so the search reaches round longer obstacles.
        blockedTime_ += Time::deltaTime();
        if (blockedTime_ > sweep_) blockedTime_ = 0, strafe_ = -strafe_, sweep_ = std::min(sweep_ * 2, 24.0f);
        // Stepping into a wall gets nowhere: the other way at once.
        sidestepTime_ += Time::deltaTime();
        if (sidestepTime_ > 1.5f) {
            if (Vector3::Distance(Flat(pos), Flat(sidestepFrom_)) < 0.5f) strafe_ = -strafe_, blockedTime_ = 0;
            sidestepTime_ = 0;
            sidestepFrom_ = pos;
        }
    } else {
        blockedTime_ = 0;
        sweep_ = 3;
        sidestepTime_ = 0;
        sidestepFrom_ = pos;
    }
    Gun* gun = rack->Current();
    // A helicopter is fired at from as far as the gun reaches; fighters from nearer, to hit.
    const float fireRange = best->kind == Kind::Helicopter && gun ? gun->range * 0.85f : 60.0f;
    if (gun && gun->bulletsLeft <= 0 && gun->ammo > 0) {
        Hold("f", false);
        if (fireCooldown_ <= 0 && tapWait_ <= 0) {
            Input::PressKey("r");
            Input::ReleaseKey("r");
            fireCooldown_ = 0.5f;
        }
        SetStatus("reloading");
    } else if (aimed && bestDist < fireRange) {
        // Pull the trigger in short bursts: single-shot guns need a new press for each round.
        Hold("f", fireCooldown_ <= 0);
        if (fireCooldown_ <= -0.06f) fireCooldown_ = 0.12f;
        SetStatus("firing at " + best->name);
    } else {
        Hold("f", false);
        SetStatus((clear ? "aiming at " : "stepping aside to see ") + best->name + " " +
                  std::to_string(static_cast<int>(bestDist)) + " m away");
    }
    // Close in on a fighter that is far; stand and shoot when near.
    // Blocked, it also closes in, sliding along what is in the way round to the other side.
    bool closeIn = best->kind == Kind::Fighter ? bestDist > closeInRange
                   : best->kind == Kind::Wreck ? bestDist > 25
                                               : bestDist > std::min(45.0f, fireRange * 0.8f);
    if (!clear && bestDist > 4) closeIn = true;
    // Walking the navigation mesh round what stands between (containers, walls, a warehouse's
    // door), while still facing the target: the sticks move him sideways and back as well.
    // Something the mesh does not know (a car, the bus) stops him on the way: the old sidestep
    // for a while.
    Vector3 step;
    offPathTime_ -= Time::deltaTime();
    walkCheckTime_ += Time::deltaTime();
    if (walkCheckTime_ > 1.5f) {
        if (walkingPath_ && Vector3::Distance(Flat(pos), Flat(walkCheckFrom_)) < 0.5f) offPathTime_ = 2.5f;
        walkCheckTime_ = 0;
        walkCheckFrom_ = pos;
    }
    walkingPath_ = closeIn && offPathTime_ <= 0 && WalkPath(pos, best->position, step);
    if (walkingPath_) {
        const Vector3 f = Flat(body->transform()->forward()).normalized(), r = Flat(body->transform()->right()).normalized();
        const float fwdPart = Vector3::Dot(step, f), sidePart = Vector3::Dot(step, r);
        const float m = std::max({std::fabs(fwdPart), std::fabs(sidePart), 1e-3f});
        Input::SetAxis("Vertical", fwdPart / m);
        Input::SetAxis("Horizontal", sidePart / m);
        return;
    }
    Input::SetAxis("Horizontal", clear ? 0.0f : strafe_);
    Input::SetAxis("Vertical", closeIn && std::fabs(yawErr) < 30 ? 1.0f : 0.0f);
}

bool Autopilot::WalkPath(Vector3 from, Vector3 to, Vector3& step) {
    NavWorld* nav = NavWorld::CurrentOrNull();
    if (!nav || !nav->HasMesh()) return false;
    // Planned again when the target has moved or after a while (a fighter runs to cover).
    pathTime_ -= Time::deltaTime();
    if (pathTime_ <= 0 || Vector3::Distance(Flat(to), Flat(pathGoal_)) > 2) {
        pathTime_ = 0.5f;
        pathGoal_ = to;
        path_.clear();
        // A target off the mesh (a helicopter over the river): the nearest ground that is.
        Vector3 onMesh;
        if (!nav->FindPath(from, to, path_) &&
            !(nav->NearestPoint({to.x, from.y, to.z}, onMesh, 40) && nav->FindPath(from, onMesh, path_)))
            path_.clear();
    }
    // The first corner not yet reached; at the end of a path that stops short (the target up on
    // something), the old way takes over.
    while (!path_.empty() && (Flat(path_.front()) - Flat(from)).magnitude() < 0.7f) path_.erase(path_.begin());
    if (path_.empty()) return false;
    step = Flat(path_.front()) - Flat(from);
    if (step.magnitude() < 0.1f) return false;
    step = step.normalized();
    return true;
}

}  // namespace sc
