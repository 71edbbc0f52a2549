/*
 * Generates primitive meshes from three helpers that append quads, rings around the y axis and
 * discs to one MeshData. The helpers supply positions, normals and indices, leaving colours and
 * uvs empty. They need not care about triangle direction, since each primitive ends with
 * FixWinding, which settles it from the normals. The normals must therefore point outwards before
 * that call.
 */
#include "frontend/MeshData.h"

#include <cmath>
#include <utility>

namespace sc {

namespace {

constexpr float kPi = 3.14159265358979f;

void AddQuad(MeshData& m, Float3 a, Float3 b, Float3 c, Float3 d, Float3 n) {
    // Taken before the corners are added, so the indices stay right when the mesh already holds
    // other faces.
    auto base = static_cast<uint32_t>(m.positions.size());
    for (Float3 p : {a, b, c, d}) {
        m.positions.push_back(p);
        m.normals.push_back(n);
    }
    // Two triangles share the a-c diagonal, so the corners must be given in order around the edge.
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// A grid of rings around y: ring r at height ys[r] with radius rs[r] and normal from ns[r].
void AddLathe(MeshData& m, int slices, const std::vector<float>& ys, const std::vector<float>& rs,
              const std::vector<Float3>& ringNormals /* x = radial part, y = vertical part */) {
    auto base = static_cast<uint32_t>(m.positions.size());
    int rings = static_cast<int>(ys.size());
    // The three lists need one entry per ring. Each ring gets slices + 1 vertices, the last lying
    // on the first to close the seam.
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s <= slices; ++s) {
            float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(slices);
            float cx = std::cos(a), sz = std::sin(a);
            m.positions.push_back({rs[r] * cx, ys[r], rs[r] * sz});
            m.normals.push_back(Float3{ringNormals[r].x * cx, ringNormals[r].y, ringNormals[r].x * sz}.Normalized());
        }
    auto row = static_cast<uint32_t>(slices + 1);
    // Joins each ring to the next, so list order decides what is connected. With 24 slices a row
    // is 25 vertices: ring 1, slice 2 has i0 = base + 27 and i2 = base + 52.
    for (int r = 0; r + 1 < rings; ++r)
        for (int s = 0; s < slices; ++s) {
            uint32_t i0 = base + static_cast<uint32_t>(r) * row + static_cast<uint32_t>(s);
            uint32_t i1 = i0 + 1, i2 = i0 + row, i3 = i2 + 1;
            m.indices.insert(m.indices.end(), {i0, i2, i1, i1, i2, i3});
        }
}

void AddDisc(MeshData& m, int slices, float y, float radius, float ny) {
    auto centre = static_cast<uint32_t>(m.positions.size());
    m.positions.push_back({0, y, 0});
    m.normals.push_back({0, ny, 0});
    for (int s = 0; s <= slices; ++s) {
        float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(slices);
        m.positions.push_back({radius * std::cos(a), y, radius * std::sin(a)});
        m.normals.push_back({0, ny, 0});
    }
    // The rim starts at centre + 1 and repeats its first point at the end, so the last triangle
    // needs no wrap-around. This order faces down; for a disc with ny = 1 FixWinding turns it
    // over.
    for (int s = 0; s < slices; ++s)
        m.indices.insert(m.indices.end(),
                         {centre, centre + 1 + static_cast<uint32_t>(s), centre + 2 + static_cast<uint32_t>(s)});
}

}  // namespace

void MeshData::FixWinding() {
    // In the left-handed world a clockwise front face has (b-a)x(c-a) pointing outwards.
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        Float3 a = positions[indices[t]], b = positions[indices[t + 1]], c = positions[indices[t + 2]];
        Float3 n = normals[indices[t]] + normals[indices[t + 1]] + normals[indices[t + 2]];
        // Summing the three normals gives the outward side even where they differ, as on a sphere.
        // Swapping two indices reverses the triangle without touching vertices that others share;
        // a triangle with no area gives 0 and is left as it is.
        if ((b - a).Cross(c - a).Dot(n) < 0) std::swap(indices[t + 1], indices[t + 2]);
    }
}

// Every face has its own four corners, 24 vertices in all, because a corner shared by three faces
// needs three normals to keep the edges sharp.
MeshData MeshData::Box() {
    MeshData m;
    const float h = 0.5f;
    AddQuad(m, {h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h}, {1, 0, 0});
    AddQuad(m, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-h, -h, -h}, {-1, 0, 0});
    AddQuad(m, {-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h}, {0, 1, 0});
    AddQuad(m, {-h, -h, h}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {0, -1, 0});
    AddQuad(m, {h, -h, h}, {h, h, h}, {-h, h, h}, {-h, -h, h}, {0, 0, 1});
    AddQuad(m, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h}, {0, 0, -1});
    m.FixWinding();
    return m;
}

MeshData MeshData::Plane() {
    MeshData m;
    AddQuad(m, {-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}, {0, 1, 0});
    m.FixWinding();
    return m;
}

MeshData MeshData::Sphere(int slices, int stacks) {
    MeshData m;
    std::vector<float> ys, rs;
    std::vector<Float3> ns;
    for (int i = 0; i <= stacks; ++i) {
        // Runs from pole to pole, so stacks must be at least 1. With 16 stacks, i = 8 is the
        // equator: height 0, radius 0.5.
        float phi = -kPi / 2 + kPi * static_cast<float>(i) / static_cast<float>(stacks);
        ys.push_back(0.5f * std::sin(phi));
        rs.push_back(0.5f * std::cos(phi));
        ns.push_back({std::cos(phi), std::sin(phi), 0});
    }
    AddLathe(m, slices, ys, rs, ns);
    m.FixWinding();
    return m;
}

MeshData MeshData::Cylinder(int slices) {
    MeshData m;
    AddLathe(m, slices, {-1.0f, 1.0f}, {0.5f, 0.5f}, {{1, 0, 0}, {1, 0, 0}});
    // The caps add their own rim vertices with vertical normals, so shading does not blend round
    // the edge from the side.
    AddDisc(m, slices, 1.0f, 0.5f, 1.0f);
    AddDisc(m, slices, -1.0f, 0.5f, -1.0f);
    m.FixWinding();
    return m;
}

MeshData MeshData::Capsule(int slices, int stacks) {
    MeshData m;
    std::vector<float> ys, rs;
    std::vector<Float3> ns;
    // Lower hemisphere, straight part, upper hemisphere in one lathe.
    for (int i = 0; i <= stacks; ++i) {
        // Ends at phi = 0, a ring at y = -0.5 with the full radius 0.5.
        float phi = -kPi / 2 + (kPi / 2) * static_cast<float>(i) / static_cast<float>(stacks);
        ys.push_back(-0.5f + 0.5f * std::sin(phi));
        rs.push_back(0.5f * std::cos(phi));
        ns.push_back({std::cos(phi), std::sin(phi), 0});
    }
    // Starts with a full-radius ring at y = 0.5. AddLathe joins it to the ring before, and that
    // band is the straight part, so the lower half must come first. With 8 stacks there are 18
    // rings.
    for (int i = 0; i <= stacks; ++i) {
        float phi = (kPi / 2) * static_cast<float>(i) / static_cast<float>(stacks);
        ys.push_back(0.5f + 0.5f * std::sin(phi));
        rs.push_back(0.5f * std::cos(phi));
        ns.push_back({std::cos(phi), std::sin(phi), 0});
    }
    AddLathe(m, slices, ys, rs, ns);
    m.FixWinding();
    return m;
}

}  // namespace sc
