/*
 * Places a ring of fighters around a point and sends them after one target. The prefab is loaded
 * once and instantiated per fighter; if loading fails, the error is logged and the list comes back
 * empty. The caller gets only those that have a Fighter component.
 */
#include "kits/shooter/FighterSpawner.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/nav/NavWorld.h"
#include "kits/shooter/Fighter.h"

namespace sc {

std::vector<Fighter*> SpawnHuntingFighters(const std::string& prefabPath, int count, Vector3 centre, float radius,
                                           Transform* target) {
    std::vector<Fighter*> out;
    std::string error;
    auto prefab = Prefab::Load(prefabPath, error);
    if (!prefab) {
        Log::Error("No fighters spawned: " + error);
        return out;
    }
    NavWorld* nav = NavWorld::CurrentOrNull();
    for (int i = 0; i < count; ++i) {
        // Spreads the angles evenly, starting at +z: four fighters at radius 10 are offset by (0,
        // 0, 10), (10, 0, 0), (0, 0, -10) and (-10, 0, 0).
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(std::max(1, count));
        Vector3 at = centre + Vector3(std::sin(a), 0, std::cos(a)) * radius;
        if (nav && nav->HasMesh()) nav->NearestPoint(at, at, 4.0f);
        // Facing the middle of the ring.
        const Quaternion facing = Quaternion::LookRotation(Vector3(-std::sin(a), 0, -std::cos(a)));
        GameObject* go = Instantiate(*prefab, at, facing);
        Fighter* f = go ? go->GetComponent<Fighter>() : nullptr;
        if (!f) {
            Log::Error(prefabPath + ": no Fighter on the prefab's root");
            continue;
        }
        go->name = "Fighter" + std::to_string(i + 1);
        f->playerObj.Reset(target);
        f->Attackinbetween();
        out.push_back(f);
    }
    return out;
}

}  // namespace sc
