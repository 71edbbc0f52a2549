// Lamps are binned into ground cells so a pixel is lit only by the lamps that reach it.
#include <gtest/gtest.h>

#include <vector>

#include "frontend/LightGrid.h"

namespace sc {
namespace {

RenderFrame::PointLight Lamp(float x, float z, float range) {
    RenderFrame::PointLight l;
    l.position = {x, 4, z};
    l.range = range;
    l.intensity = 1;
    return l;
}

TEST(LightGrid, ALampIsListedExactlyInTheCellsItsRangeReaches) {
    std::vector<RenderFrame::PointLight> lamps = {Lamp(3, 3, 10)};
    std::vector<const RenderFrame::PointLight*> ptrs = {&lamps[0]};
    LightGrid grid;
    grid.Build(ptrs, {0, 0, 0});
    EXPECT_EQ(grid.LampAt(3, 3, 0), 0);
    EXPECT_EQ(grid.CountAt(3, 3), 1);
    EXPECT_EQ(grid.LampAt(12.5f, 3, 0), 0) << "9.5 m away, inside the range";
    EXPECT_EQ(grid.CountAt(40, 3), 0) << "37 m away";
    // Every ground point the lamp reaches lies in a cell that lists it.
    for (float x = -20; x <= 20; x += 0.5f)
        for (float z = -20; z <= 20; z += 0.5f) {
            float dx = x - 3, dz = z - 3;
            if (dx * dx + dz * dz < 99.0f) {
                ASSERT_EQ(grid.LampAt(x, z, 0), 0) << x << "," << z;
            }
        }
}

TEST(LightGrid, ACrowdedCellKeepsTheNearestLampsAndOutsideTheGridIsDark) {
    std::vector<RenderFrame::PointLight> lamps;
    for (int i = 0; i < 6; ++i) lamps.push_back(Lamp(4.0f + static_cast<float>(i) * 3, 4, 30));
    std::vector<const RenderFrame::PointLight*> ptrs;
    for (auto& l : lamps) ptrs.push_back(&l);
    LightGrid grid;
    grid.Build(ptrs, {0, 0, 0});
    // The cell around (4, 4): lamps 0..5 all reach it; the four nearest to its centre stay, nearest first.
    EXPECT_EQ(grid.CountAt(4, 4), LightGrid::kPerCell);
    EXPECT_EQ(grid.LampAt(4, 4, 0), 0);
    EXPECT_EQ(grid.LampAt(4, 4, 1), 1);
    EXPECT_EQ(grid.LampAt(4, 4, 3), 3);
    const float far = LightGrid::kCells * LightGrid::kCellSize;
    EXPECT_EQ(grid.CountAt(far, far), 0);
    // The grid follows the camera.
    grid.Build(ptrs, {far, 0, far});
    EXPECT_EQ(grid.CountAt(4, 4), 0);
}

}  // namespace
}  // namespace sc
