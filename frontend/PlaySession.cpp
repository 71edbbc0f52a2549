#include "frontend/PlaySession.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Time.h"
#include "engine/input/Bindings.h"
#include "engine/input/Input.h"
#include "engine/platform/AppInfo.h"
#include "engine/platform/DesktopHost.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "frontend/CanvasLayout.h"
#include "frontend/GameWindow.h"
#include "frontend/HostPanel.h"
#include "frontend/ImGuiLayer.h"
#include "frontend/MinimapPainter.h"
#include "frontend/Renderer3D.h"
#include "frontend/SceneGatherer.h"
#include "frontend/TextureCache.h"
#include "frontend/UiDrawGl.h"
#include "frontend/UiPainter.h"
#include "frontend/UiRenderer.h"

namespace sc {

namespace {

// Button handlers are the game's code: a throw must not take the window down.
template <class F>
void Guarded(const char* what, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error(std::string("frontend: ") + what + " failed: " + e.what());
    } catch (...) {
        Log::Error(std::string("frontend: ") + what + " failed");
    }
}

// Removes the last UTF-8 character.
std::string DropLastChar(std::string s) {
    while (!s.empty()) {
        unsigned char c = static_cast<unsigned char>(s.back());
        s.pop_back();
        if ((c & 0xC0) != 0x80) break;
    }
    return s;
}

// Names of the buttons the pad's "back" presses, when one of them is shown.
bool IsBackButton(const std::string& name) {
    std::string n;
    for (char c : name) n += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return n == "back" || n == "btnback" || n == "backbtn" || n == "close" || n == "resume" || n == "no" ||
           n == "btnno" || n == "closebtn";
}

using Clock = std::chrono::steady_clock;
double MsSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

}  // namespace

PlaySession::PlaySession(GameWindow& window, Engine& engine, Hooks hooks, const std::string& extraGlyphs)
    : window_(window), engine_(engine), hooks_(std::move(hooks)) {
    renderer_ = std::make_unique<Renderer3D>();
    renderer_->SetSplitSubmission(SoftwareRenderer());
    imgui_ = std::make_unique<ImGuiLayer>(window, extraGlyphs);
    textures_ = std::make_unique<TextureCache>("");
    textures_->SetNearestMipLevel(SoftwareRenderer());
    gatherer_ = std::make_unique<SceneGatherer>(*renderer_);
    gatherer_->SetTextures(textures_.get());
    ui_ = std::make_unique<UiRenderer>(*textures_);
    if (hooks_.desktopHost) hostPanel_ = std::make_unique<HostPanel>(*hooks_.desktopHost);
    pointers_ = std::make_unique<PointerTracker>(PointerTracker::Events{
        [this](PointerTracker::TargetId id) { OnPress(id); }, [this](PointerTracker::TargetId id) { OnRelease(id); },
        [this](PointerTracker::TargetId id) { OnClick(id); }});
    Input::Attach(engine_);
    std::vector<std::string> errors;
    if (!Bindings::LoadDefaultTable(errors))
        for (auto& e : errors) Log::Error("frontend: the key table did not load: " + e);
    Bindings::SetClickHandler([this](const std::string& path) { ClickPath(path); });
    pads_ = std::make_unique<GamepadInput>();
    // SDL starts with text input on; it only belongs on while a text field has focus.
    if (SDL_IsTextInputActive()) SDL_StopTextInput();
}

PlaySession::~PlaySession() {
    Bindings::SetClickHandler({});
    Bindings::ReleaseAll();
    if (SDL_IsTextInputActive()) SDL_StopTextInput();
    // GL objects go while the context is still current.
    ui_.reset();
    gatherer_.reset();
    textures_.reset();
    imgui_.reset();
    renderer_.reset();
}

const InputField* PlaySession::FocusedField() const { return focus_.Get(); }

bool PlaySession::QuitRequested() const { return quit_ || (hooks_.app && hooks_.app->QuitRequested()); }

