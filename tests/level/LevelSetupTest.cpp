// Level set-up: bike choice, cut scenes and their fade steps, spawning, level objects, instruction.
#include "LevelTestSupport.h"

#include <nlohmann/json.hpp>

#include "engine/fx/Atmosphere.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/bike/BikeCamera.h"
#include "game/combat/BikeDrop.h"

using namespace sc;
using namespace sc::test;

namespace {
// Neither the lookup nor the component is checked for null, so call it only after the fixture
// scene has loaded. The tests read 0 here while a cut scene runs and 1 once the level is set up.
float CanvasAlpha() { return SceneLoader::FindLive("/HUD/Controls")->GetComponent<CanvasGroup>()->alpha; }
}  // namespace

TEST_F(LevelScene, ADirectLevelIsSetUpAtOnceAndPlayStartsWhenTheInstructionCloses) {
    Play(true, 6, 2);
    // Everything up to the first Frame() is checked straight after the load, so these lines hold
    // the director to finishing the set-up of a level without a cut scene inside the load itself,
    // not some frames later.
    LevelManager& m = lm();
    EXPECT_EQ(m.Current, 6);
    EXPECT_EQ(m.Objectives, 99);
    EXPECT_EQ(m.CurrentBike.Get(), Obj("/Bikes/Bike2"));
    for (const char* other : {"L1", "L5", "L7", "M1"}) EXPECT_FALSE(Shown(std::string("/Levels/") + other)) << other;
    EXPECT_TRUE(Shown("/Levels/L6"));
    EXPECT_TRUE(Shown("/HUD/InstructionPanel"));
    EXPECT_EQ(Obj("/HUD/InstructionPanel/Text")->GetComponent<Text>()->text, "THREE STAGES DOWNTOWN: A CAR, A SECOND CAR, THEN A QUAD RIDER");
    EXPECT_TRUE(AudioListener::pause());
    EXPECT_FALSE(gm().isgamestart);
    EXPECT_TRUE(Shown("/HUD/Controls/Riding/BikeExit"));
    EXPECT_FALSE(Shown("/HUD/Controls/OnFoot/BikeSpawn"));
    // Placements adds the notices sent as ADShowNative and as TestADShowNative, so the count holds
    // whichever of the two names is sent.
    EXPECT_EQ(Placements("108"), 1u);
    EXPECT_TRUE(log_->Contains("Current level ---->>>> 6"));
    EXPECT_TRUE(log_->Contains("Current level 1 ---->>>> 6"));
    EXPECT_FLOAT_EQ(CanvasAlpha(), 1.0f);
    EXPECT_FALSE(fade().Busy()) << "a direct level queues no cover step";

    Frame();  // the spawner's first frame: bike beside the player, mount pressed
    EXPECT_TRUE(Shown("/Bikes/Bike2"));
    EXPECT_TRUE(Obj("/Bikes/Bike2")->GetComponent<BikeDrop>()->opened) << "the mount is accepted";
    Frame(3);
    // FindLive is called directly because the bike is expected to be gone: Obj would record a
    // failure for a null result.
    EXPECT_EQ(SceneLoader::FindLive("/Bikes/Bike1"), nullptr);

    // A scale other than 1 is set first, so the check for 1.0 below passes only if closing the
    // instruction really restores the time scale.
    Time::SetTimeScale(0.5f);
    CloseInstruction();
    EXPECT_TRUE(gm().isgamestart);
    EXPECT_FALSE(AudioListener::pause());
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(Shown("/HUD/InstructionPanel"));
}

