#pragma once
// LevelsHandler: the level-selection screen. The player picks a chapter (the second one only once
// it is open; else the unlock panel is offered), then one of its levels: the level goes into the
// session and the bike-selection screen loads in the background. Level buttons follow the saved
// progress, read from the file again at each refresh so wins saved elsewhere show. The buttons are
// made as the screen opens, one per level the chapter index lists, from a template button.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Button.h"
#include "game/menus/UnlockPanel.h"

namespace sc {

class LevelsHandler : public Component {
public:
    static constexpr const char* kNextScene = "BikeSelection";
    static constexpr const char* kBackScene = "MainMenu";

    Ref<GameObject> ModeSelect;             // the chapter-choice panel
    bool Locked = true;                     // false: every level button can be pressed
    std::vector<Ref<Button>> LevelButtons;  // position i is level number i + 1
    std::shared_ptr<AsyncOperation> async;  // the pending load of the bike screen
    Ref<UnlockPanel> unlockPanel;
    std::string levelIndex;          // the chapter index (content-relative); empty: the buttons are the scene's own
    std::int32_t chapter = 1;        // which of its chapters this handler lists
    Ref<GameObject> buttonTemplate;  // hidden; copied as "Level1".. beside it, in rows
    Ref<GameObject> countLabel;      // "N LEVELS" on the chapter card

    template <class V>
    void Reflect(V& v) {
        v.Field("ModeSelect", ModeSelect);
        v.Field("Locked", Locked);
        v.Field("LevelButtons", LevelButtons);
        v.Field("unlockPanel", unlockPanel);
        v.Field("levelIndex", levelIndex);
        v.Field("chapter", chapter);
        v.Field("buttonTemplate", buttonTemplate);
        v.Field("countLabel", countLabel);
        v.Operation("ModeSelection", &LevelsHandler::ModeSelection);
        v.Operation("LevelStatus", &LevelsHandler::LevelStatus);
        v.Operation("PlayLevel", &LevelsHandler::PlayLevel);
        v.Operation("BackLevelBtn", &LevelsHandler::BackLevelBtn);
        v.Operation("BackBtn", &LevelsHandler::BackBtn);
    }

    void Awake() override;
    void Start() override;

    // true: the first chapter; false: the second, or the unlock panel while it is closed.
    void ModeSelection(bool issimplemode);
    // Enables the buttons of the open levels of the session's chapter.
    void LevelStatus();
    // Records the level (from 1) in the session and loads the bike screen.
    void PlayLevel(int level);
    void BackLevelBtn();
    void BackBtn();

private:
    void MakeButtons();
};

}  // namespace sc
