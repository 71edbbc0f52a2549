/*
 * Shows the host's pending offer and alerts and carries the player's answers back. Update runs the
 * timers, Draw paints the present state and registers hit areas, and Click receives the ids of
 * those areas. The three share playingOffer_: at 0 an offer waits for a choice, otherwise its
 * countdown runs and Watch and Skip are neither drawn nor acted on. Offers and alerts stay in the
 * host and are looked up on each call; the panel keeps only ids and timers.
 */
#include "frontend/HostPanel.h"

#include <cmath>

#include "engine/platform/DesktopHost.h"
#include "frontend/CanvasLayout.h"
#include "frontend/UiPainter.h"

namespace sc {

namespace {

// Offsets count from the middle of the canvas with y upwards: the alert at 298 is near the top,
// the buttons at -80 below the offer's text.
UiBox Centered(const CanvasLayout& layout, float x, float y, float w, float h) {
    CanvasLayout::Placement p;
    p.posX = x;
    p.posY = y;
    p.sizeX = w;
    p.sizeY = h;
    return CanvasLayout::Child(layout.Root(), p).Box();
}

}  // namespace

// Stays true during the countdown, because the offer is answered only at its end. Alerts do not
// count.
bool HostPanel::Showing() const { return host_.PendingOffer().has_value(); }

void HostPanel::Update(float dt) {
    const auto& offer = host_.PendingOffer();
    if (!offer || offer->id != playingOffer_) playingOffer_ = 0;  // answered or replaced meanwhile
    if (playingOffer_) {
        videoLeft_ -= dt;
        if (videoLeft_ <= 0) {
            // The reward is granted here, once the countdown has run out, not when Watch is
            // pressed.
            host_.AnswerOffer(playingOffer_, true);
            playingOffer_ = 0;
        }
    }
    const auto& alerts = host_.Alerts();
    if (alerts.empty()) {
        shownAlert_ = 0;
        return;
    }
    // Only the front alert is timed. One waiting behind it gets its full four seconds from the
    // update that first finds it in front.
    if (alerts.front().id != shownAlert_) {
        shownAlert_ = alerts.front().id;
        alertLeft_ = kAlertSeconds;
    }
    alertLeft_ -= dt;
    if (alertLeft_ <= 0) {
        host_.DismissAlert(shownAlert_);
        shownAlert_ = 0;
    }
}

void HostPanel::Draw(UiPainter& p, const CanvasLayout& layout, std::vector<PointerTracker::Area>& areas) {
    const float s = layout.Scale();
    if (!host_.Alerts().empty()) {
        // Top middle, clear of the corners where screens keep BACK, the coins and the pause button.
        UiBox box = Centered(layout, 0, 298, 600, 84);
        p.Image(box, {{0.05f, 0.05f, 0.08f, 0.88f}, 0, UiPainter::FillMethod::None, 0, 1, true, 12 * s});
        UiBox inside = Centered(layout, 0, 298, 570, 80);
        p.Text(inside, host_.Alerts().front().text,
               {24 * s, {1, 1, 1, 1}, UiPainter::HAlign::Center, UiPainter::VAlign::Middle, true});
        areas.push_back({box, kAlert, true});
    }
    const auto& offer = host_.PendingOffer();
    if (!offer) return;
    // A dim shield over the game: the offer must be answered first.
    UiBox all = Centered(layout, 0, 0, 4000, 4000);
    p.Image(all, {{0, 0, 0, 0.55f}});
    // Goes in after the alert's area and before the buttons', as later areas lie on top: Watch and
    // Skip can be pressed, while the alert and the game beneath cannot.
    areas.push_back({all, kShield, false});
    UiBox panel = Centered(layout, 0, 0, 640, 340);
    p.Image(panel, {{0.12f, 0.14f, 0.2f, 0.97f}, 0, UiPainter::FillMethod::None, 0, 1, true, 18 * s});
    UiPainter::TextStyle title{34 * s, {1, 0.85f, 0.2f, 1}, UiPainter::HAlign::Center, UiPainter::VAlign::Middle};
    UiPainter::TextStyle body{26 * s, {1, 1, 1, 1}, UiPainter::HAlign::Center, UiPainter::VAlign::Middle};
    if (playingOffer_) {
        p.Text(Centered(layout, 0, 80, 600, 60), "Reward video  奖励视频", title);
        // Rounded up, so 2.1 seconds left reads 3, and the count starts at 3.
        int left = static_cast<int>(std::ceil(std::max(videoLeft_, 0.0f)));
        p.Text(Centered(layout, 0, 0, 600, 80), std::to_string(left),
               {72 * s, {1, 1, 1, 1}, UiPainter::HAlign::Center, UiPainter::VAlign::Middle});
        UiPainter::ImageStyle bar{{0.3f, 0.8f, 0.3f, 1}};
        bar.fill = UiPainter::FillMethod::Horizontal;
        // Fills as time runs out: with 0.75 of the 3 seconds left, 1 - 0.25 = 0.75 of the bar is
        // green.
        bar.fillAmount = 1 - videoLeft_ / kVideoSeconds;
        p.Image(Centered(layout, 0, -90, 500, 16), {{0.25f, 0.25f, 0.3f, 1}});
        p.Image(Centered(layout, 0, -90, 500, 16), bar);
        return;
    }
    p.Text(Centered(layout, 0, 90, 600, 60), "Watch a video for your reward?", title);
    p.Text(Centered(layout, 0, 35, 600, 50), "观看视频即可获得奖励", body);
    UiBox watch = Centered(layout, -140, -80, 220, 80), skip = Centered(layout, 140, -80, 220, 80);
    p.Image(watch, {{0.2f, 0.65f, 0.3f, 1}, 0, UiPainter::FillMethod::None, 0, 1, true, 10 * s});
    p.Text(watch, "Watch 观看", body);
    p.Image(skip, {{0.55f, 0.25f, 0.25f, 1}, 0, UiPainter::FillMethod::None, 0, 1, true, 10 * s});
    p.Text(skip, "Skip 跳过", body);
    areas.push_back({watch, kWatch, true});
    areas.push_back({skip, kSkip, true});
}

bool HostPanel::Click(PointerTracker::TargetId id) {
    const auto& offer = host_.PendingOffer();
    if (id == kWatch) {
        // A second press must not restart the countdown. A press that arrives after the offer has
        // gone does nothing but still counts as the panel's.
        if (offer && !playingOffer_) {
            playingOffer_ = offer->id;
            videoLeft_ = kVideoSeconds;
        }
        return true;
    }
    if (id == kSkip) {
        if (offer && !playingOffer_) host_.AnswerOffer(offer->id, false);
        return true;
    }
    if (id == kAlert) {
        if (!host_.Alerts().empty()) host_.DismissAlert(host_.Alerts().front().id);
        return true;
    }
    // The shield has no action of its own; claiming its id tells the caller that the press is
    // dealt with.
    return id == kShield;
}

}  // namespace sc
