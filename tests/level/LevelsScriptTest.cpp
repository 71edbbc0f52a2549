// Staged car levels and the bus level.
#include "LevelTestSupport.h"

#include <functional>
#include <stdexcept>

#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "game/level/LevelsScript.h"
#include "game/services/LanguageManager.h"

using namespace sc;
using namespace sc::test;

namespace {
std::string StageText() {
    return SceneLoader::FindLive("/HUD/Display/CarInstruction/Text")->GetComponent<Text>()->text;
}
}  // namespace

// L6's three stages (a car, a second car, a quad), its script's fields changed first where a
// test needs it.
class StagedLevel : public LevelScene {
protected:
    void PatchL6Script(std::function<void(Json& fields)> f) {
        patch_ = [f](Json& doc) {
            auto child = [](Json& o, const char* name) -> Json& {
                for (Json& c : o["children"])
                    if (c.value("name", "") == name) return c;
                throw std::runtime_error(std::string("no ") + name);
            };
            for (Json& o : doc["objects"])
                if (o.value("name", "") == "Levels") f(child(child(o, "L6"), "Script")["components"][0]["fields"]);
        };
    }
    // Without texts of its own, and with a second stage that needs no kills.
    void SharedTextsAndAFreeSecondStage() {
        PatchL6Script([](Json& fields) {
            fields.erase("stageTexts");
            fields.erase("stageTextsCh");
            fields["cars"][1]["carobjectives"] = 0;
        });
    }
};

TEST_F(StagedLevel, StagesFollowEachOtherWithTheirTextsAndTheLastOneWins) {
    SharedTextsAndAFreeSecondStage();
    Play(true, 6);
    Frame();
    auto* script = Obj("/Levels/L6/Script")->GetComponent<LevelsScript>();
    EXPECT_TRUE(log_->Contains("Car active."));
    EXPECT_TRUE(Shown("/Levels/L6/Cars/Car1"));
    EXPECT_FALSE(Shown("/Levels/L6/Cars/Car2"));
    EXPECT_FALSE(Shown("/Levels/L6/Cars/Quad"));
    EXPECT_EQ(gm().CarObjectives, 2);
    EXPECT_EQ(script->carno, 1);
    EXPECT_FALSE(Shown("/HUD/Display/CarInstruction"));
    CloseInstruction();

    // Three kills against a count of 2: the surplus is not carried into the next stage.
    Kill();
    Kill();
    Kill();
    Frame();
    EXPECT_TRUE(Shown("/HUD/Display/CarInstruction"));
    EXPECT_EQ(StageText(), "chase the blue car");
    EXPECT_TRUE(Shown("/Levels/L6/Cars/Car2"));
    // Stage 2 needs no kills: it is cleared at the next frame's check.
    Frame();
    EXPECT_EQ(StageText(), "the next car is getting away");
    EXPECT_TRUE(Shown("/Levels/L6/Cars/Quad"));
    EXPECT_EQ(gm().CarObjectives, 1);
    EXPECT_EQ(script->carno, 3);

    Seconds(4.85f);
    EXPECT_TRUE(Shown("/Levels/L6/Cars/Car1")) << "a cleared car stays 5 s";
    EXPECT_TRUE(Shown("/Levels/L6/Cars/Car2"));
    Seconds(0.2f);
    EXPECT_FALSE(Shown("/Levels/L6/Cars/Car1"));
    EXPECT_FALSE(Shown("/Levels/L6/Cars/Car2"));
    EXPECT_TRUE(Shown("/Levels/L6/Cars/Quad"));
    EXPECT_FALSE(lm().OutcomeStarted());

    Kill();
    Frame();
    EXPECT_TRUE(script->iswin);
    EXPECT_EQ(lm().Objectives, 0);
    EXPECT_TRUE(lm().OutcomeStarted());
    Seconds(2.1f);
    EXPECT_TRUE(Shown("/HUD/LevelComplete"));

    // The text count runs on into the next level played, and wraps round the list.
    Play(true, 6);
    Frame();
    Kill();
    Kill();
    Frame();
    EXPECT_EQ(StageText(), "one more car to stop");
    Frame();
    EXPECT_EQ(StageText(), "chase the blue car") << "the texts wrap around";
    EXPECT_EQ(gm().InstructionCount, 1);
}

TEST_F(StagedLevel, StageTextsInChineseComeFromTheSamePositions) {
    SharedTextsAndAFreeSecondStage();
    services_.language->Set(DeviceLanguage::ChineseSimplified);
    gm().InstructionCount = 7;  // beyond the list: starts again at the first
    Play(true, 6);
    Frame();
    Kill();
    Kill();
    Frame();
    EXPECT_EQ(StageText(), "追上蓝色汽车");
    EXPECT_EQ(gm().InstructionCount, 1);
}

