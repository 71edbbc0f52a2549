// Geometry built in code (skid-mark strips, roads): vertices with normals,
// tangents, colours (alpha used) and texture coordinates, and a triangle list.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace sc {

struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;
};

class Mesh {
public:
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector4> tangents;
    std::vector<Color> colors;
    std::vector<Vector2> uv;
    std::vector<int> triangles;

    void Clear();
    // Call after changing the arrays: renderers re-upload when the version moves.
    void MarkChanged() { ++version_; }
    uint64_t version() const { return version_; }
    void RecalculateBounds();
    Vector3 boundsMin() const { return min_; }
    Vector3 boundsMax() const { return max_; }
    // Static geometry whose renderer keeps its own copy (a mesh file's, on the GPU) lets the
    // arrays go; the bounds and the version stay. Filling the arrays again (MeshRenderer::
    // ReadMeshFile) makes the mesh whole.
    void ReleaseArrays();
    bool ArraysReleased() const { return released_; }
    void ArraysFilled() { released_ = false; }  // read back whole, as before the release

private:
    uint64_t version_ = 0;
    bool released_ = false;
    Vector3 min_, max_;
};

}  // namespace sc
