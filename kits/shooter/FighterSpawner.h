// SpawnHuntingFighters: `count` fighters of a prefab (e.g. "prefabs/gangster_fighter.prefab.json")
// in a ring of `radius` metres round `centre`, each put on the navigation mesh when one is loaded,
// sent after `target` at once (as Attackinbetween does). For benchmarks and tests that need a
// crowd; errors (a missing prefab, one without a Fighter) are logged and give fewer fighters.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace sc {

class Fighter;
class Transform;

std::vector<Fighter*> SpawnHuntingFighters(const std::string& prefabPath, int count, Vector3 centre, float radius,
                                           Transform* target);

}  // namespace sc
