/*
 * Empties, frees and measures a mesh's arrays. Clear raises the version so that renderers notice,
 * whereas ReleaseArrays leaves it alone because the geometry itself has not changed.
 */
#include "engine/fx/Mesh.h"

#include <algorithm>

namespace sc {

void Mesh::Clear() {
    vertices.clear();
    normals.clear();
    tangents.clear();
    colors.clear();
    uv.clear();
    triangles.clear();
    MarkChanged();
}

void Mesh::ReleaseArrays() {
    // Swapped with empty ones: clear() would keep the memory.
    std::vector<Vector3>().swap(vertices);
    std::vector<Vector3>().swap(normals);
    std::vector<Vector4>().swap(tangents);
    std::vector<Color>().swap(colors);
    std::vector<Vector2>().swap(uv);
    std::vector<int>().swap(triangles);
    released_ = true;
}

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        min_ = max_ = Vector3::zero();
        return;
    }
    // Starts from a real vertex, not from zero, which would stretch the box to the origin for a
    // mesh lying away from it.
    min_ = max_ = vertices[0];
    for (auto& v : vertices) {
        min_ = {std::min(min_.x, v.x), std::min(min_.y, v.y), std::min(min_.z, v.z)};
        max_ = {std::max(max_.x, v.x), std::max(max_.y, v.y), std::max(max_.z, v.z)};
    }
}

}  // namespace sc
