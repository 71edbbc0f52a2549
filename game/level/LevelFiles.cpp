/*
 * Builds a scene from a scene document and separate level files, and checks such files for faults.
 * AssembleDoc finds the director's levelIndex, LoadIndex lists the files by chapter, ReadLevel
 * checks each one, and their objects and records are written into the document before SceneLoader
 * builds it. Faults gather in a shared vector instead of ending the work at the first; most steps
 * compare its size with the size on entry, so it may already hold errors from before. Spans
 * remember where each level's objects went, so that Rename can name a loader fault by the level
 * file.
 */
#include "game/level/LevelFiles.h"

#include <cmath>
#include <filesystem>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/core/FileRead.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "game/level/LevelManager.h"

namespace sc::levelfiles {
namespace {

namespace fs = std::filesystem;

// Where a level file is played: its faults are checked inside this scene.
constexpr const char* kLevelScene = "scenes/GamePlay.scene.json";
constexpr const char* kLevelSuffix = ".level.json";

// A new level key must be added here as well, or ReadLevel refuses the files that use it.
const std::set<std::string, std::less<>> kLevelKeys{"level",     "SpawnPoint",  "CutScene",      "CutSceneTime",
                                                    "Objective", "isTimeBased", "LevelTime",     "Instruction",
                                                    "InstructionCh", "LevelObject"};

// `file` is the path that is opened and `shown` is the name that goes into the messages.
bool ReadJson(const std::string& file, const std::string& shown, Json& out, std::string& error) {
    FileReadResult read = ReadRegularFile(file, SceneLoader::kMaxFileBytes);
    if (!read.ok()) {
        error = read.status == FileReadResult::Status::Missing ? shown + ": cannot open (no such file)" : read.error;
        return false;
    }
    return SceneLoader::ParseJson(read.data, shown, out, error);
}

bool EndsWith(const std::string& s, std::string_view tail) {
    // The length test comes first because the subtraction would wrap round for a string shorter
    // than the tail.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The same file however it was named (relative to the content folder or not).
std::string SameFile(const std::string& path) {
    // weakly_canonical also takes paths whose file does not exist; if it fails, the text as given
    // is compared instead.
    std::error_code ec;
    fs::path p = fs::weakly_canonical(fs::absolute(SceneLoader::ResolveContentPath(path)), ec);
    return ec ? path : p.string();
}

// A level's place in the assembled scene, for naming its faults by its own file.
struct Span {
    // For example "objects[4].children[2]".
    std::string prefix;  // JSON path in the scene document
    std::string file;
    std::string key;     // "LevelObject" or "CutScene"
};

// "A/B" inside the object: children by name.
bool HasChildPath(const Json& object, const std::string& path) {
    // Walks one name per pass: for "A/B" it finds "A", moves the start to 2, finds "B" there, sees
    // no further slash and returns true.
    const Json* at = &object;
    size_t start = 0;
    while (start <= path.size()) {
        const size_t slash = path.find('/', start);
        const std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const Json* next = nullptr;
        if (auto it = at->find("children"); it != at->end() && it->is_array())
            for (const Json& c : *it)
                if (c.is_object() && c.contains("name") && c["name"] == part) {
                    // The first child of that name is taken; a later one with the same name is not
                    // searched.
                    next = &c;
                    break;
                }
        if (!next) return false;
        at = next;
        if (slash == std::string::npos) return true;
        start = slash + 1;
    }
    return false;
}

// 90 and 90.0 both pass, 90.5 does not; the finite test comes before floor, since infinity would
// equal its own floor.
bool WholeNumber(const Json& j) {
    if (j.is_number_integer() || j.is_number_unsigned()) return true;
    return j.is_number_float() && std::isfinite(j.get<double>()) && std::floor(j.get<double>()) == j.get<double>();
}

// One level file, checked for what the record needs. `number` counts from 1 in its chapter.
struct Level {
    std::string file;
    std::string name;
    Json doc;
};

// Collects all the faults it can find in one go and fills `out` only when there are none. `number`
// is the level's position in its chapter and decides whether a cut scene is needed.
bool ReadLevel(const std::string& file, int chapter, int number, Level& out, std::vector<std::string>& errors) {
    const size_t before = errors.size();
    std::string err;
    Json doc;
    if (!ReadJson(SceneLoader::ResolveContentPath(file), file, doc, err)) {
        errors.push_back(err);
        return false;
    }
    auto fault = [&](const std::string& key, const std::string& reason) {
        errors.push_back(file + ": " + key + ": " + reason);
    };
    if (!doc.is_object()) {
        errors.push_back(file + ": a level file is a JSON object (see docs/levels.md)");
        return false;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (!kLevelKeys.count(it.key())) fault(it.key(), "unknown key of a level");

    std::string name;
    if (!doc.contains("level") || !doc["level"].is_string() || doc["level"].get<std::string>().empty()) {
        fault("level", "the level's object name is missing (a non-empty string, such as \"L3\")");
    } else {
        name = doc["level"].get<std::string>();
        // The name becomes one step of a path such as "/Levels/L3", so a slash in it would read as
        // a further child.
        if (name.find_first_of("/#") != std::string::npos) fault("level", "\"" + name + "\" may not hold / or #");
    }
    if (!doc.contains("LevelObject") || !doc["LevelObject"].is_object()) {
        fault("LevelObject", "the level's objects are missing (an object)");
    } else {
        const Json& lo = doc["LevelObject"];
        // A name equal to the level's own is let through, since AssembleDoc sets the same one
        // anyway.
        if (lo.contains("name") && (!lo["name"].is_string() || lo["name"].get<std::string>() != name))
            fault("LevelObject.name", "the object takes the level's name \"" + name + "\"; leave it out");
        if (lo.contains("prefab")) fault("LevelObject.prefab", "the level object is not a prefab instance; put one inside it");
        // The spawn object is looked for among the children written in this file, so one that
        // comes only from a nested prefab is not found.
        if (!doc.contains("SpawnPoint") || !doc["SpawnPoint"].is_string())
            fault("SpawnPoint", "the path of the spawn object inside LevelObject is missing (a string, such as \"Spawn\")");
        else if (!HasChildPath(lo, doc["SpawnPoint"].get<std::string>()))
            fault("SpawnPoint", "LevelObject has no child \"" + doc["SpawnPoint"].get<std::string>() + "\"");
    }
    // Stricter than LevelTime: 5.0 is refused here because it is stored as a float.
    if (!doc.contains("Objective") || !doc["Objective"].is_number_integer() || doc["Objective"].get<long long>() < 1 ||
        doc["Objective"].get<long long>() > 1000)
        fault("Objective", "the kills that win the level are missing (a whole number from 1 to 1000)");
    // Stays false when the value is not a boolean, so a wrong type gives its own fault without a
    // second one about the time.
    const bool timed = doc.contains("isTimeBased") && doc["isTimeBased"].is_boolean() && doc["isTimeBased"].get<bool>();
    if (doc.contains("isTimeBased") && !doc["isTimeBased"].is_boolean()) fault("isTimeBased", "expected true or false");
    if (doc.contains("LevelTime")) {
        const Json& t = doc["LevelTime"];
        // 0 is accepted for an untimed level; a timed one needs at least 1.
        if (!t.is_number() || !WholeNumber(t) || t.get<double>() < 0 || t.get<double>() > 3600)
            fault("LevelTime", "expected a whole number of seconds from 0 to 3600");
        else if (timed && t.get<double>() < 1)
            fault("LevelTime", "a timed level needs at least 1 s");
    } else if (timed) {
        fault("LevelTime", "a timed level needs its time (whole seconds)");
    }
    for (const char* key : {"Instruction", "InstructionCh"})
        if (!doc.contains(key) || !doc[key].is_string() || doc[key].get<std::string>().empty())
            fault(key, std::string("the mission text in ") + (std::string_view(key) == "InstructionCh" ? "Chinese" : "English") + " is missing");
    // Since this goes by position, moving a level within the index can make its CutScene required
    // or refused.
    const bool opens = LevelManager::HasCutScene(chapter == 1, number);
    if (doc.contains("CutScene")) {
        if (!doc["CutScene"].is_object())
            fault("CutScene", "expected the cut-scene camera object");
        else if (!opens)
            fault("CutScene", "level " + std::to_string(number) + " of chapter " + std::to_string(chapter) +
                                  " opens without a cut scene, so this camera is never shown");
        else if (doc["CutScene"].contains("name") || doc["CutScene"].contains("prefab"))
            fault("CutScene", "the camera takes the level's name and is no prefab instance; leave \"name\" out");
    } else if (opens) {
        fault("CutScene", "level " + std::to_string(number) + " of chapter " + std::to_string(chapter) +
                              " opens with a cut scene: its camera object is missing");
    }
    // The length alone is accepted for a level without a cut scene; only an opening that has one
    // requires it.
    if (doc.contains("CutSceneTime")) {
        const Json& t = doc["CutSceneTime"];
        if (!t.is_number() || t.get<double>() < 0 || t.get<double>() > 60)
            fault("CutSceneTime", "expected seconds from 0 to 60");
    } else if (opens) {
        fault("CutSceneTime", "the cut scene's length in seconds is missing");
    }
    if (errors.size() != before) return false;
    out.file = file;
    out.name = name;
    out.doc = std::move(doc);
    return true;
}

// Within this namespace the name hides the engine's Ref template: here Ref builds the JSON form
// {"ref": path}.
Json Ref(const std::string& path) { return Json{{"ref", path}}; }

// Finds the object whose LevelManager names a level index; its JSON path into `where`.
Json* FindDirector(Json& objects, const std::string& path, std::string& where) {
    // Goes depth first, testing an object's own components before its children, and the first
    // match wins.
    for (size_t i = 0; i < objects.size(); ++i) {
        Json& o = objects[i];
        if (!o.is_object()) continue;
        const std::string here = path + "[" + std::to_string(i) + "]";
        if (auto it = o.find("components"); it != o.end() && it->is_array())
            for (size_t c = 0; c < it->size(); ++c) {
                Json& comp = (*it)[c];
                if (comp.is_object() && comp.value("type", "") == "LevelManager" && comp.contains("fields") &&
                    comp["fields"].is_object() && comp["fields"].contains("levelIndex")) {
                    where = here + ".components[" + std::to_string(c) + "].fields";
                    return &comp["fields"];
                }
            }
        if (auto it = o.find("children"); it != o.end() && it->is_array())
            if (Json* f = FindDirector(*it, here + ".children", where)) return f;
    }
    return nullptr;
}

// The top-level object called `name` (made when missing) and its index.
Json& TopLevel(Json& objects, const std::string& name, size_t& index) {
    // An object with a "parent" key is passed over, since it does not sit at the top level
    // whatever its name.
    for (size_t i = 0; i < objects.size(); ++i)
        if (objects[i].is_object() && objects[i].value("name", "") == name && !objects[i].contains("parent")) {
            index = i;
            // Makes sure of the array, so callers can append to it directly.
            if (!objects[i].contains("children")) objects[i]["children"] = Json::array();
            return objects[i];
        }
    objects.push_back(Json{{"name", name}, {"children", Json::array()}});
    index = objects.size() - 1;
    // The reference holds only until `objects` grows again, which is why callers keep the index.
    return objects.back();
}

// True also when there is nothing to assemble, as in a scene without a director. On false the
// document may already be partly changed, so LoadAssembled does not build it.
bool AssembleDoc(Json& doc, const std::string& sceneFile, std::vector<std::string>& errors,
                 const std::string& extraLevel, std::vector<Span>& spans) {
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) return true;  // the loader says why
    std::string where;
    Json* fields = FindDirector(doc["objects"], "objects", where);
    if (!fields) {
        // A scene without a level index loads as it stands; this is a fault only when a level was
        // to be checked in it.
        if (!extraLevel.empty()) errors.push_back(sceneFile + ": no LevelManager names a level index, so " + extraLevel +
                                                  " cannot be checked in it");
        return extraLevel.empty();
    }
    const size_t before = errors.size();
    const Json& indexField = (*fields)["levelIndex"];
    if (!indexField.is_string() || indexField.get<std::string>().empty()) {
        errors.push_back(sceneFile + ": " + where + ".levelIndex: expected the chapter index's path");
        return false;
    }
    // Lists in the scene itself are reported because the assembled records would overwrite them
    // below.
    for (const char* key : {"Levels", "Mode2Levels"})
        if (fields->contains(key))
            errors.push_back(sceneFile + ": " + where + "." + key + ": the levels come from " +
                             indexField.get<std::string>() + "; the scene lists none itself");
    Index index;
    if (!LoadIndex(indexField.get<std::string>(), index, errors)) return false;
    if (!extraLevel.empty()) {
        // A listed file is checked at its own place in the index. One that is not listed is added
        // to the end of chapter 1, and its cut-scene rule follows from that position.
        const std::string same = SameFile(extraLevel);
        bool listed = false;
        for (auto& chapter : index.chapters)
            for (auto& f : chapter)
                if (SameFile(f) == same) {
                    f = extraLevel;  // named as the caller named it
                    listed = true;
                }
        if (!listed) index.chapters[0].push_back(extraLevel);
    }

    Json& objects = doc["objects"];
    // Indexes and not references: the second TopLevel call may append to `objects` and move its
    // elements. `fields` survives this, because moving a JSON value hands over its storage without
    // relocating what is inside.
    size_t levelsAt = 0, cutsAt = 0;
    TopLevel(objects, "Levels", levelsAt);
    TopLevel(objects, "CutScenes", cutsAt);
    // Starts with the objects the scene already has under Levels, since the records refer to
    // levels by the path "/Levels/" plus name, which must be unique over both chapters.
    std::set<std::string> names;
    for (size_t i = 0; i < objects[levelsAt]["children"].size(); ++i)
        names.insert(objects[levelsAt]["children"][i].value("name", ""));
    const char* lists[kChapters] = {"Levels", "Mode2Levels"};
    for (int c = 0; c < kChapters; ++c) {
        Json records = Json::array();
        for (size_t n = 0; n < index.chapters[static_cast<size_t>(c)].size(); ++n) {
            Level level;
            // n also counts files that fail, so one faulty level does not shift the numbers of
            // those after it.
            if (!ReadLevel(index.chapters[static_cast<size_t>(c)][n], c + 1, static_cast<int>(n) + 1, level, errors))
                continue;
            if (!names.insert(level.name).second) {
                errors.push_back(level.file + ": level: another level or object under /Levels is already called \"" +
                                 level.name + "\"");
                continue;
            }
            Json& doc1 = level.doc;
            const std::string base = "/Levels/" + level.name;
            // A copy, because doc1 is still read for the record below.
            Json object = doc1["LevelObject"];
            object["name"] = level.name;
            object["active"] = false;  // the director shows the level being played
            Json& levelKids = objects[levelsAt]["children"];
            // Taken before the push, so the current size is the index the object is about to get:
            // with two children already there, it will be children[2].
            spans.push_back({"objects[" + std::to_string(levelsAt) + "].children[" + std::to_string(levelKids.size()) + "]",
                             level.file, "LevelObject"});
            levelKids.push_back(std::move(object));

            Json record;
            record["LevelObject"] = Ref(base);
            record["SpawnPoint"] = Ref(base + "/" + doc1["SpawnPoint"].get<std::string>());
            if (doc1.contains("CutScene")) {
                Json cam = doc1["CutScene"];
                // The camera takes the level's name so that "/CutScenes/" plus that name leads to
                // it.
                cam["name"] = level.name;
                cam["active"] = false;  // shown for the cut scene only
                Json& cutKids = objects[cutsAt]["children"];
                spans.push_back({"objects[" + std::to_string(cutsAt) + "].children[" + std::to_string(cutKids.size()) + "]",
                                 level.file, "CutScene"});
                cutKids.push_back(std::move(cam));
                record["CutScene"] = Ref("/CutScenes/" + level.name);
            }
            if (doc1.contains("CutSceneTime")) record["CutSceneTime"] = doc1["CutSceneTime"];
            record["Objective"] = doc1["Objective"];
            record["isTimeBased"] = doc1.value("isTimeBased", false);
            // The record always gets a number; 0 stands in when an untimed level names no time.
            record["LevelTime"] = doc1.contains("LevelTime") ? doc1["LevelTime"].get<double>() : 0.0;
            record["Instruction"] = doc1["Instruction"];
            record["InstructionCh"] = doc1["InstructionCh"];
            records.push_back(std::move(record));
        }
        (*fields)[lists[c]] = std::move(records);
    }
    return errors.size() == before;
}

// A fault inside a level's objects is named by the level file and its own JSON path.
void Rename(std::vector<std::string>& errors, size_t from, const std::string& sceneFile, const std::vector<Span>& spans) {
    // Starts at `from`, because the errors before it were not raised by this load.
    for (size_t i = from; i < errors.size(); ++i) {
        std::string& e = errors[i];
        const std::string head = sceneFile + ": ";
        if (e.rfind(head, 0) != 0) continue;
        for (const Span& s : spans) {
            const size_t at = head.size();
            if (e.compare(at, s.prefix.size(), s.prefix) != 0) continue;
            // The character after the prefix must continue or end a JSON path, so that the prefix
            // matches whole steps.
            const char next = at + s.prefix.size() < e.size() ? e[at + s.prefix.size()] : '\0';
            if (next != '.' && next != ':' && next != '[') continue;
            // With a span for L3.level.json at objects[4].children[2], a fault at
            // "objects[4].children[2].components[0]: ..." becomes "L3.level.json:
            // LevelObject.components[0]: ...", using the file name stored in the span.
            e = s.file + ": " + s.key + e.substr(at + s.prefix.size());
            break;
        }
    }
}

std::unique_ptr<Scene> LoadAssembled(Json& doc, const std::string& file, const std::string& name, int buildIndex,
                                     std::vector<std::string>& errors, const std::string& extraLevel = {}) {
    std::vector<Span> spans;
    // Nothing is built from a document with assembly faults; the caller gets null and the errors.
    if (!AssembleDoc(doc, file, errors, extraLevel, spans)) return nullptr;
    const size_t before = errors.size();
    auto scene = SceneLoader::LoadJson(doc, file, name, buildIndex, errors);
    Rename(errors, before, file, spans);
    return scene;
}

}  // namespace

// Once the outer shape is right, it goes on past bad entries and keeps the good ones in `out`, yet
// returns false if there was any fault. The listed files are not opened here.
bool LoadIndex(const std::string& indexPath, Index& out, std::vector<std::string>& errors) {
    const size_t before = errors.size();
    Json doc;
    std::string err;
    if (!ReadJson(SceneLoader::ResolveContentPath(indexPath), indexPath, doc, err)) {
        errors.push_back(err);
        return false;
    }
    if (!doc.is_object() || !doc.contains("chapters") || !doc["chapters"].is_array()) {
        errors.push_back(indexPath + ": a chapter index is {\"chapters\": [[level files of chapter 1], [of chapter 2]]}");
        return false;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "chapters") errors.push_back(indexPath + ": " + it.key() + ": unknown key of a chapter index");
    const Json& chapters = doc["chapters"];
    if (chapters.size() != kChapters)
        errors.push_back(indexPath + ": chapters: the game has " + std::to_string(kChapters) + " chapters, not " +
                         std::to_string(chapters.size()));
    out.file = indexPath;
    // Every chapter gets a slot, even if the file lists too few, so indexing below kChapters is
    // valid after this.
    out.chapters.assign(kChapters, {});
    const fs::path folder = fs::path(indexPath).parent_path();
    std::set<std::string> seen;
    // Bounded both ways: surplus chapters were reported above and are not read.
    for (size_t c = 0; c < chapters.size() && c < static_cast<size_t>(kChapters); ++c) {
        const std::string at = "chapters[" + std::to_string(c) + "]";
        if (!chapters[c].is_array() || chapters[c].empty()) {
            errors.push_back(indexPath + ": " + at + ": expected the chapter's level files (at least one)");
            continue;
        }
        for (size_t i = 0; i < chapters[c].size(); ++i) {
            const std::string where = indexPath + ": " + at + "[" + std::to_string(i) + "]: ";
            const Json& e = chapters[c][i];
            if (!e.is_string() || !EndsWith(e.get<std::string>(), kLevelSuffix)) {
                errors.push_back(where + "expected a level file name ending in " + kLevelSuffix);
                continue;
            }
            const std::string entry = e.get<std::string>();
            // Entries are relative to the index's own folder: "L1.level.json" in
            // "levels/index.json" becomes "levels/L1.level.json".
            const std::string path = fs::path(entry).is_absolute() ? entry : (folder / entry).string();
            // Compares resolved paths, so "a.level.json" and "./a.level.json" count as the same
            // file. `seen` spans the chapters, so a level cannot be in both.
            if (!seen.insert(SameFile(path)).second) {
                errors.push_back(where + entry + " is listed twice");
                continue;
            }
            out.chapters[c].push_back(path);
        }
    }
    return errors.size() == before;
}

// Chapters count from 1. The result is the number of listed files, whether or not they hold good
// levels, and -1 after any fault in the index.
int ChapterLevelCount(const std::string& indexPath, int chapter) {
    Index index;
    std::vector<std::string> errors;
    if (!LoadIndex(indexPath, index, errors) || chapter < 1 || chapter > kChapters) {
        for (auto& e : errors) Log::Error(e);
        // A sound index with a chapter out of range leaves no error of its own, so one is logged
        // here.
        if (errors.empty()) Log::Error(indexPath + ": there is no chapter " + std::to_string(chapter));
        return -1;
    }
    return static_cast<int>(index.chapters[static_cast<size_t>(chapter - 1)].size());
}

bool Assemble(Json& sceneDoc, const std::string& fileForErrors, std::vector<std::string>& errors,
              const std::string& extraLevel) {
    // The spans are dropped here, so faults from a later load of this document keep their scene
    // paths.
    std::vector<Span> spans;
    return AssembleDoc(sceneDoc, fileForErrors, errors, extraLevel, spans);
}

std::unique_ptr<Scene> LoadFile(const std::string& path, const std::string& sceneName, int buildIndex,
                                std::vector<std::string>& errors) {
    Json doc;
    std::string err;
    const std::string file = SceneLoader::ResolveContentPath(path);
    // A reading fault names the resolved path; faults found later name the path as the caller gave
    // it.
    if (!ReadJson(file, file, doc, err)) {
        errors.push_back(err);
        return nullptr;
    }
    return LoadAssembled(doc, path, sceneName, buildIndex, errors);
}

SceneSource Source() {
    // The name "GamePlay" leads to "scenes/GamePlay.scene.json".
    return [](const std::string& name, int index, std::vector<std::string>& errors) {
        return LoadFile("scenes/" + name + ".scene.json", name, index, errors);
    };
}

// Chooses the check by the level suffix first, then by content: "chapters" makes it an index,
// "objects" a scene, and anything else goes to SceneLoader.
bool CheckFile(const std::string& path, std::vector<std::string>& errors) {
    const size_t before = errors.size();
    // Paths on a command line are the user's own, not under the content folder.
    const std::string file = fs::absolute(path).string();
    if (EndsWith(path, kLevelSuffix)) {
        Json doc;
        std::string err;
        const std::string scene = SceneLoader::ResolveContentPath(kLevelScene);
        if (!ReadJson(scene, kLevelScene, doc, err)) {
            errors.push_back(err);
            return false;
        }
        // The level is built inside the gameplay scene together with the levels of its index, so a
        // fault in one of those makes this check fail too.
        LoadAssembled(doc, kLevelScene, "check", -1, errors, file);
        return errors.size() == before;
    }
    Json doc;
    std::string err;
    if (!ReadJson(file, path, doc, err)) {
        errors.push_back(err);
        return false;
    }
    if (doc.is_object() && doc.contains("chapters")) {
        Index index;
        if (!LoadIndex(file, index, errors)) return false;
        // Each level is checked by itself and no scene is built, so two levels sharing a name are
        // not noticed here.
        for (int c = 0; c < kChapters; ++c)
            for (size_t n = 0; n < index.chapters[static_cast<size_t>(c)].size(); ++n) {
                Level level;
                ReadLevel(index.chapters[static_cast<size_t>(c)][n], c + 1, static_cast<int>(n) + 1, level, errors);
            }
        return errors.size() == before;
    }
    if (doc.is_object() && doc.contains("objects")) {
        std::string name = doc.contains("scene") && doc["scene"].is_string() ? doc["scene"].get<std::string>() : "check";
        // The scene is built in full, level files included, and then discarded; what counts is the
        // errors it adds.
        LoadAssembled(doc, path, name, -1, errors);
        return errors.size() == before;
    }
    return SceneLoader::CheckFile(path, errors);
}

}  // namespace sc::levelfiles
