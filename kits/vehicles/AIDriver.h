// AIDriver: drives a VehicleController along the roads of the scene's RoadNetwork.
// - `route`: node ids driven in order (`loop` starts again at the first), found from wherever the
//   car stands; mode Wander takes junctions at random, mode Flee away from the officer.
// - Steers to a look-ahead point on its lane (further ahead the faster it goes), slows for the
//   turns ahead, for obstacles its forward rays see and for the cars in front of it.
// - With `fleeFromOfficer`, the officer closer than `fleeDistance` turns any mode into Flee for good:
//   it drives at `fleeSpeed` (the car's top speed when 0) and picks at each junction the road that
//   leads away from him, with some chance in it (`randomness`, the engine's seeded generator).
// - Stuck (wants to go, does not move) it reverses out when `reverseWhenStuck`, else it waits;
//   tipped over it is set back on its wheels where it lies.
// Without a road network, `waypoints` are its road (one lane along them, driven in order).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Reflect.h"
#include "kits/vehicles/RoadGraph.h"

namespace sc {

class VehicleController;

enum class DriveMode { Route = 0, Wander = 1, Flee = 2 };

class AIDriver : public Component {
public:
    std::vector<std::string> route;
    bool loop = false;
    DriveMode mode = DriveMode::Route;
    std::vector<Ref<Transform>> waypoints;
    std::int32_t lane = 0;
    float cruiseSpeed = 12;  // m/s, never above a road's limit
    bool fleeFromOfficer = true;
    float fleeDistance = 60;
    float fleeSpeed = 0;
    float randomness = 0.5f;
    float cornerAccel = 5;   // m/s² sideways taken in turns
    float brakeDecel = 6;    // m/s² planned for slowing down
    float lookAheadMin = 6;
    float lookAheadPerSpeed = 0.5f;
    float sensorRange = 22;
    float sensorHeight = 0.5f;
    float halfLength = 2.3f;  // nose to the centre, where the rays start
    float stopGap = 3;        // kept to what is ahead
    bool reverseWhenStuck = true;
    float stuckTime = 1.2f;
    float reverseTime = 1.8f;
    float flipTime = 2;
    Ref<Transform> threat;  // whom it flees; empty: the game's officer

    // Read-outs.
    bool fleeing = false;
    bool arrived = false;
    bool reversing = false;
    float targetSpeed = 0;
    std::int32_t laps = 0;
    std::int32_t reversals = 0;
    std::int32_t rightings = 0;

    template <class V>
    void Reflect(V& v) {
        v.Field("route", route);
        v.Field("loop", loop);
        v.Field("mode", mode);
        v.Field("waypoints", waypoints);
        v.Field("lane", lane);
        v.Field("cruiseSpeed", cruiseSpeed);
        v.Field("fleeFromOfficer", fleeFromOfficer);
        v.Field("fleeDistance", fleeDistance);
        v.Field("fleeSpeed", fleeSpeed);
        v.Field("randomness", randomness);
        v.Field("cornerAccel", cornerAccel);
        v.Field("brakeDecel", brakeDecel);
        v.Field("lookAheadMin", lookAheadMin);
        v.Field("lookAheadPerSpeed", lookAheadPerSpeed);
        v.Field("sensorRange", sensorRange);
        v.Field("sensorHeight", sensorHeight);
        v.Field("halfLength", halfLength);
        v.Field("stopGap", stopGap);
        v.Field("reverseWhenStuck", reverseWhenStuck);
        v.Field("stuckTime", stuckTime);
        v.Field("reverseTime", reverseTime);
        v.Field("flipTime", flipTime);
        v.Field("threat", threat);
        v.Field("fleeing", fleeing);
        v.Field("arrived", arrived);
        v.Field("reversing", reversing);
        v.Field("targetSpeed", targetSpeed);
        v.Field("laps", laps);
        v.Field("reversals", reversals);
        v.Field("rightings", rightings);
    }

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

    const RoadGraph* graph() const { return graph_; }
    // The links it means to drive, the one it is on first.
    std::vector<int> Plan() const;
    // Node ids it has passed through, in order (the last 32).
    const std::vector<int>& passed() const { return passed_; }

private:
    bool Acquire();
    void Extend();
    int ChooseNext(int atNode, int fromLink);
    void Advance();
    Vector3 PointAhead(float distance) const;
    float PlannedSpeed(float speed) const;
    float ObstacleSpeed(float& steerBias, bool& blockedStatic);
    void Right();
    bool ThreatPosition(Vector3& out) const;

    VehicleController* car_ = nullptr;
    const RoadGraph* graph_ = nullptr;
    std::shared_ptr<RoadGraph> own_;  // made from the waypoints
    std::vector<int> plan_;
    std::size_t at_ = 0;
    float along_ = 0;
    std::vector<int> routeNodes_;
    std::size_t routeNext_ = 0;
    bool routeDone_ = false;
    std::vector<int> passed_;
    float stuckFor_ = 0, reverseFor_ = 0, flippedFor_ = 0, waitFor_ = 0;
    float lastSteer_ = 0;
    bool started_ = false;
};

}  // namespace sc

SC_ENUM_NAMES(sc::DriveMode, "Route", "Wander", "Flee");
