/*
 * Gives a renderer the mesh its meshFile names when the object wakes. Awake asks MeshOfFile, which
 * reads a file once per engine through ReadMeshFile and then hands out the same shared Mesh, so a
 * change to that mesh shows in every renderer using it.
 */
#include "engine/fx/MeshRenderer.h"

#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/core/MeshFile.h"

namespace sc {

namespace {

// One Mesh per file and engine, shared by every renderer that names it.
struct FileMeshes {
    std::unordered_map<std::string, std::shared_ptr<Mesh>> meshes;
};

std::shared_ptr<Mesh> MeshOfFile(const std::string& file) {
    auto& cache = Engine::Current().Service<FileMeshes>().meshes;
    if (auto it = cache.find(file); it != cache.end()) return it->second;
    std::shared_ptr<Mesh> mesh = std::make_shared<Mesh>();
    if (MeshRenderer::ReadMeshFile(file, *mesh))
        mesh->MarkChanged();
    else
        mesh.reset();
    // A failed read is stored as null as well, so a bad file is not tried again by each renderer
    // naming it.
    cache[file] = mesh;
    return mesh;
}

}  // namespace

bool MeshRenderer::ReadMeshFile(const std::string& file, Mesh& into) {
    auto data = LoadMeshFile(file, false);
    if (!data) return false;
    const size_t n = data->VertexCount();
    into.vertices.resize(n);
    into.normals.resize(n);
    into.uv.resize(n);
    into.colors.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const float* p = &data->positions[i * 3];
        const float* q = &data->normals[i * 3];
        const uint8_t* c = &data->colours[i * 4];
        into.vertices[i] = {p[0], p[1], p[2]};
        into.normals[i] = {q[0], q[1], q[2]};
        into.uv[i] = {data->uvs[i * 2], data->uvs[i * 2 + 1]};
        // Colour bytes 0 to 255 become 0 to 1.
        into.colors[i] = {c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, c[3] / 255.0f};
    }
    into.triangles.assign(data->indices.begin(), data->indices.end());
    into.RecalculateBounds();
    into.ArraysFilled();
    return true;
}

void MeshRenderer::Awake() {
    if (meshFile.empty()) return;
    // On failure the primitive stays as set and FromFile() remains false.
    if (auto m = MeshOfFile(meshFile)) {
        mesh = std::move(m);
        primitive = PrimitiveType::None;
        fromFile_ = true;
    }
}

}  // namespace sc
