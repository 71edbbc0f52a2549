// A light. Directional lights light the world; point lights (the police lamps)
// light what is within range.
#pragma once

#include "engine/core/Reflect.h"

namespace sc {

enum class LightType { Directional, Point, Spot };

class Light : public Component {
public:
    LightType type = LightType::Point;
    Color color = Color::white();
    float intensity = 1;
    float range = 10;
    float spotAngle = 30;

    template <class V>
    void Reflect(V& v) {
        v.Field("type", type);
        v.Field("color", color);
        v.Field("intensity", intensity);
        v.Field("range", range);
        v.Field("spotAngle", spotAngle);
    }
};

}  // namespace sc

SC_ENUM_NAMES(sc::LightType, "Directional", "Point", "Spot");
