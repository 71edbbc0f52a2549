/*
 * Turns scene-file JSON into colours, object references and event calls, writes references and
 * calls back, and looks up registered component types. Event calls load in two steps:
 * LoadPersistentCalls checks the JSON and queues a fixup for each call that passes, and the fixup
 * later finds the target and checks its operation and argument. InvokePersistent looks the
 * operation up again through the type registry when a call is made. Loading problems go to the
 * LoadContext with the path of the value at fault, so one bad call does not stop the others.
 */
#include "engine/core/Reflect.h"

#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/SceneSwitcher.h"
#include "engine/core/TypeRegistry.h"

namespace sc {

const char* ArgKindName(ArgKind k) {
    switch (k) {
        case ArgKind::None: return "no argument";
        case ArgKind::Int: return "an integer";
        case ArgKind::Float: return "a number";
        case ArgKind::Bool: return "true or false";
        case ArgKind::String: return "a string";
        case ArgKind::Object: return "an object";
    }
    return "?";
}

std::string JsonTypeName(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return "a boolean";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned: return "an integer";
        case Json::value_t::number_float: return "a number";
        case Json::value_t::string: return "a string";
        case Json::value_t::array: return "an array";
        case Json::value_t::object: return "an object";
        default: return "a value";
    }
}

// Transform and Component are named by hand for when the registry has no entry for them. Other
// unregistered types fall back to type_info::name(), whose text depends on the compiler.
std::string TypeNameOf(const std::type_info& t) {
    if (const TypeInfo* i = TypeRegistry::Instance().InfoOf(t)) return i->name;
    if (t == typeid(Transform)) return "Transform";
    if (t == typeid(Component)) return "Component";
    return t.name();
}

namespace detail {
// Stops at the first bad element, with the earlier ones already written to out, so a caller that
// must keep its old value should pass a scratch array. out needs room for maxN floats, and got is
// set only on success.
bool LoadFloats(const Json& j, float* out, size_t minN, size_t maxN, LoadContext& ctx, const std::string& path,
                const char* what, size_t* got) {
    if (!j.is_array() || j.size() < minN || j.size() > maxN) {
        ctx.Error(path, std::string("expected ") + what + ", got " + JsonTypeName(j));
        return false;
    }
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) {
            ctx.Error(path + "[" + std::to_string(i) + "]", "expected a number, got " + JsonTypeName(j[i]));
            return false;
        }
        out[i] = j[i].get<float>();
    }
    if (got) *got = j.size();
    return true;
}
}  // namespace detail

void FieldCodec<Color>::Load(const Json& j, Color& v, LoadContext& ctx, const std::string& path) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            char* end = nullptr;
            unsigned long x = std::strtoul(s.c_str() + 1, &end, 16);
            if (end && *end == 0) {
                // Six digits get an opaque alpha, so both forms unpack alike: "#ff8000" becomes
                // 0xff8000ff, giving 1, about 0.502, 0 and 1.
                if (s.size() == 7) x = (x << 8) | 0xff;
                v = {((x >> 24) & 0xff) / 255.0f, ((x >> 16) & 0xff) / 255.0f, ((x >> 8) & 0xff) / 255.0f,
                     (x & 0xff) / 255.0f};
                return;
            }
        }
        return ctx.Error(path, "expected a colour \"#rrggbb\" or \"#rrggbbaa\", got \"" + s + "\"");
    }
    // Alpha starts at 1 for the three-number form. Loading into f first leaves v unchanged when an
    // element is bad.
    float f[4] = {0, 0, 0, 1};
    size_t n = 0;
    if (detail::LoadFloats(j, f, 3, 4, ctx, path, "a colour [r, g, b] or [r, g, b, a]", &n)) v = {f[0], f[1], f[2], f[3]};
}

// Walks from the object up to its root, putting each name in front of the path. k counts earlier
// siblings of the same name and is left out when 0, so the third "Lamp" under "Street" gives
// "/Street/Lamp#2". Roots are compared with the scene's other roots; a null object gives an empty
// path.
std::string ObjectPathForSave(const GameObject* g) {
    // Siblings may share a name; "#k" picks the k-th of them.
    std::string path;
    for (const GameObject* cur = g; cur;) {
        Transform* parent = cur->transform()->parent();
        int k = 0;
        if (parent) {
            for (Transform* s : parent->children()) {
                if (s == cur->transform()) break;
                if (s->gameObject()->name == cur->name) ++k;
            }
        } else if (cur->scene()) {
            for (GameObject* r : cur->scene()->RootObjects()) {
                if (r == cur) break;
                if (r->name == cur->name) ++k;
            }
        }
        path = "/" + cur->name + (k > 0 ? "#" + std::to_string(k) : "") + path;
        cur = parent ? parent->gameObject() : nullptr;
    }
    return path;
}

