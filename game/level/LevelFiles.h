#pragma once
// Levels as files. A chapter index (content/levels/chapters.json) lists each chapter's level
// files in play order; a level file holds one level: its record (the fields of Level_Data) and
// its objects. A scene whose LevelManager names the index in `levelIndex` is assembled before it
// is built: each level's object goes under /Levels, its cut-scene camera under /CutScenes, and its
// record into the director's `Levels` (first chapter) or `Mode2Levels` (second). Faults inside a
// level are reported against the level file. docs/levels.md describes both formats.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"

namespace sc {

namespace levelfiles {

inline constexpr const char* kIndex = "levels/chapters.json";
inline constexpr int kChapters = 2;

// The level files of each chapter, as paths the loader opens (relative entries are taken from the
// index's folder). False with one message per fault.
struct Index {
    std::string file;
    std::vector<std::vector<std::string>> chapters;  // kChapters lists
};
bool LoadIndex(const std::string& indexPath, Index& out, std::vector<std::string>& errors);

// The number of levels of chapter 1 or 2, from the index at indexPath (content-relative or
// absolute); -1, with the faults in the log, when the index does not load.
int ChapterLevelCount(const std::string& indexPath, int chapter);

// Splices the levels into a scene document that asks for them (see above); a scene that names no
// index is left as it is. `fileForErrors` names the scene in faults. Returns false on faults.
bool Assemble(Json& sceneDoc, const std::string& fileForErrors, std::vector<std::string>& errors,
              const std::string& extraLevel = {});

// SceneLoader::LoadFile with the levels assembled, faults inside a level named by its file.
std::unique_ptr<Scene> LoadFile(const std::string& path, const std::string& sceneName, int buildIndex,
                                std::vector<std::string>& errors);

// The engine's scene source for content/scenes/<Name>.scene.json, assembling level scenes.
SceneSource Source();

// `content check` for one file: a scene (assembled when it names an index), a prefab, a chapter
// index, or a level file (checked inside the gameplay scene of the content folder, where it is
// played; a level the index does not list yet is checked as an extra first-chapter level).
bool CheckFile(const std::string& path, std::vector<std::string>& errors);

}  // namespace levelfiles
}  // namespace sc
