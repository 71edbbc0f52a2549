/*
 * Turns single contact points into strips of quads. Wheel emitters pass points to AddSkidMark,
 * which stores them in a ring and hands back a running index that the emitter returns with its
 * next point, so the sections form a linked strip. LateUpdate then rebuilds the whole mesh at most
 * once a frame, however many points came in.
 */
#include "game/bike/Skidmarks.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/fx/MeshRenderer.h"
#include "engine/physics/WheelCollider.h"
#include "game/bike/WheelSkidmarks.h"

namespace sc {

void Skidmarks::Awake() {
    if (maxMarks < 1) maxMarks = 1;  // a ring of nothing would divide by zero
    skidmarks.assign(static_cast<size_t>(maxMarks), markSection{});
    MeshRenderer* holder = gameObject()->GetComponent<MeshRenderer>();
    if (!holder) holder = gameObject()->AddComponent<MeshRenderer>();
    if (!holder->mesh) {
        holder->mesh = std::make_shared<Mesh>();
        holder->primitive = PrimitiveType::None;
    }
    // Shared with the renderer, so RebuildMesh edits the very mesh that is drawn.
    mesh_ = holder->mesh;
}

void Skidmarks::Start() {
    // the mesh is built in world coordinates
    if (transform()->position() != Vector3::zero()) transform()->SetPosition(Vector3::zero());
}

int Skidmarks::AddSkidMark(Vector3 pos, Vector3 normal, float intensity, int lastIndex) {
    // Covers a call that arrives before Awake has sized the ring.
    if (skidmarks.empty()) skidmarks.assign(static_cast<size_t>(std::max(maxMarks, 1)), markSection{});
    // std::min keeps a NaN here because its comparison is false, so the next test still sees it.
    intensity = std::min(intensity, 1.0f);
    if (!(intensity >= 0.0f)) return -1;  // negative, or NaN
    const int n = static_cast<int>(skidmarks.size());
    // numMarks counts on and is never wrapped; only the slot is. With 1024 slots, mark 1024
    // overwrites slot 0 yet returns 1024.
    markSection& cur = skidmarks[static_cast<size_t>(numMarks % n)];
    cur.pos = pos + normal * groundOffset;
    cur.normal = normal;
    cur.intensity = intensity;
    cur.lastIndex = lastIndex;
    if (lastIndex != -1) {
        markSection& prev = skidmarks[static_cast<size_t>(((lastIndex % n) + n) % n)];
        // Sideways across the travel: moving along +z on flat ground gives side (-1, 0, 0), so at
        // width 0.275 posl lies 0.1375 towards -x.
        const Vector3 side = Vector3::Cross(cur.pos - prev.pos, normal).normalized();
        cur.posl = cur.pos + side * markWidth * 0.5f;
        cur.posr = cur.pos - side * markWidth * 0.5f;
        cur.tangent = {side.x, side.y, side.z, 1.0f};
        // A strip's first section had no direction when it was added, so its edges are filled in
        // only now.
        if (prev.lastIndex == -1) {
            // the strip's first quad has no length
            prev.tangent = cur.tangent;
            prev.posl = cur.pos + side * markWidth * 0.5f;
            prev.posr = cur.pos - side * markWidth * 0.5f;
        }
    }
    updated = true;
    return numMarks++;
}

void Skidmarks::GiveEmitters() {
    // Wheels that already have an emitter are skipped, which makes repeated scans harmless.
    for (WheelCollider* w : FindObjectsOfType<WheelCollider>())
        if (!w->gameObject()->GetComponent<WheelSkidmarks>()) w->gameObject()->AddComponent<WheelSkidmarks>();
}

void Skidmarks::LateUpdate() {
    sinceScan_ += Time::unscaledDeltaTime();
    // skidmake is false until the first pass, which forces a scan without waiting for the period.
    if (!skidmake || sinceScan_ >= kWheelScanPeriod) {
        sinceScan_ = 0;
        GiveEmitters();
    }
    skidmake = true;
    if (!updated) return;
    updated = false;
    RebuildMesh();
}

void Skidmarks::RebuildMesh() {
    if (!mesh_) return;
    Mesh& m = *mesh_;
    const int n = static_cast<int>(skidmarks.size());
    // Until the ring has filled, unused slots must stay out: their lastIndex is 0, not -1, so
    // forms would accept them.
    const int limit = std::min(n, numMarks);
    // Rejects strip starts and sections whose predecessor may be overwritten. With 1024 slots and
    // numMarks 1030 the ring holds marks 6 to 1029, and lastIndex must be above 6. Both passes
    // must use this same test, or the fill would not match the sizes.
    auto forms = [&](const markSection& cur) { return cur.lastIndex != -1 && cur.lastIndex > numMarks - n; };
    size_t segments = 0;
    for (int i = 0; i < limit; ++i) segments += forms(skidmarks[static_cast<size_t>(i)]);
    // sized once; the arrays keep their capacity between rebuilds, so a full ring allocates nothing
    m.vertices.resize(segments * 4);
    m.normals.resize(segments * 4);
    m.tangents.resize(segments * 4);
    m.colors.resize(segments * 4);
    m.uv.resize(segments * 4);
    m.triangles.resize(segments * 6);
    size_t v = 0, t = 0;
    for (int i = 0; i < limit; ++i) {
        const markSection& cur = skidmarks[static_cast<size_t>(i)];
        if (!forms(cur)) continue;
        const markSection& prev = skidmarks[static_cast<size_t>(((cur.lastIndex % n) + n) % n)];
        const int s = static_cast<int>(v);
        m.vertices[v] = prev.posl;
        m.vertices[v + 1] = prev.posr;
        m.vertices[v + 2] = cur.posl;
        m.vertices[v + 3] = cur.posr;
        m.normals[v] = m.normals[v + 1] = prev.normal;
        m.normals[v + 2] = m.normals[v + 3] = cur.normal;
        m.tangents[v] = m.tangents[v + 1] = prev.tangent;
        m.tangents[v + 2] = m.tangents[v + 3] = cur.tangent;
        // Black with the intensity as alpha, so a strip fades smoothly between sections.
        m.colors[v] = m.colors[v + 1] = Color(0, 0, 0, prev.intensity);
        m.colors[v + 2] = m.colors[v + 3] = Color(0, 0, 0, cur.intensity);
        m.uv[v] = Vector2(0, 0);
        m.uv[v + 1] = Vector2(1, 0);
        m.uv[v + 2] = Vector2(0, 1);
        m.uv[v + 3] = Vector2(1, 1);
        // Two triangles with the same winding that share the edge s+1 to s+2; for s = 4 they are
        // 4, 6, 5 and 6, 7, 5.
        m.triangles[t] = s;
        m.triangles[t + 1] = s + 2;
        m.triangles[t + 2] = s + 1;
        m.triangles[t + 3] = s + 2;
        m.triangles[t + 4] = s + 3;
        m.triangles[t + 5] = s + 1;
        v += 4;
        t += 6;
    }
    m.MarkChanged();
    m.RecalculateBounds();
}

}  // namespace sc
