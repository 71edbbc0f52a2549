#pragma once
// Which of the 32 layers collide with which. Symmetric; everything collides with everything at first.

#include <cstdint>

namespace sc {

class LayerMatrix {
public:
    static constexpr int kLayers = 32;

    LayerMatrix() {
        for (auto& row : rows_) row = 0xffffffffu;
    }
    bool Collides(int a, int b) const {
        if (a < 0 || a >= kLayers || b < 0 || b >= kLayers) return false;
        return (rows_[a] >> b) & 1u;
    }
    void Set(int a, int b, bool collide) {
        if (a < 0 || a >= kLayers || b < 0 || b >= kLayers) return;
        if (collide) {
            rows_[a] |= 1u << b;
            rows_[b] |= 1u << a;
        } else {
            rows_[a] &= ~(1u << b);
            rows_[b] &= ~(1u << a);
        }
    }
    // Layers a ray cast from an object on this layer may hit by default.
    uint32_t Mask(int layer) const { return (layer >= 0 && layer < kLayers) ? rows_[layer] : 0u; }

private:
    uint32_t rows_[kLayers];
};

}  // namespace sc
