#pragma once
// Turns the loaded scenes into a RenderFrame each frame: every enabled mesh renderer on an
// active object with its world transform, the main camera, the lights, the particles.
// Reads the scenes only; it owns GPU copies of meshes built in code, refreshed when their
// version moves and dropped when the mesh is gone. A shadow caster whose transform has not
// changed for a while is marked still (Draw::staticId), so the renderer can keep its shadow.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "frontend/RenderFrame.h"
#include "frontend/Renderer3D.h"

namespace sc {

class Engine;
class Mesh;
class TextureCache;

class SceneGatherer {
public:
    explicit SceneGatherer(const Renderer3D& renderer) : renderer_(renderer) {}
    ~SceneGatherer();

    // Fills 'frame' (cleared first). False when no camera is enabled: then the frame only
    // holds the background colour of the last camera seen.
    bool Gather(Engine& engine, RenderFrame& frame);
    size_t CachedMeshes() const { return meshes_.size(); }
    // Where textured meshes find their textures; without it they draw in their colours only.
    void SetTextures(TextureCache* textures) { textures_ = textures; }

private:
    // The uploaded copy of a mesh; a mesh read from `file` gives up its arrays once uploaded.
    const GpuMesh* MeshFor(const std::shared_ptr<Mesh>& mesh, const std::string* file = nullptr);

    struct CachedMesh {
        std::weak_ptr<Mesh> source;
        uint64_t version = ~0ull;
        std::unique_ptr<GpuMesh> gpu;
        long lastFrame = 0;
    };
    // How long each mesh renderer's transform has stood still, for Draw::staticId.
    struct Stillness {
        uint64_t version = 0;
        int frames = 0;
        bool moved = false;  // moved after having stood still: never counted as still again
        long lastFrame = 0;
    };
    // Frames a caster must stand still before its shadow goes into the still casters' map.
    static constexpr int kStillFrames = 30;
    std::unordered_map<uint64_t, Stillness> still_;
    const Renderer3D& renderer_;
    TextureCache* textures_ = nullptr;
    std::unordered_map<const Mesh*, CachedMesh> meshes_;
    std::unique_ptr<GpuMesh> quad_;
    long frameNo_ = 0;
    Float4 lastBackground_{0, 0, 0, 1};
};

}  // namespace sc
