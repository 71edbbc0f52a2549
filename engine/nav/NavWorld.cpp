/*
 * Keeps one Detour mesh loaded, answers path, ray and distance queries on it, and drives a crowd
 * of agents over it. Load builds mesh, query and crowd in locals and commits them together, so
 * query_ and crowd_ are either both set or both empty. Queries first snap the caller's point to a
 * polygon, because Detour searches start from a polygon reference. Agent ids are slots of the
 * current crowd and mean nothing after Load or Unload swaps it; generation_ lets callers notice
 * that.
 */
#include "engine/nav/NavWorld.h"

#include <DetourAlloc.h>
#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cstring>

#include "engine/nav/NavMeshBuilder.h"

namespace sc {

namespace {
// Caps both the polygons and the corners of a path; the buffers are on the stack, 256 * 3 = 768
// floats for the corners.
constexpr int kMaxPath = 256;
// Search nodes of the shared query. A path search that runs out of them ends in a partial path.
constexpr int kMaxNodes = 4096;

void ToArr(Vector3 v, float* a) {
    a[0] = v.x;
    a[1] = v.y;
    a[2] = v.z;
}
Vector3 FromArr(const float* a) { return {a[0], a[1], a[2]}; }
}  // namespace

void NavWorld::MeshDeleter::operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
void NavWorld::QueryDeleter::operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
void NavWorld::CrowdDeleter::operator()(dtCrowd* c) const { dtFreeCrowd(c); }

NavWorld::NavWorld() : filter_(std::make_unique<dtQueryFilter>()) {
    // A polygon passes when it shares at least one flag bit with the include mask, so one whose
    // flags are 0 is still skipped.
    filter_->setIncludeFlags(0xffff);
    filter_->setExcludeFlags(0);
}
NavWorld::~NavWorld() = default;

NavWorld& NavWorld::Current() {
    Engine& e = Engine::Current();
    // Asked before Service makes the object, so that AddSubsystem runs on the first use and not on
    // later calls.
    const bool fresh = e.FindService<NavWorld>() == nullptr;
    NavWorld& w = e.Service<NavWorld>();
    if (fresh) e.AddSubsystem(&w);
    return w;
}

// Creates nothing, which suits teardown, where asking for the service must not bring it back.
NavWorld* NavWorld::CurrentOrNull() {
    Engine* e = Engine::CurrentOrNull();
    return e ? e->FindService<NavWorld>() : nullptr;
}

bool NavWorld::Load(const NavMeshFile& file, std::string& error) {
    // Everything is built in locals, so an early return frees the half-made parts and leaves the
    // old mesh, query and crowd working.
    std::unique_ptr<dtNavMesh, MeshDeleter> mesh(dtAllocNavMesh());
    dtNavMeshParams params{};
    std::memcpy(params.orig, file.origin, sizeof(params.orig));
    params.tileWidth = file.tileWidth;
    params.tileHeight = file.tileHeight;
    params.maxTiles = file.maxTiles;
    params.maxPolys = file.maxPolys;
    if (!mesh || dtStatusFailed(mesh->init(&params))) return error = "navigation mesh parameters refused", false;
    for (size_t i = 0; i < file.tiles.size(); ++i) {
        const auto& t = file.tiles[i];
        // Must come from Detour's allocator, since the mesh releases tile data with dtFree.
        auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(t.size()), DT_ALLOC_PERM));
        if (!data) return error = "out of memory for the navigation mesh", false;
        std::memcpy(data, t.data(), t.size());
        // The mesh owns the copy from here and frees it with the tile.
        if (dtStatusFailed(mesh->addTile(data, static_cast<int>(t.size()), DT_TILE_FREE_DATA, 0, nullptr))) {
            // A refused tile was not taken over by the mesh, so the copy is still ours to free.
            dtFree(data);
            return error = "navigation mesh tile " + std::to_string(i) + " refused", false;
        }
    }
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query(dtAllocNavMeshQuery());
    if (!query || dtStatusFailed(query->init(mesh.get(), kMaxNodes))) return error = "navigation query failed", false;
    std::unique_ptr<dtCrowd, CrowdDeleter> crowd(dtAllocCrowd());
    // 1.0 is the largest agent radius the crowd is sized for; wider agents would need it raised.
    if (!crowd || !crowd->init(kMaxAgents, 1.0f, mesh.get())) return error = "crowd failed", false;
    // One avoidance set-up for everyone: medium quality.
    dtObstacleAvoidanceParams ap = *crowd->getObstacleAvoidanceParams(0);
    // The fields not set here keep Detour's defaults. AddAgent points its agents at this slot, 0.
    ap.velBias = 0.5f;
    ap.adaptiveDivs = 5;
    ap.adaptiveRings = 2;
    ap.adaptiveDepth = 1;
    crowd->setObstacleAvoidanceParams(0, &ap);
    // The crowd holds a pointer to the old mesh: it goes before the mesh does.
    crowd_ = std::move(crowd);
    // The query points into the old mesh too, so it is also replaced before the mesh.
    query_ = std::move(query);
    mesh_ = std::move(mesh);
    ++generation_;
    return true;
}