void PlaySession::WindowToPixels(float& x, float& y) const {
    int ww = 0, wh = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window_.Handle(), &ww, &wh);
    window_.DrawableSize(pw, ph);
    if (ww > 0 && wh > 0) {
        x *= static_cast<float>(pw) / static_cast<float>(ww);
        y *= static_cast<float>(ph) / static_cast<float>(wh);
    }
}

void PlaySession::PollEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e);
}

void PlaySession::HandleEvent(const SDL_Event& e) {
    imgui_->ProcessEvent(e);
    if (hooks_.replayFrame) {
        // A replay drives the game: only quitting, the window and the read-out answer.
        if (e.type == SDL_QUIT || (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE)) quit_ = true;
        if (e.type == SDL_KEYDOWN && !e.key.repeat) {
            if (e.key.keysym.sym == SDLK_F11) window_.ToggleFullscreen();
            if (e.key.keysym.sym == SDLK_F3) overlay_ = !overlay_;
            if (e.key.keysym.sym == SDLK_ESCAPE) quit_ = true;
        }
        if (pads_) pads_->HandleEvent(e, [](const std::string&, float) {});  // plugging in still opens it
        return;
    }
    if (pads_ && pads_->HandleEvent(e, [this](const std::string& c, float v) { PadControl(c, v); })) return;
    switch (e.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Keys released while we were away would otherwise stay held.
                Bindings::ReleaseAll();
                Input::ReleaseAll();
                pointers_->Cancel();
            } else if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                quit_ = true;
            }
            break;
        case SDL_KEYDOWN:
            KeyDown(e.key);
            break;
        case SDL_KEYUP:
            KeyUp(e.key);
            break;
        case SDL_TEXTINPUT:
            if (InputField* f = focus_.Get()) Guarded("typing", [&] { f->SetText(f->text + e.text.text); });
            break;
        case SDL_MOUSEMOTION:
            if (mouseLook_ && e.motion.which != SDL_TOUCH_MOUSEID)
                Input::AddMouseMotion(static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel));
            break;
        case SDL_MOUSEBUTTONDOWN:
            // The right button is a held key for the game (the marksman rifle's zoom).
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_RIGHT) Input::PressKey("mouse 1");
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            // While the mouse looks, its button is the trigger, not a pointer on the screen.
            if (mouseLook_) {
                Input::PressButton("Fire1");
                break;
            }
            padFocus_ = 0;  // the mouse took over
            {
                float x = static_cast<float>(e.button.x), y = static_cast<float>(e.button.y);
                WindowToPixels(x, y);
                PointerDown(PointerTracker::kMouse, x, y);
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_RIGHT) Input::ReleaseKey("mouse 1");
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            if (Input::GetButton("Fire1")) {
                Input::ReleaseButton("Fire1");
                break;
            }
            {
                float x = static_cast<float>(e.button.x), y = static_cast<float>(e.button.y);
                WindowToPixels(x, y);
                pointers_->Up(PointerTracker::kMouse, x, y);
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            int pw = 0, ph = 0;
            window_.DrawableSize(pw, ph);
            float x = e.tfinger.x * static_cast<float>(pw), y = e.tfinger.y * static_cast<float>(ph);
            // Finger ids are small per-device numbers; keep them clear of the mouse's -1.
            int64_t id = 1 + (static_cast<int64_t>(e.tfinger.touchId & 0xffff) << 32) +
                         static_cast<int64_t>(e.tfinger.fingerId & 0xffffffff);
            if (e.type == SDL_FINGERDOWN) {
                Input::SetTouchSeen(true);  // from now on the on-screen controls show
                PointerDown(id, x, y);
            } else if (e.type == SDL_FINGERUP) {
                pointers_->Up(id, x, y);
            } else {
                pointers_->Move(id, x, y);
            }
            break;
        }
        default:
            break;
    }
}

