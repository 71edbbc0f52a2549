/*
 * Keeps one DataHandler on record as the holder of the saved game and passes loading and saving on
 * to SaveLoadManager.
 */
#include "game/state/DataHandler.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/state/SaveLoadManager.h"

namespace sc {

Ref<DataHandler>& DataHandler::Recorded() {
    return RecordedInstance<DataHandler>();
}

DataHandler* DataHandler::Instance() {
    Ref<DataHandler>& r = Recorded();
    if (!r) {
        DataHandler* found = FindObjectOfType<DataHandler>();
        r.Reset(found);
        if (found) DontDestroyOnLoad(found->gameObject());
    }
    return r.Get();
}

void DataHandler::ReloadData() {
    if (auto loaded = SaveLoadManager::LoadData()) Data = *loaded;
}

void DataHandler::SaveData() { SaveLoadManager::SaveDate(Data); }

void DataHandler::Awake() {
    Ref<DataHandler>& r = Recorded();
    if (!r) {
        r.Reset(this);
        // The recorded holder may be this very one, if Instance ran before Awake, so just a holder
        // on another object counts as a copy.
        DontDestroyOnLoad(gameObject());
    } else if (r->gameObject() != gameObject()) {
        Destroy(gameObject());
    }
    SaveLoadManager::SaveDefualtData(Data);
}

}  // namespace sc
