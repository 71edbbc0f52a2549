#include "frontend/Renderer3D.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace sc {

namespace {

// Lit meshes. What can be is worked out per vertex (the sky's and the sun's light on the
// surface, its place in the shadow map) and the fog's distance comes from the pixel's depth, so
// a pixel interpolates little and only adds up, looks the shadow map up and fogs: on a software
// renderer the fragment shader is most of a frame. Built in four variants: with the sun's
// shadows (SHADOWS) or without, and with the draw's few lamps lighting each pixel (LAMPS) or not.
const char* kMeshVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColour;
layout(location = 3) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uNormalMat;
uniform mat4 uViewProj;
uniform vec4 uColour;
uniform vec3 uSunDir;
uniform vec3 uSunColour;
uniform vec3 uAmbient;
uniform vec3 uCameraPos;
uniform int uUnlit;
uniform int uTwoSided;
out vec4 vAmbient;  // the colour in the sky's light (and the sun's, without shadows), and its alpha
out vec2 vUv;
#ifdef SHADOWS
uniform mat4 uShadowMat;
out vec3 vSun;      // what the sun adds where nothing shadows it
out vec3 vShadow;   // the point in the shadow map
#endif
#ifdef LAMPS
out vec3 vWorldPos;
out vec3 vNormal;
out vec3 vBase;
#endif
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vUv = aUv;
    vec4 base = uColour * aColour;
    vec3 n = normalize((uNormalMat * vec4(aNormal, 0.0)).xyz);
    // A two-sided surface seen from behind is lit on the side that faces the camera.
    if (uTwoSided != 0 && dot(n, w.xyz - uCameraPos) > 0.0) n = -n;
    vec3 sun = vec3(0.0);
    if (uUnlit != 0) {
        vAmbient = base;
    } else {
        vAmbient = vec4(base.rgb * uAmbient * (0.8 + 0.2 * n.y), base.a);
        sun = base.rgb * uSunColour * max(dot(n, -uSunDir), 0.0);
    }
#ifdef SHADOWS
    vSun = sun;
    vShadow = (uShadowMat * vec4(w.xyz + n * 0.04, 1.0)).xyz;  // an orthographic map: w stays 1
#else
    vAmbient.rgb += sun;
#endif
#ifdef LAMPS
    vWorldPos = w.xyz;
    vNormal = (uNormalMat * vec4(aNormal, 0.0)).xyz;
    vBase = uUnlit != 0 ? vec3(0.0) : base.rgb;
#endif
    gl_Position = uViewProj * w;
}
)";

const char* kMeshFs = R"(
in vec4 vAmbient;
in vec2 vUv;
// A textured surface multiplies what the light made of its colour by the texture's; the texture's
// alpha is no transparency but a glow mask: below 1 marks a window lit after dark.
uniform sampler2D uAlbedo;
uniform int uTextured;
uniform float uWindowGlow;
#ifdef SHADOWS
in vec3 vSun;
in vec3 vShadow;
uniform highp sampler2DShadow uShadowMap;
#endif
#ifdef LAMPS
in vec3 vWorldPos;
in vec3 vNormal;
in vec3 vBase;
// This draw's own lamps (see DrawLights): the loop's length is the same for every pixel of a draw.
uniform int uLightCount;
uniform vec4 uLightPosRange[4];
uniform vec4 uLightColour[4];
#endif
uniform vec3 uFogColour;
uniform vec2 uFogRange;
uniform int uFogOn;
uniform vec2 uClip;  // near and far planes
out vec4 fragColour;
#ifdef SHADOWS
// 1 in full sun, 0 in the sun's shadow; softened by the filtered lookup, faded out at the
// edge of the shadowed area so its border never shows.
float SunVisibility() {
    vec3 c = vShadow;
    if (c.z >= 1.0) return 1.0;
    vec2 edge = min(c.xy, 1.0 - c.xy);
    float fade = clamp(min(edge.x, edge.y) * 12.0, 0.0, 1.0);
    if (fade <= 0.0) return 1.0;
    // One filtered lookup: the sampler's linear filter already blends four depth tests.
    return mix(1.0, texture(uShadowMap, c), fade);
}
#endif
void main() {
    vec3 colour = vAmbient.rgb;
#ifdef SHADOWS
    colour += vSun * SunVisibility();
#endif
#ifdef LAMPS
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 light = vec3(0.0);
    for (int i = 0; i < 4; ++i) {
        if (i >= uLightCount) break;
        vec3 toLight = uLightPosRange[i].xyz - vWorldPos;
        float d = length(toLight);
        float r = uLightPosRange[i].w;
        // Falls off like the usual game-engine point light and reaches exactly 0 at its range.
        float x2 = (d * d) / (r * r);
        float edge = clamp(1.0 - x2 * x2, 0.0, 1.0);
        float kk = edge * edge / (1.0 + 25.0 * x2);
        float ndl = max(dot(n, toLight / max(d, 1e-4)), 0.0) * 0.8 + 0.2;
        light += uLightColour[i].rgb * (kk * ndl);
    }
    colour += vBase * light;
#endif
    if (uTextured != 0) {
        vec4 t = texture(uAlbedo, vUv);
        colour = colour * t.rgb + t.rgb * ((1.0 - t.a) * uWindowGlow * 1.4);
    }
    if (uFogOn != 0) {
        // The distance along the view, from the depth buffer's value of this pixel.
        float zn = gl_FragCoord.z * 2.0 - 1.0;
        float dist = 2.0 * uClip.x * uClip.y / (uClip.y + uClip.x - zn * (uClip.y - uClip.x));
        float f = clamp((dist - uFogRange.x) / max(uFogRange.y - uFogRange.x, 1e-3), 0.0, 1.0);
        colour = mix(colour, uFogColour, f);
    }
    fragColour = vec4(colour, vAmbient.a);
}
)";

