#pragma once
// The tyre's grip against slip: rises from (0,0) to the extremum, eases to the asymptote, flat beyond.
// Formulas in docs/wheel-model.md.

namespace sc {

class WheelFrictionCurve {
public:
    float extremumSlip = 1.0f;
    float extremumValue = 1.0f;
    float asymptoteSlip = 2.0f;
    float asymptoteValue = 0.5f;
    float stiffness = 1.0f;

    // Curve value (without stiffness) at |slip|.
    float Evaluate(float slip) const;

    static WheelFrictionCurve ForwardDefault() { return {0.4f, 1.0f, 0.8f, 0.5f, 1.0f}; }
    static WheelFrictionCurve SidewaysDefault() { return {0.2f, 1.0f, 0.5f, 0.75f, 1.0f}; }

    template <class V> void Reflect(V& v) {
        v.Field("extremumSlip", extremumSlip);
        v.Field("extremumValue", extremumValue);
        v.Field("asymptoteSlip", asymptoteSlip);
        v.Field("asymptoteValue", asymptoteValue);
        v.Field("stiffness", stiffness);
    }
};

}  // namespace sc