void PlaySession::KeyDown(const SDL_KeyboardEvent& k) {
    if (k.repeat) return;
    SDL_Keycode code = k.keysym.sym;
    if (code == SDLK_F11 || (code == SDLK_RETURN && (k.keysym.mod & KMOD_ALT))) {
        window_.ToggleFullscreen();
        return;
    }
    if (code == SDLK_F3 && !Bindings::Capturing()) {
        overlay_ = !overlay_;
        if (hooks_.overlayToggled) hooks_.overlayToggled(overlay_);
        return;
    }
    if (InputField* f = focus_.Get()) {
        // Typing goes to the field, not to the game.
        if (code == SDLK_BACKSPACE) Guarded("typing", [&] { f->SetText(DropLastChar(f->text)); });
        if (code == SDLK_RETURN || code == SDLK_KP_ENTER || code == SDLK_ESCAPE || code == SDLK_TAB) Focus(nullptr);
        return;
    }
    std::string name = KeyboardMap::KeyName(code);
    if (!name.empty()) Bindings::KeyDown(name);
}

void PlaySession::KeyUp(const SDL_KeyboardEvent& k) {
    SDL_Keycode code = k.keysym.sym;
    // Releases always reach the game, so nothing stays held across a text field.
    std::string name = KeyboardMap::KeyName(code);
    if (!name.empty()) Bindings::KeyUp(name);
}

std::string PlaySession::PadFocusPath() const {
    Button* b = padFocus_ ? ui_->ButtonFor(padFocus_) : nullptr;
    return b ? b->gameObject()->Path() : std::string();
}

bool PlaySession::InMenu() const {
    if (hooks_.menuMode) return hooks_.menuMode();
    return Time::timeScale() == 0;
}

void PlaySession::PadControl(const std::string& control, float value) {
    constexpr float kPress = 0.5f;
    const bool down = value > kPress, was = padHeld_[control] > kPress;
    padHeld_[control] = value;
    // A capture on the settings screen takes the next control pressed.
    if (Bindings::Capturing()) {
        if (down && !was) Bindings::PadControl(control, value);
        return;
    }
    if (InMenu() && control != "start") {
        Bindings::ReleasePad();
        if (!down || was) return;
        if (control == "dpup" || control == "ly-") MenuMove(0, -1);
        if (control == "dpdown" || control == "ly+") MenuMove(0, 1);
        if (control == "dpleft" || control == "lx-") MenuMove(-1, 0);
        if (control == "dpright" || control == "lx+") MenuMove(1, 0);
        if (control == "a" && padFocus_) PressTarget(padFocus_);
        if (control == "b") MenuBack();
        return;
    }
    Bindings::PadControl(control, value);
}

void PlaySession::MenuMove(int dx, int dy) {
    const auto& areas = ui_->Areas();
    const PointerTracker::Area* cur = nullptr;
    for (auto& a : areas)
        if (a.target == padFocus_ && ui_->ButtonFor(a.target)) cur = &a;
    auto centre = [](const UiBox& b, float& x, float& y) { b.Point(0.5f, 0.5f, x, y); };
    PointerTracker::TargetId best = 0;
    float bestScore = 1e30f;
    float cx = 0, cy = 0;
    if (cur) centre(cur->box, cx, cy);
    for (auto& a : areas) {
        if (!a.interactable || !ui_->ButtonFor(a.target) || &a == cur) continue;
        float x, y;
        centre(a.box, x, y);
        // Only what a touch there would reach: not the menu under an open panel.
        if (pointers_->HitTest(x, y) != a.target) continue;
        float score;
        if (!cur) {
            score = y * 4 + x;  // nothing focused yet: the top left control first
        } else {
            const float along = (x - cx) * static_cast<float>(dx) + (y - cy) * static_cast<float>(dy);
            const float across = std::fabs((x - cx) * static_cast<float>(dy)) + std::fabs((y - cy) * static_cast<float>(dx));
            if (along <= 1) continue;
            score = along + 2 * across;
        }
        if (score < bestScore) {
            bestScore = score;
            best = a.target;
        }
    }
    if (best) padFocus_ = best;
}