TEST_F(LevelScene, CutSceneRuleWithItsFadeStepsAndTheTwo108Notices) {
    // The rows pair a level that has a cut scene with one that has none, in each chapter. Level 5
    // of chapter 1 gets both the cut scene and the director's cover; level 3 of chapter 2 gets the
    // cut scene without the cover, which shows that the two are decided separately.
    struct Case {
        bool firstChapter;
        int level;
        bool cutScene;
        bool coverStep;
    } cases[] = {{true, 5, true, true}, {true, 6, false, false}, {false, 3, true, false}, {false, 4, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.firstChapter ? "chapter 1 level " : "chapter 2 level ") + std::to_string(c.level));
        // All rows share one run of the game. Notices left from the row before would be added to
        // the exact counts of 1 and 2 below, and leftover fade steps would shift the measured
        // times.
        services_.host->ClearNotices();
        fade().Clear();
        Play(c.firstChapter, c.level);
        const std::string name = std::string(c.firstChapter ? "L" : "M") + std::to_string(c.level);
        const std::string level = "/Levels/" + name;
        const std::string cut = "/CutScenes/" + name;
        EXPECT_EQ(lm().Current, c.level);
        if (!c.cutScene) {
            EXPECT_TRUE(Shown(level));
            EXPECT_TRUE(Shown("/HUD/InstructionPanel"));
            EXPECT_EQ(Placements("108"), 1u);
            // 1.2 s outlasts the mount's own fade steps, which take 0.8 s, so the screen has to be
            // clear again by now.
            Seconds(1.2f);
            EXPECT_FLOAT_EQ(fade().alpha, 0.0f);
            continue;
        }
        EXPECT_TRUE(Shown(cut));
        EXPECT_FALSE(Shown(level)) << "the level is switched on after its cut scene";
        EXPECT_FALSE(Shown("/HUD/InstructionPanel"));
        EXPECT_FLOAT_EQ(CanvasAlpha(), 0.0f);
        EXPECT_EQ(Placements("108"), 1u) << "the cut scene's start";

        BikeDrop* drop = Obj("/Bikes/Bike1")->GetComponent<BikeDrop>();
        ASSERT_NE(drop, nullptr);
        // Stopping 0.1 s short proves that the cut scene is not cut off early and that the bike is
        // not boarded during it. The next 0.1 s and one more frame then cross the end.
        Seconds(lm().CurrentRecord()->CutSceneTime - 0.1f);
        EXPECT_TRUE(Shown(cut));
        EXPECT_FALSE(drop->opened);
        Seconds(0.1f);
        // Taken just before the frame that switches the level on; all fade times below are
        // measured from here.
        const float end = Time::time();
        Frame();
        EXPECT_FALSE(Shown(cut));
        EXPECT_TRUE(Shown(level));
        EXPECT_TRUE(Shown("/HUD/InstructionPanel"));
        EXPECT_FLOAT_EQ(CanvasAlpha(), 1.0f);
        EXPECT_EQ(Placements("108"), 2u) << "and the instruction";
        EXPECT_TRUE(drop->opened) << "the director mounts the player after the cut scene";

        // The player sees the director's 1-s cover only in the first chapter's first levels; the
        // mount's own steps cover the swap and clear the screen in every case.
        float covered = -1, cleared = -1, half = -1;
        // Each moment is recorded once, with -1 meaning not seen yet. The screen also starts
        // clear, so an alpha of 0 counts as cleared only after full cover has been seen. The limit
        // of 300 frames ends the loop if the screen never clears; cleared then stays at -1 and the
        // checks below fail.
        for (int i = 0; i < 300 && cleared < 0; ++i) {
            Frame();
            if (half < 0 && Time::time() - end >= 0.5f - 1e-4f) half = fade().alpha;
            if (covered < 0 && fade().alpha >= 1.0f) covered = Time::time();
            if (covered >= 0 && fade().alpha <= 0.0f) cleared = Time::time();
        }
        // With the director's 1-s cover the alpha is halfway, 0.5, after half a second. Without it
        // the mount's own cover is complete after 0.2 s, so the same sample reads 1.0.
        EXPECT_NEAR(half, c.coverStep ? 0.5f : 1.0f, 0.05f);
        EXPECT_NEAR(covered - end, c.coverStep ? 1.0f : 0.2f, 0.03f);
        // The mount's steps take 0.8 s in all. Queued behind the 1-s cover they end at 1.0 + 0.8 =
        // 1.8 s; alone they end at 0.8 s.
        EXPECT_NEAR(cleared - end, c.coverStep ? 1.8f : 0.8f, 0.03f) << "the screen is not left black";
        // Slightly longer than the 2-s uncover still in the queue, so the queue must be empty
        // afterwards.
        Seconds(2.1f);
        EXPECT_FLOAT_EQ(fade().alpha, 0.0f);
        EXPECT_FALSE(fade().Busy()) << "the enter button's own 2-s uncover ran behind, on a clear screen";
    }
}

