// The whole front end on an engine scene built in code: the 3D view through the scene's camera,
// canvases with buttons and a text field, mouse clicks, two fingers at once, keys to the
// engine's axes and buttons, the screen fade and the host's video offer.

#include <SDL.h>
#include <epoxy/gl.h>
#include <stb_image_write.h>

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/fx/Camera.h"
#include "engine/fx/FxTypes.h"
#include "engine/fx/Light.h"
#include "engine/fx/Mesh.h"
#include "engine/fx/MeshRenderer.h"
#include "engine/fx/TextMesh.h"
#include "engine/input/Input.h"
#include "engine/platform/DesktopHost.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTypes.h"
#include "frontend/PlaySession.h"
#include "frontend/TextureCache.h"
#include "frontend/Renderer3D.h"
#include "frontend/UiRenderer.h"
#include "kits/fade/ScreenFade.h"
#include "kits/minimap/MiniMap.h"
#include "tests/frontend/FrontendTestSupport.h"
#include "tests/support/GameHarness.h"

namespace sc {

namespace {

using test::MeanAround;

// Records what gameplay code would read from the input during Update.
class InputProbe : public Component {
public:
    float horizontal = 0, vertical = 0;
    bool jump = false, rDown = false, escapeDown = false, leftShift = false, pageUp = false;
    void Update() override {
        horizontal = Input::GetAxisRaw("Horizontal");
        vertical = Input::GetAxisRaw("Vertical");
        jump = Input::GetButton("Jump");
        rDown = rDown || Input::GetKeyDown("r");
        escapeDown = escapeDown || Input::GetKeyDown("escape");
        leftShift = Input::GetKey("left shift");
        pageUp = pageUp || Input::GetKeyDown("page up");
    }
};

GameObject* UiChild(GameObject* parent, const char* name, Vector2 anchor, Vector2 pos, Vector2 size) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent->transform(), false);
    auto* rt = go->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = anchor;
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return go;
}

class PlayFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() { window_ = test::OpenTestWindow(); }
    static void TearDownTestSuite() { window_.reset(); }

    PlayFixture() {
        BuildScene();
        PlaySession::Hooks hooks;
        hooks.desktopHost = &host_;
        session_ = std::make_unique<PlaySession>(*window_, engine_, hooks);
        Frames(2);
    }
    ~PlayFixture() override { session_.reset(); }

    void BuildScene() {
        GameObject* cam = GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        cam->AddComponent<Camera>()->fieldOfView = 60;
        cam->transform()->SetPosition({0, 2.2f, -3});
        cam->transform()->SetRotation(Quaternion::Euler(12, 0, 0));
        GameObject* sun = GameObject::Create("Sun");
        sun->AddComponent<Light>()->type = LightType::Directional;
        sun->transform()->SetRotation(Quaternion::Euler(50, 30, 0));
        GameObject* road = GameObject::Create("Road");
        auto* rm = road->AddComponent<MeshRenderer>();
        rm->primitive = PrimitiveType::Plane;
        rm->color = {0.3f, 0.3f, 0.32f, 1};
        road->transform()->SetLocalScale({2, 1, 10});
        road->transform()->SetPosition({0, 0, 40});
        bike_ = GameObject::Create("Bike");
        auto* bm = bike_->AddComponent<MeshRenderer>();
        bm->primitive = PrimitiveType::Box;
        bm->color = {0.1f, 0.25f, 0.9f, 1};
        bike_->transform()->SetPosition({0, 0.6f, 4});
        bike_->transform()->SetLocalScale({0.5f, 1, 1.8f});
        probe_ = GameObject::Create("Probe")->AddComponent<InputProbe>();
        // A yellow sign floating over the road, left of the bike.
        GameObject* sign = GameObject::Create("Sign");
        auto* tm = sign->AddComponent<TextMesh>();
        tm->text = "STOP 停";
        tm->color = {1, 0.9f, 0, 1};
        tm->characterSize = 0.6f;
        sign->transform()->SetPosition({-2.5f, 2.5f, 6});

        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<RectTransform>();
        // "Go" button bottom-left, with a Chinese label.
        go_ = UiChild(canvas, "Go", {0, 0}, {150, 100}, {200, 80});
        go_->AddComponent<Image>()->color = {0.9f, 0.2f, 0.2f, 1};
        auto* goButton = go_->AddComponent<Button>();
        goButton->onClick.AddListener([this] { ++clicks_; });
        GameObject* label = UiChild(go_, "Label", {0.5f, 0.5f}, {0, 0}, {200, 80});
        auto* t = label->AddComponent<Text>();
        t->text = "GO 开始";
        t->color = Color::white();
        t->fontSize = 32;
        t->alignment = TextAnchor::MiddleCenter;
        // Throttle and steering, bottom-right and bottom-left-middle: press and release matter.
        GameObject* throttle = UiChild(canvas, "Throttle", {1, 0}, {-150, 100}, {160, 160});
        throttle->AddComponent<Image>()->color = {0.2f, 0.8f, 0.2f, 1};
        throttleButton_ = throttle->AddComponent<Button>();
        throttleButton_->onPointerDown.AddListener([this] { accel_ = 1; });
        throttleButton_->onPointerUp.AddListener([this] { accel_ = 0; });
        GameObject* steer = UiChild(canvas, "SteerLeft", {0, 0}, {400, 100}, {160, 160});
        steer->AddComponent<Image>()->color = {0.2f, 0.2f, 0.8f, 1};
        auto* steerButton = steer->AddComponent<Button>();
        steerButton->onPointerDown.AddListener([this] { steer_ = -1; });
        steerButton->onPointerUp.AddListener([this] { steer_ = 0; });
        // A text field at the top.
        GameObject* fieldGo = UiChild(canvas, "Name", {0.5f, 1}, {0, -60}, {400, 60});
        fieldGo->AddComponent<Image>()->color = Color::white();
        field_ = fieldGo->AddComponent<InputField>();
        field_->onEndEdit.AddListener([this](std::string s) { ended_ = s; });
        fade_ = GameObject::Create("Fade")->AddComponent<ScreenFade>();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            session_->Step(1.0f / 60);
            session_->Present();
        }
    }
    void Send(const SDL_Event& e) { session_->HandleEvent(e); }
    Screenshot Shot(const char* file) {
        while (glGetError() != GL_NO_ERROR) {
        }
        session_->Step(1.0f / 60);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        Screenshot s = session_->Capture();
        session_->Present();
        EXPECT_TRUE(s.SavePng(test::ScreenshotDir() + "/" + file));
        return s;
    }

    static std::unique_ptr<GameWindow> window_;
    test::GameHarness game_;
    Engine& engine_ = game_.engine();
    DesktopHost host_{std::filesystem::temp_directory_path() / "sc-frontend-no-channel.json", nullptr};
    std::unique_ptr<PlaySession> session_;
    GameObject* bike_ = nullptr;
    GameObject* go_ = nullptr;
    InputProbe* probe_ = nullptr;
    Button* throttleButton_ = nullptr;
    InputField* field_ = nullptr;
    ScreenFade* fade_ = nullptr;
    int clicks_ = 0;
    float accel_ = 0, steer_ = 0;
    std::string ended_ = "-";
};

std::unique_ptr<GameWindow> PlayFixture::window_;