void PlaySession::MenuBack() {
    for (auto& a : ui_->Areas())
        if (Button* b = ui_->ButtonFor(a.target); b && a.interactable && IsBackButton(b->gameObject()->name)) {
            float x, y;
            a.box.Point(0.5f, 0.5f, x, y);
            if (pointers_->HitTest(x, y) != a.target) continue;
            PressTarget(a.target);
            return;
        }
    Bindings::KeyDown("escape");
    Bindings::KeyUp("escape");
}

void PlaySession::PressTarget(PointerTracker::TargetId id) {
    OnPress(id);
    OnRelease(id);
    OnClick(id);
}

void PlaySession::ClickPath(const std::string& path) {
    GameObject* go = SceneLoader::FindLive(path);
    Button* b = go ? go->GetComponent<Button>() : nullptr;
    if (!b || !go->activeInHierarchy() || !b->interactable) return;  // not shown: the pad does nothing
    Input::NoteUi(InputEvent::Kind::UiClick, path);
    Guarded("a button click", [&] { b->Click(); });
}

void PlaySession::PointerDown(int64_t pointer, float x, float y) {
    // Touching anything but the field being typed into ends the typing.
    if (InputField* f = focus_.Get())
        if (pointers_->HitTest(x, y) != UiRenderer::IdOf(f)) Focus(nullptr);
    pointers_->Down(pointer, x, y);
}

void PlaySession::Focus(InputField* field) {
    InputField* old = focus_.Get();
    if (old == field) return;
    focus_.Reset(field);
    caretClock_ = 0;
    if (old) Guarded("ending an edit", [&] { old->EndEdit(); });
    if (field && !SDL_IsTextInputActive()) SDL_StartTextInput();
    if (!field && SDL_IsTextInputActive()) SDL_StopTextInput();
}

void PlaySession::OnPress(PointerTracker::TargetId id) {
    if (Button* b = ui_->ButtonFor(id)) {
        Input::NoteUi(InputEvent::Kind::UiPress, b->gameObject()->Path());
        Guarded("a button press", [&] { b->PointerDown(); });
    }
}

void PlaySession::OnRelease(PointerTracker::TargetId id) {
    if (Button* b = ui_->ButtonFor(id)) {
        Input::NoteUi(InputEvent::Kind::UiRelease, b->gameObject()->Path());
        Guarded("a button release", [&] { b->PointerUp(); });
    }
}

void PlaySession::OnClick(PointerTracker::TargetId id) {
    if (hostPanel_ && hostPanel_->Click(id)) return;
    if (Button* b = ui_->ButtonFor(id)) {
        Input::NoteUi(InputEvent::Kind::UiClick, b->gameObject()->Path());
        Guarded("a button click", [&] { b->Click(); });
    }
    if (InputField* f = ui_->FieldFor(id); f && f->interactable) Focus(f);
}

void PlaySession::Step(float dt) {
    stepStart_ = Clock::now();
    inStep_ = true;
    // A profiled frame times its own parts: the one before it must be finished first.
    if (profiling_ && swapPending_) glFinish();
    if (hooks_.host) hooks_.host->DeliverCallbacks();
    if (hooks_.padContext) Bindings::SetPadContext(hooks_.padContext());
    if (hooks_.replayFrame) dt = hooks_.replayFrame(dt);
    auto started = Clock::now();
    engine_.Frame(dt);
    if (profiling_) times_.game = MsSince(started);
    UpdateMouseLook();
    if (hooks_.afterFrame) hooks_.afterFrame(dt);
    if (hooks_.rumble)
        if (float r = hooks_.rumble(); r > 0) Rumble(r, 250);
    frameTimeAverage_ = frameTimeAverage_ == 0 ? dt : frameTimeAverage_ * 0.9f + dt * 0.1f;
    if (hostPanel_) hostPanel_->Update(dt);
    Draw(dt);
    inStep_ = false;
    busyMs_ += MsSince(stepStart_);
}

