#include "frontend/QualityGovernor.h"

#include <algorithm>

namespace sc {

namespace {

// Below two thirds of the window's resolution the picture goes soft before the shadows go.
constexpr QualityGovernor::Level kLadder[QualityGovernor::kLevels] = {
    {1.0f, 2048, 60},   // high
    {0.85f, 1024, 45},  //
    {0.75f, 1024, 40},  // medium
    {0.66f, 512, 30},   //
    {0.6f, 512, 0},     // low: no sun shadows
};

}  // namespace

const QualityGovernor::Level& QualityGovernor::At(int level) { return kLadder[std::clamp(level, 0, kLevels - 1)]; }

void QualityGovernor::SetFixed(int level) {
    automatic_ = false;
    level_ = std::clamp(level, 0, kLevels - 1);
    window_.clear();
}

void QualityGovernor::SetAutomatic(int start, float targetFps) {
    automatic_ = true;
    level_ = std::clamp(start, 0, kLevels - 1);
    budgetMs_ = 1000.0 / std::clamp(static_cast<double>(targetFps), 10.0, 240.0);
    window_.clear();
    roomyWindows_ = hold_ = failedRises_ = 0;
    justRose_ = false;
}

bool QualityGovernor::Frame(double ms) {
    if (!automatic_ || !(ms >= 0)) return false;
    if (hold_ > 0) --hold_;
    window_.push_back(ms);
    if (static_cast<int>(window_.size()) < kWindow) return false;
    // The median, so one hitch (a level loading, a save) moves nothing.
    std::nth_element(window_.begin(), window_.begin() + kWindow / 2, window_.end());
    const double median = window_[kWindow / 2];
    window_.clear();
    const int before = level_;
    if (median > budgetMs_ * 1.08) {
        // Far over budget: two steps at once, so a slow machine is not slow for long.
        level_ = std::min(kLevels - 1, level_ + (median > budgetMs_ * 1.5 ? 2 : 1));
        if (justRose_) failedRises_ = std::min(failedRises_ + 1, 4);
        hold_ = kHoldAfterDrop << failedRises_;
        roomyWindows_ = 0;
    } else if (median < budgetMs_ * 0.7) {
        if (++roomyWindows_ >= 3 && hold_ == 0 && level_ > 0) {
            --level_;
            roomyWindows_ = 0;
        }
    } else {
        roomyWindows_ = 0;
        failedRises_ = 0;  // the level holds: the last rise was right
    }
    justRose_ = level_ < before;
    return level_ != before;
}

}  // namespace sc