TEST_F(PlayFixture, DrawsTheSceneThroughItsCameraWithTheInterfaceOnTop) {
    Screenshot s = Shot("play_scene.png");
    float px, py;
    ASSERT_TRUE(test::Project({0, 0.5f, 3.1f}, {0, 2.2f, -3}, QuatF::Euler(12, 0, 0), 60, 1280, 720, px, py));
    auto bike = MeanAround(s, static_cast<int>(px), static_cast<int>(py));
    EXPECT_GT(bike.b, 0.35f);
    EXPECT_GT(bike.b, bike.r * 1.8f);
    // The red "Go" button at (150, 100) from the bottom-left: centre at pixel (150, 620).
    auto button = MeanAround(s, 70, 620);
    EXPECT_GT(button.r, 0.8f);
    EXPECT_LT(button.g, 0.3f);
    // Its white label has ink in the middle of the button.
    int white = 0;
    for (int y = 600; y < 640; ++y)
        for (int x = 80; x < 220; ++x) {
            const uint8_t* p = s.At(x, y);
            if (p[0] > 200 && p[1] > 200 && p[2] > 200) ++white;
        }
    EXPECT_GT(white, 100);
    // The world text shows as yellow ink around its projected place.
    float sx, sy;
    ASSERT_TRUE(test::Project({-2.5f, 2.5f, 6}, {0, 2.2f, -3}, QuatF::Euler(12, 0, 0), 60, 1280, 720, sx, sy));
    int yellow = 0;
    for (int y = static_cast<int>(sy) - 30; y < static_cast<int>(sy) + 30; ++y)
        for (int x = static_cast<int>(sx) - 120; x < static_cast<int>(sx) + 120; ++x) {
            const uint8_t* p = s.At(x, y);
            if (p[0] > 200 && p[1] > 180 && p[2] < 80) ++yellow;
        }
    EXPECT_GT(yellow, 150);
    // Moving the bike moves it on screen: the front end holds no copy of the scene.
    bike_->transform()->SetPosition({-3, 0.6f, 4});
    Screenshot moved = Shot("play_scene_moved.png");
    EXPECT_LT(MeanAround(moved, static_cast<int>(px), static_cast<int>(py)).b, 0.5f * bike.b + 0.2f);
}

TEST_F(PlayFixture, MouseClickPressesShowsThePressedLookAndClicksOnRelease) {
    Send(test::MouseEvent(SDL_MOUSEBUTTONDOWN, 150, 620));
    Frames(1);
    EXPECT_EQ(clicks_, 0);
    EXPECT_TRUE(go_->GetComponent<Button>()->pressed());
    Screenshot pressed = Shot("play_pressed.png");
    Send(test::MouseEvent(SDL_MOUSEBUTTONUP, 150, 620));
    Frames(1);
    EXPECT_EQ(clicks_, 1);
    Screenshot normal = Shot("play_released.png");
    // The pressed tint darkens the button.
    EXPECT_LT(MeanAround(pressed, 70, 620).r, MeanAround(normal, 70, 620).r - 0.1f);
    // Released away from the button: no click.
    Send(test::MouseEvent(SDL_MOUSEBUTTONDOWN, 150, 620));
    Send(test::MouseEvent(SDL_MOUSEBUTTONUP, 640, 360));
    Frames(1);
    EXPECT_EQ(clicks_, 1);
    // Not interactable: no press, no click.
    go_->GetComponent<Button>()->interactable = false;
    Frames(1);
    Send(test::MouseEvent(SDL_MOUSEBUTTONDOWN, 150, 620));
    Send(test::MouseEvent(SDL_MOUSEBUTTONUP, 150, 620));
    Frames(1);
    EXPECT_EQ(clicks_, 1);
}

TEST_F(PlayFixture, TwoFingersHoldThrottleAndSteeringAtOnce) {
    Send(test::FingerEvent(SDL_FINGERDOWN, 7, 1130, 620));  // throttle
    Send(test::FingerEvent(SDL_FINGERDOWN, 8, 400, 620));   // steer left
    Frames(1);
    EXPECT_EQ(accel_, 1);
    EXPECT_EQ(steer_, -1);
    Send(test::FingerEvent(SDL_FINGERMOTION, 7, 900, 500));
    Send(test::FingerEvent(SDL_FINGERUP, 8, 400, 620));
    Frames(1);
    EXPECT_EQ(accel_, 1);
    EXPECT_EQ(steer_, 0);
    Send(test::FingerEvent(SDL_FINGERUP, 7, 900, 500));
    Frames(1);
    EXPECT_EQ(accel_, 0);
    EXPECT_FALSE(throttleButton_->pressed());
}

