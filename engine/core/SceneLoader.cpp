/*
 * Turns scene and prefab JSON into object trees, and objects back into JSON. Text is checked for
 * nesting, parsed and walked by a Builder, which fills a Scene and gathers faults in a LoadContext
 * instead of stopping at the first. References wait as fixups until the whole tree stands, and a
 * load with any fault yields no scene or prefab. Cloning takes the same road: the object is saved
 * to JSON, built in a staging scene that is not live, and moved to its target scene only when
 * complete.
 */
#include "engine/core/SceneLoader.h"

#include <charconv>
#include <filesystem>
#include <map>

#include "engine/core/FileRead.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/TypeRegistry.h"

namespace sc {
namespace {

// "Name#k" → ("Name", k); an index too large for an int is -1, which picks nothing.
std::pair<std::string_view, int> SplitSegment(std::string_view seg) {
    // The last '#' counts, so "A#1#2" asks for the third object named "A#1". A tail that is not
    // all digits belongs to the name: "C#b" stays whole with index 0.
    size_t hash = seg.rfind('#');
    if (hash == std::string_view::npos) return {seg, 0};
    std::string_view digits = seg.substr(hash + 1);
    for (char c : digits)
        if (c < '0' || c > '9') return {seg, 0};
    int k = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), k);
    // from_chars fails both on an empty tail and on a number too large. "Crate#" means the first
    // Crate, while "Crate#99999999999" must not fall back to it.
    if (ec != std::errc() || end != digits.data() + digits.size()) k = digits.empty() ? 0 : -1;
    return {seg.substr(0, hash), k};
}

// Roots and child transforms share this search; nameOf turns a list item into its object. Objects
// being destroyed are passed over and use up no index.
template <class List, class NameOf>
GameObject* PickSegment(const List& list, std::string_view seg, NameOf nameOf) {
    auto [name, k] = SplitSegment(seg);
    if (k < 0) return nullptr;
    for (auto* item : list) {
        GameObject* g = nameOf(item);
        if (!g || g->IsDestroying() || g->name != name) continue;
        // For "Crate#1", k starts at 1: the first Crate lowers it to 0 and the second is returned.
        if (k-- == 0) return g;
    }
    return nullptr;
}

// Empty and "." segments are skipped, so "A//B" and "A/./B" lead to the same object and an empty
// rest gives back `from`. The walk ends with null at the first segment that matches nothing.
GameObject* WalkDown(GameObject* from, std::string_view rest) {
    while (from && !rest.empty()) {
        size_t slash = rest.find('/');
        std::string_view seg = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        if (seg.empty() || seg == ".") continue;
        from = PickSegment(from->transform()->children(), seg, [](Transform* t) { return t->gameObject(); });
    }
    return from;
}

// Unlike Scene::FindByPath, this knows "#k" and commits to one root. "/Crate/Lid" fails if the
// first Crate has no Lid, even when a second one does; that one needs "/Crate#1/Lid".
GameObject* FindInScene(const Scene& scene, std::string_view path) {
    if (path.starts_with("/")) path.remove_prefix(1);
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    GameObject* root = PickSegment(scene.RootObjects(), head, [](GameObject* g) { return g; });
    if (!root || slash == std::string_view::npos) return root;
    return WalkDown(root, path.substr(slash + 1));
}

GameObject* ResolveRelative(std::string_view path, GameObject* base) {
    // Outside a prefab instance a relative path has nothing to start from, so it does not resolve.
    if (!base) return nullptr;
    if (path == "." || path == "./") return base;
    // Callers send only "." or paths that start with "./", and "." has returned above, so there
    // are two characters to drop.
    path.remove_prefix(2);  // "./"
    return WalkDown(base, path);
}

// The library's message without its "[json.exception.x.n] " prefix.
std::string JsonReason(const Json::exception& e) {
    std::string what = e.what();
    size_t cut = what.find("] ");
    return cut == std::string::npos ? what : what.substr(cut + 2);
}

// Deepest brackets in `text`, stopping once past `limit` (strings skipped; malformed text is the
// parser's to report).
size_t JsonDepth(std::string_view text, size_t limit) {
    size_t depth = 0, deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size() && deepest <= limit; ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so that \" does not end the string early.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if ((c == ']' || c == '}') && depth > 0) {
            // Reached only with depth above 0, so a stray closing bracket cannot wrap the unsigned
            // count. The text [{"a": []}] has a deepest level of 3.
            --depth;
        }
    }
    return deepest;
}