void PlaySession::UpdateMouseLook() {
    // Held by the officer on foot; a pause, a menu, the bike or a held Alt lets the pointer go.
    const bool want = Input::MouseLookRequested() && !Input::GetKey("left alt") && !Input::GetKey("right alt") &&
                      (SDL_GetWindowFlags(window_.Handle()) & SDL_WINDOW_INPUT_FOCUS) != 0;
    if (want == mouseLook_) return;
    mouseLook_ = want;
    SDL_SetRelativeMouseMode(want ? SDL_TRUE : SDL_FALSE);
    if (!want) Input::ReleaseButton("Fire1");
}

void PlaySession::Draw(float dt) {
    int w = 0, h = 0;
    window_.DrawableSize(w, h);
    auto started = Clock::now();
    gatherer_->Gather(engine_, frame_);
    if (profiling_) times_.scene = MsSince(started);
    // A fade that hides the whole view (a level's end, a scene being loaded) leaves nothing of it
    // to see: the window is only cleared, so the fade itself stays smooth on a slow renderer.
    // A partial one is laid over the 3D view's own picture before it is stretched, and folded
    // into the colours of the interface under it (UiDrawGl): the same picture as a window-sized
    // quad over both, for a fraction of the pixels.
    const Float4 cover = UiRenderer::FadeCover(engine_);
    const bool faded = cover.w >= 0.999f;

    // The interface is laid out before the 3D view is drawn: a plain opaque panel over the whole
    // window (a loading screen, a menu's backdrop) hides the view too.
    started = Clock::now();
    imgui_->BeginFrame();
    imgui_->Draw().SetFade(faded ? Float4{0, 0, 0, 0} : cover);
    UiPainter painter(*imgui_);
    painter.SetHidden(faded);  // laid out all the same: buttons under the fade still answer
    caretClock_ += dt;
    // World texts first, so the interface lies over them.
    for (const auto& l : frame_.labels) {
        float px, py, depth;
        if (!frame_.Project(l.position, w, h, px, py, depth)) continue;
        float size =
            l.height * static_cast<float>(h) / (2 * depth * std::tan(frame_.camera.fieldOfView * 3.14159265f / 360.0f));
        if (size < 4 || size > 400) continue;  // too far to read, or the camera is inside it
        UiPainter::TextStyle ts{size, l.colour, UiPainter::HAlign::Center, UiPainter::VAlign::Middle, false};
        painter.Text(UiBox::Rect(px - 2000, py - size, 4000, 2 * size), l.text, ts);
    }
    MinimapPainter::Draw(painter, CanvasLayout(w, h), textures_.get());
    UiRenderer::Focus focus{focus_.Get(), std::fmod(caretClock_, 1.0f) < 0.5f};
    ui_->Draw(engine_, w, h, painter, focus);
    painter.SetHidden(false);
    painter.EndFade();
    // The pause panel is over the fade: pausing in the middle of one must not leave a black screen.
    ui_->DrawOverFade(engine_, w, h, painter, focus);
    std::vector<PointerTracker::Area> areas = ui_->Areas();
    if (padFocus_) {
        bool shown = false;
        for (auto& a : areas)
            if (a.target == padFocus_) {
                painter.Outline(a.box, Float4{1.0f, 0.85f, 0.1f, 1.0f}, 4);
                shown = true;
            }
        if (!shown) padFocus_ = 0;
    }
    if (overlay_) {
        char text[64];
        const float ms = frameTimeAverage_ * 1000.0f;
        std::snprintf(text, sizeof text, "%.1f ms  %.0f fps  %d%%", ms, ms > 0 ? 1000.0f / ms : 0.0f,
                      static_cast<int>(std::lround(renderer_->ResolutionScale() * 100)));
        UiPainter::TextStyle ts{18, Float4{1, 1, 0.6f, 1}, UiPainter::HAlign::Right, UiPainter::VAlign::Top, false};
        painter.Image(UiBox::Rect(static_cast<float>(w) - 190, 6, 184, 28),
                      UiPainter::ImageStyle{Float4{0, 0, 0, 0.55f}, 0, UiPainter::FillMethod::None, 0, 1, true, 4});
        painter.Text(UiBox::Rect(static_cast<float>(w) - 186, 10, 174, 24), text, ts);
    }
    if (hostPanel_) {
        CanvasLayout layout(w, h);
        // The host's panels lie over the fade too: they belong to the host, not the game.
        hostPanel_->Draw(painter, layout, areas);
    }
    pointers_->SetAreas(std::move(areas));
    const double laidOut = profiling_ ? MsSince(started) : 0;

    // The frame before is shown now that this one's game step, scene walk and interface layout
    // are done.
    if (swapPending_) Swap();
    frame_.shadows.enabled = shadows_;
    if (shadows_) frame_.shadows.radius = shadowRadius_;
    if (qualityOn_) {
        const QualityGovernor::Level& q = quality_.Settings();
        renderer_->SetResolutionScale(q.resolutionScale);
        renderer_->SetShadowMapSize(q.shadowMapSize);
        frame_.shadows.enabled = q.shadowRadius > 0;
        frame_.shadows.radius = q.shadowRadius;
    }
    Float3 panel;
    viewHidden_ = faded || ui_->Covered(panel);
    if (faded) {
        renderer_->RenderHidden({cover.x, cover.y, cover.z}, w, h);
    } else if (ui_->Covered(panel)) {
        // The panel's colour under what of the fade lies over it.
        const float k = cover.w;
        renderer_->RenderHidden({panel.x + (cover.x - panel.x) * k, panel.y + (cover.y - panel.y) * k,
                                 panel.z + (cover.z - panel.z) * k},
                                w, h);
    } else {
        renderer_->SetScreenFade(cover);
        renderer_->Render(frame_, w, h);
    }
    if (renderer_->LastStats().staticShadowRedrawn) ++staticShadowRedraws_;
    if (profiling_) {
        times_.shadow = renderer_->LastStats().shadowMs;
        times_.view = renderer_->LastStats().viewMs;
        times_.opaque = renderer_->LastStats().opaqueMs;
        times_.afterOpaque = renderer_->LastStats().afterOpaqueMs;
        times_.stretch = renderer_->LastStats().stretchMs;
        times_.draws = renderer_->LastStats().draws;
        times_.shadowCasters = renderer_->LastStats().shadowCasters;
        times_.triangles = renderer_->LastStats().triangles;
        times_.resolutionScale = renderer_->ResolutionScale();
    }

    started = Clock::now();
    imgui_->EndFrame();
    if (profiling_) {
        glFinish();
        times_.interface = laidOut + MsSince(started);
    }
}

