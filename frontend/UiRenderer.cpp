/*
 * Walks the scene's enabled canvases, works out where each object lies, paints it, and records on
 * the way which rectangles react to the pointer. Draw clears those records and paints the canvases
 * under the fade; DrawOverFade adds the ones above it, so it must come second. DrawCanvases picks
 * and sorts the roots, and DrawNode recurses, handing alpha, interactability and the nearest
 * handler down in a Context copied at each level. areas_ ends up in paint order, later areas lying
 * over earlier ones.
 */
#include "frontend/UiRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "frontend/TextureCache.h"
#include "kits/fade/ScreenFade.h"

namespace sc {

namespace {

Float4 Mul(Color a, Color b, float alpha) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a * alpha}; }

// Sets apart the ids made up for areas that have no button or field behind them; Draw restarts
// their numbering.
constexpr PointerTracker::TargetId kBlockerBit = 1ull << 63;

void Align(TextAnchor a, UiPainter::HAlign& h, UiPainter::VAlign& v) {
    // Relies on anchors numbered row by row from the top left, and on the order of HAlign and
    // VAlign: 5 gives 5 % 3 = 2, Right, and 5 / 3 = 1, Middle.
    int i = static_cast<int>(a);
    h = static_cast<UiPainter::HAlign>(i % 3);
    v = static_cast<UiPainter::VAlign>(i / 3);
}

// Roll about z of a UI element's own rotation (degrees, counter-clockwise on screen).
float RollDegrees(Quaternion q) {
    // Angle of the rotated x axis in the screen plane; ignores tilts the UI cannot show.
    Vector3 x = q * Vector3::right();
    return std::atan2(x.y, x.x) * Mathf::Rad2Deg;
}

}  // namespace

Button* UiRenderer::ButtonFor(PointerTracker::TargetId id) const {
    auto it = buttons_.find(id);
    return it == buttons_.end() ? nullptr : it->second.Get();
}

InputField* UiRenderer::FieldFor(PointerTracker::TargetId id) const {
    auto it = fields_.find(id);
    return it == fields_.end() ? nullptr : it->second.Get();
}

void UiRenderer::Draw(Engine& engine, int width, int height, UiPainter& painter, const Focus& focus) {
    areas_.clear();
    buttons_.clear();
    fields_.clear();
    nextBlocker_ = 0;
    covered_ = false;
    DrawCanvases(engine, width, height, painter, focus, false);
}

void UiRenderer::DrawOverFade(Engine& engine, int width, int height, UiPainter& painter, const Focus& focus) {
    DrawCanvases(engine, width, height, painter, focus, true);
}

