// The chase in the window: the red car of the first chapter's second level fleeing up the street
// ahead of the bike at full throttle, and the helicopter of the second chapter's first level
// flying in to hover ahead of the rider. Both end in a screenshot with the vehicle in view.

#include <SDL.h>

#include <cmath>
#include <filesystem>
#include <functional>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/fx/Camera.h"
#include "frontend/PlaySession.h"
#include "frontend/audio/GameAudio.h"
#include "game/bike/BikeControl.h"
#include "game/combat/CheckDistance.h"
#include "game/level/LevelManager.h"
#include "game/state/GameManager.h"
#include "engine/physics/Rigidbody.h"
#include "kits/vehicles/AIDriver.h"
#include "kits/vehicles/PathMover.h"
#include "kits/vehicles/VehicleController.h"
#include "tests/frontend/FrontendTestSupport.h"
#include "tests/support/GameHarness.h"

namespace sc {
namespace {

bool Shown(const char* path) {
    GameObject* g = SceneLoader::FindLive(path);
    return g && g->activeInHierarchy();
}

// Whether a point is inside the camera's picture, away from its edges.
bool InView(Vector3 p, GameObject* camObj, float aspect) {
    const Camera* cam = camObj->GetComponent<Camera>();
    const Vector3 local = Quaternion::Inverse(camObj->transform()->rotation()) * (p - camObj->transform()->position());
    if (local.z <= 1) return false;
    const float ty = std::tan(cam->fieldOfView * 0.5f * 3.14159265f / 180.0f) * 0.9f;
    return std::fabs(local.y / local.z) < ty && std::fabs(local.x / local.z) < ty * aspect;
}

// Plays a level in the window at full throttle until `ready` says so, then saves a screenshot.
void RideAndShoot(bool firstChapter, int level, const char* vehicle, const char* file,
                  const std::function<void()>& prepare, const std::function<bool(GameObject*)>& ready) {
    {
        auto window = test::OpenTestWindow();
        test::GameHarness game(test::GameHarness::Desktop());
        Engine& engine = game.engine();
        LogCapture& log = game.log();
        GameAudio audio(engine);
        PlaySession session(*window, engine, {});
        GameManager* gm = GameManager::Instance();
        gm->isSimpleMode = firstChapter;
        gm->CurrentLevel = level;
        gm->CurrentBike = 1;
        gm->SessionStatus = 1;
        ASSERT_TRUE(engine.LoadSceneNow("GamePlay"));
        for (int i = 0; i < 400 && !Shown("/HUD/InstructionPanel"); ++i) test::RunFrames(session, 1);
        ASSERT_TRUE(Shown("/HUD/InstructionPanel"));
        test::RunFrames(session, 60);
        test::ClickAt(session, 640, 435);
        test::RunFrames(session, 2);
        ASSERT_FALSE(Shown("/HUD/InstructionPanel"));
        prepare();
        SDL_Event key{};
        key.type = SDL_KEYDOWN;
        key.key.keysym.sym = SDLK_w;
        session.HandleEvent(key);
        GameObject* camObj = SceneLoader::FindLive("/Camera");
        ASSERT_NE(camObj, nullptr);
        GameObject* v = SceneLoader::FindLive(vehicle);
        ASSERT_NE(v, nullptr);
        bool seen = false;
        for (int i = 0; i < 60 * 30 && !seen; ++i) {
            test::RunFrames(session, 1);
            seen = InView(v->transform()->position(), camObj, 1280.0f / 720.0f) && ready(v);
        }
        EXPECT_TRUE(seen) << vehicle << " never came into view";
        Screenshot s = session.Capture();
        EXPECT_TRUE(s.SavePng(test::ScreenshotDir() + "/" + file));
        key.type = SDL_KEYUP;
        session.HandleEvent(key);
        for (const auto& line : log.Lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
    }
}

TEST(ChaseInWindow, TheRedCarFleesAheadOfTheBikeAtSpeed) {
    RideAndShoot(
        true, 2, "/Levels/L2/RedCar", "chase.png",
        [] {
            // On the ring's southern straight, the car 30 m ahead running east and the bike after it. Kept out of
            // reach for the picture: caught, it would stop behind the fade.
            GameObject* car = SceneLoader::FindLive("/Levels/L2/RedCar");
            car->GetComponent<CheckDistance>()->Dis = 4;
            auto* ai = car->GetComponent<AIDriver>();
            ai->fleeFromOfficer = false;
            ai->fleeing = false;  // it took fright at the start; for the picture it keeps to the limit
            ai->mode = DriveMode::Route;
            ai->cruiseSpeed = 24;
            car->transform()->SetPositionAndRotation({-20, 0.8f, -171.75f}, Quaternion::Euler({0, 90, 0}));
            car->GetComponent<Rigidbody>()->SetVelocity({12, 0, 0});
            GameObject* bike = LevelManager::Instance()->CurrentBike.Get();
            bike->transform()->SetPositionAndRotation({-50, bike->transform()->position().y, -171.75f},
                                                      Quaternion::Euler({0, 90, 0}));
        },
        [](GameObject* car) {
            LevelManager* lm = LevelManager::Instance();
            if (!lm || !lm->CurrentBike) return false;
            const Vector3 bike = lm->CurrentBike->transform()->position();
            const BikeControl* control = lm->CurrentBike->GetComponent<BikeControl>();
            // Both at speed, the bike closing in.
            return car->GetComponent<VehicleController>()->speed > 12 && control && control->speed > 80 &&
                   Vector3::Distance(bike, car->transform()->position()) < 30;
        });
}

TEST(ChaseInWindow, TheHelicopterFliesInAheadOfTheRider) {
    RideAndShoot(
        false, 1, "/Levels/M1/HeliCarrier", "helicopter_flight.png",
        [] {
            // For the picture, on the long docks road running east, the helicopter ahead.
            GameObject* bike = LevelManager::Instance()->CurrentBike.Get();
            bike->transform()->SetPositionAndRotation({-250, bike->transform()->position().y, 318.25f},
                                                      Quaternion::Euler({0, 90, 0}));
            SceneLoader::FindLive("/Levels/M1/HeliCarrier")->transform()->SetPosition({-150, 24, 322});
        },
        [](GameObject* carrier) {
            auto* mover = carrier->GetComponent<PathMover>();
            LevelManager* lm = LevelManager::Instance();
            if (!lm || !lm->CurrentBike) return false;
            Vector3 gap = carrier->transform()->position() - lm->CurrentBike->transform()->position();
            gap.y = 0;
            // Come in to hover ahead of him, still on the move.
            return mover->hovering && gap.magnitude() < mover->hoverAhead + 15 && mover->velocity().magnitude() > 3;
        });
}

}  // namespace
}  // namespace sc
