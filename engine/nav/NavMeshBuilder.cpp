/*
 * Builds a tiled navigation mesh from triangles with Recast and Detour, and writes and reads it as
 * bytes. BuildNavMesh lays a grid of square tiles over the geometry, and worker threads run
 * BuildTile on them, each result staying in its own TileJob until all threads are joined. The
 * tiles that hold something walkable then go into a NavMeshFile. Serialize and Parse must agree
 * field by field on the order, and Parse checks sizes and counts before it takes the tiles.
 */
#include "engine/nav/NavMeshBuilder.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <thread>

namespace sc {

namespace {

constexpr char kMagic[4] = {'S', 'C', 'N', 'V'};
constexpr std::int32_t kVersion = 1;
constexpr unsigned short kWalkFlag = 1;

// Appends a value's bytes just as they lie in memory, so it suits only plain data without
// pointers, and the byte order is the machine's.
struct Writer {
    std::vector<std::uint8_t>& out;
    template <class T>
    void Put(const T& v) {
        const auto* p = reinterpret_cast<const std::uint8_t*>(&v);
        out.insert(out.end(), p, p + sizeof(T));
    }
};

struct Reader {
    const std::vector<std::uint8_t>& in;
    size_t at = 0;
    template <class T>
    bool Get(T& v) {
        // `at` never passes the end of the buffer, so the subtraction cannot wrap. A failed read
        // changes neither the value nor the position.
        if (in.size() - at < sizeof(T)) return false;
        std::memcpy(&v, in.data() + at, sizeof(T));
        at += sizeof(T);
        return true;
    }
};

// Recast's objects freed on every path out of a tile build.
struct TileScratch {
    rcHeightfield* solid = nullptr;
    rcCompactHeightfield* chf = nullptr;
    rcContourSet* cset = nullptr;
    rcPolyMesh* pmesh = nullptr;
    rcPolyMeshDetail* dmesh = nullptr;
    // Recast's free functions accept null, so a build may stop before all five objects exist.
    ~TileScratch() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(chf);
        rcFreeContourSet(cset);
        rcFreePolyMesh(pmesh);
        rcFreePolyMeshDetail(dmesh);
    }
};

// Empty data without `failed` means the tile has nothing to walk on, which is no error.
struct TileJob {
    int tx, tz;
    std::vector<std::uint8_t> data;
    bool failed = false;
};

// Takes one tile through Recast's steps: voxels, walkable spans, regions, contours, polygons, then
// Detour's tile data. It reads the shared geometry and settings and writes only to its own job,
// which is what lets several threads run it at once.
void BuildTile(const NavGeometry& g, const NavBuildSettings& s, const float origin[3], float tileWorld, TileJob& job) {
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.maxSlope;
    // Height and radius round up and climb rounds down, so rounding to cells never grants the
    // agent more than was asked. With cells 0.5 high, a height of 1.8 becomes 4 cells and a climb
    // of 0.9 becomes 1.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / s.cellHeight));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
    cfg.maxEdgeLen = static_cast<int>(s.maxEdgeLength / s.cellSize);
    cfg.maxSimplificationError = s.maxSimplificationError;
    // The setting is the side of a square in cells and Recast wants an area: 8 becomes 64 cells.
    cfg.minRegionArea = static_cast<int>(s.regionMinSize * s.regionMinSize);
    cfg.mergeRegionArea = static_cast<int>(s.regionMergeSize * s.regionMergeSize);
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.tileSize = s.tileSize;
    // The tile is built with a margin of its neighbours' ground, so that erosion and regions at
    // its edge see what lies beyond. A tile of 64 cells with radius 2 gets a border of 5 and a
    // grid 74 wide.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.width;
    // Below 0.9 the sampling is switched off with 0; otherwise the setting, counted in cells,
    // becomes a world distance.
    cfg.detailSampleDist = s.detailSampleDistance < 0.9f ? 0 : s.cellSize * s.detailSampleDistance;
    cfg.detailSampleMaxError = s.cellHeight * s.detailSampleMaxError;

    cfg.bmin[0] = origin[0] + job.tx * tileWorld - cfg.borderSize * cfg.cs;
    cfg.bmin[1] = g.min[1];
    cfg.bmin[2] = origin[2] + job.tz * tileWorld - cfg.borderSize * cfg.cs;
    cfg.bmax[0] = origin[0] + (job.tx + 1) * tileWorld + cfg.borderSize * cfg.cs;
    cfg.bmax[1] = g.max[1];
    cfg.bmax[2] = origin[2] + (job.tz + 1) * tileWorld + cfg.borderSize * cfg.cs;

    // Only the triangles over this tile.
    std::vector<int> tris;
    for (size_t i = 0; i < g.triangles.size(); i += 3) {
        // Index 0 is x and index 1 is z; height plays no part. The test compares bounding boxes
        // with the tile's bounds, border included, so a triangle near an edge goes into several
        // tiles.
        float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
        for (size_t k = 0; k < 3; ++k) {
            const float* v = &g.vertices[static_cast<size_t>(g.triangles[i + k]) * 3];
            lo[0] = std::min(lo[0], v[0]), hi[0] = std::max(hi[0], v[0]);
            lo[1] = std::min(lo[1], v[2]), hi[1] = std::max(hi[1], v[2]);
        }
        if (hi[0] < cfg.bmin[0] || lo[0] > cfg.bmax[0] || hi[1] < cfg.bmin[2] || lo[1] > cfg.bmax[2]) continue;
        tris.insert(tris.end(), {g.triangles[i], g.triangles[i + 1], g.triangles[i + 2]});
    }
    if (tris.empty()) return;
    const int ntris = static_cast<int>(tris.size() / 3);

    rcContext ctx(false);
    TileScratch t;
    t.solid = rcAllocHeightfield();
    if (!t.solid || !rcCreateHeightfield(&ctx, *t.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        job.failed = true;
        return;
    }
    // Zero is Recast's unwalkable area; the marking call changes only the triangles that are flat
    // enough.
    std::vector<unsigned char> areas(static_cast<size_t>(ntris), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, g.vertices.data(), g.VertexCount(), tris.data(), ntris,
                            areas.data());
    if (!rcRasterizeTriangles(&ctx, g.vertices.data(), g.VertexCount(), tris.data(), areas.data(), ntris, *t.solid,
                              cfg.walkableClimb)) {
        job.failed = true;
        return;
    }
    // The filters work on the solid spans, so they must run before the compact heightfield is
    // built from them.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *t.solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *t.solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *t.solid);

    t.chf = rcAllocCompactHeightfield();
    // The order matters: the area is eroded by the agent's radius first, and the distance field
    // and regions are then made from what remains. The first step that fails ends the chain.
    if (!t.chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *t.solid, *t.chf) ||
        !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *t.chf) || !rcBuildDistanceField(&ctx, *t.chf) ||
        !rcBuildRegions(&ctx, *t.chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) {
        job.failed = true;
        return;
    }
    t.cset = rcAllocContourSet();
    if (!t.cset || !rcBuildContours(&ctx, *t.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *t.cset)) {
        job.failed = true;
        return;
    }
    if (t.cset->nconts == 0) return;  // nothing walkable here
    t.pmesh = rcAllocPolyMesh();
    t.dmesh = rcAllocPolyMeshDetail();
    if (!t.pmesh || !rcBuildPolyMesh(&ctx, *t.cset, cfg.maxVertsPerPoly, *t.pmesh) || !t.dmesh ||
        !rcBuildPolyMeshDetail(&ctx, *t.pmesh, *t.chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *t.dmesh)) {
        job.failed = true;
        return;
    }
    if (t.pmesh->npolys == 0) return;
    // Detour's query filter passes only polygons that share a flag with it, so a polygon left at 0
    // cannot be walked on.
    for (int i = 0; i < t.pmesh->npolys; ++i) t.pmesh->flags[i] = t.pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

    dtNavMeshCreateParams p{};
    p.verts = t.pmesh->verts;
    p.vertCount = t.pmesh->nverts;
    p.polys = t.pmesh->polys;
    p.polyAreas = t.pmesh->areas;
    p.polyFlags = t.pmesh->flags;
    p.polyCount = t.pmesh->npolys;
    p.nvp = t.pmesh->nvp;
    p.detailMeshes = t.dmesh->meshes;
    p.detailVerts = t.dmesh->verts;
    p.detailVertsCount = t.dmesh->nverts;
    p.detailTris = t.dmesh->tris;
    p.detailTriCount = t.dmesh->ntris;
    // These three are in world units, unlike the cell counts in cfg.
    p.walkableHeight = s.agentHeight;
    p.walkableRadius = s.agentRadius;
    p.walkableClimb = s.agentClimb;
    p.tileX = job.tx;
    // Detour's tile y is the row along world z.
    p.tileY = job.tz;
    p.tileLayer = 0;
    // Recast has already taken the border off the polygon mesh's bounds, so these are the tile's
    // own, not those in cfg.
    rcVcopy(p.bmin, t.pmesh->bmin);
    rcVcopy(p.bmax, t.pmesh->bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&p, &data, &size)) {
        job.failed = true;
        return;
    }
    job.data.assign(data, data + size);
    // Detour allocated the buffer, so Detour must free it once the bytes are copied.
    dtFree(data);
}

