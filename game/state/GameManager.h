#pragma once
// GameManager: the session state that carries the player's choices from the menus into a level
// and the few flags the gameplay components share. One per engine (so one per run of the game),
// made on first use, never saved.

#include <cstdint>
#include <memory>
#include <string>

namespace sc {

class GameManager {
public:
    // The only value GameStatus takes besides none (empty).
    static constexpr const char* kLoose = "Loose";

    static GameManager* Instance();

    std::int32_t CurrentLevel = 1;
    std::string GameStatus;  // empty: none
    std::int32_t SessionStatus = 0;
    bool IsGameStart = false;
    std::int32_t CarObjectives = 0;
    bool isgamestart = false;
    std::int32_t CurrentBike = 0;
    std::int32_t CurrentChracter = 1;
    std::int32_t InstructionCount = 0;
    bool isFirsttime = true;
    bool isSimpleMode = false;

    template <class V>
    void Reflect(V& v) {
        v.Field("CurrentLevel", CurrentLevel);
        v.Field("GameStatus", GameStatus);
        v.Field("SessionStatus", SessionStatus);
        v.Field("IsGameStart", IsGameStart);
        v.Field("CarObjectives", CarObjectives);
        v.Field("isgamestart", isgamestart);
        v.Field("CurrentBike", CurrentBike);
        v.Field("CurrentChracter", CurrentChracter);
        v.Field("InstructionCount", InstructionCount);
        v.Field("isFirsttime", isFirsttime);
        v.Field("isSimpleMode", isSimpleMode);
    }
};

}  // namespace sc
