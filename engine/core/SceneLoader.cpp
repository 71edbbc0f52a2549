#include "engine/core/SceneLoader.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/ProjectSettings.h"
#include "engine/core/TypeRegistry.h"

namespace sc {
namespace {

// "Name#k" → ("Name", k)
std::pair<std::string_view, int> SplitSegment(std::string_view seg) {
    size_t hash = seg.rfind('#');
    if (hash == std::string_view::npos) return {seg, 0};
    int k = 0;
    for (size_t i = hash + 1; i < seg.size(); ++i) {
        if (seg[i] < '0' || seg[i] > '9') return {seg, 0};
        k = k * 10 + (seg[i] - '0');
    }
    return {seg.substr(0, hash), k};
}

template <class List, class NameOf>
GameObject* PickSegment(const List& list, std::string_view seg, NameOf nameOf) {
    auto [name, k] = SplitSegment(seg);
    for (auto* item : list) {
        GameObject* g = nameOf(item);
        if (!g || g->IsDestroying() || g->name != name) continue;
        if (k-- == 0) return g;
    }
    return nullptr;
}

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

GameObject* FindInScene(const Scene& scene, std::string_view path) {
    if (path.starts_with("/")) path.remove_prefix(1);
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    GameObject* root = PickSegment(scene.RootObjects(), head, [](GameObject* g) { return g; });
    if (!root || slash == std::string_view::npos) return root;
    return WalkDown(root, path.substr(slash + 1));
}

GameObject* ResolveRelative(std::string_view path, GameObject* base) {
    if (!base) return nullptr;
    if (path == "." || path == "./") return base;
    path.remove_prefix(2);  // "./"
    return WalkDown(base, path);
}

bool ReadJsonFile(const std::string& file, Json& out, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = file + ": cannot open";
        return false;
    }
    try {
        out = Json::parse(in);
    } catch (const Json::parse_error& e) {
        std::string what = e.what();
        error = file + ": not valid JSON: " + what.substr(what.find(']') == std::string::npos ? 0 : what.find(']') + 2);
        return false;
    }
    return true;
}

const std::set<std::string, std::less<>> kObjectKeys{"name", "tag",      "layer",    "active",   "position",
                                                     "rotation", "scale", "components", "children", "parent",
                                                     "prefab",   "overrides"};

class Builder {
public:
    Builder(Scene& scene, LoadContext& ctx) : scene_(scene), ctx_(ctx) {}

    // Builds one object JSON (maybe a prefab instance) under parent.
    GameObject* Build(const Json& o, Transform* parent, const std::string& path, bool topLevel) {
        if (!o.is_object()) {
            ctx_.Error(path, "expected an object, got " + JsonTypeName(o));
            return nullptr;
        }
        CheckKeys(o, path, topLevel);
        if (topLevel && o.contains("parent")) {
            if (!o["parent"].is_string()) {
                ctx_.Error(path + ".parent", "expected a path");
            } else {
                std::string pp = o["parent"].get<std::string>();
                GameObject* p = FindInScene(scene_, pp);
                if (!p)
                    ctx_.Error(path + ".parent", "parent \"" + pp + "\" not found (parents come before their children)");
                else
                    parent = p->transform();
            }
        }
        if (o.contains("prefab")) return BuildInstance(o, parent, path);
        return BuildPlain(o, parent, path);
    }

    // Builds a prefab file on its own (checking it); faults name the file as the context does.
    GameObject* BuildPrefabDirect(const std::string& prefabPath) {
        direct_ = true;
        return Build(Json{{"prefab", prefabPath}}, nullptr, "root", false);
    }

private:
    void CheckKeys(const Json& o, const std::string& path, bool topLevel) {
        for (auto it = o.begin(); it != o.end(); ++it) {
            if (!kObjectKeys.count(it.key())) ctx_.Error(path + "." + it.key(), "unknown key of an object");
            if (it.key() == "parent" && !topLevel)
                ctx_.Error(path + ".parent", "only top-level objects name a parent; nest children instead");
            if (it.key() == "overrides" && !o.contains("prefab"))
                ctx_.Error(path + ".overrides", "overrides need a prefab");
        }
    }

    GameObject* BuildPlain(const Json& o, Transform* parent, const std::string& path) {
        std::string name = "GameObject";
        if (!o.contains("name")) {
            ctx_.Error(path, "object without a name");
        } else if (!o["name"].is_string() || o["name"].get<std::string>().empty() ||
                   o["name"].get<std::string>().find('/') != std::string::npos) {
            ctx_.Error(path + ".name", "expected a non-empty name without '/'");
        } else {
            name = o["name"].get<std::string>();
        }
        GameObject* go = scene_.Adopt(std::make_unique<GameObject>(name));
        if (parent) go->transform()->SetParent(parent, false);
        ApplyObjectKeys(o, go, path);

        if (o.contains("components")) {
            const Json& cs = o["components"];
            if (!cs.is_array()) {
                ctx_.Error(path + ".components", "expected an array");
            } else {
                for (size_t i = 0; i < cs.size(); ++i) BuildComponent(cs[i], go, path + ".components[" + std::to_string(i) + "]");
            }
        }
        BuildChildren(o, go, path);
        return go;
    }