void UiRenderer::DrawCanvases(Engine&, int width, int height, UiPainter& painter, const Focus& focus,
                              bool overFade) {
    painter_ = &painter;
    focus_ = focus;
    width_ = width;
    height_ = height;
    overFade_ = overFade;
    CanvasLayout layout(width, height);
    layout_ = &layout;

    std::vector<Canvas*> roots;
    for (Canvas* c : FindObjectsOfType<Canvas>()) {
        GameObject* go = c->gameObject();
        // Only the first canvas component of an object counts, or its tree would be drawn twice.
        if (!c->enabled() || go->GetComponent<Canvas>() != c) continue;
        // Canvases inside another canvas are drawn as part of it.
        bool nested = false;
        // The test is for a canvas component, enabled or not, so an inner canvas does not become a
        // root when its outer one is switched off.
        for (Transform* p = go->transform()->parent(); p && !nested; p = p->parent())
            nested = p->gameObject()->GetComponent<Canvas>() != nullptr;
        if (!nested && (c->sortingOrder >= kOverFadeOrder) == overFade) roots.push_back(c);
    }
    std::stable_sort(roots.begin(), roots.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    for (Canvas* c : roots) DrawNode(c->gameObject(), layout.Root(), Context{}, true);
    // The layout lives on this stack frame, so the pointer must not outlast the call.
    painter_ = nullptr;
    layout_ = nullptr;
}

void UiRenderer::DrawNode(GameObject* go, const CanvasLayout::Node& parent, Context ctx, bool isRoot) {
    if (go->IsDestroying() || !go->activeInHierarchy()) return;
    if (auto* g = go->GetComponent<CanvasGroup>(); g && g->enabled()) {
        // Groups multiply: 0.5 inside 0.5 gives 0.25. The two flags can be switched off further
        // down but not on again.
        ctx.alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
        ctx.interactable = ctx.interactable && g->interactable;
        ctx.blocks = ctx.blocks && g->blocksRaycasts;
    }

    CanvasLayout::Node node = parent;
    // A root canvas takes the layout's root node as it is; its own rectangle is not read.
    if (!isRoot) {
        CanvasLayout::Placement p;
        if (auto* rt = go->GetComponent<RectTransform>()) {
            p.anchorMinX = rt->anchorMin.x;
            p.anchorMinY = rt->anchorMin.y;
            p.anchorMaxX = rt->anchorMax.x;
            p.anchorMaxY = rt->anchorMax.y;
            p.pivotX = rt->pivot.x;
            p.pivotY = rt->pivot.y;
            p.posX = rt->anchoredPosition.x;
            p.posY = rt->anchoredPosition.y;
            p.sizeX = rt->sizeDelta.x;
            p.sizeY = rt->sizeDelta.y;
        } else {
            // No rectangle of its own: it covers its parent.
            p.anchorMinX = p.anchorMinY = 0;
            p.anchorMaxX = p.anchorMaxY = 1;
            p.sizeX = p.sizeY = 0;
        }
        Transform* t = go->transform();
        p.rotationZ = RollDegrees(t->localRotation());
        p.scaleX = t->localScale().x;
        p.scaleY = t->localScale().y;
        node = CanvasLayout::Child(parent, p);
    }
    UiBox box = node.Box();
    const float scale = layout_->Scale();

    auto* button = go->GetComponent<Button>();
    auto* field = go->GetComponent<InputField>();
    // The handler replaces an inherited one and passes on to the children, so a picture or label
    // inside a button acts for it. With both components enabled the button wins; with neither, the
    // outer handler stays.
    if (button && button->enabled()) {
        ctx.handler = IdOf(button);
        ctx.handlerUsable = button->IsUsable() && ctx.interactable;
        buttons_[ctx.handler] = button;
    } else if (field && field->enabled()) {
        ctx.handler = IdOf(field);
        ctx.handlerUsable = field->interactable && ctx.interactable;
        fields_[ctx.handler] = field;
    }
    bool ownHandler = (button && button->enabled()) || (field && field->enabled());
    auto addArea = [&](bool blockerIfNoHandler) {
        // A group that does not block gets no areas at all, handler or not. An unusable handler
        // still gets one, flagged false.
        if (!ctx.blocks) return;
        if (ctx.handler)
            areas_.push_back({box, ctx.handler, ctx.handlerUsable});
        else if (blockerIfNoHandler)
            areas_.push_back({box, kBlockerBit | ++nextBlocker_, false});
    };

    if (auto* img = go->GetComponent<Image>(); img && img->enabled()) {
        Color tint = Color::white();
        // Only the button's own image is tinted; images of its children keep their colour.
        if (button && button->enabled()) {
            if (!button->IsUsable() || !ctx.interactable)
                tint = button->disabledColor;
            else if (button->pressed())
                tint = button->pressedColor;
            else
                tint = button->normalColor;
        }
        UiPainter::ImageStyle st;
        st.colour = Mul(img->color, tint, ctx.alpha);
        UiBox drawBox = box;
        if (img->sprite) {
            st.texture = textures_.GetFile(img->sprite->FilePath());
            if (img->preserveAspect && img->sprite->width() > 0 && img->sprite->height() > 0) {
                // Fit the picture inside the box, centred.
                float bw = box.Width(), bh = box.Height();
                float pa = static_cast<float>(img->sprite->width()) / static_cast<float>(img->sprite->height());
                float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
                // A square picture in a 200 x 100 box: 2 > 1 and f = 100 * 1 / 200 = 0.5, so u
                // runs from 0.25 to 0.75 and the picture is 100 wide. In a 100 x 200 box v is
                // narrowed instead. The 1e-3 floor keeps a box of no height from dividing by zero.
                if (bw / std::max(bh, 1e-3f) > pa) {
                    float f = (bh * pa) / bw;
                    u0 = 0.5f - f / 2;
                    u1 = 0.5f + f / 2;
                } else {
                    float f = (bw / pa) / std::max(bh, 1e-3f);
                    v0 = 0.5f - f / 2;
                    v1 = 0.5f + f / 2;
                }
                float x0, y0, x1, y1, x2, y2;
                box.Point(u0, v0, x0, y0);
                box.Point(u1, v0, x1, y1);
                box.Point(u0, v1, x2, y2);
                drawBox = {x0, y0, x1 - x0, y1 - y0, x2 - x0, y2 - y0};
            }
        }
        if (img->type == ImageType::Filled) {
            st.fillAmount = img->fillAmount;
            switch (img->fillMethod) {
                case FillMethod::Horizontal:
                    st.fill = UiPainter::FillMethod::Horizontal;
                    break;
                case FillMethod::Vertical:
                    st.fill = UiPainter::FillMethod::Vertical;
                    break;
                case FillMethod::Radial360:
                    st.fill = UiPainter::FillMethod::Radial360;
                    st.fillOrigin = 2;  // from the bottom, clockwise, as such dials usually start
                    break;
            }
        }
        if (button && !img->sprite) st.rounding = 8 * scale;  // plain-colour buttons get soft corners
        const bool filledShort = img->type == ImageType::Filled && img->fillAmount < 1;
        // Only an upright, opaque, unrounded plain box qualifies, as anything else could let what
        // is beneath show; half a pixel of slack absorbs rounding. The over-fade pass is excluded
        // because a cover mark there would make UiDrawGl skip a FadeEnds mark before it, and the
        // fade would go on.
        const bool coversWindow = !overFade_ && !img->sprite && !filledShort && st.rounding <= 0 &&
                                  st.colour.w >= 0.999f && std::fabs(drawBox.ry) < 1e-3f &&
                                  std::fabs(drawBox.dx) < 1e-3f && drawBox.rx > 0 && drawBox.dy > 0 &&
                                  drawBox.ox <= 0.5f && drawBox.oy <= 0.5f &&
                                  drawBox.ox + drawBox.rx >= static_cast<float>(width_) - 0.5f &&
                                  drawBox.oy + drawBox.dy >= static_cast<float>(height_) - 0.5f;
        if (coversWindow) {
            // Everything before it is hidden: the window is cleared to its colour instead.
            painter_->CoverAll();
            covered_ = true;
            // A later cover overwrites this one, in step with UiDrawGl, which starts from the last
            // mark.
            coverColour_ = {st.colour.x, st.colour.y, st.colour.z};
        } else {
            painter_->Image(drawBox, st);
        }
        // Under a handler the area is added whatever raycastTarget says; without one, only if it
        // is set.
        addArea(img->raycastTarget);
    } else if (ownHandler) {
        addArea(false);
    }

    if (field && field->enabled()) {
        bool focused = focus_.field == field;
        // A Text on the field's own object only supplies the size; the branch that would draw it
        // is not reached.
        float px = 24 * scale;
        if (auto* t = go->GetComponent<Text>()) px = static_cast<float>(t->fontSize) * scale;
        // Ten layout units of padding on each side: at scale 2 the text starts 20 pixels in and
        // the width shrinks by 40.
        UiBox inner = {box.ox + 10 * scale, box.oy, box.rx - 20 * scale, box.ry, box.dx, box.dy};
        UiPainter::TextStyle ts;
        ts.pixelSize = px;
        ts.v = UiPainter::VAlign::Middle;
        ts.wrap = false;
        std::string shown = field->text;
        if (shown.empty() && !focused) {
            shown = field->placeholder;
            ts.colour = {0.5f, 0.5f, 0.5f, ctx.alpha};
        } else {
            ts.colour = {0.1f, 0.1f, 0.1f, ctx.alpha};
            // The caret is part of the string, so it sits at the end; a focused empty field shows
            // it in place of the placeholder.
            if (focused && focus_.caretVisible) shown += "|";
        }
        painter_->Text(inner, shown, ts);
        if (focused) painter_->Outline(box, {0.2f, 0.5f, 1, ctx.alpha}, 2 * scale);
    } else if (auto* text = go->GetComponent<Text>(); text && text->enabled()) {
        UiPainter::TextStyle ts;
        // Glyphs are sized by pixelSize and not by the box, so the object's own scale has to be
        // applied here; fabs keeps a mirrored object's size positive.
        ts.pixelSize =
            static_cast<float>(std::max(text->fontSize, 1)) * scale * std::fabs(go->transform()->localScale().y);
        ts.colour = Mul(text->color, Color::white(), ctx.alpha);
        ts.wrap = text->wrap;
        ts.bold = text->bold;
        Align(text->alignment, ts.h, ts.v);
        painter_->Text(box, text->text, ts);
        addArea(false);  // a label inside a button is part of it
    }

    for (Transform* ch : go->transform()->children()) DrawNode(ch->gameObject(), node, ctx, false);
}

Float4 UiRenderer::FadeCover(Engine&) {
    Float4 cover{0, 0, 0, 0};
    for (ScreenFade* f : FindObjectsOfType<ScreenFade>()) {
        // The strongest fade wins and they are not added up: 0.3 and 0.6 give the second's colour
        // at 0.6. With none above zero the alpha stays 0, which means no fade.
        if (!f->enabled() || !(f->alpha > cover.w)) continue;
        cover = {f->color.r, f->color.g, f->color.b, std::clamp(f->alpha, 0.0f, 1.0f)};
    }
    return cover;
}

}  // namespace sc
