#include "frontend/PointerTracker.h"

#include <set>

namespace sc {

void PointerTracker::SetAreas(std::vector<Area> areas) {
    areas_ = std::move(areas);
    // A held control that is gone (hidden, destroyed, scene changed) is let go without a click;
    // one that just became disabled keeps its press until the pointer goes up, but never clicks.
    std::set<TargetId> present;
    for (const auto& a : areas_) present.insert(a.target);
    std::vector<int64_t> lost;
    for (auto& [p, t] : held_)
        if (!present.count(t)) lost.push_back(p);
    for (int64_t p : lost) Drop(p, false, 0, 0);
}

const PointerTracker::Area* PointerTracker::Top(float x, float y) const {
    for (auto it = areas_.rbegin(); it != areas_.rend(); ++it)
        if (it->box.Contains(x, y)) return &*it;
    return nullptr;
}

PointerTracker::TargetId PointerTracker::HitTest(float x, float y) const {
    const Area* a = Top(x, y);
    return a && a->interactable ? a->target : 0;
}

void PointerTracker::Down(int64_t pointer, float x, float y) {
    if (held_.count(pointer)) Drop(pointer, false, x, y);  // a lost "up" from before
    const Area* a = Top(x, y);
    if (!a || !a->interactable) return;
    held_[pointer] = a->target;
    if (pressCount_[a->target]++ == 0 && events_.press) events_.press(a->target);
}

void PointerTracker::Move(int64_t, float, float) {
    // The press stays with its control while the pointer wanders: a thumb sliding off the
    // throttle keeps the throttle open until it lifts.
}

void PointerTracker::Up(int64_t pointer, float x, float y) { Drop(pointer, true, x, y); }

void PointerTracker::Drop(int64_t pointer, bool allowClick, float x, float y) {
    auto it = held_.find(pointer);
    if (it == held_.end()) return;
    TargetId t = it->second;
    held_.erase(it);
    bool last = --pressCount_[t] <= 0;
    if (last) pressCount_.erase(t);
    if (last && events_.release) events_.release(t);
    if (allowClick) {
        const Area* a = Top(x, y);
        if (a && a->target == t && a->interactable && events_.click) events_.click(t);
    }
}

void PointerTracker::Cancel() {
    std::vector<int64_t> all;
    for (auto& [p, t] : held_) all.push_back(p);
    for (int64_t p : all) Drop(p, false, 0, 0);
}

bool PointerTracker::IsPressed(TargetId t) const { return pressCount_.count(t) > 0; }

}  // namespace sc
