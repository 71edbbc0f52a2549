// The 3D renderer on a small road scene: a grey road on grass, a blue box "bike" with a red and a
// blue police lamp, smoke particles. Checks colours where the world says things should be.

#include <algorithm>
#include <SDL.h>
#include <epoxy/gl.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <fstream>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/MeshFile.h"
#include "engine/fx/Atmosphere.h"
#include "engine/fx/Camera.h"
#include "engine/fx/Light.h"
#include "engine/fx/MeshRenderer.h"
#include "frontend/ProgramCache.h"
#include "frontend/Renderer3D.h"
#include "frontend/SceneGatherer.h"
#include "frontend/TextureCache.h"
#include "tests/frontend/FrontendTestSupport.h"

namespace sc {
namespace {

using test::MeanAround;
using test::Project;

struct RoadScene {
    RenderFrame frame;
    Float3 bikeCentre{0, 0.6f, 4};
    Float3 redLamp{-0.35f, 1.45f, 3.6f};
    Float3 leftBox{-6, 1, 12};  // a building beside the road, turned 30 degrees

    explicit RoadScene(const Renderer3D& r) {
        frame.camera.position = {0, 2.2f, -3};
        frame.camera.rotation = QuatF::Euler(12, 0, 0);
        frame.camera.fieldOfView = 60;
        frame.fog = {true, {0.55f, 0.68f, 0.82f}, 40, 300};
        RenderFrame::Draw grass{&r.Primitive(PrimitiveShape::Plane), Mat4::Scale({40, 1, 40}), {0.25f, 0.55f, 0.2f, 1}};
        RenderFrame::Draw road{
            &r.Primitive(PrimitiveShape::Plane), Mat4::TRS({0, 0.01f, 40}, {}, {0.8f, 1, 10}), {0.3f, 0.3f, 0.32f, 1}};
        RenderFrame::Draw bike{
            &r.Primitive(PrimitiveShape::Box), Mat4::TRS(bikeCentre, {}, {0.5f, 1.0f, 1.8f}), {0.1f, 0.25f, 0.9f, 1}};
        RenderFrame::Draw wheel{&r.Primitive(PrimitiveShape::Cylinder),
                                Mat4::TRS({0, 0.3f, 4.8f}, QuatF::Euler(0, 0, 90), {0.6f, 0.1f, 0.6f}),
                                {0.05f, 0.05f, 0.05f, 1}};
        RenderFrame::Draw house{&r.Primitive(PrimitiveShape::Box),
                                Mat4::TRS(leftBox, QuatF::Euler(0, 30, 0), {3, 2, 3}),
                                {0.85f, 0.8f, 0.7f, 1}};
        frame.draws = {grass, road, bike, wheel, house};
        frame.lights.push_back({redLamp, {1, 0.05f, 0.05f}, 8, 4, true});
        frame.lights.push_back({{0.35f, 1.45f, 3.6f}, {0.1f, 0.2f, 1}, 8, 4, true});
        for (int i = 0; i < 6; ++i)
            frame.particles.push_back(
                {{0.6f + 0.2f * static_cast<float>(i), 0.4f + 0.15f * static_cast<float>(i), 5.2f},
                 0.6f,
                 {0.7f, 0.7f, 0.7f, 0.5f},
                 false});
    }
};

class RenderFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        window_ = test::OpenTestWindow();
        renderer_ = std::make_unique<Renderer3D>();
    }
    static void TearDownTestSuite() {
        renderer_.reset();
        window_.reset();
    }
    Screenshot Draw(const RenderFrame& f, const char* file) {
        int w = 0, h = 0;
        window_->DrawableSize(w, h);
        while (glGetError() != GL_NO_ERROR) {
        }
        renderer_->Render(f, w, h);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        Screenshot s = Screenshot::Capture(w, h);
        window_->Swap();
        EXPECT_TRUE(s.SavePng(test::ScreenshotDir() + "/" + file));
        return s;
    }
    bool At(const RoadScene& sc, Float3 p, int& x, int& y) {
        float fx, fy;
        int w = 0, h = 0;
        window_->DrawableSize(w, h);
        if (!Project(p, sc.frame.camera.position, sc.frame.camera.rotation, sc.frame.camera.fieldOfView, w, h, fx, fy))
            return false;
        x = static_cast<int>(fx);
        y = static_cast<int>(fy);
        return true;
    }
    static std::unique_ptr<GameWindow> window_;
    static std::unique_ptr<Renderer3D> renderer_;
};

std::unique_ptr<GameWindow> RenderFixture::window_;
std::unique_ptr<Renderer3D> RenderFixture::renderer_;

TEST_F(RenderFixture, RunsOnTheContextItAskedFor) {
    // The GLES run of this suite (SC_GL=gles) must really be on GLES 3.0, the phone's API.
    const char* want = std::getenv("SC_GL");
    bool gles = want && std::string(want) == "gles";
    EXPECT_EQ(window_->IsGles(), gles) << reinterpret_cast<const char*>(glGetString(GL_VERSION));
}

