/*
 * Gathers a scene's fixed colliders into one world-space triangle list for the navigation mesh
 * build. FromScene picks the colliders, turns each into a box or copies its mesh, and computes the
 * bounds at the end. Vertices are only ever appended, so indices handed out earlier stay valid.
 * The adding methods leave min and max alone: whoever fills the geometry by hand must call
 * ComputeBounds afterwards.
 */
#include "engine/nav/NavGeometry.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace sc {

namespace {
// Returns the index of the vertex just added.
int Push(NavGeometry& g, Vector3 p) {
    g.vertices.insert(g.vertices.end(), {p.x, p.y, p.z});
    return g.VertexCount() - 1;
}

bool MovesOrHasBody(const GameObject* go) {
    // The walk starts at the object itself, so a body on it or on any ancestor counts.
    for (const Transform* t = go->transform(); t; t = t->parent())
        if (t->gameObject()->GetComponent<Rigidbody>()) return true;
    return false;
}
}  // namespace

void NavGeometry::AddTriangle(Vector3 a, Vector3 b, Vector3 c) {
    // The corner order is kept, and it decides which way the triangle faces.
    const int i = Push(*this, a), j = Push(*this, b), k = Push(*this, c);
    triangles.insert(triangles.end(), {i, j, k});
}

void NavGeometry::AddBox(const Transform& t, Vector3 center, Vector3 size) {
    const Vector3 h = size * 0.5f;
    int base = VertexCount();
    for (int i = 0; i < 8; ++i) {
        // The bits of i choose the corner's side: bit 0 for x, bit 1 for y, bit 2 for z. Corner 6
        // is thus -x, +y, +z. kFaces relies on this numbering.
        const Vector3 local{center.x + ((i & 1) ? h.x : -h.x), center.y + ((i & 2) ? h.y : -h.y),
                            center.z + ((i & 4) ? h.z : -h.z)};
        Push(*this, t.TransformPoint(local));
    }
    // Recast tells walkable faces by the up part of (b - a) x (c - a): the top must come out up,
    // the bottom down.
    static constexpr int kFaces[6][4] = {
        {2, 6, 7, 3},  // top (+y)
        {0, 1, 5, 4},  // bottom
        {0, 2, 3, 1},  // -z
        {4, 5, 7, 6},  // +z
        {0, 4, 6, 2},  // -x
        {1, 3, 7, 5},  // +x
    };
    for (const auto& f : kFaces) {
        // Each four-cornered face splits along its first diagonal, keeping the winding: the top 2,
        // 6, 7, 3 becomes 2, 6, 7 and 2, 7, 3.
        triangles.insert(triangles.end(), {base + f[0], base + f[1], base + f[2]});
        triangles.insert(triangles.end(), {base + f[0], base + f[2], base + f[3]});
    }
}

void NavGeometry::ComputeBounds() {
    if (vertices.empty()) return;
    // Starting from the first vertex rather than from zero keeps the origin out of the bounds of a
    // level that lies away from it.
    for (int a = 0; a < 3; ++a) min[a] = max[a] = vertices[static_cast<size_t>(a)];
    for (size_t i = 0; i < vertices.size(); i += 3)
        for (size_t a = 0; a < 3; ++a) {
            min[a] = std::min(min[a], vertices[i + a]);
            max[a] = std::max(max[a], vertices[i + a]);
        }
}

NavGeometry NavGeometry::FromScene(const Scene& scene) {
    NavGeometry g;
    for (const auto& owned : scene.Objects()) {
        const GameObject* go = owned.get();
        const auto colliders = go->GetComponents<Collider>();
        if (colliders.empty() || MovesOrHasBody(go)) continue;
        const Transform& t = *go->transform();
        for (const Collider* c : colliders) {
            if (c->isTrigger || !c->enabled()) continue;
            if (auto* b = dynamic_cast<const BoxCollider*>(c)) {
                g.AddBox(t, b->center, b->size);
            } else if (auto* s = dynamic_cast<const SphereCollider*>(c)) {
                const float d = s->radius * 2;
                g.AddBox(t, s->center, {d, d, d});
            } else if (auto* cap = dynamic_cast<const CapsuleCollider*>(c)) {
                const float d = cap->radius * 2;
                Vector3 size{d, d, d};
                // A height below the diameter counts as the diameter. Radius 0.5 and height 2
                // along y give a box of 1 by 2 by 1; height 0.6 gives a cube of 1.
                const float len = std::max(cap->height, d);
                (cap->direction == 0 ? size.x : cap->direction == 2 ? size.z : size.y) = len;
                g.AddBox(t, cap->center, size);
            } else if (auto* m = dynamic_cast<const MeshCollider*>(c)) {
                // Taken before the mesh's vertices go in: its indices count from its own first
                // vertex and need this offset in the shared list.
                const int base = g.VertexCount();
                // A file name takes precedence: the collider's own vertex list is then not used,
                // even when the file gives no data.
                if (!m->file.empty()) {
                    if (auto data = m->FileData()) {
                        for (size_t i = 0; i < data->VertexCount(); ++i) {
                            const float* p = &data->positions[i * 3];
                            Push(g, t.TransformPoint({p[0], p[1], p[2]}));
                        }
                        for (uint32_t i : data->indices) g.triangles.push_back(base + static_cast<int>(i));
                    }
                    continue;
                }
                for (Vector3 v : m->vertices) Push(g, t.TransformPoint(v));
                for (int i : m->triangles) g.triangles.push_back(base + i);
            }
        }
    }
    g.ComputeBounds();
    return g;
}

}  // namespace sc