// The smallest power of two that is not below v: 5 gives 8, and 0 or 1 gives 1.
unsigned NextPow2(unsigned v) {
    unsigned p = 1;
    while (p < v) p <<= 1;
    return p;
}

// The logarithm rounded down: 8 gives 3, and 0 gives 0.
unsigned Log2(unsigned v) {
    unsigned r = 0;
    while (v >>= 1) ++r;
    return r;
}

}  // namespace

// Returns false with the reason in `error`. Past the first two checks `out` has been overwritten,
// so after a failure its contents are not a usable mesh.
bool BuildNavMesh(const NavGeometry& g, const NavBuildSettings& s, NavMeshFile& out, std::string& error, int threads) {
    if (g.TriangleCount() == 0) {
        error = "no static geometry to build on";
        return false;
    }
    if (s.cellSize <= 0 || s.cellHeight <= 0 || s.tileSize < 16) {
        error = "bad cell or tile size";
        return false;
    }
    const float tileWorld = s.tileSize * s.cellSize;
    // A part of a tile counts as a whole one: 100 units with tiles of 19.2 make 6 columns.
    const int tw = static_cast<int>(std::ceil((g.max[0] - g.min[0]) / tileWorld));
    const int th = static_cast<int>(std::ceil((g.max[2] - g.min[2]) / tileWorld));
    out = NavMeshFile{};
    out.settings = s;
    out.origin[0] = g.min[0];
    out.origin[1] = g.min[1];
    out.origin[2] = g.min[2];
    out.tileWidth = out.tileHeight = tileWorld;
    // Detour's 32-bit polygon references leave 22 bits to share between tile and polygon numbers.
    // A grid of 6 by 5 is 30 tiles, rounded up to 32, so 5 bits go to tiles and 17 to polygons:
    // 131072 in each tile.
    const unsigned tileBits = std::min(14u, Log2(NextPow2(static_cast<unsigned>(std::max(1, tw * th)))));
    out.maxTiles = 1 << tileBits;
    out.maxPolys = 1 << (22 - tileBits);

    std::vector<TileJob> jobs;
    for (int z = 0; z < th; ++z)
        for (int x = 0; x < tw; ++x) jobs.push_back({x, z, {}, false});
    std::atomic<size_t> next{0};
    auto work = [&] {
        // fetch_add hands each index to exactly one worker. The job list is complete before any
        // thread starts and must not grow while they run, since they hold references into it.
        for (size_t i; (i = next.fetch_add(1)) < jobs.size();) BuildTile(g, s, out.origin, tileWorld, jobs[i]);
    };
    // hardware_concurrency may return 0 when the count is unknown; at least one worker remains.
    const int n = std::max(1, threads > 0 ? threads : static_cast<int>(std::thread::hardware_concurrency()));
    std::vector<std::thread> pool;
    // Starts at 1 because the calling thread works too.
    for (int i = 1; i < n; ++i) pool.emplace_back(work);
    work();
    for (auto& t : pool) t.join();

    // Going through the jobs in grid order keeps the order of the tiles independent of which
    // worker finished first.
    for (auto& j : jobs) {
        if (j.failed) {
            error = "Recast failed on tile " + std::to_string(j.tx) + "," + std::to_string(j.tz);
            return false;
        }
        if (!j.data.empty()) out.tiles.push_back(std::move(j.data));
    }
    if (out.tiles.empty()) {
        error = "nothing walkable in the geometry";
        return false;
    }
    return true;
}