TEST_F(PlayFixture, KeysReachTheEngineAxesButtonsAndNamedKeys) {
    Send(test::KeyEvent(SDL_KEYDOWN, SDLK_RIGHT));
    Send(test::KeyEvent(SDL_KEYDOWN, SDLK_w));
    Send(test::KeyEvent(SDL_KEYDOWN, SDLK_SPACE));
    Send(test::KeyEvent(SDL_KEYDOWN, SDLK_LSHIFT));
    Send(test::KeyEvent(SDL_KEYDOWN, SDLK_r));
    Send(test::KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE));
    Send(test::KeyEvent(SDL_KEYDOWN, SDLK_PAGEUP));
    Frames(1);
    EXPECT_EQ(probe_->horizontal, 1);
    EXPECT_EQ(probe_->vertical, 1);
    EXPECT_TRUE(probe_->jump);
    EXPECT_TRUE(probe_->leftShift);
    EXPECT_TRUE(probe_->rDown);
    EXPECT_TRUE(probe_->escapeDown);
    EXPECT_TRUE(probe_->pageUp);
    Send(test::KeyEvent(SDL_KEYDOWN, SDLK_a));  // left and right together cancel out
    Send(test::KeyEvent(SDL_KEYUP, SDLK_w));
    Send(test::KeyEvent(SDL_KEYDOWN, SDLK_DOWN));
    Send(test::KeyEvent(SDL_KEYUP, SDLK_SPACE));
    Frames(1);
    EXPECT_EQ(probe_->horizontal, 0);
    EXPECT_EQ(probe_->vertical, -1);
    EXPECT_FALSE(probe_->jump);
}

TEST_F(PlayFixture, TextFieldTakesTypingOnlyWhileFocused) {
    Send(test::MouseEvent(SDL_MOUSEBUTTONDOWN, 640, 60));
    Send(test::MouseEvent(SDL_MOUSEBUTTONUP, 640, 60));
    ASSERT_EQ(session_->FocusedField(), field_);
    SDL_Event t{};
    t.type = SDL_TEXTINPUT;
    std::snprintf(t.text.text, sizeof t.text.text, "%s", "ab中");
    Send(t);
    EXPECT_EQ(field_->text, "ab中");
    Send(test::KeyEvent(SDL_KEYDOWN, SDLK_BACKSPACE));
    EXPECT_EQ(field_->text, "ab");
    Send(test::KeyEvent(SDL_KEYDOWN, SDLK_r));  // typed keys are not game keys
    Frames(1);
    EXPECT_FALSE(probe_->rDown);
    Shot("play_text_field.png");
    Send(test::KeyEvent(SDL_KEYDOWN, SDLK_RETURN));
    EXPECT_EQ(session_->FocusedField(), nullptr);
    EXPECT_EQ(ended_, "ab");
    Send(t);  // unfocused: ignored
    EXPECT_EQ(field_->text, "ab");
}

