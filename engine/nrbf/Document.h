#pragma once
// The record model of one serialized object graph: libraries, class metadata, objects and
// strings by id, the root id. Reader and writer both work on it; GraphBuilder makes one
// with the ids and order the .NET formatter would give.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/nrbf/NrbfTypes.h"
#include "engine/nrbf/Value.h"

namespace sc::nrbf {

// Type of a class member or of array elements.
struct TypeInfo {
    BinaryType binaryType = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::None;  // Primitive and PrimitiveArray
    std::string className;                          // SystemClass and Class
    std::int32_t libraryId = 0;                     // Class

    static TypeInfo Primitive(PrimitiveType p) { return {BinaryType::Primitive, p, {}, 0}; }
    static TypeInfo Class(std::string name, std::int32_t library) {
        return {BinaryType::Class, PrimitiveType::None, std::move(name), library};
    }
    bool operator==(const TypeInfo&) const = default;
};

struct ClassInfo {
    std::string name;
    std::int32_t libraryId = 0;  // 0: a system class, no library
    std::vector<std::string> memberNames;
    std::vector<TypeInfo> memberTypes;  // empty when the record carried no types
    bool hasTypes() const { return !memberTypes.empty() || memberNames.empty(); }
    int MemberIndex(const std::string& member) const;
};

struct ClassObject {
    std::shared_ptr<const ClassInfo> info;
    std::vector<Value> members;  // in the order of info->memberNames
    const Value* Member(const std::string& member) const;
};

struct ArrayObject {
    BinaryArrayType arrayType = BinaryArrayType::Single;
    std::vector<std::int32_t> lengths{0};
    std::vector<std::int32_t> lowerBounds;  // only for the Offset kinds
    TypeInfo elementType;
    std::vector<Value> elements;  // row-major
};

struct Object {
    std::int32_t id = 0;
    bool isArray = false;
    ClassObject cls;
    ArrayObject array;
};

struct Document {
    std::int32_t rootId = 1;
    std::int32_t headerId = -1;
    std::int32_t majorVersion = 1;
    std::int32_t minorVersion = 0;
    std::map<std::int32_t, std::string> libraries;
    std::vector<Object> objects;  // classes and arrays, in stream order
    std::unordered_map<std::int32_t, std::string> strings;
    std::vector<std::string> texts;  // Decimal values

    const Object* Find(std::int32_t id) const;
    // Adds an object; returns false when the id is taken.
    bool Add(Object object);
    void Reindex();

private:
    std::unordered_map<std::int32_t, std::size_t> index_;
};

}  // namespace sc::nrbf
