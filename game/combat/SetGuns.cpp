#include "game/combat/SetGuns.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/state/DataHandler.h"
#include "game/state/SaveLoadManager.h"

namespace sc {

void SetGuns::Awake() {
    Log::Info(SaveLoadManager::SavePath().parent_path().parent_path().string());
    pw.Reset(FindObjectOfType<GunRack>(true));
    DataHandler* dh = DataHandler::Instance();
    if (!dh) return;
    dh->ReloadData();
    if (GunRack* rack = pw.Get()) Apply(*rack, dh->Data);
}

void SetGuns::Apply(GunRack& rack, const GameData& data) {
    const std::size_t slots = rack.weaponOrder.size();
    // A record with fewer guns than the manager has slots leaves the rest as configured.
    for (std::size_t i = 0; i + 1 < slots && i < data.Guns.size(); ++i) {
        const PlayerGun& saved = data.Guns[i];
        if (!saved.isUnlock) continue;
        Gun* gun = rack.weaponOrder[i + 1].Get();
        if (!gun) continue;
        gun->haveWeapon = true;
        const std::int32_t m = gun->bulletsPerClip;
        if (data.isUnlimitedAmmo) {
            gun->bulletsLeft = m;
            gun->ammo = kUnlimitedReserve;
            continue;
        }
        // A damaged record's negative count is no bullets, not a debt.
        const std::int32_t n = std::max<std::int32_t>(saved.Ammo, 0);
        if (n <= m) {
            gun->bulletsLeft = n;
        } else {
            gun->bulletsLeft = m;
            gun->ammo = n - m;
        }
    }
}

}  // namespace sc