TEST_F(RenderFixture, RoadBikeLampsAndSkyLandWhereTheWorldPutsThem) {
    RoadScene scene(*renderer_);
    Screenshot s = Draw(scene.frame, "road_fixture.png");
    ASSERT_EQ(s.width, 1280);

    // Sky at the top, sky-blue and brighter than the ground.
    auto sky = MeanAround(s, 640, 20);
    EXPECT_GT(sky.b, 0.6f);
    EXPECT_GT(sky.b, sky.r);

    int x = 0, y = 0;
    // The bike body: clearly blue.
    ASSERT_TRUE(At(scene, scene.bikeCentre + Float3{0, -0.1f, -0.9f}, x, y));
    auto bike = MeanAround(s, x, y);
    EXPECT_GT(bike.b, 0.35f) << "bike at " << x << "," << y;
    EXPECT_GT(bike.b, bike.r * 1.8f);

    // The road just in front of the camera: grey, little hue.
    ASSERT_TRUE(At(scene, {0, 0, 0.5f}, x, y));
    auto road = MeanAround(s, x, y);
    EXPECT_NEAR(road.r, road.g, 0.08f);
    EXPECT_GT(road.r, 0.12f);
    EXPECT_LT(road.r, 0.7f);

    // Grass beside the road: green dominates.
    ASSERT_TRUE(At(scene, {-5, 0, 3}, x, y));
    auto grass = MeanAround(s, x, y);
    EXPECT_GT(grass.g, grass.r * 1.3f);
    EXPECT_GT(grass.g, grass.b * 1.3f);

    // The red lamp is drawn as a bright red bulb.
    ASSERT_TRUE(At(scene, scene.redLamp, x, y));
    auto lamp = MeanAround(s, x, y, 2);
    EXPECT_GT(lamp.r, 0.8f);

    // The building on the left, turned 30 degrees: the face towards the sun is bright, the other
    // visible face only gets ambient light.
    QuatF turn = QuatF::Euler(0, 30, 0);
    ASSERT_TRUE(At(scene, scene.leftBox + turn.Rotate({0, 0, -1.5f}), x, y));
    auto sunny = MeanAround(s, x, y);
    ASSERT_TRUE(At(scene, scene.leftBox + turn.Rotate({1.5f, 0, 0}), x, y));
    auto shaded = MeanAround(s, x, y);
    EXPECT_GT(sunny.r, 0.5f);
    EXPECT_GT(sunny.r, shaded.r + 0.15f);
    EXPECT_LT(sunny.g, sunny.r + 0.05f);  // not grass
}

TEST_F(RenderFixture, PoliceLampLightsTheRoadNearItAndNotFarAway) {
    RoadScene scene(*renderer_);
    scene.frame.draws.resize(2);  // ground only
    scene.frame.particles.clear();
    scene.frame.lights = {{{0, 0.5f, 4}, {1, 0, 0}, 8, 3, false}};
    Screenshot lit = Draw(scene.frame, "lamp_on.png");
    scene.frame.lights.clear();
    Screenshot dark = Draw(scene.frame, "lamp_off.png");
    int x = 0, y = 0;
    ASSERT_TRUE(At(scene, {0, 0, 4}, x, y));
    EXPECT_GT(MeanAround(lit, x, y).r, MeanAround(dark, x, y).r + 0.3f);
    ASSERT_TRUE(At(scene, {0, 0, 20}, x, y));
    EXPECT_NEAR(MeanAround(lit, x, y).r, MeanAround(dark, x, y).r, 0.02f);
}

TEST_F(RenderFixture, TheBikeCastsItsShadowAwayFromTheSun) {
    RoadScene scene(*renderer_);
    scene.frame.lights.clear();
    scene.frame.particles.clear();
    Screenshot with = Draw(scene.frame, "shadow_on.png");
    EXPECT_GT(renderer_->LastStats().shadowCasters, 2);
    scene.frame.shadows.enabled = false;
    Screenshot without = Draw(scene.frame, "shadow_off.png");
    int x = 0, y = 0;
    // Where the sun's ray past the bike's top rear corner meets the road.
    ASSERT_TRUE(At(scene, {0.5f, 0, 5.3f}, x, y));
    EXPECT_LT(MeanAround(with, x, y, 2).r, MeanAround(without, x, y, 2).r - 0.08f);
    // Open road on the sun's side is as bright with shadows as without.
    ASSERT_TRUE(At(scene, {-1.5f, 0, 3}, x, y));
    EXPECT_NEAR(MeanAround(with, x, y).r, MeanAround(without, x, y).r, 0.02f);
}

// A lower quality draws the view into a smaller picture and stretches it over the whole window:
// the same things in the same places, lamps and shadows included.
TEST_F(RenderFixture, AtHalfResolutionTheViewFillsTheWindowWithTheSamePicture) {
    RoadScene scene(*renderer_);
    Screenshot full = Draw(scene.frame, "scale_full.png");
    renderer_->SetResolutionScale(0.5f);
    Screenshot half = Draw(scene.frame, "scale_half.png");
    EXPECT_EQ(renderer_->LastStats().viewWidth, full.width / 2);
    renderer_->SetResolutionScale(1);
    Draw(scene.frame, "scale_back.png");
    EXPECT_EQ(renderer_->LastStats().viewWidth, full.width);
    ASSERT_EQ(half.width, full.width);
    const Float3 places[] = {scene.bikeCentre + Float3{0, -0.1f, -0.9f}, {0, 0, 0.5f}, {-5, 0, 3}, scene.redLamp,
                             {0.5f, 0, 5.3f}, {0, 30, 200}};
    for (Float3 p : places) {
        int x = 0, y = 0;
        ASSERT_TRUE(At(scene, p, x, y));
        auto a = MeanAround(full, x, y, 2), b = MeanAround(half, x, y, 2);
        EXPECT_NEAR(a.r, b.r, 0.08f) << x << "," << y;
        EXPECT_NEAR(a.g, b.g, 0.08f) << x << "," << y;
        EXPECT_NEAR(a.b, b.b, 0.08f) << x << "," << y;
    }
    // The corners too: the stretched picture reaches the window's edges.
    for (auto [x, y] : {std::pair{2, 2}, std::pair{full.width - 3, full.height - 3}}) {
        auto a = MeanAround(full, x, y, 1), b = MeanAround(half, x, y, 1);
        EXPECT_NEAR(a.g, b.g, 0.08f) << x << "," << y;
    }
}

// Past the end of the fog a mesh would be fog colour only, so it is not drawn at all; one that
// reaches back into the fog still is.
TEST_F(RenderFixture, MeshesWhollyPastTheFogAreNotDrawn) {
    RoadScene scene(*renderer_);  // fog ends at 300 m
    scene.frame.draws.resize(1);  // the grass only
    Draw(scene.frame, "fog_none.png");
    const int ground = renderer_->LastStats().draws;
    RenderFrame::Draw tower{&renderer_->Primitive(PrimitiveShape::Box), Mat4::TRS({0, 10, 330}, {}, {20, 20, 20}),
                            {0.8f, 0.2f, 0.2f, 1}};
    scene.frame.draws.push_back(tower);  // nearest face at 320 m
    Draw(scene.frame, "fog_past.png");
    EXPECT_EQ(renderer_->LastStats().draws, ground);
    scene.frame.draws.back().model = Mat4::TRS({0, 10, 305}, {}, {20, 20, 20});  // reaches back to 295 m
    Draw(scene.frame, "fog_edge.png");
    EXPECT_EQ(renderer_->LastStats().draws, ground + 1);
}