bool ReadJsonFile(const std::string& file, Json& out, std::string& error) {
    FileReadResult read = ReadRegularFile(file, SceneLoader::kMaxFileBytes);
    if (!read.ok()) {
        // Only a missing file gets its message here; other failures keep the reader's own text.
        error = read.status == FileReadResult::Status::Missing ? file + ": cannot open (no such file)" : read.error;
        return false;
    }
    return SceneLoader::ParseJson(read.data, file, out, error);
}

// Gives an empty string when the key is absent or not a string, so lookups can compare names in
// malformed JSON without an exception.
std::string NameOf(const Json& o, const char* key) {
    auto it = o.find(key);
    return it != o.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// A new object key has to be added here or it is reported as unknown. "parent" and "overrides" are
// listed although they are legal only in some places; CheckKeys tests those places itself.
const std::set<std::string, std::less<>> kObjectKeys{"name", "tag",      "layer",    "active",   "position",
                                                     "rotation", "scale", "components", "children", "parent",
                                                     "prefab",   "overrides"};

// Walks the object JSON depth first, and the scene owns each object before its components and
// children are built. Faults go to the context and the walk goes on, so one run can report many;
// callers must look at the error list before they use the result. Path, depth, prefab stack and
// the context's file and base follow the descent and are put back on the way up.
class Builder {
public:
    Builder(Scene& scene, LoadContext& ctx) : scene_(scene), ctx_(ctx) {}

    // Builds one object JSON (maybe a prefab instance) under parent; `path` names it in faults.
    GameObject* Build(const Json& o, Transform* parent, const std::string& path, bool topLevel) {
        path_ = path;
        return BuildHere(o, parent, topLevel);
    }

    // Builds a prefab file on its own (checking it); faults name the file as the context does.
    GameObject* BuildPrefabDirect(const std::string& prefabPath) {
        // The outermost BuildInstance uses this flag up: it keeps the context's file name for this
        // prefab, while prefabs nested in it get the "(placed at ...)" text.
        direct_ = true;
        return Build(Json{{"prefab", prefabPath}}, nullptr, "root", false);
    }

private:
    // One JSON path for the whole build, grown and cut back as the builder descends, so that a
    // deep tree costs memory in proportion to its size, not to its depth squared.
    struct Step {
        // The length is taken before the key is added, and the destructor cuts the path back to
        // it, also when an exception leaves the scope. "root" with key ".children" and index 2
        // reads "root.children[2]" in between.
        Step(std::string& path, std::string_view key) : path_(path), size_(path.size()) { path_ += key; }
        Step(std::string& path, std::string_view key, size_t index) : Step(path, key) {
            path_ += '[';
            path_ += std::to_string(index);
            path_ += ']';
        }
        ~Step() { path_.resize(size_); }
        Step(const Step&) = delete;
        Step& operator=(const Step&) = delete;
        std::string& path_;
        size_t size_;
    };

    void Error(std::string_view key, const std::string& reason) { ctx_.Error(path_ + std::string(key), reason); }

    // Top-level objects, children and prefabs whose root is another instance all come through
    // here. A null result means that nothing was built and the reason has been reported.
    GameObject* BuildHere(const Json& o, Transform* parent, bool topLevel) {
        if (!o.is_object()) {
            Error("", "expected an object, got " + JsonTypeName(o));
            return nullptr;
        }
        // Children and nested prefabs both recurse through this method, so one counter bounds the
        // stack for both. A prefab with a plain root takes no level beyond that of its instance.
        if (depth_ >= SceneLoader::kMaxObjectDepth) {
            Error("", "objects nested too deep: more than " + std::to_string(SceneLoader::kMaxObjectDepth) +
                          " levels of children and prefabs");
            return nullptr;
        }
        ++depth_;
        CheckKeys(o, topLevel);
        if (topLevel && o.contains("parent")) {
            if (!o["parent"].is_string()) {
                Error(".parent", "expected a path");
            } else {
                std::string pp = o["parent"].get<std::string>();
                // Searches what has been built so far. If nothing is found, the object is still
                // built as a root, so its own faults show in the same run.
                GameObject* p = FindInScene(scene_, pp);
                if (!p)
                    Error(".parent", "parent \"" + pp + "\" not found (parents come before their children)");
                else
                    parent = p->transform();
            }
        }
        GameObject* go = o.contains("prefab") ? BuildInstance(o, parent) : BuildPlain(o, parent);
        --depth_;
        return go;
    }

    void CheckKeys(const Json& o, bool topLevel) {
        for (auto it = o.begin(); it != o.end(); ++it) {
            if (!kObjectKeys.count(it.key())) Error("." + it.key(), "unknown key of an object");
            if (it.key() == "parent" && !topLevel)
                Error(".parent", "only top-level objects name a parent; nest children instead");
            if (it.key() == "overrides" && !o.contains("prefab")) Error(".overrides", "overrides need a prefab");
        }
    }

    GameObject* BuildPlain(const Json& o, Transform* parent) {
        std::string name = "GameObject";
        if (!o.contains("name")) {
            Error("", "object without a name");
        } else if (!o["name"].is_string() || o["name"].get<std::string>().empty() ||
                   o["name"].get<std::string>().find('/') != std::string::npos) {
            Error(".name", "expected a non-empty name without '/'");
        } else {
            name = o["name"].get<std::string>();
        }
        // The order matters: the scene owns the object first, then it gets its parent, and only
        // then do the keys set its local position, rotation and scale.
        GameObject* go = scene_.Adopt(std::make_unique<GameObject>(name));
        if (parent) go->transform()->SetParent(parent, false);
        ApplyObjectKeys(o, go);
        // A component may refer to a child that does not exist yet, because references are
        // resolved only in the fixups.
        BuildComponents(o, go);
        BuildChildren(o, go);
        return go;
    }

    void BuildComponents(const Json& o, GameObject* go) {
        if (!o.contains("components")) return;
        const Json& cs = o["components"];
        if (!cs.is_array()) return Error(".components", "expected an array");
        for (size_t i = 0; i < cs.size(); ++i) {
            Step at(path_, ".components", i);
            BuildComponent(cs[i], go);
        }
    }

    void BuildChildren(const Json& o, GameObject* go) {
        if (!o.contains("children")) return;
        const Json& ch = o["children"];
        if (!ch.is_array()) return Error(".children", "expected an array");
        for (size_t i = 0; i < ch.size(); ++i) {
            Step at(path_, ".children", i);
            BuildHere(ch[i], go->transform(), false);
        }
    }

    // Keys that are absent leave the new object's own defaults in place. A key with a bad value is
    // reported and the remaining keys are still applied.
    void ApplyObjectKeys(const Json& o, GameObject* go) {
        if (o.contains("tag")) {
            if (!o["tag"].is_string()) {
                Error(".tag", "expected a tag name");
            } else {
                std::string t = o["tag"].get<std::string>();
                if (!ProjectSettings::Get().HasTag(t)) Error(".tag", "unknown tag \"" + t + "\" (add it to content/project.json)");
                go->tag = t;
            }
        }
        if (o.contains("layer")) {
            // NameToLayer gives a negative number for a name it does not know, and such a name
            // ends in the error below.
            const Json& l = o["layer"];
            // Read as unsigned first: a number past the int range must not wrap into 0-31.
            if (l.is_number_unsigned() ? l.get<std::uint64_t>() < 32
                                       : l.is_number_integer() && l.get<std::int64_t>() >= 0 && l.get<std::int64_t>() < 32) {
                go->layer = static_cast<int>(l.get<std::int64_t>());
            } else if (l.is_string() && LayerMask::NameToLayer(l.get<std::string>()) >= 0) {
                go->layer = LayerMask::NameToLayer(l.get<std::string>());
            } else {
                Error(".layer", "expected a layer number 0-31 or a layer name");
            }
        }
        if (o.contains("active")) {
            if (!o["active"].is_boolean())
                Error(".active", "expected true or false");
            else
                go->SetActive(o["active"].get<bool>());
        }
        Transform* t = go->transform();
        if (o.contains("position")) {
            Vector3 v;
            FieldCodec<Vector3>::Load(o["position"], v, ctx_, path_ + ".position");
            t->SetLocalPosition(v);
        }
        if (o.contains("rotation")) {
            Quaternion q;
            FieldCodec<Quaternion>::Load(o["rotation"], q, ctx_, path_ + ".rotation");
            t->SetLocalRotation(q);
        }
        if (o.contains("scale")) {
            // The codec leaves v alone on a fault, so a bad scale falls back to one on each axis.
            Vector3 v = Vector3::one();
            FieldCodec<Vector3>::Load(o["scale"], v, ctx_, path_ + ".scale");
            t->SetLocalScale(v);
        }
    }

    void BuildComponent(const Json& c, GameObject* go) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
            Error("", "expected {\"type\": ..., \"fields\": {...}}");
            return;
        }
        for (auto it = c.begin(); it != c.end(); ++it)
            if (it.key() != "type" && it.key() != "fields" && it.key() != "enabled")
                Error("." + it.key(), "unknown key of a component");
        std::string type = c["type"].get<std::string>();
        // An unknown type is reported and left out; the object's other components are still built.
        const TypeInfo* info = TypeRegistry::Instance().Find(type);
        if (!info) {
            Error(".type", "unknown component type \"" + type + "\"");
            return;
        }
        auto comp = info->create();
        Component* raw = comp.get();
        // Attached before its fields load. The component stays at the same address from here on,
        // which the fixups queued by its reference fields depend on.
        go->Attach(std::move(comp));
        if (c.contains("enabled")) {
            if (!c["enabled"].is_boolean())
                Error(".enabled", "expected true or false");
            else
                raw->SetEnabled(c["enabled"].get<bool>());
        }
        // The registry entry's own loader reads the fields. Without "fields" the component keeps
        // the values it was created with.
        if (c.contains("fields")) {
            if (!c["fields"].is_object())
                Error(".fields", "expected an object");
            else
                info->load(*raw, c["fields"], ctx_, path_ + ".fields");
        }
    }

    // Finds the object JSON at "./A/B" inside a prefab tree.
    static Json* FindInPrefabJson(Json& root, std::string_view rel) {
        // Works on the JSON before anything is built, with the same "#k" rule as live paths:
        // "./Crate#1" is the second child named Crate. Children match by the name written in this
        // tree, so a nested instance without its own "name" is not found by the name in its prefab
        // file. The returned pointer leads into root and lasts only while root is not
        // restructured.
        if (rel == "." || rel == "./") return &root;
        if (!rel.starts_with("./")) return nullptr;
        rel.remove_prefix(2);
        Json* cur = &root;
        while (!rel.empty()) {
            size_t slash = rel.find('/');
            std::string_view seg = rel.substr(0, slash);
            rel = slash == std::string_view::npos ? std::string_view() : rel.substr(slash + 1);
            if (seg.empty()) continue;
            auto [name, k] = SplitSegment(seg);
            if (k < 0) return nullptr;
            Json* next = nullptr;
            if (cur->contains("children") && (*cur)["children"].is_array())
                for (auto& ch : (*cur)["children"])
                    if (ch.is_object() && NameOf(ch, "name") == name && k-- == 0) {
                        next = &ch;
                        break;
                    }
            if (!next) return nullptr;
            cur = next;
        }
        return cur;
    }

    // The prefab's JSON is patched first, with the overrides and then the instance's own keys, and
    // built afterwards, so the prefab's components load their final values in one go.
    GameObject* BuildInstance(const Json& o, Transform* parent) {
        if (!o["prefab"].is_string()) {
            Error(".prefab", "expected a prefab file path");
            return nullptr;
        }
        std::string prefabPath = o["prefab"].get<std::string>();
        // The stack holds the prefabs open around this one, so A inside B inside A is caught while
        // two As side by side are fine, each being popped when done. The size test also ends a
        // chain once 17 are open.
        if (std::count(stack_.begin(), stack_.end(), prefabPath) || stack_.size() > 16) {
            Error(".prefab", "prefab \"" + prefabPath + "\" contains itself");
            return nullptr;
        }
        Json doc;
        std::string err;
        if (!LoadPrefabJson(prefabPath, doc, err)) {
            Error(".prefab", "bad prefab: " + err);
            return nullptr;
        }
        // doc is this call's own copy, so moving its root out and patching it leaves the cached
        // file as it was for the next instance.
        Json root = std::move(doc["root"]);
        if (o.contains("overrides")) ApplyOverrides(o["overrides"], root, prefabPath);
        // These values replace the prefab's whole. "components" and "children" are not in the list
        // because the instance's entries are added to the prefab's, further down.
        for (const char* k : {"name", "tag", "layer", "active", "position", "rotation", "scale"})
            if (o.contains(k)) root[k] = o[k];
        for (const char* k : {"components", "children"})
            if (o.contains(k) && !o[k].is_array()) Error(std::string(".") + k, "expected an array");

        // Faults inside the prefab name the prefab file, and where it was placed.
        std::string savedFile = ctx_.file;
        GameObject* savedBase = ctx_.base;
        // Open Steps refer to path_ itself and cut it back by length, so the old text has to be
        // back in it before this method returns.
        std::string savedPath = std::move(path_);
        // Reads like "crate.json (placed at level.json: objects[3])", and a nested prefab wraps
        // the text once more. Reference errors that come later keep it, because their location is
        // copied when they are queued.
        ctx_.file = direct_ ? savedFile : prefabPath + " (placed at " + savedFile + ": " + savedPath + ")";
        direct_ = false;
        stack_.push_back(prefabPath);
        path_ = "root";
        GameObject* go = BuildPrefabRoot(root, parent);
        stack_.pop_back();
        ctx_.file = std::move(savedFile);
        path_ = std::move(savedPath);
        // Components and children the instance adds come after the prefab's own; their faults are
        // this file's, at this path. Their "./" references start at the instance root.
        if (go) {
            ctx_.base = go;
            BuildComponents(o, go);
            BuildChildren(o, go);
        }
        // BuildPrefabRoot sets the base as well, so the outer instance's base is put back here
        // whether or not an object was built.
        ctx_.base = savedBase;
        return go;
    }

    void ApplyOverrides(const Json& ov, Json& root, const std::string& prefabPath) {
        if (!ov.is_object()) return Error(".overrides", "expected {\"./Child\": {\"Type\": {fields}}}");
        for (auto it = ov.begin(); it != ov.end(); ++it) {
            Step at(path_, ".overrides[\"" + it.key() + "\"]");
            Json* target = FindInPrefabJson(root, it.key());
            if (!target) {
                Error("", "no object \"" + it.key() + "\" in prefab " + prefabPath);
                continue;
            }
            if (!it.value().is_object()) {
                Error("", "expected {\"Type\": {fields}}");
                continue;
            }
            for (auto ct = it.value().begin(); ct != it.value().end(); ++ct) {
                // The first component of the named type takes the override; a second one of that
                // type on the same object cannot be addressed.
                Json* comp = nullptr;
                if (target->contains("components") && (*target)["components"].is_array())
                    for (auto& c : (*target)["components"])
                        if (c.is_object() && NameOf(c, "type") == ct.key()) {
                            comp = &c;
                            break;
                        }
                if (!comp) {
                    Error("." + ct.key(), "the prefab's object has no component " + ct.key());
                    continue;
                }
                if (!ct.value().is_object()) {
                    Error("." + ct.key(), "expected an object of fields");
                    continue;
                }
                // Operator [] adds "fields" when it is missing, and anything that is not an object
                // is replaced by an empty one. The merge goes key by key: {"a": 1, "b": 2} in the
                // prefab with {"b": 5} here loads a = 1 and b = 5. A nested value is replaced
                // whole.
                Json& fields = (*comp)["fields"];
                if (!fields.is_object()) fields = Json::object();
                for (auto f = ct.value().begin(); f != ct.value().end(); ++f) fields[f.key()] = f.value();
            }
        }
    }

    GameObject* BuildPrefabRoot(Json& root, Transform* parent) {
        // The instance root is the base for "./" references within it; nested
        // prefab instances get their own base.
        if (root.contains("prefab")) return BuildHere(root, parent, false);
        CheckKeys(root, false);
        // Build the root first so the base exists before its components load.
        Json components = root.contains("components") ? std::move(root["components"]) : Json::array();
        Json children = root.contains("children") ? std::move(root["children"]) : Json::array();
        // Taken out so that BuildPlain makes only the bare root. Left in, the components would
        // load while the base still belonged to the surrounding instance.
        root.erase("components");
        root.erase("children");
        GameObject* go = BuildPlain(root, parent);
        // References read from here on copy this base, so "./Lid" means the Lid under this very
        // instance.
        ctx_.base = go;
        if (!components.is_array()) {
            Error(".components", "expected an array");
        } else {
            for (size_t i = 0; i < components.size(); ++i) {
                Step at(path_, ".components", i);
                BuildComponent(components[i], go);
            }
        }
        if (!children.is_array()) {
            Error(".children", "expected an array");
        } else {
            for (size_t i = 0; i < children.size(); ++i) {
                Step at(path_, ".children", i);
                BuildHere(children[i], go->transform(), false);
            }
        }
        return go;
    }

    // On success doc is a copy that the caller may change. Only files of the right shape enter the
    // cache, which is keyed by the path as written, so a faulty file is read and reported again at
    // each use.
    bool LoadPrefabJson(const std::string& prefabPath, Json& doc, std::string& err) {
        auto it = cache_.find(prefabPath);
        if (it != cache_.end()) {
            doc = it->second;
            return true;
        }
        if (!ReadJsonFile(SceneLoader::ResolveContentPath(prefabPath), doc, err)) return false;
        if (!doc.is_object() || !doc.contains("root") || !doc["root"].is_object()) {
            err = prefabPath + ": a prefab file is {\"prefab\": name, \"root\": {object}}";
            return false;
        }
        cache_[prefabPath] = doc;
        return true;
    }

    Scene& scene_;
    LoadContext& ctx_;
    std::string path_;
    size_t depth_ = 0;
    // Prefab paths now being built, the outermost first.
    std::vector<std::string> stack_;
    // Lives as long as the Builder, so a prefab placed many times in one scene is read from disk
    // once.
    std::map<std::string, Json> cache_;
    bool direct_ = false;
};