const char* kDepthVs = R"(
layout(location = 0) in vec3 aPos;
uniform mat4 uModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * (uModel * vec4(aPos, 1.0)); }
)";

const char* kDepthFs = R"(
out vec4 fragColour;
void main() { fragColour = vec4(1.0); }
)";

const char* kParticleVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColour;
out vec3 vWorldPos;
void main() {
    vUv = aUv;
    vColour = aColour;
    vWorldPos = aPos;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

const char* kParticleFs = R"(
in vec2 vUv;
in vec4 vColour;
in vec3 vWorldPos;
uniform vec3 uCameraPos;
uniform vec3 uFogColour;
uniform vec2 uFogRange;
uniform int uFogOn;
out vec4 fragColour;
void main() {
    float r = length(vUv * 2.0 - 1.0);
    float a = clamp(1.0 - r, 0.0, 1.0);
    a = a * a * (3.0 - 2.0 * a);
    vec3 c = vColour.rgb;
    if (uFogOn != 0) {
        float dist = length(vWorldPos - uCameraPos);
        float f = clamp((dist - uFogRange.x) / max(uFogRange.y - uFogRange.x, 1e-3), 0.0, 1.0);
        a *= 1.0 - f;
    }
    fragColour = vec4(c, vColour.a * a);
}
)";

// The sky: the part of the screen (in normalised device coordinates) where the view looks above
// the horizon, cut into small cells, as triangles in the particle program's vertex layout (x, y at
// the far plane, the middle of the sprite, the colour) appended to out. Each corner takes the
// gradient's colour of the direction through it, from the horizon colour at the horizon to the
// zenith colour 0.6 up; across a cell this small the interpolated colour stays within a fraction
// of a colour step of the exact gradient, so the sky needs no program of its own. Below the
// horizon the view keeps the horizon colour it is cleared to, so those pixels are not drawn.
void SkyGrid(Float3 right, Float3 up, Float3 forward, float tanX, float tanY, Float3 horizon, Float3 zenith,
             std::vector<float>& out) {
    // The view direction through (x, y) rises where this is above 0.
    const float a = right.y * tanX, b = up.y * tanY, c = forward.y;
    auto rise = [&](float x, float y) { return a * x + b * y + c; };
    auto emit = [&](float x, float y) {
        const Float3 dir = forward + right * (x * tanX) + up * (y * tanY);
        const float len = dir.Length();
        const float t = std::clamp((len > 0 ? dir.y / len : 0.0f) / 0.6f, 0.0f, 1.0f);
        const float k = t * t * (3 - 2 * t);
        const Float3 colour = horizon + (zenith - horizon) * k;
        out.insert(out.end(), {x, y, 1, 0.5f, 0.5f, colour.x, colour.y, colour.z, 1});
    };
    constexpr int kCells = 16;
    const float step = 2.0f / kCells;
    for (int row = 0; row < kCells; ++row)
        for (int col = 0; col < kCells; ++col) {
            const float x0 = -1 + step * static_cast<float>(col), y0 = -1 + step * static_cast<float>(row);
            const float corner[4][2] = {{x0, y0}, {x0 + step, y0}, {x0 + step, y0 + step}, {x0, y0 + step}};
            // The cell cut to the side above the horizon (a convex polygon of at most five corners).
            float poly[8][2];
            int n = 0;
            for (int i = 0; i < 4; ++i) {
                const float* p = corner[i];
                const float* q = corner[(i + 1) % 4];
                const float dp = rise(p[0], p[1]), dq = rise(q[0], q[1]);
                if (dp > 0) {
                    poly[n][0] = p[0];
                    poly[n][1] = p[1];
                    ++n;
                }
                if ((dp > 0) != (dq > 0)) {
                    const float t = dp / (dp - dq);
                    poly[n][0] = p[0] + t * (q[0] - p[0]);
                    poly[n][1] = p[1] + t * (q[1] - p[1]);
                    ++n;
                }
            }
            for (int i = 1; i + 1 < n; ++i)
                for (int k : {0, i, i + 1}) emit(poly[k][0], poly[k][1]);
        }
}

// Hands vertices to the array buffer bound now, growing it only when they no longer fit.
void StreamVertices(const void* data, size_t bytes, size_t& capacity) {
    if (bytes > capacity) {
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), data, GL_STREAM_DRAW);
        capacity = bytes;
    } else {
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
    }
}

bool CastsSunShadow(const RenderFrame::Draw& d) {
    return d.castsShadow && !d.unlit && !d.transparent && d.colour.w >= 0.999f && d.mesh && !d.mesh->Empty();
}

uint64_t MixKey(uint64_t h, uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h * 0xff51afd7ed558ccdull;
}

// What a still caster's shadow depends on: the object, its mesh and where it stands. A new key
// for an object (moved, another mesh) or a key gone means the still casters' map is out of date.
uint64_t ShadowKey(const RenderFrame::Draw& d) {
    uint64_t h = MixKey(d.staticId, reinterpret_cast<uintptr_t>(d.mesh));
    for (float f : d.model.m) {
        uint32_t bits = 0;
        std::memcpy(&bits, &f, sizeof bits);
        h = MixKey(h, bits);
    }
    return h;
}

// The light's view of a square of half-side 'half' around 'eye' (in the light's right-up plane).
struct LightView {
    Mat4 view, viewProj;
    float half = 0;
    // Whether the caster's bounding sphere (of radius 'br') reaches into the map.
    bool Holds(const RenderFrame::Draw& d, float& br) const {
        Float3 c = view.TransformPoint(d.model.TransformPoint(d.mesh->BoundsCentre()));
        float sx = d.model.Column(0).Length(), sy = d.model.Column(1).Length(), sz = d.model.Column(2).Length();
        br = d.mesh->BoundsRadius() * std::max(sx, std::max(sy, sz));
        return !(std::fabs(c.x) > half + br || std::fabs(c.y) > half + br || c.z + br < 1);
    }
};

}  // namespace

