#pragma once
// The level map in the HUD: a square at the top right, centred on what the scene's MiniMap
// follows and turned with it, with every shown MapMarker as a coloured dot. Drawn under the
// scene's canvases, so level panels and dialogs lie over it; nothing when no map is following.
// With a street plan on the map, the plan turns and moves under the dots.

#include <string>
#include <vector>

#include "frontend/CanvasLayout.h"
#include "frontend/UiPainter.h"

namespace sc {

class Engine;
class TextureCache;

class MinimapPainter {
public:
    struct Dot {
        float x, y;  // window pixels
        Float4 colour;
    };
    // Where the map is, and its dots this frame; false when nothing is to be drawn.
    static bool Layout(const CanvasLayout& layout, UiBox& box, std::vector<Dot>& dots);
    // The street plan's texture coordinates at the map's corners (top-left, top-right,
    // bottom-right, bottom-left), and its picture; false when the map has none.
    static bool PlanUvs(std::string& picture, float uv[8]);
    static void Draw(UiPainter& painter, const CanvasLayout& layout, TextureCache* textures = nullptr);
};

}  // namespace sc