// A fault the checks above did not foresee (the JSON library throws for a value it cannot
// convert) is one more fault of the file, never the end of the program.
template <class F>
void RunGuarded(LoadContext& ctx, F&& build) {
    // Only JSON library exceptions are caught. One of them skips the code that puts the context
    // back, so ctx.file still names the file that was being read. Whatever stood after the throw,
    // the fixups included, does not run.
    try {
        build();
    } catch (const Json::exception& e) {
        ctx.ErrorAt(ctx.file, "cannot be read: " + JsonReason(e));
    }
}

// The "./" form starts at the instance root; any other path starts at the scene's roots.
GameObject* ResolveInScene(const Scene& scene, std::string_view path, GameObject* base) {
    if (path.starts_with("./") || path == ".") return ResolveRelative(path, base);
    return FindInScene(scene, path);
}

// Moves a built subtree from a staging scene into a live one and wakes it.
GameObject* Commit(Scene& staging, GameObject* root, Scene& target, Transform* parent) {
    // A scene's list is flat, so each object of the subtree has to change owner on its own. The
    // parent links in the transforms are not touched by the move.
    for (GameObject* g : root->Subtree()) {
        auto owned = staging.Release(g);
        // Adopt wakes a root at once; wake the whole tree only once it is in place.
        target.Adopt(std::move(owned));
    }
    if (parent) root->transform()->SetParent(parent, true);
    return root;
}

}  // namespace