// ok turns true only at the end, so callers must test it before using target or component, which
// may already be filled when a later check fails. component is left as it was when the key is
// absent.
void ParseRefJson(const Json& j, LoadContext& ctx, const std::string& path, bool& ok, std::string& target,
                  std::string& component) {
    ok = false;
    if (!j.is_object() || !j.contains("ref") || !j["ref"].is_string())
        return ctx.Error(path, "expected null or {\"ref\": \"/Path\"}, got " + JsonTypeName(j));
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "ref" && it.key() != "component")
            return ctx.Error(path + "." + it.key(), "unknown key of a reference");
    target = j["ref"].get<std::string>();
    if (j.contains("component")) {
        if (!j["component"].is_string()) return ctx.Error(path + ".component", "expected a type name");
        component = j["component"].get<std::string>();
        if (!TypeRegistry::Instance().Find(component) && component != "Transform")
            return ctx.Error(path + ".component", "unknown component type " + component);
    }
    ok = true;
}

// ---- events -----------------------------------------------------------------------------------

void InvokePersistent(const PersistentCall& call, const Arg* eventValue) {
    // The event's own value replaces the stored argument only if the call asks for it and the
    // event supplied one.
    const Arg& arg = call.passEventValue && eventValue ? *eventValue : call.arg;
    if (!call.target) {
        GameObject* g = call.targetObject.Get();
        if (!g) return;
        if (call.operation == "SetActive") g->SetActive(arg.AsBool());
        return;
    }
    Component* c = call.target.Get();
    if (!c) return;
    const TypeInfo* info = TypeRegistry::Instance().InfoOf(*c);
    // The operation is found by name on the component's actual type; an unregistered type or
    // unknown name makes the call do nothing.
    const OperationInfo* op = info ? info->FindOperation(call.operation) : nullptr;
    if (!op) return;
    Engine::SafeCall(c, call.operation.c_str(), [&] { op->call(*c, arg); });
}

// An integer is accepted where a float is wanted, so 3 works as well as 3.0; the reverse is
// refused.
static bool ArgFits(ArgKind given, ArgKind wanted) {
    return given == wanted || (given == ArgKind::Int && wanted == ArgKind::Float);
}

