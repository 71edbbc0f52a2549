#pragma once
// LevelsScript: a level played in stages. Each stage shows a gangster vehicle and loads the kills
// that clear it into the session's CarObjectives (kills lower it); a cleared stage shows the next
// stage's text and vehicle, and the last one wins the level. In a bus level the bus stands frozen
// until the instruction is closed and drives on at each new stage.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "game/level/carsset.h"

namespace sc {

class LevelsScript : public Component {
public:
    std::int32_t carno = 0;  // the next stage to start
    bool isBusLevel = false;
    std::vector<carsset> cars;
    Ref<GameObject> CarLevelInstruction;  // its first text element gets the stage text
    Ref<GameObject> BusLevelInstruction;
    Ref<GameObject> Bus;
    bool istart = false;
    bool iswin = false;
    // A level's own texts for its second stage on (English, Chinese), for stages that the
    // director's shared car texts do not fit (a helicopter); empty: the director's texts.
    std::vector<std::string> stageTexts;
    std::vector<std::string> stageTextsCh;

    template <class V>
    void Reflect(V& v) {
        v.Field("carno", carno);
        v.Field("isBusLevel", isBusLevel);
        v.Field("cars", cars);
        v.Field("CarLevelInstruction", CarLevelInstruction);
        v.Field("BusLevelInstruction", BusLevelInstruction);
        v.Field("Bus", Bus);
        v.Field("istart", istart);
        v.Field("iswin", iswin);
        v.Field("stageTexts", stageTexts);
        v.Field("stageTextsCh", stageTextsCh);
    }

    // Switches a vehicle's own drive (the car kit's car controller and AI driver) on or off.
    // The vehicle kit installs it; the rigid body is frozen and released here either way.
    static inline EngineValue<std::function<void(GameObject& vehicle, bool drive)>> SetVehicleDrive;

    void Start() override;
    void Update() override;

    // Seconds a cleared stage's vehicle stays shown; the bus's start after the instruction.
    static constexpr float kClearedCarHide = 5.0f;
    static constexpr float kBusStartDelay = 0.5f;

private:
    void StartStage();
    void DriveBus(bool drive);
};

}  // namespace sc
