/*
 * Runs one play session of a level, from picking the level and bike to showing the result and
 * loading the next scene. Awake sets the level number, then either plays a cut scene or goes
 * straight to placing the player, switching the level on and showing its instruction; the cut
 * scene ends in those same three steps. Play then feeds two values, Objectives and the lost status
 * in GameManager, which OnLevelCheck turns into a single outcome. Progress and coins are saved
 * through DataHandler before the result panel freezes time. The panel's buttons leave through a
 * loading screen and a delayed scene load.
 */
#include "game/level/LevelManager.h"

#include <cmath>
#include <cstdio>

#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/ActiveServices.h"
#include "engine/ui/Image.h"
#include "game/level/BikeSpawn.h"
#include "game/services/AdShow.h"
#include "game/services/LanguageManager.h"
#include "game/services/NoticeGuard.h"
#include "game/services/SoundManager.h"
#include "game/state/Coins.h"
#include "game/state/DataHandler.h"
#include "game/state/GameManager.h"
#include "game/state/SaveLoadManager.h"
#include "kits/fade/ScreenFade.h"

namespace sc {
namespace {

// A reference that is unset or whose object is gone is skipped, so callers pass optional scene
// objects without checking them.
void Show(const Ref<GameObject>& g, bool on) {
    if (GameObject* o = g.Get()) o->SetActive(on);
}

bool IsLost() { return GameManager::Instance()->GameStatus == GameManager::kLoose; }

void Click() {
    if (SoundManager* s = SoundManager::Instance()) s->PlayClickSound();
}

// English instructions are shown in capitals; only ASCII letters change, so UTF-8 stays whole.
std::string Upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// Characters, not bytes: a Chinese note counts one per character.
int CharacterCount(const std::string& s) {
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so the three bytes E4 BD A0
    // count as one character.
    int n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// Two digits at least, the sign in front, as "00" formats a number.
std::string TwoDigits(int v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%s%02d", v < 0 ? "-" : "", v < 0 ? -v : v);
    return buf;
}

// May return null after logging; callers then skip their saving step and carry on.
DataHandler* Holder() {
    DataHandler* d = DataHandler::Instance();
    if (!d) Log::Error("LevelManager: no DataHandler is loaded, so progress and coins cannot be recorded");
    return d;
}

}  // namespace

Ref<LevelManager>& LevelManager::Recorded() {
    return RecordedInstance<LevelManager>();
}

// Uses the instance that Awake recorded, and searches the scene only when there is none or it is
// being destroyed. The result can still be null.
LevelManager* LevelManager::Instance() {
    Ref<LevelManager>& r = Recorded();
    if (!r || r->IsDestroying()) r.Reset(FindObjectOfType<LevelManager>());
    return r.Get();
}

void LevelManager::Notice(const char* what, void (*send)()) { NoticeGuard::Send(what, send); }

// Levels count from 1. The first chapter has cut scenes in levels 1 to 5, the second in levels 1
// to 3.
bool LevelManager::HasCutScene(bool simpleMode, int level) {
    return level >= 1 && level <= (simpleMode ? 5 : 3);
}

std::vector<Level_Data>& LevelManager::ActiveLevels() {
    return GameManager::Instance()->isSimpleMode ? Levels : Mode2Levels;
}

// Current counts from 1 and the list from 0, so level 3 is entry 2. A number outside the list
// gives null, which callers must handle, and is logged only once because this is called from many
// places. The pointer goes into the vector itself and is valid only while the list is not resized.
Level_Data* LevelManager::CurrentRecord() {
    auto& list = ActiveLevels();
    if (Current >= 1 && Current <= static_cast<int>(list.size())) return &list[static_cast<size_t>(Current - 1)];
    if (!reportedBadLevel_) {
        reportedBadLevel_ = true;
        Log::Error("LevelManager: level " + std::to_string(Current) + " is not in the " +
                   (GameManager::Instance()->isSimpleMode ? "first" : "second") + " chapter's list of " +
                   std::to_string(list.size()) + " levels");
    }
    return nullptr;
}

// The fraction is dropped, not rounded: 125.7 becomes 125, then 125 / 60 = 2 and 125 % 60 = 5,
// shown as "02:05".
std::string LevelManager::FormatTime(float seconds) {
    const int t = static_cast<int>(seconds);  // toward zero
    return TwoDigits(t / 60) + ":" + TwoDigits(t % 60);
}

// ---- set-up ---------------------------------------------------------------------------------

void LevelManager::Awake() {
    Recorded().Reset(this);
    GameManager* gm = GameManager::Instance();

    Show(BikeExitBtn, true);
    Show(BikeSpawnBtn, false);
    // Stays false until HideInstruction, so play counts as started only once the player has closed
    // the instruction.
    gm->isgamestart = false;
    if (SoundManager* s = SoundManager::Instance()) s->GPBgSound();

    if (gm->SessionStatus != 1) {
        // Started without the menus (from the editor of old, a test, the scenario runner).
        gm->CurrentLevel = StartLevel;
        const int bikes = static_cast<int>(Bike.size());
        gm->CurrentBike = VehicalNo > bikes ? bikes - 1 : VehicalNo;
    }
    // CurrentBike counts from 1: with the value 2, Bike[1] is kept and the other bikes are
    // destroyed.
    for (size_t i = 0; i < Bike.size(); ++i) {
        if (static_cast<int>(i) + 1 == gm->CurrentBike)
            CurrentBike = Bike[i];
        else if (GameObject* other = Bike[i].Get())
            Destroy(other);
    }

    // Must come after the block that may replace CurrentLevel with StartLevel, and before
    // CurrentRecord, which looks the level up by Current.
    Current = gm->CurrentLevel;
    Level_Data* rec = CurrentRecord();
    isTimerEnabled = rec && rec->isTimeBased;
    Show(Game_Elements.Timer, isTimerEnabled);

    if (HasCutScene(gm->isSimpleMode, Current)) {
        CutSceneOn();
    } else {
        HideOrActiveCanvas(false);
        SpawnPlayer();
        ActivateLevel();
        ShowInstruction();
        Log::Info("Current level ---->>>> " + std::to_string(Current));
    }
    Log::Info("Current level 1 ---->>>> " + std::to_string(Current));
}

void LevelManager::Start() {
    // A lost status left from an earlier try would make IsLost true at once and hold the countdown
    // still.
    GameManager::Instance()->GameStatus.clear();
    if (isTimerEnabled) InvokeRepeating([this] { GameTimer(); }, 0, 1, "GameTimer");
}

void LevelManager::Update() {
    // Set by ShowLoading. From then on keys are ignored, so the pause panel cannot open over the
    // loading screen.
    if (leaving_) return;
    if (Input::GetKeyDown("escape")) {
        // Escape closes an open pause at any time but opens one only before the outcome panel is
        // up; resuming would otherwise set the time scale back to 1 behind that panel.
        if (ispause)
            ResumeGame();
        else if (!outcomeShown_)
            PauseGame();
        return;
    }
    GameObject* panel = Game_Elements.Instruction_Panel.Get();
    if (!ispause && panel && panel->activeInHierarchy() &&
        (Input::GetKeyDown("return") || Input::GetKeyDown("enter") || Input::GetKeyDown("space") ||
         Input::GetButtonDown("Submit"))) {
        HideInstruction();
        return;
    }
    // On foot the officer aims: the crosshairs come back after a cut scene hid them.
    if (IsEqipedMode && !cutSceneRunning_) {
        // The tag search runs here at most once, because isfirst is shared with changecrosshire
        // and whichever searches first sets it.
        if (cross.empty() && !isfirst) {
            isfirst = true;
            for (GameObject* g : GameObject::FindGameObjectsWithTag("crosshire")) cross.emplace_back(g);
        }
        for (auto& c : cross) {
            GameObject* g = c.Get();
            // Crosshairs that are already on are left alone, so their colour is not rewritten each
            // frame.
            if (!g || g->activeSelf()) continue;
            g->SetActive(true);
            if (Image* overlay = g->GetComponent<Image>()) overlay->color = Color{1, 0, 0, 1};
        }
    }
}

void LevelManager::OnDestroy() {
    // Clears the record only if it still points here, so a newer manager that has already
    // registered itself is not forgotten.
    if (Recorded().Get() == this) Recorded().Reset();
}

void LevelManager::CutSceneOn() {
    cutSceneRunning_ = true;
    crosshire(false);
    Level_Data* rec = CurrentRecord();
    if (rec) Show(rec->CutScene, true);
    // With no record the delay is 0, so the level still moves on to CutSceneOff instead of staying
    // behind a hidden canvas.
    Invoke([this] { CutSceneOff(); }, rec ? rec->CutSceneTime : 0, "CutSceneOff");
    HideOrActiveCanvas(true);
}

void LevelManager::CutSceneOff() {
    cutSceneRunning_ = false;
    if (Level_Data* rec = CurrentRecord()) Show(rec->CutScene, false);
    HideOrActiveCanvas(false);
    SpawnPlayer();
    ActivateLevel();
    ShowInstruction();
}

void LevelManager::HideOrActiveCanvas(bool hide) {
    for (auto& g : Canvas)
        if (CanvasGroup* cg = g.Get()) cg->alpha = hide ? 0.0f : 1.0f;
}

// Needs both a spawn point and PlayerMain. There are two ways to place the player: the children of
// PlayerMain are the bikes and one is chosen, or PlayerMain itself is moved.
void LevelManager::SpawnPlayer() {
    GameManager* gm = GameManager::Instance();
    if (gm->isSimpleMode && Current <= 5) {
        // Covered now; the mount that follows queues its own cover, swap and uncover behind this.
        ScreenFade::Instance()->QueueCover(1.0f);
    }
    Level_Data* rec = CurrentRecord();
    Transform* spawn = rec ? rec->SpawnPoint.Get() : nullptr;
    GameObject* player = PlayerMain.Get();
    if (!spawn || !player) {
        Log::Error("LevelManager: level " + std::to_string(Current) + " has no " + (spawn ? "PlayerMain" : "SpawnPoint") +
                   " to place the player");
        return;
    }
    if (usingBikeSelectionHandler) {
        const int number = ChosenBikeNumber ? ChosenBikeNumber() : gm->CurrentBike;
        Transform* root = player->transform();
        // All children go off first so that at most one bike is left on; a number outside 1 to
        // childCount leaves them all off.
        for (Transform* child : root->children()) child->gameObject()->SetActive(false);
        if (number >= 1 && number <= root->childCount()) {
            Transform* chosen = root->GetChild(number - 1);
            chosen->gameObject()->SetActive(true);
            chosen->SetPositionAndRotation(spawn->position(), spawn->rotation());
        }
        return;
    }
    player->transform()->SetPositionAndRotation(spawn->position(), spawn->rotation());
    // The bike spawn is started only in levels that open with a cut scene, and only if this object
    // carries a BikeSpawn.
    if (HasCutScene(gm->isSimpleMode, Current)) {
        if (BikeSpawn* bs = gameObject()->GetComponent<BikeSpawn>()) bs->StartSpawn();
    }
}

void LevelManager::ActivateLevel() {
    // Every level goes off before the current one goes on; in the opposite order this loop would
    // switch the chosen level off again.
    for (auto& rec : ActiveLevels()) Show(rec.LevelObject, false);
    Level_Data* rec = CurrentRecord();
    if (!rec) return;
    Show(rec->LevelObject, true);
    // Objectives and LevelTime are working copies. The countdown changes them while the record
    // keeps the level's starting values.
    Objectives = rec->Objective;
    LevelTime = rec->LevelTime;
}

void LevelManager::ShowInstruction() {
    Notice("in-game", AdShow::AdInGame);
    // Sound stays paused while the instruction is up; HideInstruction turns it back on.
    AudioListener::SetPause(true);
    if (Text* t = Game_Elements.InstructionText.Get()) {
        Level_Data* rec = CurrentRecord();
        if (rec)
            t->text = LanguageManager::mLanguage == Language::Chinese ? rec->InstructionCh : Upper(rec->Instruction);
    }
    Show(Game_Elements.Instruction_Panel, true);
}

void LevelManager::HideInstruction() {
    GameManager::Instance()->isgamestart = true;
    AudioListener::SetPause(false);
    Time::SetTimeScale(1);
    Show(Game_Elements.Instruction_Panel, false);
}

void LevelManager::crosshire(bool active) {
    Notice("in-game", AdShow::AdInGame);
    StartSequence(changecrosshire(active));
}

// The first call waits 0.1 + 0.9 = 1 second before it collects the crosshairs. Once isfirst is
// set, a call waits only 0.1 second and reuses the list.
Sequence LevelManager::changecrosshire(bool active) {
    co_await Wait(0.1f);
    if (!isfirst) {
        co_await Wait(0.9f);
        isfirst = true;
        cross.clear();
        for (GameObject* g : GameObject::FindGameObjectsWithTag("crosshire")) cross.emplace_back(g);
    }
    for (auto& c : cross) {
        GameObject* g = c.Get();
        if (!g) continue;
        g->SetActive(active);
        if (Image* overlay = g->GetComponent<Image>()) overlay->color = Color{1, 0, 0, active ? 1.0f : 0.0f};
    }
}

// ---- referee --------------------------------------------------------------------------------

void LevelManager::GameTimer() {
    // The count stops once the level is lost or no objectives remain, so a win is not turned into
    // a timeout during the wait before the panel.
    if (LevelTime >= 0 && !IsLost() && Objectives > 0) LevelTime -= 1;
    Text* txt = Game_Elements.Timer_txt.Get();
    if (txt) txt->text = FormatTime(LevelTime);
    // From 16 a tick gives 15, which turns the text red and starts the countdown sound. Each tick
    // takes exactly 1, so the test for 0 below is met when the level's time is a whole number of
    // seconds.
    if (LevelTime > 0 && LevelTime <= 15) {
        if (txt) txt->color = Color{1, 0, 0, 1};
        Show(SFX_Elements.CoundDownSFX, true);
    } else if (LevelTime == 0 && !IsLost() && Objectives > 0) {
        // The status must be set before OnLevelCheck, which returns at once while objectives
        // remain and the level is not lost.
        GameManager::Instance()->GameStatus = GameManager::kLoose;
        Show(SFX_Elements.CoundDownSFX, false);
        OnLevelCheck();
    }
}

// Does nothing until the level is decided, so it can be called after any event that might decide
// it.
void LevelManager::OnLevelCheck() {
    if (Objectives > 0 && !IsLost()) return;
    // One outcome per level: a second kill or a death inside the wait changes nothing here.
    if (outcomeStarted_) return;
    outcomeStarted_ = true;
    Show(SFX_Elements.Background_SFX, false);
    // Must come before PlayOneShot: it disables the audio sources it finds and then enables the
    // effects source again, which plays the result sound.
    StopAllSounds();
    if (AudioSource* fx = SFX_Elements.FXAudioSource.Get())
        fx->PlayOneShot(Objectives <= 0 ? SFX_Elements.LevelCompleteSFX : SFX_Elements.LevelFailedSFX);
    StartSequence(OnLevelStatus());
}

void LevelManager::StopAllSounds() {
    allAudioSource.clear();
    for (AudioSource* s : FindObjectsOfType<AudioSource>()) allAudioSource.emplace_back(s);
    for (auto& s : allAudioSource)
        if (AudioSource* a = s.Get()) a->SetEnabled(false);
    // The sweep above also catches the effects source, so it is switched back on last.
    if (AudioSource* fx = SFX_Elements.FXAudioSource.Get()) fx->SetEnabled(true);
}

Sequence LevelManager::OnLevelStatus() {
    co_await Wait(2.0f);
    // Ends the repeating GameTimer, so no tick can touch the timer text or the countdown sound
    // after this.
    CancelInvoke();
    showNativeAd();
    Show(SFX_Elements.CoundDownSFX, false);
    Ref<GameObject> panel;
    if (IsLost()) {
        Notice("lost-level", AdShow::AdLost);
        panel = Game_Elements.LevelFailed;
    } else {
        UpdateLevel();
        Notice("won-level", AdShow::AdWin);
        // The last level of the chapter shows the final panel and skips the coin reward given for
        // the others.
        if (Current == LevelCount()) {
            panel = Game_Elements.FinalComplete;
        } else {
            if (DataHandler* d = Holder()) {
                d->ReloadData();
                d->Data.coins = AddCoinsSaturated(d->Data.coins, kLevelReward);
                SaveLoadManager::SaveDate(d->Data);
            }
            panel = Game_Elements.LevelComplete;
        }
    }
    Show(panel, true);
    outcomeShown_ = true;
    // Comes last, after the panel is up. AdWait sets the scale back to 1 when the player leaves.
    Time::SetTimeScale(0);
}

void LevelManager::UpdateLevel() {
    DataHandler* d = Holder();
    if (!d) return;
    d->ReloadData();
    const size_t entry = GameManager::Instance()->isSimpleMode ? 0 : 1;
    auto& chapters = d->Data.chapters;
    // Entry 0 is the first chapter and entry 1 the second. Both are needed even in the first
    // chapter, since finishing it writes to entry 1.
    if (chapters.size() < 2) {
        Log::Error("LevelManager: the saved game has " + std::to_string(chapters.size()) +
                   " chapter entries, not 2; progress is not recorded");
        return;
    }
    Chapters& ch = chapters[entry];
    // Only a win on the newest open level moves progress. In a chapter of 10 levels with 4 open,
    // winning level 4 opens level 5, while replaying level 2 changes nothing. Winning level 10
    // with all 10 open leaves the number alone and unlocks the second chapter.
    if (Current == ch.unlockLevels) {
        if (ch.unlockLevels < LevelCount())
            ch.unlockLevels += 1;
        else
            chapters[1].isUnlock = true;
    }
    SaveLoadManager::SaveDate(d->Data);
}

void LevelManager::showNativeAd() {
    if (DataHandler* d = Holder()) d->ReloadData();
}

// Time and sound are both stopped here, and ResumeGame has to undo both.
void LevelManager::PauseGame() {
    Click();
    Notice("pause", AdShow::AdPause);
    ispause = true;
    Time::SetTimeScale(0);
    AudioListener::SetPause(true);
    Show(pausePanel, true);
}

void LevelManager::ResumeGame() {
    ispause = false;
    Click();
    showNativeAd();
    Time::SetTimeScale(1);
    AudioListener::SetPause(false);
    Show(pausePanel, false);
}

void LevelManager::ShowLoading() {
    leaving_ = true;
    for (auto* p : {&Game_Elements.LevelComplete, &Game_Elements.FinalComplete, &Game_Elements.LevelFailed,
                    &Game_Elements.Instruction_Panel, &pausePanel})
        Show(*p, false);
    Show(Game_Elements.LoadingScreen, true);
}

void LevelManager::RetryLevel() {
    Click();
    ShowLoading();
    Notice("loading", AdShow::AdLoad);
    // Loads the active scene again; CurrentLevel is unchanged, so the same level comes up.
    StartSequence(AdWait(Engine::Current().ActiveScene().buildIndex()));
}

void LevelManager::NextLevel() {
    Click();
    if (Current == LevelCount()) return;
    GameManager* gm = GameManager::Instance();
    gm->CurrentLevel += 1;
    // Without this, a session started outside the menus would have Awake put CurrentLevel back to
    // StartLevel and lose the step to the next level.
    gm->SessionStatus = 1;
    ShowLoading();
    Notice("loading", AdShow::AdLoad);
    StartSequence(AdWait(Engine::Current().ActiveScene().buildIndex()));
}

void LevelManager::MainMenu() {
    Click();
    ShowLoading();
    Notice("loading", AdShow::AdLoad);
    StartSequence(AdWait(1));
}

// The scene load comes 2 + 1 = 3 seconds after the button. The second wait is started before the
// closing notice is sent, so the load does not depend on that call coming first.
Sequence LevelManager::AdWait(int no) {
    Time::SetTimeScale(1);  // the outcome panel had frozen the game
    co_await Wait(2.0f);
    StartSequence(WaitForNativeAd(no));
    Notice("loading-end", AdShow::AdLoadEnd);
}

Sequence LevelManager::WaitForNativeAd(int no) {
    co_await Wait(1.0f);
    Engine::Current().LoadScene(no);
}

void LevelManager::OnFeedbackValuechange(std::string a) { feedbacksting = std::move(a); }

void LevelManager::Submit() {
    // Text that is too short keeps the dialog open and shows the note for 2 seconds; nothing is
    // stored.
    if (CharacterCount(feedbacksting) < kFeedbackMinLength) {
        Show(note, true);
        Invoke([this] { notehide(); }, 2.0f, "notehide");
        return;
    }
    Show(feedbackdilog, false);
    // The dialog is already closed here, so a missing preference store costs only the saved flag
    // and is logged.
    if (ActiveServices::Installed() && ActiveServices::Get().prefs) {
        auto& prefs = *ActiveServices::Get().prefs;
        prefs.SetInt("isFeedback", 1);
        prefs.Save();
    } else {
        Log::Error("LevelManager: no preference store to keep \"isFeedback\" in");
    }
    showNativeAd();
}

void LevelManager::notehide() { Show(note, false); }

}  // namespace sc