    void BuildChildren(const Json& o, GameObject* go, const std::string& path) {
        if (!o.contains("children")) return;
        const Json& ch = o["children"];
        if (!ch.is_array()) return ctx_.Error(path + ".children", "expected an array");
        for (size_t i = 0; i < ch.size(); ++i)
            Build(ch[i], go->transform(), path + ".children[" + std::to_string(i) + "]", false);
    }

    void ApplyObjectKeys(const Json& o, GameObject* go, const std::string& path) {
        if (o.contains("tag")) {
            if (!o["tag"].is_string()) {
                ctx_.Error(path + ".tag", "expected a tag name");
            } else {
                std::string t = o["tag"].get<std::string>();
                if (!ProjectSettings::Get().HasTag(t))
                    ctx_.Error(path + ".tag", "unknown tag \"" + t + "\" (add it to content/project.json)");
                go->tag = t;
            }
        }
        if (o.contains("layer")) {
            const Json& l = o["layer"];
            if (l.is_number_integer() && l.get<int>() >= 0 && l.get<int>() < 32) {
                go->layer = l.get<int>();
            } else if (l.is_string() && LayerMask::NameToLayer(l.get<std::string>()) >= 0) {
                go->layer = LayerMask::NameToLayer(l.get<std::string>());
            } else {
                ctx_.Error(path + ".layer", "expected a layer number 0-31 or a layer name");
            }
        }
        if (o.contains("active")) {
            if (!o["active"].is_boolean())
                ctx_.Error(path + ".active", "expected true or false");
            else
                go->SetActive(o["active"].get<bool>());
        }
        Transform* t = go->transform();
        if (o.contains("position")) {
            Vector3 v;
            FieldCodec<Vector3>::Load(o["position"], v, ctx_, path + ".position");
            t->SetLocalPosition(v);
        }
        if (o.contains("rotation")) {
            Quaternion q;
            FieldCodec<Quaternion>::Load(o["rotation"], q, ctx_, path + ".rotation");
            t->SetLocalRotation(q);
        }
        if (o.contains("scale")) {
            Vector3 v = Vector3::one();
            FieldCodec<Vector3>::Load(o["scale"], v, ctx_, path + ".scale");
            t->SetLocalScale(v);
        }
    }

