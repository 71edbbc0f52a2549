/*
 * Bundles references to panels and texts, with no behaviour of its own, and names each one for a
 * visitor through Reflect.
 */
#pragma once
// Game_Dialogues: the level director's panels and the texts it writes.

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

namespace sc {

struct Game_Dialogues {
    Ref<GameObject> LevelComplete;
    Ref<GameObject> FinalComplete;  // after the chapter's last level
    Ref<GameObject> LevelFailed;
    Ref<GameObject> Instruction_Panel;
    Ref<GameObject> LoadingScreen;
    Ref<GameObject> Timer;
    Ref<Text> Timer_txt;
    Ref<Text> InstructionText;

    // A new member needs its own line here, or the visitor never sees it. The strings are separate
    // from the member names, so renaming a member leaves them as they are.
    template <class V>
    void Reflect(V& v) {
        v.Field("LevelComplete", LevelComplete);
        v.Field("FinalComplete", FinalComplete);
        v.Field("LevelFailed", LevelFailed);
        v.Field("Instruction_Panel", Instruction_Panel);
        v.Field("LoadingScreen", LoadingScreen);
        v.Field("Timer", Timer);
        v.Field("Timer_txt", Timer_txt);
        v.Field("InstructionText", InstructionText);
    }
};

}  // namespace sc
