/*
 * Gives each live object a slot and generation pair, so weak handles can tell when their target is
 * gone. The constructor reuses a freed slot or appends one, and HandleValid compares a handle with
 * the table.
 */
#include "engine/core/Object.h"

#include <vector>

namespace sc {
namespace {
struct HandleTable {
    std::vector<uint32_t> generations{0};  // slot 0 is never used: a zero handle is empty
    std::vector<uint32_t> freeSlots;
    uint32_t live = 0;
};
HandleTable& Table() {
    static HandleTable t;
    return t;
}
}  // namespace

Object::Object() {
    HandleTable& t = Table();
    if (!t.freeSlots.empty()) {
        slot_ = t.freeSlots.back();
        t.freeSlots.pop_back();
    } else {
        slot_ = static_cast<uint32_t>(t.generations.size());
        t.generations.push_back(1);
    }
    gen_ = t.generations[slot_];
    ++t.live;
}

Object::~Object() {
    HandleTable& t = Table();
    // A handle (5, 1) stops matching once slot 5 moves to 2; the next object there gets (5, 2).
    ++t.generations[slot_];
    t.freeSlots.push_back(slot_);
    --t.live;
}

bool Object::HandleValid(uint32_t slot, uint32_t gen) {
    const HandleTable& t = Table();
    return slot != 0 && slot < t.generations.size() && t.generations[slot] == gen;
}

uint32_t Object::LiveObjectCount() { return Table().live; }

}  // namespace sc