TEST_F(StagedLevel, ALevelsOwnStageTextsComeBeforeTheDirectorsAndLeaveItsCountAlone) {
    for (const bool chinese : {false, true}) {
        SCOPED_TRACE(chinese ? "Chinese" : "English");
        const Language lang = chinese ? Language::Chinese : Language::English;
        LanguageManager::SetChoice(lang);  // as the settings screen sets it
        LanguageManager::mLanguage = lang;
        // As the level has them: the second car, then the quad.
        patch_ = nullptr;
        gm().InstructionCount = 0;
        Play(true, 6);
        Frame();
        Kill();
        Kill();
        Frame();
        EXPECT_EQ(StageText(), chinese ? "第二辆车正在逃跑" : "the second car is getting away");
        Kill();
        Frame();
        EXPECT_EQ(StageText(), chinese ? "一名四轮摩托车手想逃走：抓住他" : "a quad rider makes a run for it: catch him");
        EXPECT_EQ(gm().InstructionCount, 0);

        // A text of its own for the next stage only: the third falls back to the director's.
        PatchL6Script([](Json& fields) {
            fields["stageTexts"] = {"second"};
            fields["stageTextsCh"] = {"第二"};
        });
        Play(true, 6);
        Frame();
        Kill();
        Kill();
        Frame();
        EXPECT_EQ(StageText(), chinese ? "第二" : "second");
        EXPECT_EQ(gm().InstructionCount, 0);
        Kill();
        Frame();
        EXPECT_EQ(StageText(), chinese ? "追上蓝色汽车" : "chase the blue car");
        EXPECT_EQ(gm().InstructionCount, 1);
    }
    LanguageManager::SetChoice(Language::English);
    LanguageManager::mLanguage = Language::English;
}

TEST_F(StagedLevel, AStagesBannerGoesOnceReadAndComesBackWithTheNextStage) {
    Play(true, 6);
    Frame();
    CloseInstruction();
    Kill();
    Kill();
    Frame();
    ASSERT_TRUE(Shown("/HUD/Display/CarInstruction"));
    Seconds(5.9f);
    EXPECT_TRUE(Shown("/HUD/Display/CarInstruction"));
    Seconds(0.2f);
    EXPECT_FALSE(Shown("/HUD/Display/CarInstruction")) << "not over the chase for the rest of the level";
    Kill();
    Frame();
    EXPECT_TRUE(Shown("/HUD/Display/CarInstruction"));
    EXPECT_EQ(StageText(), "a quad rider makes a run for it: catch him");
    Seconds(5.9f);
    EXPECT_TRUE(Shown("/HUD/Display/CarInstruction")) << "its full time again";
    Seconds(0.2f);
    EXPECT_FALSE(Shown("/HUD/Display/CarInstruction"));
}

TEST_F(LevelScene, TheBusWaitsFrozenForTheInstructionAndDrivesOnAtEachStage) {
    std::vector<std::pair<std::string, bool>> driveCalls;
    LevelsScript::SetVehicleDrive = [&](GameObject& v, bool drive) { driveCalls.emplace_back(v.name, drive); };
    Play(true, 5);
    PassCutScene();  // the level and its bus are shown after it
    Frame();
    GameObject* bus = Obj("/Levels/L5/Bus");
    auto* rb = bus->GetComponent<Rigidbody>();
    EXPECT_TRUE(bus->activeInHierarchy());
    EXPECT_TRUE(rb->isKinematic);
    ASSERT_EQ(driveCalls.size(), 1u);
    EXPECT_EQ(driveCalls[0], std::make_pair(std::string("Bus"), false));
    const Vector3 parked = bus->transform()->position();

    Seconds(5.0f);
    EXPECT_TRUE(rb->isKinematic) << "the instruction is still open";
    EXPECT_EQ(bus->transform()->position(), parked);

    CloseInstruction();
    Seconds(0.45f);
    EXPECT_TRUE(rb->isKinematic);
    Seconds(0.1f);
    EXPECT_FALSE(rb->isKinematic);
    ASSERT_EQ(driveCalls.size(), 2u);
    EXPECT_TRUE(driveCalls[1].second);

    // A stop by a gangster car freezes it again (the chase does that); the next stage releases it.
    rb->SetKinematic(true);
    Kill();
    Frame();
    EXPECT_TRUE(Shown("/HUD/Display/BusInstruction"));
    EXPECT_FALSE(rb->isKinematic);
    Seconds(6.1f);
    EXPECT_FALSE(Shown("/HUD/Display/BusInstruction")) << "the banner goes once read";
    EXPECT_TRUE(Shown("/Levels/L5/Cars/Car2"));
    Kill();
    Frame();
    EXPECT_TRUE(lm().OutcomeStarted());
    LevelsScript::SetVehicleDrive = nullptr;
}
