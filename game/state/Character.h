#pragma once
// One character of the character screen: owned or not.

#include <cstdint>

namespace sc {

struct Character {
    bool isUnlock = false;
    template <class V>
    void Reflect(V& v) {
        v.Field("isUnlock", isUnlock);
    }

    bool operator==(const Character&) const = default;
};

}  // namespace sc
