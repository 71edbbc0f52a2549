/*
 * Reads and writes single values of live objects, addressed by text paths, with JSON as the common
 * form. MemberPath::Parse splits the text into a component, a field and steps into that field;
 * FieldAccess::Get fetches the whole field and lets Walk follow the steps. Set edits a JSON copy
 * of the field at those steps, then hands the complete field back to its owner. The owner is a
 * GameObject or Transform accessor, a type's reflection or the Probes table; GetGlobal and
 * SetGlobal do the same for GlobalRecords. Failures come back as false or null with a reason in
 * `error`.
 */
#include "app/FieldAccess.h"

#include "engine/core/GlobalRecords.h"

#include <cctype>
#include <charconv>
#include <functional>
#include <utility>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/TypeRegistry.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"

namespace sc {
namespace {

// ---- read-only states of engine components ------------------------------------------------------

struct Probe {
    // Lookup in FindProbe goes by `name` and `applies`, not by this string; ProbeNames compares it
    // to choose the names it lists.
    std::string type;  // for messages
    std::string name;
    std::function<bool(Component&)> applies;
    std::function<Json(Component&)> get;
    std::function<bool(Component&, const Json&, std::string&)> set;  // empty: read-only
};

// Wraps accessors written for T so that probes of different component types fit in one table. The
// wrappers cast with dynamic_cast<T&>, which throws on a component of another type, so `applies`
// must have returned true before `get` or `set` is called.
template <class T>
Probe MakeProbe(std::string type, std::string name, std::function<Json(T&)> get,
                std::function<bool(T&, const Json&, std::string&)> set = {}) {
    Probe p;
    p.type = std::move(type);
    p.name = std::move(name);
    p.applies = [](Component& c) {
        if constexpr (std::is_same_v<T, Component>)
            return true;
        else
            return dynamic_cast<T*>(&c) != nullptr;
    };
    p.get = [get](Component& c) { return get(dynamic_cast<T&>(c)); };
    // Without a setter p.set stays empty, and FieldAccess::Set takes that as read-only.
    if (set) p.set = [set](Component& c, const Json& j, std::string& e) { return set(dynamic_cast<T&>(c), j, e); };
    return p;
}

// A vector becomes a list of three numbers, so paths address its parts as [0], [1] and [2], not as
// .x, .y and .z.
Json Vec(Vector3 v) { return Json::array({v.x, v.y, v.z}); }

// The table is built on the first call and not changed afterwards, so the pointers FindProbe hands
// out stay valid.
const std::vector<Probe>& Probes() {
    static const std::vector<Probe> probes = [] {
        std::vector<Probe> p;
        // Turns a plain (component, bool) action into a probe setter that accepts only JSON true
        // or false; a number such as 1 is refused. The message leaves out the field, because
        // FieldAccess::Set puts "Component.field: " in front of it.
        auto setBool = [](auto apply) {
            return [apply](auto& c, const Json& j, std::string& e) {
                if (!j.is_boolean()) {
                    e = "expected true or false, got " + JsonTypeName(j);
                    return false;
                }
                apply(c, j.template get<bool>());
                return true;
            };
        };
        // Every component.
        p.push_back(MakeProbe<Component>(
            "Component", "enabled", [](Component& c) { return Json(c.enabled()); },
            setBool([](Component& c, bool on) { c.SetEnabled(on); })));
        p.push_back(MakeProbe<Component>("Component", "isActiveAndEnabled",
                                         [](Component& c) { return Json(c.isActiveAndEnabled()); }));
        p.push_back(MakeProbe<Component>("Component", "runningSequences",
                                         [](Component& c) { return Json(c.RunningSequenceCount()); }));
        p.push_back(MakeProbe<Component>("Component", "isInvoking", [](Component& c) { return Json(c.IsInvoking()); }));

        p.push_back(
            MakeProbe<AudioSource>("AudioSource", "isPlaying", [](AudioSource& a) { return Json(a.isPlaying()); }));
        p.push_back(
            MakeProbe<AudioSource>("AudioSource", "isPaused", [](AudioSource& a) { return Json(a.isPaused()); }));
        p.push_back(MakeProbe<AudioSource>("AudioSource", "time", [](AudioSource& a) { return Json(a.time()); }));
        p.push_back(
            MakeProbe<AudioSource>("AudioSource", "playCount", [](AudioSource& a) { return Json(a.playCount()); }));
        p.push_back(MakeProbe<AudioSource>("AudioSource", "oneShots",
                                           [](AudioSource& a) { return Json(a.oneShots().size()); }));
        // The listener's pause and volume are static, so the component found on the object serves
        // only as an address: setting pause through one listener sets it for the whole program.
        p.push_back(MakeProbe<AudioListener>(
            "AudioListener", "pause", [](AudioListener&) { return Json(AudioListener::pause()); },
            setBool([](AudioListener&, bool on) { AudioListener::SetPause(on); })));
        p.push_back(MakeProbe<AudioListener>("AudioListener", "volume",
                                             [](AudioListener&) { return Json(AudioListener::volume()); }));

        p.push_back(MakeProbe<Button>("Button", "pressed", [](Button& b) { return Json(b.pressed()); }));
        p.push_back(MakeProbe<Button>("Button", "usable", [](Button& b) { return Json(b.IsUsable()); }));

        p.push_back(MakeProbe<ParticleSystem>("ParticleSystem", "isEmitting",
                                              [](ParticleSystem& s) { return Json(s.isEmitting()); }));
        p.push_back(MakeProbe<ParticleSystem>("ParticleSystem", "isPlaying",
                                              [](ParticleSystem& s) { return Json(s.isPlaying()); }));
        p.push_back(MakeProbe<ParticleSystem>("ParticleSystem", "particleCount",
                                              [](ParticleSystem& s) { return Json(s.particleCount()); }));

        p.push_back(MakeProbe<Rigidbody>("Rigidbody", "velocity", [](Rigidbody& r) { return Vec(r.velocity()); }));
        p.push_back(MakeProbe<Rigidbody>("Rigidbody", "angularVelocity",
                                         [](Rigidbody& r) { return Vec(r.angularVelocity()); }));
        p.push_back(MakeProbe<Rigidbody>("Rigidbody", "speed", [](Rigidbody& r) { return Json(r.speed()); }));
        p.push_back(MakeProbe<Rigidbody>("Rigidbody", "worldCenterOfMass",
                                         [](Rigidbody& r) { return Vec(r.worldCenterOfMass()); }));
        return p;
    }();
    return probes;
}

// The name alone is not enough: AudioSource and ParticleSystem both have an isPlaying, and
// `applies` picks the one that fits this component. Null means that no probe fits.
const Probe* FindProbe(Component& c, std::string_view name) {
    for (auto& p : Probes())
        if (p.name == name && p.applies(c)) return &p;
    return nullptr;
}

// ---- JSON navigation ------------------------------------------------------------------------------

std::string StepText(const MemberPath::Step& s) {
    // Gives a step in the syntax Parse reads, [2] for an index and .key for a field, so messages
    // show paths as they are typed.
    return s.isIndex ? "[" + std::to_string(s.index) + "]" : "." + s.key;
}

// Walks `steps` into `j`; null with a reason when a step does not exist.
template <class J>
J* Walk(J* j, const std::vector<MemberPath::Step>& steps, size_t count, std::string where, std::string& error) {
    // `where` grows with each step taken, so a message names the exact place that failed: index 3
    // in a list of two at A.items gives "A.items[3] is out of range (the list has 2)". The result
    // points into the caller's JSON and lives no longer than that does; with no steps it is `j`
    // itself.
    for (size_t i = 0; i < count; ++i) {
        const auto& s = steps[i];
        if (s.isIndex) {
            if (!j->is_array()) {
                error = where + " is " + JsonTypeName(*j) + ", not a list";
                return nullptr;
            }
            if (s.index >= j->size()) {
                error = where + "[" + std::to_string(s.index) + "] is out of range (the list has " +
                        std::to_string(j->size()) + ")";
                return nullptr;
            }
            j = &(*j)[s.index];
        } else {
            if (!j->is_object()) {
                error = where + " is " + JsonTypeName(*j) + ", not a record";
                return nullptr;
            }
            // find() leaves the record unchanged when the key is absent, so a misspelt name
            // becomes an error rather than a new field.
            auto it = j->find(s.key);
            if (it == j->end()) {
                std::string keys;
                for (auto k = j->begin(); k != j->end(); ++k) keys += (keys.empty() ? "" : ", ") + k.key();
                error = where + " has no field \"" + s.key + "\" (fields: " + keys + ")";
                return nullptr;
            }
            j = &*it;
        }
        where += StepText(s);
    }
    return j;
}

// ---- GameObject and Transform -----------------------------------------------------------------------

const char* const kObjectFields[] = {"name", "tag", "layer", "active", "activeSelf", "activeInHierarchy"};
// SetTransformField also uses this list to tell a read-only field from an unknown one, so a field
// added to GetTransformField has to be added here too.
const char* const kTransformFields[] = {
    "position",   "localPosition", "rotation", "localRotation", "eulerAngles", "localEulerAngles",
    "localScale", "lossyScale",    "forward",  "right",         "up",          "childCount"};

// Takes the array by reference so that its length is deduced; a list can grow without a separate
// count to keep in step.
template <size_t N>
std::string JoinNames(const char* const (&names)[N]) {
    std::string s;
    for (auto* n : names) s += (s.empty() ? "" : ", ") + std::string(n);
    return s;
}

// "active" is another name for activeSelf, the object's own flag; activeInHierarchy is a separate
// value that can be read but not set.
bool GetObjectField(GameObject* go, const std::string& f, Json& out, std::string& error) {
    if (f == "name")
        out = go->name;
    else if (f == "tag")
        out = go->tag;
    else if (f == "layer")
        out = go->layer;
    else if (f == "active" || f == "activeSelf")
        out = go->activeSelf();
    else if (f == "activeInHierarchy")
        out = go->activeInHierarchy();
    else {
        error = "GameObject has no field \"" + f + "\" (fields: " + JoinNames(kObjectFields) + ")";
        return false;
    }
    return true;
}

bool SetObjectField(GameObject* go, const std::string& f, const Json& v, std::string& error) {
    // Returns the result of the type check and fills in `error` when it fails, so each branch
    // below can refuse a value before it touches the object.
    auto need = [&](bool ok, const char* what) {
        if (!ok) error = "GameObject." + f + ": expected " + what + ", got " + JsonTypeName(v);
        return ok;
    };
    if (f == "name") {
        if (!need(v.is_string(), "a string")) return false;
        go->name = v.get<std::string>();
    } else if (f == "tag") {
        if (!need(v.is_string(), "a string")) return false;
        auto t = v.get<std::string>();
        if (!ProjectSettings::Get().HasTag(t)) {
            error = "unknown tag \"" + t + "\" (add it to content/project.json)";
            return false;
        }
        go->tag = t;
    } else if (f == "layer") {
        // A JSON number written as 3.0 is a floating-point value and is refused here; 3 is
        // accepted.
        if (!need(v.is_number_integer(), "an integer")) return false;
        // Read as long long so that the range check sees the full number. Narrowed to a 32-bit int
        // first, 4294967296 would turn into 0 and pass as a valid layer.
        auto l = v.get<long long>();
        if (l < 0 || l > 31) {
            error = "GameObject.layer: a layer is 0 to 31";
            return false;
        }
        go->layer = static_cast<int>(l);
    } else if (f == "active" || f == "activeSelf") {
        if (!need(v.is_boolean(), "true or false")) return false;
        go->SetActive(v.get<bool>());
    } else if (f == "activeInHierarchy") {
        error = "GameObject.activeInHierarchy is read-only (set GameObject.active)";
        return false;
    } else {
        error = "GameObject has no field \"" + f + "\" (fields: " + JoinNames(kObjectFields) + ")";
        return false;
    }
    return true;
}

// Rotations are read as Euler angles, three numbers, whichever of their two names is used;
// "rotation" and "eulerAngles" give the same result, as do the two local names.
bool GetTransformField(Transform* t, const std::string& f, Json& out, std::string& error) {
    if (f == "position")
        out = Vec(t->position());
    else if (f == "localPosition")
        out = Vec(t->localPosition());
    else if (f == "rotation" || f == "eulerAngles")
        out = Vec(t->eulerAngles());
    else if (f == "localRotation" || f == "localEulerAngles")
        out = Vec(t->localEulerAngles());
    else if (f == "localScale")
        out = Vec(t->localScale());
    else if (f == "lossyScale")
        out = Vec(t->lossyScale());
    else if (f == "forward")
        out = Vec(t->forward());
    else if (f == "right")
        out = Vec(t->right());
    else if (f == "up")
        out = Vec(t->up());
    else if (f == "childCount")
        out = t->childCount();
    else {
        error = "Transform has no field \"" + f + "\" (fields: " + JoinNames(kTransformFields) + ")";
        return false;
    }
    return true;
}

// Values go through the same FieldCodec types that loading uses, with errors gathered in a local
// list. The transform is changed only after that list is found empty, so a refused value leaves it
// as it was.
bool SetTransformField(Transform* t, const std::string& f, const Json& v, std::string& error) {
    std::vector<std::string> errors;
    LoadContext ctx;
    ctx.file = "Transform";
    ctx.errors = &errors;
    auto fail = [&] {
        error = errors.empty() ? "cannot set Transform." + f : errors.front();
        return false;
    };
    if (f == "position" || f == "localPosition" || f == "localScale") {
        Vector3 p;
        FieldCodec<Vector3>::Load(v, p, ctx, f);
        if (!errors.empty()) return fail();
        if (f == "position")
            t->SetPosition(p);
        else if (f == "localPosition")
            t->SetLocalPosition(p);
        else
            t->SetLocalScale(p);
        return true;
    }
    if (f == "rotation" || f == "eulerAngles" || f == "localRotation" || f == "localEulerAngles") {
        Quaternion q;
        FieldCodec<Quaternion>::Load(v, q, ctx, f);
        if (!errors.empty()) return fail();
        if (f == "rotation" || f == "eulerAngles")
            t->SetRotation(q);
        else
            t->SetLocalRotation(q);
        return true;
    }
    // The settable fields have all returned by now, so a name found in the list is one that can
    // only be read, such as lossyScale or childCount.
    for (auto* n : kTransformFields)
        if (f == n) {
            error = "Transform." + f + " is read-only";
            return false;
        }
    error = "Transform has no field \"" + f + "\" (fields: " + JoinNames(kTransformFields) + ")";
    return false;
}

std::string ComponentList(GameObject* go) {
    std::string s = "Transform";
    for (auto& c : go->components()) {
        // Transform is already named at the start of the text, so it is skipped here. Components
        // being destroyed are left out because FindComponent does not return them either.
        if (c.get() == go->transform() || c->IsDestroying()) continue;
        s += ", " + c->TypeName();
    }
    return s;
}

// The cast matters: the <cctype> functions have undefined behaviour for negative values, which a
// plain char can hold for bytes outside ASCII.
bool IsIdentStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IsIdent(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// A reflected field: written out, edited at `steps`, loaded back strictly.
bool SetReflected(GameObject* go, Component* c, const TypeInfo& info, const MemberPath& m, const Json& value,
                  std::string& error) {
    // The field's saved form is both the starting point for the edit and the value to go back to
    // on failure, so it is taken before anything is loaded.
    Json all = info.save(*c);
    auto it = all.find(m.field);
    if (it == all.end()) {
        error = info.name + " has no field \"" + m.field + "\"";
        return false;
    }
    Json original = *it;
    Json edited = original;
    if (m.steps.empty()) {
        edited = value;
    } else {
        // The steps are followed in the copy, so a path that does not exist returns here with the
        // component untouched.
        Json* target = Walk(&edited, m.steps, m.steps.size(), info.name + "." + m.field, error);
        if (!target) return false;
        *target = value;
    }
    auto load = [&](const Json& fieldValue, std::vector<std::string>& errors) {
        LoadContext ctx;
        ctx.file = go->Path();
        ctx.errors = &errors;
        // References in a script name live objects from the scene roots.
        ctx.resolve = [](std::string_view p, GameObject*) -> GameObject* {
            // Paths relative to an object ("." or "./...") are not looked up from the roots; null
            // is returned for them.
            if (p.starts_with("./") || p == ".") return nullptr;
            return SceneLoader::FindLive(p);
        };
        // The object given to info.load has this one field only, not the whole of `all`, so the
        // component's other saved values are not written back over it.
        Json fields = Json::object();
        fields[m.field] = fieldValue;
        info.load(*c, fields, ctx, info.name);
        // Fixups run before the error list is examined, so whatever they report into it also
        // counts as a failed load.
        ctx.RunFixups();
    };
    std::vector<std::string> errors;
    load(edited, errors);
    if (errors.empty()) return true;
    error = errors.front();
    // All the errors are joined into one line, since the caller gets a single string.
    for (size_t i = 1; i < errors.size(); ++i) error += "; " + errors[i];
    // Put back what was there, so one bad line does not wreck the rest of the run.
    std::vector<std::string> again;
    // Errors from putting the old value back go into a list of their own and are dropped, so
    // `error` still tells why the new value was refused.
    load(original, again);
    return false;
}

}  // namespace

// ---- MemberPath -------------------------------------------------------------------------------------

std::optional<MemberPath> MemberPath::Parse(std::string_view text, std::string& error) {
    // Accepts Component, an optional #N, then optionally .field followed by any mix of .key and
    // [index]. For example "Wheel#1.items[2].x" gives component Wheel, componentIndex 1, field
    // items, and the steps index 2 and key x.
    MemberPath m;
    size_t i = 0;
    // Reads one identifier at `i` and moves `i` past it; when none starts there, both `i` and
    // `out` stay as they are.
    auto ident = [&](std::string& out) {
        size_t start = i;
        if (i >= text.size() || !IsIdentStart(text[i])) return false;
        while (i < text.size() && IsIdent(text[i])) ++i;
        out = std::string(text.substr(start, i - start));
        return true;
    };
    if (!ident(m.component)) {
        error = "expected Component.field, got \"" + std::string(text) + "\"";
        return std::nullopt;
    }
    if (i < text.size() && text[i] == '#') {
        ++i;
        size_t start = i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
        // from_chars also fails on a number too large for its target, so an overflowing index is
        // reported and not wrapped.
        if (start == i || std::from_chars(text.data() + start, text.data() + i, m.componentIndex).ec != std::errc()) {
            error = "expected a number after # in \"" + std::string(text) + "\"";
            return std::nullopt;
        }
    }
    // A component without a field is a valid path here, with `field` left empty; FieldAccess::Get
    // and Set are the ones that refuse it.
    if (i == text.size()) return m;
    // The comma steps over the dot before the identifier is read, and this happens only when the
    // character was a dot.
    if (text[i] != '.' || (++i, !ident(m.field))) {
        error = "expected Component.field, got \"" + std::string(text) + "\"";
        return std::nullopt;
    }
    while (i < text.size()) {
        Step s;
        if (text[i] == '.') {
            ++i;
            if (!ident(s.key)) {
                error = "expected a field name after \".\" in \"" + std::string(text) + "\"";
                return std::nullopt;
            }
        } else if (text[i] == '[') {
            size_t start = ++i;
            while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
            // The end of the text is tested before text[i] is read, so an unclosed "items[2"
            // becomes an error and not a read past the end.
            if (start == i || i >= text.size() || text[i] != ']' ||
                std::from_chars(text.data() + start, text.data() + i, s.index).ec != std::errc()) {
                error = "expected [index] in \"" + std::string(text) + "\"";
                return std::nullopt;
            }
            ++i;
            s.isIndex = true;
        } else {
            error = "unexpected \"" + std::string(1, text[i]) + "\" in \"" + std::string(text) + "\"";
            return std::nullopt;
        }
        m.steps.push_back(std::move(s));
    }
    return m;
}

std::string MemberPath::ToString() const {
    std::string s = component;
    // Index 0 is left out because it is the default: "A#0.b" and "A.b" name the same component,
    // and both print as "A.b".
    if (componentIndex) s += "#" + std::to_string(componentIndex);
    if (!field.empty()) s += "." + field;
    for (auto& st : steps) s += StepText(st);
    return s;
}

// ---- FieldAccess ------------------------------------------------------------------------------------

Component* FieldAccess::FindComponent(GameObject* go, const std::string& type, int index, std::string& error) {
    // The transform is returned directly, without the registry; any other index on it goes through
    // the general search below.
    if (type == "Transform" && index == 0) return go->transform();
    const TypeInfo* info = TypeRegistry::Instance().Find(type);
    if (!info) {
        error = "unknown component type \"" + type + "\"";
        return nullptr;
    }
    // Counts live matches in the order of components(), from 0. With index 1 the first match
    // compares 0 and raises `seen` to 1, and the second is returned. A component being destroyed
    // is not counted, so those after it move down by one.
    int seen = 0;
    for (auto& c : go->components()) {
        if (c->IsDestroying() || !info->isInstance(*c)) continue;
        if (seen++ == index) return c.get();
    }
    error = go->Path() + " has no " + type + (index ? "#" + std::to_string(index) : "") + " (it has " +
            ComponentList(go) + ")";
    return nullptr;
}

// `out` is written only at the very end, so a failed read leaves the caller's value alone.
bool FieldAccess::Get(GameObject* go, const MemberPath& m, Json& out, std::string& error) {
    if (m.field.empty()) {
        error = "name a field: " + m.component + ".FIELD";
        return false;
    }
    Json top;
    if (m.component == "GameObject") {
        if (!GetObjectField(go, m.field, top, error)) return false;
    } else if (m.component == "Transform") {
        if (!GetTransformField(go->transform(), m.field, top, error)) return false;
    } else {
        Component* c = FindComponent(go, m.component, m.componentIndex, error);
        if (!c) return false;
        const TypeInfo* info = TypeRegistry::Instance().InfoOf(*c);
        // Reflected fields are tried before probes, so one with the same name hides the probe. Set
        // keeps this order too; otherwise a path could read one value and write another.
        if (info && info->HasField(m.field)) {
            Json all = info->save(*c);
            top = all[m.field];
        } else if (const Probe* p = FindProbe(*c, m.field)) {
            top = p->get(*c);
        } else {
            std::string known;
            if (info)
                for (auto& f : info->fields) known += (known.empty() ? "" : ", ") + f;
            for (auto& p : ProbeNames(m.component)) known += (known.empty() ? "" : ", ") + p;
            error = m.component + " has no field \"" + m.field + "\" (fields: " + known + ")";
            return false;
        }
    }
    // as_const picks the read-only form of Walk. The result points into the local `top`, which is
    // why it is copied to `out` before returning.
    const Json* j = Walk(&std::as_const(top), m.steps, m.steps.size(), m.component + "." + m.field, error);
    if (!j) return false;
    out = *j;
    return true;
}

bool FieldAccess::Set(GameObject* go, const MemberPath& m, const Json& value, std::string& error) {
    if (m.field.empty()) {
        error = "name a field: " + m.component + ".FIELD";
        return false;
    }
    // Stays null for GameObject and Transform. Both return before the probe lookup at the end,
    // which is the first place that dereferences it without a check.
    Component* c = nullptr;
    const TypeInfo* info = nullptr;
    if (m.component != "GameObject" && m.component != "Transform") {
        c = FindComponent(go, m.component, m.componentIndex, error);
        if (!c) return false;
        info = TypeRegistry::Instance().InfoOf(*c);
        if (info && info->HasField(m.field)) return SetReflected(go, c, *info, m, value, error);
    }
    // Properties outside reflection: edit a copy of the whole value, then set it.
    Json whole = value;
    if (!m.steps.empty()) {
        // Dropping the steps makes Get return the whole field. Setting Transform.position[1] to 2
        // on an object at (4, 0, 7) therefore reads [4, 0, 7], changes it to [4, 2, 7] and sets
        // all three numbers together.
        MemberPath top = m;
        top.steps.clear();
        if (!Get(go, top, whole, error)) return false;
        Json* target = Walk(&whole, m.steps, m.steps.size(), top.ToString(), error);
        if (!target) return false;
        *target = value;
    }
    if (m.component == "GameObject") return SetObjectField(go, m.field, whole, error);
    if (m.component == "Transform") return SetTransformField(go->transform(), m.field, whole, error);
    const Probe* p = FindProbe(*c, m.field);
    if (!p) {
        error = m.component + " has no field \"" + m.field + "\"";
        return false;
    }
    if (!p->set) {
        error = m.component + "." + m.field + " is read-only";
        return false;
    }
    if (!p->set(*c, whole, error)) {
        error = m.component + "." + m.field + ": " + error;
        return false;
    }
    return true;
}

namespace {
// "Owner.field" may be a whole record's field or a single registered value.
const GlobalRecord* FindGlobal(const MemberPath& m, std::string& field, std::string& error) {
    // A record named after the owner wins. Once it is found, a field it lacks is reported by the
    // caller, without trying "Owner.field" as a registered value.
    if (const GlobalRecord* r = GlobalRecords::Find(m.component)) {
        field = m.field;
        return r;
    }
    if (const GlobalRecord* r = GlobalRecords::Find(m.component + "." + m.field)) {
        // A single registered value is saved under the key "value", so `field` is replaced by that
        // key while m.field remains for messages.
        field = "value";
        return r;
    }
    std::string known;
    for (auto& n : GlobalRecords::Names()) known += (known.empty() ? "" : ", ") + n;
    error = "no program-wide record " + m.component + " (known: " + (known.empty() ? "none" : known) + ")";
    return nullptr;
}
}  // namespace

bool FieldAccess::GetGlobal(const MemberPath& m, Json& out, std::string& error) {
    std::string field;
    const GlobalRecord* r = FindGlobal(m, field, error);
    if (!r) return false;
    Json all = r->save();
    // Checked first so that the indexing below only meets a key that exists.
    if (!all.contains(field)) {
        error = m.component + " has no field \"" + m.field + "\"";
        return false;
    }
    const Json* j = Walk(&std::as_const(all[field]), m.steps, m.steps.size(), m.component + "." + m.field, error);
    if (!j) return false;
    out = *j;
    return true;
}

bool FieldAccess::SetGlobal(const MemberPath& m, const Json& value, std::string& error) {
    std::string field;
    const GlobalRecord* r = FindGlobal(m, field, error);
    if (!r) return false;
    Json all = r->save();
    if (!all.contains(field)) {
        error = m.component + " has no field \"" + m.field + "\"";
        return false;
    }
    // The edit is made in a copy; all[field] keeps the old value, which is needed if the load
    // fails.
    Json whole = all[field];
    Json* target = Walk(&whole, m.steps, m.steps.size(), m.component + "." + m.field, error);
    if (!target) return false;
    *target = value;
    std::vector<std::string> errors;
    LoadContext ctx;
    ctx.file = "@";
    ctx.errors = &errors;
    // The inner pair starts with a string, so this builds an object with one key, and the record
    // is given just the field being set.
    r->load(Json{{field, whole}}, ctx);
    if (!errors.empty()) {
        error = errors.front();
        // A value that does not load leaves the record as it was.
        std::vector<std::string> ignored;
        // The reason is already in `error`; anything reported while restoring the old value goes
        // to a list nobody reads.
        ctx.errors = &ignored;
        r->load(Json{{field, all[field]}}, ctx);
        return false;
    }
    return true;
}

// Probes registered for "Component" apply to every type, so they are listed along with the type's
// own.
std::vector<std::string> FieldAccess::ProbeNames(const std::string& type) {
    std::vector<std::string> names;
    for (auto& p : Probes())
        if (p.type == type || p.type == "Component") names.push_back(p.name);
    return names;
}

}  // namespace sc
