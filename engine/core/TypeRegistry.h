// Maps component type names to factories and their reflected fields and operations.
// Each library registers its types in one function (RegisterCoreTypes, ...), so the
// list of what a scene file may name is explicit and nothing is dropped at link time.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/ReflectJson.h"

namespace sc {

struct TypeInfo {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    std::function<bool(const Component&)> isInstance;
    std::function<void(Component&, const Json& fields, LoadContext&, const std::string& path)> load;
    std::function<Json(Component&)> save;
    std::vector<OperationInfo> operations;
    std::vector<std::string> fields;

    const OperationInfo* FindOperation(std::string_view op) const {
        for (auto& o : operations)
            if (o.name == op) return &o;
        return nullptr;
    }
    bool HasField(std::string_view f) const {
        for (auto& n : fields)
            if (n == f) return true;
        return false;
    }
};

class TypeRegistry {
public:
    static TypeRegistry& Instance();

    template <class T>
    void Register(const std::string& name) {
        if (byName_.count(name)) return;
        auto info = std::make_unique<TypeInfo>();
        info->name = name;
        info->create = [] {
            auto p = std::make_unique<T>();
            p->hookBits = GameObject::HookBitsOf<T>();
            return std::unique_ptr<Component>(std::move(p));
        };
        info->isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
        info->load = [name](Component& c, const Json& fields, LoadContext& ctx, const std::string& path) {
            LoadVisitor v(fields, ctx, path);
            static_cast<T&>(c).Reflect(v);
            v.ReportUnknown(name);
        };
        info->save = [](Component& c) {
            SaveContext sc;
            SaveVisitor v(sc);
            static_cast<T&>(c).Reflect(v);
            return v.out;
        };
        {
            T probe;  // side-effect-free construction is a rule for components
            OperationVisitor ov;
            probe.Reflect(ov);
            info->operations = std::move(ov.ops);
            FieldNameVisitor fv;
            probe.Reflect(fv);
            info->fields = std::move(fv.names);
        }
        byType_[std::type_index(typeid(T))] = info.get();
        byName_[name] = std::move(info);
    }

    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* InfoOf(const Component& c) const;
    const TypeInfo* InfoOf(const std::type_info& t) const;
    std::string NameOf(const Component& c) const;
    std::vector<std::string> Names() const;

private:
    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
};

// Types of engine/core itself (Transform has no fields of its own here).
void RegisterCoreTypes();

}  // namespace sc
