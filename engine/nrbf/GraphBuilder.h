#pragma once
// Builds a Document from a graph of objects, giving ids and order exactly as the .NET binary
// formatter does: the root is 1, a library gets the next id when the first record that needs
// it is written, an object gets the next id when the first member or element that points to
// it is written, and objects are written first come, first served. Strings get ids on first
// sight and are written inline.
//
// Values passed in use builder handles: Value::Ref(handle of AddClass/AddArray),
// Value::String(handle of AddString); class and type library ids are handles of AddLibrary.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/nrbf/Document.h"

namespace sc::nrbf {

class GraphBuilder {
public:
    std::int32_t AddLibrary(std::string name);
    std::int32_t AddClass(std::shared_ptr<const ClassInfo> info, std::vector<Value> members);
    std::int32_t AddArray(ArrayObject array);
    std::int32_t AddString(std::string text);

    // Throws std::invalid_argument for a handle that was not made by this builder.
    Document Build(std::int32_t root) const;

private:
    struct Node {
        enum class Kind { Class, Array, String } kind;
        std::shared_ptr<const ClassInfo> info;
        std::vector<Value> members;
        ArrayObject array;
        std::string text;
    };
    std::vector<std::string> libraries_;
    std::vector<Node> nodes_;
};

}  // namespace sc::nrbf
