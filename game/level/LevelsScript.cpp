/*
 * Runs a level as a chain of stages driven by the session's CarObjectives. StartStage loads that
 * counter and shows a vehicle; Update waits for it to reach zero, then either reports the win to
 * LevelManager or announces and starts the next stage. Since carno is advanced as a stage starts,
 * it is the index of the next stage, and the running one is carno - 1.
 */
#include "game/level/LevelsScript.h"

#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "game/level/LevelManager.h"
#include "game/services/LanguageManager.h"
#include "game/state/GameManager.h"

namespace sc {

void LevelsScript::Start() {
    Log::Info("Car active.");
    StartStage();
    if (isBusLevel) {
        if (GameObject* bus = Bus.Get()) bus->SetActive(true);
        DriveBus(false);
    }
}

void LevelsScript::StartStage() {
    if (carno < 0 || carno >= static_cast<int>(cars.size())) {
        Log::Error("LevelsScript on " + gameObject()->Path() + ": no stage " + std::to_string(carno) + " among " +
                   std::to_string(cars.size()));
        return;
    }
    const carsset& stage = cars[static_cast<size_t>(carno)];
    if (GameObject* car = stage.car.Get()) car->SetActive(true);
    GameManager::Instance()->CarObjectives = stage.carobjectives;
    carno += 1;
}

void LevelsScript::DriveBus(bool drive) {
    GameObject* bus = Bus.Get();
    if (!bus) return;
    if (Rigidbody* rb = bus->GetComponent<Rigidbody>()) rb->SetKinematic(!drive);
    if (SetVehicleDrive) SetVehicleDrive(*bus, drive);
}

void LevelsScript::Update() {
    GameManager* gm = GameManager::Instance();
    if (!istart && gm->isgamestart && isBusLevel) {
        istart = true;
        Invoke([this] { DriveBus(true); }, kBusStartDelay, "BusStart");
    }
    // iswin keeps the win from being reported again on later frames, when the counter is still at
    // zero.
    if (gm->CarObjectives > 0 || iswin) return;

    LevelManager* lm = LevelManager::Instance();
    // With three cars, carno is 3 while the last one runs, so clearing that one wins.
    if (carno >= static_cast<int>(cars.size())) {
        iswin = true;
        if (lm) {
            lm->Objectives = 0;
            lm->OnLevelCheck();
        }
        return;
    }

    if (isBusLevel) {
        if (GameObject* g = BusLevelInstruction.Get()) g->SetActive(true);
        DriveBus(true);
    } else if (lm) {
        const bool chinese = LanguageManager::mLanguage == Language::Chinese;
        const auto& own = chinese ? stageTextsCh : stageTexts;
        const auto stage = static_cast<size_t>(carno - 1);  // the stage about to start, from the second
        std::string line;
        if (stage < own.size()) {
            line = own[stage];
        } else {
            const int count = static_cast<int>(lm->Instruction.size());
            // The session's counter wraps on the English list: with three texts, 3 is greater than
            // 2 and becomes 0.
            if (gm->InstructionCount > count - 1) gm->InstructionCount = 0;
            const auto& texts = chinese ? lm->InstructionCh : lm->Instruction;
            const auto at = static_cast<size_t>(gm->InstructionCount);
            if (at < texts.size()) line = texts[at];
            gm->InstructionCount += 1;
        }
        GameObject* display = CarLevelInstruction.Get();
        // With no text found, the panel still opens and keeps the words it had.
        if (Text* t = display ? display->GetComponentInChildren<Text>(true) : nullptr; t && !line.empty()) t->text = line;
        if (display) display->SetActive(true);
    }

    // Copied before StartStage raises carno, so the delayed hide reaches the cleared vehicle and
    // not the new one.
    const int cleared = carno - 1;
    Invoke(
        [this, cleared] {
            if (cleared >= 0 && cleared < static_cast<int>(cars.size()))
                if (GameObject* car = cars[static_cast<size_t>(cleared)].car.Get()) car->SetActive(false);
        },
        kClearedCarHide, "HideClearedCar");
    StartStage();
}

}  // namespace sc