bool NavWorld::LoadFile(const std::string& path, std::string& error) {
    std::vector<std::uint8_t> bytes;
    if (!ReadFileBytes(path, bytes)) return error = path + ": cannot read", false;
    NavMeshFile file;
    if (!NavMeshFile::Parse(bytes, file, error)) return error = path + ": " + error, false;
    if (!Load(file, error)) return error = path + ": " + error, false;
    return true;
}

// Frees in the same order as Load, users before mesh, and counts as a new generation so that
// holders of old agent ids can tell.
void NavWorld::Unload() {
    crowd_.reset();
    query_.reset();
    mesh_.reset();
    ++generation_;
}

int NavWorld::TileCount() const {
    if (!mesh_) return 0;
    int n = 0;
    const dtNavMesh* m = mesh_.get();
    // getMaxTiles counts slots, not loaded tiles; an empty slot has no header.
    for (int i = 0; i < m->getMaxTiles(); ++i)
        if (const dtMeshTile* t = m->getTile(i); t && t->header) ++n;
    return n;
}

bool NavWorld::NearestPoint(Vector3 p, Vector3& out, float reach) const {
    if (!query_) return false;
    // These are half extents: a reach of 2 searches a box 4 m wide and 4 m tall around p.
    float c[3], ext[3] = {reach, 2.0f, reach}, r[3];
    ToArr(p, c);
    dtPolyRef ref = 0;
    // Detour reports success with a zero reference when the box holds no polygon, hence the second
    // test. out is untouched on failure.
    if (dtStatusFailed(query_->findNearestPoly(c, ext, filter_.get(), &ref, r)) || !ref) return false;
    out = FromArr(r);
    return true;
}

bool NavWorld::FindPath(Vector3 from, Vector3 to, std::vector<Vector3>& corners) const {
    corners.clear();
    if (!query_) return false;
    float a[3], b[3], ext[3] = {2, 2, 2}, na[3], nb[3];
    ToArr(from, a);
    ToArr(to, b);
    dtPolyRef ra = 0, rb = 0;
    if (dtStatusFailed(query_->findNearestPoly(a, ext, filter_.get(), &ra, na)) || !ra) return false;
    if (dtStatusFailed(query_->findNearestPoly(b, ext, filter_.get(), &rb, nb)) || !rb) return false;
    dtPolyRef polys[kMaxPath];
    int npolys = 0;
    // Gives a corridor of polygons, not points. An unreachable goal still succeeds, with a
    // corridor that stops at the polygon found nearest to it.
    if (dtStatusFailed(query_->findPath(ra, rb, na, nb, filter_.get(), polys, &npolys, kMaxPath)) || npolys == 0)
        return false;
    float end[3];
    dtVcopy(end, nb);
    // A partial path ends at the nearest point of its last polygon.
    if (polys[npolys - 1] != rb) query_->closestPointOnPoly(polys[npolys - 1], nb, end, nullptr);
    float pts[kMaxPath * 3];
    int npts = 0;
    // Pulls the corridor tight into corners, from the snapped start to end, three floats each.
    if (dtStatusFailed(query_->findStraightPath(na, end, polys, npolys, pts, nullptr, nullptr, &npts, kMaxPath)))
        return false;
    for (int i = 0; i < npts; ++i) corners.push_back(FromArr(&pts[i * 3]));
    return !corners.empty();
}

bool NavWorld::WalkableLine(Vector3 from, Vector3 to) const {
    if (!query_) return false;
    float a[3], b[3], ext[3] = {1, 2, 1}, na[3];
    ToArr(from, a);
    ToArr(to, b);
    dtPolyRef ra = 0;
    if (dtStatusFailed(query_->findNearestPoly(a, ext, filter_.get(), &ra, na)) || !ra) return false;
    float t = 0, normal[3];
    dtPolyRef path[kMaxPath];
    int n = 0;
    // Only the start is snapped. The ray runs across the mesh in the ground plane, so the height
    // of the end point does not count.
    if (dtStatusFailed(query_->raycast(ra, na, b, filter_.get(), &t, normal, path, &n, kMaxPath))) return false;
    return t >= 1.0f;  // FLT_MAX: reached the end
}