// Small detail with a draw distance is left out once all of it lies farther than that, and the
// scene's renderers hand theirs over.
TEST_F(RenderFixture, DetailPastItsDrawDistanceIsNotDrawn) {
    RoadScene scene(*renderer_);
    scene.frame.draws.resize(1);  // the grass only
    RenderFrame::Draw bench{&renderer_->Primitive(PrimitiveShape::Box), Mat4::TRS({0, 0.5f, 40}, {}, {2, 1, 1}),
                            {0.8f, 0.2f, 0.2f, 1}};
    bench.drawDistance = 30;  // its nearest point is about 40 m from the camera
    scene.frame.draws.push_back(bench);
    Draw(scene.frame, "detail_far.png");
    EXPECT_EQ(renderer_->LastStats().draws, 1);
    EXPECT_EQ(renderer_->LastStats().tooFar, 1);
    scene.frame.draws.back().drawDistance = 50;
    Draw(scene.frame, "detail_near.png");
    EXPECT_EQ(renderer_->LastStats().draws, 2);
    EXPECT_EQ(renderer_->LastStats().tooFar, 0);

    Engine engine;
    GameObject::Create("Camera")->AddComponent<Camera>();
    auto* post = GameObject::Create("Post")->AddComponent<MeshRenderer>();
    post->drawDistance = 120;
    auto* odd = GameObject::Create("Odd")->AddComponent<MeshRenderer>();
    odd->drawDistance = -5;  // nonsense from a file draws at any distance
    engine.RunFrames(1);
    SceneGatherer gatherer(*renderer_);
    RenderFrame f;
    ASSERT_TRUE(gatherer.Gather(engine, f));
    ASSERT_EQ(f.draws.size(), 2u);
    std::vector<float> got{f.draws[0].drawDistance, f.draws[1].drawDistance};
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<float>{0, 120}));
}

// The sky is shaded only above the horizon; below it the view is the horizon colour, the same
// as the gradient gives there, whichever way the camera looks or leans.
TEST_F(RenderFixture, SkyAboveTheHorizonAndTheHorizonColourBelow) {
    RenderFrame f;
    f.camera.background = {0.3f, 0.45f, 0.8f, 1};
    const Float3 hz = Renderer3D::HorizonColour(f.camera.background);
    struct Case {
        float pitch, roll;  // degrees; positive pitch looks down
        bool skyAtCentre;
    } cases[] = {{-60, 0, true}, {60, 0, false}, {-45, 30, true}, {0, 20, false}};
    for (const Case& c : cases) {
        f.camera.rotation = QuatF::Euler(c.pitch, 0, c.roll);
        Screenshot s = Draw(f, "sky.png");
        auto centre = MeanAround(s, s.width / 2, s.height / 2);
        if (c.skyAtCentre) {
            EXPECT_LT(centre.r, hz.x - 0.1f) << c.pitch << " " << c.roll << ": the zenith side is deeper blue";
        } else {
            EXPECT_NEAR(centre.r, hz.x, 0.02f) << c.pitch << " " << c.roll;
            EXPECT_NEAR(centre.b, hz.z, 0.02f) << c.pitch << " " << c.roll;
        }
    }
    // Leaning: along the screen's middle row, the raised side shows sky, the lowered side horizon.
    f.camera.rotation = QuatF::Euler(-10, 0, 25);
    Screenshot s = Draw(f, "sky_leaning.png");
    auto left = MeanAround(s, 40, s.height / 2), right = MeanAround(s, s.width - 40, s.height / 2);
    EXPECT_GT(std::fabs(left.r - right.r), 0.05f);
}

// Programs linked once come back from the cache folder on the next start and draw the same
// picture; a damaged file is refused, compiled again and written anew.
TEST_F(RenderFixture, LinkedProgramsComeBackFromTheCacheFolderAndDrawTheSamePicture) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("sc_programs_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    ProgramCache::UseFolder(folder);
    struct Off {
        std::filesystem::path f;
        ~Off() {
            ProgramCache::UseFolder({});
            std::filesystem::remove_all(f);
        }
    } off{folder};
    auto draw = [&](Renderer3D& r, const char* file) {
        RoadScene scene(r);
        int w = 0, h = 0;
        window_->DrawableSize(w, h);
        r.Render(scene.frame, w, h);
        Screenshot s = Screenshot::Capture(w, h);
        window_->Swap();
        EXPECT_TRUE(s.SavePng(test::ScreenshotDir() + "/" + file));
        return s;
    };
    // The renderer links its programs as it needs them (those with shadows at the first frame
    // that has them): counted after a frame.
    const ProgramCache::Counts before = ProgramCache::Stats();
    auto first = std::make_unique<Renderer3D>();
    const Screenshot compiled = draw(*first, "cache_compiled.png");
    first.reset();
    const int made = ProgramCache::Stats().stored - before.stored;
    if (made == 0) GTEST_SKIP() << "this driver gives no program binaries";
    EXPECT_EQ(ProgramCache::Stats().loaded, before.loaded);
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder)) files += e.path().extension() == ".bin";
    EXPECT_EQ(files, made) << "a file a program, nothing left half-written";

    auto second = std::make_unique<Renderer3D>();
    const Screenshot loaded = draw(*second, "cache_loaded.png");
    second.reset();
    EXPECT_EQ(ProgramCache::Stats().loaded - before.loaded, made);
    EXPECT_EQ(ProgramCache::Stats().stored - before.stored, made) << "nothing compiled the second time";
    EXPECT_TRUE(loaded.rgba == compiled.rgba);

    // Damaged: one file's binary scrambled past our header, another cut short to its tag.
    std::vector<std::filesystem::path> bins;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        if (e.path().extension() == ".bin") bins.push_back(e.path());
    ASSERT_GE(bins.size(), 2u);
    {
        std::fstream f(bins[0], std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(12);
        const std::string junk(64, '\x5a');
        f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    }
    std::filesystem::resize_file(bins[1], 8);
    const ProgramCache::Counts mid = ProgramCache::Stats();
    auto third = std::make_unique<Renderer3D>();
    EXPECT_TRUE(draw(*third, "cache_rebuilt.png").rgba == compiled.rgba);
    third.reset();
    EXPECT_EQ(ProgramCache::Stats().loaded - mid.loaded, made - 2);
    EXPECT_GE(ProgramCache::Stats().refused - mid.refused, 1) << "the scrambled binary";
    EXPECT_EQ(ProgramCache::Stats().stored - mid.stored, 2) << "both written again";
    const ProgramCache::Counts last = ProgramCache::Stats();
    auto fourth = std::make_unique<Renderer3D>();
    draw(*fourth, "cache_again.png");
    EXPECT_EQ(ProgramCache::Stats().loaded - last.loaded, made) << "every file good again";
    EXPECT_EQ(ProgramCache::Stats().stored, last.stored);
}

