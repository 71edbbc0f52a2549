#pragma once
// An engine with test services and a build list whose scenes are empty stand-ins, so the loading
// screen can move on to "MainMenu"; a start-up holder with a default record; the save file and
// prefs in a temp folder.

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/state/DataHandler.h"
#include "game/state/GameManager.h"
#include "game/state/SaveLoadManager.h"
#include "tests/services/ServicesFixture.h"

namespace sc::test {

inline GameData DefaultRecord() {
    GameData d;
    d.isFirstTime = true;
    d.isConsentAccept = false;
    d.coins = 1000;
    d.chapters = {{true, 1}, {false, 1}};
    d.Bikes = {{true}, {false}};
    d.Guns = {{true, 120}, {false, 90}};
    d.oldDate = {2026, 1, 1, 0, 0, 0};
    d.character = {{true}, {false}};
    return d;
}

class StartupFixture : public ServicesFixture {
protected:
    void SetUp() override {
        game_.BuildList({"Loading", "MainMenu"});
        game_.StandIns({"Loading", "MainMenu"});
    }

    // The start-up holder, awake: it writes `record` when there is no save file yet.
    DataHandler* Holder(const GameData& record = DefaultRecord()) {
        GameObject* go = Sleeping("Services");
        go->AddComponent<DataHandler>()->Data = record;
        go->SetActive(true);
        return go->GetComponent<DataHandler>();
    }

    std::shared_ptr<GameData> SavedRecord() { return SaveLoadManager::LoadData(); }
    std::string ActiveScene() { return engine_->ActiveScene().name(); }
};

}  // namespace sc::test