    void BuildComponent(const Json& c, GameObject* go, const std::string& path) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
            ctx_.Error(path, "expected {\"type\": ..., \"fields\": {...}}");
            return;
        }
        for (auto it = c.begin(); it != c.end(); ++it)
            if (it.key() != "type" && it.key() != "fields" && it.key() != "enabled")
                ctx_.Error(path + "." + it.key(), "unknown key of a component");
        std::string type = c["type"].get<std::string>();
        const TypeInfo* info = TypeRegistry::Instance().Find(type);
        if (!info) {
            ctx_.Error(path + ".type", "unknown component type \"" + type + "\"");
            return;
        }
        auto comp = info->create();
        Component* raw = comp.get();
        go->Attach(std::move(comp));
        if (c.contains("enabled")) {
            if (!c["enabled"].is_boolean())
                ctx_.Error(path + ".enabled", "expected true or false");
            else
                raw->SetEnabled(c["enabled"].get<bool>());
        }
        if (c.contains("fields")) {
            if (!c["fields"].is_object())
                ctx_.Error(path + ".fields", "expected an object");
            else
                info->load(*raw, c["fields"], ctx_, path + ".fields");
        }
    }

    // Finds the object JSON at "./A/B" inside a prefab tree.
    static Json* FindInPrefabJson(Json& root, std::string_view rel) {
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
            Json* next = nullptr;
            if (cur->contains("children") && (*cur)["children"].is_array())
                for (auto& ch : (*cur)["children"])
                    if (ch.is_object() && ch.value("name", "") == name && k-- == 0) {
                        next = &ch;
                        break;
                    }
            if (!next) return nullptr;
            cur = next;
        }
        return cur;
    }

    GameObject* BuildInstance(const Json& o, Transform* parent, const std::string& path) {
        if (!o["prefab"].is_string()) {
            ctx_.Error(path + ".prefab", "expected a prefab file path");
            return nullptr;
        }
        std::string prefabPath = o["prefab"].get<std::string>();
        if (std::count(stack_.begin(), stack_.end(), prefabPath) || stack_.size() > 16) {
            ctx_.Error(path + ".prefab", "prefab \"" + prefabPath + "\" contains itself");
            return nullptr;
        }
        Json doc;
        std::string err;
        if (!LoadPrefabJson(prefabPath, doc, err)) {
            ctx_.Error(path + ".prefab", "bad prefab: " + err);
            return nullptr;
        }
        Json root = doc["root"];
        if (o.contains("overrides")) {
            const Json& ov = o["overrides"];
            if (!ov.is_object()) {
                ctx_.Error(path + ".overrides", "expected {\"./Child\": {\"Type\": {fields}}}");
            } else {
                for (auto it = ov.begin(); it != ov.end(); ++it) {
                    std::string op = path + ".overrides[\"" + it.key() + "\"]";
                    Json* target = FindInPrefabJson(root, it.key());
                    if (!target) {
                        ctx_.Error(op, "no object \"" + it.key() + "\" in prefab " + prefabPath);
                        continue;
                    }
                    if (!it.value().is_object()) {
                        ctx_.Error(op, "expected {\"Type\": {fields}}");
                        continue;
                    }
                    for (auto ct = it.value().begin(); ct != it.value().end(); ++ct) {
                        Json* comp = nullptr;
                        if (target->contains("components") && (*target)["components"].is_array())
                            for (auto& c : (*target)["components"])
                                if (c.is_object() && c.value("type", "") == ct.key()) {
                                    comp = &c;
                                    break;
                                }
                        if (!comp) {
                            ctx_.Error(op + "." + ct.key(), "the prefab's object has no component " + ct.key());
                            continue;
                        }
                        if (!ct.value().is_object()) {
                            ctx_.Error(op + "." + ct.key(), "expected an object of fields");
                            continue;
                        }
                        Json& fields = (*comp)["fields"];
                        if (!fields.is_object()) fields = Json::object();
                        for (auto f = ct.value().begin(); f != ct.value().end(); ++f) fields[f.key()] = f.value();
                    }
                }
            }
        }
        for (const char* k : {"name", "tag", "layer", "active", "position", "rotation", "scale"})
            if (o.contains(k)) root[k] = o[k];
        // Components and children given on the instance come after the prefab's own.
        for (const char* k : {"components", "children"}) {
            if (!o.contains(k)) continue;
            if (!o[k].is_array()) {
                ctx_.Error(path + "." + k, "expected an array");
                continue;
            }
            if (!root.contains(k)) root[k] = Json::array();
            if (root[k].is_array())
                for (auto& c : o[k]) root[k].push_back(c);
        }

        // Faults inside the prefab name the prefab file, and where it was placed.
        std::string savedFile = ctx_.file;
        GameObject* savedBase = ctx_.base;
        ctx_.file = direct_ ? savedFile : prefabPath + " (placed at " + savedFile + ": " + path + ")";
        direct_ = false;
        stack_.push_back(prefabPath);
        GameObject* go = BuildPrefabRoot(root, parent);
        stack_.pop_back();
        ctx_.file = savedFile;
        ctx_.base = savedBase;
        return go;
    }

    GameObject* BuildPrefabRoot(const Json& root, Transform* parent) {
        // The instance root is the base for "./" references within it; nested
        // prefab instances get their own base.
        if (root.contains("prefab")) return Build(root, parent, "root", false);
        GameObject* go = nullptr;
        CheckKeys(root, "root", false);
        // Build the root first so the base exists before its components load.
        Json shell = root;
        Json components = shell.contains("components") ? shell["components"] : Json::array();
        Json children = shell.contains("children") ? shell["children"] : Json::array();
        shell.erase("components");
        shell.erase("children");
        go = BuildPlain(shell, parent, "root");
        ctx_.base = go;
        if (!components.is_array()) {
            ctx_.Error("root.components", "expected an array");
        } else {
            for (size_t i = 0; i < components.size(); ++i)
                BuildComponent(components[i], go, "root.components[" + std::to_string(i) + "]");
        }
        if (!children.is_array()) {
            ctx_.Error("root.children", "expected an array");
        } else {
            for (size_t i = 0; i < children.size(); ++i)
                Build(children[i], go->transform(), "root.children[" + std::to_string(i) + "]", false);
        }
        return go;
    }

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
    std::vector<std::string> stack_;
    std::map<std::string, Json> cache_;
    bool direct_ = false;
};

GameObject* ResolveInScene(const Scene& scene, std::string_view path, GameObject* base) {
    if (path.starts_with("./") || path == ".") return ResolveRelative(path, base);
    return FindInScene(scene, path);
}

