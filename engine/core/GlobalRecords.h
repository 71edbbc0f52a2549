// Program-wide state that is not a component (the session record, class-wide
// numbers), made reachable by name for the scenario runner and the inspector.
//
//   GlobalRecords::Register<GameManager>("GameManager", [] { return GameManager::Instance(); });
//   GlobalRecords::RegisterValue("LanguageManager.mLanguage", &LanguageManager::mLanguage);
//
// Records are read and written through the same reflection as components.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/ReflectJson.h"

namespace sc {

struct GlobalRecord {
    std::string name;
    std::function<Json()> save;
    // Loads an object of some of the fields; faults go to the context.
    std::function<void(const Json& fields, LoadContext& ctx)> load;
};

class GlobalRecords {
public:
    // A reflected record reached through a getter (which may make it on first use).
    template <class T>
    static void Register(const std::string& name, std::function<T*()> get) {
        Add({name, [get] {
                 SaveContext sc;
                 return FieldCodec<T>::Save(*get(), sc);
             },
             [get, name](const Json& fields, LoadContext& ctx) { FieldCodec<T>::Load(fields, *get(), ctx, name); }});
    }
    // One value with a fixed address ("Owner.field"), seen as a record with the field "value".
    template <class T>
    static void RegisterValue(const std::string& name, T* value) {
        Add({name, [value] {
                 SaveContext sc;
                 return Json{{"value", FieldCodec<T>::Save(*value, sc)}};
             },
             [value, name](const Json& fields, LoadContext& ctx) {
                 for (auto it = fields.begin(); it != fields.end(); ++it) {
                     if (it.key() != "value") ctx.Error(name + "." + it.key(), "only \"value\" can be set");
                     else FieldCodec<T>::Load(it.value(), *value, ctx, name + ".value");
                 }
             }});
    }

    // A class-wide value kept by the running engine.
    template <class T>
    static void RegisterValue(const std::string& name, EngineValue<T>* value) {
        Add({name, [value] {
                 SaveContext sc;
                 return Json{{"value", FieldCodec<T>::Save(value->get(), sc)}};
             },
             [value, name](const Json& fields, LoadContext& ctx) {
                 for (auto it = fields.begin(); it != fields.end(); ++it) {
                     if (it.key() != "value") ctx.Error(name + "." + it.key(), "only \"value\" can be set");
                     else FieldCodec<T>::Load(it.value(), value->get(), ctx, name + ".value");
                 }
             }});
    }

    static const GlobalRecord* Find(std::string_view name);
    static std::vector<std::string> Names();

private:
    static void Add(GlobalRecord r);
};

}  // namespace sc