// A program missing from the cache has the whole set linked by the filler, in a process of its
// own: this one loads every program and compiles none. A filler that fails leaves the compile
// to this process, as without one.
TEST_F(RenderFixture, AFillerLinksTheMissingProgramsInAProcessOfItsOwn) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("sc_filled_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    struct Off {
        std::filesystem::path f;
        ~Off() {
            ProgramCache::UseFolder({});
            ProgramCache::UseFiller({});
            std::filesystem::remove_all(f);
        }
    } off{folder};
    ProgramCache::UseFolder(folder / "broken");
    ProgramCache::UseFiller({"/bin/false"});
    ProgramCache::Counts before = ProgramCache::Stats();
    { Renderer3D compiled; }
    if (ProgramCache::Stats().stored == before.stored) GTEST_SKIP() << "this driver gives no program binaries";
    EXPECT_EQ(ProgramCache::Stats().filled, before.filled) << "the filler failed: compiled here";

    ProgramCache::UseFolder(folder / "filled");
    ProgramCache::UseFiller({SC_SIRENCITY_PROGRAM, "link-programs", (folder / "filled").string()});
    before = ProgramCache::Stats();
    auto renderer = std::make_unique<Renderer3D>();
    renderer->LinkEveryProgram();  // the shadows' programs too
    EXPECT_EQ(ProgramCache::Stats().filled - before.filled, 1);
    EXPECT_EQ(ProgramCache::Stats().stored, before.stored) << "nothing compiled in this process";
    EXPECT_GE(ProgramCache::Stats().loaded - before.loaded, 5);
    RoadScene scene(*renderer);
    int w = 0, h = 0;
    window_->DrawableSize(w, h);
    renderer->Render(scene.frame, w, h);
    Screenshot s = Screenshot::Capture(w, h);
    window_->Swap();
    EXPECT_GT(MeanAround(s, 640, 20).b, 0.6f) << "the sky drawn by a filled program";
}

// The cache's folder follows XDG: an absolute XDG_CACHE_HOME, else HOME's .cache, else none.
TEST(ProgramCacheFolder, FollowsTheUsersCacheFolder) {
    EXPECT_EQ(ProgramCache::DefaultFolder(Environment::FromTable({{"XDG_CACHE_HOME", "/c"}, {"HOME", "/h"}})),
              std::filesystem::path("/c/sirencity/programs"));
    EXPECT_EQ(ProgramCache::DefaultFolder(Environment::FromTable({{"XDG_CACHE_HOME", "rel"}, {"HOME", "/h"}})),
              std::filesystem::path("/h/.cache/sirencity/programs"));
    EXPECT_TRUE(ProgramCache::DefaultFolder(Environment::FromTable({})).empty());
}

TEST_F(RenderFixture, WorldZForwardIsAwayFromTheCameraAndXIsRight) {
    // Two boxes, red at +x, green at +z far away; with the camera at the origin looking along +z,
    // red shows on the right half and green in the middle.
    RenderFrame f;
    f.camera.position = {0, 0, 0};
    f.fog.enabled = false;
    f.draws.push_back({&renderer_->Primitive(PrimitiveShape::Box),
                       Mat4::TRS({3, 0, 10}, {}, {1, 1, 1}),
                       {1, 0, 0, 1},
                       false,
                       false,
                       true});
    f.draws.push_back({&renderer_->Primitive(PrimitiveShape::Box),
                       Mat4::TRS({0, 0, 20}, {}, {1, 1, 1}),
                       {0, 1, 0, 1},
                       false,
                       false,
                       true});
    f.draws.push_back({&renderer_->Primitive(PrimitiveShape::Box),
                       Mat4::TRS({0, 0, -10}, {}, {30, 30, 1}),
                       {1, 1, 0, 1},
                       false,
                       false,
                       true});
    Screenshot s = Draw(f, "axes.png");
    float px, py;
    ASSERT_TRUE(Project({3, 0, 10}, f.camera.position, f.camera.rotation, 60, 1280, 720, px, py));
    EXPECT_GT(px, 640);
    auto red = MeanAround(s, static_cast<int>(px), static_cast<int>(py));
    EXPECT_GT(red.r, 0.9f);
    EXPECT_LT(red.g, 0.1f);
    auto green = MeanAround(s, 640, 360);
    EXPECT_GT(green.g, 0.9f);
    EXPECT_LT(green.r, 0.1f);
    // The yellow wall behind the camera must not show anywhere.
    auto corner = MeanAround(s, 5, 5);
    EXPECT_FALSE(corner.r > 0.9f && corner.g > 0.9f && corner.b < 0.1f);
}

