#pragma once
// The shape of a real save — two chapters, the bike, character and gun lists of the screens —
// shared by the codec's tests and its benchmark so both measure the same record.

#include "game/state/GameData.h"

namespace sc::test {

inline GameData TypicalSave() {
    GameData d;
    d.isFirstTime = false;
    d.isConsentAccept = true;
    d.coins = 48250;
    d.chapters = {{true, 12}, {true, 4}};
    d.continuesDaysPlaying = 3;
    for (int i = 0; i < 8; ++i) d.Bikes.push_back({i < 3});
    for (int i = 0; i < 6; ++i) d.Guns.push_back({i < 2, 120 + 30 * i});
    d.oldDate = {2026, 12, 22, 19, 41, 7};
    for (int i = 0; i < 5; ++i) d.character.push_back({i == 0});
    return d;
}

}  // namespace sc::test