TEST_F(PlayFixture, FadeCoversTheScreenWithItsAlpha) {
    // A canvas over the fade (as the pause panel is): a green box at the top-right.
    GameObject* top = GameObject::Create("OverFade");
    top->AddComponent<Canvas>()->sortingOrder = UiRenderer::kOverFadeOrder;
    top->AddComponent<RectTransform>();
    UiChild(top, "Box", {1, 1}, {-100, -100}, {100, 100})->AddComponent<Image>()->color = {0.1f, 0.9f, 0.1f, 1};

    session_->SetProfiling(true);  // counts what the 3D view drew
    fade_->alpha = 1;
    Screenshot black = Shot("play_fade_full.png");
    auto c = MeanAround(black, 640, 360, 20);
    EXPECT_LT(c.r + c.g + c.b, 0.03f);
    EXPECT_EQ(session_->LastTimes().draws, 0);  // nothing of the view would show
    auto hiddenButton = MeanAround(black, 70, 620);
    EXPECT_LT(hiddenButton.r + hiddenButton.g + hiddenButton.b, 0.03f);
    EXPECT_GT(MeanAround(black, 1180, 100).g, 0.85f);
    // Not shown, the button under the fade still takes a click, as it always has.
    Send(test::MouseEvent(SDL_MOUSEBUTTONDOWN, 150, 620));
    Send(test::MouseEvent(SDL_MOUSEBUTTONUP, 150, 620));
    EXPECT_EQ(clicks_, 1);
    fade_->alpha = 0.5f;
    Screenshot half = Shot("play_fade_half.png");
    EXPECT_GT(session_->LastTimes().draws, 0);
    fade_->alpha = 0;
    Screenshot clear = Shot("play_fade_none.png");
    // A coloured fade (a white flash) covers in its colour.
    fade_->color = Color::white();
    fade_->alpha = 1;
    auto w = MeanAround(Shot("play_fade_white.png"), 640, 360, 20);
    EXPECT_GT(w.r + w.g + w.b, 2.9f);
    // Half a fade halves the view and the interface under it alike; the canvas over it stays.
    EXPECT_NEAR(MeanAround(half, 640, 100).b, MeanAround(clear, 640, 100).b * 0.5f, 0.05f);
    EXPECT_NEAR(MeanAround(half, 70, 620).r, MeanAround(clear, 70, 620).r * 0.5f, 0.02f);
    EXPECT_NEAR(MeanAround(half, 1180, 100).g, MeanAround(clear, 1180, 100).g, 0.01f);
    EXPECT_GT(MeanAround(clear, 1180, 100).g, 0.85f);
}

// A plain opaque panel over the whole window (a loading screen, a menu's backdrop) hides the 3D
// view and whatever of the interface lies under it; what lies over it shows, and a see-through
// one hides nothing.
TEST_F(PlayFixture, AnOpaquePanelOverTheWholeWindowHidesTheViewUnderIt) {
    GameObject* canvas = go_->transform()->parent()->gameObject();
    GameObject* backdrop = UiChild(canvas, "Backdrop", {0, 0}, {0, 0}, {0, 0});
    auto* rt = backdrop->GetComponent<RectTransform>();
    rt->anchorMax = {1, 1};
    auto* shade = backdrop->AddComponent<Image>();
    shade->color = {0.05f, 0.08f, 0.15f, 1};
    UiChild(canvas, "Spinner", {0.5f, 0.5f}, {0, 0}, {80, 80})->AddComponent<Image>()->color = {1, 0.8f, 0, 1};
    session_->SetProfiling(true);
    Screenshot covered = Shot("play_cover_opaque.png");
    EXPECT_EQ(session_->LastTimes().draws, 0);
    auto back = MeanAround(covered, 200, 200);
    EXPECT_NEAR(back.r, 0.05f, 0.01f);
    EXPECT_NEAR(back.b, 0.15f, 0.01f);
    EXPECT_NEAR(MeanAround(covered, 70, 620).r, 0.05f, 0.01f);  // the Go button is under it
    auto spinner = MeanAround(covered, 640, 360);
    EXPECT_GT(spinner.r, 0.95f);
    EXPECT_GT(spinner.g, 0.75f);
    // Under half a fade, the panel is faded as a quad over it would fade it.
    fade_->alpha = 0.5f;
    Screenshot half = Shot("play_cover_faded.png");
    EXPECT_EQ(session_->LastTimes().draws, 0);
    EXPECT_NEAR(MeanAround(half, 200, 200).b, 0.075f, 0.01f);
    EXPECT_NEAR(MeanAround(half, 640, 360).r, 0.5f, 0.02f);
    // Frames without the view say nothing of what it costs: the automatic quality stays put.
    fade_->alpha = 0;
    session_->SetAutomaticQuality(QualityGovernor::kLow);
    Frames(4 * QualityGovernor::kWindow);
    EXPECT_EQ(session_->Quality().Current(), QualityGovernor::kLow);
    // See-through, it hides nothing.
    shade->color.a = 0.7f;
    Screenshot through = Shot("play_cover_see_through.png");
    EXPECT_GT(session_->LastTimes().draws, 0);
    EXPECT_GT(MeanAround(through, 70, 620).r, 0.2f);
}

