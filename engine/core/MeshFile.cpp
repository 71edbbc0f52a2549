/*
 * Converts triangle meshes between a packed byte layout and separate position, normal, uv, colour
 * and index arrays, and hands out loaded meshes as shared read-only data. LoadMeshFile looks in a
 * cache held as an engine service, then resolves the path, reads the bytes and passes them to
 * ParseMeshFile, logging the reason for a refusal. SerializeMeshFile writes the field order that
 * ParseMeshFile reads, so the two and the size constants must change together.
 */
#include "engine/core/MeshFile.h"

#include <cmath>
#include <cstring>
#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/core/FileRead.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"

namespace sc {

namespace {

constexpr char kMagic[4] = {'S', 'C', 'M', 'H'};
constexpr uint32_t kVersion = 1;
// 40 bytes: magic, three u32 fields and six bounds floats. The fixed offsets 4, 8, 12, 16 and 28
// in ParseMeshFile depend on this order.
constexpr size_t kHeader = 4 + 4 * 3 + 4 * 6;
constexpr size_t kVertex = 12 + 4 + 8 + 4;
constexpr std::uintmax_t kMaxFileBytes = 64u << 20;

// memcpy avoids reading a T through a char pointer, which alignment and aliasing rules forbid.
// There is no bounds check, so the caller must have checked the size first.
template <class T>
T Get(const std::string& b, size_t at) {
    T v;
    std::memcpy(&v, b.data() + at, sizeof(T));
    return v;
}

template <class T>
void Put(std::string& b, T v) {
    char raw[sizeof(T)];
    std::memcpy(raw, &v, sizeof(T));
    b.append(raw, sizeof(T));
}

struct MeshFileCache {
    std::unordered_map<std::string, std::shared_ptr<const MeshFileData>> files;
};

}  // namespace

bool ParseMeshFile(const std::string& b, MeshFileData& out, std::string& why) {
    out = MeshFileData{};
    if (b.size() < kHeader || std::memcmp(b.data(), kMagic, 4) != 0) {
        why = "not a mesh file";
        return false;
    }
    if (Get<uint32_t>(b, 4) != kVersion) {
        why = "mesh file version " + std::to_string(Get<uint32_t>(b, 4)) + " (this game reads 1)";
        return false;
    }
    // Widened to 64 bits so the size sum below cannot wrap, even with both counts at the u32
    // maximum. One triangle with 3 vertices and 3 indices needs 40 + 84 + 12 = 136 bytes. That
    // exact match also bounds the reads and resizes that follow.
    const uint64_t nv = Get<uint32_t>(b, 8), ni = Get<uint32_t>(b, 12);
    if (b.size() != kHeader + nv * kVertex + ni * 4) {
        why = "size " + std::to_string(b.size()) + " bytes does not match " + std::to_string(nv) + " vertices and " +
              std::to_string(ni) + " indices";
        return false;
    }
    if (ni % 3 != 0) {
        why = std::to_string(ni) + " indices are not whole triangles";
        return false;
    }
    for (int a = 0; a < 3; ++a) {
        out.boundsMin[a] = Get<float>(b, 16 + 4 * a);
        out.boundsMax[a] = Get<float>(b, 28 + 4 * a);
    }
    out.positions.resize(nv * 3);
    out.normals.resize(nv * 3);
    out.uvs.resize(nv * 2);
    out.colours.resize(nv * 4);
    size_t at = kHeader;
    for (size_t i = 0; i < nv; ++i, at += kVertex) {
        for (int a = 0; a < 3; ++a) {
            const float p = Get<float>(b, at + 4 * a);
            if (!std::isfinite(p)) {
                why = "vertex " + std::to_string(i) + " is not a finite position";
                return false;
            }
            out.positions[i * 3 + a] = p;
        }
        float n[3];
        for (int a = 0; a < 3; ++a) n[a] = static_cast<float>(Get<int8_t>(b, at + 12 + a)) / 127.0f;
        const float len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        // Rounding to 8 bits changes the length, so it is restored here. A zero normal cannot be
        // scaled and becomes (0, 1, 0); the shortest non-zero one, 1/127 or about 0.008, is still
        // above the threshold.
        for (int a = 0; a < 3; ++a) out.normals[i * 3 + a] = len > 1e-3f ? n[a] / len : (a == 1 ? 1.0f : 0.0f);
        for (int a = 0; a < 2; ++a) {
            const float t = Get<float>(b, at + 16 + 4 * a);
            out.uvs[i * 2 + a] = std::isfinite(t) ? t : 0.0f;
        }
        std::memcpy(&out.colours[i * 4], b.data() + at + 24, 4);
    }
    out.indices.resize(ni);
    for (size_t i = 0; i < ni; ++i, at += 4) {
        const uint32_t k = Get<uint32_t>(b, at);
        if (k >= nv) {
            why = "index " + std::to_string(i) + " points past the " + std::to_string(nv) + " vertices";
            out = MeshFileData{};
            return false;
        }
        out.indices[i] = k;
    }
    return true;
}

std::string SerializeMeshFile(const MeshFileData& m) {
    std::string b;
    const size_t nv = m.VertexCount();
    b.reserve(kHeader + nv * kVertex + m.indices.size() * 4);
    b.append(kMagic, 4);
    Put<uint32_t>(b, kVersion);
    Put<uint32_t>(b, static_cast<uint32_t>(nv));
    Put<uint32_t>(b, static_cast<uint32_t>(m.indices.size()));
    for (float v : m.boundsMin) Put<float>(b, v);
    for (float v : m.boundsMax) Put<float>(b, v);
    for (size_t i = 0; i < nv; ++i) {
        for (int a = 0; a < 3; ++a) Put<float>(b, m.positions[i * 3 + a]);
        for (int a = 0; a < 3; ++a) {
            // Missing normals are written as zero, which ParseMeshFile turns into (0, 1, 0);
            // missing uvs become 0 and missing colours 255. Clamping first keeps the result within
            // -127 to 127, so it fits an int8.
            const float n = i * 3 + a < m.normals.size() ? m.normals[i * 3 + a] : 0.0f;
            Put<int8_t>(b, static_cast<int8_t>(std::lround(std::fmax(-1.0f, std::fmin(1.0f, n)) * 127.0f)));
        }
        Put<int8_t>(b, 0);
        for (int a = 0; a < 2; ++a) Put<float>(b, i * 2 + a < m.uvs.size() ? m.uvs[i * 2 + a] : 0.0f);
        for (int a = 0; a < 4; ++a) Put<uint8_t>(b, i * 4 + a < m.colours.size() ? m.colours[i * 4 + a] : 255);
    }
    for (uint32_t k : m.indices) Put<uint32_t>(b, k);
    return b;
}

std::shared_ptr<const MeshFileData> LoadMeshFile(const std::string& contentPath, bool keep) {
    Engine* engine = Engine::CurrentOrNull();
    MeshFileCache* cache = engine ? &engine->Service<MeshFileCache>() : nullptr;
    if (cache)
        if (auto it = cache->files.find(contentPath); it != cache->files.end()) return it->second;
    std::shared_ptr<const MeshFileData> result;
    const std::string path = SceneLoader::ResolveContentPath(contentPath);
    FileReadResult read = ReadRegularFile(path, kMaxFileBytes);
    if (!read.ok()) {
        Log::Error(read.status == FileReadResult::Status::Missing ? path + ": no such mesh file" : read.error);
    } else {
        auto data = std::make_shared<MeshFileData>();
        std::string why;
        if (ParseMeshFile(read.data, *data, why))
            result = std::move(data);
        else
            Log::Error(path + ": " + why);
    }
    // Failures are stored even when keep is false, so later calls get the cached null without
    // reading or logging again. Without an engine nothing is cached, and each call reads the file.
    if (cache && (keep || !result)) cache->files[contentPath] = result;  // a broken file is reported once
    return result;
}

}  // namespace sc
