#pragma once
// One member or array element of a serialized graph: null, a primitive, a string or a
// reference to another object of the same document. Kept small: arrays of null runs
// can hold many of these.

#include <cstdint>

#include "engine/nrbf/NrbfTypes.h"

namespace sc::nrbf {

class Value {
public:
    enum class Kind : std::uint8_t { Null, Primitive, String, Reference };

    Value() = default;

    static Value Null() { return {}; }
    static Value Bool(bool b) { return Int(PrimitiveType::Boolean, b ? 1 : 0); }
    static Value Int32(std::int32_t v) { return Int(PrimitiveType::Int32, v); }
    static Value Int(PrimitiveType t, std::int64_t v);
    static Value UInt(PrimitiveType t, std::uint64_t v);
    static Value Real(PrimitiveType t, double v);
    // Text of a Decimal lives in the document's text pool; `index` points there.
    static Value Decimal(std::uint32_t index);
    // A string object (its text is in Document::strings under `id`).
    static Value String(std::int32_t id);
    static Value Ref(std::int32_t id);

    Kind kind() const { return kind_; }
    PrimitiveType type() const { return type_; }
    bool IsNull() const { return kind_ == Kind::Null; }
    bool IsPrimitive() const { return kind_ == Kind::Primitive; }
    bool IsString() const { return kind_ == Kind::String; }
    bool IsReference() const { return kind_ == Kind::Reference; }

    // Object id of a reference or string.
    std::int32_t id() const { return id_; }
    std::int64_t AsInt() const { return bits_.i; }
    std::uint64_t AsUInt() const { return bits_.u; }
    double AsReal() const { return bits_.d; }
    bool AsBool() const { return bits_.i != 0; }

    bool operator==(const Value& o) const;

private:
    Kind kind_ = Kind::Null;
    PrimitiveType type_ = PrimitiveType::None;
    std::int32_t id_ = 0;
    union {
        std::int64_t i;
        std::uint64_t u;
        double d;
    } bits_{0};
};

}  // namespace sc::nrbf
