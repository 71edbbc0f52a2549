// NavWorld: the engine's navigation service. It holds the loaded Detour mesh, one query object
// shared by every user, and a DetourCrowd that moves agents with separation and avoidance. The
// crowd steps after each fixed step's FixedUpdates, so agents given targets in FixedUpdate or
// Update move in the next step and their positions are read in Update.
//
// No mesh loaded: every query fails and agents cannot be added, so callers fall back to moving
// by themselves.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtCrowd;
class dtQueryFilter;

namespace sc {

struct NavMeshFile;

struct NavAgentParams {
    float radius = 0.4f;
    float height = 1.8f;
    float maxSpeed = 3.5f;
    float maxAcceleration = 12.0f;
    float separationWeight = 2.0f;
};

class NavWorld : public EngineSubsystem {
public:
    static constexpr int kMaxAgents = 128;

    NavWorld();
    ~NavWorld() override;
    // The current engine's navigation, made (and stepped) on first use.
    static NavWorld& Current();
    static NavWorld* CurrentOrNull();

    // Replaces the mesh (agents are dropped). False with a reason; the old mesh is then kept.
    bool Load(const NavMeshFile& file, std::string& error);
    bool LoadFile(const std::string& path, std::string& error);
    void Unload();
    bool HasMesh() const { return mesh_ != nullptr; }
    // Which load this is; agents remember it to notice a mesh swapped under them.
    std::uint32_t generation() const { return generation_; }
    int TileCount() const;

    // The nearest point of the mesh within `reach` metres across and 2 m up or down.
    bool NearestPoint(Vector3 p, Vector3& out, float reach = 2.0f) const;
    // A path of corner points from `from` to `to` (both snapped to the mesh). False when no path;
    // a partial path to the nearest reachable point counts as a path.
    bool FindPath(Vector3 from, Vector3 to, std::vector<Vector3>& corners) const;
    // Whether one can walk straight from `from` to `to` without leaving the mesh.
    bool WalkableLine(Vector3 from, Vector3 to) const;
    // Distance to the nearest edge of the mesh (a wall, a ledge) within `radius`, and where.
    float DistanceToWall(Vector3 p, float radius, Vector3& hitPoint, Vector3& hitNormal) const;

    // ---- crowd
    int AddAgent(Vector3 position, const NavAgentParams& params);  // -1 when full or off the mesh
    void RemoveAgent(int id);
    bool SetTarget(int id, Vector3 target);
    void Stop(int id);
    void SetMaxSpeed(int id, float speed);
    Vector3 AgentPosition(int id) const;
    Vector3 AgentVelocity(int id) const;
    // Teleports an agent (a body put somewhere by hand); returns its new id, -1 off the mesh.
    int PlaceAgent(int id, Vector3 position);
    int ActiveAgents() const;

    dtNavMeshQuery* query() const { return query_.get(); }
    dtCrowd* crowd() const { return crowd_.get(); }

    void FixedStep(float dt) override;

private:
    struct MeshDeleter {
        void operator()(dtNavMesh* m) const;
    };
    struct QueryDeleter {
        void operator()(dtNavMeshQuery* q) const;
    };
    struct CrowdDeleter {
        void operator()(dtCrowd* c) const;
    };
    std::unique_ptr<dtNavMesh, MeshDeleter> mesh_;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query_;
    std::unique_ptr<dtCrowd, CrowdDeleter> crowd_;
    std::unique_ptr<dtQueryFilter> filter_;
    std::uint32_t generation_ = 0;
};

}  // namespace sc
