/*
 * Steps through numbered messages, moving on when a report comes in or when polling sees the
 * asked-for action. Update tests the action of message x and calls ShowInstruction, which hides
 * the message and starts ShowNextMsg; that sequence waits, then shows the next message or reports
 * the objective. nextMsg is the gate between them: it is false during the wait, so nothing can be
 * reported until the next message is up.
 */
#include "game/level/GameTutorial.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/level/LevelManager.h"
#include "game/state/GameManager.h"

namespace sc {
namespace {
// An index outside the list or an empty reference is passed over silently.
void Show(const std::vector<Ref<GameObject>>& list, int index, bool on) {
    if (index >= 0 && index < static_cast<int>(list.size()))
        if (GameObject* g = list[static_cast<size_t>(index)].Get()) g->SetActive(on);
}

bool OnFoot() {
    LevelManager* lm = LevelManager::Instance();
    return lm && lm->IsEqipedMode;
}

bool Known(const std::string& a) {
    for (const char* k : {"", "throttle", "steer", "brake", "boost", "getoff", "shoot", "geton"})
        if (a == k) return true;
    return false;
}
}  // namespace

void GameTutorial::Start() {
    for (const std::string& a : actions)
        if (!Known(a)) Log::Error("GameTutorial: \"" + a + "\" is no action a message can wait for");
    // The officer's guns are on his body, hidden while he rides: listen to all of them.
    for (Gun* g : FindObjectsOfType<Gun>(true)) {
        g->shotListeners.push_back(this);
        guns_.emplace_back(g);
    }
    ShowFirst();
}

void GameTutorial::OnDestroy() {
    // Takes this listener out of each gun still alive, which would otherwise call it after its
    // end; guns destroyed earlier read as null.
    for (auto& r : guns_)
        if (Gun* g = r.Get()) std::erase(g->shotListeners, static_cast<GunShotListener*>(this));
    guns_.clear();
}

void GameTutorial::OnGunShot(Gun&, const GunShot&) { shot_ = true; }

void GameTutorial::ShowFirst() {
    started_ = true;
    if (GameObject* p = MsgPanel.Get()) p->SetActive(true);
    Show(Instruction, 0, true);
    nextMsg = true;
    x += 1;
    shot_ = false;
    held_ = 0;
}

void GameTutorial::Update() {
    if (!started_ || !GameManager::Instance()->isgamestart) return;  // the mission panel is up
    // With fewer actions than messages, the later messages wait for a report alone.
    if (!nextMsg || x < 1 || x > static_cast<int>(actions.size())) return;
    if (ActionDone(actions[static_cast<size_t>(x - 1)])) ShowInstruction(x);
}

bool GameTutorial::ActionDone(const std::string& action) {
    if (action.empty()) return false;
    if (OnFoot()) wasOnFoot_ = true;
    if (action == "getoff") return OnFoot();
    if (action == "geton") return wasOnFoot_ && !OnFoot();  // asked after an OK that skipped getting off
    if (action == "shoot") return shot_;
    RiderControls c;
    if (OnFoot() || !ReadRider || !ReadRider(c)) {
        held_ = 0;
        return false;
    }
    bool doing = false;
    if (action == "throttle") doing = c.accel > 0.5f;
    else if (action == "steer") doing = std::fabs(c.steer) > 0.4f;
    else if (action == "brake") doing = c.accel < -0.3f || c.handBrake;
    else if (action == "boost") doing = c.boost;
    // Letting go starts the count again, so the control must be held for 0.6 s without a break.
    held_ = doing ? held_ + Time::deltaTime() : 0;
    return held_ >= kHoldSeconds;
}

void GameTutorial::ShowInstruction(int count) {
    // Drops a second press of the same button and a report for any message but the waiting one.
    if (!nextMsg || count != x) return;
    // x moves on at once: for count 1 it becomes 2, Instruction[0] is hidden, and after the delay
    // ShowNextMsg(1) shows Instruction[1], which is message 2.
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
    // A shot fired during the wait must not complete the message that has just appeared.
    shot_ = false;
    held_ = 0;
}

}  // namespace sc
