// Something to draw: a generated primitive (unit sized, scaled by the transform), a mesh built
// in code, or a mesh file of the content (`meshFile`, content-relative: the city's merged
// geometry), in one colour times the vertex colours, optionally textured (`texture`, a
// content-relative PNG sampled with the mesh's UVs, repeating and mipmapped).
#pragma once

#include <memory>
#include <string>

#include "engine/core/Reflect.h"
#include "engine/fx/Mesh.h"

namespace sc {

enum class PrimitiveType { None, Box, Cylinder, Sphere, Capsule, Plane, Quad };

class MeshRenderer : public Component {
public:
    PrimitiveType primitive = PrimitiveType::Box;
    Color color = Color::white();
    bool castShadows = true;
    bool unlit = false;  // lamps and glows
    // Small detail (posts, benches, bins) is left out of the view where its nearest point lies
    // farther than this from the camera, deep in the fog; 0 draws it at any distance.
    float drawDistance = 0;
    std::string meshFile;  // loaded when the object wakes; the mesh then replaces the primitive
    std::string texture;
    std::shared_ptr<Mesh> mesh;  // used when primitive is None; a file's gives up its arrays once drawn

    void Awake() override;
    // True once a mesh file was loaded into `mesh`.
    bool FromFile() const { return fromFile_; }
    // Fills a mesh's arrays and bounds from a mesh file (content-relative); false when the file
    // cannot be read. One Mesh per file is shared by every renderer naming it; a renderer that
    // uploads it may release its arrays (Mesh::ReleaseArrays) and read them back with this.
    static bool ReadMeshFile(const std::string& file, Mesh& into);

    template <class V>
    void Reflect(V& v) {
        v.Field("primitive", primitive);
        v.Field("color", color);
        v.Field("castShadows", castShadows);
        v.Field("unlit", unlit);
        v.Field("drawDistance", drawDistance);
        v.Field("meshFile", meshFile);
        v.Field("texture", texture);
    }

private:
    bool fromFile_ = false;
};

}  // namespace sc

SC_ENUM_NAMES(sc::PrimitiveType, "None", "Box", "Cylinder", "Sphere", "Capsule", "Plane", "Quad");
