/*
 * Holds records by name in one sorted map; adding a name again replaces its record.
 */
#include "engine/core/GlobalRecords.h"

namespace sc {
namespace {
std::map<std::string, GlobalRecord, std::less<>>& Table() {
    // Built on first use, so static initialisers elsewhere can add records in any order.
    static std::map<std::string, GlobalRecord, std::less<>> t;
    return t;
}
}  // namespace

void GlobalRecords::Add(GlobalRecord r) {
    std::string key = r.name;
    Table()[key] = std::move(r);
}

const GlobalRecord* GlobalRecords::Find(std::string_view name) {
    auto it = Table().find(name);
    return it == Table().end() ? nullptr : &it->second;
}

std::vector<std::string> GlobalRecords::Names() {
    std::vector<std::string> out;
    for (auto& [n, r] : Table()) out.push_back(n);
    return out;
}

}  // namespace sc
