#include "game/level/GameTutorial.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/level/LevelManager.h"

namespace sc {
namespace {
void Show(const std::vector<Ref<GameObject>>& list, int index, bool on) {
    if (index >= 0 && index < static_cast<int>(list.size()))
        if (GameObject* g = list[static_cast<size_t>(index)].Get()) g->SetActive(on);
}
}  // namespace

void GameTutorial::Start() {
    if (GameObject* p = MsgPanel.Get()) p->SetActive(true);
    Show(Instruction, 0, true);
    nextMsg = true;
    x += 1;
}

void GameTutorial::ShowInstruction(int count) {
    if (!nextMsg || count != x) return;
    x = count + 1;
    Time::SetTimeScale(1);
    if (GameObject* p = MsgPanel.Get()) p->SetActive(false);
    Show(Instruction, count - 1, false);
    nextMsg = false;
    StartSequence(ShowNextMsg(count));
}

Sequence GameTutorial::ShowNextMsg(int n) {
    co_await Wait(kNextMessageDelay);
    if (n == static_cast<int>(Instruction.size())) {
        GameObject* director = GameObject::FindWithTag("GameController");
        LevelManager* lm = director ? director->GetComponent<LevelManager>() : nullptr;
        if (!lm) {
            Log::Error("GameTutorial: no LevelManager on an object tagged \"GameController\" to report the tutorial to");
            co_return;
        }
        lm->Objectives -= 1;
        lm->OnLevelCheck();
        co_return;
    }
    if (GameObject* p = MsgPanel.Get()) p->SetActive(true);
    Show(Instruction, n, true);
    nextMsg = true;
}

}  // namespace sc