// ---- Prefab -----------------------------------------------------------------------------------

std::shared_ptr<Prefab> Prefab::Load(const std::string& path, std::string& error) {
    Json doc;
    if (!ReadJsonFile(SceneLoader::ResolveContentPath(path), doc, error)) return nullptr;
    if (!doc.is_object() || !doc.contains("root") || !doc["root"].is_object()) {
        error = path + ": a prefab file is {\"prefab\": name, \"root\": {object}}";
        return nullptr;
    }
    // Check it builds now, so a broken prefab fails the scene that names it.
    std::vector<std::string> errors;
    // Exists only for the check: the objects built in it go away when this function returns. The
    // resolver refers to it, so the fixups have to run before then.
    Scene staging("prefab-check");
    LoadContext ctx;
    ctx.file = path;
    ctx.errors = &errors;
    ctx.resolve = [&](std::string_view p, GameObject* base) { return ResolveInScene(staging, p, base); };
    Builder b(staging, ctx);
    // Wrapped as an instance, so the prefab passes through the same steps as when a scene places
    // it, including the test for a prefab that contains itself.
    Json wrapper{{"prefab", path}};
    RunGuarded(ctx, [&] {
        b.Build(wrapper, nullptr, "root", false);
        ctx.RunFixups();
    });
    if (!errors.empty()) {
        // The caller has room for one message, so only the first fault is passed on.
        error = errors.front();
        return nullptr;
    }
    auto p = std::make_shared<Prefab>();
    p->path_ = path;
    // Keeps the root as the file wrote it, not the objects built for the check.
    p->root_ = std::make_shared<const Json>(doc["root"]);
    return p;
}

