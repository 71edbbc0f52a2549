/*
 * Evaluates a parabola up to the extremum and a smoothstep beyond it, both level where they join.
 */
#include "engine/physics/WheelFrictionCurve.h"

#include <cmath>

namespace sc {

float WheelFrictionCurve::Evaluate(float slip) const {
    const float x = std::fabs(slip);
    if (!(x > 0.0f)) return 0.0f;  // also NaN
    if (x < extremumSlip) {
        const float t = x / extremumSlip;
        // Forward defaults at slip 0.2: t = 0.5, giving 0.5 * 1.5 = 0.75.
        return extremumValue * t * (2.0f - t);
    }
    if (x < asymptoteSlip) {
        const float w = (x - extremumSlip) / (asymptoteSlip - extremumSlip);
        return extremumValue + (asymptoteValue - extremumValue) * (w * w * (3.0f - 2.0f * w));
    }
    return asymptoteValue;
}

}  // namespace sc
