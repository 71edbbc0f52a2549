#pragma once
// Which on-screen control each pointer (the mouse, or one finger of a touch screen) holds.
// Each frame the interface lists its hit areas in drawing order; a pointer that goes down
// presses the topmost one under it and keeps it until it goes up, wherever it moves, so
// throttle and steering can be held by two fingers at once. A control held by two pointers
// is released when the last one lets go. Release over the same control counts as a click.

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "frontend/UiPainter.h"

namespace sc {

class PointerTracker {
public:
    using TargetId = uint64_t;  // 0 = nothing
    static constexpr int64_t kMouse = -1;

    struct Area {
        UiBox box;
        TargetId target;
        bool interactable = true;  // a disabled control swallows the press but does nothing
    };
    struct Events {
        std::function<void(TargetId)> press;    // first pointer down on a control
        std::function<void(TargetId)> release;  // last pointer up (or the control vanished)
        std::function<void(TargetId)> click;    // released over the control that was pressed
    };

    explicit PointerTracker(Events events) : events_(std::move(events)) {}

    // The hit areas of this frame, later entries drawn on top.
    void SetAreas(std::vector<Area> areas);
    void Down(int64_t pointer, float x, float y);
    void Move(int64_t pointer, float x, float y);
    void Up(int64_t pointer, float x, float y);
    // Lets go of everything (window lost focus, scene changed).
    void Cancel();

    bool IsPressed(TargetId t) const;
    // The control under a point, 0 when none; only interactable ones count.
    TargetId HitTest(float x, float y) const;
    size_t PointersDown() const { return held_.size(); }

private:
    const Area* Top(float x, float y) const;
    void Drop(int64_t pointer, bool allowClick, float x, float y);

    Events events_;
    std::vector<Area> areas_;
    std::map<int64_t, TargetId> held_;    // pointer -> control
    std::map<TargetId, int> pressCount_;  // control -> pointers on it
};

}  // namespace sc
