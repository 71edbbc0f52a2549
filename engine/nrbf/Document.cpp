/*
 * Looks up members by name and objects by id, the latter through an index of positions in objects.
 * Add keeps the index current; code that edits objects directly must call Reindex before Find.
 */
#include "engine/nrbf/Document.h"

namespace sc::nrbf {

int ClassInfo::MemberIndex(const std::string& member) const {
    for (std::size_t i = 0; i < memberNames.size(); ++i)
        if (memberNames[i] == member) return static_cast<int>(i);
    return -1;
}

const Value* ClassObject::Member(const std::string& member) const {
    if (!info) return nullptr;
    const int i = info->MemberIndex(member);
    if (i < 0 || static_cast<std::size_t>(i) >= members.size()) return nullptr;
    return &members[static_cast<std::size_t>(i)];
}

const Object* Document::Find(std::int32_t id) const {
    auto it = index_.find(id);
    return it == index_.end() ? nullptr : &objects[it->second];
}

bool Document::Add(Object object) {
    // Strings and objects share one id space.
    if (index_.count(object.id) || strings.count(object.id)) return false;
    index_.emplace(object.id, objects.size());
    objects.push_back(std::move(object));
    return true;
}

void Document::Reindex() {
    index_.clear();
    // With duplicate ids, emplace keeps the first.
    for (std::size_t i = 0; i < objects.size(); ++i) index_.emplace(objects[i].id, i);
}

}  // namespace sc::nrbf