TEST_F(PlayFixture, VideoOfferAnsweredOnScreenAndItHidesTheGameButtons) {
    std::vector<std::pair<std::string, std::string>> answers;
    host_.SetCallbackSink([&](std::string m, std::string t) { answers.emplace_back(m, t); });
    host_.Call("ADShowVideo", "GetCoins");
    Shot("play_offer.png");
    // The game's button under the shield does nothing while the offer waits.
    Send(test::MouseEvent(SDL_MOUSEBUTTONDOWN, 150, 620));
    Send(test::MouseEvent(SDL_MOUSEBUTTONUP, 150, 620));
    EXPECT_EQ(clicks_, 0);
    // Skip sits right of centre, 140 units over and 80 down.
    Send(test::MouseEvent(SDL_MOUSEBUTTONDOWN, 780, 440));
    Send(test::MouseEvent(SDL_MOUSEBUTTONUP, 780, 440));
    host_.DeliverCallbacks();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].first, "callFail");
    // A new offer, watched: the countdown runs in real time, then the host answers.
    host_.Call("ADShowVideo", "Unlock");
    Frames(1);
    Send(test::MouseEvent(SDL_MOUSEBUTTONDOWN, 500, 440));
    Send(test::MouseEvent(SDL_MOUSEBUTTONUP, 500, 440));
    Frames(60);
    Shot("play_offer_video.png");
    host_.DeliverCallbacks();
    EXPECT_EQ(answers.size(), 1u);
    Frames(150);
    host_.DeliverCallbacks();
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[1].first, "callMsg");
    EXPECT_FALSE(host_.PendingOffer().has_value());
}

TEST_F(PlayFixture, HostAlertsShowAtTheTopForAFewSecondsOrUntilTapped) {
    host_.Call("ADShowAlert", "No network 无网络");
    Screenshot s = Shot("play_alert.png");
    // The message box sits top middle, clear of the corners: dark, with white ink.
    auto box = MeanAround(s, 360, 60);
    EXPECT_LT(box.r + box.g + box.b, 0.6f);
    int ink = 0;
    for (int y = 40; y < 80; ++y)
        for (int x = 500; x < 780; ++x) {
            const uint8_t* p = s.At(x, y);
            if (p[0] > 200 && p[1] > 200 && p[2] > 200) ++ink;
        }
    EXPECT_GT(ink, 150);
    Frames(60);
    EXPECT_EQ(host_.Alerts().size(), 1u);
    Frames(200);  // past its four seconds
    EXPECT_TRUE(host_.Alerts().empty());
    host_.Call("ADShowTost", "Saved");
    Frames(1);
    Send(test::MouseEvent(SDL_MOUSEBUTTONDOWN, 640, 60));
    Send(test::MouseEvent(SDL_MOUSEBUTTONUP, 640, 60));
    EXPECT_TRUE(host_.Alerts().empty());
}

TEST_F(PlayFixture, MeshesBuiltInCodeShowTheirVertexAlphaAndFollowTheirChanges) {
    // A skid-mark strip on the road left of the bike, black and opaque.
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices = {{-2, 0.02f, 2}, {-1, 0.02f, 2}, {-2, 0.02f, 6}, {-1, 0.02f, 6}};
    mesh->normals.assign(4, Vector3::up());
    mesh->colors.assign(4, Color{0, 0, 0, 1});
    mesh->triangles = {0, 2, 1, 2, 3, 1};
    mesh->MarkChanged();
    GameObject* marks = GameObject::Create("Skidmarks");
    auto* mr = marks->AddComponent<MeshRenderer>();
    mr->primitive = PrimitiveType::None;
    mr->mesh = mesh;
    float px, py;
    ASSERT_TRUE(test::Project({-1.5f, 0, 4}, {0, 2.2f, -3}, QuatF::Euler(12, 0, 0), 60, 1280, 720, px, py));
    auto dark = MeanAround(Shot("play_marks.png"), static_cast<int>(px), static_cast<int>(py));
    EXPECT_LT(dark.r, 0.05f);
    // Faded out: the road shows through again once the mesh says it changed.
    mesh->colors.assign(4, Color{0, 0, 0, 0});
    mesh->MarkChanged();
    auto faded = MeanAround(Shot("play_marks_faded.png"), static_cast<int>(px), static_cast<int>(py));
    EXPECT_GT(faded.r, 0.2f);
    // A broken triangle list draws what is valid and nothing else.
    mesh->triangles = {0, 2, 1, 2, 3, 99};
    mesh->colors.assign(4, Color{0, 0, 0, 1});
    mesh->MarkChanged();
    Shot("play_marks_broken.png");
}

