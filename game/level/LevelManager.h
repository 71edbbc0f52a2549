#pragma once
// LevelManager: the level director of the gameplay scene. It turns the scene, which holds every
// level of both chapters, into the level the session asks for (bike, cut scene, spawn, level
// objects, instruction), then referees it: the countdown, won or lost, progress and coins, the
// outcome panel, pause, retry, next level, back to the menu and the feedback dialog.
//
// A level has one outcome. Kills that land while the 2-s outcome wait runs start no second
// sequence, play no second sound and pay nothing more; the panel is still chosen at the end of
// the wait from the lost status.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Canvas.h"
#include "game/level/Game_Dialogues.h"
#include "game/level/Level_Data.h"
#include "game/level/SFX_Objects.h"

namespace sc {

class LevelManager : public Component {
public:
    Ref<GameObject> feedbackdilog;
    std::vector<Ref<CanvasGroup>> Canvas;  // made transparent during a cut scene
    bool usingBikeSelectionHandler = false;
    Ref<GameObject> PlayerMain;
    std::vector<Ref<GameObject>> Bike;  // index i is bike number i + 1
    Ref<GameObject> CurrentBike;
    Game_Dialogues Game_Elements;
    SFX_Objects SFX_Elements;
    std::vector<Level_Data> Levels;       // first chapter
    std::vector<Level_Data> Mode2Levels;  // second chapter
    std::int32_t Current = 0;
    bool isTimerEnabled = false;
    Ref<GameObject> BikeExitBtn;
    Ref<GameObject> BikeSpawnBtn;
    bool IsEqipedMode = false;  // true while the officer is on foot
    Ref<GameObject> playerInstruction;
    Ref<GameObject> arrow;
    std::int32_t StartLevel = 1;
    std::int32_t VehicalNo = 1;
    float LevelTime = 0;
    std::int32_t Objectives = 0;
    std::vector<std::string> Instruction;    // stage texts of scripted car levels
    std::vector<std::string> InstructionCh;
    std::vector<Ref<GameObject>> cross;
    bool isfirst = false;
    std::string feedbacksting;
    Ref<GameObject> note;
    bool ispause = false;
    std::vector<Ref<AudioSource>> allAudioSource;
    Ref<GameObject> pausePanel;  // shown by PauseGame, hidden by ResumeGame
    // The chapter index the scene's levels come from (game/level/LevelFiles.h); the scene file then
    // lists no levels itself, they are put into Levels and Mode2Levels as it loads.
    std::string levelIndex;

    template <class V>
    void Reflect(V& v) {
        v.Field("feedbackdilog", feedbackdilog);
        v.Field("Canvas", Canvas);
        v.Field("usingBikeSelectionHandler", usingBikeSelectionHandler);
        v.Field("PlayerMain", PlayerMain);
        v.Field("Bike", Bike);
        v.Field("CurrentBike", CurrentBike);
        v.Field("Game_Elements", Game_Elements);
        v.Field("SFX_Elements", SFX_Elements);
        v.Field("Levels", Levels);
        v.Field("Mode2Levels", Mode2Levels);
        v.Field("Current", Current);
        v.Field("isTimerEnabled", isTimerEnabled);
        v.Field("BikeExitBtn", BikeExitBtn);
        v.Field("BikeSpawnBtn", BikeSpawnBtn);
        v.Field("IsEqipedMode", IsEqipedMode);
        v.Field("playerInstruction", playerInstruction);
        v.Field("arrow", arrow);
        v.Field("StartLevel", StartLevel);
        v.Field("VehicalNo", VehicalNo);
        v.Field("LevelTime", LevelTime);
        v.Field("Objectives", Objectives);
        v.Field("Instruction", Instruction);
        v.Field("InstructionCh", InstructionCh);
        v.Field("cross", cross);
        v.Field("isfirst", isfirst);
        v.Field("feedbacksting", feedbacksting);
        v.Field("note", note);
        v.Field("ispause", ispause);
        v.Field("allAudioSource", allAudioSource);
        v.Field("pausePanel", pausePanel);
        v.Field("levelIndex", levelIndex);

        v.Operation("CutSceneOn", &LevelManager::CutSceneOn);
        v.Operation("CutSceneOff", &LevelManager::CutSceneOff);
        v.Operation("HideOrActiveCanvas", &LevelManager::HideOrActiveCanvas);
        v.Operation("SpawnPlayer", &LevelManager::SpawnPlayer);
        v.Operation("ActivateLevel", &LevelManager::ActivateLevel);
        v.Operation("ShowInstruction", &LevelManager::ShowInstruction);
        v.Operation("HideInstruction", &LevelManager::HideInstruction);
        v.Operation("crosshire", &LevelManager::crosshire);
        v.Operation("changecrosshire", &LevelManager::changecrosshire);
        v.Operation("GameTimer", &LevelManager::GameTimer);
        v.Operation("OnLevelCheck", &LevelManager::OnLevelCheck);
        v.Operation("StopAllSounds", &LevelManager::StopAllSounds);
        v.Operation("UpdateLevel", &LevelManager::UpdateLevel);
        v.Operation("showNativeAd", &LevelManager::showNativeAd);
        v.Operation("PauseGame", &LevelManager::PauseGame);
        v.Operation("ResumeGame", &LevelManager::ResumeGame);
        v.Operation("RetryLevel", &LevelManager::RetryLevel);
        v.Operation("NextLevel", &LevelManager::NextLevel);
        v.Operation("MainMenu", &LevelManager::MainMenu);
        v.Operation("AdWait", &LevelManager::AdWait);
        v.Operation("WaitForNativeAd", &LevelManager::WaitForNativeAd);
        v.Operation("OnFeedbackValuechange", &LevelManager::OnFeedbackValuechange);
        v.Operation("Submit", &LevelManager::Submit);
        v.Operation("notehide", &LevelManager::notehide);
        v.Operation("OnShowLeaderBoard", &LevelManager::OnShowLeaderBoard);
        v.Operation("OnAddScoreToLeaderBorad", &LevelManager::OnAddScoreToLeaderBorad);
    }

