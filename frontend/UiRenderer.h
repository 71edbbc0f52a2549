#pragma once
// Draws every canvas of the loaded scenes with UiPainter, laid out by CanvasLayout, and lists
// the hit areas for PointerTracker: buttons (with their normal, pressed and disabled tints),
// text fields, and pictures that stop touches reaching what lies under them. Labels and icons
// inside a button pass their touches to it. Canvas groups fade and lock whole branches.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "frontend/CanvasLayout.h"
#include "frontend/PointerTracker.h"

namespace sc {

class Engine;
class GameObject;
class Button;
class InputField;
class TextureCache;

class UiRenderer {
public:
    explicit UiRenderer(TextureCache& textures) : textures_(textures) {}

    struct Focus {
        const InputField* field = nullptr;  // the text field being typed into
        bool caretVisible = false;
    };
    // Canvases whose sortingOrder is at least this lie over the screen fade (the pause panel):
    // the session draws them after the fade with DrawOverFade.
    static constexpr int kOverFadeOrder = 1000;
    // The canvases under the fade; starts the frame's hit areas.
    void Draw(Engine& engine, int width, int height, UiPainter& painter, const Focus& focus);
    // The canvases over the fade; adds to the hit areas of the last Draw.
    void DrawOverFade(Engine& engine, int width, int height, UiPainter& painter, const Focus& focus);

    // Hit areas of the last Draw, in drawing order.
    const std::vector<PointerTracker::Area>& Areas() const { return areas_; }
    Button* ButtonFor(PointerTracker::TargetId id) const;
    InputField* FieldFor(PointerTracker::TargetId id) const;
    static PointerTracker::TargetId IdOf(const Object* o) {
        return (static_cast<uint64_t>(o->HandleGeneration()) << 32) | o->HandleSlot();
    }

    // What the screen fade lays over everything: its colour with its alpha (0 without a fade).
    static Float4 FadeCover(Engine& engine);
    // Whether the last Draw met a plain opaque picture over the whole window (a loading screen,
    // a menu's backdrop), and its colour: nothing under it shows, so it was not drawn, nor what
    // lay under it (UiPainter::CoverAll); the caller clears the window to that colour instead.
    bool Covered(Float3& colour) const {
        colour = coverColour_;
        return covered_;
    }

private:
    struct Context {
        float alpha = 1;
        bool interactable = true;
        bool blocks = true;
        PointerTracker::TargetId handler = 0;  // nearest button or field at or above
        bool handlerUsable = false;
    };
    void DrawNode(GameObject* go, const CanvasLayout::Node& parent, Context ctx, bool isRoot);
    void DrawCanvases(Engine& engine, int width, int height, UiPainter& painter, const Focus& focus, bool overFade);

    TextureCache& textures_;
    UiPainter* painter_ = nullptr;
    const CanvasLayout* layout_ = nullptr;
    Focus focus_;
    std::vector<PointerTracker::Area> areas_;
    std::unordered_map<PointerTracker::TargetId, Ref<Button>> buttons_;
    std::unordered_map<PointerTracker::TargetId, Ref<InputField>> fields_;
    uint64_t nextBlocker_ = 0;
    int width_ = 0, height_ = 0;
    bool overFade_ = false;
    bool covered_ = false;
    Float3 coverColour_{0, 0, 0};
};

}  // namespace sc