// Far away a round primitive takes coarser rings, and one smaller than a pixel is left out; what
// is drawn still shows where it stands, in its colour.
TEST_F(RenderFixture, FarRoundPropsTakeFewerTrianglesAndSubPixelOnesAreLeftOut) {
    const GpuMesh& sphere = renderer_->Primitive(PrimitiveShape::Sphere);
    const GpuMesh& box = renderer_->Primitive(PrimitiveShape::Box);
    EXPECT_EQ(&renderer_->DetailFor(sphere, 100), &sphere);
    const GpuMesh& middle = renderer_->DetailFor(sphere, 20);
    const GpuMesh& small = renderer_->DetailFor(sphere, 5);
    EXPECT_LT(middle.IndexCount(), sphere.IndexCount());
    EXPECT_LT(small.IndexCount(), middle.IndexCount());
    EXPECT_EQ(&renderer_->DetailFor(box, 1), &box);

    RenderFrame f;
    f.camera.position = {0, 0, 0};
    f.fog.enabled = false;
    auto ball = [&](Float3 at, float size, Float4 colour) {
        f.draws.push_back({&sphere, Mat4::TRS(at, {}, {size, size, size}), colour, false, false, true});
    };
    ball({-2, 0, 10}, 2, {1, 0, 0, 1});     // about 62 pixels across: every ring
    ball({8, 0, 100}, 2, {0, 1, 0, 1});     // about 6: the coarsest
    ball({0, 2, 100}, 0.01f, {0, 0, 1, 1});  // a thirtieth of a pixel: not drawn
    Screenshot s = Draw(f, "far_props.png");
    EXPECT_EQ(renderer_->LastStats().draws, 2);
    EXPECT_EQ(renderer_->LastStats().tooSmall, 1);
    EXPECT_EQ(renderer_->LastStats().triangles,
              static_cast<int>((sphere.IndexCount() + renderer_->DetailFor(sphere, 6).IndexCount()) / 3));
    for (auto [at, red] : {std::pair{Float3{-2, 0, 10}, true}, std::pair{Float3{8, 0, 100}, false}}) {
        float px, py;
        ASSERT_TRUE(Project(at, f.camera.position, f.camera.rotation, 60, 1280, 720, px, py));
        auto c = MeanAround(s, static_cast<int>(px), static_cast<int>(py), 1);
        EXPECT_GT(red ? c.r : c.g, 0.9f) << px << "," << py;
    }
}

// Handing the opaque pass to the rasteriser in pieces changes when it is shaded, not what.
TEST_F(RenderFixture, TheOpaquePassSentInPiecesGivesTheSamePicture) {
    RoadScene scene(*renderer_);
    scene.frame.particles.clear();
    for (int i = 0; i < 12; ++i)
        scene.frame.draws.push_back({&renderer_->Primitive(PrimitiveShape::Box),
                                     Mat4::TRS({-8.0f + 1.5f * static_cast<float>(i), 0.5f, 8.0f + static_cast<float>(i)},
                                               {}, {1, 1, 1}),
                                     {0.2f + 0.05f * static_cast<float>(i), 0.3f, 0.6f, 1}});
    renderer_->SetSplitSubmission(false);
    Screenshot whole = Draw(scene.frame, "submit_whole.png");
    renderer_->SetSplitSubmission(true);
    Screenshot pieces = Draw(scene.frame, "submit_pieces.png");
    renderer_->SetSplitSubmission(false);
    ASSERT_EQ(whole.width, pieces.width);
    ASSERT_EQ(whole.rgba.size(), pieces.rgba.size());
    EXPECT_TRUE(whole.rgba == pieces.rgba);
}

// The cheaper filter for software rasterisers samples one mipmap level, not two; a paved street
// seen into the distance still shows its texture, and the same picture within a few percent.
TEST_F(RenderFixture, SurfacesFilteredWithinOneMipLevelLookAsBefore) {
    TextureCache between(""), within("");
    within.SetNearestMipLevel(true);
    const unsigned a = between.GetSurface("world/city/paving.png"), b = within.GetSurface("world/city/paving.png");
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    auto minFilter = [](unsigned tex) {
        GLint f = 0;
        glBindTexture(GL_TEXTURE_2D, tex);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &f);
        glBindTexture(GL_TEXTURE_2D, 0);
        return f;
    };
    EXPECT_EQ(minFilter(a), GL_LINEAR_MIPMAP_LINEAR);
    EXPECT_EQ(minFilter(b), GL_LINEAR_MIPMAP_NEAREST);

    RenderFrame f;
    f.camera.position = {0, 1.5f, 0};
    f.camera.rotation = QuatF::Euler(10, 0, 0);
    f.fog.enabled = false;
    // 8 m across, 100 m ahead, the paving repeating every 2 m.
    MeshData m;
    m.positions = {{-4, 0, 1}, {-4, 0, 101}, {4, 0, 101}, {4, 0, 1}};
    m.normals.assign(4, {0, 1, 0});
    m.uvs = {{0, 0}, {0, 50}, {4, 50}, {4, 0}};
    m.indices = {0, 1, 2, 0, 2, 3};
    m.FixWinding();
    GpuMesh mesh;
    mesh.Upload(m);
    RenderFrame::Draw street{&mesh, Mat4::Identity(), {1, 1, 1, 1}, false, false, true};
    f.draws = {street};
    Screenshot flat = Draw(f, "street_plain.png");
    f.draws[0].texture = a;
    Screenshot two = Draw(f, "street_two_levels.png");
    f.draws[0].texture = b;
    Screenshot one = Draw(f, "street_one_level.png");
    for (int y : {450, 550, 680}) {
        auto p = MeanAround(flat, 640, y, 6), t = MeanAround(two, 640, y, 6), o = MeanAround(one, 640, y, 6);
        EXPECT_LT(t.r, p.r - 0.1f) << "the paving darkens the white street at y " << y;
        EXPECT_NEAR(o.r, t.r, 0.05f) << y;
        EXPECT_NEAR(o.g, t.g, 0.05f) << y;
        EXPECT_NEAR(o.b, t.b, 0.05f) << y;
    }
}

