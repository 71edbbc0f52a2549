#include "engine/physics/MeshCollider.h"

#include "engine/core/Log.h"
#include "engine/core/GameObject.h"

namespace sc {

std::unique_ptr<btCollisionShape> MeshCollider::MakeShape(Vector3 scale) const {
    auto mesh = std::make_unique<btTriangleMesh>();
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