Renderer3D::Renderer3D() {
    // The variants with the sun's shadows wait for the first frame that has them: each linked
    // program keeps about 1.5 MB in a software driver, and the low quality never uses them.
    MeshShader(false, false);
    MeshShader(true, false);
    particleShader_.Build("particle", kParticleVs, kParticleFs);
    SetShadowMapSize(kDefaultShadowSize);
    MeshData shapes[5] = {MeshData::Box(), MeshData::Sphere(), MeshData::Cylinder(), MeshData::Capsule(),
                          MeshData::Plane()};
    for (int i = 0; i < 5; ++i) {
        primitives_[i] = std::make_unique<GpuMesh>();
        primitives_[i]->Upload(shapes[i]);
    }
    for (int level = 0; level < 2; ++level) {
        const int slices = level == 0 ? 12 : 6;
        MeshData coarse[3] = {MeshData::Sphere(slices, slices * 2 / 3), MeshData::Cylinder(slices),
                              MeshData::Capsule(slices, slices / 3)};
        for (int i = 0; i < 3; ++i) {
            coarse_[i][level] = std::make_unique<GpuMesh>();
            coarse_[i][level]->Upload(coarse[i]);
        }
    }
    // The particles' quads, the sky's cells and the fade's cover: the same layout, a buffer each.
    for (auto [vao, vbo] : {std::pair{&particleVao_, &particleVbo_}, std::pair{&skyVao_, &skyVbo_},
                            std::pair{&fadeVao_, &fadeVbo_}}) {
        glGenVertexArrays(1, vao);
        glGenBuffers(1, vbo);
        glBindVertexArray(*vao);
        glBindBuffer(GL_ARRAY_BUFFER, *vbo);
        const GLsizei stride = 9 * sizeof(float);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(5 * sizeof(float)));
    }
    glBindVertexArray(0);
}

Float3 Renderer3D::HorizonColour(Float4 bg) {
    return {std::min(1.0f, bg.x * 0.8f + 0.2f), std::min(1.0f, bg.y * 0.8f + 0.2f), std::min(1.0f, bg.z * 0.8f + 0.2f)};
}

Float3 Renderer3D::ZenithColour(Float4 bg) { return {bg.x * 0.8f, bg.y * 0.85f, bg.z}; }

Renderer3D::~Renderer3D() {
    if (skyVbo_) glDeleteBuffers(1, &skyVbo_);
    if (skyVao_) glDeleteVertexArrays(1, &skyVao_);
    if (fadeVbo_) glDeleteBuffers(1, &fadeVbo_);
    if (fadeVao_) glDeleteVertexArrays(1, &fadeVao_);
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    if (shadowTex_) glDeleteTextures(1, &shadowTex_);
    DropStaticShadow();
    if (sceneFbo_) glDeleteFramebuffers(1, &sceneFbo_);
    if (sceneColour_) glDeleteRenderbuffers(1, &sceneColour_);
    if (sceneDepth_) glDeleteRenderbuffers(1, &sceneDepth_);
    if (particleVbo_) glDeleteBuffers(1, &particleVbo_);
    if (particleVao_) glDeleteVertexArrays(1, &particleVao_);
}

ShaderProgram& Renderer3D::MeshShader(bool lamps, bool shadows) {
    ShaderProgram& p = meshShaders_[lamps ? 1 : 0][shadows ? 1 : 0];
    if (!p.Id()) {
        std::string defines = std::string(lamps ? "#define LAMPS\n" : "") + (shadows ? "#define SHADOWS\n" : "");
        const std::string vs = defines + kMeshVs, fs = defines + kMeshFs;
        p.Build(lamps ? "mesh with lamps" : "mesh", vs.c_str(), fs.c_str());
    }
    return p;
}

void Renderer3D::LinkEveryProgram() {
    for (bool lamps : {false, true})
        for (bool shadows : {false, true}) MeshShader(lamps, shadows);
    if (!depthShader_.Id()) depthShader_.Build("shadow depth", kDepthVs, kDepthFs);
}

void Renderer3D::SetShadowMapSize(int size) {
    size = std::clamp(size, 256, 4096);
    if (size == shadowSize_) return;
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    if (shadowTex_) glDeleteTextures(1, &shadowTex_);
    shadowFbo_ = shadowTex_ = 0;
    shadowSize_ = size;
    shadowMapFailed_ = false;
    DropStaticShadow();
}

void Renderer3D::SetStaticShadowCache(bool on) {
    staticCacheOn_ = on;
    if (!on) DropStaticShadow();
}

void Renderer3D::DropStaticShadow() {
    if (static_.fbo) glDeleteFramebuffers(1, &static_.fbo);
    if (static_.depth) glDeleteRenderbuffers(1, &static_.depth);
    static_ = StaticShadow{};
}

// Made by the first frame with shadows, like the live map: the margin shrinks to what the driver
// allows, and without room for one the still casters are drawn every frame as before.
bool Renderer3D::StaticShadowReady() {
    if (static_.fbo) return true;
    if (static_.failed) return false;
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
    int margin = std::min(static_cast<int>(static_cast<float>(shadowSize_) * kStaticMargin),
                          (static_cast<int>(maxSize) - shadowSize_) / 2);
    // An odd size would put the live map half a texel off the still one's grid.
    if (margin < shadowSize_ / 16 || shadowSize_ % 2) {
        static_.failed = true;
        return false;
    }
    static_.size = shadowSize_ + 2 * margin;
    glGenRenderbuffers(1, &static_.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, static_.depth);
    // The live map's format, so the copy between them is a plain one; 16 bits over the maps'
    // 400 m of depth are steps of 6 mm, well under the casters' depth offset.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, static_.size, static_.size);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glGenFramebuffers(1, &static_.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, static_.fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, static_.depth);
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (!complete) {
        DropStaticShadow();
        static_.failed = true;
        return false;
    }
    return true;
}

