#include "frontend/GpuMesh.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <vector>

namespace sc {

GpuMesh::~GpuMesh() {
    if (ibo_) glDeleteBuffers(1, &ibo_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

void GpuMesh::Upload(const MeshData& data) {
    if (!vao_) {
        glGenVertexArrays(1, &vao_);
        glGenBuffers(1, &vbo_);
        glGenBuffers(1, &ibo_);
        glBindVertexArray(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
        const GLsizei stride = 12 * sizeof(float);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(10 * sizeof(float)));
        glBindVertexArray(0);
    }
    Float3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    for (Float3 p : data.positions) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    centre_ = data.positions.empty() ? Float3{} : (lo + hi) * 0.5f;
    top_ = data.positions.empty() ? 0.0f : hi.y;
    radius_ = 0;
    for (Float3 p : data.positions) radius_ = std::max(radius_, (p - centre_).Length());
    std::vector<float> v;
    v.reserve(data.positions.size() * 12);
    for (size_t i = 0; i < data.positions.size(); ++i) {
        Float3 p = data.positions[i];
        Float3 n = i < data.normals.size() ? data.normals[i] : Float3{0, 1, 0};
        Float4 c = i < data.colours.size() ? data.colours[i] : Float4{1, 1, 1, 1};
        Float2 t = i < data.uvs.size() ? data.uvs[i] : Float2{0, 0};
        v.insert(v.end(), {p.x, p.y, p.z, n.x, n.y, n.z, c.x, c.y, c.z, c.w, t.x, t.y});
    }
    // Drop indices that point past the vertices instead of letting the driver read garbage.
    std::vector<uint32_t> idx;
    idx.reserve(data.indices.size());
    for (size_t t = 0; t + 2 < data.indices.size(); t += 3) {
        uint32_t a = data.indices[t], b = data.indices[t + 1], c = data.indices[t + 2];
        if (a < data.positions.size() && b < data.positions.size() && c < data.positions.size())
            idx.insert(idx.end(), {a, b, c});
    }
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    size_t vb = v.size() * sizeof(float), ib = idx.size() * sizeof(uint32_t);
    if (vb > vboBytes_) {
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vb), v.data(), GL_DYNAMIC_DRAW);
        vboBytes_ = vb;
    } else if (vb) {
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vb), v.data());
    }
    if (ib > iboBytes_) {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(ib), idx.data(), GL_DYNAMIC_DRAW);
        iboBytes_ = ib;
    } else if (ib) {
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ib), idx.data());
    }
    glBindVertexArray(0);
    indexCount_ = idx.size();
}

void GpuMesh::Draw() const {
    if (!indexCount_) return;
    glBindVertexArray(vao_);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indexCount_), GL_UNSIGNED_INT, nullptr);
}

}  // namespace sc
