// The triangles a navigation mesh is built from: every static, solid collider of a scene (boxes,
// spheres and capsules as their bounding boxes, triangle meshes as they are), inactive objects
// included, since a level's own walls and containers sit under objects switched on later.
// Anything with a Rigidbody above it moves, and triggers are not solid: both are left out.
#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace sc {

class Scene;
class Transform;

struct NavGeometry {
    std::vector<float> vertices;  // x, y, z
    std::vector<int> triangles;   // three indices each
    float min[3] = {0, 0, 0}, max[3] = {0, 0, 0};

    int VertexCount() const { return static_cast<int>(vertices.size() / 3); }
    int TriangleCount() const { return static_cast<int>(triangles.size() / 3); }
    // A box of `size` about `center` in the object space of `t`.
    void AddBox(const Transform& t, Vector3 center, Vector3 size);
    void AddTriangle(Vector3 a, Vector3 b, Vector3 c);
    void ComputeBounds();

    static NavGeometry FromScene(const Scene& scene);
};

}  // namespace sc
