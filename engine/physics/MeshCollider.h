#pragma once
// Static triangle mesh: roads, ramps, buildings. Never part of a moving body.

#include <vector>

#include "engine/physics/Collider.h"

namespace sc {

class MeshCollider : public Collider {
public:
    std::vector<Vector3> vertices;  // object-local
    std::vector<int> triangles;     // three indices per triangle

    ~MeshCollider() override { Detach(); }  // the shape reads our triangles

    template <class V> void Reflect(V& v) {
        v.Field("isTrigger", isTrigger);
        v.Field("grip", grip);
        v.Field("vertices", vertices);
        v.Field("triangles", triangles);
    }

protected:
    std::unique_ptr<btCollisionShape> MakeShape(Vector3 scale) const override;
    bool StaticOnly() const override { return true; }

private:
    mutable std::unique_ptr<btTriangleMesh> mesh_;
};

}  // namespace sc