// The mount's own steps queue behind the director's 1-s cover: the screen is covered once, the
// bodies are swapped behind it and it clears at the end of the mount.
TEST_F(LevelScene, TheFirstLevelsCoverTheScreenBeforeTheMountsOwnSteps) {
    Play(true, 3);
    PassCutScene();
    // PassCutScene has already run the frame that ends the cut scene, so the times here count from
    // just after that frame, not from just before it as in the test above.
    const float end = Time::time();
    GameObject* officer = lm().PlayerMain.Get();
    float covered = -1, cleared = -1, swapped = -1;
    for (int i = 0; i < 300 && cleared < 0; ++i) {
        Frame();
        if (covered < 0 && fade().alpha >= 1.0f) covered = Time::time();
        if (swapped < 0 && !officer->activeSelf()) swapped = Time::time();
        if (covered >= 0 && fade().alpha <= 0.0f) cleared = Time::time();
    }
    EXPECT_NEAR(covered - end, 1.0f, 0.02f);
    // 1.5 s lies between full cover at 1.0 s and the clear screen at 1.8 s, so the player never
    // sees the officer vanish.
    EXPECT_NEAR(swapped - end, 1.5f, 0.02f) << "the officer boards behind the cover";
    EXPECT_FLOAT_EQ(fade().alpha, 0.0f);
    EXPECT_NEAR(cleared - end, 1.8f, 0.03f);
}

TEST_F(LevelScene, StartedWithoutTheMenusTheDirectorsOwnLevelAndBikeAreUsed) {
    // VehicalNo counts from 1. The fixture has three bikes, and a number past the last, such as 7,
    // keeps the third.
    struct Case {
        int vehicalNo;
        const char* kept;
    } cases[] = {{1, "/Bikes/Bike1"}, {3, "/Bikes/Bike3"}, {7, "/Bikes/Bike3"}};
    for (const Case& c : cases) {
        SCOPED_TRACE("VehicalNo " + std::to_string(c.vehicalNo));
        // Patches pile up: each call wraps the one before and runs after it, so in later rows the
        // newest VehicalNo overwrites the earlier ones. The patch must be set before PlayDirect,
        // because it changes the document the scene is built from.
        PatchDirector([&](Json& f) {
            f["StartLevel"] = 7;
            f["VehicalNo"] = c.vehicalNo;
        });
        gm().isSimpleMode = true;
        gm().CurrentLevel = 2;  // ignored: not chosen in the menus
        PlayDirect();
        // The manager held 2 before the load, so 7 shows that the director writes its own level
        // back to it.
        EXPECT_EQ(gm().CurrentLevel, 7);
        EXPECT_EQ(lm().Current, 7);
        EXPECT_EQ(lm().CurrentBike.Get(), Obj(c.kept));
        Frame();
        int alive = 0;
        for (int i = 1; i <= 3; ++i)
            if (SceneLoader::FindLive("/Bikes/Bike" + std::to_string(i))) ++alive;
        EXPECT_EQ(alive, 1) << "every other bike is destroyed";
    }
}

