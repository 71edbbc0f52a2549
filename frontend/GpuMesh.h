#pragma once
// A mesh uploaded to the GPU: interleaved position, normal and colour (bytes), texture coordinates;
// 16-bit indices up to 65,536 vertices, 32-bit past that.

#include <cstddef>

#include "frontend/MeshData.h"

namespace sc {

class GpuMesh {
public:
    GpuMesh() = default;
    ~GpuMesh();
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    // Replaces the contents; meshes rebuilt every few frames (skid marks) reuse their buffers.
    void Upload(const MeshData& data);
    void Draw() const;
    size_t IndexCount() const { return indexCount_; }
    bool Empty() const { return indexCount_ == 0; }
    // Bounding sphere of the vertices in mesh space, for culling.
    Float3 BoundsCentre() const { return centre_; }
    float BoundsRadius() const { return radius_; }
    float BoundsTop() const { return top_; }  // the highest vertex's height in mesh space

private:
    unsigned vao_ = 0, vbo_ = 0, ibo_ = 0;
    size_t indexCount_ = 0;
    bool shortIndices_ = false;
    size_t vboBytes_ = 0, iboBytes_ = 0;
    Float3 centre_;
    float radius_ = 0;
    float top_ = 0;
};

}  // namespace sc