// ---- SceneLoader ------------------------------------------------------------------------------

bool SceneLoader::ParseJson(std::string_view text, const std::string& file, Json& out, std::string& error) {
    // Checked before parsing: copying or printing a deeper document would overflow the stack.
    if (JsonDepth(text, kMaxJsonDepth) > kMaxJsonDepth) {
        error = file + ": nested too deep: more than " + std::to_string(kMaxJsonDepth) + " levels of arrays and objects";
        return false;
    }
    try {
        out = Json::parse(text);
    } catch (const Json::exception& e) {
        error = file + ": not valid JSON: " + JsonReason(e);
        return false;
    }
    return true;
}

// A leading '/' marks an absolute path, which is kept. Otherwise "scenes/a.json" becomes the
// content folder followed by "/scenes/a.json".
std::string SceneLoader::ResolveContentPath(const std::string& path) {
    if (path.starts_with("/")) return path;
    return ProjectSettings::ContentDir() + "/" + path;
}

std::unique_ptr<Scene> SceneLoader::LoadJson(const Json& doc, const std::string& file, const std::string& sceneName,
                                             int buildIndex, std::vector<std::string>& errors) {
    // The list may already hold faults from elsewhere, so success is judged by whether it grew.
    size_t before = errors.size();
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
        errors.push_back(file + ": a scene file is {\"scene\": name, \"objects\": [...]}");
        return nullptr;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "scene" && it.key() != "objects") errors.push_back(file + ": " + it.key() + ": unknown key of a scene");
    auto scene = std::make_unique<Scene>(sceneName, buildIndex);
    LoadContext ctx;
    ctx.file = file;
    ctx.errors = &errors;
    // The resolver keeps this plain pointer. It is used only while fixups run below, when `scene`
    // still owns the object.
    Scene* raw = scene.get();
    ctx.resolve = [raw](std::string_view p, GameObject* base) { return ResolveInScene(*raw, p, base); };
    Builder b(*scene, ctx);
    const Json& objs = doc["objects"];
    RunGuarded(ctx, [&] {
        // All objects are built before the first fixup, so a reference may name an object later in
        // the file; only "parent" has to look backwards.
        for (size_t i = 0; i < objs.size(); ++i) b.Build(objs[i], nullptr, "objects[" + std::to_string(i) + "]", true);
        ctx.RunFixups();
    });
    // One fault discards the whole scene, and its owner frees what was built.
    if (errors.size() != before) return nullptr;
    // The scene is not live at this point: none of its components has been registered with the
    // engine and no object has been woken.
    return scene;
}

