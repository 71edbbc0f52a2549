#include "frontend/DrawLights.h"

#include <algorithm>

namespace sc {

DrawLights DrawLights::Pick(const std::vector<const RenderFrame::PointLight*>& lights, Float3 centre, float radius,
                            Float3 camera) {
    DrawLights out;
    float key[kMax] = {};
    for (size_t i = 0; i < lights.size(); ++i) {
        const auto& l = *lights[i];
        if (!(l.range > 0)) continue;
        float gap = (l.position - centre).Length() - radius;  // lamp to the sphere's surface
        if (gap >= l.range) continue;
        // Inside the sphere every lamp counts as touching it; then the camera's distance decides.
        float k = std::max(gap, 0.0f) * 1000.0f + (l.position - camera).Length();
        int at = out.count;
        while (at > 0 && key[at - 1] > k) --at;
        if (at >= kMax) continue;
        int last = std::min(out.count, kMax - 1);
        for (int j = last; j > at; --j) {
            key[j] = key[j - 1];
            out.index[j] = out.index[j - 1];
        }
        key[at] = k;
        out.index[at] = static_cast<int>(i);
        out.count = std::min(out.count + 1, kMax);
    }
    return out;
}

}  // namespace sc
