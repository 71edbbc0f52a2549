// A pressable control. A click is a press and release over the button while it
// is interactable; riding controls also listen to the press and release themselves.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Reflect.h"

namespace sc {

class Button : public Component {
public:
    bool interactable = true;
    Event onClick;
    Event onPointerDown;
    Event onPointerUp;
    Color normalColor = Color::white();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    template <class V>
    void Reflect(V& v) {
        v.Field("interactable", interactable);
        v.Field("onClick", onClick);
        v.Field("onPointerDown", onPointerDown);
        v.Field("onPointerUp", onPointerUp);
        v.Field("normalColor", normalColor);
        v.Field("pressedColor", pressedColor);
        v.Field("disabledColor", disabledColor);
        v.Operation("Click", &Button::Click);
    }

    // A click from code or a script; ignored when the button can't be used.
    void Click();
    void PointerDown();
    void PointerUp();
    bool pressed() const { return pressed_; }
    // Interactable, enabled, on an active object, and no canvas group locks it.
    bool IsUsable() const;

private:
    bool pressed_ = false;
};

}  // namespace sc