// The map itself is made by the first frame with shadows.
bool Renderer3D::ShadowMapReady() {
    if (shadowFbo_) return true;
    if (shadowMapFailed_) return false;
    const int size = shadowSize_;
    if (shadowTex_) glDeleteTextures(1, &shadowTex_);
    glGenTextures(1, &shadowTex_);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        // No shadows rather than no game.
        glDeleteFramebuffers(1, &shadowFbo_);
        shadowFbo_ = 0;
        shadowMapFailed_ = true;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    return shadowFbo_ != 0;
}

void Renderer3D::SetResolutionScale(float scale) { resolutionScale_ = std::clamp(scale, 0.25f, 1.0f); }

bool Renderer3D::SceneTarget(int width, int height) {
    if (width == sceneWidth_ && height == sceneHeight_ && sceneFbo_) return true;
    if (!sceneFbo_) {
        glGenFramebuffers(1, &sceneFbo_);
        glGenRenderbuffers(1, &sceneColour_);
        glGenRenderbuffers(1, &sceneDepth_);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, sceneColour_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColour_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
    sceneWidth_ = width;
    sceneHeight_ = height;
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) return true;
    // Full resolution rather than no picture.
    glDeleteFramebuffers(1, &sceneFbo_);
    glDeleteRenderbuffers(1, &sceneColour_);
    glDeleteRenderbuffers(1, &sceneDepth_);
    sceneFbo_ = sceneColour_ = sceneDepth_ = 0;
    sceneWidth_ = sceneHeight_ = 0;
    return false;
}

bool Renderer3D::HasDepth(unsigned framebuffer) {
    GLint type = GL_NONE;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, framebuffer ? GL_DEPTH_ATTACHMENT : GL_DEPTH,
                                          GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
    return type != GL_NONE;
}

const GpuMesh& Renderer3D::Primitive(PrimitiveShape shape) const { return *primitives_[static_cast<int>(shape)]; }

const GpuMesh& Renderer3D::DetailFor(const GpuMesh& mesh, float pixelRadius) const {
    // The rings' corners stay within about a pixel and a half of the true outline.
    if (pixelRadius >= 40) return mesh;
    const int level = pixelRadius >= 10 ? 0 : 1;
    const PrimitiveShape round[3] = {PrimitiveShape::Sphere, PrimitiveShape::Cylinder, PrimitiveShape::Capsule};
    for (int i = 0; i < 3; ++i)
        if (&mesh == primitives_[static_cast<int>(round[i])].get()) return *coarse_[i][level];
    return mesh;
}

