#pragma once
// Draws a RenderFrame: lit meshes (one sun, ambient, distance fog, up to kMaxLights point lights,
// each pixel lit by the few that reach its ground cell),
// blended meshes far to near, then camera-facing particle quads and lamp glows.
// Needs a current GL 3.3 core or GLES 3.0 context for its whole life.

#include <memory>
#include <utility>
#include <vector>

#include "frontend/GpuMesh.h"
#include "frontend/LightGrid.h"
#include "frontend/RenderFrame.h"
#include "frontend/ShaderProgram.h"

namespace sc {

enum class PrimitiveShape { Box, Sphere, Cylinder, Capsule, Plane };

class Renderer3D {
public:
    static constexpr int kMaxLights = 16;

    Renderer3D();
    ~Renderer3D();

    const GpuMesh& Primitive(PrimitiveShape shape) const;
    void Render(const RenderFrame& frame, int viewportWidth, int viewportHeight);

    // The sky is lighter at the horizon than overhead; the fog fades into the horizon colour.
    static Float3 HorizonColour(Float4 background);
    static Float3 ZenithColour(Float4 background);

    // Counters of the last Render, for the benchmark and the tests.
    struct Stats {
        int draws = 0;
        int particles = 0;
        int lights = 0;
        int shadowCasters = 0;
    };
    const Stats& LastStats() const { return stats_; }

private:
    void DrawParticles(const RenderFrame& frame, const Mat4& viewProj);
    // Renders the sun's depth map around the camera; false when there are no shadows this frame.
    bool DrawShadowMap(const RenderFrame& frame, Mat4& shadowMatrix);

    static constexpr int kShadowSize = 1024;
    ShaderProgram meshShader_, particleShader_, depthShader_, skyShader_;
    unsigned skyVao_ = 0;
    unsigned shadowFbo_ = 0, shadowTex_ = 0;
    unsigned lightGridTex_ = 0;
    LightGrid lightGrid_;
    std::unique_ptr<GpuMesh> primitives_[5];
    unsigned particleVao_ = 0, particleVbo_ = 0;
    size_t particleVboBytes_ = 0;
    Stats stats_;
    std::vector<std::pair<float, const RenderFrame::Draw*>> opaque_;
};

}  // namespace sc
