#pragma once
// Static triangle mesh: roads, ramps, buildings. Never part of a moving body. The triangles are
// either listed in the fields or read from a mesh file of the content (`file`, see MeshFile.h:
// the city's merged ground and walls).

#include <memory>
#include <string>
#include <vector>

#include "engine/core/MeshFile.h"

#include "engine/physics/Collider.h"

namespace sc {

class MeshCollider : public Collider {
public:
    std::vector<Vector3> vertices;  // object-local
    std::vector<int> triangles;     // three indices per triangle
    std::string file;               // when set, the triangles of this mesh file instead

    // The file's triangles (null without a file or when it cannot be read); kept from then on.
    std::shared_ptr<const MeshFileData> FileData() const;

    ~MeshCollider() override { Detach(); }  // the shape reads our triangles

    template <class V> void Reflect(V& v) {
        v.Field("isTrigger", isTrigger);
        v.Field("grip", grip);
        v.Field("vertices", vertices);
        v.Field("triangles", triangles);
        v.Field("file", file);
    }

protected:
    std::unique_ptr<btCollisionShape> MakeShape(Vector3 scale) const override;
    bool StaticOnly() const override { return true; }

private:
    mutable std::unique_ptr<btStridingMeshInterface> mesh_;
    mutable std::shared_ptr<const MeshFileData> data_;
};

}  // namespace sc
