/*
 * Packs a MeshData into vertices and triangle indices, keeps them in GL buffers and draws them.
 * Upload creates the GL objects on its first call and on every call works out the bounds, repacks
 * the data and refills the buffers. Draw relies on what the last Upload left: the vertex array,
 * the index width and the index count. A GL context must be current for both, and for the
 * destructor once something has been uploaded.
 */
#include "frontend/GpuMesh.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace sc {

GpuMesh::~GpuMesh() {
    if (ibo_) glDeleteBuffers(1, &ibo_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

namespace {

// 28 bytes a vertex instead of 48 as floats: normals as signed bytes, colours as bytes. The
// mesh shader normalises the normal and colours are 8-bit in the content anyway.
struct PackedVertex {
    float position[3];
    // The pad byte keeps the colour on a four-byte boundary: 12 + 4 + 4 + 8 makes the 28 bytes
    // asserted below.
    int8_t normal[4];  // x, y, z and a pad byte
    uint8_t colour[4];
    float uv[2];
};
static_assert(sizeof(PackedVertex) == 28);

// Scaling by 127 keeps both signs alike: -1 becomes -127 and 1 becomes 127, and -128 is not
// produced.
int8_t Snorm(float v) { return static_cast<int8_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 127.0f)); }
uint8_t Unorm(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

void GpuMesh::Upload(const MeshData& data) {
    // The attribute layout is recorded in the vertex array once; later uploads change only the
    // buffers' contents. Locations 0 to 3 have to match the inputs of the shader that draws the
    // mesh.
    if (!vao_) {
        glGenVertexArrays(1, &vao_);
        glGenBuffers(1, &vbo_);
        glGenBuffers(1, &ibo_);
        glBindVertexArray(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
        const GLsizei stride = sizeof(PackedVertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(PackedVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 4, GL_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(PackedVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(PackedVertex, colour)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(PackedVertex, uv)));
        glBindVertexArray(0);
    }
    // Starts inside out, so the first vertex sets both corners.
    Float3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    for (Float3 p : data.positions) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    // The sphere sits on the middle of the bounding box, so it holds every vertex but need not be
    // the smallest one that does. An empty mesh gets zeros instead of the inside-out start values.
    centre_ = data.positions.empty() ? Float3{} : (lo + hi) * 0.5f;
    top_ = data.positions.empty() ? 0.0f : hi.y;
    radius_ = 0;
    for (Float3 p : data.positions) radius_ = std::max(radius_, (p - centre_).Length());
    std::vector<PackedVertex> v(data.positions.size());
    for (size_t i = 0; i < data.positions.size(); ++i) {
        Float3 p = data.positions[i];
        // Attribute lists may be shorter than the positions: the rest get an upward normal, white
        // and a zero texture coordinate.
        Float3 n = i < data.normals.size() ? data.normals[i] : Float3{0, 1, 0};
        Float4 c = i < data.colours.size() ? data.colours[i] : Float4{1, 1, 1, 1};
        Float2 t = i < data.uvs.size() ? data.uvs[i] : Float2{0, 0};
        v[i] = {{p.x, p.y, p.z}, {Snorm(n.x), Snorm(n.y), Snorm(n.z), 0}, {Unorm(c.x), Unorm(c.y), Unorm(c.z), Unorm(c.w)}, {t.x, t.y}};
    }
    // Drop indices that point past the vertices instead of letting the driver read garbage.
    std::vector<uint32_t> idx;
    idx.reserve(data.indices.size());
    // One bad index drops its whole triangle, which keeps the later ones in step. One or two
    // indices left over at the end are ignored.
    for (size_t t = 0; t + 2 < data.indices.size(); t += 3) {
        uint32_t a = data.indices[t], b = data.indices[t + 1], c = data.indices[t + 2];
        if (a < data.positions.size() && b < data.positions.size() && c < data.positions.size())
            idx.insert(idx.end(), {a, b, c});
    }
    // Two bytes an index where the vertices allow it (all but the largest meshes).
    shortIndices_ = data.positions.size() <= 0x10000;
    std::vector<uint16_t> shortIdx;
    // Narrowing loses nothing: 65,536 vertices have 65,535 as their highest index, and larger
    // indices were dropped above.
    if (shortIndices_) shortIdx.assign(idx.begin(), idx.end());
    const void* indexData = shortIndices_ ? static_cast<const void*>(shortIdx.data()) : idx.data();
    // The element buffer binding belongs to the vertex array, so the array is bound before the
    // index data is written.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    size_t vb = v.size() * sizeof(PackedVertex), ib = idx.size() * (shortIndices_ ? 2 : 4);
    // Storage only grows. After 100 vertices (2800 bytes), an upload of 60 overwrites the first
    // 1680 and leaves the tail, which no kept index reaches.
    if (vb > vboBytes_) {
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vb), v.data(), GL_DYNAMIC_DRAW);
        vboBytes_ = vb;
    } else if (vb) {
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vb), v.data());
    }
    if (ib > iboBytes_) {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(ib), indexData, GL_DYNAMIC_DRAW);
        iboBytes_ = ib;
    } else if (ib) {
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ib), indexData);
    }
    glBindVertexArray(0);
    indexCount_ = idx.size();
}

void GpuMesh::Draw() const {
    // Covers a mesh that was never uploaded, whose vertex array is still 0, as well as an empty
    // one.
    if (!indexCount_) return;
    glBindVertexArray(vao_);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indexCount_), shortIndices_ ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                   nullptr);
}

}  // namespace sc
