// Something to draw: a generated primitive (unit sized, scaled by the transform)
// or a mesh built in code, in one colour.
#pragma once

#include <memory>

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
    std::shared_ptr<Mesh> mesh;  // used when primitive is None

    template <class V>
    void Reflect(V& v) {
        v.Field("primitive", primitive);
        v.Field("color", color);
        v.Field("castShadows", castShadows);
        v.Field("unlit", unlit);
    }
};

}  // namespace sc

SC_ENUM_NAMES(sc::PrimitiveType, "None", "Box", "Cylinder", "Sphere", "Capsule", "Plane", "Quad");