void PlaySession::SetProfiling(bool on) {
    profiling_ = on;
    renderer_->SetProfiling(on);
    times_ = {};
}

bool PlaySession::SoftwareRenderer() {
    const auto* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (!r) return true;
    const std::string name(r);
    return name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos ||
           name.find("Software") != std::string::npos || name.find("swrast") != std::string::npos;
}

void PlaySession::Present() {
    if (overlapped_) {
        swapPending_ = true;
        return;
    }
    Swap();
}

void PlaySession::SetOverlappedPresent(bool on) {
    if (!on && swapPending_) Swap();
    overlapped_ = on;
}

void PlaySession::Swap() {
    auto started = Clock::now();
    window_.Swap();
    swapPending_ = false;
    ++framesShown_;
    if (profiling_) {
        glFinish();
        times_.swap = MsSince(started);
    }
    // What the frame cost the game (its step, drawing and swap; not the pacing between frames)
    // steers the quality. Overlapped, the swap is inside the next step: what that step spent up
    // to here belongs to this frame, the rest to the next. A frame whose 3D view was hidden (a
    // fade, a loading screen, a menu's backdrop) tells nothing of what the view costs: counted,
    // it would raise the quality for the next level to pay.
    const double sinceStep = inStep_ ? MsSince(stepStart_) : MsSince(started);
    if (qualityOn_ && !viewHidden_) quality_.Frame(busyMs_ + sinceStep);
    busyMs_ = inStep_ ? -sinceStep : 0;
}

Screenshot PlaySession::Capture() const {
    int w = 0, h = 0;
    window_.DrawableSize(w, h);
    return Screenshot::Capture(w, h);
}

}  // namespace sc