std::vector<std::uint8_t> NavMeshFile::Serialize() const {
    std::vector<std::uint8_t> bytes;
    Writer w{bytes};
    for (char c : kMagic) w.Put(c);
    w.Put(kVersion);
    for (float f : origin) w.Put(f);
    w.Put(tileWidth);
    w.Put(tileHeight);
    w.Put(static_cast<std::int32_t>(maxTiles));
    w.Put(static_cast<std::int32_t>(maxPolys));
    // The settings go out as one block of memory, so changing that struct's fields changes the
    // file format and calls for a new kVersion.
    w.Put(settings);
    w.Put(static_cast<std::int32_t>(tiles.size()));
    for (const auto& t : tiles) {
        // The length goes before the tile's bytes, because Parse has no other way to find where
        // the tile ends.
        w.Put(static_cast<std::int32_t>(t.size()));
        bytes.insert(bytes.end(), t.begin(), t.end());
    }
    return bytes;
}

// `out` stays untouched until the magic and version match; a later failure leaves it partly
// filled.
bool NavMeshFile::Parse(const std::vector<std::uint8_t>& bytes, NavMeshFile& out, std::string& error) {
    Reader r{bytes};
    char magic[4];
    std::int32_t version = 0, mt = 0, mp = 0, count = 0;
    for (char& c : magic)
        if (!r.Get(c)) return error = "not a navigation mesh (too short)", false;
    if (std::memcmp(magic, kMagic, 4) != 0) return error = "not a navigation mesh", false;
    if (!r.Get(version) || version != kVersion) return error = "navigation mesh version not supported", false;
    out = NavMeshFile{};
    bool ok = true;
    for (float& f : out.origin) ok = ok && r.Get(f);
    ok = ok && r.Get(out.tileWidth) && r.Get(out.tileHeight) && r.Get(mt) && r.Get(mp) && r.Get(out.settings) &&
         r.Get(count);
    // The header cannot announce more tiles than the mesh has room for.
    if (!ok || mt <= 0 || mp <= 0 || count < 0 || count > mt) return error = "navigation mesh header damaged", false;
    out.maxTiles = mt;
    out.maxPolys = mp;
    for (int i = 0; i < count; ++i) {
        std::int32_t size = 0;
        // The size is checked against the bytes left before anything is copied, so a damaged
        // length cannot read past the end.
        if (!r.Get(size) || size <= 0 || static_cast<size_t>(size) > bytes.size() - r.at)
            return error = "navigation mesh tile " + std::to_string(i) + " cut short", false;
        out.tiles.emplace_back(bytes.begin() + static_cast<long>(r.at), bytes.begin() + static_cast<long>(r.at) + size);
        r.at += static_cast<size_t>(size);
    }
    // All bytes must be used up, so a file with anything after its last tile is refused.
    if (r.at != bytes.size()) return error = "navigation mesh has trailing bytes", false;
    return true;
}

// A file that cannot be opened leaves `out` as it was; an empty file succeeds with no bytes.
bool ReadFileBytes(const std::string& path, std::vector<std::uint8_t>& out) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    out.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    return !f.bad();
}

}  // namespace sc
