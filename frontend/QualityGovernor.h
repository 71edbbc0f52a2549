#pragma once
// The 3D view's quality: a ladder of levels from the sharpest (full resolution, a large shadow
// map) to the cheapest (a smaller 3D picture, no sun shadows). A fixed setting picks one level;
// the automatic one watches what frames cost and steps down the ladder when they miss the frame
// rate, and back up when there is room to spare for a while. The interface is never scaled.
// Pure logic, no GL: the session applies the level to the renderer.

#include <vector>

namespace sc {

class QualityGovernor {
public:
    struct Level {
        float resolutionScale;  // of the window's, for the 3D view only
        int shadowMapSize;      // texels per side
        float shadowRadius;     // metres around the camera's target; 0: no sun shadows
    };
    static constexpr int kLevels = 5;
    static constexpr int kHigh = 0, kMedium = 2, kLow = kLevels - 1;
    static const Level& At(int level);

    // A fixed level (clamped to the ladder).
    void SetFixed(int level);
    // Starts at 'start' and follows the frame times from then on.
    void SetAutomatic(int start, float targetFps = 60);
    bool Automatic() const { return automatic_; }

    // One frame's cost in milliseconds (the work, not a wait for the display). True when the
    // level changed with it.
    bool Frame(double ms);
    int Current() const { return level_; }
    const Level& Settings() const { return At(level_); }

    // Frames judged together, and how long a step down keeps the level from rising again.
    static constexpr int kWindow = 20;
    static constexpr int kHoldAfterDrop = 180;

private:
    int level_ = kMedium;
    bool automatic_ = false;
    double budgetMs_ = 1000.0 / 60;
    std::vector<double> window_;
    int roomyWindows_ = 0;  // windows in a row well under budget
    int hold_ = 0;          // frames before the level may rise
    int failedRises_ = 0;   // rises undone at once: each doubles the next hold
    bool justRose_ = false;
};

}  // namespace sc
