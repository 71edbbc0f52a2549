#include "frontend/PlaySession.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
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

}  // namespace

PlaySession::PlaySession(GameWindow& window, Engine& engine, Hooks hooks, const std::string& extraGlyphs)
    : window_(window), engine_(engine), hooks_(std::move(hooks)) {
    renderer_ = std::make_unique<Renderer3D>();
    imgui_ = std::make_unique<ImGuiLayer>(window, extraGlyphs);
    textures_ = std::make_unique<TextureCache>("");
    gatherer_ = std::make_unique<SceneGatherer>(*renderer_);
    ui_ = std::make_unique<UiRenderer>(*textures_);
    if (hooks_.desktopHost) hostPanel_ = std::make_unique<HostPanel>(*hooks_.desktopHost);
    pointers_ = std::make_unique<PointerTracker>(PointerTracker::Events{
        [this](PointerTracker::TargetId id) { OnPress(id); }, [this](PointerTracker::TargetId id) { OnRelease(id); },
        [this](PointerTracker::TargetId id) { OnClick(id); }});
    Input::Attach(engine_);
    // SDL starts with text input on; it only belongs on while a text field has focus.
    if (SDL_IsTextInputActive()) SDL_StopTextInput();
}

PlaySession::~PlaySession() {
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
    switch (e.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Keys released while we were away would otherwise stay held.
                Input::ReleaseAll();
                held_ = {};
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
    if (InputField* f = focus_.Get()) {
        // Typing goes to the field, not to the game.
        if (code == SDLK_BACKSPACE) Guarded("typing", [&] { f->SetText(DropLastChar(f->text)); });
        if (code == SDLK_RETURN || code == SDLK_KP_ENTER || code == SDLK_ESCAPE || code == SDLK_TAB) Focus(nullptr);
        return;
    }
    std::string name = KeyboardMap::KeyName(code);
    if (!name.empty()) Input::PressKey(name);
    if (code == SDLK_SPACE) Input::PressButton("Jump");
    if (KeyboardMap::TrackDirection(code, true, held_)) RefreshAxes();
}

void PlaySession::KeyUp(const SDL_KeyboardEvent& k) {
    SDL_Keycode code = k.keysym.sym;
    // Releases always reach the game, so nothing stays held across a text field.
    std::string name = KeyboardMap::KeyName(code);
    if (!name.empty()) Input::ReleaseKey(name);
    if (code == SDLK_SPACE) Input::ReleaseButton("Jump");
    if (KeyboardMap::TrackDirection(code, false, held_)) RefreshAxes();
}

void PlaySession::RefreshAxes() {
    Input::SetAxis("Horizontal", held_.Horizontal());
    Input::SetAxis("Vertical", held_.Vertical());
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
    if (Button* b = ui_->ButtonFor(id)) Guarded("a button press", [&] { b->PointerDown(); });
}

void PlaySession::OnRelease(PointerTracker::TargetId id) {
    if (Button* b = ui_->ButtonFor(id)) Guarded("a button release", [&] { b->PointerUp(); });
}

void PlaySession::OnClick(PointerTracker::TargetId id) {
    if (hostPanel_ && hostPanel_->Click(id)) return;
    if (Button* b = ui_->ButtonFor(id)) Guarded("a button click", [&] { b->Click(); });
    if (InputField* f = ui_->FieldFor(id); f && f->interactable) Focus(f);
}

void PlaySession::Step(float dt) {
    if (hooks_.host) hooks_.host->DeliverCallbacks();
    engine_.Frame(dt);
    UpdateMouseLook();
    if (hooks_.afterFrame) hooks_.afterFrame(dt);
    if (hostPanel_) hostPanel_->Update(dt);
    Draw(dt);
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
    gatherer_->Gather(engine_, frame_);
    frame_.shadows.enabled = shadows_;
    renderer_->Render(frame_, w, h);

    imgui_->BeginFrame();
    UiPainter painter(*imgui_);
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
    MinimapPainter::Draw(painter, CanvasLayout(w, h));
    UiRenderer::Focus focus{focus_.Get(), std::fmod(caretClock_, 1.0f) < 0.5f};
    ui_->Draw(engine_, w, h, painter, focus);
    painter.Cover(static_cast<float>(w), static_cast<float>(h), UiRenderer::FadeCover(engine_));
    // The pause panel is over the fade: pausing in the middle of one must not leave a black screen.
    ui_->DrawOverFade(engine_, w, h, painter, focus);
    std::vector<PointerTracker::Area> areas = ui_->Areas();
    if (hostPanel_) {
        CanvasLayout layout(w, h);
        // The host's panels lie over the fade too: they belong to the host, not the game.
        hostPanel_->Draw(painter, layout, areas);
    }
    pointers_->SetAreas(std::move(areas));
    imgui_->EndFrame();
}

void PlaySession::Present() { window_.Swap(); }

Screenshot PlaySession::Capture() const {
    int w = 0, h = 0;
    window_.DrawableSize(w, h);
    return Screenshot::Capture(w, h);
}

}  // namespace sc
