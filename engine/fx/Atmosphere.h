// The sky, fog and light of a time of day. The renderer reads the first enabled one on an active
// object: a level switches its own on with the level, so one scene can hold day, dusk and night.
// Without one the camera's background colour makes the sky and the fog, as before.
#pragma once

#include "engine/core/Reflect.h"

namespace sc {

class Atmosphere : public Component {
public:
    Color skyZenith{0.36f, 0.52f, 0.78f, 1};
    Color skyHorizon{0.72f, 0.80f, 0.88f, 1};
    Color fogColor{0.70f, 0.77f, 0.85f, 1};
    float fogStart = 90;   // metres from the camera
    float fogEnd = 420;
    Color ambient{0.38f, 0.40f, 0.45f, 1};
    // Multiplies the colour and intensity of the scene's directional light.
    Color sunColor = Color::white();
    float sunIntensity = 1;
    // How brightly the lit windows of the facades glow (0 by day, 1 at night).
    float windowGlow = 0;
    // Whether the point lights on objects tagged "streetlamp" shine.
    bool streetLamps = false;

    template <class V>
    void Reflect(V& v) {
        v.Field("skyZenith", skyZenith);
        v.Field("skyHorizon", skyHorizon);
        v.Field("fogColor", fogColor);
        v.Field("fogStart", fogStart);
        v.Field("fogEnd", fogEnd);
        v.Field("ambient", ambient);
        v.Field("sunColor", sunColor);
        v.Field("sunIntensity", sunIntensity);
        v.Field("windowGlow", windowGlow);
        v.Field("streetLamps", streetLamps);
    }
};

}  // namespace sc