std::unique_ptr<Scene> SceneLoader::LoadFile(const std::string& path, const std::string& sceneName, int buildIndex,
                                             std::vector<std::string>& errors) {
    Json doc;
    std::string err;
    if (!ReadJsonFile(ResolveContentPath(path), doc, err)) {
        errors.push_back(err);
        return nullptr;
    }
    // Faults in the content name the path as the caller gave it, not the resolved one.
    return LoadJson(doc, path, sceneName, buildIndex, errors);
}

bool SceneLoader::CheckFile(const std::string& path, std::vector<std::string>& errors) {
    size_t before = errors.size();
    Json doc;
    std::string err;
    if (!ReadJsonFile(path, doc, err)) {
        errors.push_back(err);
        return false;
    }
    // A "root" key marks a prefab; any other document is judged as a scene.
    if (doc.is_object() && doc.contains("root")) {
        Scene staging("check");
        LoadContext ctx;
        ctx.file = path;
        ctx.errors = &errors;
        ctx.resolve = [&](std::string_view p, GameObject* base) { return ResolveInScene(staging, p, base); };
        Builder b(staging, ctx);
        for (auto it = doc.begin(); it != doc.end(); ++it)
            if (it.key() != "prefab" && it.key() != "root") errors.push_back(path + ": " + it.key() + ": unknown key of a prefab");
        // Paths on a command line are the user's own, not under the content folder.
        RunGuarded(ctx, [&] {
            // Made absolute because the Builder sends it through ResolveContentPath, which leaves
            // a path with a leading '/' alone.
            b.BuildPrefabDirect(std::filesystem::absolute(path).string());
            ctx.RunFixups();
        });
    } else {
        std::string name = doc.is_object() && doc.contains("scene") && doc["scene"].is_string() ? doc["scene"].get<std::string>() : "check";
        // The returned scene is dropped at once; only the entries it added to errors matter.
        LoadJson(doc, path, name, -1, errors);
    }
    return errors.size() == before;
}

