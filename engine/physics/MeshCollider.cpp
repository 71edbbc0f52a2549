/*
 * Builds a static Bullet triangle mesh from a mesh file or from the listed fields. MakeShape bakes
 * the scale into a copy of the vertices, gathers whole triangles and wraps both in
 * ColliderTriangles, over which Bullet builds its tree. The shape reads those arrays in place, so
 * mesh_ holds them for as long as the shape lives.
 */
#include "engine/physics/MeshCollider.h"

#include <cstdint>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/GameObject.h"

namespace sc {

std::shared_ptr<const MeshFileData> MeshCollider::FileData() const {
    if (file.empty()) return nullptr;
    // Only a successful load is kept; after a failed one the next call tries again.
    if (!data_) data_ = LoadMeshFile(file);
    return data_;
}

namespace {

// The triangles as Bullet reads them, in arrays of exactly their size: three floats a vertex, and
// two-byte indices where the vertices allow (btTriangleMesh grows its arrays by doubling and
// keeps four-byte indices).
class ColliderTriangles : public btTriangleIndexVertexArray {
public:
    ColliderTriangles(std::vector<float> positions, const std::vector<int>& indices)
        : positions_(std::move(positions)) {
        // Counts from the member, because the parameter has already been moved from.
        const size_t vertexCount = positions_.size() / 3;
        btIndexedMesh part;
        part.m_numTriangles = static_cast<int>(indices.size() / 3);
        part.m_numVertices = static_cast<int>(vertexCount);
        part.m_vertexBase = reinterpret_cast<const unsigned char*>(positions_.data());
        part.m_vertexStride = 3 * sizeof(float);
        part.m_vertexType = PHY_FLOAT;
        // 0x10000 vertices have 65535 as their highest index, which still fits in two bytes; one
        // vertex more needs the wide array.
        if (vertexCount <= 0x10000) {
            shortIndices_.assign(indices.begin(), indices.end());
            part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(shortIndices_.data());
            part.m_triangleIndexStride = 3 * sizeof(std::uint16_t);
            part.m_indexType = PHY_SHORT;
        } else {
            wideIndices_ = indices;
            part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(wideIndices_.data());
            part.m_triangleIndexStride = 3 * sizeof(int);
            part.m_indexType = PHY_INTEGER;
        }
        // The index type must be passed along: addIndexedMesh writes its argument over the part's
        // own, and the default is four-byte integers.
        addIndexedMesh(part, part.m_indexType);
    }

private:
    // Bullet holds raw pointers into these vectors, so they must not be resized or reassigned
    // after construction.
    std::vector<float> positions_;
    std::vector<std::uint16_t> shortIndices_;
    std::vector<int> wideIndices_;
};

}  // namespace

std::unique_ptr<btCollisionShape> MeshCollider::MakeShape(Vector3 scale) const {
    std::vector<float> positions;
    std::vector<int> indices;
    if (!file.empty()) {
        // The shape keeps its own copy of the triangles, so the file's data (with its normals,
        // texture coordinates and colours) is let go once the shape is built, unless a tool
        // asked for it.
        auto data = data_ ? data_ : LoadMeshFile(file, false);
        // With no shape returned, Attach leaves the collider out of the world.
        if (!data || data->indices.empty()) return nullptr;
        const size_t n = data->VertexCount();
        positions.resize(n * 3);
        for (size_t i = 0; i < n; ++i) {
            const float* p = &data->positions[i * 3];
            positions[i * 3] = p[0] * scale.x;
            positions[i * 3 + 1] = p[1] * scale.y;
            positions[i * 3 + 2] = p[2] * scale.z;
        }
        // Rounds down to whole triangles: 8 indices reserve 6, and the loop drops the last two
        // likewise.
        indices.reserve(data->indices.size() / 3 * 3);
        for (size_t i = 0; i + 2 < data->indices.size(); i += 3)
            for (size_t k = 0; k < 3; ++k) indices.push_back(static_cast<int>(data->indices[i + k]));
    } else {
        const int n = static_cast<int>(vertices.size());
        int bad = 0;
        positions.reserve(vertices.size() * 3);
        for (const Vector3& p : vertices) positions.insert(positions.end(), {p.x * scale.x, p.y * scale.y, p.z * scale.z});
        indices.reserve(triangles.size() / 3 * 3);
        for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
            const int a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
            // One bad index drops its whole triangle, since Bullet would read outside the vertex
            // array; the others are kept.
            if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) {
                ++bad;
                continue;
            }
            indices.insert(indices.end(), {a, b, c});
        }
        if (bad > 0)
            Log::Warning("MeshCollider on " + gameObject()->Path() + ": " + std::to_string(bad) +
                         " triangles with indices out of range were skipped");
        if (indices.empty()) return nullptr;
    }
    auto mesh = std::make_unique<ColliderTriangles>(std::move(positions), indices);
    auto shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
    // Frees the previous mesh, so the old shape must be gone by now; Attach sees to that by
    // detaching first.
    mesh_ = std::move(mesh);
    return shape;
}

}  // namespace sc