TEST_F(PlayFixture, PicturesAreDrawnTintedAndFilledBars) {
    // A 2x1 picture, red on the left, green on the right, tinted to half brightness.
    auto file = std::filesystem::temp_directory_path() / "sc-frontend-picture.png";
    const unsigned char px[8] = {255, 0, 0, 255, 0, 255, 0, 255};
    ASSERT_TRUE(stbi_write_png(file.string().c_str(), 2, 1, 4, px, 8));
    std::string err;
    auto sprite = Sprite::Load(file.string(), err);
    ASSERT_TRUE(sprite) << err;
    GameObject* canvas = GameObject::Find("Canvas");
    GameObject* pic = UiChild(canvas, "Picture", {0.5f, 0.5f}, {0, 0}, {400, 100});
    auto* img = pic->AddComponent<Image>();
    img->sprite = sprite;
    img->color = {0.5f, 0.5f, 0.5f, 1};
    // A vertical bar a quarter full, to the right of the picture.
    GameObject* bar = UiChild(canvas, "Bar", {0.5f, 0.5f}, {300, 0}, {40, 200});
    auto* bi = bar->AddComponent<Image>();
    bi->color = {1, 1, 0, 1};
    bi->type = ImageType::Filled;
    bi->fillMethod = FillMethod::Vertical;
    bi->fillAmount = 0.25f;
    Screenshot s = Shot("play_picture.png");
    auto left = MeanAround(s, 500, 360), right = MeanAround(s, 780, 360);
    EXPECT_NEAR(left.r, 0.5f, 0.08f);
    EXPECT_LT(left.g, 0.1f);
    EXPECT_NEAR(right.g, 0.5f, 0.08f);
    EXPECT_LT(right.r, 0.1f);
    auto low = MeanAround(s, 940, 450), high = MeanAround(s, 940, 300);  // bar spans y 260..460
    EXPECT_GT(low.r + low.g, 1.8f);
    EXPECT_LT(high.r + high.g, 1.8f);
    std::filesystem::remove(file);
}

// The HUD map: its dark backing while there is no street plan; the plan, when there is one,
// covers the whole box in its own colours (nothing drawn under it shows through).
TEST_F(PlayFixture, TheMapShowsItsStreetPlanOrItsBackingWithoutOne) {
    auto* map = GameObject::Create("MiniMap")->AddComponent<MiniMap>();
    map->target = bike_->transform();
    const int x = 930, y = 125;  // inside the map's box (905..1055, 100..250), clear of the dots
    Screenshot bare = Shot("play_map_bare.png");
    auto backing = MeanAround(bare, x, y), beside = MeanAround(bare, 880, y);
    EXPECT_LT(backing.b, beside.b - 0.2f) << "the dark backing over the sky";

    auto file = std::filesystem::temp_directory_path() / "sc-frontend-plan.png";
    std::vector<unsigned char> px(16 * 16 * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = px[i + 1] = 255;
        px[i + 2] = 0;
        px[i + 3] = 255;
    }
    ASSERT_TRUE(stbi_write_png(file.string().c_str(), 16, 16, 4, px.data(), 16 * 4));
    map->picture = file.string();
    map->pictureMin = {-200, -200};
    map->pictureSize = {400, 400};
    Screenshot plan = Shot("play_map_plan.png");
    auto yellow = MeanAround(plan, x, y);
    EXPECT_GT(yellow.r, 0.75f);
    EXPECT_GT(yellow.g, 0.75f);
    EXPECT_LT(yellow.b, 0.25f);
    std::filesystem::remove(file);
}