void Renderer3D::RenderHidden(Float3 colour, int width, int height) {
    stats_ = {};
    if (width <= 0 || height <= 0) return;
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(colour.x, colour.y, colour.z, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void Renderer3D::Render(const RenderFrame& frame, int width, int height) {
    stats_ = {};
    if (width <= 0 || height <= 0) return;
    GLint screenFbo = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &screenFbo);
    using Clock = std::chrono::steady_clock;
    auto since = [](Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); };
    auto started = Clock::now();
    auto lap = [&](double& into) {
        if (!profiling_) return;
        glFinish();
        into = since(started);
        started = Clock::now();
    };
    Mat4 shadowMatrix;
    bool shadows = DrawShadowMap(frame, shadowMatrix);
    lap(stats_.shadowMs);
    // Below full resolution the view is drawn into a smaller picture of its own and stretched
    // onto the window afterwards; the interface is drawn over it at the window's resolution. The
    // window has no depth buffer (it would be one more window-sized buffer that only the sharpest
    // quality uses), so at full resolution the view has a picture of its own too, copied over.
    const int screenWidth = width, screenHeight = height;
    bool scaled = false;
    if (resolutionScale_ < 0.999f || !HasDepth(static_cast<unsigned>(screenFbo))) {
        const float scale = resolutionScale_ < 0.999f ? resolutionScale_ : 1.0f;
        int w = std::max(1, static_cast<int>(std::lround(width * scale)));
        int h = std::max(1, static_cast<int>(std::lround(height * scale)));
        if (SceneTarget(w, h)) {
            scaled = true;
            width = w;
            height = h;
        }
    }
    stats_.viewWidth = width;
    stats_.viewHeight = height;
    glBindFramebuffer(GL_FRAMEBUFFER, scaled ? sceneFbo_ : static_cast<GLuint>(screenFbo));
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);  // whatever drew last (the interface) may have left a clip box
    const auto& cam = frame.camera;
    const Float3 horizon = frame.customSky ? frame.skyHorizon : HorizonColour(cam.background);
    glClearColor(horizon.x, horizon.y, horizon.z, 1);  // the sky below the horizon (see SkyGrid)
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    float fov = std::clamp(cam.fieldOfView, 1.0f, 179.0f);
    float nearClip = std::max(cam.nearClip, 0.01f), farClip = std::max(cam.farClip, nearClip + 0.1f);
    Mat4 viewProj =
        Mat4::PerspectiveLH(fov, static_cast<float>(width) / static_cast<float>(height), nearClip, farClip) *
        Mat4::ViewFrom(cam.position, cam.rotation);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glFrontFace(GL_CW);  // the world's clockwise front faces; the z flip keeps them clockwise on screen
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    glActiveTexture(GL_TEXTURE0);

    // Nearest lights win when there are more than the frame takes.
    std::vector<const RenderFrame::PointLight*> lights;
    for (const auto& l : frame.lights)
        if (l.intensity > 0 && l.range > 0) lights.push_back(&l);
    if (lights.size() > static_cast<size_t>(kMaxLights)) {
        std::partial_sort(lights.begin(), lights.begin() + kMaxLights, lights.end(), [&](auto* a, auto* b) {
            return (a->position - cam.position).Length() < (b->position - cam.position).Length();
        });
        lights.resize(kMaxLights);
    }
    stats_.lights = static_cast<int>(lights.size());

    // What the whole frame shares, set once in each of the two mesh programs.
    struct MeshUniforms {
        int model, normal, colour, unlit, twoSided, lightCount, lightPos, lightColour, textured;
        DrawLights bound;
        bool texturedOn;
    };
    Float3 sunDir = frame.sun.direction.Normalized();
    Float3 sunCol = frame.hasSun ? frame.sun.colour * frame.sun.intensity : Float3{0, 0, 0};
    auto frameUniforms = [&](ShaderProgram& p) {
        p.Use();
        glUniformMatrix4fv(p.Uniform("uViewProj"), 1, GL_FALSE, viewProj.m);
        glUniform3f(p.Uniform("uSunDir"), sunDir.x, sunDir.y, sunDir.z);
        glUniform3f(p.Uniform("uSunColour"), sunCol.x, sunCol.y, sunCol.z);
        glUniform3f(p.Uniform("uAmbient"), frame.ambient.x, frame.ambient.y, frame.ambient.z);
        glUniform3f(p.Uniform("uCameraPos"), cam.position.x, cam.position.y, cam.position.z);
        glUniform3f(p.Uniform("uFogColour"), frame.fog.colour.x, frame.fog.colour.y, frame.fog.colour.z);
        glUniform2f(p.Uniform("uFogRange"), frame.fog.start, frame.fog.end);
        glUniform1i(p.Uniform("uFogOn"), frame.fog.enabled ? 1 : 0);
        glUniform2f(p.Uniform("uClip"), nearClip, farClip);
        glUniform1i(p.Uniform("uShadowMap"), 1);
        glUniform1i(p.Uniform("uAlbedo"), 0);
        glUniform1f(p.Uniform("uWindowGlow"), frame.windowGlow);
        glUniform1i(p.Uniform("uTextured"), 0);
        glUniformMatrix4fv(p.Uniform("uShadowMat"), 1, GL_FALSE, shadowMatrix.m);
        MeshUniforms u{p.Uniform("uModel"),      p.Uniform("uNormalMat"),    p.Uniform("uColour"),
                       p.Uniform("uUnlit"),      p.Uniform("uTwoSided"),     p.Uniform("uLightCount"),
                       p.Uniform("uLightPosRange"), p.Uniform("uLightColour"), p.Uniform("uTextured"),
                       DrawLights{}, false};
        if (u.lightCount >= 0) glUniform1i(u.lightCount, 0);
        return u;
    };
    ShaderProgram& plainShader = MeshShader(false, shadows);
    ShaderProgram& lampShader = MeshShader(true, shadows);
    MeshUniforms plain = frameUniforms(plainShader), lamps = frameUniforms(lampShader);
    const ShaderProgram* inUse = &lampShader;

    auto useLights = [&](const DrawLights& dl, MeshUniforms& u) {
        if (dl == u.bound) return;
        float posRange[DrawLights::kMax * 4] = {}, colours[DrawLights::kMax * 4] = {};
        for (int i = 0; i < dl.count; ++i) {
            const auto& l = *lights[static_cast<size_t>(dl.index[i])];
            posRange[i * 4 + 0] = l.position.x;
            posRange[i * 4 + 1] = l.position.y;
            posRange[i * 4 + 2] = l.position.z;
            posRange[i * 4 + 3] = l.range;
            colours[i * 4 + 0] = l.colour.x * l.intensity;
            colours[i * 4 + 1] = l.colour.y * l.intensity;
            colours[i * 4 + 2] = l.colour.z * l.intensity;
        }
        glUniform4fv(u.lightPos, dl.count, posRange);
        glUniform4fv(u.lightColour, dl.count, colours);
        glUniform1i(u.lightCount, dl.count);
        u.bound = dl;
    };

    bool cullOn = false;
    glDisable(GL_CULL_FACE);
    unsigned boundTexture = 0;  // on unit 0, shared by both programs
    auto drawOne = [&](const Visible& v) {
        const RenderFrame::Draw& d = *v.draw;
        const GpuMesh& mesh = *v.mesh;
        DrawLights dl;
        if (!d.unlit) dl = DrawLights::Pick(lights, v.centre, v.radius, cam.position);
        // Draws no lamp reaches take the program without the lamp loop.
        ShaderProgram& program = dl.count ? lampShader : plainShader;
        MeshUniforms& u = dl.count ? lamps : plain;
        if (inUse != &program) {
            program.Use();
            inUse = &program;
        }
        if (dl.count) useLights(dl, u);
        if (d.twoSided == cullOn) {
            cullOn = !d.twoSided;
            if (cullOn)
                glEnable(GL_CULL_FACE);
            else
                glDisable(GL_CULL_FACE);
        }
        glUniformMatrix4fv(u.model, 1, GL_FALSE, d.model.m);
        glUniformMatrix4fv(u.normal, 1, GL_FALSE, d.model.NormalMatrix().m);
        glUniform4f(u.colour, d.colour.x, d.colour.y, d.colour.z, d.colour.w);
        glUniform1i(u.unlit, d.unlit ? 1 : 0);
        glUniform1i(u.twoSided, d.twoSided ? 1 : 0);
        if (d.texture && d.texture != boundTexture) {
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, d.texture);
            boundTexture = d.texture;
        }
        if ((d.texture != 0) != u.texturedOn) {
            u.texturedOn = d.texture != 0;
            glUniform1i(u.textured, u.texturedOn ? 1 : 0);
        }
        mesh.Draw();
        ++stats_.draws;
        stats_.triangles += static_cast<int>(mesh.IndexCount() / 3);
    };

    // Cull against the view frustum and the fog with each mesh's bounding sphere, then draw opaque meshes
    // near to far so the depth test spares the software rasteriser most hidden pixels.
    Float3 camFwd = cam.rotation.Rotate({0, 0, 1}), camRight = cam.rotation.Rotate({1, 0, 0}),
           camUp = cam.rotation.Rotate({0, 1, 0});
    float tanY = std::tan(fov * 3.14159265f / 360.0f),
          tanX = tanY * static_cast<float>(width) / static_cast<float>(height);
    float secY = std::sqrt(1 + tanY * tanY), secX = std::sqrt(1 + tanX * tanX);
    auto visible = [&](const RenderFrame::Draw& d, float& depth, Float3& centre, float& r) {
        centre = d.model.TransformPoint(d.mesh->BoundsCentre());
        Float3 c = centre - cam.position;
        float sx = d.model.Column(0).Length(), sy = d.model.Column(1).Length(), sz = d.model.Column(2).Length();
        r = d.mesh->BoundsRadius() * std::max(sx, std::max(sy, sz));
        depth = c.Dot(camFwd);
        if (depth + r < nearClip || depth - r > farClip) return false;
        // Wholly past the end of the fog it would only be fog colour: the sky shows instead.
        if (frame.fog.enabled && depth - r > frame.fog.end) return false;
        if (std::fabs(c.Dot(camRight)) > depth * tanX + r * secX) return false;
        if (std::fabs(c.Dot(camUp)) > depth * tanY + r * secY) return false;
        return true;
    };
    // Screen pixels a metre covers at a depth of one metre.
    const float pixelsPerMetre = 0.5f * static_cast<float>(height) / tanY;
    opaque_.clear();
    blended_.clear();
    for (const auto& d : frame.draws) {
        if (!d.mesh || d.mesh->Empty()) continue;
        Visible v{0, &d, {}, 0};
        if (!visible(d, v.depth, v.centre, v.radius)) continue;
        if (d.drawDistance > 0 && (v.centre - cam.position).Length() - v.radius > d.drawDistance) {
            ++stats_.tooFar;
            continue;
        }
        // Depth along the view, not distance: nearer the edges a mesh looks larger, never smaller.
        v.pixels = v.depth > v.radius ? v.radius * pixelsPerMetre / v.depth : 1e9f;
        if (v.pixels < kMinPixelRadius) {
            ++stats_.tooSmall;
            continue;
        }
        v.mesh = &DetailFor(*d.mesh, v.pixels);
        if (d.transparent || d.colour.w < 0.999f) {
            v.depth = (d.model.Column(3) - cam.position).Length();
            blended_.push_back(v);
        } else {
            opaque_.push_back(v);
        }
    }
    // Near to far, so the depth test spares the software rasteriser most hidden pixels; by the far
    // side of each bounding sphere, so a large mesh the camera stands in comes after the smaller
    // ones in front of it. What casts no shadow (the ground's flat layers, mostly) goes after what
    // does, so the buildings standing on it hide the ground behind them before it is shaded, and
    // the higher layer first (the pavement before the asphalt under it).
    for (Visible& v : opaque_) {
        v.order = v.depth + v.radius;
        v.ground = !v.draw->castsShadow;
        v.top = v.draw->model.TransformPoint({0, v.draw->mesh->BoundsTop(), 0}).y;
    }
    std::sort(opaque_.begin(), opaque_.end(), [](const Visible& a, const Visible& b) {
        if (a.ground != b.ground) return b.ground;
        if (a.ground && a.top != b.top) return a.top > b.top;
        return a.order < b.order;
    });
    // In three pieces of about equal triangles for a software rasteriser (see SetSplitSubmission).
    constexpr long kPieces = 3;
    long total = 0, sent = 0, piece = 1;
    if (splitSubmission_)
        for (const Visible& v : opaque_) total += static_cast<long>(v.mesh->IndexCount());
    for (const Visible& v : opaque_) {
        drawOne(v);
        if (!splitSubmission_ || piece >= kPieces) continue;
        sent += static_cast<long>(v.mesh->IndexCount());
        if (sent * kPieces >= total * piece) {
            glFlush();
            ++piece;
        }
    }
    lap(stats_.opaqueMs);

    // The sky after the opaque meshes, at the far plane, above the horizon: only the pixels they
    // left there are shaded.
    sky_.clear();
    SkyGrid(camRight, camUp, camFwd, tanX, tanY, horizon,
            frame.customSky ? frame.skyZenith : ZenithColour(cam.background), sky_);
    if (!sky_.empty()) {
        glDisable(GL_CULL_FACE);
        cullOn = false;
        glDepthMask(GL_FALSE);
        // The particle program draws the cells as they are: at the far plane (no transform), the
        // sprite's middle (fully opaque), no fog.
        UseParticlesUntransformed();
        inUse = &particleShader_;
        glBindVertexArray(skyVao_);
        glBindBuffer(GL_ARRAY_BUFFER, skyVbo_);
        StreamVertices(sky_.data(), sky_.size() * sizeof(float), skyVboBytes_);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(sky_.size() / 9));
        glDepthMask(GL_TRUE);
    }

    if (!blended_.empty()) {
        std::sort(blended_.begin(), blended_.end(),
                  [](const Visible& a, const Visible& b) { return a.depth > b.depth; });
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        for (const Visible& v : blended_) drawOne(v);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }

    DrawParticles(frame, viewProj);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    if (fade_.w > 0.001f) {
        // One triangle over the whole view in the fade's colour, through the particle program as
        // the sky is (untransformed, the sprite's opaque middle, no fog): no program of its own.
        const float a = std::min(fade_.w, 1.0f);
        const float cover[27] = {-1, -1, 0, 0.5f, 0.5f, fade_.x, fade_.y, fade_.z, a,
                                 3,  -1, 0, 0.5f, 0.5f, fade_.x, fade_.y, fade_.z, a,
                                 -1, 3,  0, 0.5f, 0.5f, fade_.x, fade_.y, fade_.z, a};
        UseParticlesUntransformed();
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glBindVertexArray(fadeVao_);
        glBindBuffer(GL_ARRAY_BUFFER, fadeVbo_);
        StreamVertices(cover, sizeof cover, fadeVboBytes_);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    lap(stats_.afterOpaqueMs);
    if (scaled) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(screenFbo));
        const bool same = width == screenWidth && height == screenHeight;
        glBlitFramebuffer(0, 0, width, height, 0, 0, screenWidth, screenHeight, GL_COLOR_BUFFER_BIT,
                          same ? GL_NEAREST : GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(screenFbo));
        glViewport(0, 0, screenWidth, screenHeight);
    }
    lap(stats_.stretchMs);
    stats_.viewMs = stats_.opaqueMs + stats_.afterOpaqueMs + stats_.stretchMs;
}

