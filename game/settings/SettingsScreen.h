#pragma once
// SettingsScreen: the settings panel (content/prefabs/settings_panel.prefab.json, written by
// tools/settings_panel.py), opened from the main menu and the pause panel. Page 1 steps each
// setting with its < and > buttons; page 2 lists the key and pad bindings: a click on one waits
// for the next key or pad control (Esc keeps the old one), bindings that share a key or control
// are shown in red with the actions they clash with, and one button puts the defaults back.
// Every change applies and is saved at once.
//
// The value words the screen writes itself come from the content, in both languages (`WordsEn`,
// `WordsZh`, in the order of `Word`).

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Text.h"

namespace sc {

class SettingsScreen : public Component {
public:
    // Rows of page 1, in the order of `Values`.
    enum Row { Music, Effects, Steering, Mouse, Invert, Camera, LanguageRow, Graphics, Window, Overlay, kRows };
    // Entries of `WordsEn` / `WordsZh`.
    enum Word {
        On, Off, Follow, View, System, English, Chinese, Low, Medium, High, Automatic, Windowed, FullScreen,
        PressKey, PressPad, ClashesWith, Unbound, kWords
    };

    Ref<GameObject> Panel;
    std::vector<Ref<GameObject>> Pages;
    std::vector<Ref<Text>> Values;                 // one per row
    std::vector<Ref<Text>> KeyTexts, PadTexts, PadFootTexts;  // one per action of the bindings table
    Ref<Text> Prompt;
    std::vector<std::string> WordsEn, WordsZh;

    template <class V>
    void Reflect(V& v) {
        v.Field("Panel", Panel);
        v.Field("Pages", Pages);
        v.Field("Values", Values);
        v.Field("KeyTexts", KeyTexts);
        v.Field("PadTexts", PadTexts);
        v.Field("PadFootTexts", PadFootTexts);
        v.Field("Prompt", Prompt);
        v.Field("WordsEn", WordsEn);
        v.Field("WordsZh", WordsZh);
        v.Operation("Open", &SettingsScreen::Open);
        v.Operation("Close", &SettingsScreen::Close);
        v.Operation("ShowPage", &SettingsScreen::ShowPage);
        v.Operation("Next", &SettingsScreen::Next);
        v.Operation("Prev", &SettingsScreen::Prev);
        v.Operation("BindKey", &SettingsScreen::BindKey);
        v.Operation("BindPad", &SettingsScreen::BindPad);
        v.Operation("BindPadFoot", &SettingsScreen::BindPadFoot);
        v.Operation("ResetBindings", &SettingsScreen::ResetBindings);
    }

    void Open();
    void Close();
    void ShowPage(int page);  // 1 or 2
    void Next(int row) { StepRow(row, 1); }
    void Prev(int row) { StepRow(row, -1); }
    void BindKey(int action);  // counting from 1, as the table lists them
    void BindPad(int action);
    void BindPadFoot(int action);
    void ResetBindings();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Whether any settings panel is open (the pad then works the menu, not the game).
    static bool AnyOpen();
    // The text a row shows now.
    std::string ValueText(int row) const;

private:
    void StepRow(int row, int dir);
    void Refresh();
    std::string W(Word w) const;
    bool open_ = false;
    int listenerId_ = 0;
    int seenRevision_ = -1;
};

}  // namespace sc
