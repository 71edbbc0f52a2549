#pragma once
// One chapter: may it be entered, and how many of its levels are open (from level 1).

#include <cstdint>

namespace sc {

struct Chapters {
    bool isUnlock = false;
    std::int32_t unlockLevels = 0;
    template <class V>
    void Reflect(V& v) {
        v.Field("isUnlock", isUnlock);
        v.Field("unlockLevels", unlockLevels);
    }

    bool operator==(const Chapters&) const = default;
};

}  // namespace sc