void LoadPersistentCalls(const Json& j, std::vector<PersistentCall>& calls, LoadContext& ctx, const std::string& path,
                         ArgKind eventValueKind) {
    if (!j.is_array()) return ctx.Error(path, "expected an array of calls, got " + JsonTypeName(j));
    calls.clear();
    // Sized once up front because the fixups below keep references to the elements. The vector
    // must stay alive and must not be resized until they have run. An entry rejected in this loop
    // keeps its place, without a target.
    calls.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
        std::string p = path + "[" + std::to_string(i) + "]";
        const Json& c = j[i];
        if (!c.is_object()) {
            ctx.Error(p, "expected {\"target\": ..., \"operation\": ...}");
            continue;
        }
        bool bad = false;
        for (auto it = c.begin(); it != c.end(); ++it)
            if (it.key() != "target" && it.key() != "operation" && it.key() != "arg" && it.key() != "passValue") {
                ctx.Error(p + "." + it.key(), "unknown key of a call");
                bad = true;
            }
        if (!c.contains("operation") || !c["operation"].is_string()) {
            ctx.Error(p + ".operation", "expected the name of an operation");
            bad = true;
        }
        if (!c.contains("target")) {
            ctx.Error(p + ".target", "missing target");
            bad = true;
        }
        if (bad) continue;
        PersistentCall& call = calls[i];
        call.operation = c["operation"].get<std::string>();
        if (c.contains("arg")) {
            // The integer test must come before is_number, which is also true for integers;
            // otherwise 3 would be stored as a float.
            const Json& a = c["arg"];
            if (a.is_boolean()) call.arg = Arg::Bool(a.get<bool>());
            else if (a.is_number_integer()) call.arg = Arg::Int(a.get<int>());
            else if (a.is_number()) call.arg = Arg::Float(a.get<float>());
            else if (a.is_string()) call.arg = Arg::String(a.get<std::string>());
            else {
                ctx.Error(p + ".arg", "expected none, an integer, a number, true/false or a string");
                continue;
            }
        }
        if (c.contains("passValue")) {
            if (!c["passValue"].is_boolean()) {
                ctx.Error(p + ".passValue", "expected true or false");
                continue;
            }
            call.passEventValue = c["passValue"].get<bool>();
            if (call.passEventValue && eventValueKind == ArgKind::None) {
                ctx.Error(p + ".passValue", "this event has no value to pass");
                continue;
            }
        }
        bool ok = false;
        std::string target, comp;
        ParseRefJson(c["target"], ctx, p + ".target", ok, target, comp);
        if (!ok) continue;
        // Resolving waits for the fixup stage, so a call can name an object that is loaded later.
        // The strings and base are captured by value since they are needed after this loop has
        // ended, while call refers to the element in calls.
        ctx.fixups.push_back([&call, target, comp, base = ctx.base, where = ctx.Where(p), eventValueKind](LoadContext& x) {
            GameObject* g = x.resolve ? x.resolve(target, base) : nullptr;
            if (!g) return x.ErrorAt(where + ".target", "reference to \"" + target + "\" does not resolve");
            call.targetObject = g;
            // Checks the argument InvokePersistent is meant to use: the event's value when it is
            // passed on, else the stored one.
            ArgKind given = call.passEventValue ? eventValueKind : call.arg.kind;
            if (comp.empty()) {
                if (call.operation != "SetActive")
                    return x.ErrorAt(where + ".operation", "an object itself only has the operation SetActive");
                if (given != ArgKind::Bool) return x.ErrorAt(where + ".arg", "SetActive takes true or false");
                return;
            }
            Component* found = g->GetComponent(comp);
            if (!found) return x.ErrorAt(where + ".target", "\"" + target + "\" has no component " + comp);
            call.target = found;
            const TypeInfo* info = TypeRegistry::Instance().Find(comp);
            const OperationInfo* op = info ? info->FindOperation(call.operation) : nullptr;
            if (!op) return x.ErrorAt(where + ".operation", comp + " has no operation " + call.operation);
            if (!ArgFits(given, op->arg))
                return x.ErrorAt(where + ".arg", call.operation + " takes " + ArgKindName(op->arg) + ", given " +
                                                     ArgKindName(given));
        });
    }
}

// Uses the keys LoadPersistentCalls reads. An argument of kind None or Object gets no "arg", and
// passValue is written only when true.
Json SavePersistentCalls(const std::vector<PersistentCall>& calls) {
    Json a = Json::array();
    for (auto& c : calls) {
        Json o;
        GameObject* g = c.target ? c.target->gameObject() : c.targetObject.Get();
        Json t = g ? Json{{"ref", ObjectPathForSave(g)}} : Json(nullptr);
        if (c.target) t["component"] = c.target->TypeName();
        o["target"] = t;
        o["operation"] = c.operation;
        switch (c.arg.kind) {
            case ArgKind::Int: o["arg"] = c.arg.i; break;
            case ArgKind::Float: o["arg"] = c.arg.f; break;
            case ArgKind::Bool: o["arg"] = c.arg.b; break;
            case ArgKind::String: o["arg"] = c.arg.s; break;
            default: break;
        }
        if (c.passEventValue) o["passValue"] = true;
        a.push_back(o);
    }
    return a;
}

// ---- registry ---------------------------------------------------------------------------------

TypeRegistry& TypeRegistry::Instance() {
    static TypeRegistry r;
    return r;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

// Matches the exact type, so a class derived from a registered one is not found unless it is
// registered itself.
const TypeInfo* TypeRegistry::InfoOf(const std::type_info& t) const {
    auto it = byType_.find(std::type_index(t));
    return it == byType_.end() ? nullptr : it->second;
}

// typeid on a reference to a polymorphic type gives the object's own class, not Component.
const TypeInfo* TypeRegistry::InfoOf(const Component& c) const { return InfoOf(typeid(c)); }

std::string TypeRegistry::NameOf(const Component& c) const { return TypeNameOf(typeid(c)); }

std::vector<std::string> TypeRegistry::Names() const {
    std::vector<std::string> out;
    for (auto& [n, i] : byName_) out.push_back(n);
    return out;
}

// Has to run before scene JSON that refers to a SceneSwitcher component is parsed, since
// ParseRefJson refuses names the registry does not know.
void RegisterCoreTypes() { TypeRegistry::Instance().Register<SceneSwitcher>("SceneSwitcher"); }

}  // namespace sc