// The name "town" reads "scenes/town.scene.json" under the content folder.
SceneSource SceneLoader::FileSource() {
    return [](const std::string& name, int index, std::vector<std::string>& errors) {
        return LoadFile("scenes/" + name + ".scene.json", name, index, errors);
    };
}

// Scenes are searched in the engine's order and the first match wins, so a path that exists in two
// of them gives the object from the earlier one.
GameObject* SceneLoader::FindLive(std::string_view path) {
    for (Scene* s : Engine::Current().LoadedScenes())
        if (GameObject* g = FindInScene(*s, path)) return g;
    return nullptr;
}

// Writes the form that Builder reads, leaving out tag, layer, active and scale when they have
// their defaults. Links to prefabs are not kept: an instance is saved as plain objects with their
// present values.
Json SceneLoader::SaveObject(GameObject* go) {
    Json o;
    o["name"] = go->name;
    if (go->tag != "Untagged") o["tag"] = go->tag;
    if (go->layer != 0) o["layer"] = go->layer;
    if (!go->activeSelf()) o["active"] = false;
    SaveContext sc;
    Transform* t = go->transform();
    o["position"] = FieldCodec<Vector3>::Save(t->localPosition(), sc);
    o["rotation"] = FieldCodec<Quaternion>::Save(t->localRotation(), sc);
    if (t->localScale() != Vector3::one()) o["scale"] = FieldCodec<Vector3>::Save(t->localScale(), sc);
    Json comps = Json::array();
    for (auto& c : go->components()) {
        // The transform is in the component list too, but position, rotation and scale above
        // already cover it.
        if (c.get() == t || c->IsDestroying()) continue;
        const TypeInfo* info = TypeRegistry::Instance().InfoOf(*c);
        // A type without a registry entry could not be created on load, so its component is left
        // out without a message.
        if (!info) continue;
        Json cj{{"type", info->name}};
        if (!c->enabled()) cj["enabled"] = false;
        cj["fields"] = info->save(*c);
        comps.push_back(cj);
    }
    if (!comps.empty()) o["components"] = comps;
    Json ch = Json::array();
    for (Transform* c : t->children())
        if (!c->gameObject()->IsDestroying()) ch.push_back(SaveObject(c->gameObject()));
    if (!ch.empty()) o["children"] = ch;
    return o;
}

