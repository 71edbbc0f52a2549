/*
 * Builds a chapter's level buttons, enables them by saved progress and passes the picked level on
 * to the next scene. Awake makes the buttons, so LevelStatus has its list ready when a chapter is
 * chosen. ModeSelection puts the chapter into GameManager, and LevelStatus reads it back from
 * there to find the record's entry. PlayLevel writes the level to the same GameManager and starts
 * the load.
 */
#include "game/menus/LevelsHandler.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/level/LevelFiles.h"
#include "game/menus/StartupSupport.h"
#include "game/services/AdShow.h"
#include "game/services/LanguageManager.h"
#include "game/services/LanguageTextComponent.h"
#include "game/services/SoundManager.h"
#include "game/state/DataHandler.h"
#include "game/state/GameManager.h"

namespace sc {
namespace {

void Click() {
    if (SoundManager* s = SoundManager::Instance()) s->PlayClickSound();
}

// The chapter's entry of the record in memory; null (and an error) for a record that has none,
// which then counts as a chapter with nothing open.
const Chapters* Chapter(std::size_t index) {
    DataHandler* d = DataHandler::Instance();
    if (!d) {
        Log::Error("LevelsHandler: no DataHandler is loaded, so no chapter or level can be opened");
        return nullptr;
    }
    if (index >= d->Data.chapters.size()) {
        Log::Error("LevelsHandler: the saved game has " + std::to_string(d->Data.chapters.size()) +
                   " chapter entries, none for chapter " + std::to_string(index + 1));
        return nullptr;
    }
    return &d->Data.chapters[index];
}

// Room for the rows of level buttons round the template's place, and the gap between buttons.
constexpr float kGridHeight = 490;
constexpr float kGap = 36;

// Buttons per row for a chapter of n levels, so that up to 24 fit the screen.
int PerRow(int n) { return n <= 12 ? 4 : (n <= 20 ? 5 : 6); }

// A LanguageTextComponent gets both strings and is refreshed in the current language; a plain Text
// holds one string, so it gets the English. A null object is skipped.
void SetCaption(GameObject* g, const std::string& en, const std::string& zh) {
    if (!g) return;
    if (auto* l = g->GetComponent<LanguageTextComponent>()) {
        l->EnglishText = en;
        l->ChineseText = zh;
        l->ChangLanguage(LanguageManager::mLanguage);
    } else if (auto* t = g->GetComponent<Text>()) {
        t->text = en;
    }
}

// Walks the path one name at a time: "Open/Number" finds Open under g, then Number under Open. A
// name that is not found ends the walk with null. g itself must not be null.
GameObject* Child(GameObject* g, const char* path) {
    Transform* t = g->transform();
    std::string_view rest = path;
    while (t && !rest.empty()) {
        const size_t slash = rest.find('/');
        t = t->Find(rest.substr(0, slash));
        // The npos test is needed: npos + 1 wraps round to 0, so without it the last name would
        // stay in rest and be searched for again below itself.
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    }
    return t ? t->gameObject() : nullptr;
}

}  // namespace

void LevelsHandler::Awake() {
    if (!levelIndex.empty()) MakeButtons();
}

void LevelsHandler::MakeButtons() {
    GameObject* tpl = buttonTemplate.Get();
    if (!tpl || !tpl->GetComponent<Button>() || !tpl->GetComponent<RectTransform>()) {
        Log::Error("LevelsHandler: chapter " + std::to_string(chapter) +
                   " has no template button (with a RectTransform) to make its level buttons from");
        return;
    }
    const int n = levelfiles::ChapterLevelCount(levelIndex, chapter);
    if (n <= 0) return;  // the index's faults are in the log
    tpl->SetActive(false);
    const RectTransform* shape = tpl->GetComponent<RectTransform>();
    const int perRow = PerRow(n);
    // Rounds up: 14 levels at 5 a row give (14 + 4) / 5 = 3 rows.
    const int rows = (n + perRow - 1) / perRow;
    // The rows fit between the subtitle and the bottom edge; more rows shrink the buttons.
    const float full = static_cast<float>(rows) * shape->sizeDelta.y + static_cast<float>(rows - 1) * kGap;
    // Capped at 1, so a grid that fits keeps the template's size. Four rows of buttons 140 high
    // would need 560 + 3 * 36 = 668, giving 490 / 668, about 0.73, for width, height and gap
    // alike.
    const float scale = std::min(1.0f, kGridHeight / full);
    const float w = shape->sizeDelta.x * scale, h = shape->sizeDelta.y * scale, gap = kGap * scale;
    const Vector2 centre = shape->anchoredPosition;
    // Drops buttons the scene may have listed: LevelStatus and PlayLevel rely on position i being
    // level i + 1.
    LevelButtons.clear();
    for (int i = 0; i < n; ++i) {
        const int number = i + 1;
        GameObject* b = Instantiate(tpl, tpl->transform()->parent());
        if (!b) return;
        b->name = "Level" + std::to_string(number);
        const int row = i / perRow, col = i % perRow;
        // A short last row is centred by its own count: with 14 levels at 5 a row it holds 4,
        // placed from -1.5 to +1.5 steps off the centre.
        const int inRow = std::min(perRow, n - row * perRow);
        auto* rt = b->GetComponent<RectTransform>();
        rt->sizeDelta = {w, h};
        rt->anchoredPosition = {centre.x + (static_cast<float>(col) - static_cast<float>(inRow - 1) / 2) * (w + gap),
                                centre.y + (static_cast<float>(rows - 1) / 2 - static_cast<float>(row)) * (h + gap)};
        if (GameObject* num = Child(b, "Open/Number"))
            if (auto* t = num->GetComponent<Text>()) t->text = std::to_string(number);
        SetCaption(Child(b, "Shut/Caption"), "LEVEL " + std::to_string(number), "关卡 " + std::to_string(number));
        auto* button = b->GetComponent<Button>();
        // The press handler comes from the template, so its PlayLevel argument is replaced with
        // this button's number; otherwise the buttons would not start different levels.
        for (PersistentCall& c : button->onClick.persistent)
            if (c.operation == "PlayLevel") c.arg = Arg::Int(number);
        LevelButtons.emplace_back(button);
        b->SetActive(true);
    }
    SetCaption(countLabel.Get(), std::to_string(n) + " LEVELS", std::to_string(n) + "个关卡");
}

void LevelsHandler::Start() {
    Time::SetTimeScale(1);
    startup::ReloadRecord("LevelsHandler");
}

void LevelsHandler::ModeSelection(bool issimplemode) {
    if (issimplemode) {
        GameManager::Instance()->isSimpleMode = true;
        LevelStatus();
        return;
    }
    const Chapters* second = Chapter(1);
    if (!second || !second->isUnlock) {
        if (UnlockPanel* p = unlockPanel.Get()) {
            p->ShowPanel();
        } else {
            Log::Error("LevelsHandler: the second chapter is closed and there is no unlock panel to offer");
        }
        return;
    }
    // Set before LevelStatus, which picks the chapter by this flag. The refusal above returns
    // earlier and leaves the session as it was.
    GameManager::Instance()->isSimpleMode = false;
    if (GameObject* g = ModeSelect.Get()) g->SetActive(false);
    LevelStatus();
}

void LevelsHandler::LevelStatus() {
    startup::SendNotice("level-choice", [] { AdShow::AdLevelChoose(); });
    // Reloaded before the entry is looked up, so the count below comes from the fresh record.
    startup::ReloadRecord("LevelsHandler");
    const Chapters* chapter = Chapter(GameManager::Instance()->isSimpleMode ? 0 : 1);
    // An unlockLevels of 3 enables positions 0 to 2, which are levels 1 to 3. Without an entry
    // nothing is open, unless Locked is false, which enables every button.
    const long open = chapter ? chapter->unlockLevels : 0;
    for (std::size_t i = 0; i < LevelButtons.size(); ++i)
        if (Button* b = LevelButtons[i].Get()) b->interactable = static_cast<long>(i) < open || !Locked;
}

void LevelsHandler::PlayLevel(int level) {
    startup::SendNotice("level-choice", [] { AdShow::AdLevelChoose(); });
    Click();
    GameManager* gm = GameManager::Instance();
    gm->CurrentLevel = level;
    gm->SessionStatus = 1;
    // A second tap while the bike screen is on its way only changes the level it will carry.
    if (async && !async->isDone && !async->failed) return;
    // Also reached after a failed load, so tapping a level again retries it.
    async = Engine::Current().LoadSceneAsync(kNextScene);
}

void LevelsHandler::BackLevelBtn() {
    Click();
    startup::SendNotice("level-choice", [] { AdShow::AdLevelChoose(); });
}

void LevelsHandler::BackBtn() {
    Click();
    startup::SendNotice("home", [] { AdShow::AdHome(); });
    Engine::Current().LoadScene(kBackScene);
}

}  // namespace sc
