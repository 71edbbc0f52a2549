/*
 * Drives a car in each physics step along plan_, a list of road links in which at_ is the link the
 * car is on and along_ the distance covered on it. Start finds or builds the graph, and Acquire
 * places the car on it. FixedUpdate deals with flight, tipping and straying, brings the plan up to
 * date with Advance and Extend, steers at PointAhead and aims for the lower of PlannedSpeed and
 * ObstacleSpeed. Enabled drivers share one static list, through which they keep their distance
 * from each other.
 */
#include "kits/vehicles/AIDriver.h"

#include <algorithm>
#include <cmath>
#include <random>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "kits/vehicles/VehicleController.h"
#include "kits/vehicles/VehicleHooks.h"

namespace sc {

namespace {
constexpr float kDeg = 57.29578f;
constexpr std::size_t kPassedKept = 32;

// Every driver on the road, for keeping out of each other's way.
std::vector<AIDriver*>& Drivers() {
    // Holds plain pointers, so OnDisable has to take a driver out before it goes away.
    static std::vector<AIDriver*> all;
    return all;
}
}  // namespace

void AIDriver::OnEnable() {
    auto& all = Drivers();
    if (std::find(all.begin(), all.end(), this) == all.end()) all.push_back(this);
}

void AIDriver::OnDisable() {
    auto& all = Drivers();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    // A car whose driver is switched off is left braking, not running on with its last inputs.
    reversing = false;
    if (auto* c = gameObject()->GetComponent<VehicleController>()) {
        c->throttle = 0;
        c->steer = 0;
        c->brake = 1;
    }
}

void AIDriver::Start() {
    car_ = gameObject()->GetComponent<VehicleController>();
    plan_.reserve(16);
    // One more than is kept, because Advance adds a node before it drops the oldest.
    passed_.reserve(kPassedKept + 1);
    if (!waypoints.empty()) {
        // A road of our own along the waypoints, one way.
        own_ = std::make_shared<RoadGraph>();
        Json doc;
        doc["nodes"] = Json::array();
        doc["edges"] = Json::array();
        int n = 0;
        // Only waypoints that resolve are numbered, so an empty one leaves no gap: the links join
        // its neighbours directly.
        for (auto& w : waypoints)
            if (Transform* t = w.Get()) {
                const Vector3 p = t->position();
                doc["nodes"].push_back({{"id", "wp" + std::to_string(n)}, {"position", {p.x, p.y, p.z}}});
                if (n > 0) doc["edges"].push_back({{"from", "wp" + std::to_string(n - 1)}, {"to", "wp" + std::to_string(n)},
                                                   {"twoWay", false}, {"laneWidth", 3.5}, {"speedLimit", 40}});
                ++n;
            }
        // Closing the loop takes three points or more; with two, the road stays open.
        if (loop && n > 2)
            doc["edges"].push_back({{"from", "wp" + std::to_string(n - 1)}, {"to", "wp0"}, {"twoWay", false},
                                    {"laneWidth", 3.5}, {"speedLimit", 40}});
        std::vector<std::string> errors;
        if (own_->Parse(doc.dump(), gameObject()->Path() + " waypoints", errors)) {
            graph_ = own_.get();
            // A route set by hand is kept, and then has to name the nodes as wp0, wp1 and so on.
            if (route.empty())
                for (int i = 0; i < n; ++i) route.push_back("wp" + std::to_string(i));
        } else {
            for (auto& e : errors) Log::Error(e);
        }
    } else if (RoadNetwork* net = RoadNetwork::Find()) {
        graph_ = net->graph();
    }
    if (!graph_) {
        Log::Error("AIDriver on " + gameObject()->Path() + ": no road network in the scene and no waypoints");
        // started_ stays false on this path, so FixedUpdate never drives the car.
        arrived = true;
        return;
    }
    for (const auto& id : route) {
        const int n = graph_->FindNode(id);
        // An unknown id is logged and left out; the rest of the route is still driven.
        if (n < 0) {
            Log::Error("AIDriver on " + gameObject()->Path() + ": no road node \"" + id + "\"");
            continue;
        }
        routeNodes_.push_back(n);
    }
    started_ = Acquire();
}

// Starts the plan anew from the link nearest to the car, given its level heading, and returns
// false when there is none. Used at the start and again when the car has strayed.
bool AIDriver::Acquire() {
    plan_.clear();
    at_ = 0;
    Vector3 heading = transform()->forward();
    heading.y = 0;
    float t = 0;
    const int li = graph_->NearestLink(transform()->position(), heading, t);
    if (li < 0) return false;
    plan_.push_back(li);
    along_ = t;
    routeNext_ = 0;
    routeDone_ = routeNodes_.empty() && mode == DriveMode::Route;
    if (!routeNodes_.empty()) {
        const int to = graph_->link(li).to;
        auto it = std::find(routeNodes_.begin(), routeNodes_.end(), to);
        // The route is joined after the node this link leads to: on A, B, C with a link ending at
        // B, the next target is C. If that node is not on the route, it starts at the first.
        routeNext_ = it == routeNodes_.end() ? 0 : static_cast<std::size_t>(it - routeNodes_.begin()) + 1;
        if (routeNext_ >= routeNodes_.size()) {
            if (loop) {
                routeNext_ = 0;
            } else {
                routeDone_ = true;
            }
        }
    }
    Extend();
    return true;
}

std::vector<int> AIDriver::Plan() const {
    return at_ < plan_.size() ? std::vector<int>(plan_.begin() + static_cast<std::ptrdiff_t>(at_), plan_.end())
                              : std::vector<int>{};
}

// A threat set on the component goes before the one the game's hook supplies; false means there is
// nobody to flee.
bool AIDriver::ThreatPosition(Vector3& out) const {
    if (Transform* t = threat.Get()) {
        out = t->position();
        return true;
    }
    return VehicleHooks::Threat(out);
}

// Scores each road out of the node and takes the best. Wandering, the score is chance alone, 0 to
// 1. Fleeing, it is how well the road points away from the threat, -1 to 1, plus chance: with
// randomness 0.5 a road straight away scores at least 1 and one at right angles at most 0.5. The
// deduction for dead ends applies in both modes.
int AIDriver::ChooseNext(int node, int fromLink) {
    const auto& outs = graph_->node(node).out;
    const int back = fromLink >= 0 ? graph_->link(fromLink).reverse : -1;
    Vector3 officer;
    const bool flee = mode == DriveMode::Flee && ThreatPosition(officer);
    Vector3 away = graph_->node(node).position - officer;
    away.y = 0;
    away = away.magnitude() > 1e-3f ? away.normalized() : Vector3::zero();
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    auto& rng = Engine::Current().Random();
    int best = -1;
    float bestScore = -1e9f;
    for (int li : outs) {
        if (li == back) continue;  // no turning back unless it is a dead end
        const float r = u(rng);
        float score = flee ? Vector3::Dot(graph_->link(li).dir, away) + randomness * r : r;
        // A dead end is a trap for one who runs.
        if (graph_->node(graph_->link(li).to).out.size() <= 1) score -= 1.5f;
        if (score > bestScore) {
            bestScore = score;
            best = li;
        }
    }
    // With no other way out the car turns back; if the link has no reverse either, this is -1 and
    // Extend stops.
    return best >= 0 ? best : back;
}

void AIDriver::Extend() {
    if (plan_.empty()) return;
    // Plan far enough ahead for the look-ahead point and for slowing down in time.
    const float v = car_ ? std::fabs(car_->speed) : 0.0f;
    // At 12 m/s with the default settings this is 6 + 6 + 12 + 15 = 39 m.
    const float want = lookAheadMin + lookAheadPerSpeed * v + v * v / (2 * brakeDecel) + 15.0f;
    float ahead = graph_->link(plan_[at_]).length - along_;
    for (std::size_t i = at_ + 1; i < plan_.size(); ++i) ahead += graph_->link(plan_[i]).length;
    // The cap of 12 links keeps the plan short where links are short.
    while (ahead < want && plan_.size() - at_ < 12) {
        const int last = plan_.back();
        const int end = graph_->link(last).to;
        int next = -1;
        if (mode == DriveMode::Route) {
            if (routeDone_) break;
            const int target = routeNodes_[routeNext_];
            // A direct link to the target is preferred. Otherwise only the first link of the
            // shortest path is taken, and the next pass searches again from its end.
            next = graph_->FindLink(end, target);
            if (next < 0) {
                std::vector<int> path = graph_->ShortestPath(end, target);
                if (path.empty()) {
                    Log::Warning("AIDriver on " + gameObject()->Path() + ": no road to node \"" +
                                 graph_->node(target).id + "\"");
                    routeDone_ = true;
                    break;
                }
                next = path.front();
            }
            // routeNext_ moves on when the target is planned, not when it is reached, so it runs
            // ahead of the car. It can equal the route's size only with routeDone_ set, which
            // stops the lookup above.
            if (graph_->link(next).to == target && ++routeNext_ >= routeNodes_.size()) {
                if (loop)
                    routeNext_ = 0;
                else
                    routeDone_ = true;
            }
        } else {
            next = ChooseNext(end, last);
        }
        if (next < 0) break;
        plan_.push_back(next);
        ahead += graph_->link(next).length;
    }
}

// Measures along_ by projecting the car's level offset from the lane's start onto the link's
// direction, and moves at_ on past finished links. It can be negative before the start of a link,
// which is why PointAhead and PlannedSpeed clamp it.
void AIDriver::Advance() {
    // Where along its link the car is; past the end it is on the next one.
    const Vector3 p = transform()->position();
    while (at_ < plan_.size()) {
        const RoadGraph::Link& l = graph_->link(plan_[at_]);
        const Vector3 a = graph_->LanePoint(plan_[at_], 0, lane);
        Vector3 ap = p - a;
        ap.y = 0;
        along_ = Vector3::Dot(ap, l.dir);
        // The next link takes over half a metre early. The last one is never left, so at_ stays
        // valid until Extend adds more.
        if (along_ < l.length - 0.5f || at_ + 1 >= plan_.size()) break;
        if (!routeNodes_.empty() && l.to == routeNodes_.front() && mode == DriveMode::Route) ++laps;
        passed_.push_back(l.to);
        if (passed_.size() > kPassedKept) passed_.erase(passed_.begin());
        ++at_;
    }
    // Driven links are dropped in batches, not at each junction; at_ must go back to 0 with them.
    if (at_ > 4) {
        plan_.erase(plan_.begin(), plan_.begin() + static_cast<std::ptrdiff_t>(at_));
        at_ = 0;
    }
}

// Walks the plan from the car's place: 8 m along a 15 m link, a distance of 12 gives the point 5 m
// into the next link. Beyond the plan it gives the end of the last link, and with no plan the
// car's own position.
Vector3 AIDriver::PointAhead(float distance) const {
    float s = std::max(0.0f, along_) + distance;
    for (std::size_t i = at_; i < plan_.size(); ++i) {
        const float len = graph_->link(plan_[i]).length;
        if (s <= len || i + 1 == plan_.size()) return graph_->LanePoint(plan_[i], std::min(s, len), lane);
        s -= len;
    }
    return transform()->position();
}

float AIDriver::PlannedSpeed(float speed) const {
    float cap = fleeing ? (fleeSpeed > 0 ? fleeSpeed : (car_ ? car_->topSpeed : cruiseSpeed)) : cruiseSpeed;
    if (at_ >= plan_.size()) return 0;
    float dist = graph_->link(plan_[at_]).length - std::max(0.0f, along_);
    // The highest speed now that still brakes to vEnd within d, from v² = vEnd² + 2ad. For a 5 m/s
    // corner 20 m ahead at 6 m/s² that is √(25 + 240), about 16.3 m/s.
    auto limitAt = [&](float d, float vEnd) { return std::sqrt(vEnd * vEnd + 2 * brakeDecel * std::max(0.0f, d)); };
    if (!fleeing) cap = std::min(cap, graph_->link(plan_[at_]).speedLimit);
    // Braking distance at the present speed plus 30 m; corners beyond it cannot matter yet.
    const float horizon = speed * speed / (2 * brakeDecel) + 30.0f;
    for (std::size_t i = at_; i < plan_.size() && dist < horizon; ++i) {
        const RoadGraph::Link& l = graph_->link(plan_[i]);
        if (i + 1 >= plan_.size()) {
            // The plan ends here: the end of the route, or nowhere further to go.
            if (routeDone_ || mode != DriveMode::Route) {
                // Aims to stand 1 m before the end of the route.
                if (routeDone_) cap = std::min(cap, limitAt(dist - 1.0f, 0.0f));
            }
            break;
        }
        const RoadGraph::Link& n = graph_->link(plan_[i + 1]);
        // Rounding can push the dot product just past 1, where acos gives NaN.
        const float cosT = std::clamp(Vector3::Dot(l.dir, n.dir), -1.0f, 1.0f);
        const float theta = std::acos(cosT);
        float corner;
        if (theta > 2.6f) {
            corner = 3.0f;  // turning round
        } else if (theta > 0.05f) {
            // The sharper the turn, the smaller the radius, down to 4 m. A right angle gives 9 m,
            // and at 5 m/s² sideways √45, about 6.7 m/s.
            const float radius = std::max(4.0f, 9.0f / std::tan(theta * 0.5f));
            corner = std::sqrt(cornerAccel * radius);
        } else {
            corner = 1e9f;
        }
        if (!fleeing) corner = std::min(corner, n.speedLimit);
        // dist reaches to the end of link i, where the turn is. The strictest turn within the
        // horizon sets the speed, so a slow corner further on can outweigh a near one.
        cap = std::min(cap, limitAt(dist, corner));
        dist += n.length;
    }
    return std::max(0.0f, cap);
}

// Returns the speed at which the car can still stop for what is ahead, 1e9 when the way is free.
// steerBias is a push away from things at the side, and blockedStatic tells of something fixed
// right in front.
float AIDriver::ObstacleSpeed(float& steerBias, bool& blockedStatic) {
    Transform* t = transform();
    const Vector3 fwd = t->forward();
    const Vector3 origin = t->position() + fwd * halfLength + t->up() * sensorHeight;
    const int mask = Physics::DefaultRaycastLayers;
    // Further ahead the faster it goes: enough to stop for what the rays see.
    const float speedNow = car_ ? std::fabs(car_->speed) : 0.0f;
    const float range = std::max(sensorRange, speedNow * speedNow / (2 * brakeDecel) + stopGap + 2);
    float allowed = 1e9f;
    steerBias = 0;
    blockedStatic = false;
    const float angles[3] = {0.0f, -14.0f, 14.0f};
    for (int k = 0; k < 3; ++k) {
        // The fan of rays turns with the last steering, by up to 10 degrees, to look into the
        // bend.
        const Vector3 dir = Quaternion::AngleAxis(angles[k] + lastSteer_ * 10.0f, t->up()) * fwd;
        RaycastHit hit;
        // The side rays look only as far as the sensor's range: walls beside the road are no obstacle.
        const float reach = k == 0 ? range : sensorRange;
        if (!Physics::Raycast(origin, dir, hit, reach, mask, QueryTriggerInteraction::Ignore)) continue;
        if (!hit.collider || hit.collider->gameObject() == gameObject()) continue;
        if (Rigidbody* rb = hit.collider->attachedRigidbody(); rb && rb->gameObject() == gameObject()) continue;
        // The road itself (a ramp ahead, a bump): only what stands up is in the way.
        if (hit.normal.y > 0.6f) continue;
        const float d = hit.distance;
        if (k == 0) {
            // For a wall 15 m off and a gap of 3, √(2 · 6 · 12) allows 12 m/s.
            allowed = std::min(allowed, std::sqrt(2 * brakeDecel * std::max(0.0f, d - stopGap)));
            Rigidbody* rb = hit.collider->attachedRigidbody();
            // Only what cannot be expected to drive off counts as static; a dynamic body leads to
            // the longer wait in FixedUpdate.
            if (d < stopGap + 1.5f && (!rb || rb->isKinematic)) blockedStatic = true;
        } else {
            // Something off to one side: keep clear of it, and slow a little.
            const float near = 1.0f - d / sensorRange;
            // Grows from 0 at the sensor's range to 0.5 at contact: at 11 m of 22 it is 0.25.
            // Equal distances on both sides cancel out.
            steerBias += (k == 1 ? 1.0f : -1.0f) * near * 0.5f;
            allowed = std::min(allowed, std::sqrt(2 * brakeDecel * std::max(0.0f, d * 1.5f - stopGap)) + 3.0f);
        }
    }
    // Cars in the same lane ahead of us.
    const Vector3 at = t->position();
    const Vector3 right = t->right();
    for (AIDriver* other : Drivers()) {
        if (other == this || !other->isActiveAndEnabled()) continue;
        const Vector3 rel = other->transform()->position() - at;
        const float ahead = Vector3::Dot(rel, fwd);
        if (ahead <= 0 || ahead > range + halfLength * 2) continue;
        if (std::fabs(Vector3::Dot(rel, right)) > 2.6f) continue;
        const float otherSpeed = other->car_ ? std::max(0.0f, other->car_->speed) : 0.0f;
        // Centres 15 m apart leave 15 - 2.3 - 2.3 - 3 = 7.4 m to brake in. The other's speed is
        // added because only the difference has to be lost.
        const float gap = ahead - halfLength - other->halfLength - stopGap;
        allowed = std::min(allowed, otherSpeed + std::sqrt(2 * brakeDecel * std::max(0.0f, gap)));
    }
    return allowed;
}

// Sets the car upright 1.2 m above where it lies, facing the way its nose points.
void AIDriver::Right() {
    Transform* t = transform();
    Vector3 f = t->forward();
    f.y = 0;
    // A car standing on its nose or tail has no level heading, so the direction of its underside
    // is used.
    if (f.magnitude() < 0.1f) f = t->up() * -1.0f, f.y = 0;
    if (f.magnitude() < 0.1f) f = {0, 0, 1};
    t->SetPositionAndRotation(t->position() + Vector3{0, 1.2f, 0}, Quaternion::LookRotation(f.normalized()));
    if (auto* rb = gameObject()->GetComponent<Rigidbody>()) {
        // Old speed and spin would tip it over again.
        rb->SetVelocity(Vector3::zero());
        rb->SetAngularVelocity(Vector3::zero());
    }
    ++rightings;
    flippedFor_ = 0;
}

void AIDriver::FixedUpdate() {
    if (!car_) car_ = gameObject()->GetComponent<VehicleController>();
    if (!car_ || !graph_ || !started_) return;
    Rigidbody* body = gameObject()->GetComponent<Rigidbody>();
    // A wheeled car whose body is kinematic is not driven here, and its timers stand still.
    if (body && body->isKinematic && car_->onWheels()) return;
    const float dt = Time::fixedDeltaTime();
    Transform* t = transform();

    // The officer close: flee from now on.
    Vector3 officer;
    if (fleeFromOfficer && !fleeing && ThreatPosition(officer) &&
        Vector3::Distance(officer, t->position()) < fleeDistance) {
        fleeing = true;
        mode = DriveMode::Flee;
        // Left set, it would make PlannedSpeed brake for the end of a route that is no longer
        // followed.
        routeDone_ = false;
        // Keep the road it is on; choose afresh from its end.
        plan_.resize(std::min(plan_.size(), at_ + 1));
    }

    // Tipped over: set back on its wheels once it has lain there a while.
    if (car_->onWheels()) {
        // Up vectors of 0.35 and 0.7 are leans of about 70 and 46 degrees; the milder one counts
        // only with fewer than two wheels on the ground.
        const bool tipped = t->up().y < 0.35f || (t->up().y < 0.7f && car_->groundedWheels() < 2);
        flippedFor_ = tipped && std::fabs(car_->speed) < 3.0f ? flippedFor_ + dt : 0.0f;
        if (flippedFor_ > flipTime) Right();
        // tipped was read before Right ran, so driving starts again in the next step at the
        // earliest.
        if (tipped) {
            car_->throttle = 0;
            return;
        }
    }

    // Far from the plan (pushed, righted off the road): find the road again.
    {
        const Vector3 lanePoint = PointAhead(0);
        Vector3 off = lanePoint - t->position();
        off.y = 0;
        if (off.magnitude() > 25.0f) Acquire();
    }
    // Advance goes first, since Extend measures the road left from at_ and along_.
    Advance();
    Extend();

    const float speed = car_->speed;
    const float look = lookAheadMin + lookAheadPerSpeed * std::fabs(speed);
    const Vector3 aim = PointAhead(look);
    const Vector3 local = t->InverseTransformPoint(aim);
    const float dist = std::max(1.0f, std::sqrt(local.x * local.x + local.z * local.z));
    const float alpha = std::atan2(local.x, local.z);
    // The arc through the car and the aim point has curvature 2 sin(alpha) / dist. An aim 10 m off
    // at 30 degrees gives 0.1, and with a wheelbase of 2.5 a wheel angle of about 14 degrees.
    const float curvature = 2.0f * std::sin(alpha) / dist;
    float steerDeg = std::atan(car_->wheelbase() * curvature) * kDeg;
    if (local.z < 0) steerDeg = local.x >= 0 ? 90.0f : -90.0f;  // behind: full lock

    float bias = 0;
    bool blockedStatic = false;
    const float planned = PlannedSpeed(std::fabs(speed));
    const float clear = ObstacleSpeed(bias, blockedStatic);
    targetSpeed = std::min(planned, clear);
    arrived = routeDone_ && mode == DriveMode::Route && planned < 0.5f && std::fabs(speed) < 0.5f;

    // Steering is a share of the present limit: 14 degrees of 28 is 0.5. The floor of 1 prevents
    // division by zero.
    const float limit = std::max(1.0f, car_->SteerLimit(speed));
    float steer = std::clamp(steerDeg / limit + bias, -1.0f, 1.0f);

    // Stuck: it wants to move and does not. Reverse out of it (the bus waits instead).
    const bool wantsToGo = planned > 1.0f;
    if (reversing) {
        reverseFor_ -= dt;
        car_->throttle = -1;
        car_->brake = 0;
        car_->steer = -lastSteer_;
        if (reverseFor_ <= 0) {
            reversing = false;
            stuckFor_ = 0;
        }
        return;
    }
    // Counts as stuck when held by something fixed or standing still with a clear way. Standing
    // behind something that may move on goes to waitFor_ below, which allows 6 seconds.
    if (wantsToGo && std::fabs(speed) < 0.6f && (blockedStatic || clear > 1.0f)) {
        stuckFor_ += dt;
    } else {
        stuckFor_ = 0;
    }
    waitFor_ = wantsToGo && std::fabs(speed) < 0.6f && !blockedStatic && clear <= 1.0f ? waitFor_ + dt : 0.0f;
    if (reverseWhenStuck && (stuckFor_ > stuckTime || waitFor_ > 6.0f)) {
        reversing = true;
        reverseFor_ = reverseTime;
        waitFor_ = 0;
        ++reversals;
        // Full lock towards the side it wanted; reversing steers the opposite way, which swings
        // the nose to that side. The inputs change only in the next step.
        lastSteer_ = steer >= 0 ? 1.0f : -1.0f;
        return;
    }

    lastSteer_ = steer;
    car_->steer = steer;
    const float err = targetSpeed - speed;
    if (targetSpeed < 0.3f && std::fabs(speed) < 0.5f) {
        car_->throttle = 0;
        car_->brake = 1;
    } else if (err >= -0.5f) {
        // The 0.15 keeps some throttle on at the target speed. At 10 m/s with a target of 12 this
        // gives 0.95.
        car_->throttle = std::clamp(err * 0.4f + 0.15f, 0.0f, 1.0f);
        car_->brake = 0;
    } else {
        car_->throttle = 0;
        // Reached only when more than 0.5 m/s too fast: 2 m/s over brakes at 0.5, 4 m/s or more
        // fully.
        car_->brake = std::clamp(-err * 0.25f, 0.0f, 1.0f);
    }
    // Has to come last, as it replaces the throttle set above.
    if (!car_->onWheels()) {
        // The simple mover takes throttle as a share of its top speed.
        car_->throttle = std::clamp(targetSpeed / std::max(1.0f, car_->maxSpeed), 0.0f, 1.0f);
    }
}

}  // namespace sc