TEST_F(RenderFixture, CustomMeshUsesItsVertexAlphaFromBothSides) {
    RenderFrame f;
    f.camera.position = {0, 5, 0};
    f.camera.rotation = QuatF::Euler(90, 0, 0);  // looking straight down
    f.fog.enabled = false;
    f.hasSun = false;
    f.ambient = {1, 1, 1};
    MeshData strip;
    // A skid-mark-like strip: black, opaque at one end, clear at the other.
    strip.positions = {{-1, 0, -1}, {1, 0, -1}, {-1, 0, 1}, {1, 0, 1}};
    strip.normals.assign(4, {0, 1, 0});
    strip.colours = {{0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}};
    strip.indices = {0, 2, 1, 2, 3, 1};
    GpuMesh mesh;
    mesh.Upload(strip);
    f.draws.push_back({&renderer_->Primitive(PrimitiveShape::Plane), Mat4::Identity(), {1, 1, 1, 1}});
    f.draws.push_back({&mesh, Mat4::Translation({0, 0.02f, 0}), {1, 1, 1, 1}, true, true});
    Screenshot s = Draw(f, "vertex_alpha.png");
    float px, py;
    ASSERT_TRUE(Project({0, 0, -0.9f}, f.camera.position, f.camera.rotation, 60, 1280, 720, px, py));
    auto opaqueEnd = MeanAround(s, static_cast<int>(px), static_cast<int>(py));
    ASSERT_TRUE(Project({0, 0, 0.9f}, f.camera.position, f.camera.rotation, 60, 1280, 720, px, py));
    auto clearEnd = MeanAround(s, static_cast<int>(px), static_cast<int>(py));
    EXPECT_LT(opaqueEnd.r, 0.2f);
    EXPECT_GT(clearEnd.r, 0.8f);
}

// The gameplay scene keeps its day sky after the levels, and a level may carry its own under its
// object: the first enabled one on an active object is the sky, so the level's shows while it is on.
// A mesh file's engine copy gives up its arrays once uploaded; a new view (another window, or the
// mesh uploaded again after it went unseen) reads the file back and draws the same thing.
TEST_F(RenderFixture, AFileMeshDrawsAgainAfterItsArraysWereLetGo) {
    MeshData quad;  // 4 m square on the ground, wound to face up
    quad.positions = {{-2, 0, -2}, {2, 0, -2}, {2, 0, 2}, {-2, 0, 2}};
    quad.normals.assign(4, {0, 1, 0});
    quad.indices = {0, 1, 2, 0, 2, 3};
    quad.FixWinding();
    MeshFileData file;
    for (const Float3& p : quad.positions) file.positions.insert(file.positions.end(), {p.x, p.y, p.z});
    file.normals = {0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0};
    file.uvs.assign(8, 0);
    file.colours.assign(16, 255);
    file.indices = quad.indices;
    const std::string path = std::filesystem::absolute(test::ScreenshotDir() + "/released_quad.mesh").string();
    std::ofstream(path, std::ios::binary) << SerializeMeshFile(file);

    Engine engine;
    GameObject* camera = GameObject::Create("Camera");
    camera->AddComponent<Camera>();
    camera->transform()->SetPosition({0, 5, 0});
    camera->transform()->SetRotation(Quaternion::Euler(90, 0, 0));  // straight down
    auto* mr = GameObject::Create("Quad")->AddComponent<MeshRenderer>();
    mr->primitive = PrimitiveType::None;
    mr->color = Color(1, 0, 0, 1);
    mr->unlit = true;
    mr->meshFile = path;
    mr->Awake();
    ASSERT_TRUE(mr->FromFile());
    engine.RunFrames(1);
    const size_t triangles = mr->mesh->triangles.size();
    ASSERT_EQ(triangles, 6u);
    for (int view = 0; view < 2; ++view) {
        SCOPED_TRACE(view == 0 ? "the first upload" : "a new view after the release");
        SceneGatherer gatherer(*renderer_);
        RenderFrame f;
        ASSERT_TRUE(gatherer.Gather(engine, f));
        const RenderFrame::Draw* drawn = nullptr;
        for (const auto& d : f.draws)
            if (d.unlit) drawn = &d;
        ASSERT_NE(drawn, nullptr);
        EXPECT_EQ(drawn->mesh->IndexCount(), triangles);
        EXPECT_TRUE(mr->mesh->ArraysReleased());
        EXPECT_TRUE(mr->mesh->vertices.empty());
        f.fog.enabled = false;
        Screenshot s = Draw(f, view == 0 ? "released_quad_first.png" : "released_quad_again.png");
        auto centre = MeanAround(s, s.width / 2, s.height / 2);
        EXPECT_GT(centre.r, 0.8f);
        EXPECT_LT(centre.g, 0.2f);
    }
    std::remove(path.c_str());
}

