// SetGuns: when the gameplay scene loads, every gun the saved record owns is handed to the
// officer's weapon manager with its bullets: slot k of the manager is gun number k (slot 0,
// the service pistol, is not in the record). Unlimited ammunition gives a full magazine and
// 1000 in reserve; else the saved bullets fill the magazine first and the rest goes in reserve
// (a gun with no more than a magazine keeps its configured reserve). Nothing is written back.
#pragma once

#include "engine/core/Reflect.h"
#include "kits/shooter/GunRack.h"

namespace sc {

struct GameData;

class SetGuns : public Component {
public:
    Ref<GunRack> pw;

    template <class V>
    void Reflect(V& v) {
        v.Field("pw", pw);
    }

    static constexpr std::int32_t kUnlimitedReserve = 1000;

    void Awake() override;
    // Hands the record's guns to the manager.
    static void Apply(GunRack& rack, const GameData& data);
};

}  // namespace sc