// ---- Instantiate ------------------------------------------------------------------------------

static GameObject* BuildClone(const Json& objectJson, const std::string& file, const std::string& remapFrom,
                              Transform* parent) {
    Engine& e = Engine::Current();
    // Building apart from the live scenes means that a failed clone leaves them untouched; its
    // half-built objects go away with staging.
    Scene staging("instantiate");
    std::vector<std::string> errors;
    LoadContext ctx;
    ctx.file = file;
    ctx.errors = &errors;
    // Declared ahead of the resolver, which reads it by reference. Build has set it by the time
    // the fixups ask for it.
    GameObject* root = nullptr;
    // With remapFrom "/Car", the path "/Car/Door" walks "/Door" down from the clone, the empty
    // first segment being skipped. "/Carport" is not remapped, because the character after the
    // prefix is not a slash.
    ctx.resolve = [&](std::string_view p, GameObject* base) -> GameObject* {
        if (p.starts_with("./") || p == ".") return ResolveRelative(p, base ? base : root);
        // References into the original's own subtree point into the clone instead.
        if (!remapFrom.empty() && (p == remapFrom || (p.starts_with(remapFrom) && p.size() > remapFrom.size() &&
                                                      p[remapFrom.size()] == '/')))
            return WalkDown(root, p.substr(remapFrom.size()));
        // Targets outside the original's tree are looked up in the loaded scenes, so the clone
        // points at the same paths there as the original.
        return SceneLoader::FindLive(p);
    };
    Builder b(staging, ctx);
    RunGuarded(ctx, [&] {
        root = b.Build(objectJson, nullptr, "root", false);
        ctx.RunFixups();
    });
    // The faults go to the log, and the caller sees only the null.
    if (!errors.empty() || !root) {
        Log::Error("Instantiate of " + file + " failed:");
        for (auto& er : errors) Log::Error("  " + er);
        return nullptr;
    }
    // The clone joins its parent's scene, or the active one when there is no parent or the parent
    // has no scene.
    Scene& target = parent && parent->gameObject()->scene() ? *parent->gameObject()->scene() : e.ActiveScene();
    // Keep the clone asleep until it has its parent, then wake it in one go.
    bool wasActive = root->activeSelf();
    // Adopt refreshes a root as it arrives in a live scene, which for an active root would come
    // before its children had been moved.
    root->SetActive(false);
    Commit(staging, root, target, nullptr);
    if (parent) root->transform()->SetParent(parent, false);
    root->SetActive(wasActive);
    if (wasActive && !root->activeInHierarchy()) {
        // parent inactive: stays asleep until the parent shows
    }
    return root;
}

GameObject* Instantiate(GameObject* original, Transform* parent) {
    if (!original) return nullptr;
    // The copy goes through JSON, so the clone receives only what SaveObject writes; anything else
    // starts as its type creates it.
    Json j = SceneLoader::SaveObject(original);
    // The prefix comes from the same function that writes reference paths, so the two can be
    // compared as text.
    GameObject* g = BuildClone(j, "clone of " + original->Path(), ObjectPathForSave(original), parent);
    if (g) g->name = original->name + "(Clone)";
    // Without a parent the saved local values would count as world values: an original at local x
    // = 2 under an unrotated, unscaled parent at x = 10 would land at 2, not 12. The world pose is
    // therefore copied over.
    if (g && !parent) g->transform()->SetPositionAndRotation(original->transform()->position(), original->transform()->rotation());
    return g;
}

GameObject* Instantiate(GameObject* original, Vector3 position, Quaternion rotation, Transform* parent) {
    GameObject* g = Instantiate(original, parent);
    // Replaces the pose taken from the original. It is set after BuildClone has restored the
    // clone's active state, not before.
    if (g) g->transform()->SetPositionAndRotation(position, rotation);
    return g;
}

GameObject* Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation, Transform* parent) {
    // Only the path is used here, so each call reads the prefab file again.
    Json wrapper{{"prefab", prefab.Path()}};
    // The empty remapFrom turns remapping off, since there is no live original; "./" references
    // start at the base set for the instance.
    GameObject* g = BuildClone(wrapper, prefab.Path(), "", parent);
    if (g) g->transform()->SetPositionAndRotation(position, rotation);
    return g;
}

}  // namespace sc
