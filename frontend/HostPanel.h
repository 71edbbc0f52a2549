#pragma once
// The desktop host's part made visible: a reward-video request becomes an offer to watch
// (a short countdown standing in for the video) or skip, answered back to the game as the
// phone's host would; alerts show as messages at the top of the screen for a few seconds.

#include <string>
#include <vector>

#include "frontend/PointerTracker.h"

namespace sc {

class DesktopHost;
class UiPainter;
class CanvasLayout;

class HostPanel {
public:
    static constexpr float kVideoSeconds = 3;
    static constexpr float kAlertSeconds = 4;
    static constexpr PointerTracker::TargetId kWatch = (1ull << 62) | 1, kSkip = (1ull << 62) | 2,
                                              kShield = (1ull << 62) | 3, kAlert = (1ull << 62) | 4;

    explicit HostPanel(DesktopHost& host) : host_(host) {}

    // Advances the countdown and the alert timers (unscaled time: the game may be paused).
    void Update(float unscaledDt);
    // Draws over everything and appends its hit areas, which then lie on top of the game's.
    void Draw(UiPainter& p, const CanvasLayout& layout, std::vector<PointerTracker::Area>& areas);
    // True when the id was one of the panel's (then it has been handled).
    bool Click(PointerTracker::TargetId id);
    bool Showing() const;

private:
    DesktopHost& host_;
    int playingOffer_ = 0;  // offer id whose "video" is running
    float videoLeft_ = 0;
    int shownAlert_ = 0;
    float alertLeft_ = 0;
};

}  // namespace sc
