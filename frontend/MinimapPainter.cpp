#include "frontend/MinimapPainter.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneLoader.h"
#include "frontend/TextureCache.h"
#include "kits/minimap/MapMarker.h"
#include "kits/minimap/MiniMap.h"

namespace sc {

namespace {
constexpr float kSize = 150;            // reference pixels; clear of the top-right buttons and the riding controls
constexpr float kHalfViewTan = 0.577f;  // tan 30°: a 60° top-down view from the map's height
}  // namespace

bool MinimapPainter::Layout(const CanvasLayout& layout, UiBox& box, std::vector<Dot>& dots) {
    dots.clear();
    MiniMap* map = FindObjectOfType<MiniMap>();
    if (!map || !map->enabled()) return false;
    Transform* target = map->target.Get();
    if (!target || !target->gameObject()->activeInHierarchy()) return false;

    CanvasLayout::Placement p;
    p.anchorMinX = p.anchorMaxX = 1;
    p.anchorMinY = p.anchorMaxY = 1;
    p.pivotX = p.pivotY = 1;
    p.posX = -225;
    p.posY = -100;
    p.sizeX = p.sizeY = kSize;
    box = CanvasLayout::Child(layout.Root(), p).Box();

    const float range = std::max(map->height, 1.0f) * kHalfViewTan;  // metres from the centre to an edge
    const float yaw = map->rotateWithTarget ? target->eulerAngles().y * 3.14159265f / 180 : 0.0f;
    const float c = std::cos(yaw), s = std::sin(yaw);
    const Vector3 centre = target->position();
    for (MapMarker* m : FindObjectsOfType<MapMarker>()) {
        if (!m->shown || !m->enabled() || !m->gameObject()->activeInHierarchy()) continue;
        const Vector3 d = m->transform()->position() - centre;
        // Into the target's frame: its forward is up on the map, its right is right.
        const float right = d.x * c - d.z * s;
        const float ahead = d.x * s + d.z * c;
        const float u = 0.5f + 0.5f * right / range, v = 0.5f - 0.5f * ahead / range;
        if (u < 0 || u > 1 || v < 0 || v > 1) continue;
        Dot dot{0, 0, {m->color.r, m->color.g, m->color.b, m->color.a}};
        box.Point(u, v, dot.x, dot.y);
        dots.push_back(dot);
    }
    return true;
}

bool MinimapPainter::PlanUvs(std::string& picture, float uv[8]) {
    MiniMap* map = FindObjectOfType<MiniMap>();
    if (!map || map->picture.empty() || !map->target.Get()) return false;
    if (map->pictureSize.x <= 0 || map->pictureSize.y <= 0) return false;
    Transform* target = map->target.Get();
    picture = map->picture;
    const float range = std::max(map->height, 1.0f) * kHalfViewTan;
    const float yaw = map->rotateWithTarget ? target->eulerAngles().y * 3.14159265f / 180 : 0.0f;
    const float c = std::cos(yaw), s = std::sin(yaw);
    const Vector3 centre = target->position();
    const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int k = 0; k < 4; ++k) {
        // The inverse of Layout's turn: map right and ahead back into world x and z.
        const float right = (corners[k][0] - 0.5f) * 2 * range, ahead = (0.5f - corners[k][1]) * 2 * range;
        const float x = centre.x + right * c + ahead * s, z = centre.z - right * s + ahead * c;
        uv[k * 2] = (x - map->pictureMin.x) / map->pictureSize.x;
        uv[k * 2 + 1] = (map->pictureMin.y + map->pictureSize.y - z) / map->pictureSize.y;  // north at the top
    }
    return true;
}

void MinimapPainter::Draw(UiPainter& painter, const CanvasLayout& layout, TextureCache* textures) {
    UiBox box;
    std::vector<Dot> dots;
    if (!Layout(layout, box, dots)) return;
    const float unit = box.Width() / kSize;
    std::string picture;
    float uv[8];
    unsigned plan = textures && PlanUvs(picture, uv) ? textures->GetFile(SceneLoader::ResolveContentPath(picture)) : 0;
    if (plan) {
        // The street plan covers the whole box, so no backing is drawn under it: its tint and
        // opacity give what 85 % of plan over the dark backing gave.
        float xy[8];
        const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int k = 0; k < 4; ++k) box.Point(corners[k][0], corners[k][1], xy[k * 2], xy[k * 2 + 1]);
        painter.Quad(xy, uv, plan, {0.89f, 0.89f, 0.89f, 0.96f});
    } else {
        UiPainter::ImageStyle back;
        back.colour = {0.06f, 0.08f, 0.12f, 0.72f};
        back.rounding = 10 * unit;
        painter.Image(box, back);
    }
    painter.Outline(box, {0.85f, 0.88f, 0.95f, 0.6f}, 2 * unit);
    for (const Dot& d : dots) {
        UiPainter::ImageStyle dot;
        dot.colour = d.colour;
        dot.rounding = 4 * unit;
        painter.Image(UiBox::Rect(d.x - 4 * unit, d.y - 4 * unit, 8 * unit, 8 * unit), dot);
    }
    // The followed body: a white dot with a short tick ahead.
    float cx, cy;
    box.Point(0.5f, 0.5f, cx, cy);
    UiPainter::ImageStyle me;
    me.colour = {1, 1, 1, 1};
    me.rounding = 5 * unit;
    painter.Image(UiBox::Rect(cx - 5 * unit, cy - 5 * unit, 10 * unit, 10 * unit), me);
    me.rounding = 0;
    painter.Image(UiBox::Rect(cx - 1.5f * unit, cy - 14 * unit, 3 * unit, 9 * unit), me);
}

}  // namespace sc
