#pragma once
// Picks, for one draw, the few lamps whose range reaches its bounding sphere, so the mesh shader
// lights each draw with a short list of its own (most draws have none and skip the loop) instead
// of looking every pixel up among every lamp of the frame: on a software renderer that per-pixel
// work was most of a frame.

#include <vector>

#include "frontend/RenderFrame.h"

namespace sc {

struct DrawLights {
    static constexpr int kMax = 4;  // lamps one draw is lit by
    int count = 0;
    int index[kMax] = {};  // into the frame's lamp list

    bool operator==(const DrawLights& o) const {
        if (count != o.count) return false;
        for (int i = 0; i < count; ++i)
            if (index[i] != o.index[i]) return false;
        return true;
    }

    // The lamps reaching the sphere (centre, radius), at most kMax: the nearest to the sphere
    // first and, among those it lies in (a street-wide mesh), the nearest to the camera, where
    // the eye sees the light.
    static DrawLights Pick(const std::vector<const RenderFrame::PointLight*>& lights, Float3 centre, float radius,
                           Float3 camera);
};

}  // namespace sc
