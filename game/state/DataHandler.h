#pragma once
// DataHandler: holds the saved game in memory for every scene. The start-up scene's holder carries
// the default record as content and writes it on the very first start; it survives scene loads,
// and a later copy of it destroys itself.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/state/GameData.h"

namespace sc {

class DataHandler : public Component {
public:
    GameData Data;

    template <class V>
    void Reflect(V& v) {
        v.Field("Data", Data);
        v.Operation("ReloadData", &DataHandler::ReloadData);
        v.Operation("SaveData", &DataHandler::SaveData);
    }

    // The live holder: the recorded one, or the first live one found (then recorded and kept
    // across scene loads). Null when there is none.
    static DataHandler* Instance();

    // Data = the record in the file. When there is no record to read (no file), the record in
    // memory stays as it is, so callers never hold none.
    void ReloadData();
    // SaveLoadManager::SaveDate(Data).
    void SaveData();

    void Awake() override;

private:
    static Ref<DataHandler>& Recorded();
};

}  // namespace sc
