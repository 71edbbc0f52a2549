/*
 * Sorts lamps into a flat grid of cells that follows the camera, each cell holding a short list
 * ordered by distance from its centre. Build rewrites the origin and the cells together, and the
 * lookups use both, so they answer for the latest Build. The lists have no gaps, which lets a
 * reader stop at the first empty entry.
 */
#include "frontend/LightGrid.h"

#include <algorithm>
#include <cmath>

namespace sc {

void LightGrid::Build(const std::vector<const RenderFrame::PointLight*>& lights, Float3 camera) {
    // Snap the grid to whole cells so a lamp's cells do not shimmer while the camera moves.
    const float half = kCells * kCellSize * 0.5f;
    // The half extent is 192, so a camera at x = 10 gives floor(-22.75) * 8 = -184, and the grid
    // spans -184 to 200.
    originX_ = std::floor((camera.x - half) / kCellSize) * kCellSize;
    originZ_ = std::floor((camera.z - half) / kCellSize) * kCellSize;
    // Only cells_ needs clearing: nearest_ is read just for occupied entries, so its old distances
    // do no harm.
    std::fill(cells_.begin(), cells_.end(), 0);
    // Entries hold index + 1 in a byte, so index 254 is the last that fits.
    const size_t count = std::min<size_t>(lights.size(), 255);
    for (size_t li = 0; li < count; ++li) {
        const auto& l = *lights[li];
        if (!(l.range > 0)) continue;
        int x0 = static_cast<int>(std::floor((l.position.x - l.range - originX_) / kCellSize));
        int x1 = static_cast<int>(std::floor((l.position.x + l.range - originX_) / kCellSize));
        int z0 = static_cast<int>(std::floor((l.position.z - l.range - originZ_) / kCellSize));
        int z1 = static_cast<int>(std::floor((l.position.z + l.range - originZ_) / kCellSize));
        // After clamping, a lamp wholly off the grid has its low bound above its high one, and the
        // loops do not run.
        x0 = std::max(x0, 0), z0 = std::max(z0, 0);
        x1 = std::min(x1, kCells - 1), z1 = std::min(z1, kCells - 1);
        for (int cz = z0; cz <= z1; ++cz)
            for (int cx = x0; cx <= x1; ++cx) {
                // Distance from the lamp to the nearest point of the cell's square.
                float minX = originX_ + cx * kCellSize, minZ = originZ_ + cz * kCellSize;
                // Zero while the lamp is within the cell's span on this axis, otherwise the gap to
                // the nearer edge.
                float dx = std::max({minX - l.position.x, 0.0f, l.position.x - (minX + kCellSize)});
                float dz = std::max({minZ - l.position.z, 0.0f, l.position.z - (minZ + kCellSize)});
                if (dx * dx + dz * dz >= l.range * l.range) continue;
                float cxm = minX + kCellSize * 0.5f - l.position.x, czm = minZ + kCellSize * 0.5f - l.position.z;
                float d = cxm * cxm + czm * czm;
                size_t base = (static_cast<size_t>(cz) * kCells + static_cast<size_t>(cx)) * kPerCell;
                // Keep the cell's list sorted nearest first; a farther lamp than all kept drops out.
                int slot = kPerCell;
                for (int k = 0; k < kPerCell; ++k)
                    if (cells_[base + k] == 0 || d < nearest_[base + k]) {
                        // First entry that is empty or farther away. With squared distances 4, 9,
                        // 25, 36 kept, a new 16 takes slot 2, 25 moves to slot 3 and 36 drops out.
                        slot = k;
                        break;
                    }
                if (slot == kPerCell) continue;
                // Runs from the back so that each entry is copied before it is overwritten.
                for (int k = kPerCell - 1; k > slot; --k) {
                    cells_[base + k] = cells_[base + k - 1];
                    nearest_[base + k] = nearest_[base + k - 1];
                }
                cells_[base + slot] = static_cast<std::uint8_t>(li + 1);
                nearest_[base + slot] = d;
            }
    }
}

int LightGrid::CountAt(float x, float z) const {
    int n = 0;
    while (n < kPerCell && LampAt(x, z, n) >= 0) ++n;
    return n;
}

int LightGrid::LampAt(float x, float z, int k) const {
    int cx = static_cast<int>(std::floor((x - originX_) / kCellSize));
    int cz = static_cast<int>(std::floor((z - originZ_) / kCellSize));
    if (cx < 0 || cz < 0 || cx >= kCells || cz >= kCells || k < 0 || k >= kPerCell) return -1;
    // Taking 1 off turns the stored value back into an index and an empty entry into -1, the same
    // answer as outside the grid.
    return static_cast<int>(cells_[(static_cast<size_t>(cz) * kCells + static_cast<size_t>(cx)) * kPerCell +
                                   static_cast<size_t>(k)]) - 1;
}

}  // namespace sc
