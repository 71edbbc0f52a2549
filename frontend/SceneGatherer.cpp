#include "frontend/SceneGatherer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/fx/Atmosphere.h"
#include "engine/fx/Camera.h"
#include "engine/fx/Light.h"
#include "engine/fx/Mesh.h"
#include "engine/fx/MeshRenderer.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/fx/TextMesh.h"
#include "frontend/TextureCache.h"

namespace sc {

namespace {

Float3 F(Vector3 v) { return {v.x, v.y, v.z}; }
QuatF Q(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
Float4 C(Color c) { return {c.r, c.g, c.b, c.a}; }

bool Finite(Vector3 v) { return Mathf::IsFinite(v); }

}  // namespace

SceneGatherer::~SceneGatherer() = default;

const GpuMesh* SceneGatherer::MeshFor(const std::shared_ptr<Mesh>& mesh, const std::string* file) {
    if (!mesh) return nullptr;
    auto& slot = meshes_[mesh.get()];
    if (slot.source.lock() != mesh) slot = CachedMesh{};  // a new mesh at a recycled address
    slot.source = mesh;
    slot.lastFrame = frameNo_;
    if (!slot.gpu || slot.version != mesh->version()) {
        // A mesh file's arrays went with its last upload; a new one reads them back.
        if (mesh->ArraysReleased() && !(file && MeshRenderer::ReadMeshFile(*file, *mesh))) {
            meshes_.erase(mesh.get());
            return nullptr;
        }
        MeshData d;
        d.positions.reserve(mesh->vertices.size());
        for (const auto& v : mesh->vertices) d.positions.push_back(F(v));
        if (mesh->normals.size() == mesh->vertices.size())
            for (const auto& n : mesh->normals) d.normals.push_back(F(n));
        else
            d.normals.assign(mesh->vertices.size(), {0, 1, 0});
        if (mesh->colors.size() == mesh->vertices.size())
            for (const auto& c : mesh->colors) d.colours.push_back(C(c));
        if (mesh->uv.size() == mesh->vertices.size())
            for (const auto& t : mesh->uv) d.uvs.push_back({t.x, t.y});
        d.indices.reserve(mesh->triangles.size());
        for (int i : mesh->triangles) d.indices.push_back(i < 0 ? 0xffffffffu : static_cast<uint32_t>(i));
        if (!slot.gpu) slot.gpu = std::make_unique<GpuMesh>();
        slot.gpu->Upload(d);  // indices out of range are dropped there
        slot.version = mesh->version();
        // A mesh file's geometry never changes: the GPU's copy is the one kept.
        if (file) mesh->ReleaseArrays();
    }
    return slot.gpu.get();
}

bool SceneGatherer::Gather(Engine&, RenderFrame& frame) {
    ++frameNo_;
    frame.Clear();
    if (!quad_) {
        MeshData q;
        // Facing the camera that looks along +z, as a quad primitive does.
        q.positions = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
        q.normals.assign(4, {0, 0, -1});
        q.indices = {0, 1, 2, 0, 2, 3};
        q.FixWinding();
        quad_ = std::make_unique<GpuMesh>();
        quad_->Upload(q);
    }

    Camera* cam = Camera::main();
    if (cam) {
        Transform* t = cam->transform();
        frame.camera.position = F(t->position());
        frame.camera.rotation = Q(t->rotation());
        frame.camera.fieldOfView = cam->fieldOfView;
        frame.camera.nearClip = cam->nearClipPlane;
        frame.camera.farClip = cam->farClipPlane;
        lastBackground_ = C(cam->backgroundColor);
        // Fog fades into the sky colour and ends well before the far plane.
        frame.fog.enabled = true;
        frame.fog.colour = Renderer3D::HorizonColour(lastBackground_);
        frame.fog.end = std::min(cam->farClipPlane * 0.9f, 450.0f);
        frame.fog.start = frame.fog.end * 0.25f;
    }
    frame.camera.background = lastBackground_;

    // The time of day: the first enabled atmosphere on an active object.
    const Atmosphere* air = nullptr;
    for (Atmosphere* a : FindObjectsOfType<Atmosphere>())
        if (a->enabled()) {
            air = a;
            break;
        }
    frame.customSky = air != nullptr;
    frame.windowGlow = air ? air->windowGlow : 0.0f;
    if (air) {
        frame.skyHorizon = {air->skyHorizon.r, air->skyHorizon.g, air->skyHorizon.b};
        frame.skyZenith = {air->skyZenith.r, air->skyZenith.g, air->skyZenith.b};
        frame.fog.colour = {air->fogColor.r, air->fogColor.g, air->fogColor.b};
        frame.fog.end = std::max(std::min(air->fogEnd, frame.camera.farClip), 1.0f);
        frame.fog.start = std::clamp(air->fogStart, 0.0f, frame.fog.end);
        frame.camera.background = {air->skyHorizon.r, air->skyHorizon.g, air->skyHorizon.b, 1};
        frame.ambient = {air->ambient.r, air->ambient.g, air->ambient.b};
    } else {
        frame.ambient = RenderFrame{}.ambient;
    }
    const bool lampsOn = air && air->streetLamps;

    const Light* sun = nullptr;
    // Each kind of component the view draws, from the engine's kept answers (they change only when
    // the objects do) rather than every component of every object cast four ways each frame.
    for (MeshRenderer* mr : FoundObjectsOfType<MeshRenderer>(false)) {
        if (!mr->enabled()) continue;
        GameObject* go = mr->gameObject();
        const GpuMesh* mesh = nullptr;
        switch (mr->primitive) {
            case PrimitiveType::None:
                mesh = MeshFor(mr->mesh, mr->FromFile() ? &mr->meshFile : nullptr);
                break;
            case PrimitiveType::Box:
                mesh = &renderer_.Primitive(PrimitiveShape::Box);
                break;
            case PrimitiveType::Cylinder:
                mesh = &renderer_.Primitive(PrimitiveShape::Cylinder);
                break;
            case PrimitiveType::Sphere:
                mesh = &renderer_.Primitive(PrimitiveShape::Sphere);
                break;
            case PrimitiveType::Capsule:
                mesh = &renderer_.Primitive(PrimitiveShape::Capsule);
                break;
            case PrimitiveType::Plane:
                mesh = &renderer_.Primitive(PrimitiveShape::Plane);
                break;
            case PrimitiveType::Quad:
                mesh = quad_.get();
                break;
        }
        if (!mesh) continue;
        Transform* t = go->transform();
        Vector3 p = t->position(), s = t->lossyScale();
        if (!Finite(p) || !Finite(s)) continue;  // a broken transform must not poison the frame
        RenderFrame::Draw d;
        d.mesh = mesh;
        d.model = Mat4::TRS(F(p), Q(t->rotation()), F(s));
        d.colour = C(mr->color);
        d.unlit = mr->unlit;
        d.castsShadow = mr->castShadows && !mr->unlit;
        d.drawDistance = std::isfinite(mr->drawDistance) ? std::max(0.0f, mr->drawDistance) : 0.0f;
        bool custom = mr->primitive == PrimitiveType::None;
        if (mr->FromFile()) {
            // Content meshes are closed, wound like the primitives, and opaque.
            d.twoSided = false;
            d.transparent = false;
            if (textures_ && !mr->texture.empty()) d.texture = textures_->GetSurface(mr->texture);
        } else {
            d.twoSided = custom || mr->primitive == PrimitiveType::Quad;
            // Meshes built in code carry their own alpha (skid marks fade along the strip).
            d.transparent = custom && mr->mesh && !mr->mesh->colors.empty();
        }
        // The city and its props never move; the bike, the cars and the people do. A thing that
        // stood still and then moved (a parked car driven off) or went out of sight for a while
        // (hidden, switched off) is not trusted again.
        if (d.castsShadow && (mr->primitive != PrimitiveType::None || mr->FromFile())) {
            const uint64_t id = (static_cast<uint64_t>(mr->HandleSlot()) << 32) | mr->HandleGeneration();
            Stillness& s = still_[id];
            if (s.lastFrame == 0 || s.version != t->version() || s.lastFrame != frameNo_ - 1) {
                if (s.frames >= kStillFrames) s.moved = true;
                s.version = t->version();
                s.frames = 0;
            } else if (s.frames < kStillFrames) {
                ++s.frames;
            }
            s.lastFrame = frameNo_;
            if (!s.moved && s.frames >= kStillFrames) d.staticId = id;
        }
        frame.draws.push_back(d);
    }
    for (Light* light : FoundObjectsOfType<Light>(false)) {
        if (!light->enabled()) continue;
        GameObject* go = light->gameObject();
        if (light->type == LightType::Directional) {
            if (!sun || light->intensity > sun->intensity) sun = light;
        } else if (light->intensity > 0 && light->range > 0 && (lampsOn || !go->CompareTag("streetlamp"))) {
            Vector3 p = go->transform()->position();
            if (!Finite(p)) continue;
            // Small lights are lamps on things (police bar, brake lights) and show their
            // bulb; wide ones only light the place.
            frame.lights.push_back({F(p),
                                    {light->color.r, light->color.g, light->color.b},
                                    std::min(light->intensity, 8.0f),
                                    light->range,
                                    light->range <= 20});
        }
    }
    for (TextMesh* tm : FoundObjectsOfType<TextMesh>(false)) {
        if (!tm->enabled()) continue;
        GameObject* go = tm->gameObject();
        Vector3 p = go->transform()->position();
        if (tm->text.empty() || !Finite(p)) continue;
        float h = 0.1f * tm->characterSize * static_cast<float>(tm->fontSize > 0 ? tm->fontSize : 10) *
                  std::fabs(go->transform()->lossyScale().y);
        frame.labels.push_back({F(p), tm->text, C(tm->color), h});
    }
    for (ParticleSystem* ps : FoundObjectsOfType<ParticleSystem>(false)) {
        if (!ps->enabled()) continue;
        for (const auto& pt : ps->particles()) {
            if (!Finite(pt.position)) continue;
            float k = pt.lifetime > 0 ? std::clamp(pt.age / pt.lifetime, 0.0f, 1.0f) : 1.0f;
            Float4 col = C(pt.color);
            col.w *= 1 - k * k;
            frame.particles.push_back({F(pt.position), pt.size * (1 + 0.5f * k), col, false});
        }
    }
    if (sun) {
        frame.hasSun = true;
        frame.sun.direction = Q(sun->transform()->rotation()).Rotate({0, 0, 1});
        frame.sun.colour = {sun->color.r, sun->color.g, sun->color.b};
        frame.sun.intensity = sun->intensity;
        if (air) {
            frame.sun.colour = {frame.sun.colour.x * air->sunColor.r, frame.sun.colour.y * air->sunColor.g,
                                frame.sun.colour.z * air->sunColor.b};
            frame.sun.intensity *= air->sunIntensity;
        }
    } else {
        frame.hasSun = true;  // a scene without a sun still gets the default daylight
    }

    for (auto it = still_.begin(); it != still_.end();)
        if (frameNo_ - it->second.lastFrame > 120)
            it = still_.erase(it);
        else
            ++it;
    // Forget GPU copies of meshes nobody drew for a while.
    for (auto it = meshes_.begin(); it != meshes_.end();)
        if (it->second.source.expired() || frameNo_ - it->second.lastFrame > 120)
            it = meshes_.erase(it);
        else
            ++it;
    return cam != nullptr;
}

}  // namespace sc
