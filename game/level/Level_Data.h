#pragma once
// Level_Data: one level of a chapter, as the gameplay scene's content describes it.

#include <cstdint>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace sc {

struct Level_Data {
    Ref<GameObject> LevelObject;  // everything of this level only; only the current one is shown
    Ref<Transform> SpawnPoint;    // where the player (or the chosen bike) starts
    Ref<GameObject> CutScene;     // the intro, for the levels that have one
    float CutSceneTime = 0;
    std::int32_t Objective = 0;
    bool isTimeBased = false;
    float LevelTime = 0;          // a whole number of seconds
    std::string Instruction;      // English
    std::string InstructionCh;    // Chinese

    template <class V>
    void Reflect(V& v) {
        v.Field("LevelObject", LevelObject);
        v.Field("SpawnPoint", SpawnPoint);
        v.Field("CutScene", CutScene);
        v.Field("CutSceneTime", CutSceneTime);
        v.Field("Objective", Objective);
        v.Field("isTimeBased", isTimeBased);
        v.Field("LevelTime", LevelTime);
        v.Field("Instruction", Instruction);
        v.Field("InstructionCh", InstructionCh);
    }
};

}  // namespace sc