// Moves a built subtree from a staging scene into a live one and wakes it.
GameObject* Commit(Scene& staging, GameObject* root, Scene& target, Transform* parent) {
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
    Scene staging("prefab-check");
    LoadContext ctx;
    ctx.file = path;
    ctx.errors = &errors;
    ctx.resolve = [&](std::string_view p, GameObject* base) { return ResolveInScene(staging, p, base); };
    Builder b(staging, ctx);
    Json wrapper{{"prefab", path}};
    b.Build(wrapper, nullptr, "root", false);
    ctx.RunFixups();
    if (!errors.empty()) {
        error = errors.front();
        return nullptr;
    }
    auto p = std::make_shared<Prefab>();
    p->path_ = path;
    p->root_ = doc["root"];
    return p;
}

// ---- SceneLoader ------------------------------------------------------------------------------

std::string SceneLoader::ResolveContentPath(const std::string& path) {
    if (path.starts_with("/")) return path;
    return ProjectSettings::ContentDir() + "/" + path;
}

std::unique_ptr<Scene> SceneLoader::LoadJson(const Json& doc, const std::string& file, const std::string& sceneName,
                                             int buildIndex, std::vector<std::string>& errors) {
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
    Scene* raw = scene.get();
    ctx.resolve = [raw](std::string_view p, GameObject* base) { return ResolveInScene(*raw, p, base); };
    Builder b(*scene, ctx);
    const Json& objs = doc["objects"];
    for (size_t i = 0; i < objs.size(); ++i) b.Build(objs[i], nullptr, "objects[" + std::to_string(i) + "]", true);
    ctx.RunFixups();
    if (errors.size() != before) return nullptr;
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
        b.BuildPrefabDirect(std::filesystem::absolute(path).string());
        ctx.RunFixups();
    } else {
        std::string name = doc.is_object() && doc.contains("scene") && doc["scene"].is_string() ? doc["scene"].get<std::string>() : "check";
        LoadJson(doc, path, name, -1, errors);
    }
    return errors.size() == before;
}

SceneSource SceneLoader::FileSource() {
    return [](const std::string& name, int index, std::vector<std::string>& errors) {
        return LoadFile("scenes/" + name + ".scene.json", name, index, errors);
    };
}

GameObject* SceneLoader::FindLive(std::string_view path) {
    for (Scene* s : Engine::Current().LoadedScenes())
        if (GameObject* g = FindInScene(*s, path)) return g;
    return nullptr;
}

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
        if (c.get() == t || c->IsDestroying()) continue;
        const TypeInfo* info = TypeRegistry::Instance().InfoOf(*c);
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
    Scene staging("instantiate");
    std::vector<std::string> errors;
    LoadContext ctx;
    ctx.file = file;
    ctx.errors = &errors;
    GameObject* root = nullptr;
    ctx.resolve = [&](std::string_view p, GameObject* base) -> GameObject* {
        if (p.starts_with("./") || p == ".") return ResolveRelative(p, base ? base : root);
        // References into the original's own subtree point into the clone instead.
        if (!remapFrom.empty() && (p == remapFrom || (p.starts_with(remapFrom) && p.size() > remapFrom.size() &&
                                                      p[remapFrom.size()] == '/')))
            return WalkDown(root, p.substr(remapFrom.size()));
        return SceneLoader::FindLive(p);
    };
    Builder b(staging, ctx);
    root = b.Build(objectJson, nullptr, "root", false);
    ctx.RunFixups();
    if (!errors.empty() || !root) {
        Log::Error("Instantiate of " + file + " failed:");
        for (auto& er : errors) Log::Error("  " + er);
        return nullptr;
    }
    Scene& target = parent && parent->gameObject()->scene() ? *parent->gameObject()->scene() : e.ActiveScene();
    // Keep the clone asleep until it has its parent, then wake it in one go.
    bool wasActive = root->activeSelf();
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
    Json j = SceneLoader::SaveObject(original);
    GameObject* g = BuildClone(j, "clone of " + original->Path(), ObjectPathForSave(original), parent);
    if (g) g->name = original->name + "(Clone)";
    if (g && !parent) g->transform()->SetPositionAndRotation(original->transform()->position(), original->transform()->rotation());
    return g;
}

GameObject* Instantiate(GameObject* original, Vector3 position, Quaternion rotation, Transform* parent) {
    GameObject* g = Instantiate(original, parent);
    if (g) g->transform()->SetPositionAndRotation(position, rotation);
    return g;
}

GameObject* Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation, Transform* parent) {
    Json wrapper{{"prefab", prefab.Path()}};
    GameObject* g = BuildClone(wrapper, prefab.Path(), "", parent);
    if (g) g->transform()->SetPositionAndRotation(position, rotation);
    return g;
}

}  // namespace sc
