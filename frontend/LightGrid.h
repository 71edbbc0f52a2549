#pragma once
// Bins the frame's point lights into a square grid of ground cells around the camera, so the mesh
// shader lights each pixel only with the few lamps that reach its cell instead of with every lamp
// in the frame (on a software renderer that loop was most of a frame). Lamps light the ground and
// what stands on it, so the grid is flat: a cell lists the lamps whose range reaches its square.

#include <array>
#include <cstdint>
#include <vector>

#include "frontend/RenderFrame.h"

namespace sc {

class LightGrid {
public:
    static constexpr int kCells = 48;          // cells per side
    static constexpr float kCellSize = 8.0f;   // metres
    static constexpr int kPerCell = 4;         // lamps a cell keeps (the nearest to its centre)

    // lights: the lamps the shader holds, in shader order (at most 255). Cells are laid out row by
    // row from the grid's lowest x and z; a cell's entry k is 1 + the lamp's index, 0 for none.
    void Build(const std::vector<const RenderFrame::PointLight*>& lights, Float3 camera);

    float OriginX() const { return originX_; }
    float OriginZ() const { return originZ_; }
    const std::vector<std::uint8_t>& Cells() const { return cells_; }
    // Lamps listed in the cell that holds this ground point (outside the grid: none).
    int CountAt(float x, float z) const;
    int LampAt(float x, float z, int k) const;

private:
    float originX_ = 0, originZ_ = 0;
    std::vector<std::uint8_t> cells_ = std::vector<std::uint8_t>(kCells * kCells * kPerCell);
    std::vector<float> nearest_ = std::vector<float>(kCells * kCells * kPerCell);
};

}  // namespace sc