    // The live director; when none is recorded (or it went with its scene), the one of the
    // loaded scene is looked up and recorded.
    static LevelManager* Instance();

    // Levels 1 to 5 of the first chapter and 1 to 3 of the second open with a cut scene.
    static bool HasCutScene(bool simpleMode, int level);
    // Coins paid for a won level that is not the chapter's last.
    static constexpr std::int32_t kLevelReward = 2000;
    // Feedback shorter than this many characters is not sent.
    static constexpr int kFeedbackMinLength = 15;
    // The number the bike screen chose, for the arrangement where the bikes are children of
    // PlayerMain. The bike screen installs it; without one the session's bike number is used.
    static inline EngineValue<std::function<int()>> ChosenBikeNumber;

    // ---- set-up
    void Awake() override;  // the director's start, before any component's first frame
    void Start() override;  // first frame: the countdown starts
    // Keys: Esc pauses and resumes; Enter, Space or the confirm button ("Submit") close the
    // instruction; the crosshairs follow the officer onto his feet.
    void Update() override;
    void OnDestroy() override;
    void CutSceneOn();
    void CutSceneOff();
    void HideOrActiveCanvas(bool hide);
    void SpawnPlayer();
    void ActivateLevel();
    void ShowInstruction();
    void HideInstruction();
    void crosshire(bool active);
    Sequence changecrosshire(bool active);

    // ---- referee
    void GameTimer();
    void OnLevelCheck();
    void StopAllSounds();
    Sequence OnLevelStatus();
    void UpdateLevel();
    void showNativeAd();
    void PauseGame();
    void ResumeGame();
    void RetryLevel();
    void NextLevel();
    void MainMenu();
    Sequence AdWait(int no);
    Sequence WaitForNativeAd(int no);
    void OnFeedbackValuechange(std::string a);
    void Submit();
    void notehide();
    void OnShowLeaderBoard() {}
    void OnAddScoreToLeaderBorad() {}

    // The list of the chapter being played, and the current level's record (null, with an
    // error in the log, when the level number is not in the list).
    std::vector<Level_Data>& ActiveLevels();
    Level_Data* CurrentRecord();
    int LevelCount() { return static_cast<int>(ActiveLevels().size()); }
    // True from the first passing check to the end of the level.
    bool OutcomeStarted() const { return outcomeStarted_; }
    // True once retry, next level or the menu was chosen: the loading screen is up.
    bool Leaving() const { return leaving_; }

    // "{0:00}:{1:00}" of whole minutes and seconds, as the countdown shows it.
    static std::string FormatTime(float seconds);

private:
    static Ref<LevelManager>& Recorded();
    // Sends a host notice; a refusal is logged and the level goes on.
    static void Notice(const char* what, void (*send)());
    // The loading screen in place of every panel, for leaving the level.
    void ShowLoading();
    bool outcomeStarted_ = false;
    bool outcomeShown_ = false;
    bool leaving_ = false;
    bool cutSceneRunning_ = false;
    bool reportedBadLevel_ = false;
};

}  // namespace sc