bool Renderer3D::DrawShadowMap(const RenderFrame& frame, Mat4& shadowMatrix) {
    if (!frame.shadows.enabled || !frame.hasSun || frame.sun.intensity <= 0) return false;
    Float3 dir = frame.sun.direction.Normalized();
    if (dir.Length() < 0.5f || dir.y > -0.05f) return false;  // a sun at or below the horizon casts none here
    if (!ShadowMapReady()) return false;
    if (!depthShader_.Id()) depthShader_.Build("shadow depth", kDepthVs, kDepthFs);
    const auto& cam = frame.camera;
    const float r = std::clamp(frame.shadows.radius, 5.0f, 500.0f);
    Float3 fwd = cam.rotation.Rotate({0, 0, 1});
    Float3 centre = cam.position + Float3{fwd.x, 0, fwd.z}.Normalized() * (r * 0.6f);
    const float back = 250, depthRange = back + 150;
    const int size = shadowSize_;
    // The map moves in whole texels only, so shadow edges stand still while the camera moves; the
    // still casters' map lies on the same grid, so the live map is a square of its texels.
    const float texel = 2 * r / static_cast<float>(size);
    const bool cache = staticCacheOn_ && StaticShadowReady();
    StaticShadow& st = static_;
    // A sun turned by less than about half a degree keeps the map's direction: its shadows would
    // move by less than a texel or two over the area.
    constexpr float kSunTurnCos = 0.99996f;
    if (st.valid && (!cache || st.radius != r || st.liveSize != size || dir.Dot(st.dir) < kSunTurnCos)) st.valid = false;
    if (st.valid) dir = st.dir;
    QuatF rot = Mat4::LookRotation(dir, std::fabs(dir.y) > 0.99f ? Float3{0, 0, 1} : Float3{0, 1, 0});
    Float3 right = rot.Rotate({1, 0, 0}), up = rot.Rotate({0, 1, 0});
    const long lx = std::lround(centre.Dot(right) / texel), ly = std::lround(centre.Dot(up) / texel);
    const long margin = (st.size - size) / 2;
    const float along = centre.Dot(dir) - back;
    // Past the margin the live map would leave the still one; far up or down the range of depths
    // would no longer hold what stands around the camera.
    if (st.valid && (std::labs(lx - st.cx) > margin || std::labs(ly - st.cy) > margin || std::fabs(along - st.along) > 50))
        st.valid = false;
    auto lightView = [&](long cx, long cy, float alongDir, float half) {
        LightView v;
        Float3 eye = right * (static_cast<float>(cx) * texel) + up * (static_cast<float>(cy) * texel) + dir * alongDir;
        v.view = Mat4::ViewFrom(eye, rot);
        v.viewProj = Mat4::OrthoLH(half, half, 1, depthRange) * v.view;
        v.half = half;
        return v;
    };
    // A caster is drawn as coarse as its size in the map's texels allows, as the view draws small
    // things; one smaller than a texel would mark none but by chance.
    auto drawCaster = [&](int uModel, const RenderFrame::Draw& d, float br) {
        const float texels = br / texel;
        if (texels < kMinPixelRadius) return;
        glUniformMatrix4fv(uModel, 1, GL_FALSE, d.model.m);
        DetailFor(*d.mesh, texels).Draw();
        ++stats_.shadowCasters;
    };

    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    depthShader_.Use();
    const int uModel = depthShader_.Uniform("uModel"), uLightViewProj = depthShader_.Uniform("uLightViewProj");

    // The still map holds exactly the still casters over its area, or it is drawn again: one gone,
    // moved or come to rest since changes the set. Each thing does that at most twice (the
    // gatherer never trusts a thing again that moved after standing still).
    struct Still {
        uint64_t key;
        const RenderFrame::Draw* draw;
        float radius;
    };
    std::vector<Still> still;
    auto gatherStill = [&](const LightView& v) {
        still.clear();
        float br = 0;
        for (const auto& d : frame.draws)
            if (d.staticId && CastsSunShadow(d) && v.Holds(d, br)) still.push_back({ShadowKey(d), &d, br});
        std::sort(still.begin(), still.end(), [](const Still& a, const Still& b) { return a.key < b.key; });
        still.erase(std::unique(still.begin(), still.end(), [](const Still& a, const Still& b) { return a.key == b.key; }),
                    still.end());
    };
    if (cache && st.valid) {
        gatherStill(lightView(st.cx, st.cy, st.along, texel * static_cast<float>(st.size) / 2));
        st.valid = still.size() == st.keys.size() &&
                   std::equal(still.begin(), still.end(), st.keys.begin(), [](const Still& a, uint64_t k) { return a.key == k; });
    }
    if (cache && !st.valid) {
        st.dir = dir;
        st.radius = r;
        st.liveSize = size;
        st.cx = lx;
        st.cy = ly;
        st.along = along;
        LightView v = lightView(st.cx, st.cy, st.along, texel * static_cast<float>(st.size) / 2);
        gatherStill(v);
        st.keys.clear();
        glBindFramebuffer(GL_FRAMEBUFFER, st.fbo);
        glViewport(0, 0, st.size, st.size);
        glClear(GL_DEPTH_BUFFER_BIT);
        glUniformMatrix4fv(uLightViewProj, 1, GL_FALSE, v.viewProj.m);
        for (const Still& c : still) {
            st.keys.push_back(c.key);
            drawCaster(uModel, *c.draw, c.radius);
            ++stats_.staticShadowCasters;
        }
        st.valid = true;
        stats_.staticShadowRedrawn = true;
    }

    const LightView live = lightView(lx, ly, cache ? st.along : along, r);
    Mat4 bias;
    bias.m[0] = bias.m[5] = bias.m[10] = 0.5f;
    bias.m[12] = bias.m[13] = bias.m[14] = 0.5f;
    shadowMatrix = bias * live.viewProj;

    glDepthMask(GL_TRUE);
    if (cache) {
        // The live map starts as its square of the still one: the same texels, the same depths.
        const GLint ox = static_cast<GLint>(lx - size / 2 - (st.cx - st.size / 2));
        const GLint oy = static_cast<GLint>(ly - size / 2 - (st.cy - st.size / 2));
        glBindFramebuffer(GL_READ_FRAMEBUFFER, st.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, shadowFbo_);
        glBlitFramebuffer(ox, oy, ox + size, oy + size, 0, 0, size, size, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, size, size);
    if (!cache) glClear(GL_DEPTH_BUFFER_BIT);
    glUniformMatrix4fv(uLightViewProj, 1, GL_FALSE, live.viewProj.m);
    float br = 0;
    for (const auto& d : frame.draws)
        if ((!cache || !d.staticId) && CastsSunShadow(d) && live.Holds(d, br)) drawCaster(uModel, d, br);
    glDisable(GL_POLYGON_OFFSET_FILL);
    return true;
}

void Renderer3D::UseParticlesUntransformed() {
    particleShader_.Use();
    const Mat4 identity;
    glUniformMatrix4fv(particleShader_.Uniform("uViewProj"), 1, GL_FALSE, identity.m);
    glUniform1i(particleShader_.Uniform("uFogOn"), 0);
}

void Renderer3D::DrawParticles(const RenderFrame& frame, const Mat4& viewProj) {
    const auto& cam = frame.camera;
    Float3 right = cam.rotation.Rotate({1, 0, 0}), up = cam.rotation.Rotate({0, 1, 0});
    Float3 fwd = cam.rotation.Rotate({0, 0, 1});

    struct Sprite {
        Float3 pos;
        float size;
        Float4 colour;
        bool additive;
        float depth;
    };
    std::vector<Sprite> sprites;
    sprites.reserve(frame.particles.size() + frame.lights.size() * 2);
    for (const auto& p : frame.particles)
        sprites.push_back({p.position, p.size, p.colour, p.additive, (p.position - cam.position).Dot(fwd)});
    // A lit police lamp shows as a bright bulb with a halo, so it reads as a lamp from afar.
    for (const auto& l : frame.lights) {
        if (!l.showLamp || l.intensity <= 0 || l.range <= 0) continue;
        float k = std::min(l.intensity, 8.0f) / 8.0f;
        Float4 halo{l.colour.x, l.colour.y, l.colour.z, 0.35f + 0.5f * k};
        sprites.push_back({l.position, 0.6f + 0.6f * k, halo, true, (l.position - cam.position).Dot(fwd)});
        Float4 core{0.6f + 0.4f * l.colour.x, 0.6f + 0.4f * l.colour.y, 0.6f + 0.4f * l.colour.z, 1};
        sprites.push_back({l.position, 0.22f, core, true, (l.position - cam.position).Dot(fwd) - 0.01f});
    }
    if (sprites.empty()) return;
    std::sort(sprites.begin(), sprites.end(), [](const Sprite& a, const Sprite& b) { return a.depth > b.depth; });

    std::vector<float> v;
    v.reserve(sprites.size() * 6 * 9);
    std::vector<std::pair<size_t, bool>> runs;  // vertex count per blend-mode run
    for (const auto& s : sprites) {
        if (s.depth < cam.nearClip) continue;
        if (runs.empty() || runs.back().second != s.additive) runs.emplace_back(0, s.additive);
        Float3 r = right * (s.size * 0.5f), u = up * (s.size * 0.5f);
        Float3 c[4] = {s.pos - r - u, s.pos + r - u, s.pos + r + u, s.pos - r + u};
        float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int k : {0, 1, 2, 0, 2, 3})
            v.insert(v.end(),
                     {c[k].x, c[k].y, c[k].z, uv[k][0], uv[k][1], s.colour.x, s.colour.y, s.colour.z, s.colour.w});
        runs.back().first += 6;
        ++stats_.particles;
    }
    if (v.empty()) return;

    particleShader_.Use();
    glUniformMatrix4fv(particleShader_.Uniform("uViewProj"), 1, GL_FALSE, viewProj.m);
    glUniform3f(particleShader_.Uniform("uCameraPos"), cam.position.x, cam.position.y, cam.position.z);
    glUniform3f(particleShader_.Uniform("uFogColour"), frame.fog.colour.x, frame.fog.colour.y, frame.fog.colour.z);
    glUniform2f(particleShader_.Uniform("uFogRange"), frame.fog.start, frame.fog.end);
    glUniform1i(particleShader_.Uniform("uFogOn"), frame.fog.enabled ? 1 : 0);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    size_t bytes = v.size() * sizeof(float);
    StreamVertices(v.data(), bytes, particleVboBytes_);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    GLint first = 0;
    for (auto& [count, additive] : runs) {
        glBlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        glDrawArrays(GL_TRIANGLES, first, static_cast<GLsizei>(count));
        first += static_cast<GLint>(count);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

}  // namespace sc
