#pragma once
// UnlockPanel: the offer to open the second chapter at once by watching a reward video to the end.
// It shows and hides its own object. A complete video opens the chapter in the saved game at once;
// the player then presses the chapter button again to go in.

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace sc {

class UnlockPanel : public Component {
public:
    static constexpr const char* kVideoParameter = "Unlock";
    static constexpr const char* kNotWatchedCh = "观看完整视频才能解锁新的章节!";
    static constexpr const char* kNotWatchedEn = "Watch the complete video to unlock new chapters!";
    static constexpr const char* kUnlockedCh = "恭喜成功解锁新的章节!";
    static constexpr const char* kUnlockedEn = "Congratulations on successfully unlocking the new chapter!";

    template <class V>
    void Reflect(V& v) {
        v.Operation("ShowPanel", &UnlockPanel::ShowPanel);
        v.Operation("HidePanel", &UnlockPanel::HidePanel);
        v.Operation("btnUnlockChapters", &UnlockPanel::btnUnlockChapters);
    }

    void ShowPanel();
    void HidePanel();
    // Asks the host for a reward video; its answer goes to OnVideoResult.
    void btnUnlockChapters();

    // The host's answer: true for a video watched to the end.
    void OnVideoResult(bool watched);
    // Opens the second chapter in the record held in memory and saves it. Also run when the answer
    // comes after the panel's scene is gone, so a watched video is never lost. False when the
    // record has no entry for the second chapter.
    static bool UnlockSecondChapter();
};

}  // namespace sc
