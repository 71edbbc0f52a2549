#pragma once
// GameData: everything that survives between runs. Plain data, members in the save file's order.
//
// A save file may hold nulls where an item record or the date should be (another build wrote it,
// or it was edited). They are read as a locked item with no ammunition and as the date 0001-01-01,
// so the daily-reward streak counts as broken; the save tool shows them as null.

#include <cstdint>
#include <vector>

#include "game/state/Chapters.h"
#include "game/state/Character.h"
#include "game/state/DateAndTime.h"
#include "game/state/PlayerBike.h"
#include "game/state/PlayerGun.h"

namespace sc {

struct GameData {
    bool isFirstTime = true;
    bool isConsentAccept = false;
    bool isUnlimitedAmmo = false;
    std::int32_t coins = 0;
    std::vector<Chapters> chapters;
    std::int32_t continuesDaysPlaying = 0;
    std::vector<PlayerBike> Bikes;
    std::vector<PlayerGun> Guns;
    DateAndTime oldDate;
    std::vector<Character> character;

    template <class V>
    void Reflect(V& v) {
        v.Field("isFirstTime", isFirstTime);
        v.Field("isConsentAccept", isConsentAccept);
        v.Field("isUnlimitedAmmo", isUnlimitedAmmo);
        v.Field("coins", coins);
        v.Field("chapters", chapters);
        v.Field("continuesDaysPlaying", continuesDaysPlaying);
        v.Field("Bikes", Bikes);
        v.Field("Guns", Guns);
        v.Field("oldDate", oldDate);
        v.Field("character", character);
    }

    bool operator==(const GameData&) const = default;
};

}  // namespace sc
