// Static geometry written by the content tools (the city's merged streets and buildings): one
// triangle mesh per file, little-endian:
//   "SCMH", u32 version (1), u32 vertex count, u32 index count, f32 bounds min[3], max[3],
//   per vertex: f32 position[3], i8 normal[3] (x127) and one pad byte, f32 uv[2], u8 rgba,
//   per index: u32.
// Reading is strict: a wrong size, an index past the vertices, a count that is not whole
// triangles or a position that is not finite refuses the whole file with one reason.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sc {

struct MeshFileData {
    std::vector<float> positions;   // x, y, z per vertex
    std::vector<float> normals;     // x, y, z per vertex, unit length
    std::vector<float> uvs;         // u, v per vertex
    std::vector<uint8_t> colours;   // r, g, b, a per vertex
    std::vector<uint32_t> indices;  // three per triangle
    float boundsMin[3] = {0, 0, 0}, boundsMax[3] = {0, 0, 0};

    size_t VertexCount() const { return positions.size() / 3; }
    size_t TriangleCount() const { return indices.size() / 3; }
};

// Parses the bytes of a mesh file; false with a reason when they are not one.
bool ParseMeshFile(const std::string& bytes, MeshFileData& out, std::string& why);
// The bytes of a mesh file (the tools write the same layout; tests and benchmarks use this).
std::string SerializeMeshFile(const MeshFileData& mesh);

// Reads a content-relative (or absolute) mesh file once per engine: colliders of the same file
// share one copy. Null, with the reason logged once, when it cannot be read. `keep` false reads
// it without keeping it (a renderer that keeps its own converted copy).
std::shared_ptr<const MeshFileData> LoadMeshFile(const std::string& contentPath, bool keep = true);

}  // namespace sc
