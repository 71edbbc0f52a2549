// Each draw is lit by the few lamps whose range reaches it, and only those.
#include <gtest/gtest.h>

#include <vector>

#include "frontend/DrawLights.h"
#include "frontend/QualityGovernor.h"

namespace sc {
namespace {

RenderFrame::PointLight Lamp(float x, float z, float range) {
    RenderFrame::PointLight l;
    l.position = {x, 1, z};
    l.range = range;
    l.intensity = 1;
    return l;
}

std::vector<const RenderFrame::PointLight*> Pointers(const std::vector<RenderFrame::PointLight>& lamps) {
    std::vector<const RenderFrame::PointLight*> out;
    for (const auto& l : lamps) out.push_back(&l);
    return out;
}

TEST(DrawLights, ALampLightsTheDrawsItsRangeReachesAndNoOthers) {
    std::vector<RenderFrame::PointLight> lamps = {Lamp(0, 0, 5)};
    auto ptrs = Pointers(lamps);
    struct Case {
        Float3 centre;
        float radius;
        int lit;
    } cases[] = {
        {{0, 1, 0}, 0.5f, 1},   // around the lamp
        {{6, 1, 0}, 1.5f, 1},   // 6 m away, its sphere reaches within 4.5 m
        {{6, 1, 0}, 0.5f, 0},   // 5.5 m to its surface: out of range
        {{40, 1, 0}, 50, 1},    // a street-wide mesh the lamp stands on
    };
    for (const auto& c : cases)
        EXPECT_EQ(DrawLights::Pick(ptrs, c.centre, c.radius, {0, 2, -10}).count, c.lit)
            << c.centre.x << " r " << c.radius;
    EXPECT_EQ(DrawLights::Pick({}, {0, 0, 0}, 10, {0, 0, 0}).count, 0);
}

TEST(DrawLights, ACrowdedDrawKeepsTheNearestLampsAndABigOneThoseNearTheCamera) {
    std::vector<RenderFrame::PointLight> lamps;
    for (int i = 0; i < 7; ++i) lamps.push_back(Lamp(10.0f + 3.0f * static_cast<float>(i), 0, 30));
    auto ptrs = Pointers(lamps);
    // A small draw at x = 28: lamps 6, 5, 4 and 3 are nearest (1, 2, 3 m and 6 m... in that order).
    DrawLights small = DrawLights::Pick(ptrs, {29, 1, 0}, 0.5f, {0, 0, 0});
    ASSERT_EQ(small.count, DrawLights::kMax);
    EXPECT_EQ(small.index[0], 6);
    EXPECT_EQ(small.index[1], 5);
    EXPECT_EQ(small.index[2], 4);
    EXPECT_EQ(small.index[3], 3);
    // A ground mesh holding them all: the four nearest the camera at x = 0.
    DrawLights ground = DrawLights::Pick(ptrs, {20, 0, 0}, 100, {0, 0, 0});
    ASSERT_EQ(ground.count, DrawLights::kMax);
    for (int k = 0; k < DrawLights::kMax; ++k) EXPECT_EQ(ground.index[k], k);
}

// The automatic quality steps down when frames miss the budget and back up only after a
// while with room to spare, without swinging to and fro on a machine at the edge.
TEST(QualityGovernor, StepsDownWhenSlowUpWhenRoomyAndSettlesAtTheEdge) {
    QualityGovernor q;
    q.SetAutomatic(QualityGovernor::kMedium, 60);
    auto feed = [&](double ms, int frames) {
        for (int i = 0; i < frames; ++i) q.Frame(ms);
    };
    feed(14, 200);
    EXPECT_EQ(q.Current(), QualityGovernor::kMedium) << "within budget: no change";
    feed(19, QualityGovernor::kWindow);
    EXPECT_EQ(q.Current(), QualityGovernor::kMedium + 1) << "a little over: one step";
    feed(40, QualityGovernor::kWindow);
    EXPECT_EQ(q.Current(), QualityGovernor::kLow) << "far over: two steps, no further than the ladder";
    // Room to spare raises it one step, but not before the hold that follows a drop.
    int frames = 0;
    while (q.Current() == QualityGovernor::kLow && frames < 1000) q.Frame(8), ++frames;
    EXPECT_GE(frames, QualityGovernor::kHoldAfterDrop - QualityGovernor::kWindow);
    EXPECT_LE(frames, QualityGovernor::kHoldAfterDrop + 3 * QualityGovernor::kWindow);
    EXPECT_EQ(q.Current(), QualityGovernor::kLow - 1);
    // One hitch in a window moves nothing: the median counts.
    for (int i = 0; i < QualityGovernor::kWindow; ++i) q.Frame(i == 3 ? 200 : 14);
    EXPECT_EQ(q.Current(), QualityGovernor::kLow - 1);

    // At the edge: each rise is undone at once, so the waits before rising again grow.
    q.SetAutomatic(QualityGovernor::kLow, 60);
    int changes = 0;
    for (int i = 0; i < 6000; ++i)
        changes += q.Frame(q.Current() == QualityGovernor::kLow ? 10 : 19) ? 1 : 0;
    EXPECT_LE(changes, 10) << "100 s at 60 fps";
    EXPECT_EQ(q.Current(), QualityGovernor::kLow);

    // A fixed level ignores frame times.
    q.SetFixed(QualityGovernor::kHigh);
    feed(100, 100);
    EXPECT_EQ(q.Current(), QualityGovernor::kHigh);
    EXPECT_FLOAT_EQ(q.Settings().resolutionScale, 1.0f);
}

}  // namespace
}  // namespace sc
