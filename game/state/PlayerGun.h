#pragma once
// One gun of the gun screen: owned or not, and the spare rounds it starts a level with.

#include <cstdint>

namespace sc {

struct PlayerGun {
    bool isUnlock = false;
    std::int32_t Ammo = 0;
    template <class V>
    void Reflect(V& v) {
        v.Field("isUnlock", isUnlock);
        v.Field("Ammo", Ammo);
    }

    bool operator==(const PlayerGun&) const = default;
};

}  // namespace sc