TEST_F(RenderFixture, TheFirstEnabledAtmosphereOnAnActiveObjectIsTheSky) {
    Engine engine;
    GameObject::Create("Camera")->AddComponent<Camera>();
    GameObject* levels = GameObject::Create("Levels");
    GameObject* level = GameObject::Create("M5");
    level->transform()->SetParent(levels->transform());
    auto* night = level->AddComponent<Atmosphere>();
    night->skyZenith = {0.02f, 0.03f, 0.06f, 1};
    auto* day = GameObject::Create("Atmosphere")->AddComponent<Atmosphere>();
    day->skyZenith = {0.3f, 0.5f, 0.8f, 1};
    engine.RunFrames(1);
    SceneGatherer gatherer(*renderer_);
    const struct {
        const char* when;
        bool levelOn, nightEnabled;
        float zenithBlue;
    } cases[] = {{"the level on", true, true, 0.06f},
                 {"the level off", false, true, 0.8f},
                 {"its sky switched off", true, false, 0.8f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        level->SetActive(c.levelOn);
        night->SetEnabled(c.nightEnabled);
        RenderFrame f;
        ASSERT_TRUE(gatherer.Gather(engine, f));
        EXPECT_TRUE(f.customSky);
        EXPECT_FLOAT_EQ(f.skyZenith.z, c.zenithBlue);
    }
}

// Night lamps (the street's, a bike's headlight, the officer's torch) are tagged "streetlamp" and
// shine only where the level's sky says its lamps burn: by day a headlight would bleach the road.
TEST_F(RenderFixture, LampsTaggedForTheNightShineOnlyUnderANightSky) {
    Engine engine;
    GameObject::Create("Camera")->AddComponent<Camera>();
    auto* sky = GameObject::Create("Atmosphere")->AddComponent<Atmosphere>();
    GameObject* headlight = GameObject::Create("Headlight");
    headlight->tag = "streetlamp";
    headlight->AddComponent<Light>()->range = 22;
    GameObject* police = GameObject::Create("PoliceLamp");
    police->AddComponent<Light>()->range = 6;
    engine.RunFrames(1);
    SceneGatherer gatherer(*renderer_);
    for (const bool night : {false, true}) {
        SCOPED_TRACE(night ? "night" : "day");
        sky->streetLamps = night;
        RenderFrame f;
        ASSERT_TRUE(gatherer.Gather(engine, f));
        bool wide = false, small = false;
        for (const auto& l : f.lights) (l.range > 20 ? wide : small) = true;
        EXPECT_EQ(wide, night) << "the headlight";
        EXPECT_TRUE(small) << "the police lamp, day and night";
    }
}

// The sun's shadows of what stands still come from a map drawn once; the moving casters are drawn
// over it each frame. Cached or not, the picture is the same.
struct StillAndMoving {
    RoadScene scene;
    Float3 pole{-4, 1.5f, 7};  // a post beside the road, standing still
    size_t bike = 2, wheel = 3;

    explicit StillAndMoving(const Renderer3D& r) : scene(r) {
        // A low sun on the left: the shadows fall across the road, where the camera sees them.
        scene.frame.sun.direction = Float3{1, -1, -0.3f}.Normalized();
        scene.frame.lights.clear();
        scene.frame.particles.clear();
        scene.frame.draws.push_back(
            {&r.Primitive(PrimitiveShape::Box), Mat4::TRS(pole, {}, {0.3f, 3, 0.3f}), {0.6f, 0.6f, 0.6f, 1}});
        // Everything but the bike and its wheel stands still.
        uint64_t id = 100;
        for (size_t i = 0; i < scene.frame.draws.size(); ++i)
            if (i != bike && i != wheel) scene.frame.draws[i].staticId = ++id;
    }
    // Where the sun's ray past a point meets the ground.
    Float3 OnGround(Float3 p) const {
        Float3 d = scene.frame.sun.direction.Normalized();
        return p + d * (p.y / -d.y);
    }
    void MoveBike(float dx) {
        for (size_t i : {bike, wheel}) scene.frame.draws[i].model = Mat4::Translation({dx, 0, 0}) * scene.frame.draws[i].model;
    }
};

// Pixels whose colour differs by more than a step or two between two pictures.
int PixelsApart(const Screenshot& a, const Screenshot& b) {
    int n = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const uint8_t *p = a.At(x, y), *q = b.At(x, y);
            if (std::abs(p[0] - q[0]) > 2 || std::abs(p[1] - q[1]) > 2 || std::abs(p[2] - q[2]) > 2) ++n;
        }
    return n;
}

TEST_F(RenderFixture, StillShadowsStayPutWhileTheMovingOnesFollowTheirCasters) {
    StillAndMoving w(*renderer_);
    const Float3 poleShadow = w.OnGround(w.pole + Float3{0, 0.5f, 0});
    const Float3 bikeShadow = w.OnGround(w.scene.bikeCentre + Float3{0, 0.2f, -0.2f});
    RenderFrame noShadows = w.scene.frame;
    noShadows.shadows.enabled = false;
    Screenshot bare = Draw(noShadows, "still_shadow_none.png");

    renderer_->SetStaticShadowCache(true);
    Screenshot first = Draw(w.scene.frame, "still_shadow_first.png");
    EXPECT_TRUE(renderer_->LastStats().staticShadowRedrawn);
    EXPECT_GE(renderer_->LastStats().staticShadowCasters, 4);  // the ground, the road, the house, the post
    int x = 0, y = 0;
    ASSERT_TRUE(At(w.scene, poleShadow, x, y));
    EXPECT_LT(MeanAround(first, x, y, 1).r, MeanAround(bare, x, y, 1).r - 0.08f) << "the post's shadow";
    ASSERT_TRUE(At(w.scene, bikeShadow, x, y));
    EXPECT_LT(MeanAround(first, x, y, 2).r, MeanAround(bare, x, y, 2).r - 0.08f) << "the bike's shadow";

    // The bike rides on, frame by frame: its shadow goes with it, the post's stays, and the map
    // of what stands still is not drawn again.
    for (int step = 1; step <= 3; ++step) {
        SCOPED_TRACE(step);
        w.MoveBike(1);
        noShadows = w.scene.frame;
        noShadows.shadows.enabled = false;
        bare = Draw(noShadows, "still_shadow_none.png");
        Screenshot s = Draw(w.scene.frame, "still_shadow_moving.png");
        EXPECT_FALSE(renderer_->LastStats().staticShadowRedrawn);
        EXPECT_EQ(renderer_->LastStats().staticShadowCasters, 0);
        ASSERT_TRUE(At(w.scene, bikeShadow + Float3{static_cast<float>(step), 0, 0}, x, y));
        EXPECT_LT(MeanAround(s, x, y, 2).r, MeanAround(bare, x, y, 2).r - 0.08f) << "the bike's shadow, moved";
        ASSERT_TRUE(At(w.scene, bikeShadow, x, y));
        EXPECT_NEAR(MeanAround(s, x, y, 2).r, MeanAround(bare, x, y, 2).r, 0.02f) << "where it was first";
        ASSERT_TRUE(At(w.scene, poleShadow, x, y));
        EXPECT_LT(MeanAround(s, x, y, 1).r, MeanAround(bare, x, y, 1).r - 0.08f) << "the post's shadow";
        // The same picture as every caster drawn afresh.
        renderer_->SetStaticShadowCache(false);
        Screenshot fresh = Draw(w.scene.frame, "still_shadow_fresh.png");
        renderer_->SetStaticShadowCache(true);
        Draw(w.scene.frame, "still_shadow_moving.png");  // the cache made again
        EXPECT_LE(PixelsApart(s, fresh), 40);
    }
}