// On a software rasteriser (these tests run on llvmpipe) the session sends the 3D view in pieces
// and filters surfaces within one mipmap level; on a GPU neither.
TEST_F(PlayFixture, ASoftwareRendererGetsTheCheaperWaysToDrawTheView) {
    const bool software = PlaySession::SoftwareRenderer();
    EXPECT_EQ(session_->Renderer().SplitSubmission(), software);
    EXPECT_EQ(session_->Textures().NearestMipLevel(), software);
}

// Overlapped, a frame is swapped only once the next frame's game step and scene walk are done,
// and what is captured after a step is still that step's own picture.
TEST_F(PlayFixture, AnOverlappedFrameIsShownAfterTheNextStepAndKeepsItsOwnPicture) {
    float px, py;
    ASSERT_TRUE(test::Project({0, 0.5f, 3.1f}, {0, 2.2f, -3}, QuatF::Euler(12, 0, 0), 60, 1280, 720, px, py));
    auto blueAtBike = [&](const Screenshot& s) { return MeanAround(s, static_cast<int>(px), static_cast<int>(py)).b; };
    session_->SetOverlappedPresent(true);
    const long shown = session_->FramesShown();
    session_->Step(1.0f / 60);
    const float there = blueAtBike(session_->Capture());
    session_->Present();
    EXPECT_EQ(session_->FramesShown(), shown);
    bike_->transform()->SetPosition({-3, 0.6f, 4});
    session_->Step(1.0f / 60);
    EXPECT_EQ(session_->FramesShown(), shown + 1);
    const float gone = blueAtBike(session_->Capture());
    EXPECT_GT(there, 0.35f);
    EXPECT_LT(gone, 0.5f * there + 0.2f);
    session_->Present();
    // Switched off, the frame still waiting is shown, and from then on each at its Present.
    session_->SetOverlappedPresent(false);
    EXPECT_EQ(session_->FramesShown(), shown + 2);
    session_->Step(1.0f / 60);
    session_->Present();
    EXPECT_EQ(session_->FramesShown(), shown + 3);
}

TEST_F(PlayFixture, F11SwitchesFullscreenAndBackWithoutReachingTheGame) {
    Send(test::KeyEvent(SDL_KEYDOWN, SDLK_F11));
    Send(test::KeyEvent(SDL_KEYUP, SDLK_F11));
    Frames(2);
    // (Without a window manager Xvfb does not really enlarge the window, so no picture here.)
    EXPECT_TRUE(window_->Fullscreen());
    Send(test::KeyEvent(SDL_KEYDOWN, SDLK_F11));
    Send(test::KeyEvent(SDL_KEYUP, SDLK_F11));
    Frames(2);
    EXPECT_FALSE(window_->Fullscreen());
    EXPECT_FALSE(probe_->rDown);
}

TEST_F(PlayFixture, TheInterfaceScalesWithTheWindow) {
    SDL_SetWindowSize(window_->Handle(), 960, 540);
    Frames(2);
    Screenshot s = Shot("play_small_window.png");
    // A click where the button now sits reaches it; where it sat before, nothing.
    Send(test::MouseEvent(SDL_MOUSEBUTTONDOWN, 112, 465));
    Send(test::MouseEvent(SDL_MOUSEBUTTONUP, 112, 465));
    Send(test::MouseEvent(SDL_MOUSEBUTTONDOWN, 230, 500));
    Send(test::MouseEvent(SDL_MOUSEBUTTONUP, 230, 500));
    SDL_SetWindowSize(window_->Handle(), 1280, 720);
    Frames(1);
    EXPECT_EQ(clicks_, 1);
    ASSERT_EQ(s.width, 960);
    // The Go button, 150 and 100 units in from the bottom-left, at three quarters scale.
    auto button = MeanAround(s, 60, 540 - 75);
    EXPECT_GT(button.r, 0.8f);
    EXPECT_LT(button.g, 0.3f);
}

}  // namespace
}  // namespace sc
