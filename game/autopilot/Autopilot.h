#pragma once
// Autopilot: a player of our own, for the levels in CI, soak runs and `play --demo`. It plays
// with what a player has: the riding and walking axes, the keys (boost, turn, look, fire, reload)
// and taps on the on-screen buttons that are shown (close the mission, get off, call the bike).
//
// Each frame it looks at the current level: gangster vehicles still to be caught, fighters and
// helicopters still standing. Riding, it follows the road graph (when the scene has one) to the
// nearest vehicle and rides into it, or to the nearest fighter or helicopter and gets off near
// it; on foot it turns to the nearest target, closes in and fires, reloads when empty, and
// calls the bike back when nothing is left to shoot. It backs out when stuck.
#include <string>
#include <vector>

#include "engine/core/Reflect.h"

namespace sc {

class Autopilot : public Component {
public:
    float readTime = 1.0f;         // seconds a panel stays up before it is closed
    float lookAhead = 14;          // metres along the route to steer at
    float directRange = 45;        // closer than this, ride straight at a vehicle
    float getOffRange = 18;        // from a fighter, metres; a helicopter twice that
    float fireCone = 2.5f;         // degrees of aim error within which it fires
    float closeInRange = 14;       // on foot, walk until this close to a fighter
    float crewRange = 35;          // fighters this close are shot before the next vehicle is chased
    // After the outcome: 0 stops there (autoplay), 1 goes on to the next level and retries a
    // lost one (the demo), 2 plays the same level again (the benchmark's repeatable ride).
    std::int32_t afterOutcome = 0;
    std::string status;            // what it does now, for the log and the onlooker
    Vector3 goal;                  // where the target it goes for is (and how fast it moves), for the log
    Vector3 goalVelocity;

    template <class V>
    void Reflect(V& v) {
        v.Field("readTime", readTime);
        v.Field("lookAhead", lookAhead);
        v.Field("directRange", directRange);
        v.Field("getOffRange", getOffRange);
        v.Field("fireCone", fireCone);
        v.Field("closeInRange", closeInRange);
        v.Field("crewRange", crewRange);
        v.Field("afterOutcome", afterOutcome);
        v.Field("status", status);
        v.Field("goal", goal);
        v.Field("goalVelocity", goalVelocity);
    }

    // The officer's body in use: the bike while riding, else the one on foot.
    Vector3 OfficerPosition() const;

    void Update() override;
    void OnDisable() override;

private:
    struct Target;
    void Ride(const std::vector<Target>& targets);
    void Walk(const std::vector<Target>& targets);
    bool Tap(const char* path);  // a tap on a shown, usable button; false when there is none
    void Hold(const char* key, bool down);
    bool WalkPath(Vector3 from, Vector3 to, Vector3& step);  // the way to go on the navigation mesh
    bool CallBike();  // true while it turns to make room for the bike
    void SetStatus(const std::string& s);
    void ReleaseAll();

    float panelTime_ = 0;
    float tapWait_ = 0;  // a button tapped is given time to act before it is tapped again
    float stuckTime_ = 0, reverseTime_ = 0;
    float fireCooldown_ = 0;
    float onFootTime_ = 0, ridingTime_ = 0;
    float reverseSteer_ = 1;
    float blockedTime_ = 0, strafe_ = 1, sweep_ = 3;
    float roomTime_ = 0;
    float stoppingTime_ = 0;  // seconds it keeps braking to get off
    float standTime_ = 0, directTime_ = 0;
    Vector3 meet_;  // where the target is ridden to
    float sidestepTime_ = 0;
    Vector3 sidestepFrom_;
    int backOuts_ = 0;
    Vector3 backOutAt_;
    std::vector<std::string> held_;
    std::vector<Vector3> path_;
    Vector3 pathGoal_;
    float pathTime_ = 0;
    bool walkingPath_ = false;
    float walkCheckTime_ = 0, offPathTime_ = 0;
    Vector3 walkCheckFrom_;
};

}  // namespace sc
