/*
 * Turns nodes added under handles into a Document whose ids are numbered from 1 by a breadth-first
 * walk from the root. Handles are 1-based, with one series for libraries and another shared by
 * classes, arrays and strings; values given to the builder carry handles where the finished
 * Document has ids. Build translates copies, so the builder stays unchanged, and nodes the walk
 * does not reach are left out.
 */
#include "engine/nrbf/GraphBuilder.h"

#include <deque>
#include <map>
#include <stdexcept>
#include <unordered_map>

namespace sc::nrbf {

std::int32_t GraphBuilder::AddLibrary(std::string name) {
    libraries_.push_back(std::move(name));
    // The size after the push is the handle, which keeps 0 free for "no library".
    return static_cast<std::int32_t>(libraries_.size());
}

std::int32_t GraphBuilder::AddClass(std::shared_ptr<const ClassInfo> info, std::vector<Value> members) {
    Node n{Node::Kind::Class, std::move(info), std::move(members), {}, {}};
    nodes_.push_back(std::move(n));
    return static_cast<std::int32_t>(nodes_.size());
}

std::int32_t GraphBuilder::AddArray(ArrayObject array) {
    Node n{Node::Kind::Array, nullptr, {}, std::move(array), {}};
    nodes_.push_back(std::move(n));
    return static_cast<std::int32_t>(nodes_.size());
}

std::int32_t GraphBuilder::AddString(std::string text) {
    Node n{Node::Kind::String, nullptr, {}, {}, std::move(text)};
    nodes_.push_back(std::move(n));
    return static_cast<std::int32_t>(nodes_.size());
}

Document GraphBuilder::Build(std::int32_t root) const {
    auto node = [&](std::int32_t h) -> const Node& {
        if (h < 1 || static_cast<std::size_t>(h) > nodes_.size()) throw std::invalid_argument("graph handle " + std::to_string(h) + " is unknown");
        return nodes_[static_cast<std::size_t>(h) - 1];
    };

    Document doc;
    std::int32_t next = 1;
    std::unordered_map<std::int32_t, std::int32_t> ids;   // handle -> id
    std::unordered_map<std::int32_t, std::int32_t> libs;  // library handle -> id
    // Keyed by address: objects sharing one ClassInfo share one translated copy, while equal but
    // separate ones stay separate.
    std::map<const ClassInfo*, std::shared_ptr<const ClassInfo>> infos;
    std::deque<std::int32_t> queue;

    auto library = [&](std::int32_t h) -> std::int32_t {
        if (h == 0) return 0;
        if (h < 0 || static_cast<std::size_t>(h) > libraries_.size()) throw std::invalid_argument("library handle " + std::to_string(h) + " is unknown");
        auto it = libs.find(h);
        if (it != libs.end()) return it->second;
        // Libraries draw from the same counter as objects, at their first use.
        const std::int32_t id = next++;
        libs.emplace(h, id);
        doc.libraries.emplace(id, libraries_[static_cast<std::size_t>(h) - 1]);
        return id;
    };
    auto type = [&](TypeInfo t) {
        if (t.binaryType == BinaryType::Class) t.libraryId = library(t.libraryId);
        return t;
    };
    auto value = [&](const Value& v) -> Value {
        if (!v.IsReference() && !v.IsString()) return v;
        const Node& n = node(v.id());
        auto it = ids.find(v.id());
        // A node met before keeps its id and is not queued again, which preserves sharing and lets
        // cycles end.
        if (it != ids.end()) return v.IsString() ? Value::String(it->second) : Value::Ref(it->second);
        // The id is given when a node is first referenced, not when it is written. A root with one
        // library, a string member and then an object member gives root 1, library 2, string 3,
        // object 4.
        const std::int32_t id = next++;
        ids.emplace(v.id(), id);
        if (n.kind == Node::Kind::String) {
            doc.strings.emplace(id, n.text);
            return Value::String(id);
        }
        queue.push_back(v.id());
        return Value::Ref(id);
    };

    if (node(root).kind == Node::Kind::String) throw std::invalid_argument("a string cannot be the root");
    ids.emplace(root, next++);
    doc.rootId = 1;
    queue.push_back(root);
    while (!queue.empty()) {
        const std::int32_t h = queue.front();
        queue.pop_front();
        const Node& n = node(h);
        Object o;
        o.id = ids.at(h);
        if (n.kind == Node::Kind::Class) {
            if (!n.info) throw std::invalid_argument("a class object without class");
            auto& info = infos[n.info.get()];
            if (!info) {
                auto copy = std::make_shared<ClassInfo>(*n.info);
                // Runs before the members are translated, so a class's libraries get lower ids
                // than its newly met members.
                copy->libraryId = library(copy->libraryId);
                for (TypeInfo& t : copy->memberTypes) t = type(t);
                info = copy;
            }
            o.cls.info = info;
            o.cls.members.reserve(n.members.size());
            for (const Value& v : n.members) o.cls.members.push_back(value(v));
        } else {
            o.isArray = true;
            o.array = n.array;
            o.array.elementType = type(n.array.elementType);
            for (Value& v : o.array.elements) v = value(v);
        }
        // Queue order becomes stream order, with the root first.
        doc.Add(std::move(o));
    }
    return doc;
}

}  // namespace sc::nrbf
