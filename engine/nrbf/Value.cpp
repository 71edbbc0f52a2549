/*
 * Value is a small tagged record: each factory starts from a null value, then sets the kind and
 * the field that kind uses. Nothing checks that an accessor suits the kind.
 */
#include "engine/nrbf/Value.h"

namespace sc::nrbf {

Value Value::Int(PrimitiveType t, std::int64_t v) {
    Value r;
    r.kind_ = Kind::Primitive;
    r.type_ = t;
    r.bits_.i = v;
    return r;
}

Value Value::UInt(PrimitiveType t, std::uint64_t v) {
    Value r;
    r.kind_ = Kind::Primitive;
    r.type_ = t;
    r.bits_.u = v;
    return r;
}

Value Value::Real(PrimitiveType t, double v) {
    Value r;
    r.kind_ = Kind::Primitive;
    r.type_ = t;
    r.bits_.d = v;
    return r;
}

// The pool index sits in the same bits as an unsigned integer, so equality compares indices, not
// decimal text.
Value Value::Decimal(std::uint32_t index) { return UInt(PrimitiveType::Decimal, index); }

Value Value::String(std::int32_t id) {
    Value r;
    r.kind_ = Kind::String;
    r.id_ = id;
    return r;
}

Value Value::Ref(std::int32_t id) {
    Value r;
    r.kind_ = Kind::Reference;
    r.id_ = id;
    return r;
}

bool Value::operator==(const Value& o) const {
    if (kind_ != o.kind_) return false;
    switch (kind_) {
    case Kind::Null: return true;
    case Kind::String:
    case Kind::Reference: return id_ == o.id_;
    // Bitwise, so 0.0 and -0.0 differ.
    case Kind::Primitive: return type_ == o.type_ && bits_.u == o.bits_.u;
    }
    return false;
}

}  // namespace sc::nrbf
