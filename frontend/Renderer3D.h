#pragma once
// Draws a RenderFrame: lit meshes (one sun, ambient, distance fog, up to kMaxLights point lights,
// each draw lit by the few that reach it),
// blended meshes far to near, then camera-facing particle quads and lamp glows.
// Needs a current GL 3.3 core or GLES 3.0 context for its whole life.

#include <memory>
#include <utility>
#include <vector>

#include "frontend/GpuMesh.h"
#include "frontend/DrawLights.h"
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
    // The version of a mesh drawn when its bounding sphere is this many pixels across on screen:
    // round primitives take coarser rings when small, anything else is itself.
    const GpuMesh& DetailFor(const GpuMesh& mesh, float pixelRadius) const;
    // Meshes whose bounding sphere covers less than this radius on screen (in the 3D view's own
    // pixels) are not drawn: they could light a pixel only by chance.
    static constexpr float kMinPixelRadius = 0.5f;
    void Render(const RenderFrame& frame, int viewportWidth, int viewportHeight);
    // The view wholly hidden (under an opaque fade): the window only cleared to that colour.
    void RenderHidden(Float3 colour, int viewportWidth, int viewportHeight);

    // The sky is lighter at the horizon than overhead; the fog fades into the horizon colour.
    static Float3 HorizonColour(Float4 background);
    static Float3 ZenithColour(Float4 background);

    // Links every program the renderer can use now, instead of at first need (to fill the
    // program cache in one go).
    void LinkEveryProgram();

    // Counters of the last Render, for the benchmark and the tests.
    struct Stats {
        int draws = 0;
        int particles = 0;
        int lights = 0;
        int shadowCasters = 0;        // drawn into the sun's map this frame, the still ones' map included
        int staticShadowCasters = 0;  // drawn into the still casters' map (0 unless it was drawn again)
        bool staticShadowRedrawn = false;
        int triangles = 0;
        int tooSmall = 0;  // left out for covering less than kMinPixelRadius
        int tooFar = 0;    // left out past their draw distance
        // Wall milliseconds of the shadow pass and of the rest, when profiling; the rest split
        // into the opaque meshes (clear included), what follows them (sky, blended, particles)
        // and stretching a scaled view onto the window.
        double shadowMs = 0, viewMs = 0, opaqueMs = 0, afterOpaqueMs = 0, stretchMs = 0;
        int viewWidth = 0, viewHeight = 0;  // the 3D view's own resolution
    };
    // Quality: the 3D view's resolution as a share of the window's (the interface stays at the
    // window's), and the sun's shadow map size in texels.
    void SetResolutionScale(float scale);
    float ResolutionScale() const { return resolutionScale_; }
    void SetShadowMapSize(int size);
    int ShadowMapSize() const { return shadowSize_; }
    // A screen fade (colour, alpha; 0 alpha: none) laid over the view by Render: into the view's
    // own picture before it is stretched, so it costs that picture's pixels, not the window's.
    void SetScreenFade(Float4 fade) { fade_ = fade; }
    // The casters that stand still (Draw::staticId) go into a map of their own over a larger area,
    // drawn again only when the sun turns, the view leaves that area or they change; each frame
    // starts the sun's map from it and draws only the moving casters. Off: all drawn every frame.
    void SetStaticShadowCache(bool on);
    bool StaticShadowCache() const { return staticCacheOn_; }
    // Profiling waits for the GPU after each pass (glFinish), so the passes are timed apart;
    // for the benchmark only, as the waits cost frames.
    void SetProfiling(bool on) { profiling_ = on; }
    // A software rasteriser (llvmpipe) shades nothing until the commands are flushed: handing
    // the opaque pass over in a few pieces lets its threads shade the first while this thread
    // still sends the rest. Pointless on a GPU, which starts as commands arrive.
    void SetSplitSubmission(bool on) { splitSubmission_ = on; }
    bool SplitSubmission() const { return splitSubmission_; }
    const Stats& LastStats() const { return stats_; }

private:
    void DrawParticles(const RenderFrame& frame, const Mat4& viewProj);
    // Renders the sun's depth map around the camera; false when there are no shadows this frame.
    bool DrawShadowMap(const RenderFrame& frame, Mat4& shadowMatrix);

    bool SceneTarget(int width, int height);
    static bool HasDepth(unsigned framebuffer);  // binds it
    // The mesh program of that variant, built the first time it is asked for.
    ShaderProgram& MeshShader(bool lamps, bool shadows);
    bool ShadowMapReady();
    bool StaticShadowReady();
    void DropStaticShadow();

    static constexpr int kDefaultShadowSize = 1024;
    int shadowSize_ = 0;
    float resolutionScale_ = 1;
    unsigned sceneFbo_ = 0, sceneColour_ = 0, sceneDepth_ = 0;
    int sceneWidth_ = 0, sceneHeight_ = 0;
    // [with lamps][with shadows]
    ShaderProgram meshShaders_[2][2];
    // The particles' program draws the sky (see SkyGrid) and the screen fade too.
    ShaderProgram particleShader_, depthShader_;
    Float4 fade_{0, 0, 0, 0};
    unsigned skyVao_ = 0, skyVbo_ = 0, fadeVao_ = 0, fadeVbo_ = 0;
    size_t skyVboBytes_ = 0, fadeVboBytes_ = 0;
    // The particle program set to draw what it is given as it is: no transform, no fog.
    void UseParticlesUntransformed();
    std::vector<float> sky_;
    unsigned shadowFbo_ = 0, shadowTex_ = 0;
    bool shadowMapFailed_ = false;
    // The still casters' map: the live map's texel grid, (1 + 2 * kStaticMargin) times its side.
    static constexpr float kStaticMargin = 0.25f;
    struct StaticShadow {
        unsigned fbo = 0, depth = 0;  // a depth renderbuffer, copied from, never sampled
        int size = 0;
        bool failed = false, valid = false;
        Float3 dir;             // the sun's direction it was drawn for
        float radius = 0;       // of the live map it serves
        int liveSize = 0;
        long cx = 0, cy = 0;    // its centre on the texel grid, along the light's right and up
        float along = 0;        // the eye's place along the sun's direction, shared with the live map
        std::vector<uint64_t> keys;  // sorted: the casters drawn into it (see ShadowKey)
    } static_;
    bool staticCacheOn_ = true;
    std::unique_ptr<GpuMesh> primitives_[5];
    // Sphere, cylinder and capsule with 12 and with 6 slices (the full ones have 24).
    std::unique_ptr<GpuMesh> coarse_[3][2];
    bool splitSubmission_ = false;
    unsigned particleVao_ = 0, particleVbo_ = 0;
    size_t particleVboBytes_ = 0;
    Stats stats_;
    bool profiling_ = false;
    struct Visible {
        float depth;
        const RenderFrame::Draw* draw;
        Float3 centre;  // world bounding sphere
        float radius;
        float pixels = 0;  // the bounding sphere's radius on screen
        const GpuMesh* mesh = nullptr;  // the draw's mesh at that size (DetailFor)
        float order = 0, top = 0;  // the order of opaque draws (see Render)
        bool ground = false;
    };
    std::vector<Visible> opaque_, blended_;
};

}  // namespace sc