TEST_F(RenderFixture, TheStillShadowMapIsDrawnAgainWhenTheSunTurnsTheViewGoesFarOrAStillCasterChanges) {
    const Renderer3D& r = *renderer_;
    struct Case {
        const char* what;
        std::function<void(RenderFrame&)> change;
        bool redrawn;
    };
    auto turnSun = [](float degrees) {
        return [degrees](RenderFrame& f) { f.sun.direction = QuatF::Euler(0, degrees, 0).Rotate(f.sun.direction); };
    };
    const Case cases[] = {
        {"nothing", [](RenderFrame&) {}, false},
        {"the bike moves", [](RenderFrame& f) { f.draws[2].model = Mat4::Translation({2, 0, 0}) * f.draws[2].model; }, false},
        {"the camera moves a few metres", [](RenderFrame& f) { f.camera.position = f.camera.position + Float3{3, 0, 4}; }, false},
        {"the camera turns a little", [](RenderFrame& f) { f.camera.rotation = QuatF::Euler(12, 15, 0); }, false},
        // The shadowed area lies ahead of the camera, so turning round takes it far.
        {"the camera turns round", [](RenderFrame& f) { f.camera.rotation = QuatF::Euler(12, 180, 0); }, true},
        {"the camera moves far", [](RenderFrame& f) { f.camera.position = f.camera.position + Float3{0, 0, 40}; }, true},
        {"the sun turns a tenth of a degree", turnSun(0.1f), false},
        {"the sun turns five degrees", turnSun(5), true},
        {"the shadows reach farther", [](RenderFrame& f) { f.shadows.radius = 60; }, true},
        {"a still caster moves", [](RenderFrame& f) { f.draws[4].model = Mat4::Translation({1, 0, 0}) * f.draws[4].model; }, true},
        {"a still caster is gone", [](RenderFrame& f) { f.draws.erase(f.draws.begin() + 4); }, true},
        {"a still caster comes to rest", [&r](RenderFrame& f) {
             f.draws.push_back({&r.Primitive(PrimitiveShape::Box), Mat4::TRS({-2, 0.5f, 9}, {}, {1, 1, 1}), {1, 1, 1, 1}});
             f.draws.back().staticId = 7;
         }, true},
    };
    renderer_->SetStaticShadowCache(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StillAndMoving w(r);
        renderer_->SetStaticShadowCache(false);  // forget the last case's map
        renderer_->SetStaticShadowCache(true);
        Draw(w.scene.frame, "still_map_before.png");
        ASSERT_TRUE(renderer_->LastStats().staticShadowRedrawn) << "a new set of still casters";
        Draw(w.scene.frame, "still_map_before.png");
        ASSERT_FALSE(renderer_->LastStats().staticShadowRedrawn);
        c.change(w.scene.frame);
        Screenshot cached = Draw(w.scene.frame, "still_map_after.png");
        EXPECT_EQ(renderer_->LastStats().staticShadowRedrawn, c.redrawn);
        // Drawn again or not, nothing in the picture jumps: it is what drawing every caster gives.
        renderer_->SetStaticShadowCache(false);
        Screenshot fresh = Draw(w.scene.frame, "still_map_fresh.png");
        renderer_->SetStaticShadowCache(true);
        EXPECT_LE(PixelsApart(cached, fresh), c.what == std::string("the sun turns a tenth of a degree") ? 4000 : 40);
    }
}

// The gatherer marks a caster still once its transform has stood for a while, and never again
// once it moved after that (a parked car driven off).
TEST_F(RenderFixture, CastersThatStandStillAreMarkedSoAndOnesThatMovedAreNot) {
    Engine engine;
    GameObject::Create("Camera")->AddComponent<Camera>();
    GameObject* house = GameObject::Create("House");
    house->AddComponent<MeshRenderer>()->color = {1, 0, 0, 1};
    GameObject* car = GameObject::Create("Car");
    car->AddComponent<MeshRenderer>()->color = {0, 1, 0, 1};
    GameObject* lamp = GameObject::Create("Lamp");
    auto* glow = lamp->AddComponent<MeshRenderer>();
    glow->color = {0, 0, 1, 1};
    glow->castShadows = false;
    engine.RunFrames(1);
    SceneGatherer gatherer(*renderer_);
    auto idOf = [](const RenderFrame& f, float red, float green, float blue) {
        for (const auto& d : f.draws)
            if (d.colour.x == red && d.colour.y == green && d.colour.z == blue) return d.staticId;
        ADD_FAILURE() << "not drawn";
        return uint64_t{0};
    };
    RenderFrame f;
    for (int i = 0; i < 40; ++i) {
        car->transform()->SetPosition({static_cast<float>(i), 0, 0});
        ASSERT_TRUE(gatherer.Gather(engine, f));
        if (i == 0) {
            EXPECT_EQ(idOf(f, 1, 0, 0), 0u) << "not yet: it has only just appeared";
        }
    }
    const uint64_t houseId = idOf(f, 1, 0, 0);
    EXPECT_NE(houseId, 0u);
    EXPECT_EQ(idOf(f, 0, 1, 0), 0u) << "the car drives";
    EXPECT_EQ(idOf(f, 0, 0, 1), 0u) << "casts no shadow";
    ASSERT_TRUE(gatherer.Gather(engine, f));
    EXPECT_EQ(idOf(f, 1, 0, 0), houseId) << "the same id frame after frame";
    house->transform()->SetPosition({0, 0, 5});
    for (int i = 0; i < 60; ++i) ASSERT_TRUE(gatherer.Gather(engine, f));
    EXPECT_EQ(idOf(f, 1, 0, 0), 0u) << "moved after standing still";
}

}  // namespace
}  // namespace sc
