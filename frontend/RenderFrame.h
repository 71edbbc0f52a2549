#pragma once
// What one frame of the 3D view consists of, gathered from the scenes by SceneGatherer (or built
// by hand in tests). Plain records in world coordinates; no GL here.

#include <cstdint>
#include <string>
#include <vector>

#include "frontend/Mat4.h"

namespace sc {

class GpuMesh;

struct RenderFrame {
    struct Camera {
        Float3 position{0, 1, -10};
        QuatF rotation{};
        float fieldOfView = 60;  // vertical, degrees
        float nearClip = 0.3f, farClip = 1000;
        Float4 background{0.55f, 0.68f, 0.82f, 1};
    };
    struct Sun {
        Float3 direction = Float3{0.3f, -1, 0.5f}.Normalized();  // the way the light travels
        Float3 colour{1, 0.96f, 0.88f};
        float intensity = 1;
    };
    struct Fog {
        bool enabled = true;
        Float3 colour{0.55f, 0.68f, 0.82f};
        float start = 60, end = 400;
    };
    struct PointLight {
        Float3 position;
        Float3 colour{1, 1, 1};
        float intensity = 1;
        float range = 10;
        bool showLamp = true;  // draws the glowing bulb itself, not only its light
    };
    struct Draw {
        const GpuMesh* mesh = nullptr;
        Mat4 model;
        Float4 colour{1, 1, 1, 1};
        bool transparent = false;  // blended, drawn after the opaque ones, far to near
        bool twoSided = false;
        bool unlit = false;
        bool castsShadow = true;
        unsigned texture = 0;  // GL texture sampled with the mesh's UVs; 0 = none
        float drawDistance = 0;  // not drawn where its bounding sphere lies wholly farther; 0 = any
        // Nonzero for a caster that stands still (the scene's buildings and props): the renderer
        // keeps its shadow in a map drawn once rather than every frame. The same object keeps the
        // same id; moving it, changing its mesh or dropping it makes the map draw again.
        uint64_t staticId = 0;
    };
    struct Particle {
        Float3 position;
        float size = 0.5f;
        Float4 colour{1, 1, 1, 1};
        bool additive = false;
    };

    // Text placed in the world, drawn flat towards the screen at its projected place.
    struct Label {
        Float3 position;
        std::string text;
        Float4 colour{1, 1, 1, 1};
        float height = 1;  // letter height in metres
    };

    Camera camera;
    Sun sun;
    bool hasSun = true;
    Float3 ambient{0.38f, 0.4f, 0.45f};
    Fog fog;
    // Sky gradient; without a scene atmosphere it comes from the camera's background colour.
    bool customSky = false;
    Float3 skyHorizon{0.72f, 0.8f, 0.88f}, skyZenith{0.36f, 0.52f, 0.78f};
    float windowGlow = 0;  // lit windows of textured facades (texture alpha below 1)
    // The sun's shadows over an area around the camera.
    struct Shadows {
        bool enabled = true;
        float radius = 45;  // metres around the point the camera looks at
    } shadows;
    std::vector<Draw> draws;
    std::vector<PointLight> lights;
    std::vector<Particle> particles;
    std::vector<Label> labels;

    // Window pixel (top-left origin) and distance along the view of a world point; false when
    // it lies behind the camera.
    bool Project(Float3 world, int width, int height, float& px, float& py, float& depth) const;

    void Clear() {
        labels.clear();
        draws.clear();
        lights.clear();
        particles.clear();
    }
};

}  // namespace sc
