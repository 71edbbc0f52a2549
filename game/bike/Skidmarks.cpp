#include "game/bike/Skidmarks.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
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
    mesh_ = holder->mesh;
}

void Skidmarks::Start() {
    // the mesh is built in world coordinates
    if (transform()->position() != Vector3::zero()) transform()->SetPosition(Vector3::zero());
}

int Skidmarks::AddSkidMark(Vector3 pos, Vector3 normal, float intensity, int lastIndex) {
    if (skidmarks.empty()) skidmarks.assign(static_cast<size_t>(std::max(maxMarks, 1)), markSection{});
    intensity = std::min(intensity, 1.0f);
    if (!(intensity >= 0.0f)) return -1;  // negative, or NaN
    const int n = static_cast<int>(skidmarks.size());
    markSection& cur = skidmarks[static_cast<size_t>(numMarks % n)];
    cur.pos = pos + normal * groundOffset;
    cur.normal = normal;
    cur.intensity = intensity;
    cur.lastIndex = lastIndex;
    if (lastIndex != -1) {
        markSection& prev = skidmarks[static_cast<size_t>(((lastIndex % n) + n) % n)];
        const Vector3 side = Vector3::Cross(cur.pos - prev.pos, normal).normalized();
        cur.posl = cur.pos + side * markWidth * 0.5f;
        cur.posr = cur.pos - side * markWidth * 0.5f;
        cur.tangent = {side.x, side.y, side.z, 1.0f};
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

void Skidmarks::LateUpdate() {
    if (!skidmake) {
        for (WheelCollider* w : FindObjectsOfType<WheelCollider>())
            if (!w->gameObject()->GetComponent<WheelSkidmarks>()) w->gameObject()->AddComponent<WheelSkidmarks>();
    }
    skidmake = true;
    if (!updated) return;
    updated = false;
    RebuildMesh();
}

void Skidmarks::RebuildMesh() {
    if (!mesh_) return;
    Mesh& m = *mesh_;
    m.vertices.clear();
    m.normals.clear();
    m.tangents.clear();
    m.colors.clear();
    m.uv.clear();
    m.triangles.clear();
    const int n = static_cast<int>(skidmarks.size());
    for (int i = 0; i < n && i < numMarks; ++i) {
        const markSection& cur = skidmarks[static_cast<size_t>(i)];
        if (cur.lastIndex == -1 || cur.lastIndex <= numMarks - n) continue;
        const markSection& prev = skidmarks[static_cast<size_t>(((cur.lastIndex % n) + n) % n)];
        const int s = static_cast<int>(m.vertices.size());
        m.vertices.insert(m.vertices.end(), {prev.posl, prev.posr, cur.posl, cur.posr});
        m.normals.insert(m.normals.end(), {prev.normal, prev.normal, cur.normal, cur.normal});
        m.tangents.insert(m.tangents.end(), {prev.tangent, prev.tangent, cur.tangent, cur.tangent});
        m.colors.insert(m.colors.end(), {Color(0, 0, 0, prev.intensity), Color(0, 0, 0, prev.intensity),
                                         Color(0, 0, 0, cur.intensity), Color(0, 0, 0, cur.intensity)});
        m.uv.insert(m.uv.end(), {Vector2(0, 0), Vector2(1, 0), Vector2(0, 1), Vector2(1, 1)});
        m.triangles.insert(m.triangles.end(), {s, s + 2, s + 1, s + 2, s + 3, s + 1});
    }
    m.MarkChanged();
    m.RecalculateBounds();
}

}  // namespace sc