TEST_F(LevelScene, TheBikeGoesRightLeftOrStaysByTheTwoProbes) {
    // Walls put up beside the spawn before the cut scene ends, where the bike is placed.
    struct Case {
        const char* what;
        bool wallRight, wallLeft;
        float sideOffset;  // NaN: both sides blocked
    } cases[] = {{"open street", false, false, 2.0f},
                 {"a wall on the right", true, false, -2.0f},
                 {"walls on both sides", true, true, std::nanf("")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Play(true, 2);
        GameObject* bike = Obj("/Bikes/Bike1");
        // Kept so that the blocked row can show the bike was not moved at all.
        const Vector3 before = bike->transform()->position();
        const Transform* spawnAt = lm().CurrentRecord()->SpawnPoint.Get();
        const Vector3 spawn = spawnAt->position();
        const Vector3 right = spawnAt->rotation() * Vector3::right();
        const Vector3 forward = spawnAt->rotation() * Vector3::forward();
        // An offset of 0 stands for no wall. The second row gives {0.6, 0}, so one wall goes up
        // 0.6 m to the right; the third gives {0.6, -1.5}, one on each side. Both distances are
        // less than the 2 m at which the bike would stand.
        for (float side : {c.wallRight ? 0.6f : 0.0f, c.wallLeft ? -1.5f : 0.0f}) {
            if (side == 0) continue;
            GameObject* wall = GameObject::Create("Wall");
            // The centre is raised by half the wall's 3 m height, so its foot is level with the
            // spawn. It takes the spawn's rotation, so its 8 m length runs along the rider's
            // forward direction.
            wall->transform()->SetPositionAndRotation(spawn + right * side + Vector3{0, 1.5f, 0}, spawnAt->rotation());
            auto* box = wall->AddComponent<BoxCollider>();
            box->size = {0.2f, 3, 8};
            box->Refresh();
        }
        // Up to the frame the cut scene ends, where the bike is placed: from the next physics
        // step on it drops to the street.
        const float end = Time::time() + lm().CurrentRecord()->CutSceneTime + kFrame;
        while (!Shown("/HUD/InstructionPanel") && Time::time() < end) Frame();
        // The enter button's own 2-s uncover closes the queue: the press happened.
        ASSERT_FALSE(fade().Pending().empty());
        EXPECT_EQ(fade().Pending().back().kind, FadeStep::Kind::Uncover) << "the mount is pressed in every case";
        EXPECT_FLOAT_EQ(fade().Pending().back().seconds, 2.0f);
        // NaN never compares equal, even to itself, so the blocked row has to be recognised with
        // isnan.
        if (std::isnan(c.sideOffset)) {
            EXPECT_EQ(bike->transform()->position(), before);
            EXPECT_FALSE(bike->activeSelf());
            EXPECT_FALSE(bike->GetComponent<BikeDrop>()->opened) << "a bike that is not in the scene is not boarded";
            continue;
        }
        EXPECT_TRUE(bike->GetComponent<BikeDrop>()->opened);
        // Player root at the spawn, turned as it is: marker 1 m up, then 2 m up and 3 m forward.
        const Vector3 want = spawn + right * c.sideOffset + Vector3{0, 3.0f, 0} + forward * 3.0f;
        // For a spawn at the origin facing along z, a wall on the right gives (-2, 3, 3): two
        // metres left, three up, three forward. The 1 mm tolerance holds only because the loop
        // above stops before the bike starts to fall.
        EXPECT_LT(Vector3::Distance(bike->transform()->position(), want), 1e-3f);
        EXPECT_TRUE(bike->activeSelf());
    }
}

// The riding camera is not told which bike to follow: it takes the one the director kept, with
// that bike's viewpoints, when the mount shows it behind the cover, and the on-screen throttle
// rides it.
TEST_F(LevelScene, TheRidingCameraFollowsAndRidesTheBikeTheDirectorKept) {
    Input::SetTouchSeen(true);  // ridden with the on-screen buttons
    Play(true, 6, 2);
    Frame();
    EXPECT_FALSE(Shown("/Camera")) << "on foot until the swap";
    Seconds(1.5f);  // mounted; dropped from its placement, settled on the street
    auto* cam = Obj("/Camera")->GetComponent<BikeCamera>();
    ASSERT_NE(cam, nullptr);
    EXPECT_TRUE(Shown("/Camera"));
    GameObject* bike = Obj("/Bikes/Bike2");
    ASSERT_NE(bike, nullptr);
    EXPECT_EQ(cam->target.Get(), bike->transform());
    EXPECT_EQ(cam->bikeScript.Get(), bike->GetComponent<BikeControl>());
    ASSERT_EQ(cam->cameraSwitchView.size(), 2u);
    EXPECT_EQ(cam->cameraSwitchView[0].Get(), Obj("/Bikes/Bike2/CameraViews/Chase")->transform());
    EXPECT_EQ(cam->BikerMan.Get(), Obj("/Bikes/Bike2/MainBody/Rider/Torso")->transform());  // the rider's body

    CloseInstruction();
    // Taken after the bike has settled, so the drop from its placement does not count as riding.
    const Vector3 start = bike->transform()->position();
    const Vector3 ahead = lm().CurrentRecord()->SpawnPoint->rotation() * Vector3::forward();
    EXPECT_NEAR(start.y, 0.9f, 0.3f) << "the bike stands on the street";
    Button* gas = Obj("/HUD/Controls/Riding/Throttle")->GetComponent<Button>();
    gas->PointerDown();
    Seconds(3);
    gas->PointerUp();
    const Vector3 end = bike->transform()->position();
    const Vector3 moved = end - start;
    // The dot product with the unit vector ahead is the distance covered along the street. The
    // next check takes that part away, and what remains is drift to the side or in height.
    EXPECT_GT(Vector3::Dot(moved, ahead), 5.0f) << "the throttle rides the bike up the street";
    EXPECT_LT((moved - ahead * Vector3::Dot(moved, ahead)).magnitude(), 2.0f) << "straight on";
    const Vector3 behind = bike->transform()->position() - cam->transform()->position();
    // The vector runs from the camera to the bike, so a positive value along the street means the
    // camera is at the rear.
    EXPECT_GT(Vector3::Dot(behind, ahead), 2.0f) << "the camera follows from behind";
    EXPECT_NEAR(Vector3::Distance(cam->transform()->position(), bike->transform()->position() + Vector3{0, 1, 0}),
                cam->distance, 0.5f);
}

TEST_F(LevelScene, ThePlayerAndTheChosenChildTakeTheSpawnPoint) {
    Play(true, 7);
    const Vector3 spawn = Obj("/Levels/L7/Spawn")->transform()->position();
    EXPECT_EQ(Obj("/Player")->transform()->position(), spawn);

    // The arrangement where the bikes are children of the player root.
    PatchDirector([](Json& f) { f["usingBikeSelectionHandler"] = true; });
    LevelManager::ChosenBikeNumber = [] { return 1; };  // "FPS Player" is the only child
    // A patch acts only on a scene built after it, so the second arrangement needs a load of its
    // own.
    Play(true, 8);
    EXPECT_EQ(Obj("/Player/FPS Player")->transform()->position(), Obj("/Levels/L8/Spawn")->transform()->position());
    EXPECT_TRUE(Obj("/Player/FPS Player")->activeSelf());
}

TEST_F(LevelScene, InstructionsInCapitalsOrInChineseAsWritten) {
    Play(true, 7);
    EXPECT_EQ(Obj("/HUD/InstructionPanel/Text")->GetComponent<Text>()->text,
              "THREE GANGSTERS HIDE AMONG THE CONTAINERS OF THE WEST YARD: GET OFF AND CLEAR THEM");

    game_.Restart();  // a new run decides its language again
    // Set before the load so that the new run finds it when it picks its language. A device in
    // Traditional Chinese also gets Language::Chinese, whose text here is in simplified
    // characters.
    services_.language->Set(DeviceLanguage::ChineseTraditional);
    Play(true, 7);
    EXPECT_EQ(LanguageManager::mLanguage, Language::Chinese);
    EXPECT_EQ(Obj("/HUD/InstructionPanel/Text")->GetComponent<Text>()->text, "三名歹徒藏在西边货场的集装箱之间：下车把他们清除");
}

TEST_F(LevelScene, AnUntimedLevelHidesTheTimerAndNeverCountsDown) {
    Play(true, 6);
    Frame();
    EXPECT_FALSE(lm().isTimerEnabled);
    EXPECT_FALSE(Shown("/HUD/Display/Timer"));
    EXPECT_FALSE(lm().IsInvoking("GameTimer"));
    Seconds(3);
    // The timer is hidden, but its text can still be read because the lookup by path also reaches
    // inactive objects.
    EXPECT_EQ(Obj("/HUD/Display/Timer/Text")->GetComponent<Text>()->text, "00:00");
}

TEST_F(LevelScene, TheFirstCrosshairChangeLooksThemUpAfterOneSecondLaterOnesTakePointOne) {
    Play(true, 2);  // the cut scene hides the crosshairs
    GameObject* cross = Obj("/HUD/Display/Crosshair");
    // The two waits bracket the 1-s delay: nothing has changed at 0.95 s, and by 1.05 s the
    // crosshair has been looked up and hidden.
    Seconds(0.95f);
    EXPECT_TRUE(cross->activeSelf());
    EXPECT_FALSE(lm().isfirst);
    Seconds(0.1f);
    EXPECT_TRUE(lm().isfirst);
    EXPECT_FALSE(cross->activeSelf());
    EXPECT_FLOAT_EQ(cross->GetComponent<Image>()->color.a, 0.0f);
    ASSERT_EQ(lm().cross.size(), 1u);

    // From the second change on the delay is 0.1 s, bracketed the same way: still hidden after
    // 0.05 s, shown after 0.12 s.
    lm().crosshire(true);
    Seconds(0.05f);
    EXPECT_FALSE(cross->activeSelf());
    Seconds(0.07f);
    EXPECT_TRUE(cross->activeSelf());
    const Color c = cross->GetComponent<Image>()->color;
    EXPECT_FLOAT_EQ(c.r, 1.0f);
    EXPECT_FLOAT_EQ(c.g, 0.0f);
    EXPECT_FLOAT_EQ(c.a, 1.0f);
    // One comes from the hiding at the start of the cut scene, the other from the crosshire(true)
    // call above.
    EXPECT_EQ(Placements("108"), 2u) << "each crosshair change sends the in-game placement";
}

TEST_F(LevelScene, ALevelNumberOutsideTheChapterIsReportedNotACrash) {
    Play(false, 99);
    EXPECT_TRUE(log_->Contains("level 99 is not in the second chapter's list of " +
                               std::to_string(lm().Mode2Levels.size()) + " levels"));
    // The report alone is not enough: the frames after it must also run without a level record.
    Frame(5);
    // The number is kept as given, not clamped to the length of the list.
    EXPECT_EQ(lm().Current, 99);
}

// The renderer takes the first enabled atmosphere: a level's own time of day comes before the
// scene's day, which the other levels keep.
TEST_F(LevelScene, ALevelsOwnTimeOfDayComesBeforeTheScenesDay) {
    struct Case {
        int level;
        const char* atmosphere;
        bool lamps;
    } cases[] = {{2, "/Atmosphere", false}, {10, "/Levels/L10/Atmosphere", true}, {12, "/Levels/L12/Atmosphere", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        Play(true, c.level);
        Frame();
        const std::vector<Atmosphere*> all = FindObjectsOfType<Atmosphere>();
        ASSERT_FALSE(all.empty());
        // Levels 10 and 12 hold an atmosphere of their own, so the order of the list matters:
        // theirs has to come first, while level 2 falls back to the scene's.
        EXPECT_EQ(all.front()->gameObject()->Path(), c.atmosphere);
        EXPECT_EQ(all.front()->streetLamps, c.lamps);
    }
}
