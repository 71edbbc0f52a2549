#pragma once
// GameTutorial: a fixed row of message panels. Each waits for its action to be reported with its
// number (buttons and triggers of the level call ShowInstruction); the next follows 3 s later, and
// after the last the tutorial counts as one objective done on the level director.

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace sc {

class GameTutorial : public Component {
public:
    std::vector<Ref<GameObject>> Instruction;  // message n at position n - 1
    Ref<GameObject> MsgPanel;
    bool nextMsg = false;  // a message is shown and waits for its report
    std::int32_t x = 0;    // the number of the waiting message

    template <class V>
    void Reflect(V& v) {
        v.Field("Instruction", Instruction);
        v.Field("MsgPanel", MsgPanel);
        v.Field("nextMsg", nextMsg);
        v.Field("x", x);
        v.Operation("ShowInstruction", &GameTutorial::ShowInstruction);
        v.Operation("ShowNextMsg", &GameTutorial::ShowNextMsg);
    }

    static constexpr float kNextMessageDelay = 3.0f;

    void Start() override;
    void ShowInstruction(int count);
    Sequence ShowNextMsg(int n);
};

}  // namespace sc
