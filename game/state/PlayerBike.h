#pragma once
// One bike of the bike screen: owned or not.

#include <cstdint>

namespace sc {

struct PlayerBike {
    bool isUnlock = false;
    template <class V>
    void Reflect(V& v) {
        v.Field("isUnlock", isUnlock);
    }

    bool operator==(const PlayerBike&) const = default;
};

}  // namespace sc