// Returns -1 with no mesh or when p is off it. The search begins at radius, so a result equal to
// radius means no nearer edge was found.
float NavWorld::DistanceToWall(Vector3 p, float radius, Vector3& hitPoint, Vector3& hitNormal) const {
    if (!query_) return -1;
    float c[3], ext[3] = {1, 2, 1}, nc[3], hit[3], n[3];
    ToArr(p, c);
    dtPolyRef ref = 0;
    if (dtStatusFailed(query_->findNearestPoly(c, ext, filter_.get(), &ref, nc)) || !ref) return -1;
    float d = 0;
    if (dtStatusFailed(query_->findDistanceToWall(ref, nc, radius, filter_.get(), &d, hit, n))) return -1;
    hitPoint = FromArr(hit);
    hitNormal = FromArr(n);
    return d;
}

int NavWorld::AddAgent(Vector3 position, const NavAgentParams& params) {
    if (!crowd_) return -1;
    Vector3 on;
    if (!NearestPoint(position, on)) return -1;
    dtCrowdAgentParams ap{};
    ap.radius = params.radius;
    ap.height = params.height;
    ap.maxAcceleration = params.maxAcceleration;
    ap.maxSpeed = params.maxSpeed;
    // Ranges grow with the agent: a radius of 0.4 looks 4.8 m around for neighbours and walls, and
    // 12 m ahead to shorten its path.
    ap.collisionQueryRange = params.radius * 12.0f;
    ap.pathOptimizationRange = params.radius * 30.0f;
    ap.separationWeight = params.separationWeight;
    ap.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                     DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    ap.obstacleAvoidanceType = 0;
    float p[3];
    ToArr(on, p);
    return crowd_->addAgent(p, &ap);
}

void NavWorld::RemoveAgent(int id) {
    if (crowd_ && id >= 0) crowd_->removeAgent(id);
}

bool NavWorld::SetTarget(int id, Vector3 target) {
    if (!crowd_ || id < 0) return false;
    float c[3], ext[3] = {3, 3, 3}, nt[3];
    ToArr(target, c);
    dtPolyRef ref = 0;
    // Uses the crowd's own filter 0, which its agents plan with, so the target polygon is one they
    // may enter. query_ needs no test, being set and cleared with crowd_.
    if (dtStatusFailed(query_->findNearestPoly(c, ext, crowd_->getFilter(0), &ref, nt)) || !ref) return false;
    return crowd_->requestMoveTarget(id, ref, nt);
}

void NavWorld::Stop(int id) {
    if (!crowd_ || id < 0) return;
    crowd_->resetMoveTarget(id);
    const float zero[3] = {0, 0, 0};
    // Asking for zero velocity makes the agent brake within its acceleration limit; it stays in
    // the crowd, and others still avoid it.
    crowd_->requestMoveVelocity(id, zero);
}

void NavWorld::SetMaxSpeed(int id, float speed) {
    if (!crowd_ || id < 0) return;
    const dtCrowdAgent* a = crowd_->getAgent(id);
    // The crowd takes a whole parameter set, so the current one is copied and one field changed;
    // an unchanged speed skips that.
    if (!a || !a->active || a->params.maxSpeed == speed) return;
    dtCrowdAgentParams p = a->params;
    p.maxSpeed = speed;
    crowd_->updateAgentParameters(id, &p);
}

// Gives zero for a free or unknown id, which looks the same as an agent standing at the origin.
Vector3 NavWorld::AgentPosition(int id) const {
    if (!crowd_ || id < 0) return {};
    const dtCrowdAgent* a = crowd_->getAgent(id);
    return a && a->active ? FromArr(a->npos) : Vector3{};
}

Vector3 NavWorld::AgentVelocity(int id) const {
    if (!crowd_ || id < 0) return {};
    const dtCrowdAgent* a = crowd_->getAgent(id);
    return a && a->active ? FromArr(a->vel) : Vector3{};
}

int NavWorld::PlaceAgent(int id, Vector3 position) {
    if (!crowd_ || id < 0) return -1;
    const dtCrowdAgent* a = crowd_->getAgent(id);
    if (!a || !a->active) return -1;
    // Copied by value before the removal, because a points into the crowd and addAgent may reuse
    // that very slot.
    const dtCrowdAgentParams p = a->params;
    // Removing first frees a slot, so the move works in a full crowd as well. The new agent starts
    // without a target; the caller has to set it again.
    crowd_->removeAgent(id);
    Vector3 on;
    if (!NearestPoint(position, on)) return -1;
    float c[3];
    ToArr(on, c);
    return crowd_->addAgent(c, &p);
}

int NavWorld::ActiveAgents() const {
    int n = 0;
    if (crowd_)
        for (int i = 0; i < crowd_->getAgentCount(); ++i)
            if (crowd_->getAgent(i)->active) ++n;
    return n;
}

void NavWorld::FixedStep(float dt) {
    if (crowd_ && dt > 0) crowd_->update(dt, nullptr);
}

}  // namespace sc
