#include "engine/physics/MeshCollider.h"

#include "engine/core/Log.h"
#include "engine/core/GameObject.h"

namespace sc {

std::shared_ptr<const MeshFileData> MeshCollider::FileData() const {
    if (file.empty()) return nullptr;
    if (!data_) data_ = LoadMeshFile(file);
    return data_;
}

std::unique_ptr<btCollisionShape> MeshCollider::MakeShape(Vector3 scale) const {
    // Three floats a vertex, as the file has them (Bullet's default pads each to four).
    auto mesh = std::make_unique<btTriangleMesh>(true, false);
    if (!file.empty()) {
        // The shape keeps its own copy of the triangles, so the file's data (with its normals,
        // texture coordinates and colours) is let go once the shape is built, unless a tool
        // asked for it.
        auto data = data_ ? data_ : LoadMeshFile(file, false);
        if (!data || data->indices.empty()) return nullptr;
        // Indexed as stored: adding triangle by triangle would search every vertex for duplicates.
        const size_t n = data->VertexCount();
        for (size_t i = 0; i < n; ++i) {
            const float* p = &data->positions[i * 3];
            mesh->findOrAddVertex(btVector3(p[0] * scale.x, p[1] * scale.y, p[2] * scale.z), false);
        }
        for (size_t i = 0; i + 2 < data->indices.size(); i += 3)
            mesh->addTriangleIndices(static_cast<int>(data->indices[i]), static_cast<int>(data->indices[i + 1]),
                                     static_cast<int>(data->indices[i + 2]));
        auto shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
        mesh_ = std::move(mesh);
        return shape;
    }
    const int n = static_cast<int>(vertices.size());
    int bad = 0;
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const int a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) {
            ++bad;
            continue;
        }
        auto v = [&](int k) {
            const Vector3 p = vertices[static_cast<size_t>(k)];
            return btVector3(p.x * scale.x, p.y * scale.y, p.z * scale.z);
        };
        mesh->addTriangle(v(a), v(b), v(c), true);
    }
    if (bad > 0)
        Log::Warning("MeshCollider on " + gameObject()->Path() + ": " + std::to_string(bad) +
                     " triangles with indices out of range were skipped");
    if (mesh->getNumTriangles() == 0) return nullptr;
    auto shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
    mesh_ = std::move(mesh);
    return shape;
}

}  // namespace sc
