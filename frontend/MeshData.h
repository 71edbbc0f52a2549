#pragma once
// CPU-side triangle mesh in the world's left-handed convention, and the generated primitives.
// Primitive sizes follow the usual editor shapes: box 1x1x1, sphere diameter 1,
// cylinder and capsule 2 high and 1 across, plane 10x10 facing up; all centred on the origin.
// Front faces are clockwise as seen from outside, which the renderer culls with glFrontFace(GL_CW).

#include <cstdint>
#include <vector>

#include "frontend/Mat4.h"

namespace sc {

struct MeshData {
    std::vector<Float3> positions;
    std::vector<Float3> normals;
    std::vector<Float4> colours;  // optional, one per vertex; empty means white
    std::vector<Float2> uvs;      // optional, one per vertex; empty means 0, 0
    std::vector<uint32_t> indices;

    size_t TriangleCount() const { return indices.size() / 3; }

    static MeshData Box();
    static MeshData Plane();
    static MeshData Sphere(int slices = 24, int stacks = 16);
    static MeshData Cylinder(int slices = 24);
    static MeshData Capsule(int slices = 24, int stacks = 8);

    // Puts every triangle into the front-face winding that its vertex normals point out of.
    void FixWinding();
};

}  // namespace sc
